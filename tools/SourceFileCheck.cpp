/*
 * Decides whether a sound file can be used by trying to decode it, and explains a refusal in
 * words. The check goes from cheap to costly: the file's status, opening it, reading its first
 * bytes, then the audio component and, if that yields no sound, the video component. The first
 * bytes do not decide whether a file is usable; they choose between "not audio" and "undecodable"
 * once both components have given up. The result is a problem code with an optional detail, which
 * a second function turns into the text that follows a file name.
 */
#include "SourceFileCheck.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include <sys/stat.h>

namespace nuv::tools {
namespace {

// Returns the extension with its dot, in lower case: "/a/Take.WAV" gives ".wav". A dot in a folder
// name does not count, so "/a.b/take" gives an empty string.
std::string lowerExtension(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    std::string extension = path.substr(dot);
    // The lambda takes an unsigned char because tolower is undefined for negative values, which
    // plain char can hold for bytes outside ASCII.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

// Inputs without a header: nothing in their bytes says what they are.
bool isHeaderless(const std::string& extension)
{
    return extension == ".raw" || extension == ".vox" || extension == ".g721" || extension == ".g723" ||
           extension == ".g726";
}

// The first bytes of the containers and streams the decoder reads.
bool beginsLikeMedia(std::string_view head)
{
    // substr throws when the offset lies past the end, hence the clamp. A head too short for the
    // tag gives a shorter piece, which does not match.
    auto at = [&](size_t offset, std::string_view tag) { return head.substr(std::min(offset, head.size()), tag.size()) == tag; };
    const auto byte = [&](size_t i) { return i < head.size() ? static_cast<unsigned char>(head[i]) : 0u; };
    if (at(0, "RIFF") || at(0, "RF64") || at(0, "RIFX"))  // WAVE, AVI, ...
        return true;
    if (at(0, "FORM") || at(0, "ID3") || at(0, "fLaC") || at(0, "OggS") || at(0, ".snd") || at(0, "caff") ||
        at(0, "MAC ") || at(0, "wvpk") || at(0, "MPCK") || at(0, "MP+") || at(0, "#!AMR") || at(0, "TTA1") ||
        at(0, "2BIT") || at(0, "DSD ") || at(0, "FRM8") || at(0, "\x30\x26\xB2\x75") ||  // ASF, WMA
        at(0, "\x1A\x45\xDF\xA3"))                                                   // Matroska, WebM
        return true;
    // These files begin with a four-byte box size, so the box type is found at offset 4.
    if (at(4, "ftyp") || at(4, "moov") || at(4, "mdat") || at(4, "free") || at(4, "wide"))  // MP4, M4A, MOV, 3GP
        return true;
    if (byte(0) == 0x00 && byte(1) == 0x00 && byte(2) == 0x01 && (byte(3) == 0xBA || byte(3) == 0xB3))  // MPEG PS
        return true;
    // Transport stream packets are 188 bytes long and each starts with 0x47. One such byte is just
    // the letter G, so a second one at offset 188 is required.
    if (byte(0) == 0x47 && head.size() > 188 && byte(188) == 0x47)  // MPEG TS
        return true;
    // The frame sync is eleven set bits: all of the first byte and the top three of the second. FF
    // FB passes, since FB & E0 is E0.
    if (byte(0) == 0xFF && (byte(1) & 0xE0) == 0xE0)  // an MPEG audio or ADTS frame
        return true;
    return false;
}

enum class Decoding { kSound, kVideoWithoutSound, kNothing };

// What the control's import would find: the audio component opens it with a
// duration, or the video component finds a sound track in it.
Decoding componentsDecode(const std::string& path, const HeaderlessLayout& layout)
{
    const Bstr name(path);
    ComPtr<INuvAudioFile2> audio;
    if (SUCCEEDED(CoCreateInstance(CLSID_NuvAudioFile2, nullptr, CLSCTX_ALL, IID_INuvAudioFile2, audio.putVoid())) &&
        audio) {
        audio->SetInitOption(VARIANT_TRUE);
        const std::string extension = lowerExtension(path);
        // A layout is handed over when each value that format needs was given; with one missing
        // the component opens the file without it. The extension picks the setter, so a layout
        // passed for a .wav file has no effect.
        if (extension == ".raw" && layout.compressFormat != -1 && layout.frequency != -1 && layout.channels != -1 &&
            layout.bitsPerSample != -1)
            audio->SetRawFormat(layout.compressFormat, layout.frequency, layout.channels, layout.bitsPerSample);
        else if (extension == ".vox" && layout.frequency != -1)
            audio->SetVoxFormat(layout.frequency);
        else if (extension == ".g721" && layout.frequency != -1)
            audio->SetG721Format(layout.frequency);
        else if (extension == ".g723" && layout.frequency != -1 && layout.bitsPerSample != -1)
            audio->SetG723Format(layout.frequency, layout.bitsPerSample);
        else if (extension == ".g726" && layout.frequency != -1 && layout.bitsPerSample != -1)
            audio->SetG726Format(layout.frequency, layout.bitsPerSample);
        // Starts at -1 so that a call which fails without storing a result counts as not opened; 0
        // means opened.
        LONG opened = -1;
        audio->OpenFile(name.get(), NUV_OPEN_ANY, 1, &opened);
        if (opened != 0)
            audio->OpenFile(name.get(), NUV_OPEN_OWN_WAV, 1, &opened);
        LONG duration = 0;
        if (opened == 0)
            audio->get_DurationMs(&duration);
        audio->CloseFile();
        // A file that opens with a duration of zero is not accepted as sound here and goes on to
        // the video component.
        if (opened == 0 && duration != 0)
            return Decoding::kSound;
    }
    ComPtr<INuvVideoFile> video;
    if (FAILED(CoCreateInstance(CLSID_NuvVideoFile, nullptr, CLSCTX_ALL, IID_INuvVideoFile, video.putVoid())) || !video)
        return Decoding::kNothing;
    video->SetInitOption(1);
    LONG kind = 0, opened = -1;
    video->OpenFile(name.get(), &kind, &opened);
    SHORT hasAudio = 0;
    LONG frequency = -1;
    if (opened == 0) {
        video->get_HasAudio(&hasAudio);
        video->get_AudioFrequency(&frequency);
    }
    video->CloseFile();
    // A file counts as a video when it opened and its kind is from 1 to 5.
    if (opened != 0 || kind < 1 || kind > 5)
        return Decoding::kNothing;
    // The frequency starts at -1, so a sound track whose frequency was not delivered does not
    // count as sound.
    return hasAudio != 0 && frequency >= 0 ? Decoding::kSound : Decoding::kVideoWithoutSound;
}

}  // namespace

SourceCheck checkSourceFile(const std::string& path, const HeaderlessLayout& layout)
{
    // stat follows symbolic links, so a link to a regular file is judged by its target.
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        // ENOTDIR means that a part of the path is a file and not a folder, which to the user is
        // also a missing file.
        if (errno == ENOENT || errno == ENOTDIR)
            return {SourceProblem::kMissing, {}};
        return {SourceProblem::kUnreadable, std::strerror(errno)};
    }
    // Tested before fopen, because opening a named pipe for reading would block until something
    // writes to it.
    if (!S_ISREG(status.st_mode))
        return {SourceProblem::kNotAFile, {}};
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return {SourceProblem::kUnreadable, std::strerror(errno)};
    // 256 bytes reach past offset 188, the farthest one beginsLikeMedia() looks at.
    std::array<char, 256> buffer{};
    const size_t read = std::fread(buffer.data(), 1, buffer.size(), file);
    std::fclose(file);
    const std::string_view head(buffer.data(), read);

