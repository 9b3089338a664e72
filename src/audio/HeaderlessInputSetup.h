// Tells a file component how to read a headerless source, from a
// selection's SetFormatEx values (-1 = not given), by the source's extension.
#pragma once

#include "audio/HeaderlessFormat.h"

#include <nuv/AudioFileInterfaces.h>

#include <string>

namespace nuv::audio {

struct SourceFormatEx {
    LONG compressFormat = -1;
    LONG frequency = -1;
    LONG channels = -1;
    LONG bitsPerSample = -1;
};

// .raw: SetRawFormat when none of the four is -1; .vox, .g721: the
// frequency; .g723, .g726: frequency and bits.  Nothing for other names.
void setUpHeaderlessInput(INuvAudioFile2* file, const std::string& path, const SourceFormatEx& format);
// The settings a fresh component holds after setUpHeaderlessInput.
HeaderlessSettings headerlessSettingsFor(const std::string& path, const SourceFormatEx& format);

}  // namespace nuv::audio
