// `nuvtimeline mix PROJECT.xml OUT.wav [--channels 1|2] [--range START END | --to-max] [--allow-missing]`:
// loads a project, waits for its imports and writes its mix as a 16-bit PCM
// WAVE file at the project's frame rate.  By default the mix runs from
// MinPos to the end of the last clip of a line that plays (checked and
// enabled); --range gives other positions, --to-max runs to MaxPos.  Clips
// whose files cannot be used stop it before anything is written, unless
// --allow-missing.
#include "CommandTable.h"
#include "MixRange.h"
#include "ProjectDiagnosis.h"
#include "ProjectSession.h"
#include "WaveFileWriter.h"

#include <nuv/NuvAudioTimeLines.h>
#include <nuv/SafeArrayView.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace nuv::tools {
namespace {

constexpr const char* kUsage =
    "usage: nuvtimeline mix PROJECT.xml OUT.wav [--channels 1|2] [--range START END | --to-max] [--allow-missing]\n";

struct MixOptions {
    std::string project;
    std::string output;
    SHORT channels = 2;
    MixRangeRequest range;
    bool allowMissing = false;
};

bool parsePosition(const char* text, LONG& value)
{
    char* end = nullptr;
    errno = 0;
    const long long parsed = std::strtoll(text, &end, 10);
    if (end == text || *end != '\0' || errno == ERANGE || parsed < 0 || parsed > 0x7FFFFFFF)
        return false;
    value = static_cast<LONG>(parsed);
    return true;
}

int parse(int argc, char** argv, MixOptions& options)
{
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--channels" && i + 1 < argc) {
            const std::string value = argv[++i];
            if (value != "1" && value != "2") {
                std::fprintf(stderr, "nuvtimeline mix: --channels takes 1 or 2, not '%s'\n", value.c_str());
                return 2;
            }
            options.channels = static_cast<SHORT>(value[0] - '0');
        } else if (argument == "--range" && i + 2 < argc) {
            if (!parsePosition(argv[i + 1], options.range.start) || !parsePosition(argv[i + 2], options.range.end) ||
                options.range.start >= options.range.end) {
                std::fprintf(stderr, "nuvtimeline mix: --range takes two positions START < END, not '%s %s'\n",
                             argv[i + 1], argv[i + 2]);
                return 2;
            }
            options.range.kind = MixRangeRequest::Kind::kGiven;
            i += 2;
        } else if (argument == "--to-max") {
            options.range.kind = MixRangeRequest::Kind::kToMaxPos;
        } else if (argument == "--allow-missing") {
            options.allowMissing = true;
        } else if (!argument.empty() && argument[0] != '-') {
            positional.push_back(argument);
        } else {
            std::fprintf(stderr, "nuvtimeline mix: bad argument '%s'\n%s", argument.c_str(), kUsage);
            return 2;
        }
    }
    if (positional.size() != 2) {
        std::fprintf(stderr, "%s", kUsage);
        return 2;
    }
    options.project = positional[0];
    options.output = positional[1];
    return 0;
}

void reportWriteFailure(const std::string& output, const hosts::WaveFileWriter& writer)
{
    std::fprintf(stderr, "nuvtimeline mix: writing '%s' failed: %s\n", output.c_str(),
                 hosts::describeWriteFailure(writer).c_str());
}

// Reads the mix of [range.start, range.end) into the writer; the loudest
// sample's magnitude in *peak.  False when the file could not be written.
bool writeMix(IATimeLines& control, const MixRange& range, SHORT channels, hosts::WaveFileWriter& writer, int* peak)
{
    *peak = 0;
    if (range.end <= range.start)
        return true;
    if (control.BeginReading(channels) != S_OK)
        return true;
    control.Seek(range.start);
    constexpr LONG kBlock = 65536;
    bool written = true;
    for (LONG position = range.start; position < range.end && written;) {
        SAFEARRAY* block = nullptr;
        if (control.ReadAudio(std::min(kBlock, range.end - position), &block) != S_OK || !block)
            break;
        size_t count = 0;
        {
            const SafeArrayView<SHORT> samples(block);  // unlocked before the destroy
            count = samples.size();
            for (SHORT sample : samples)
                *peak = std::max(*peak, std::abs(int(sample)));
            written = writer.write(samples.data(), count);
        }
        SafeArrayDestroy(block);
        if (count == 0)
            break;
        position += static_cast<LONG>(count / static_cast<ULONG>(channels));
    }
    control.EndReading();
    return written;
}

int mix(const MixOptions& options)
{
    const auto session = ProjectSession::create("mix", {320, 200});
    if (!session || !session->load(options.project) || !session->waitForImports())
        return 1;
    IATimeLines& control = session->control();
    const ProjectDiagnosis diagnosis = diagnoseProject(control, session->site());
    printDiagnosis(stderr, "mix", diagnosis);
    if (diagnosis.failed() && !options.allowMissing) {
        std::fprintf(stderr, "nuvtimeline mix: '%s' not written: the project names files that cannot be used "
                             "(--allow-missing mixes it anyway)\n", options.output.c_str());
        return 1;
    }

    const MixRange range = chooseMixRange(control, diagnosis, options.range);
    if (range.cutAtMaxPos)
        std::fprintf(stderr, "nuvtimeline mix: the mix stops at MaxPos %ld, before the end asked for\n",
                     static_cast<long>(range.end));
    double rate = 48000.0;
    control.get_RecalcFramerate(&rate);
    const int32_t fileRate = std::max(1, static_cast<int32_t>(std::min(rate, 768000.0)));
    hosts::WaveFileWriter writer;
    if (!writer.create(options.output, fileRate, options.channels)) {
        std::fprintf(stderr, "nuvtimeline mix: cannot create '%s': %s\n", options.output.c_str(),
                     hosts::describeWriteFailure(writer).c_str());
        return 1;
    }
    int peak = 0;
    const bool mixed = writeMix(control, range, options.channels, writer, &peak);
    if (!mixed || !writer.finish()) {
        reportWriteFailure(options.output, writer);
        return 1;
    }

    const uint64_t frames = writer.dataBytes() / 2 / static_cast<uint64_t>(options.channels);
    char level[32] = "silence";
    if (peak > 0)
        std::snprintf(level, sizeof level, "%.1f dBFS", 20 * std::log10(peak / 32768.0));
    std::printf("%s: %llu frames (%.3f s at %d Hz) from position %ld, peak %s\n", options.output.c_str(),
                static_cast<unsigned long long>(frames), static_cast<double>(frames) / fileRate, fileRate,
                static_cast<long>(range.start), level);
    if (peak == 0) {
        const std::string reason = diagnosis.silenceReason();
        std::fprintf(stderr, "nuvtimeline mix: the mix is silent%s%s\n", reason.empty() ? "" : ": ", reason.c_str());
    }
    return 0;
}

int runMix(int argc, char** argv)
{
    MixOptions options;
    if (const int usage = parse(argc, argv, options); usage != 0)
        return usage;
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const int status = mix(options);
    CoUninitialize();
    return status;
}

}  // namespace

NUV_TOOL_COMMAND(mix, "PROJECT.xml OUT.wav [--channels 1|2] [--range START END | --to-max] [--allow-missing]",
                 "write the mix of a project (MinPos to its last clip's end) as a 16-bit WAVE file", runMix);

}  // namespace nuv::tools
