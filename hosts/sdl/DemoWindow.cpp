#include "DemoWindow.h"

#include "DemoControl.h"
#include "DemoFolders.h"
#include "EditorCommands.h"
#include "HostPictures.h"
#include "Playback.h"
#include "PullThreadOutput.h"
#include "SdlAudioOutput.h"
#include "SdlSite.h"
#include "StatusLine.h"
#include "ViewGestures.h"
#include "WindowMessages.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace nuv::sdlhost {

// The demo editor's toolkit-free part, shared with the Qt demo.
using namespace nuv::demo;

namespace {

constexpr Uint32 kIdleWaitMs = 250;  // the loop's longest sleep without events
constexpr int kStatusBarHeight = 20;
constexpr uint32_t kNoticeMs = 8000;  // how long a message stays in the status line

// The sound device, or, when there is none, a clock that takes the mix at
// the device's pace so the cursor still follows (said once, on stderr).
Playback::OutputFactory deviceOrSilence(std::function<void(const std::string&)> report)
{
    return [warned = false, report](int frameRate, int channels, std::string&) mutable -> std::unique_ptr<AudioOutput> {
        std::string why;
        if (auto device = SdlAudioOutput::open(frameRate, channels, why))
            return device;
        if (!warned)
            report("no audio output (" + why + "); playing without sound");
        warned = true;
        return PullThreadOutput::silent(frameRate, channels);
    };
}

// Space (play and stop) and Home (back to the start) are the host's keys,
// down and up, without Ctrl.
bool isPlaybackKey(const SDL_Keysym& key)
{
    return (key.sym == SDLK_SPACE || key.sym == SDLK_HOME) && !(key.mod & KMOD_CTRL);
}

// The host's keys without Ctrl besides playback: help, loop, solo, time format.
enum class PlainKey { None, Help, CloseHelp, Loop, Solo, TimeFormat };
PlainKey plainKey(const SDL_Keysym& key)
{
    if (key.mod & (KMOD_CTRL | KMOD_ALT))
        return PlainKey::None;
    switch (key.sym) {
    case SDLK_F1: return PlainKey::Help;
    case SDLK_QUESTION: return PlainKey::Help;
    case SDLK_SLASH: return (key.mod & KMOD_SHIFT) ? PlainKey::Help : PlainKey::None;
    case SDLK_ESCAPE: return PlainKey::CloseHelp;
    case SDLK_l: return PlainKey::Loop;
    case SDLK_s: return PlainKey::Solo;
    case SDLK_t: return PlainKey::TimeFormat;
    default: return PlainKey::None;
    }
}

class DemoWindow {
public:
    DemoWindow(const DemoOptions& options, DemoControl& demo, SdlSite& site)
        : m_options(options), m_demo(demo), m_site(site),
          m_playback(*demo.control, deviceOrSilence([this](const std::string& text) { alert(text); })),
          m_editor(*demo.control, &demo.thumbnails)
    {
        m_demo.report = [this](const std::string& text) { alert(text); };
        m_site.setMessageHandler([this](const std::string& text, const std::string& caption) {
            showNotice(caption.empty() ? text : caption + ": " + text, Tone::Alert);
        });
    }

    int run();

private:
    // The loop; returns the exit status.
    int loop();
    // False when the loop should end.
    bool handle(const SDL_Event& event);
    enum class HostKey { NotOurs, Handled, Quit };
    // Keys with Ctrl are the host's: quit, save, zoom.
    HostKey hostKey(const SDL_KeyboardEvent& key);
    void wheel(const SDL_MouseWheelEvent& wheel);
    // Space plays from the cursor and stops; Home goes back to the start.
    void playbackKey(SDL_Keycode key);
    // Where playback starts and the stopped cursor stands.
    LONG cursorPosition();
    // Leaves the stopped cursor visible: the scale's edit cursor goes where
    // playback stopped, unless looped playback holds a range there.
    void showStoppedCursor();
    // Back to the range's start when looped playback reached its end.
    void loopPlayback();
    void plainKeyPressed(PlainKey key);
    void toggleSolo();
    void save();
    // The message shows in the status line for a while (alerts also go to
    // standard error).
    void showNotice(const std::string& text, Tone tone);
    void alert(const std::string& text)
    {
        std::fprintf(stderr, "nuvtimeline-demo: %s\n", text.c_str());
        showNotice(text, Tone::Alert);
    }
    void updateStatusBar(uint32_t now);
    void showHelp(bool shown);
    // A tip whose view changed under it goes away.
    void dismissTipOnViewChange(uint32_t now);
    void writeState();
    // A sound file dropped on the window: a clip on the line under the
    // pointer (a new line below the last one) at the position under it.
    void dropFile(const char* file);

