/*
 * Tests a file in stages, each able to reject it: remembered absence, file type, WAVE header, then
 * the frame count against the expected part of the source.
 */
#include "audio/WorkingCopyCheck.h"

#include "audio/MissingPathMemo.h"
#include "audio/WavFile.h"

#include <cerrno>
#include <cmath>

#include <sys/stat.h>

namespace nuv::audio {

bool isCompleteWorkingCopy(const std::filesystem::path& path, ExpectedCopy expected)
{
    if (MissingPathMemo::knownMissing(path.native()))
        return false;
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        // Only ENOENT proves absence; another failure, such as a denied folder, is not remembered
        // as missing.
        if (errno == ENOENT)
            MissingPathMemo::noteMissing(path.native());
        return false;
    }
    if (!S_ISREG(status.st_mode))
        return false;
    WavReader reader;
    if (!reader.open(path, WavReader::Links::kRefuse) || !reader.sizesAgreeWithFile())
        return false;
    if (expected.startMSec < 0 || expected.endMSec < expected.startMSec)
        return true;  // nothing more to compare with
    const double rate = reader.format().sampleRate;
    // The conversion's own arithmetic: both ends rounded to frames.
    const int64_t frames = std::llround(static_cast<double>(expected.endMSec) * rate / 1000.0) -
                           std::llround(static_cast<double>(expected.startMSec) * rate / 1000.0);
    // Rounded up to whole frames: 44100 Hz gives 45, 48000 Hz gives 48.
    const int64_t slack = static_cast<int64_t>(std::ceil(rate / 1000.0));
    const uint64_t frameBytes = 2 * static_cast<uint64_t>(reader.format().channels);
    // True when one more frame would pass the limit, which excuses a copy shorter than the slack
    // allows.
    const bool atSizeLimit =
        WavWriter::kHeaderBytes + static_cast<uint64_t>(reader.frames() + 1) * frameBytes > WavWriter::kMaxFileBytes;
    if (reader.frames() > frames)
        return false;
    return reader.frames() >= frames - slack || atSizeLimit;
}

}  // namespace nuv::audio
