#include "audio/WorkingFileNames.h"

#include "audio/MissingPathMemo.h"

#include <nuv/BstrUtf8.h>

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nuv::audio {
namespace {

std::u16string decimal(long long value)
{
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

size_t lastComponentStart(const std::u16string& path)
{
    const size_t slash = path.find_last_of(u'/');
    return slash == std::u16string::npos ? 0 : slash + 1;
}

}  // namespace

std::filesystem::path toPath(const std::u16string& path) { return std::filesystem::path(Utf8FromUtf16(path)); }

std::u16string fileNamePart(const std::u16string& path) { return path.substr(lastComponentStart(path)); }

std::u16string replaceExtension(const std::u16string& path, const std::u16string& suffix)
{
    const size_t dot = path.rfind(u'.');
    if (dot == std::u16string::npos || dot < lastComponentStart(path))
        return path + suffix;
    return path.substr(0, dot) + suffix;
}

std::u16string workingFilePath(const std::u16string& dir, const std::u16string& outFileName, bool viaVideo)
{
    std::u16string path = dir + u"/" + outFileName;
    return viaVideo ? replaceExtension(path, u".wav") : path;
}

std::u16string peakFilePath(const std::u16string& workingFile, int channel)
{
    return replaceExtension(workingFile, decimal(channel) + u".tlt");
}

std::u16string chooseOutFileName(const std::u16string& dir, const std::u16string& source)
{
    const std::u16string base = dir + u"/" + fileNamePart(source);
    // An empty folder names the root of the file system: nothing is created there.
    if (dir.empty())
        return fileNamePart(replaceExtension(base, u"0.tlt"));
    for (long long n = 0;; ++n) {
        const std::u16string working = replaceExtension(base, decimal(n) + u".tlt");
        // Everything that allocates comes first: once the name is taken,
        // nothing may throw before the caller holds it.
        const std::filesystem::path peakFile = toPath(peakFilePath(working, 0));
        const std::filesystem::path workingPath = toPath(working);
        std::u16string name = fileNamePart(working);
        // The channel-0 peak file marks a name as taken.  Creating it
        // (empty, exclusively, never through a link) takes the name at once:
        // an import that starts before this one has written its peaks
        // cannot choose it too.  The empty file is not trusted as peaks; the
        // import computes them and writes the file whole.
        const int fd = ::open(peakFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd >= 0) {
            ::close(fd);
            MissingPathMemo::noteCreated(peakFile.native());
            // A working copy left at this name by another source (its peaks
            // cleared) would be played as this one: the name is passed over,
            // and stays taken.
            struct stat status {};
            if (::lstat(workingPath.c_str(), &status) == 0)
                continue;
        }
        // Without a folder to write to nothing can be taken: the first name
        // whose peak file is missing, as it is.
        return name;
    }
}

void releaseOutFileName(const std::u16string& dir, const std::u16string& outFileName)
{
    if (dir.empty())
        return;
    const std::filesystem::path peakFile = toPath(peakFilePath(workingFilePath(dir, outFileName, false), 0));
    if (MissingPathMemo::knownMissing(peakFile.native()))
        return;
    struct stat status {};
    // Only the empty file the choice created: never peaks, never a link.
    if (::lstat(peakFile.c_str(), &status) != 0) {
        if (errno == ENOENT)
            MissingPathMemo::noteMissing(peakFile.native());
        return;
    }
    if (S_ISREG(status.st_mode) && status.st_size == 0)
        ::unlink(peakFile.c_str());
}

}  // namespace nuv::audio
