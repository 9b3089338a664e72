// Arbitrary bytes through the audio file component's reader, from memory:
// probing, decoding, conversion and seeking must never crash, hang or hand
// out partial frames.
#include "audio/AudioFile.h"
#include "audio/DemuxedStream.h"

#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

namespace {

// Opens the input as an in-memory stream, gives up quietly if that fails, and otherwise reads it
// in bounded passes from several positions, first in the file's own channel count and then
// converted to stereo. Each block is checked for whole frames, and a violation aborts so that the
// fuzzer records the input.
constexpr int64_t kMostFrames = 1 << 18;  // per read pass, so large claims stay fast

// The channel test comes first, which also avoids a modulo by zero. Five values for two channels
// abort; an empty block passes.
void requireWholeFrames(const std::vector<int16_t>& values, int channels)
{
    if (channels < 1 || values.size() % static_cast<size_t>(channels) != 0) {
        std::fprintf(stderr, "partial frame: %zu values for %d channels\n", values.size(), channels);
        std::abort();
    }
}

int64_t readPass(nuv::audio::AudioFile& file, SHORT channels)
{
    int64_t total = 0;
    std::vector<int16_t> block;
    // At 4096 frames a read, the limit of 262144 is reached after 64 full blocks.
    while (total < kMostFrames) {
        block.clear();
        const int64_t got = file.readFrames(4096, block);
        if (got == 0)
            break;
        requireWholeFrames(block, channels);
        total += got;
    }
    return total;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::unique_ptr<nuv::audio::DemuxedStream> stream = nuv::audio::DemuxedStream::openMemory(std::span(data, size));
    if (!stream)
        return 0;
    // Must be read before the stream is moved into the file below.
    const SHORT fileChannels = static_cast<SHORT>(stream->channels());
    auto file = nuv::audio::AudioFile::create();
    file->openStream(std::move(stream));
    LONG length = 0, position = 0;
    file->get_Length(&length);
    readPass(*file, fileChannels);
    file->SetReadPosition(length / 2, NUV_SEEK_FRAMES, &position);
    readPass(*file, fileChannels);
    // From here blocks must divide by two, whatever the file's own channel count.
    if (file->SetOutputFormat(48000, 2) == S_OK) {
        file->SetReadPosition(length / 3, NUV_SEEK_FRAMES, &position);
        readPass(*file, 2);
        file->SetReadPosition(0, NUV_SEEK_FRAMES, &position);
        readPass(*file, 2);
    }
    return 0;
}
