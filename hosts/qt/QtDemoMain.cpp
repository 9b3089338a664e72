// nuvtimeline-qt: the demo editor as a Qt application, on a project file
// or on the demo project it builds.  Takes the SDL demo's command line;
// with --png, --save-project or --wav it writes those without a window.
#include "DemoBatch.h"
#include "DemoOptions.h"
#include "QtDemoWindow.h"

#include <QApplication>

#include <optional>

int main(int argc, char** argv)
{
    using namespace nuv::demo;
    int exitStatus = 0;
    const std::optional<DemoOptions> given = demoOptionsOrExit(argc, argv, "nuvtimeline-qt", exitStatus);
    if (!given)
        return exitStatus;
    const DemoOptions& options = *given;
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
