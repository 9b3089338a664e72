// Where playback sends the mix: a sound device, a clock without sound, a
// file.  An output pulls frames from a MixFeed on a thread of its own (the
// device's callback, a timer thread) between start and stop.
#pragma once

#include <nuv/NuvAudioTimeLines.h>

namespace nuv::demo {

class MixFeed;

class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // From now on the output takes frames from feed.  UI thread.
    virtual void start(MixFeed& feed) = 0;
    // Once it returns the output no longer touches the feed.  UI thread.
    virtual void stop() = 0;
    // Frames taken from the feed that have not been heard yet (what sits in
    // the device's buffer), so the cursor shows what is heard.
    virtual LONG latencyFrames() const { return 0; }
    // True when the output takes no more (a recording of a fixed length).
    virtual bool full() const { return false; }
};

}  // namespace nuv::demo
