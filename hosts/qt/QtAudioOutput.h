// Playback's sound device in the Qt demo: Qt Multimedia's audio sink,
// pulling 16-bit frames from a MixFeedDevice, which takes them from the
// MixFeed's ring (filled by the feed's own thread, so a pull never waits).
#pragma once

#include "AudioOutput.h"

#include <memory>
#include <string>

class QAudioSink;

namespace nuv::qt {

class MixFeedDevice;

class QtAudioOutput final : public demo::AudioOutput {
public:
    // Null, with the reason in error, when there is no output device or it
    // does not take 16-bit PCM at this rate and channel count.
    static std::unique_ptr<QtAudioOutput> open(int frameRate, int channels, std::string& error);
    ~QtAudioOutput() override;

    void start(demo::MixFeed& feed) override;
    void stop() override;
    LONG latencyFrames() const override;

private:
    QtAudioOutput(std::unique_ptr<QAudioSink> sink, int channels);

    std::unique_ptr<QAudioSink> m_sink;
    std::unique_ptr<MixFeedDevice> m_device;
    const int m_channels;
};

}  // namespace nuv::qt
