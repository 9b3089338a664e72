/*
 * Writes and reads 16-bit PCM WAVE files through plain file descriptors. The writer puts down a
 * header with a zero data size, gathers samples in a buffer, and on close writes the real sizes
 * over that header before the file takes its name. The reader walks the chunk list once on open to
 * find the format and the sample data, then serves frames by absolute offset, either copied into
 * the caller's span or in place from its own page-aligned block. Both ways of reading share one
 * frame position, which seek moves. A descriptor of -1 means closed in both classes, and the calls
 * that move samples check it first.
 */
#include "audio/WavFile.h"

#include "audio/SampleRates.h"

#include "platform/com/FileWrites.h"
#include "platform/com/OpenRegularFile.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nuv::audio {

namespace {

constexpr std::size_t kWriteBufferBytes = 1 << 16;
constexpr uint64_t kPageBytes = 4096;
constexpr int kMaxChannels = 64;
// A file of tiny junk chunks must not keep the parser busy for long.
constexpr int kMaxChunks = 4096;
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

void put16(char* at, uint16_t value)
{
    at[0] = static_cast<char>(value & 0xFF);
    at[1] = static_cast<char>(value >> 8);
}

// Lowest byte first whatever the machine's own order: 0x12345678 is stored as 78 56 34 12.
void put32(char* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

uint16_t get16(const unsigned char* at) { return static_cast<uint16_t>(at[0] | (at[1] << 8)); }

// Each byte is widened to uint32_t before its shift; as a plain int, a top byte of 0x80 or more
// shifted by 24 would not fit.
uint32_t get32(const unsigned char* at)
{
    return static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8) |
           (static_cast<uint32_t>(at[2]) << 16) | (static_cast<uint32_t>(at[3]) << 24);
}

// Reads up to `bytes` at `offset`; returns how many arrived (short at the end
// of the file), or -1 on an error.
ssize_t readAt(int fd, void* into, std::size_t bytes, uint64_t offset)
{
    std::size_t done = 0;
    auto* out = static_cast<char*>(into);
    while (done < bytes) {
        const ssize_t got = ::pread(fd, out + done, bytes - done, static_cast<off_t>(offset + done));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return static_cast<ssize_t>(done);
}

// The canonical 44-byte header of a 16-bit PCM file.
std::array<char, WavWriter::kHeaderBytes> makeHeader(WavFormat format, uint32_t dataBytes)
{
    std::array<char, WavWriter::kHeaderBytes> header{};
    const uint16_t blockAlign = static_cast<uint16_t>(format.channels * 2);
    std::memcpy(header.data(), "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes, hence 44 - 8 = 36 plus the data. For stereo
    // at 44100 Hz the block align is 4 and the byte rate below is 176400.
    put32(header.data() + 4, 36 + dataBytes);
    std::memcpy(header.data() + 8, "WAVEfmt ", 8);
    put32(header.data() + 16, 16);
    put16(header.data() + 20, kFormatPcm);
    put16(header.data() + 22, static_cast<uint16_t>(format.channels));
    put32(header.data() + 24, static_cast<uint32_t>(format.sampleRate));
    put32(header.data() + 28, static_cast<uint32_t>(format.sampleRate) * blockAlign);
    put16(header.data() + 32, blockAlign);
    put16(header.data() + 34, 16);
    std::memcpy(header.data() + 36, "data", 4);
    put32(header.data() + 40, dataBytes);
    return header;
}

bool isPcmSubformat(const unsigned char* guid)
{
    static constexpr unsigned char kPcmGuid[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                                   0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    return std::memcmp(guid, kPcmGuid, 16) == 0;
}

}  // namespace

// ---- WavWriter ----

WavWriter::WavWriter(uint64_t maxFileBytes) : m_maxFileBytes(std::min(maxFileBytes, kMaxFileBytes)) {}

// Destroying an open writer finishes the file just as close does, but the result is lost; call
// close to learn of a failure, or abandon first to drop the file.
WavWriter::~WavWriter() { close(); }

bool WavWriter::create(const std::filesystem::path& path, WavFormat format)
{
    // A file still open from an earlier create is finished first, not thrown away.
    close();
    m_error = 0;
    if (format.channels < 1 || format.channels > kMaxChannels || format.sampleRate <= 0) {
        m_error = EINVAL;
        return false;
    }
    m_error = m_file.create(path, 0644);
    if (m_error != 0)
        return false;
    const auto header = makeHeader(format, 0);
    m_error = com::writeAll(m_file.fd(), header.data(), header.size());
    if (m_error != 0) {
        m_file.abandon();
        return false;
    }
    // Set only once the header is on disk: a create that fails leaves m_fd at -1, so write refuses
    // and close has nothing to do.
    m_fd = m_file.fd();
    m_failed = false;
    m_format = format;
    m_dataBytes = 0;
    m_buffer.clear();
    m_buffer.reserve(kWriteBufferBytes);
    return true;
}

bool WavWriter::write(std::span<const int16_t> interleaved)
{
    if (m_fd < 0 || m_failed)
        return false;
    // Only whole frames are taken: 5 values for a stereo file are refused, and nothing is written.
    if (interleaved.size() % static_cast<std::size_t>(m_format.channels) != 0)
        return false;
    const uint64_t bytes = uint64_t{interleaved.size()} * 2;
    if (kHeaderBytes + m_dataBytes + bytes > m_maxFileBytes) {
        m_error = EFBIG;  // refused whole: the file stays valid with what it holds
        return false;
    }
    const char* data = reinterpret_cast<const char*>(interleaved.data());
    if constexpr (std::endian::native == std::endian::little) {
        // The buffer never grows past its 65536 bytes. With 60000 held and 10000 arriving it is
        // flushed first and the new bytes are then buffered; a run of 65536 bytes or more goes
        // straight to the file, after the flush so that the samples stay in order.
        if (m_buffer.size() + bytes > kWriteBufferBytes) {
            if (!flush())
                return false;
            if (bytes >= kWriteBufferBytes) {
                m_error = com::writeAll(m_fd, data, bytes);
                if (m_error != 0) {
                    // After a failed write the file may end in part of this run, so every later
                    // write is refused and close will abandon the file.
                    m_failed = true;
                    return false;
                }
                m_dataBytes += bytes;
                return true;
            }
        }
        m_buffer.insert(m_buffer.end(), data, data + bytes);
    } else {
        for (const int16_t value : interleaved) {
            if (m_buffer.size() + 2 > kWriteBufferBytes && !flush())
                return false;
            char pair[2];
            put16(pair, static_cast<uint16_t>(value));
            m_buffer.insert(m_buffer.end(), pair, pair + 2);
        }
    }
    m_dataBytes += bytes;
    return true;
}

// On success m_dataBytes stays as it is, since write already counted the bytes when they entered
// the buffer.
bool WavWriter::flush()
{
    if (m_buffer.empty())
        return true;
    m_error = com::writeAll(m_fd, m_buffer.data(), m_buffer.size());
    if (m_error != 0) {
        // What the buffer held is lost: the sizes must not count it.
        m_dataBytes -= m_buffer.size();
        m_buffer.clear();
        m_failed = true;
        return false;
    }
    m_buffer.clear();
    return true;
}

bool WavWriter::close()
{
    if (m_fd < 0)
        return true;
    // flush gives true for an empty buffer even after an earlier failure, so m_failed has to be
    // asked as well.
    bool ok = flush() && !m_failed;
    if (ok) {
        // The sizes are known only now, so the header from create is overwritten in place at
        // offset 0, after the last samples have gone out and before commit.
        const auto header = makeHeader(m_format, static_cast<uint32_t>(m_dataBytes));
        m_error = com::writeAllAt(m_fd, header.data(), header.size(), 0);
        ok = m_error == 0;
    }
    // Only a whole file takes the name; anything less is thrown away.
    if (ok) {
        m_error = m_file.commit(false);
        ok = m_error == 0;
    } else {
        m_file.abandon();
    }
    m_fd = -1;
    m_buffer.clear();
    return ok;
}

void WavWriter::abandon()
{
    m_file.abandon();
    m_fd = -1;
    m_buffer.clear();
}

// Counts buffered frames too, and still answers after close, which leaves the format and the byte
// count alone. Before any create the channel count may be 0, hence the guard.
uint64_t WavWriter::framesWritten() const
{
    return m_format.channels > 0 ? m_dataBytes / (2 * static_cast<uint64_t>(m_format.channels)) : 0;
}

// ---- WavReader ----

WavReader::~WavReader() { close(); }

WavReader::WavReader(WavReader&& other) noexcept { *this = std::move(other); }

WavReader& WavReader::operator=(WavReader&& other) noexcept
{
    if (this != &other) {
        close();
        // The source is left closed: with -1 in its descriptor only one of the two readers ever
        // closes the file. Its block size goes to 0 along with the block, so a later readInPlace
        // there allocates anew.
        m_fd = std::exchange(other.m_fd, -1);
        m_format = other.m_format;
        m_dataOffset = other.m_dataOffset;
        m_sizesAgree = other.m_sizesAgree;
        m_frames = std::exchange(other.m_frames, 0);
        m_position = std::exchange(other.m_position, 0);
        m_sequentialAdvised = std::exchange(other.m_sequentialAdvised, false);
        m_block = std::move(other.m_block);
        m_blockBytes = std::exchange(other.m_blockBytes, 0);
    }
    return *this;
}

bool WavReader::open(const std::filesystem::path& path, Links links)
{
    close();
    // A file of our own is never a link: the name itself must be the
    // regular file that is then opened (the same file, not one swapped in).
    struct stat name {};
    if (links == Links::kRefuse && (::lstat(path.c_str(), &name) != 0 || !S_ISREG(name.st_mode)))
        return false;
    struct stat info {};
    const int fd = nuv::com::openRegularFile(path, &info);
    if (fd < 0)
        return false;
    // Device and inode together identify a file, so this ties the name checked by lstat to the
    // descriptor that was opened.
    if (links == Links::kRefuse && (info.st_dev != name.st_dev || info.st_ino != name.st_ino)) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    if (!parseHeader(static_cast<uint64_t>(info.st_size))) {
        close();
        return false;
    }
    return true;
}

bool WavReader::parseHeader(uint64_t fileBytes)
{
    unsigned char riff[12];
    if (readAt(m_fd, riff, sizeof riff, 0) != static_cast<ssize_t>(sizeof riff))
        return false;
    if (std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0)
        return false;
    const uint64_t riffBytes = uint64_t{get32(riff + 4)} + 8;
    m_sizesAgree = false;

    bool haveFormat = false;
    bool haveData = false;
    uint64_t dataOffset = 0;
    uint64_t dataBytes = 0;
    uint64_t offset = 12;
    // The condition keeps body within fileBytes, so the subtractions of body below cannot wrap
    // around.
    for (int chunk = 0; chunk < kMaxChunks && offset + 8 <= fileBytes; ++chunk) {
        unsigned char head[8];
        if (readAt(m_fd, head, 8, offset) != 8)
            break;
        const uint32_t declared = get32(head + 4);
        const uint64_t body = offset + 8;
        if (std::memcmp(head, "fmt ", 4) == 0 && !haveFormat) {
            unsigned char fmt[40] = {};
            // Reads at most the 40 bytes looked at here, and no more than the chunk declares or
            // the file holds. The plain format needs 16; the extensible one needs all 40, as its
            // subformat fills bytes 24 to 39.
            const uint64_t wanted = std::min<uint64_t>({declared, sizeof fmt, fileBytes - body});
            if (wanted < 16 || readAt(m_fd, fmt, wanted, body) != static_cast<ssize_t>(wanted))
                return false;
            const uint16_t tag = get16(fmt);
            const uint16_t channels = get16(fmt + 2);
            const uint32_t rate = get32(fmt + 4);
            const uint16_t bits = get16(fmt + 14);
            const bool pcm = tag == kFormatPcm || (tag == kFormatExtensible && wanted >= 40 && isPcmSubformat(fmt + 24));
            if (!pcm || bits != 16 || channels < 1 || channels > kMaxChannels || !isSupportedSampleRate(rate))
                return false;
            m_format = WavFormat{static_cast<int32_t>(rate), static_cast<int16_t>(channels)};
            haveFormat = true;
        } else if (std::memcmp(head, "data", 4) == 0 && !haveData) {
            const uint64_t present = fileBytes - body;
            dataOffset = body;
            // Bounded by what is present, so a cut file still gives the frames it has. Zero or the
            // stream marker means everything up to the end of the file.
            dataBytes = (declared == 0 || declared == 0xFFFFFFFFu) ? present : std::min<uint64_t>(declared, present);
            haveData = true;
            // What a writer that closed leaves: the RIFF size is the file's,
            // the data size is real and within it.  A writer that never
            // closed left 0 (or the stream marker); a file cut after its
            // close declares more than it holds.
            m_sizesAgree = riffBytes == fileBytes && declared <= present && declared != 0xFFFFFFFFu &&
                           (declared > 0 || present == 0);
            // A size that runs past the end leaves nothing to read after it.
            if (declared == 0 || declared == 0xFFFFFFFFu || declared >= present)
                break;
        }
        if (haveFormat && haveData)
            break;
        // Chunk bodies are padded to an even length: one that declares 5 bytes takes 6. The sum is
        // 64-bit, so a huge declared size ends the loop instead of wrapping back into the file.
        offset = body + declared + (declared & 1u);
    }
    if (!haveFormat || !haveData)
        return false;
    m_dataOffset = dataOffset;
    // A partial last frame is dropped: 1001 bytes of stereo make 250 frames.
    m_frames = static_cast<int64_t>(dataBytes / (2 * static_cast<uint64_t>(m_format.channels)));
    m_position = 0;
    return true;
}

void WavReader::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_format = {};
    m_frames = 0;
    m_position = 0;
    m_sequentialAdvised = false;
}

// Keeping the position within 0 to m_frames means the frames left, which both reads compute, never
// come out negative.
void WavReader::seek(int64_t frame) { m_position = std::clamp<int64_t>(frame, 0, m_frames); }

std::size_t WavReader::read(std::span<int16_t> out)
{
    if (m_fd < 0)
        return 0;
    const auto channels = static_cast<std::size_t>(m_format.channels);
    const int64_t wanted = std::min<int64_t>(static_cast<int64_t>(out.size() / channels), m_frames - m_position);
    if (wanted <= 0)
        return 0;
    const uint64_t offset = m_dataOffset + static_cast<uint64_t>(m_position) * channels * 2;
    const ssize_t got = readAt(m_fd, out.data(), static_cast<std::size_t>(wanted) * channels * 2, offset);
    // The position has not moved yet, so after an error the next read tries the same frames again.
    if (got <= 0)
        return 0;
    // The file may have shrunk since it was opened: whole frames only.
    const std::size_t frames = static_cast<std::size_t>(got) / (channels * 2);
    if constexpr (std::endian::native != std::endian::little) {
        for (std::size_t i = 0; i < frames * channels; ++i)
            out[i] = static_cast<int16_t>(get16(reinterpret_cast<const unsigned char*>(&out[i])));
    }
    m_position += static_cast<int64_t>(frames);
    return frames;
}

// The span points into m_block and holds only until the next call, which reuses that memory. It
// may carry fewer frames than asked for well before the end, because long reads are trimmed to a
// page boundary; go by its size.
std::span<const int16_t> WavReader::readInPlace(std::size_t maxFrames)
{
    if (m_fd < 0)
        return {};
    const uint64_t frameBytes = 2 * static_cast<uint64_t>(m_format.channels);
    const uint64_t wanted = static_cast<uint64_t>(
        std::min<int64_t>(static_cast<int64_t>(std::min<std::size_t>(maxFrames, INT64_MAX)), m_frames - m_position));
    if (wanted == 0)
        return {};
    if (!m_sequentialAdvised) {
        // Doubles the read-ahead of a file that is not in the page cache yet.
        ::posix_fadvise(m_fd, 0, 0, POSIX_FADV_SEQUENTIAL);
        m_sequentialAdvised = true;
    }
    const uint64_t first = m_dataOffset + static_cast<uint64_t>(m_position) * frameBytes;
    const uint64_t start = first & ~(kPageBytes - 1);
    uint64_t end = first + wanted * frameBytes;
    // A long read ends on a page boundary too, so the next one starts where
    // this one ended instead of reading the last page twice.
    if (end - start >= 2 * kPageBytes) {
        const uint64_t pageEnd = end & ~(kPageBytes - 1);
        end = first + (pageEnd - first) / frameBytes * frameBytes;
    }
    const std::size_t bytes = static_cast<std::size_t>(end - start);
    if (bytes > m_blockBytes) {
        // aligned_alloc wants a size that is a multiple of the alignment, so 5000 bytes become
        // 8192.
        const std::size_t rounded = (bytes + kPageBytes - 1) & ~(kPageBytes - 1);
        m_block.reset(static_cast<std::byte*>(std::aligned_alloc(kPageBytes, rounded)));
        m_blockBytes = m_block ? rounded : 0;
        if (!m_block)
            return {};
    }
    const ssize_t got = readAt(m_fd, m_block.get(), bytes, start);
    const uint64_t lead = first - start;  // even: chunks start on even offsets, frames are whole samples
    // The bytes before the first frame are only there for alignment; a read that does not reach
    // past them by one whole frame delivers nothing.
    if (got <= 0 || static_cast<uint64_t>(got) < lead + frameBytes)
        return {};
    // The file may have shrunk since it was opened: whole frames only.
    const std::size_t frames = static_cast<std::size_t>((static_cast<uint64_t>(got) - lead) / frameBytes);
    auto* samples = reinterpret_cast<int16_t*>(m_block.get() + lead);
    const std::size_t values = frames * static_cast<std::size_t>(m_format.channels);
    if constexpr (std::endian::native != std::endian::little) {
        for (std::size_t i = 0; i < values; ++i)
            samples[i] = static_cast<int16_t>(get16(reinterpret_cast<const unsigned char*>(&samples[i])));
    }
    m_position += static_cast<int64_t>(frames);
    return {samples, values};
}

}  // namespace nuv::audio
