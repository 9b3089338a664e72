/*
 * Runs the demo editor's main window: menus and toolbar act on the timeline control through
 * EditorCommands and Playback, and a timer drives whatever has to happen over time. The
 * constructor only wires up the control and the timer; start creates the editor and the playback,
 * builds the actions and loads the project, and must succeed before the window is used. After
 * that, tick advances playback, handles looping, and refreshes the status bar and the state file.
 * The scale's selection is the shared cursor: playing, importing and the status display read it
 * through cursorPosition.
 */
#include "QtDemoWindow.h"

#include "PullThreadOutput.h"
#include "QtAudioOutput.h"
#include "StatusLine.h"
#include "ViewGestures.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QFileDialog>
#include <QKeySequence>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

#include <cstdio>

namespace nuv::qt {

using demo::ScaleSelection;
using demo::scaleSelection;

namespace {

constexpr int kTickMs = 16;        // playback's cursor steps, about 60 a second
constexpr int kNoticeMs = 8000;    // how long a message stays in the status bar

}  // namespace

QtDemoWindow::QtDemoWindow(const demo::DemoOptions& options)
    : m_options(options), m_timeline(new TimeLinesWidget(this)), m_cursorLabel(new QLabel(this)),
      m_rangeLabel(new QLabel(this))
{
    setWindowTitle(QString::fromStdString(options.title));
    setCentralWidget(m_timeline);
    m_timeline->setFocus();
    m_demo.control = ComPtr<IATimeLines>(m_timeline->control());
    if (m_demo.control)
        m_demo.control->QueryInterface(IID_INuvInPlaceControl, m_demo.inPlace.putVoid());
    // Set before start loads the project, so messages reported during loading already reach the
    // status bar.
    m_demo.report = [this](const std::string& text) { showNotice(QString::fromStdString(text)); };
    statusBar()->addPermanentWidget(m_cursorLabel);
    statusBar()->addPermanentWidget(m_rangeLabel);
    connect(m_timeline, &TimeLinesWidget::messageRequested, this,
            [this](const QString& text, const QString& caption, unsigned) {
                showNotice(caption.isEmpty() ? text : caption + ": " + text);
            });
    connect(&m_ticker, &QTimer::timeout, this, &QtDemoWindow::tick);
    // The timer runs before start has created the editor; tick returns early until then.
    m_ticker.start(kTickMs);
}

QtDemoWindow::~QtDemoWindow() = default;

// False means the control is missing or the project did not load, and the caller gives up on the
// window. The editor and playback come before buildActions because the slots use them unchecked.
bool QtDemoWindow::start()
{
    if (!m_demo)
        return false;
    m_editor = std::make_unique<demo::EditorCommands>(*m_demo.control, &m_demo.thumbnails);
    // Playback calls this to get its output device. When the sound device cannot be opened it gets
    // a silent output at the same rate and channel count, so the cursor can still run. The warned
    // flag lives in the closure, so the notice appears for the first fallback only.
    m_playback = std::make_unique<demo::Playback>(
        *m_demo.control, [this, warned = false](int rate, int channels, std::string&) mutable
        -> std::unique_ptr<demo::AudioOutput> {
            std::string why;
            if (auto device = QtAudioOutput::open(rate, channels, why))
                return device;
            if (!warned)
                showNotice(QString::fromStdString("no audio output (" + why + "); playing without sound"));
            warned = true;
            return demo::PullThreadOutput::silent(rate, channels);
        });
    // The drop arrives as a line and clip index. The clip is looked up again to give the editor
    // the selection object it records; if either lookup fails, nothing is recorded.
    connect(m_timeline, &TimeLinesWidget::fileDropped, this, [this](const QString&, LONG line, LONG clip) {
        ComPtr<IATimeLine> item;
        ComPtr<IASelection> added;
        if (SUCCEEDED(m_demo.control->get_Item(line, item.put())) && item &&
            SUCCEEDED(item->get_Selection(clip, added.put())))
            m_editor->recordAddedClip(added.get());
    });
    buildActions();
    if (!m_demo.loadProject(m_options))
        return false;
    m_editor->startHistory();
    m_timeline->update();
    return true;
}

void QtDemoWindow::buildActions()
{
    QToolBar* tools = addToolBar(tr("Edit"));
    tools->setObjectName("tools");
    QStyle* look = style();
    // SP_CustomBase stands for "no icon": such an action goes into the menu only, the others into
    // the toolbar as well. slot may be a member function or a lambda, and the action is returned
    // for callers that change it later.
    const auto add = [&](QMenu* menu, const QString& text, QKeySequence keys, auto slot,
                         QStyle::StandardPixmap icon = QStyle::SP_CustomBase) {
        QAction* action = menu->addAction(text);
        action->setShortcut(keys);
        if (icon != QStyle::SP_CustomBase) {
            action->setIcon(look->standardIcon(icon));
            tools->addAction(action);
        }
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    QMenu* file = menuBar()->addMenu(tr("&File"));
    add(file, tr("&Open…"), QKeySequence::Open, &QtDemoWindow::openProject, QStyle::SP_DialogOpenButton);
    add(file, tr("&Save"), QKeySequence::Save, &QtDemoWindow::save, QStyle::SP_DialogSaveButton);
    add(file, tr("Save &As…"), QKeySequence::SaveAs, &QtDemoWindow::saveAs);
    add(file, tr("&Import Sound…"), QKeySequence(tr("Ctrl+I")), &QtDemoWindow::importSound, QStyle::SP_FileIcon);
    file->addSeparator();
    add(file, tr("&Quit"), QKeySequence::Quit, &QWidget::close);
    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    add(edit, tr("&Undo"), QKeySequence::Undo, &QtDemoWindow::undo, QStyle::SP_ArrowBack);
    add(edit, tr("&Redo"), QKeySequence::Redo, &QtDemoWindow::redo, QStyle::SP_ArrowForward);
    add(edit, tr("&Delete Clip"), QKeySequence::Delete, &QtDemoWindow::deleteClip, QStyle::SP_TrashIcon);
    QMenu* view = menuBar()->addMenu(tr("&View"));
    add(view, tr("Zoom &In"), QKeySequence::ZoomIn, [this] { m_demo.control->ZoomIn(); }, QStyle::SP_ArrowUp);
    add(view, tr("Zoom &Out"), QKeySequence::ZoomOut, [this] { m_demo.control->ZoomOut(); }, QStyle::SP_ArrowDown);
    add(view, tr("Zoom to &Fit"), QKeySequence(tr("Ctrl+0")), [this] { demo::zoomToFit(*m_demo.control); },
        QStyle::SP_TitleBarMaxButton);
    QMenu* play = menuBar()->addMenu(tr("&Play"));
    m_playAction = add(play, tr("&Play"), QKeySequence(Qt::Key_Space), &QtDemoWindow::playOrStop, QStyle::SP_MediaPlay);
    add(play, tr("&Stop"), QKeySequence(), &QtDemoWindow::stop, QStyle::SP_MediaStop);
    m_loopAction = add(play, tr("&Loop"), QKeySequence(Qt::Key_L), &QtDemoWindow::setLooping, QStyle::SP_BrowserReload);
    // Being checkable makes triggered carry the new on or off state, which setLooping takes as its
    // argument.
    m_loopAction->setCheckable(true);
}

// Works on a copy of the options, so a failed load leaves m_options.projectFile, the path save
// writes to, as it was. addFiles is emptied in the copy so that the files given at startup are not
// passed along with another project.
bool QtDemoWindow::loadProject(const std::string& path)
{
    stop();
    demo::DemoOptions options = m_options;
    options.projectFile = path;
    options.addFiles.clear();
    if (!m_demo.loadProject(options))
        return false;
    m_options.projectFile = path;
    m_editor->startHistory();
    return true;
}

void QtDemoWindow::openProject()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("Open Project"), QString(),
                                                      tr("Timeline projects (*.xml);;All files (*)"));
    if (!path.isEmpty() && !loadProject(path.toStdString()))
        showNotice(tr("'%1' cannot be opened as a project").arg(path));
}

