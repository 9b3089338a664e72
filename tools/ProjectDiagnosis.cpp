#include "ProjectDiagnosis.h"

#include <algorithm>
#include <cstdlib>
#include <map>

namespace nuv::tools {
namespace {

std::string textOf(BSTR text)
{
    const Bstr owned = Bstr::adopt(text);
    return owned.utf8();
}

// The number in <name>…</name> of a selection's document, or -1.
LONG documentNumber(const std::string& xml, const std::string& name)
{
    const std::string open = "<" + name + ">";
    const size_t at = xml.find(open);
    if (at == std::string::npos)
        return -1;
    return std::strtol(xml.c_str() + at + open.size(), nullptr, 10);
}

// The headerless layout the control was given for this clip (SetFormatEx),
// which only its document shows.
HeaderlessLayout layoutOf(IASelection& selection)
{
    BSTR xml = nullptr;
    if (FAILED(selection.get_XMLString(&xml)))
        return {};
    const std::string text = textOf(xml);
    return {documentNumber(text, "CompressFormatEx"), documentNumber(text, "FrequencyEx"),
            documentNumber(text, "ChannelsEx"), documentNumber(text, "BitPerSampleEx")};
}

}  // namespace

bool ProjectDiagnosis::audible() const
{
    return std::any_of(lines.begin(), lines.end(), [](const LineState& line) { return line.plays() && line.usableClips > 0; });
}

std::string ProjectDiagnosis::silenceReason() const
{
    if (audible())
        return {};
    if (lines.empty())
        return "the project has no lines";
    if (std::none_of(lines.begin(), lines.end(), [](const LineState& line) { return line.plays(); }))
        return "no line is both checked and enabled";
    if (std::none_of(lines.begin(), lines.end(), [](const LineState& line) { return line.plays() && line.clips > 0; }))
        return "no checked, enabled line holds a clip";
    return "no checked, enabled line holds a clip whose sound file can be used";
}

ProjectDiagnosis diagnoseProject(IATimeLines& control, const hosts::BatchSite& site)
{
    ProjectDiagnosis diagnosis;
    std::map<std::string, SourceCheck> checked;  // one check per file, however many clips name it
    LONG count = 0;
    control.get_Count(&count);
    for (LONG index = 0; index < count; ++index) {
        ComPtr<IATimeLine> line;
        if (FAILED(control.get_Item(index, line.put())) || !line)
            continue;
        LineState state;
        state.index = index;
        BSTR caption = nullptr;
        if (SUCCEEDED(line->get_Caption(&caption)))
            state.caption = textOf(caption);
        VARIANT_BOOL value = VARIANT_FALSE;
        line->get_Checked(&value);
        state.checked = value != VARIANT_FALSE;
        value = VARIANT_FALSE;
        line->get_Enabled(&value);
        state.enabled = value != VARIANT_FALSE;
        line->get_SelectionCount(&state.clips);
        for (LONG s = 0; s < state.clips; ++s) {
            ComPtr<IASelection> selection;
            if (FAILED(line->get_Selection(s, selection.put())) || !selection)
                continue;
            LONG endPos = 0;
            selection->get_EndPos(&endPos);
            diagnosis.anyEnd = std::max(diagnosis.anyEnd, endPos);
            if (state.plays())
                diagnosis.playingEnd = std::max(diagnosis.playingEnd, endPos);
            BSTR name = nullptr;
            selection->get_FileName(&name);
            const std::string fileName = textOf(name);
            if (fileName.empty())
                continue;  // a clip without sound
            auto found = checked.find(fileName);
            if (found == checked.end())
                found = checked.emplace(fileName, checkSourceFile(fileName, layoutOf(*selection))).first;
            if (found->second.problem == SourceProblem::kNone)
                ++state.usableClips;
            else
                diagnosis.problems.push_back({index, s, fileName, found->second});
        }
        diagnosis.lines.push_back(std::move(state));
    }
    for (const hosts::BatchSite::Message& message : site.messages())
        if (message.caption == "Critical Error")
            diagnosis.criticalErrors.push_back(message);
    return diagnosis;
}

void printDiagnosis(std::FILE* out, const char* command, const ProjectDiagnosis& diagnosis)
{
    auto lineName = [&](LONG index) {
        for (const LineState& line : diagnosis.lines)
            if (line.index == index)
                return "line " + std::to_string(index + 1) + " \"" + line.caption + "\"";
        return "line " + std::to_string(index + 1);
    };
    for (const ClipProblem& problem : diagnosis.problems)
        std::fprintf(out, "nuvtimeline %s: %s, clip %ld: '%s': %s\n", command, lineName(problem.line).c_str(),
                     static_cast<long>(problem.selection + 1), problem.fileName.c_str(), describe(problem.check).c_str());
    for (const hosts::BatchSite::Message& message : diagnosis.criticalErrors)
        std::fprintf(out, "nuvtimeline %s: the control reported \"%s\" (%s)\n", command, message.text.c_str(),
                     message.caption.c_str());
    for (const LineState& line : diagnosis.lines) {
        if (line.plays())
            continue;
        const char* state = !line.checked && !line.enabled ? "unchecked and disabled" : !line.checked ? "unchecked" : "disabled";
        std::fprintf(out, "nuvtimeline %s: %s is %s: it is not mixed\n", command, lineName(line.index).c_str(), state);
    }
}

}  // namespace nuv::tools
