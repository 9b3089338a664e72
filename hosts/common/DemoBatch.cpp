/*
 * Runs the demo from start to finish on one thread: it loads the project into a control attached
 * to a BatchSite, waits for the imports, then saves the project, paints it to a PNG and plays it
 * into a WAV, each only when asked for. A failed output sets the exit status to 1 but does not
 * stop the outputs after it, while late imports and sources that did not open only cause a
 * warning. recordPlayback has to keep the site and the Playback going itself until the playback
 * ends.
 */
#include "DemoBatch.h"

#include "DemoControl.h"
#include "Playback.h"
#include "PullThreadOutput.h"
#include "FrameOutput.h"
#include "ImportWatch.h"
#include "BatchSite.h"


#include <chrono>
#include <cstdio>
#include <optional>
#include <utility>
#include <thread>

namespace nuv::demo {
namespace {

void uncheckEveryLine(IATimeLines& control)
{
    LONG count = 0;
    control.get_Count(&count);
    for (LONG i = 0; i < count; ++i) {
        ComPtr<IATimeLine> line;
        // A line that cannot be fetched is skipped, so it does not keep the others from being
        // unchecked.
        if (control.get_Item(i, line.put()) == S_OK && line)
            line->put_Checked(VARIANT_FALSE);
    }
}

// Plays the project into a file as the window plays it to the device: the
// same feed, the same cursor steps on this (the UI) thread, only the output
// takes the frames as fast as they come.
bool recordPlayback(IATimeLines& control, hosts::BatchSite& site, const DemoOptions& options)
{
    double rate = 0;
    control.get_RecalcFramerate(&rate);
    const auto from = static_cast<LONG>(options.playFromSeconds * rate);
    const auto frames = static_cast<uint64_t>(options.playSeconds * rate);
    // Filled in through the output and read after the loop; declared before playback, so it is
    // destroyed after it.
    PullThreadOutput::Recorded recorded;
    Playback playback(control, [&](int frameRate, int channels, std::string& error) {
        return std::unique_ptr<AudioOutput>(
            PullThreadOutput::recording(options.wavFile, frameRate, channels, frames, recorded, error));
    });
    // The cursor is placed before start, so that the sound begins at the requested second and not
    // where the project left the cursor.
    playback.moveTo(from);
    std::string error;
    if (!playback.start(error)) {
        std::fprintf(stderr, "nuvtimeline-demo: playback cannot start: %s\n", error.c_str());
        return false;
    }
    const auto begun = std::chrono::steady_clock::now();
    std::optional<std::pair<uint64_t, uint64_t>> mutedAfter;  // frames mixed when the edit began and ended
    while (playback.playing()) {
        // No message loop runs here, so posted work is carried out only when this call gives it a
        // turn.
        site.runPostedWork();
        // mutedAfter is both the result and the flag that keeps the edit from repeating. With a
        // mute at 2 seconds and a rate of 44100, the edit comes on the first pass that sees at
        // least 88200 frames mixed, which may be somewhat past that point.
        if (options.muteAtSeconds && !mutedAfter &&
            playback.framesMixed() >= static_cast<uint64_t>(*options.muteAtSeconds * rate)) {
            const uint64_t before = playback.framesMixed();
            uncheckEveryLine(control);
            // The block the feed reads now may have begun before the edit; the next one hears it.
            mutedAfter = std::pair(before, playback.framesMixed());
        }
        const auto elapsed = std::chrono::steady_clock::now() - begun;
        // step gets the milliseconds since the loop began, not those since the previous step.
        playback.step(static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!recorded.written) {
        std::fprintf(stderr, "nuvtimeline-demo: '%s' cannot be written\n", options.wavFile.c_str());
        return false;
    }
    if (mutedAfter)
        std::printf("edit: every line unchecked after %llu frames mixed, done at %llu\n",
                    static_cast<unsigned long long>(mutedAfter->first),
                    static_cast<unsigned long long>(mutedAfter->second));
    LONG cursor = -1;
    control.GetMoveCursorPos(&cursor);
    std::printf("sound: %s (%llu frames from %d; cursor at %d)\n", options.wavFile.c_str(),
                static_cast<unsigned long long>(recorded.frames), from, cursor);
    return true;
}

}  // namespace

int runBatch(const DemoOptions& options)
{
    int status = 0;
    DemoControl demo = DemoControl::create();
    if (!demo)
        return 1;
    hosts::BatchSite site(options.size);
    demo.inPlace->SetSite(&site);
    // Both sizes travel in 16-bit halves of one parameter; the option parser's limit of 32767
    // keeps them within that.
    demo.send(WM_SIZE, 0, MAKELPARAM(options.size.cx, options.size.cy));
    // Set up before the load, so the watch is in place when the first import starts.
    hosts::ImportWatch imports(*demo.control);
    if (!demo.loadProject(options)) {
        status = 1;
    } else {
        if (!imports.wait(site))
            std::fprintf(stderr, "nuvtimeline-demo: the imports did not finish in time; the picture shows them running\n");
        // Follows the wait even when that timed out. The list is filled only for the built-in
        // project, so with a project file there is nothing to apply.
        if (applySpansAfterImport(demo.spansAfterImport) != 0)
            std::fprintf(stderr, "nuvtimeline-demo: some sources did not open; their clips keep their length\n");
        // Lets work posted by the new spans finish before the project is saved or painted.
        site.runPostedWork();
        if (!options.saveProjectFile.empty()) {
            if (demo.saveProject(options.saveProjectFile)) {
                std::printf("project: %s\n", options.saveProjectFile.c_str());
            } else {
                std::fprintf(stderr, "nuvtimeline-demo: '%s' cannot be written\n", options.saveProjectFile.c_str());
                status = 1;
            }
        }
        if (!options.pngFile.empty()) {
            // The paint message is sent directly, so the frame is drawn before lastFrame is read.
            demo.send(WM_PAINT);
            if (hosts::writePng(site.lastFrame(), options.pngFile)) {
                std::printf("picture: %s\n", options.pngFile.c_str());
            } else {
                std::fprintf(stderr, "nuvtimeline-demo: '%s' cannot be written\n", options.pngFile.c_str());
                status = 1;
            }
        }
        if (!options.wavFile.empty() && !recordPlayback(*demo.control, site, options))
            status = 1;
    }
    // The site is declared after demo and so is destroyed first; the control has to let go of it
    // before that. This is why a failed load falls through to here instead of returning early.
    demo.inPlace->SetSite(nullptr);
    return status;
}

}  // namespace nuv::demo
