/*
 * Runs the control inside an SDL window, on one loop that alternates between upkeep and events.
 * Each turn does posted work, records finished edits, completes imports, paints if asked, advances
 * playback and the tool tip and writes the state file; then it sleeps until an event or the next
 * due time. Events that are host keys, wheel turns or drops are used up here, and the others are
 * translated into window messages for the control. runWindow sets up SDL, the site and the control
 * around this loop and takes them down in reverse order.
 */
#include "DemoWindow.h"

#include "DemoControl.h"
#include "EditorCommands.h"
#include "Playback.h"
#include "PullThreadOutput.h"
#include "SdlAudioOutput.h"
#include "SdlSite.h"
#include "WindowMessages.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

namespace nuv::sdlhost {
namespace {

// Imports, posted work and the state file are looked at only between two waits, so this also
// bounds how late they are noticed when no event arrives.
constexpr Uint32 kIdleWaitMs = 250;  // the loop's longest sleep without events

// The sound device, or, when there is none, a clock that takes the mix at
// the device's pace so the cursor still follows (said once, on stderr).
Playback::OutputFactory deviceOrSilence()
{
    // The flag lives in the closure, hence mutable: it outlasts a single call, and later fallbacks
    // by the same factory stay quiet. The error argument has no name because a missing device is
    // not reported as a failure; the silent output takes its place.
    return [warned = false](int frameRate, int channels, std::string&) mutable -> std::unique_ptr<AudioOutput> {
        std::string why;
        if (auto device = SdlAudioOutput::open(frameRate, channels, why))
            return device;
        if (!warned)
            std::fprintf(stderr, "nuvtimeline-demo: no audio output (%s); playing without sound\n", why.c_str());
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

// Holds references to the options, the control and the site, which must all outlive it. Playback
// and editor work on the same control.
class DemoWindow {
public:
    DemoWindow(const DemoOptions& options, DemoControl& demo, SdlSite& site)
        : m_options(options), m_demo(demo), m_site(site), m_playback(*demo.control, deviceOrSilence()),
          m_editor(*demo.control)
    {
    }

    int run();

private:
    // False when the loop should end.
    bool handle(const SDL_Event& event);
    // NotOurs lets the key travel on to the control, Handled uses it up, and Quit ends the loop.
    enum class HostKey { NotOurs, Handled, Quit };
    // Keys with Ctrl are the host's: quit, save, zoom.
    HostKey hostKey(const SDL_KeyboardEvent& key);
    void wheel(const SDL_MouseWheelEvent& wheel);
    // Space plays from the move cursor and stops; Home goes back to the start.
    // start) and stops again.
    void playbackKey(SDL_Keycode key);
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
    // The text last written with success, so that unchanged states are not written again.
    std::string m_lastState;
};

// Returns 1 when the project cannot be loaded and 0 when the user quits.
int DemoWindow::run()
{
    const SIZE size = m_site.clientSize();
    m_demo.send(WM_SIZE, SIZE_RESTORED, MAKELPARAM(size.cx, size.cy));
    if (!m_demo.loadProject(m_options))
        return 1;
    // Taken after loading, so the loaded project is the first document of the history and undo
    // cannot go back behind it.
    m_editor.startHistory();
    m_demo.send(WM_PAINT);
    for (;;) {
        m_site.runPostedWork();
        // Runs once per turn, after the previous batch of events, so an edit that ended there
        // becomes a step before anything newer is handled.
        m_editor.recordFinishedEdits();
        if (!m_demo.spansAfterImport.empty())
            applySpansAfterImport(m_demo.spansAfterImport);
        // Comes after the work above, so a repaint requested by it is served in this same turn.
        if (m_site.takePaintRequest())
            m_demo.send(WM_PAINT);
        m_playback.step(SDL_GetTicks());
        const std::optional<uint32_t> tipDue = m_site.updateToolTip(SDL_GetTicks());
        writeState();

        SDL_Event event;
        // The nearest of three limits wins: with a tool tip due in 400 ms and a playback step in
        // 20 ms, the wait is 20 ms. The clock is read afresh so that the time spent on painting
        // counts.
        const Uint32 wait = std::min({kIdleWaitMs, tipDue.value_or(kIdleWaitMs),
                                      m_playback.nextStepIn(SDL_GetTicks()).value_or(kIdleWaitMs)});
        if (!SDL_WaitEventTimeout(&event, static_cast<int>(wait)))
            continue;
        // Empties the queue before the next turn, so a burst of mouse moves costs one round of
        // upkeep rather than one for each event.
        do {
            if (!handle(event))
                return 0;
        } while (SDL_PollEvent(&event));
    }
}

// A case that breaks only informs the site and lets the event go on to the translator at the end;
// a case that returns true keeps it from the control. False ends the loop.
bool DemoWindow::handle(const SDL_Event& event)
{
    const uint32_t now = SDL_GetTicks();
    switch (event.type) {
    case SDL_QUIT:
        return false;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            m_site.clientSizeChanged({event.window.data1, event.window.data2});
            break;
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
        // SDL allocates the name and leaves freeing it to the receiver, so it is released only
        // after dropFile has used it.
        if (event.drop.file) {
            dropFile(event.drop.file);
            SDL_free(event.drop.file);
        }
        return true;
    case SDL_KEYDOWN:
        if (isPlaybackKey(event.key.keysym)) {
            // A held key repeats, and each repeat would toggle playback again. Repeats are ignored
            // but still used up, so the control does not see them.
            if (!event.key.repeat)
                playbackKey(event.key.keysym.sym);
            return true;
        }
        // Only the bare key deletes a clip; with Ctrl, Shift or Alt it goes on to the checks
        // below. It is used up even if there was no clip to delete.
        if (event.key.keysym.sym == SDLK_DELETE && !(event.key.keysym.mod & (KMOD_CTRL | KMOD_SHIFT | KMOD_ALT))) {
            m_editor.deleteSelectedClip();
            return true;
        }
        switch (hostKey(event.key)) {
        case HostKey::Quit: return false;
        case HostKey::Handled: return true;
        case HostKey::NotOurs: break;
        }
        break;
    case SDL_KEYUP:
        // The press was kept from the control, so its release is too.
        if (isPlaybackKey(event.key.keysym))
            return true;
        break;
    default:
        break;
    }
    // One event can yield several messages, which are sent in the order given.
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
    case SDLK_s: {
        // Without a project file the save goes to a fixed name in the current directory.
        const std::string path = m_options.projectFile.empty() ? "nuvtimeline-demo.xml" : m_options.projectFile;
        if (m_demo.saveProject(path)) {
            std::printf("saved %s\n", path.c_str());
            std::fflush(stdout);  // a watcher of the output learns it at once
        }
        else
            std::fprintf(stderr, "nuvtimeline-demo: '%s' cannot be written\n", path.c_str());
        return HostKey::Handled;
    }
    case SDLK_l:
        m_editor.addLine();
        return HostKey::Handled;
    case SDLK_z:
        (key.keysym.mod & KMOD_SHIFT) ? m_editor.redo() : m_editor.undo();
        return HostKey::Handled;
    case SDLK_y:
        m_editor.redo();
        return HostKey::Handled;
    case SDLK_PLUS:
    // The key code names the key without Shift, so where plus shares a key with the equals sign,
    // Ctrl and plus arrive as SDLK_EQUALS.
    case SDLK_EQUALS:
    case SDLK_KP_PLUS:
        control.ZoomIn();
        return HostKey::Handled;
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
        control.ZoomOut();
        return HostKey::Handled;
    case SDLK_0:
        control.ZoomFull();
        return HostKey::Handled;
    default:
        return HostKey::NotOurs;
    }
}

// The wheel pans the view by a tenth of its width a notch; with Ctrl it zooms.
void DemoWindow::wheel(const SDL_MouseWheelEvent& wheel)
{
    IATimeLines& control = *m_demo.control;
    // Turning the wheel away from the user gives a positive y, which becomes negative here:
    // towards earlier positions, or zooming in. Sideways movement counts only when there is no
    // vertical one.
    const int notches = wheel.y != 0 ? -wheel.y : wheel.x;
    if (notches == 0)
        return;
    // SDL's wheel event carries no modifiers, so they are asked for separately.
    if (SDL_GetModState() & KMOD_CTRL) {
        for (int i = 0; i < std::abs(notches); ++i)
            notches < 0 ? control.ZoomIn() : control.ZoomOut();
        return;
    }
    LONG start = 0, end = 0, minPos = 0, maxPos = 0;
    control.get_StartView(&start);
    control.get_EndView(&end);
    control.get_MinPos(&minPos);
    control.get_MaxPos(&maxPos);
    const long long span = static_cast<long long>(end) - start;
    // At least one position per notch, so a very narrow view still moves. A view from 60000 to
    // 84000 shifts by 2400 a notch; three notches make 7200, but with MaxPos 90000 the clamp
    // leaves 6000. Start and end move by the same amount, so the width is kept.
    long long shift = std::max<long long>(span / 10, 1) * notches;
    shift = std::clamp<long long>(shift, static_cast<long long>(minPos) - start, static_cast<long long>(maxPos) - end);
    if (shift != 0)
        control.SetViewRange(static_cast<LONG>(start + shift), static_cast<LONG>(end + shift));
}

void DemoWindow::playbackKey(SDL_Keycode key)
{
    std::string error;
    bool started = true;
    if (key == SDLK_SPACE) {
        started = m_playback.toggle(error);
    } else {
        LONG minPos = 0;
        m_demo.control->get_MinPos(&minPos);
        // Read before the move, so that it tells whether playback ran when the key was pressed. If
        // it did, it starts again from the beginning; otherwise only the cursor moves.
        const bool wasPlaying = m_playback.playing();
        m_playback.moveTo(minPos);
        if (wasPlaying)
            started = m_playback.start(error);
    }
    if (!started)
        std::fprintf(stderr, "nuvtimeline-demo: cannot play (%s)\n", error.c_str());
}

void DemoWindow::dropFile(const char* file)
{
    int x = 0, y = 0;
    // The drop event gives no coordinates, so the pointer's position is asked from SDL.
    SDL_GetMouseState(&x, &y);
    if (!m_editor.addClipAt(file, x, y, m_site.clientSize().cx))
        std::fprintf(stderr, "nuvtimeline-demo: '%s' cannot be opened as a sound\n", file);
}

void DemoWindow::writeState()
{
    // Nothing is written before the first frame has been presented, so a reader who finds the file
    // knows that the window has shown something.
    if (m_options.stateFile.empty() || m_site.presentCount() == 0)
        return;
    std::string state = describeView(*m_demo.control, m_site.clientSize(), m_playback.playing());
    if (state == m_lastState)
        return;
    // Remembered only after a successful write, so a failed one is tried again on the next turn.
    if (writeFileAtomically(m_options.stateFile, state))
        m_lastState = state;
}

}  // namespace

// Status 1 stands for a control that cannot be created or a project that cannot be loaded; in both
// cases error is left alone.
int runWindow(const DemoOptions& options, std::string& error)
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        // Copied before SDL_Quit, because the text belongs to SDL.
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
        std::unique_ptr<SdlSite> site = SdlSite::create(windowOptions, error);
        if (site) {
            // Declared after the site and so destroyed before it: the control does not outlive the
            // site it was given.
            DemoControl demo = DemoControl::create();
            if (!demo) {
                status = 1;
            } else {
                demo.inPlace->SetSite(site.get());
                // The window is a temporary that ends with this statement, so its playback and
                // event connection are gone before the site is taken away below.
                status = DemoWindow(options, demo, *site).run();
                demo.inPlace->SetSite(nullptr);
                site->runPostedWork();  // what the control posted on its way out
            }
        }
    }
    // Stands outside the block above so that the site is destroyed while SDL is still running.
    SDL_Quit();
    return status;
}

}  // namespace nuv::sdlhost