    const DemoOptions& m_options;
    DemoControl& m_demo;
    SdlSite& m_site;
    MessageTranslator m_translator;
    Playback m_playback;
    EditorCommands m_editor;
    std::string m_lastState;
    bool m_looping = false;
    LONG m_soloLine = -1;
    std::vector<VARIANT_BOOL> m_checkedBeforeSolo;
    std::string m_notice;
    Tone m_noticeTone = Tone::Plain;
    uint32_t m_noticeSince = 0;
    bool m_helpShown = false;
    std::string m_shownStatus;
    LONG m_statusWidth = 0;
    ViewRange m_lastView;
};

int DemoWindow::run()
{
    const SIZE size = m_site.clientSize();
    m_demo.send(WM_SIZE, SIZE_RESTORED, MAKELPARAM(size.cx, size.cy));
    if (!m_demo.loadProject(m_options))
        return 1;
    m_editor.startHistory();
    m_demo.send(WM_PAINT);
    m_lastView = currentView(*m_demo.control);
    const int status = loop();
    m_playback.stop();
    // The working files no clip uses go, so runs do not pile them up.
    m_demo.clearUnusedWorkingFiles();
    return status;
}

int DemoWindow::loop()
{
    for (;;) {
        m_site.runPostedWork();
        m_editor.recordFinishedEdits();
        if (!m_demo.spansAfterImport.empty())
            applySpansAfterImport(m_demo.spansAfterImport);
        if (m_site.takePaintRequest())
            m_demo.send(WM_PAINT);
        const bool wasPlaying = m_playback.playing();
        m_playback.step(SDL_GetTicks());
        if (wasPlaying && !m_playback.playing())
            showStoppedCursor();  // the end of the mix
        loopPlayback();
        dismissTipOnViewChange(SDL_GetTicks());
        const std::optional<uint32_t> tipDue = m_site.updateToolTip(SDL_GetTicks());
        updateStatusBar(SDL_GetTicks());
        writeState();

        SDL_Event event;
        const Uint32 wait = std::min({kIdleWaitMs, tipDue.value_or(kIdleWaitMs),
                                      m_playback.nextStepIn(SDL_GetTicks()).value_or(kIdleWaitMs)});
        if (!SDL_WaitEventTimeout(&event, static_cast<int>(wait)))
            continue;
        do {
            if (!handle(event))
                return 0;
        } while (SDL_PollEvent(&event));
    }
}

bool DemoWindow::handle(const SDL_Event& event)
{
    const uint32_t now = SDL_GetTicks();
    switch (event.type) {
    case SDL_QUIT:
        return false;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            // The control gets the window less the status line (the window's
            // own size would make it ask for a window higher by that line).
            m_site.windowResized({event.window.data1, event.window.data2});
            const SIZE size = m_site.clientSize();
            m_demo.send(WM_SIZE, SIZE_RESTORED, MAKELPARAM(size.cx, size.cy));
            return true;
        }
        case SDL_WINDOWEVENT_EXPOSED:
            m_site.redraw();
            break;
        case SDL_WINDOWEVENT_LEAVE:
            m_site.mouseLeft(now);
            break;
        default:
            break;
        }
        break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        m_site.renderingReset();
        m_demo.send(WM_PAINT);  // into a new texture: a whole frame
        m_shownStatus.clear();  // the status bar too
        if (m_helpShown)
            showHelp(true);
        break;
    case SDL_MOUSEMOTION:
        m_site.mouseMoved({event.motion.x, event.motion.y}, now);
        break;
    case SDL_MOUSEBUTTONDOWN:
        m_site.mousePressed(now);
        break;
    case SDL_MOUSEWHEEL:
        wheel(event.wheel);
        return true;
    case SDL_DROPFILE:
        if (event.drop.file) {
            dropFile(event.drop.file);
            SDL_free(event.drop.file);
        }
        return true;
    case SDL_KEYDOWN:
        if (isPlaybackKey(event.key.keysym)) {
            if (!event.key.repeat)
                playbackKey(event.key.keysym.sym);
            return true;
        }
        if (event.key.keysym.sym == SDLK_DELETE && !(event.key.keysym.mod & (KMOD_CTRL | KMOD_SHIFT | KMOD_ALT))) {
            m_editor.deleteSelectedClip();
            return true;
        }
        if (const PlainKey key = plainKey(event.key.keysym); key != PlainKey::None) {
            if (!event.key.repeat)
                plainKeyPressed(key);
            return true;
        }
        switch (hostKey(event.key)) {
        case HostKey::Quit: return false;
        case HostKey::Handled: return true;
        case HostKey::NotOurs: break;
        }
        break;
    case SDL_KEYUP:
        if (isPlaybackKey(event.key.keysym) || plainKey(event.key.keysym) != PlainKey::None)
            return true;
        break;
    default:
        break;
    }
    for (const WindowMessage& message : m_translator.translate(event, SDL_GetModState()))
        m_demo.send(message.message, message.wParam, message.lParam);
    return true;
}

