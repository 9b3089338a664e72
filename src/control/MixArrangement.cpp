#include "control/MixArrangement.h"

#include "model/Line.h"
#include "model/Selection.h"

#include <nuv/BstrUtf8.h>

#include <algorithm>

namespace nuv::control {

namespace {

// The file a selection plays: its working file when the import plays from
// it (FullZoom of exactly 1, or a source opened as video), else the source.
std::filesystem::path playedFile(const model::Selection& selection, SHORT fullZoom)
{
    const model::SelectionState& s = selection.state();
    const std::u16string& name = (fullZoom == 1 || s.viaVideo) ? selection.workingFilePath() : s.fileName;
    return std::filesystem::path(Utf8FromUtf16(name));
}

}  // namespace

std::shared_ptr<const audio::MixLine> buildMixLine(const model::Line& line, SHORT fullZoom)
{
    auto mixLine = std::make_shared<audio::MixLine>();
    mixLine->playing = line.state().checked != VARIANT_FALSE && line.state().enabled != VARIANT_FALSE;
    mixLine->clips.reserve(line.selections().size());
    for (const ComPtr<model::Selection>& selection : line.selections()) {
        const model::SelectionState& s = selection->state();
        audio::MixClip& clip = mixLine->clips.emplace_back();
        clip.geometry = {s.startPos, s.endPos, s.startOffset, s.samples};
        clip.ready = s.contentKind == 2 && s.samples > 0 && !s.importRunning.load() && !selection->stopping();
        if (clip.ready) {
            clip.source = playedFile(*selection, fullZoom);
            clip.envelope = s.envelope;
        }
    }
    return mixLine;
}

namespace {

// A line's revision; an empty slot (never expected) mixes as an empty line.
uint64_t revisionOf(const model::Line* line) { return line ? line->revision() : 0; }

}  // namespace

bool MixArrangement::current(const std::vector<ComPtr<model::Line>>& lines, const MixInputs& inputs) const
{
    if (!m_valid || !(inputs == m_inputs) || lines.size() != m_parts.size())
        return false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (m_parts[i].line != lines[i].get() || m_parts[i].revision != revisionOf(lines[i].get()))
            return false;
    }
    return true;
}

void MixArrangement::invalidate()
{
    m_valid = false;
    m_parts.clear();
}

std::shared_ptr<const audio::MixSnapshot> MixArrangement::update(const std::vector<ComPtr<model::Line>>& lines,
                                                                  const MixInputs& inputs)
{
    if (current(lines, inputs))
        return nullptr;
    // The file every clip plays may have changed with FullZoom.
    const bool reuse = m_valid && inputs.fullZoom == m_inputs.fullZoom;
    // A line keeps its part while its revision stands; lines are looked up
    // at their old index first (the usual case), then anywhere.
    std::vector<Part> parts;
    parts.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const model::Line* line = lines[i].get();
        const uint64_t revision = revisionOf(line);
        auto matches = [&](const Part& part) { return part.line == line && part.revision == revision; };
        auto found = m_parts.end();
        if (reuse)
            found = i < m_parts.size() && matches(m_parts[i]) ? m_parts.begin() + static_cast<std::ptrdiff_t>(i)
                                                              : std::find_if(m_parts.begin(), m_parts.end(), matches);
        if (found != m_parts.end())
            parts.push_back(*found);
        else
            parts.push_back({line, revision, line ? buildMixLine(*line, inputs.fullZoom)
                                                  : std::make_shared<const audio::MixLine>()});
    }
    auto snapshot = std::make_shared<audio::MixSnapshot>();
    snapshot->maxPos = inputs.maxPos;
    snapshot->frameRate = inputs.frameRate;
    snapshot->channels = inputs.channels;
    snapshot->lines.reserve(parts.size());
    for (const Part& part : parts)
        snapshot->lines.push_back(part.mix);
    // Only a root that exists describes what was published.
    m_parts = std::move(parts);
    m_inputs = inputs;
    m_valid = true;
    return snapshot;
}

}  // namespace nuv::control
