// Playing the mix from the move cursor, with the cursor following what is
// heard.  Everything here runs on the UI thread; the audio reaches the
// output through a MixFeed, and the only thing the output tells the UI
// thread is the feed's frame counter, read on each step.
#pragma once

#include "AudioOutput.h"
#include "MixFeed.h"

#include <nuv/NuvAudioTimeLines.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace nuv::demo {

class Playback {
public:
    // Makes the output for one run at the project's frame rate and the
    // feed's channel count; null, with the reason in error, when it cannot.
    using OutputFactory = std::function<std::unique_ptr<AudioOutput>(int frameRate, int channels, std::string& error)>;

    static constexpr int kChannels = 2;
    static constexpr uint32_t kStepMs = 16;  // cursor steps, about 60 a second

    Playback(IATimeLines& control, OutputFactory makeOutput);
    ~Playback();  // stops
    Playback(const Playback&) = delete;
    Playback& operator=(const Playback&) = delete;

    bool playing() const { return m_feed != nullptr; }
    // From the move cursor's position (the start of the range when it has
    // none or stands at the end).  False, with the reason in error, when
    // playback cannot start.
    bool start(std::string& error);
    // Leaves the move cursor where playback stopped, for the next start.
    void stop();
    bool toggle(std::string& error);
    // Where the next start begins; stops first.
    void moveTo(LONG position);
    LONG position() const { return m_position; }
    // Frames of this run the feed has read from the mixdown (0 while stopped).
    uint64_t framesMixed() const { return m_feed ? m_feed->framesMixed() : 0; }

    // Called from the event loop: when a step is due (now in milliseconds,
    // any clock), moves the cursor to the frame being heard; stops at the
    // end of the mix or of the output.
    void step(uint32_t now);
    // Milliseconds until the next step is due; none while stopped.
    std::optional<uint32_t> nextStepIn(uint32_t now) const;

private:
    LONG heardPosition() const;
    // Brings position into the view when it is outside, so the cursor shows.
    void reveal(LONG position);

    const ComPtr<IATimeLines> m_control;
    const OutputFactory m_makeOutput;
    std::unique_ptr<AudioOutput> m_output;
    std::unique_ptr<MixFeed> m_feed;
    LONG m_position = -1;   // the move cursor while stopped
    LONG m_startedAt = 0;   // the position the feed began at
    uint32_t m_nextStep = 0;
    bool m_stepScheduled = false;  // false: the next step is due at once
};

}  // namespace nuv::demo