DemoWindow::HostKey DemoWindow::hostKey(const SDL_KeyboardEvent& key)
{
    if (!(key.keysym.mod & KMOD_CTRL))
        return HostKey::NotOurs;
    IATimeLines& control = *m_demo.control;
    switch (key.keysym.sym) {
    case SDLK_q:
        return HostKey::Quit;
    case SDLK_s:
        save();
        return HostKey::Handled;
    case SDLK_l:
        m_editor.addLine();
        return HostKey::Handled;
    case SDLK_e: {
        // Split the selected clip at the play cursor (where playback is, or stopped).
        LONG at = cursorPosition();
        if (m_playback.playing())
            control.GetMoveCursorPos(&at);
        if (!m_editor.splitSelectedClip(at))
            showNotice("Ctrl+E splits the selected clip where the cursor lies inside it", Tone::Plain);
        return HostKey::Handled;
    }
    case SDLK_z:
        (key.keysym.mod & KMOD_SHIFT) ? m_editor.redo() : m_editor.undo();
        m_soloLine = -1;  // the document brought its own check boxes
        return HostKey::Handled;
    case SDLK_y:
        m_editor.redo();
        m_soloLine = -1;
        return HostKey::Handled;
    case SDLK_PLUS:
    case SDLK_EQUALS:
    case SDLK_KP_PLUS:
        control.ZoomIn();
        return HostKey::Handled;
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
        control.ZoomOut();
        return HostKey::Handled;
    case SDLK_0:
    case SDLK_KP_0:
        zoomToFit(control);
        return HostKey::Handled;
    default:
        return HostKey::NotOurs;
    }
}

// The wheel pans the view by a tenth of its width a notch; with Ctrl it
// zooms around the pointer (each notch halves or doubles the view).
void DemoWindow::wheel(const SDL_MouseWheelEvent& wheel)
{
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    const int notches = wheel.y != 0 ? -wheel.y : wheel.x;
    wheelView(*m_demo.control, notches, SDL_GetModState() & KMOD_CTRL, x, m_site.clientSize().cx);
}

LONG DemoWindow::cursorPosition()
{
    const ScaleSelection selection = scaleSelection(*m_demo.control);
    if (!selection.range())
        return selection.start;
    return m_playback.position() >= 0 ? m_playback.position() : selection.start;
}

void DemoWindow::showStoppedCursor()
{
    IATimeLines& control = *m_demo.control;
    if (m_looping && scaleSelection(control).range())
        return;  // the range is the loop's
    ComPtr<IAScale> scale;
    if (SUCCEEDED(control.get_Scale(scale.put())) && scale)
        scale->SetPos(m_playback.position());
}

void DemoWindow::loopPlayback()
{
    if (!m_looping || !m_playback.playing())
        return;
    const ScaleSelection range = scaleSelection(*m_demo.control);
    LONG heard = -1;
    m_demo.control->GetMoveCursorPos(&heard);
    if (!range.range() || heard < range.end)
        return;
    std::string error;
    m_playback.moveTo(range.start);
    if (!m_playback.start(error))
        alert("cannot play (" + error + ")");
}

