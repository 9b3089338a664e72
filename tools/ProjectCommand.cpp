// `nuvtimeline project OUT.xml SOUND...`: writes a project to start from:
// one checked, enabled line per sound file, each holding one clip of the
// file's whole length at position 0, in colours that read well, with a range
// and a view that fit the longest clip.  The files are checked first; one
// that cannot be used is named and nothing is written.
#include "CommandTable.h"
#include "ProjectDocument.h"
#include "SourceFileCheck.h"

#include <nuv/NuvAudioTimeLines.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace nuv::tools {
namespace {

namespace fs = std::filesystem;

constexpr LONG kFrameRate = 48000;

struct SoundFacts {
    LONG durationMs = 0;
    LONG frames = 0;  // at kFrameRate
    SHORT channels = 2;
};

// The length of the sound at the project's frame rate, as the control will
// find it when it opens the file.
bool measure(const std::string& path, SoundFacts& facts)
{
    ComPtr<INuvAudioFile2> file;
    if (FAILED(CoCreateInstance(CLSID_NuvAudioFile2, nullptr, CLSCTX_ALL, IID_INuvAudioFile2, file.putVoid())) || !file)
        return false;
    file->SetInitOption(VARIANT_TRUE);
    const Bstr name(path);
    LONG opened = -1;
    file->OpenFile(name.get(), NUV_OPEN_ANY, 1, &opened);
    if (opened != 0)
        file->OpenFile(name.get(), NUV_OPEN_OWN_WAV, 1, &opened);
    if (opened != 0)
        return false;
    file->get_Channels(&facts.channels);
    file->get_DurationMs(&facts.durationMs);
    file->SetOutputFormat(kFrameRate, facts.channels);
    file->get_Length(&facts.frames);
    file->CloseFile();
    return facts.durationMs > 0 && facts.frames > 0;
}

// "song0.tlt", or "song1.tlt" when another clip of the project has that
// name or the working folder already holds files of it (the control would
// take them for this clip's working file and peaks).
std::string uniqueWorkingName(const fs::path& source, const fs::path& workingDir, std::set<std::string>& taken)
{
    const std::string stem = source.stem().string().empty() ? "clip" : source.stem().string();
    for (int n = 0;; ++n) {
        const std::string base = stem + std::to_string(n);
        std::error_code error;
        if (fs::exists(workingDir / (base + ".tlt"), error) || fs::exists(workingDir / (base + "0.tlt"), error))
            continue;
        if (taken.insert(base + ".tlt").second)
            return base + ".tlt";
    }
}

int runProject(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: nuvtimeline project OUT.xml SOUND...\n");
        return 2;
    }
    const std::string output = argv[1];
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    ProjectDocument document;
    document.frameRate = kFrameRate;
    std::set<std::string> workingNames;
    // Loading the project makes this folder its working folder.
    const fs::path workingDir = fs::path(output).replace_extension();
    int status = 0;
    for (int i = 2; i < argc; ++i) {
        const std::string sound = argv[i];
        const SourceCheck check = checkSourceFile(sound);
        SoundFacts facts;
        if (check.problem != SourceProblem::kNone || !measure(sound, facts)) {
            std::fprintf(stderr, "nuvtimeline project: '%s': %s\n", sound.c_str(),
                         describe(check.problem != SourceProblem::kNone ? check : SourceCheck{SourceProblem::kUndecodable, {}}).c_str());
            status = 1;
            continue;
        }
        std::error_code error;
        const fs::path absolute = fs::absolute(sound, error).lexically_normal();
        ProjectDocument::Clip clip;
        clip.fileName = absolute.string();
        clip.outFileName = uniqueWorkingName(absolute, workingDir, workingNames);
        clip.end = facts.frames;
        clip.samples = facts.frames;
        clip.endMSec = facts.durationMs;
        clip.channels = facts.channels;
        document.lines.push_back({absolute.filename().string(), clip});
    }
    CoUninitialize();
    if (status != 0) {
        std::fprintf(stderr, "nuvtimeline project: '%s' not written\n", output.c_str());
        return status;
    }
    std::ofstream file(output, std::ios::binary | std::ios::trunc);
    file << document.text();
    file.close();
    if (!file) {
        std::fprintf(stderr, "nuvtimeline project: '%s' cannot be written\n", output.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

NUV_TOOL_COMMAND(project, "OUT.xml SOUND...", "write a project with one line and one whole-file clip per sound",
                 runProject);

}  // namespace nuv::tools
