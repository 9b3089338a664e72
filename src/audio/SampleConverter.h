// Delivers a decoded track as interleaved 16-bit frames at a chosen rate and
// channel count: libswresample converts the format, mixes the channels
// (mono is copied to both sides of stereo, stereo is averaged into mono)
// and resamples with the soxr engine.  Positions are output frames.
#pragma once

#include "audio/DecodedStream.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

struct SwrContext;

namespace nuv::audio {

class SampleConverter {
public:
    // Delivers the track at its own rate and channel count until setOutput.
    explicit SampleConverter(std::unique_ptr<DecodedStream> stream);
    ~SampleConverter();
    SampleConverter(const SampleConverter&) = delete;
    SampleConverter& operator=(const SampleConverter&) = delete;

    const DecodedStream& stream() const { return *m_stream; }
    int outputRate() const { return m_outRate; }
    int outputChannels() const { return m_outChannels; }

    // A new output format; reading goes on from the same point in time.
    // False for a rate or channel count out of range (the format stays).
    bool setOutput(int rate, int channels);
    // Frames of the whole track at the output rate.
    int64_t lengthFrames() const;
    int64_t position() const { return m_position; }

    // Appends up to frames frames to out; returns how many (0 at the end).
    int64_t read(int64_t frames, std::vector<int16_t>& out);
    // Fills up to out.size() / outputChannels() frames; returns how many.
    size_t read(std::span<int16_t> out);
    // The next read starts exactly at frame: the frames a read from the
    // start would give there (bit for bit without resampling; resampled
    // output restarts on the same phase grid and agrees once the filter has
    // filled).
    bool seek(int64_t frame);

private:
    bool resampling() const { return m_outRate != m_stream->sampleRate(); }
    bool passThrough() const;
    bool startConverter();
    // Converts one more step into the queue; false at the end of the track.
    bool refill();
    // Input frames fed to one step.
    int inputStepFrames() const;
    // The planes of the pending block from its first unconverted frame.
    const uint8_t** pendingPlanes();
    // Converts frames of input (the resampler's tail when input is null) into
    // at most one output block appended to the queue; the frames produced.
    int convert(const uint8_t** input, int frames);
    size_t queuedFrames() const { return (m_queue.size() - m_queueHead) / m_outChannels; }
    void clearQueue();

    std::unique_ptr<DecodedStream> m_stream;
    SwrContext* m_swr = nullptr;
    int m_outRate = 0;
    int m_outChannels = 0;
    std::vector<int16_t> m_queue;  // converted frames not handed out yet, from m_queueHead
    size_t m_queueHead = 0;
    int64_t m_position = 0;   // output frames handed out (or dropped by a seek)
    int64_t m_converted = 0;  // output frame index just past the last one queued
    NativeBlock m_pending;  // the stream's last block, converted up to m_pendingOffset
    int m_pendingOffset = 0;
    std::vector<const uint8_t*> m_stepPlanes;
    bool m_inputEnded = false;  // the stream has no more blocks; the tail is drained
    bool m_ended = false;
};

}  // namespace nuv::audio