void DemoWindow::playbackKey(SDL_Keycode key)
{
    IATimeLines& control = *m_demo.control;
    std::string error;
    bool started = true;
    if (key == SDLK_SPACE) {
        if (m_playback.playing()) {
            m_playback.stop();
            showStoppedCursor();
            return;
        }
        LONG from = cursorPosition();
        const ScaleSelection range = scaleSelection(control);
        if (m_looping && range.range() && (from < range.start || from >= range.end))
            from = range.start;
        m_playback.moveTo(from);
        started = m_playback.start(error);
    } else {
        LONG minPos = 0;
        control.get_MinPos(&minPos);
        const bool wasPlaying = m_playback.playing();
        m_playback.moveTo(minPos);
        if (wasPlaying) {
            started = m_playback.start(error);
        } else {
            // The cursor shows at the start, and the start in the view.
            ComPtr<IAScale> scale;
            if (SUCCEEDED(control.get_Scale(scale.put())) && scale)
                scale->SetPos(minPos);
            const ViewRange view = currentView(control);
            if (view.start > minPos)
                showView(control, {minPos, minPos + view.length()});
        }
    }
    if (!started)
        alert("cannot play (" + error + ")");
}

void DemoWindow::plainKeyPressed(PlainKey key)
{
    switch (key) {
    case PlainKey::Help:
        showHelp(!m_helpShown);
        break;
    case PlainKey::CloseHelp:
        showHelp(false);
        break;
    case PlainKey::Loop:
        m_looping = !m_looping;
        showNotice(m_looping ? "Loop on: playback repeats the scale's selected range"
                             : "Loop off",
                   Tone::Plain);
        break;
    case PlainKey::Solo:
        toggleSolo();
        break;
    case PlainKey::TimeFormat: {
        ComPtr<IAScale> scale;
        ScaleType type = stTime1;
        if (SUCCEEDED(m_demo.control->get_Scale(scale.put())) && scale && SUCCEEDED(scale->get_ScaleType(&type)))
            scale->put_ScaleType(nextScaleType(type));
        break;
    }
    case PlainKey::None:
        break;
    }
}

// Solo: the selected line alone is checked (heard); again, or on another
// line, the check boxes as they were before come back first.
void DemoWindow::toggleSolo()
{
    IATimeLines& control = *m_demo.control;
    LONG selected = -1, count = 0;
    control.get_SelectedIndex(&selected);
    control.get_Count(&count);
    const bool wasSoloing = m_soloLine >= 0;
    const bool unsolo = wasSoloing && (selected == m_soloLine || selected < 0);
    control.BeginUpdate();
    if (wasSoloing)
        for (LONG i = 0; i < count && i < static_cast<LONG>(m_checkedBeforeSolo.size()); ++i) {
            ComPtr<IATimeLine> line;
            if (SUCCEEDED(control.get_Item(i, line.put())) && line)
                line->put_Checked(m_checkedBeforeSolo[i]);
        }
    m_soloLine = -1;
    if (!unsolo && selected >= 0 && selected < count) {
        m_checkedBeforeSolo.assign(count, VARIANT_FALSE);
        for (LONG i = 0; i < count; ++i) {
            ComPtr<IATimeLine> line;
            if (FAILED(control.get_Item(i, line.put())) || !line)
                continue;
            line->get_Checked(&m_checkedBeforeSolo[i]);
            line->put_Checked(i == selected ? VARIANT_TRUE : VARIANT_FALSE);
        }
        m_soloLine = selected;
    }
    control.EndUpdate();
    if (!unsolo && m_soloLine < 0)
        showNotice("Solo: select a line first", Tone::Plain);
}

void DemoWindow::save()
{
    std::string path = m_options.projectFile;
    if (path.empty()) {
        const std::string folder = documentsFolder(processEnvironment());
        if (folder.empty()) {
            alert("nowhere to save: no documents folder and no home folder");
            return;
        }
        path = datedProjectPath(folder, std::time(nullptr));
    }
    if (!m_demo.saveProject(path)) {
        alert("the project cannot be saved to '" + path + "'");
        return;
    }
    std::printf("saved %s\n", path.c_str());
    std::fflush(stdout);  // a watcher of the output learns it at once
    showNotice("Saved to " + path, Tone::Plain);
}

