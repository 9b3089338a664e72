/*
 * Builds file names as UTF-16 text, with replaceExtension as the common step, and touches the disk
 * only to look for a free name. chooseOutFileName tests the same name that peakFilePath gives for
 * channel 0, so the two must keep one pattern. Only "/" counts as a folder separator here.
 */
#include "audio/WorkingFileNames.h"

#include <nuv/BstrUtf8.h>

#include <system_error>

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
    long long n = 0;
    for (std::error_code error;; ++n) {
        // For song.mp3 and n = 0 this tests song00.tlt, the channel-0 peak file of song0.tlt. When
        // the test itself fails, exists returns false, so an error ends the search instead of
        // prolonging it.
        if (!std::filesystem::exists(toPath(replaceExtension(base, decimal(n) + u"0.tlt")), error))
            break;
    }
    return fileNamePart(replaceExtension(base, decimal(n) + u".tlt"));
}

}  // namespace nuv::audio