// Without a path this hands over to saveAs, which sets one and calls back here; a cancelled dialog
// ends the exchange without saving.
void QtDemoWindow::save()
{
    if (m_options.projectFile.empty())
        return saveAs();
    if (!m_demo.saveProject(m_options.projectFile)) {
        showNotice(QString::fromStdString("the project cannot be saved to '" + m_options.projectFile + "'"));
        return;
    }
    std::printf("saved %s\n", m_options.projectFile.c_str());
    std::fflush(stdout);  // a watcher of the output learns it at once
    showNotice(QString::fromStdString("Saved to " + m_options.projectFile));
}

void QtDemoWindow::saveAs()
{
    const QString path = QFileDialog::getSaveFileName(this, tr("Save Project"), QString(),
                                                      tr("Timeline projects (*.xml)"));
    if (path.isEmpty())
        return;
    m_options.projectFile = path.toStdString();
    save();
}

void QtDemoWindow::importSound()
{
    const QString file = QFileDialog::getOpenFileName(this, tr("Import Sound"), QString(),
                                                      tr("Sounds (*.wav *.flac *.ogg *.mp3 *.opus *.m4a);;All files (*)"));
    if (file.isEmpty())
        return;
    // Stays -1 if the control reports no selected line, and addClip gets that value. A negative
    // cursor is raised to 0, so a clip is never placed before the start.
    LONG line = -1;
    m_demo.control->get_SelectedIndex(&line);
    if (!m_editor->addClip(file.toStdString(), line, std::max<LONG>(cursorPosition(), 0)))
        showNotice(tr("'%1' cannot be opened as a sound").arg(file));
}

