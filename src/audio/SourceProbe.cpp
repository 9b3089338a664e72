#include "audio/SourceProbe.h"

#include "audio/DecodedLengthCache.h"
#include "audio/DemuxedStream.h"
#include "audio/HeaderlessStream.h"
#include "audio/MissingPathMemo.h"
#include "audio/WavFile.h"

#include <sys/stat.h>

#include <cerrno>

#include <mutex>
#include <unordered_map>

namespace nuv::audio {

namespace {

SourceFacts factsOf(int channels, int64_t rate, int64_t frames)
{
    return {channels, static_cast<int32_t>(rate), rate > 0 ? frames * 1000 / rate : 0};
}

// What the headers of a file said.  An estimated length gives way to the
// decoded length once an import has counted it, as a full open would.
struct HeaderRead {
    int channels = 0;
    int32_t rate = 0;
    int64_t frames = 0;
    bool estimated = false;
};

struct IdentityHash {
    std::size_t operator()(const FileIdentity& f) const
    {
        std::size_t h = std::hash<uint64_t>()(f.inode);
        for (const uint64_t v : {f.device, uint64_t(f.size), uint64_t(f.modifiedNs)})
            h = h * 1000003u ^ std::hash<uint64_t>()(v);
        return h;
    }
};

class HeaderReads {
public:
    std::optional<HeaderRead> find(const FileIdentity& file)
    {
        const std::lock_guard lock(m_mutex);
        const auto found = m_reads.find(file);
        return found == m_reads.end() ? std::nullopt : std::optional<HeaderRead>(found->second);
    }
    void remember(const FileIdentity& file, const HeaderRead& read)
    {
        const std::lock_guard lock(m_mutex);
        if (m_reads.size() >= kMaxEntries)
            m_reads.clear();  // a project with more sources than this reads their headers again
        m_reads[file] = read;
    }

private:
    static constexpr std::size_t kMaxEntries = 4096;
    std::mutex m_mutex;
    std::unordered_map<FileIdentity, HeaderRead, IdentityHash> m_reads;
};

HeaderReads& headerReads()
{
    static HeaderReads reads;
    return reads;
}

// The headers of a file that is not headerless; nothing when no reader of
// ours opens it.
std::optional<HeaderRead> readHeaders(const std::string& path)
{
    {
        WavReader wav;
        if (wav.open(path))
            return HeaderRead{wav.format().channels, wav.format().sampleRate, wav.frames(), false};
    }
    if (const std::optional<DemuxedStream::HeaderFacts> header = DemuxedStream::readHeader(path)) {
        if (header->frames >= 0)
            return HeaderRead{header->channels, header->sampleRate, header->frames, header->estimated};
        // A header that gives no length: the full open estimates or counts it.
        if (const std::unique_ptr<DemuxedStream> stream = DemuxedStream::openFile(path))
            return HeaderRead{stream->channels(), stream->sampleRate(), stream->lengthFrames(), false};
    }
    return std::nullopt;
}

}  // namespace

bool isRegularFile(const std::string& path)
{
    if (MissingPathMemo::knownMissing(path))
        return false;
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0)
        return S_ISREG(info.st_mode);
    if (errno == ENOENT)
        MissingPathMemo::noteMissing(path);
    return false;
}

std::optional<SourceFacts> probeSource(const std::string& path, const HeaderlessSettings& headerless)
{
    struct stat status {};
    if (MissingPathMemo::knownMissing(path) || ::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    if (const std::optional<HeaderlessFormat> format = headerless.formatFor(path)) {
        // Our WAVE files open as themselves whatever their name.
        WavReader wav;
        if (wav.open(path))
            return factsOf(wav.format().channels, wav.format().sampleRate, wav.frames());
        const std::unique_ptr<HeaderlessStream> stream = HeaderlessStream::open(path, *format);
        if (!stream)
            return std::nullopt;
        return factsOf(stream->channels(), stream->sampleRate(), stream->lengthFrames());
    }
    const FileIdentity identity = identityOf(status);
    std::optional<HeaderRead> read = headerReads().find(identity);
    if (!read) {
        read = readHeaders(path);
        if (!read)
            return std::nullopt;  // not kept: a file being written may open later
        headerReads().remember(identity, *read);
    }
    int64_t frames = read->frames;
    if (read->estimated)
        if (const std::optional<int64_t> decoded = knownDecodedLength(identity))
            frames = *decoded;
    return factsOf(read->channels, read->rate, frames);
}

}  // namespace nuv::audio
