#include "audio/SampleConverter.h"

#include "audio/SampleRates.h"

extern "C" {
#include <libavutil/mathematics.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cstring>
#include <numeric>

namespace nuv::audio {
namespace {

constexpr int kMaxChannels = 64;
// The most output frames one conversion step makes: a step is fed as many
// input frames as make about half of that, so the queue never holds more
// than a read asked for plus one block, whatever the ratio of the rates.
constexpr int kOutputBlockFrames = 8192;

}  // namespace

// The stream must not be null. Output starts at its own rate and channel count, so at first only
// the sample format can need converting.
SampleConverter::SampleConverter(std::unique_ptr<DecodedStream> stream) : m_stream(std::move(stream))
{
    m_outRate = m_stream->sampleRate();
    m_outChannels = m_stream->channels();
    startConverter();
}

SampleConverter::~SampleConverter() { swr_free(&m_swr); }

bool SampleConverter::passThrough() const
{
    // The format must be interleaved S16: refill copies straight from planes[0].
    return !resampling() && m_outChannels == m_stream->channels() && m_stream->sampleFormat() == AV_SAMPLE_FMT_S16;
}

bool SampleConverter::startConverter()
{
    swr_free(&m_swr);
    if (passThrough())
        return true;
    AVChannelLayout outLayout{};
    AVChannelLayout inLayout{};
    av_channel_layout_default(&outLayout, m_outChannels);
    av_channel_layout_copy(&inLayout, &m_stream->channelLayout());
    const int status = swr_alloc_set_opts2(&m_swr, &outLayout, AV_SAMPLE_FMT_S16, m_outRate, &inLayout,
                                           m_stream->sampleFormat(), m_stream->sampleRate(), 0, nullptr);
    av_channel_layout_uninit(&outLayout);
    av_channel_layout_uninit(&inLayout);
    if (status < 0 || !m_swr)
        return false;
    if (resampling()) {
        av_opt_set_int(m_swr, "resampler", SWR_ENGINE_SOXR, 0);
        // Resampled in float: with 16-bit samples inside, soxr adds a dither
        // seeded from the clock and the same input gave other samples at
        // every run (peaks, working copies and mixes that never repeat).
        av_opt_set_sample_fmt(m_swr, "internal_sample_fmt", AV_SAMPLE_FMT_FLTP, 0);
    }
    const int inChannels = m_stream->channels();
    if (inChannels == 1 && m_outChannels == 2) {
        const double matrix[2] = {1.0, 1.0};
        swr_set_matrix(m_swr, matrix, 1);
    } else if (inChannels == 2 && m_outChannels == 1) {
        const double matrix[2] = {0.5, 0.5};
        swr_set_matrix(m_swr, matrix, 2);
    }
    if (swr_init(m_swr) < 0) {
        swr_free(&m_swr);
        return false;
    }
    return true;
}

bool SampleConverter::setOutput(int rate, int channels)
{
    // Any output rate up to the largest: a low one only drops input.
    if (rate < 1 || rate > kMaxSampleRate || channels < 1 || channels > kMaxChannels)
        return false;
    if (rate == m_outRate && channels == m_outChannels)
        return true;
    // The same moment at the new rate.
    const int64_t moment = av_rescale(m_position, rate, m_outRate);
    m_outRate = rate;
    m_outChannels = channels;
    m_position = -1;  // forces the seek below to reposition
    return seek(moment);
}

int64_t SampleConverter::lengthFrames() const
{
    return av_rescale(m_stream->lengthFrames(), m_outRate, m_stream->sampleRate());
}

void SampleConverter::clearQueue()
{
    m_queue.clear();
    m_queueHead = 0;
    m_pending = NativeBlock{};
    m_pendingOffset = 0;
    m_inputEnded = false;
}

bool SampleConverter::refill()
{
    if (m_ended)
        return false;
    // Drop what has been handed out before the queue grows again.
    if (m_queueHead > 0 && m_queueHead * 2 >= m_queue.size()) {
        m_queue.erase(m_queue.begin(), m_queue.begin() + static_cast<std::ptrdiff_t>(m_queueHead));
        m_queueHead = 0;
    }
    if (m_pendingOffset >= m_pending.frames && !m_inputEnded) {
        m_pendingOffset = 0;
        if (!m_stream->nextBlock(m_pending)) {
            m_pending = NativeBlock{};
            m_inputEnded = true;
        }
    }
    if (passThrough()) {
        if (m_inputEnded) {
            m_ended = true;
            return false;
        }
        const auto* samples = reinterpret_cast<const int16_t*>(m_pending.planes[0]);
        m_queue.insert(m_queue.end(), samples, samples + static_cast<size_t>(m_pending.frames) * m_outChannels);
        m_converted += m_pending.frames;
        m_pendingOffset = m_pending.frames;
        return true;
    }
    if (!m_swr) {
        m_ended = true;
        return false;
    }
    if (!m_inputEnded) {
        const int frames = std::min(m_pending.frames - m_pendingOffset, inputStepFrames());
        const int produced = convert(pendingPlanes(), frames);
        m_pendingOffset += frames;
        if (produced < 0)
            m_ended = true;
        return produced >= 0;
    }
    // The resampler's tail, a block at a time; it ends where the track ends
    // at the output rate.
    const int produced = convert(nullptr, 0);
    const int64_t end = av_rescale(m_stream->position(), m_outRate, m_stream->sampleRate());
    int64_t added = std::max(produced, 0);
    if (m_converted > end) {
        const int64_t excess = std::min<int64_t>(m_converted - end, added);
        m_queue.resize(m_queue.size() - static_cast<size_t>(excess) * m_outChannels);
        m_converted -= excess;
        added -= excess;
        m_ended = true;
    }
    if (produced <= 0)
        m_ended = true;
    return added > 0;
}

int SampleConverter::inputStepFrames() const
{
    const int64_t step = av_rescale(kOutputBlockFrames / 2, m_stream->sampleRate(), m_outRate);
    return static_cast<int>(std::clamp<int64_t>(step, 1, kOutputBlockFrames));
}

const uint8_t** SampleConverter::pendingPlanes()
{
    const AVSampleFormat format = m_stream->sampleFormat();
    const size_t bytes = static_cast<size_t>(av_get_bytes_per_sample(format));
    const bool planar = av_sample_fmt_is_planar(format);
    const size_t planes = planar ? static_cast<size_t>(m_stream->channels()) : 1;
    const size_t stride = planar ? bytes : bytes * static_cast<size_t>(m_stream->channels());
    m_stepPlanes.resize(planes);
    for (size_t i = 0; i < planes; ++i)
        m_stepPlanes[i] = m_pending.planes[i] + static_cast<size_t>(m_pendingOffset) * stride;
    return m_stepPlanes.data();
}

int SampleConverter::convert(const uint8_t** input, int frames)
{
    const size_t oldSize = m_queue.size();
    m_queue.resize(oldSize + static_cast<size_t>(kOutputBlockFrames) * m_outChannels);
    auto* out = reinterpret_cast<uint8_t*>(m_queue.data() + oldSize);
    const int produced = swr_convert(m_swr, &out, kOutputBlockFrames, input, frames);
    m_queue.resize(oldSize + static_cast<size_t>(std::max(produced, 0)) * m_outChannels);
    if (produced > 0)
        m_converted += produced;
    return produced;
}

// Appends to out without clearing it. A count below frames means the output has ended.
int64_t SampleConverter::read(int64_t frames, std::vector<int16_t>& out)
{
    if (frames <= 0)
        return 0;
    while (static_cast<int64_t>(queuedFrames()) < frames && refill()) {
    }
    const int64_t count = std::min<int64_t>(frames, static_cast<int64_t>(queuedFrames()));
    const size_t values = static_cast<size_t>(count) * m_outChannels;
    out.insert(out.end(), m_queue.begin() + static_cast<std::ptrdiff_t>(m_queueHead),
               m_queue.begin() + static_cast<std::ptrdiff_t>(m_queueHead + values));
    m_queueHead += values;
    m_position += count;
    return count;
}

size_t SampleConverter::read(std::span<int16_t> out)
{
    const size_t frames = out.size() / static_cast<size_t>(m_outChannels);
    while (queuedFrames() < frames && refill()) {
    }
    const size_t count = std::min(frames, queuedFrames());
    const size_t values = count * static_cast<size_t>(m_outChannels);
    // An empty vector's data() may be null, which memcpy does not allow even for zero bytes.
    if (values > 0)
        std::memcpy(out.data(), m_queue.data() + m_queueHead, values * sizeof(int16_t));
    m_queueHead += values;
    m_position += static_cast<int64_t>(count);
    return count;
}

bool SampleConverter::seek(int64_t frame)
{
    frame = std::max<int64_t>(frame, 0);
    if (frame == m_position)
        return true;
    clearQueue();
    m_ended = false;
    // At equal rates output and input frames match one to one, so no lead is needed.
    if (!resampling()) {
        m_position = frame;
        m_converted = frame;
        return m_stream->seek(frame) && startConverter();
    }
    // Restart the resampler at an input frame on the common grid of both
    // rates, a little before the target, so its output frames fall on the
    // same instants as those of a run from the start; then drop the lead.
    const int64_t inRate = m_stream->sampleRate();
    // For 44100 to 48000 Hz the gcd is 300, so 147 input frames span exactly 160 output frames.
    // Seeking to output frame 48000 wants input 44100 - 2205 = 41895, which is 285 steps; output
    // restarts at 285 × 160 = 45600 and 2400 frames are discarded.
    const int64_t gcd = std::gcd(inRate, static_cast<int64_t>(m_outRate));
    const int64_t inStep = inRate / gcd;
    const int64_t outStep = m_outRate / gcd;
    const int64_t lead = inRate / 20;  // 50 ms for the filter to fill
    const int64_t wanted = std::max<int64_t>(av_rescale_rnd(frame, inRate, m_outRate, AV_ROUND_DOWN) - lead, 0);
    const int64_t steps = wanted / inStep;
    if (!m_stream->seek(steps * inStep) || !startConverter())
        return false;
    m_converted = steps * outStep;
    m_position = m_converted;
    std::vector<int16_t> discard;
    // Reading in pieces bounds the scratch buffer. A target past the end stops at the end, with
    // m_position there and the result still true.
    while (m_position < frame) {
        discard.clear();
        if (read(std::min<int64_t>(frame - m_position, 8192), discard) == 0)
            break;
    }
    return true;
}

}  // namespace nuv::audio
