#include "audio/MixdownSession.h"

#include "audio/MixKernels.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <utility>

namespace nuv::audio {

void MixdownSession::publish(std::shared_ptr<const MixSnapshot> snapshot)
{
    if (snapshot)
        m_latest.write(std::move(snapshot));
}

bool MixdownSession::hasSnapshot() const { return m_latest.everWritten(); }

void MixdownSession::seek(int64_t position) { m_requestedSeek.store(position); }

void MixdownSession::takeRequests()
{
    if (std::optional<std::shared_ptr<const MixSnapshot>> latest = m_latest.takeNewer())
        adopt(std::move(*latest));
    if (const int64_t seekTo = m_requestedSeek.exchange(kNoSeek); seekTo != kNoSeek)
        m_position = seekTo;
}

void MixdownSession::adopt(std::shared_ptr<const MixSnapshot> snapshot)
{
    // Where each part of the old root kept its sources.
    std::unordered_map<const MixLine*, std::size_t> oldFirstClip;
    if (m_snapshot) {
        for (std::size_t l = 0; l < m_snapshot->lines.size(); ++l)
            oldFirstClip.emplace(m_snapshot->lines[l].get(), m_lineFirstClip[l]);
    }
    // Another output format needs every source opened again.
    const bool sameFormat =
        m_snapshot && m_snapshot->frameRate == snapshot->frameRate && m_snapshot->channels == snapshot->channels;
    std::vector<ClipState> clips;
    std::vector<std::size_t> lineFirstClip;
    lineFirstClip.reserve(snapshot->lines.size());
    for (const std::shared_ptr<const MixLine>& line : snapshot->lines) {
        lineFirstClip.push_back(clips.size());
        const auto kept = sameFormat ? oldFirstClip.find(line.get()) : oldFirstClip.end();
        for (std::size_t c = 0; c < line->clips.size(); ++c) {
            if (kept != oldFirstClip.end())
                clips.push_back(std::move(m_clips[kept->second + c]));
            else
                clips.push_back(ClipState{&line->clips[c], nullptr, false});
        }
    }
    // The sources no longer read close here, on the reading thread.
    m_clips = std::move(clips);
    m_lineFirstClip = std::move(lineFirstClip);
    m_snapshot = std::move(snapshot);
}

void MixdownSession::read(int64_t amount, std::vector<int16_t>& out)
{
    const std::lock_guard lock(m_readMutex);
    takeRequests();
    out.clear();
    if (!m_snapshot || amount <= 0 || m_position >= m_snapshot->maxPos)
        return;
    const int channels = m_snapshot->channels;
    int64_t produced = 0;
    out.resize(static_cast<std::size_t>(std::min(amount, m_snapshot->maxPos - m_position)) * channels);
    // Each chunk ends at MaxPos or at the earliest loop boundary inside it,
    // and the rest of the amount is read as further chunks.
    while (produced < amount && m_position < m_snapshot->maxPos) {
        const int64_t from = m_position;
        int64_t frames = std::min(amount - produced, m_snapshot->maxPos - from);
        frames -= chunkCut(from, from + frames);
        mixChunk(from, frames, out.data() + produced * channels);
        m_position += frames;
        produced += frames;
    }
    out.resize(static_cast<std::size_t>(produced) * channels);
    closeFinishedSources();
}

// A long arrangement has more clips than a process has file descriptors:
// sources of clips the reading has passed are closed (a seek back opens them
// again).
void MixdownSession::closeFinishedSources()
{
    for (ClipState& state : m_clips) {
        if (state.opened && state.clip->geometry.endPos <= m_position) {
            state.source.reset();
            state.opened = false;
        }
    }
}

int64_t MixdownSession::chunkCut(int64_t from, int64_t to) const
{
    int64_t cut = 0;
    for (const ClipState& state : m_clips)
        cut = std::max(cut, loopCut(state.clip->geometry, from, to));
    return cut;
}

void MixdownSession::mixChunk(int64_t from, int64_t frames, int16_t* out)
{
    const int channels = m_snapshot->channels;
    const auto values = static_cast<std::size_t>(frames) * channels;
    std::fill(out, out + values, int16_t{0});

    // W: every playing line with audio counts, whether or not its clips lie
    // inside this chunk.
    std::size_t linesWithAudio = 0;
    for (const std::shared_ptr<const MixLine>& line : m_snapshot->lines) {
        if (line->playing && std::any_of(line->clips.begin(), line->clips.end(), [](const MixClip& c) { return c.ready; }))
            ++linesWithAudio;
    }
    if (linesWithAudio == 0)
        return;
    const double weight = 1.0 / static_cast<double>(linesWithAudio);
    const int64_t to = from + frames;

    for (std::size_t l = 0; l < m_snapshot->lines.size(); ++l) {
        const MixLine& line = *m_snapshot->lines[l];
        if (!line.playing)
            continue;
        std::size_t segmentCount = 0;
        for (std::size_t c = 0; c < line.clips.size(); ++c) {
            if (!line.clips[c].ready)
                continue;
            const auto span = mixSegment(line.clips[c].geometry, from, to);
            if (!span)
                continue;
            if (m_segments.size() <= segmentCount)
                m_segments.emplace_back();
            Segment& segment = m_segments[segmentCount++];
            segment.clip = m_lineFirstClip[l] + c;
            segment.span = *span;
            readSegment(segment);
        }
        if (segmentCount == 0)
            continue;

        if (segmentCount == 1) {
            const Segment& only = m_segments[0];
            const std::size_t read = only.framesRead * channels;
            mixScaledInto(std::span(out + (only.span.begin - from) * channels, read),
                          std::span(only.values).first(read), only.gains, channels, weight);
            continue;
        }
        // Overlapping clips of one line share the level where they overlap:
        // k(p) counts the segments covering position p.
        m_lineMix.assign(values, 0);
        m_coverage.assign(static_cast<std::size_t>(frames) + 1, 0);
        for (std::size_t s = 0; s < segmentCount; ++s) {
            ++m_coverage[m_segments[s].span.begin - from];
            --m_coverage[m_segments[s].span.end - from];
        }
        for (std::size_t p = 1; p < m_coverage.size(); ++p)
            m_coverage[p] += m_coverage[p - 1];
        for (std::size_t s = 0; s < segmentCount; ++s) {
            Segment& segment = m_segments[s];
            const auto scaled = std::span(segment.values).first(segment.framesRead * channels);
            applyEnvelope(scaled, segment.gains, channels, scaled);
            const auto offset = static_cast<std::size_t>(segment.span.begin - from);
            addShared(std::span(m_lineMix).subspan(offset * channels, segment.values.size()), segment.values,
                      std::span(m_coverage).subspan(offset, static_cast<std::size_t>(segment.span.length())),
                      channels);
        }
        accumulateWeighted(std::span(out, values), m_lineMix, weight);
    }
}

PlaybackSource* MixdownSession::sourceOf(ClipState& state)
{
    if (!state.opened) {
        state.opened = true;
        state.source = openPlaybackSource(state.clip->source, m_snapshot->frameRate, m_snapshot->channels);
    }
    return state.source.get();
}

void MixdownSession::readSegment(Segment& segment)
{
    const int channels = m_snapshot->channels;
    ClipState& state = m_clips[segment.clip];
    const MixClip& clip = *state.clip;
    const int64_t length = segment.span.length();
    segment.values.assign(static_cast<std::size_t>(length) * channels, 0);
    segment.framesRead = 0;
    segment.gains.clear();
    PlaybackSource* source = sourceOf(state);
    if (!source)
        return;  // contributes silence

    // A segment normally lies inside one iteration of the source; one that
    // crosses the source's end (a chunk entering a clip past its first
    // boundary) continues from the source's first frame.
    int64_t got = 0;
    while (got < length) {
        const int64_t first = clip.geometry.sourceFrameAt(segment.span.begin + got);
        const int64_t wanted = std::min(length - got, clip.geometry.samples - first);
        const auto delivered = static_cast<int64_t>(
            source->read(first, std::span(segment.values).subspan(static_cast<std::size_t>(got) * channels,
                                                                  static_cast<std::size_t>(wanted) * channels)));
        got += delivered;
        if (delivered < wanted)
            break;  // the rest stays silent
    }
    // The gains of the frames read only: a filtered curve is filtered over
    // exactly that run.
    segment.framesRead = static_cast<std::size_t>(got);
    segment.gains.resize(segment.framesRead);
    if (got > 0)
        clip.envelope.fillGains(segment.span.begin, segment.gains);
}

}  // namespace nuv::audio
