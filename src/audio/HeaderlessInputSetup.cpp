/*
 * Picks, from a path's extension, which headerless format values apply and passes them to a
 * target. One template holds the rules and runs on two targets: the real file component, or a
 * small recorder that writes the same calls into a HeaderlessSettings. Both entry points therefore
 * follow the same choices.
 */
#include "audio/HeaderlessInputSetup.h"

namespace nuv::audio {

namespace {

// The settings as the component's Set...Format members store them.
struct SettingsTarget {
    HeaderlessSettings& settings;
    void SetRawFormat(LONG compressFormat, LONG frequency, LONG channels, LONG bitsPerSample)
    {
        settings.setRaw(compressFormat, frequency, channels, bitsPerSample);
    }
    void SetVoxFormat(LONG frequency) { settings.voxRate = frequency; }
    void SetG721Format(LONG frequency) { settings.g721Rate = frequency; }
    void SetG723Format(LONG frequency, LONG bits)
    {
        settings.g723Rate = frequency;
        settings.g723Bits = bits;
    }
    void SetG726Format(LONG frequency, LONG bits)
    {
        settings.g726Rate = frequency;
        settings.g726Bits = bits;
    }
};

// Target is matched by member names alone, so a setter called here must exist on both
// INuvAudioFile2 and SettingsTarget.
template <class Target>
void configure(Target& target, const std::string& path, const SourceFormatEx& f)
{
    const std::string extension = lowerExtension(path);
    if (extension == ".raw") {
        // Only -1 counts as missing; a 0 is passed on to the setter.
        if (f.compressFormat != -1 && f.frequency != -1 && f.channels != -1 && f.bitsPerSample != -1)
            target.SetRawFormat(f.compressFormat, f.frequency, f.channels, f.bitsPerSample);
    } else if (extension == ".vox") {
        if (f.frequency != -1)
            target.SetVoxFormat(f.frequency);
    } else if (extension == ".g721") {
        if (f.frequency != -1)
            target.SetG721Format(f.frequency);
    } else if (extension == ".g723") {
        if (f.frequency != -1 && f.bitsPerSample != -1)
            target.SetG723Format(f.frequency, f.bitsPerSample);
    } else if (extension == ".g726") {
        if (f.frequency != -1 && f.bitsPerSample != -1)
            target.SetG726Format(f.frequency, f.bitsPerSample);
    }
}

}  // namespace

void setUpHeaderlessInput(INuvAudioFile2* file, const std::string& path, const SourceFormatEx& format)
{
    if (file)
        configure(*file, path, format);
}

HeaderlessSettings headerlessSettingsFor(const std::string& path, const SourceFormatEx& format)
{
    // Starts from defaults, so at most one extension's fields change: "a.g726" with frequency 8000
    // and 4 bits sets g726Rate and g726Bits and leaves the others at 0 or empty.
    HeaderlessSettings settings;
    SettingsTarget target{settings};
    configure(target, path, format);
    return settings;
}

}  // namespace nuv::audio
