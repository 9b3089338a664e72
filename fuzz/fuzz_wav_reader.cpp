// Arbitrary bytes as a WAVE file for our reader: whatever the header claims,
// opening, seeking and reading stay inside the bytes that exist.  The file
// lives in memory (memfd) and is read through its /proc path.
#include "audio/WavFile.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const int fd = memfd_create("wav", 0);
    if (fd < 0)
        std::abort();
    if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size))
        std::abort();
    nuv::audio::WavReader reader;
    if (!reader.open("/proc/self/fd/" + std::to_string(fd)))
        return 0;
    const auto channels = static_cast<std::size_t>(reader.format().channels);
    if (channels < 1 || reader.frames() < 0 || reader.frames() * channels * 2 > size)
        std::abort();  // more frames than bytes: a size was trusted
    std::vector<int16_t> block(channels * 7);
    std::size_t frames = 0;
    while (std::size_t got = reader.read(block))
        frames += got;
    if (static_cast<int64_t>(frames) != reader.frames())
        std::abort();
    reader.seek(reader.frames() / 2);
    reader.read(block);
    return 0;
}
