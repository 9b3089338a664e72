// The mixdown reader over a snapshot of the arrangement.
//
// Threads: publish() (from one thread at a time: the control's UI thread)
// and seek() (any thread) never wait for a read in progress: publish() hands
// the new root over through a LatestValue, seek() leaves a request, and the
// next read() takes both at its start,
// keeping its position when only the root changed.  read() calls are
// serialised among themselves and touch only the snapshot and the session's
// own sources, never the model:
//
//   UI thread:     publish(S1) ........ publish(S2) ..........
//   audio thread:  ... read() on S1 ... read() on S1 | read() on S2 ...
//                                        (takes S2 at its start)
//
// A line part the new root shares with the old one keeps its open sources.
#pragma once

#include "audio/LatestValue.h"
#include "audio/MixSnapshot.h"
#include "audio/PlaybackSource.h"

#include <atomic>
#include <limits>
#include <memory>
#include <mutex>
#include <vector>

namespace nuv::audio {

class MixdownSession {
public:
    MixdownSession() = default;
    MixdownSession(const MixdownSession&) = delete;
    MixdownSession& operator=(const MixdownSession&) = delete;

    // The reads from now on mix `snapshot` (null is ignored); the sources of
    // line parts it does not share with the previous snapshot are opened again.
    void publish(std::shared_ptr<const MixSnapshot> snapshot);
    bool hasSnapshot() const;
    // The next read starts at `position`.
    void seek(int64_t position);

    // The next `amount` positions of the mix, interleaved at the snapshot's
    // channel count, fewer at MaxPos; `out` is resized to what was produced
    // (empty when amount <= 0, at or past MaxPos, or without a snapshot).
    void read(int64_t amount, std::vector<int16_t>& out);

private:
    struct Segment {
        std::size_t clip = 0;  // index into m_clips
        Interval span;
        std::vector<int16_t> values;  // span.length() frames as read, silence past framesRead
        std::vector<float> gains;     // one per frame read
        std::size_t framesRead = 0;
    };
    struct ClipState {
        const MixClip* clip = nullptr;
        std::unique_ptr<PlaybackSource> source;
        bool opened = false;  // an open was tried
    };

    void takeRequests();
    // Makes `snapshot` the one read, moving over the sources of shared parts.
    void adopt(std::shared_ptr<const MixSnapshot> snapshot);
    int64_t chunkCut(int64_t from, int64_t to) const;
    void mixChunk(int64_t from, int64_t frames, int16_t* out);
    // Fills segment.values from the clip's source, looping at its length,
    // and the gains of the frames read.
    void readSegment(Segment& segment);
    PlaybackSource* sourceOf(ClipState& state);
    void closeFinishedSources();

    static constexpr int64_t kNoSeek = std::numeric_limits<int64_t>::min();
    LatestValue<std::shared_ptr<const MixSnapshot>> m_latest;  // the root published last
    std::atomic<int64_t> m_requestedSeek{kNoSeek};

    std::mutex m_readMutex;  // serialises read(); guards everything below
    std::shared_ptr<const MixSnapshot> m_snapshot;
    std::vector<ClipState> m_clips;              // every clip of every line, in order
    std::vector<std::size_t> m_lineFirstClip;    // index of each line's first clip
    int64_t m_position = 0;
    // Working buffers, kept between reads.
    std::vector<Segment> m_segments;
    std::vector<int16_t> m_lineMix;
    std::vector<int32_t> m_coverage;
};

}  // namespace nuv::audio