void QtDemoWindow::undo() { m_editor->undo(); }
void QtDemoWindow::redo() { m_editor->redo(); }

void QtDemoWindow::deleteClip()
{
    if (!m_editor->deleteSelectedClip())
        showNotice(tr("Delete: select a clip first"));
}

// A point selection is the cursor itself. With a range the scale has no single position, so
// playback's own is used once it has one: for a range of 1000 to 5000, a playback position of 3000
// gives 3000, and a negative one gives 1000.
LONG QtDemoWindow::cursorPosition()
{
    const ScaleSelection selection = scaleSelection(*m_demo.control);
    if (!selection.range())
        return selection.start;
    return m_playback->position() >= 0 ? m_playback->position() : selection.start;
}

void QtDemoWindow::playOrStop()
{
    if (m_playback->playing())
        return stop();
    LONG from = cursorPosition();
    const ScaleSelection range = scaleSelection(*m_demo.control);
    // The end is exclusive: with a range of 1000 to 5000, a cursor at 4999 plays from there, while
    // one at 5000 or at 999 starts at 1000. Without looping the range does not limit the start.
    if (m_looping && range.range() && (from < range.start || from >= range.end))
        from = range.start;
    m_playback->moveTo(from);
    std::string error;
    if (!m_playback->start(error))
        showNotice(QString::fromStdString("cannot play (" + error + ")"));
}

// Does nothing unless playback is running, which also covers a call made before start has created
// m_playback.
void QtDemoWindow::stop()
{
    if (!m_playback || !m_playback->playing())
        return;
    m_playback->stop();
    // The stopped cursor stays visible, unless looped playback holds a range.
    if (m_looping && scaleSelection(*m_demo.control).range())
        return;
    ComPtr<IAScale> scale;
    if (SUCCEEDED(m_demo.control->get_Scale(scale.put())) && scale)
        scale->SetPos(m_playback->position());
}

// Takes effect during playback too, since tick reads the flag each time.
void QtDemoWindow::setLooping(bool on)
{
    m_looping = on;
    showNotice(on ? tr("Loop on: playback repeats the scale's selected range") : tr("Loop off"));
}

