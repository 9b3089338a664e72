/*
 * Shows the timeline widget in a Qt window, first loading the project named by an optional
 * argument; a failed load exits with 1.
 */
#include <nuv/qt/TimeLinesWidget.h>

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    nuv::qt::TimeLinesWidget timeline;
    if (argc > 1 && !timeline.loadProject(argv[1]))
        return 1;
    QObject::connect(&timeline, &nuv::qt::TimeLinesWidget::selectItem,
                     [](LONG line) { std::printf("line %d selected\n", line); });
    timeline.resize(900, 400);
    timeline.show();
    return app.exec();
}
