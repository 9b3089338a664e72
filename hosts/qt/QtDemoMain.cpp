// nuvtimeline-qt: the demo editor as a Qt application, on a project file
// or on the demo project it builds.  Takes the SDL demo's command line;
// with --png, --save-project or --wav it writes those without a window.
#include "DemoBatch.h"
#include "DemoOptions.h"
#include "QtDemoWindow.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    using namespace nuv::demo;
    const ParsedOptions parsed = parseDemoOptions(argc, argv);
    if (parsed.helpAsked) {
        std::fputs(demoUsage(), stdout);
        return 0;
    }
    if (!parsed.options) {
        std::fprintf(stderr, "nuvtimeline-qt: %s\n%s", parsed.error.c_str(), demoUsage());
        return 2;
    }
    const DemoOptions& options = *parsed.options;
    if (options.batch()) {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        const int status = runBatch(options);
        CoUninitialize();
        return status;
    }
    QApplication app(argc, argv);
    nuv::qt::QtDemoWindow window(options);
    if (!window.start())
        return 1;
    if (options.position)
        window.move(options.position->x, options.position->y);
    window.show();
    // The timeline gets the size asked for (unless the window's bars need
    // more width); the window adds its bars around it.
    const QSize bars = window.size() - window.timeline().size();
    window.resize(QSize(options.size.cx, options.size.cy) + bars);
    return app.exec();
}
