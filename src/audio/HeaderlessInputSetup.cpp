/*
 * Passes the format values given for a selection to the one setter that matches the source's
 * extension. ImportJob calls it before opening a source, since the file itself cannot tell its
 * format.
 */
#include "audio/HeaderlessInputSetup.h"

#include "audio/HeaderlessFormat.h"

namespace nuv::audio {

void setUpHeaderlessInput(INuvAudioFile2* file, const std::string& path, const SourceFormatEx& f)
{
    if (!file)
        return;
    const std::string extension = lowerExtension(path);
    if (extension == ".raw") {
        // One missing value skips the whole call, so the component is never handed a -1 as a real
        // setting.
        if (f.compressFormat != -1 && f.frequency != -1 && f.channels != -1 && f.bitsPerSample != -1)
            file->SetRawFormat(f.compressFormat, f.frequency, f.channels, f.bitsPerSample);
    } else if (extension == ".vox") {
        if (f.frequency != -1)
            file->SetVoxFormat(f.frequency);
    } else if (extension == ".g721") {
        if (f.frequency != -1)
            file->SetG721Format(f.frequency);
    } else if (extension == ".g723") {
        if (f.frequency != -1 && f.bitsPerSample != -1)
            file->SetG723Format(f.frequency, f.bitsPerSample);
    } else if (extension == ".g726") {
        if (f.frequency != -1 && f.bitsPerSample != -1)
            file->SetG726Format(f.frequency, f.bitsPerSample);
    }
}

}  // namespace nuv::audio