void DemoWindow::showNotice(const std::string& text, Tone tone)
{
    m_notice = text;
    m_noticeTone = tone;
    m_noticeSince = SDL_GetTicks();
    updateStatusBar(m_noticeSince);
}

void DemoWindow::updateStatusBar(uint32_t now)
{
    if (!m_notice.empty() && now - m_noticeSince > kNoticeMs)
        m_notice.clear();
    IATimeLines& control = *m_demo.control;
    std::string text;
    Tone tone = Tone::Plain;
    if (!m_notice.empty()) {
        text = m_notice;
        tone = m_noticeTone;
    } else {
        StatusFacts facts;
        facts.playing = m_playback.playing();
        if (facts.playing)
            control.GetMoveCursorPos(&facts.cursor);
        else
            facts.cursor = cursorPosition();
        control.get_StartView(&facts.startView);
        control.get_EndView(&facts.endView);
        const ScaleSelection selection = scaleSelection(control);
        facts.startSelect = selection.start;
        facts.endSelect = selection.end;
        control.get_RecalcFramerate(&facts.frameRate);
        ComPtr<IAScale> scale;
        if (SUCCEEDED(control.get_Scale(scale.put())) && scale)
            scale->get_ScaleType(&facts.scaleType);
        facts.looping = m_looping;
        ComPtr<IATimeLine> solo;
        if (m_soloLine >= 0 && SUCCEEDED(control.get_Item(m_soloLine, solo.put())) && solo) {
            Bstr caption;
            solo->get_Caption(caption.put());
            facts.soloLine = caption.utf8();
        }
        text = statusText(facts);
    }
    const LONG width = m_site.clientSize().cx;
    const std::string shown = (tone == Tone::Alert ? "!" : " ") + text;
    if (shown == m_shownStatus && width == m_statusWidth)
        return;
    m_shownStatus = shown;
    m_statusWidth = width;
    m_site.setStatusBar(drawStatusBar(text, width, m_site.statusBarHeight(), tone));
}

void DemoWindow::showHelp(bool shown)
{
    m_helpShown = shown;
    const LONG width = m_site.clientSize().cx;
    m_site.setOverlay(shown ? drawPanel("Keys (F1 or Esc closes)", demoKeys(), std::min<LONG>(width - 20, 560),
                                        Tone::Plain)
                            : TipPicture{});
}

void DemoWindow::dismissTipOnViewChange(uint32_t now)
{
    const ViewRange view = currentView(*m_demo.control);
    if (view == m_lastView)
        return;
    m_lastView = view;
    m_site.dismissToolTip(now);
}

void DemoWindow::dropFile(const char* file)
{
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    if (!m_editor.addClipAt(file, x, y, m_site.clientSize().cx))
        alert(std::string("'") + file + "' cannot be opened as a sound");
}

void DemoWindow::writeState()
{
    if (m_options.stateFile.empty() || m_site.presentCount() == 0)
        return;
    std::string state = describeView(*m_demo.control, m_site.clientSize(), m_playback.playing());
    state += "status_height " + std::to_string(m_site.statusBarHeight()) + "\n";
    if (state == m_lastState)
        return;
    if (writeFileAtomically(m_options.stateFile, state))
        m_lastState = state;
}

}  // namespace

int runWindow(const DemoOptions& options, std::string& error)
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        SDL_Quit();
        return -1;
    }
    int status = -1;
    {
        SdlSite::WindowOptions windowOptions;
        windowOptions.title = options.title;
        windowOptions.clientSize = options.size;
        windowOptions.position = options.position;
        windowOptions.messagesToStderr = options.messagesToStderr;
        windowOptions.statusBarHeight = kStatusBarHeight;
        std::unique_ptr<SdlSite> site = SdlSite::create(windowOptions, error);
        if (site) {
            DemoControl demo = DemoControl::create();
            if (!demo) {
                status = 1;
            } else {
                demo.inPlace->SetSite(site.get());
                status = DemoWindow(options, demo, *site).run();
                demo.inPlace->SetSite(nullptr);
                site->runPostedWork();  // what the control posted on its way out
            }
        }
    }
    SDL_Quit();
    return status;
}

}  // namespace nuv::sdlhost
