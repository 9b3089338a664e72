// nuvtimeline-qt's main window: the timeline widget with the demo editor
// around it — a menu and a toolbar (open, save, save as, import sound,
// undo, redo, delete, zoom in, out and to fit, play, stop, loop), file
// dialogs, a status bar with the cursor and the selected range, playback
// through Qt Multimedia.  The editing, undo history, playback feed and
// status text are the SDL demo's, from hosts/common.
#pragma once

#include "DemoControl.h"
#include "DemoOptions.h"
#include "EditorCommands.h"
#include "Playback.h"

#include <nuv/qt/TimeLinesWidget.h>

#include <QLabel>
#include <QMainWindow>
#include <QTimer>

#include <memory>

class QAction;

namespace nuv::qt {

class QtDemoWindow final : public QMainWindow {
    Q_OBJECT

public:
    explicit QtDemoWindow(const demo::DemoOptions& options);
    ~QtDemoWindow() override;

    // False when the project given could not be loaded (said on stderr).
    bool start();
    TimeLinesWidget& timeline() { return *m_timeline; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildActions();
    void openProject();
    bool loadProject(const std::string& path);
    void save();
    void saveAs();
    void importSound();
    void undo();
    void redo();
    void deleteClip();
    void playOrStop();
    void stop();
    void setLooping(bool on);
    // Each turn of the timer: finished edits into the history, the clips of
    // the built-in project their spans, playback's cursor, the status bar.
    void tick();
    void updateStatus();
    void writeState();
    void showNotice(const QString& text);
    LONG cursorPosition();

    demo::DemoOptions m_options;
    TimeLinesWidget* m_timeline;
    demo::DemoControl m_demo;
    std::unique_ptr<demo::EditorCommands> m_editor;
    std::unique_ptr<demo::Playback> m_playback;
    QTimer m_ticker;
    QLabel* m_cursorLabel;
    QLabel* m_rangeLabel;
    QAction* m_loopAction = nullptr;
    QAction* m_playAction = nullptr;
    std::string m_lastState;
    bool m_looping = false;
    bool m_shownPlaying = false;  // the play button's icon
};

}  // namespace nuv::qt