    // Decoding is tried before the bytes are judged, so a file with an unfamiliar beginning is
    // still usable when a component can read it.
    switch (componentsDecode(path, layout)) {
    case Decoding::kSound:
        return {};
    case Decoding::kVideoWithoutSound:
        return {SourceProblem::kNotAudio, "a video without a sound track"};
    case Decoding::kNothing:
        break;
    }
    // Comes before the extension test, so that an empty .raw file is reported as empty and not as
    // undecodable.
    if (read == 0)
        return {SourceProblem::kNotAudio, "it is empty"};
    // A headerless format cannot be recognised by its bytes, so there the extension alone makes it
    // a sound file that failed to decode.
    if (isHeaderless(lowerExtension(path)) || beginsLikeMedia(head))
        return {SourceProblem::kUndecodable, {}};
    return {SourceProblem::kNotAudio, {}};
}

std::string describe(const SourceCheck& check)
{
    switch (check.problem) {
    case SourceProblem::kNone:
        return "can be used";
    case SourceProblem::kMissing:
        return "no such file";
    case SourceProblem::kNotAFile:
        return "is not a file (a folder or a device)";
    case SourceProblem::kUnreadable:
        return "cannot be read: " + check.detail;
    case SourceProblem::kNotAudio:
        // The detail is filled for some refusals, giving for example "is not an audio file (it is
        // empty)".
        return check.detail.empty() ? "is not an audio file" : "is not an audio file (" + check.detail + ")";
    case SourceProblem::kUndecodable:
        return "looks like a sound file, but no sound can be decoded from it (damaged, or a format the decoder does not know)";
    }
    return {};
}

}  // namespace nuv::tools
