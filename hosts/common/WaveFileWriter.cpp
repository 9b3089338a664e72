/*
 * Streams 16-bit samples into a WAVE file through a memory buffer of about 1 MiB. create writes a
 * header with a data size of zero, write collects samples until flush hands them to stdio, and
 * finish returns to the start to write the header again with the real size. The first failure sets
 * m_failed, which makes write refuse everything after it. finish has to be called even then, since
 * it reports the outcome and completes the header.
 */
#include "WaveFileWriter.h"

#include <bit>
#include <cerrno>
#include <cstring>

namespace nuv::hosts {
namespace {

// The samples go to the file as they are in memory: little-endian, as WAVE wants.
static_assert(std::endian::native == std::endian::little);

constexpr std::size_t kBufferBytes = 1u << 20;

// Appends the low bytes of value, least significant first: 4036 in 4 bytes becomes C4 0F 00 00.
void put(std::vector<char>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

// Only closes the handle: without finish, samples still in m_buffer are dropped and the header
// keeps its zero sizes.
WaveFileWriter::~WaveFileWriter()
{
    if (m_file)
        std::fclose(m_file);
}

bool WaveFileWriter::create(const std::string& path, int32_t rate, int16_t channels)
{
    m_rate = rate;
    m_channels = channels;
    m_file = std::fopen(path.c_str(), "wb");
    if (!m_file)
        return fail();
    return writeHeader();
}

// Reads errno, so nothing may run between the failed call and this one. The first error is kept,
// with EIO when the call set none.
bool WaveFileWriter::fail()
{
    if (!m_pastLimit && m_error == 0)
        m_error = errno != 0 ? errno : EIO;
    m_failed = true;
    return false;
}

bool WaveFileWriter::write(const int16_t* samples, std::size_t count)
{
    if (m_failed || !m_file)
        return false;
    const uint64_t bytes = static_cast<uint64_t>(count) * 2;
    // m_dataBytes also counts what is still buffered. A block that would pass the limit is refused
    // whole; finish still writes the blocks accepted before it, but returns false.
    if (m_dataBytes + bytes > kMaxDataBytes) {
        m_pastLimit = true;
        m_failed = true;
        return false;
    }
    const auto* raw = reinterpret_cast<const char*>(samples);
    m_buffer.insert(m_buffer.end(), raw, raw + bytes);
    m_dataBytes += bytes;
    return m_buffer.size() < kBufferBytes || flush();
}

bool WaveFileWriter::flush()
{
    if (m_buffer.empty())
        return true;
    errno = 0;
    const bool written = std::fwrite(m_buffer.data(), 1, m_buffer.size(), m_file) == m_buffer.size();
    m_buffer.clear();
    return written || fail();
}

bool WaveFileWriter::writeHeader()
{
    const auto data = static_cast<uint32_t>(m_dataBytes);
    const auto align = static_cast<uint32_t>(m_channels * 2);
    std::vector<char> header;
    header.reserve(44);
    header.insert(header.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own id and size field, 8 of the 44 header bytes: 1000 stereo
    // frames are 4000 data bytes, so 4036 goes here.
    put(header, 36 + data, 4);
    header.insert(header.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put(header, 16, 4);
    put(header, 1, 2);  // PCM
    put(header, static_cast<uint32_t>(m_channels), 2);
    put(header, static_cast<uint32_t>(m_rate), 4);
    put(header, static_cast<uint32_t>(m_rate) * align, 4);
    put(header, align, 2);
    put(header, 16, 2);
    header.insert(header.end(), {'d', 'a', 't', 'a'});
    put(header, data, 4);
    errno = 0;
    return std::fwrite(header.data(), 1, header.size(), m_file) == header.size() || fail();
}

bool WaveFileWriter::finish()
{
    if (!m_file)
        return false;
    bool ok = flush();
    // The seek writes out what stdio still buffers: its failure (a full
    // disk) is the write's.
    errno = 0;
    ok = ok && (std::fseek(m_file, 0, SEEK_SET) == 0 || fail()) && writeHeader();
    errno = 0;
    // Close reports what the system could not write back.
    if (std::fclose(m_file) != 0)
        ok = fail();
    m_file = nullptr;
    return ok && !m_failed;
}

std::string describeWriteFailure(const WaveFileWriter& writer)
{
    if (writer.pastSizeLimit())
        return "the file would pass the 2 GiB limit of a WAVE file";
    if (writer.error() == ENOSPC || writer.error() == EDQUOT)
        return "the disk is full";
    return std::strerror(writer.error());
}

}  // namespace nuv::hosts