// Runs about every 16 ms on the UI thread, so anything slow here delays input and drawing.
// Playback is stepped before the status and the state file are updated, so both show the position
// just reached.
void QtDemoWindow::tick()
{
    if (!m_editor)
        return;
    m_editor->recordFinishedEdits();
    if (!m_demo.spansAfterImport.empty())
        demo::applySpansAfterImport(m_demo.spansAfterImport);
    const bool wasPlaying = m_playback->playing();
    m_playback->step(static_cast<uint32_t>(QDateTime::currentMSecsSinceEpoch()));
    if (wasPlaying && !m_playback->playing())
        stop();
    // Looping is done by jumping back, not by the playback itself. The end is only noticed at a
    // tick, so the cursor may pass it slightly: with a range of 48000 to 96000, a cursor seen at
    // 96400 sends playback back to 48000.
    if (m_looping && m_playback->playing()) {
        const ScaleSelection range = scaleSelection(*m_demo.control);
        // Stays -1 if the call fails, which is below the range's end and so causes no jump.
        LONG heard = -1;
        m_demo.control->GetMoveCursorPos(&heard);
        if (range.range() && heard >= range.end) {
            std::string error;
            m_playback->moveTo(range.start);
            if (!m_playback->start(error))
                showNotice(QString::fromStdString("cannot play (" + error + ")"));
        }
    }
    // The icon changes only when the playing state differs from the one shown, not at every tick.
    // Comparing here catches each way playback can start or end.
    if (m_playback->playing() != m_shownPlaying) {
        m_shownPlaying = m_playback->playing();
        m_playAction->setIcon(style()->standardIcon(m_shownPlaying ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
    }
    updateStatus();
    writeState();
}

// The rate and scale type keep their initial values if the control cannot supply them, so the
// labels still get text. While playing, the moving cursor is shown; otherwise the position from
// which playback would continue.
void QtDemoWindow::updateStatus()
{
    IATimeLines& control = *m_demo.control;
    double rate = 48000;
    control.get_RecalcFramerate(&rate);
    ScaleType type = stTime1;
    ComPtr<IAScale> scale;
    if (SUCCEEDED(control.get_Scale(scale.put())) && scale)
        scale->get_ScaleType(&type);
    LONG cursor = -1;
    if (m_playback->playing())
        control.GetMoveCursorPos(&cursor);
    else
        cursor = cursorPosition();
    m_cursorLabel->setText(tr("Cursor %1").arg(QString::fromStdString(demo::formatPosition(cursor, rate, type))));
    const ScaleSelection selection = scaleSelection(control);
    m_rangeLabel->setText(selection.range() ? tr("Selected %1 – %2")
                                                  .arg(QString::fromStdString(demo::formatPosition(selection.start, rate, type)))
                                                  .arg(QString::fromStdString(demo::formatPosition(selection.end, rate, type)))
                                            : tr("No range selected"));
}

// The status bar drops the text after kNoticeMs, while the line on stderr remains for whoever runs
// the demo from a terminal.
void QtDemoWindow::showNotice(const QString& text)
{
    std::fprintf(stderr, "nuvtimeline-qt: %s\n", text.toStdString().c_str());
    statusBar()->showMessage(text, kNoticeMs);
}

void QtDemoWindow::writeState()
{
    if (m_options.stateFile.empty())
        return;
    // Where the timeline's pixels are inside the window, for tests that look at the screen.
    const QPoint origin = m_timeline->mapTo(this, QPoint(0, 0));
    std::string state = demo::describeView(*m_demo.control, {m_timeline->width(), m_timeline->height()},
                                           m_playback->playing());
    state += "timeline_x " + std::to_string(origin.x()) + "\ntimeline_y " + std::to_string(origin.y()) + "\n";
    // This runs at every tick, so an unchanged state is not written again. m_lastState is updated
    // only after a successful write, so a failed one is tried again at the next tick.
    if (state == m_lastState)
        return;
    if (demo::writeFileAtomically(m_options.stateFile, state))
        m_lastState = state;
}

// Playback and the timer end before the working files are cleared, so no tick runs afterwards on
// what was removed.
void QtDemoWindow::closeEvent(QCloseEvent* event)
{
    stop();
    m_ticker.stop();
    // The working files no clip uses go, so runs do not pile them up.
    m_demo.clearUnusedWorkingFiles();
    event->accept();
}

}  // namespace nuv::qt
