// The control's XML: text form and project files.
#include "control/TimeLines.h"

#include "model/Line.h"

#include "persistence/ControlXml.h"
#include "automation/KeepAlive.h"
#include "persistence/XmlFiles.h"
#include "persistence/XmlParse.h"

#include "platform/com/Utf.h"

#include <algorithm>

namespace nuv::control {

namespace px = nuv::persistence;

HRESULT TimeLines::GetXMLString(SHORT Flag, BSTR* pVal)
{
    if (!pVal)
        return E_POINTER;
    return onUiThread([&] {
        // A document too long for a string throws std::length_error
        // (E_OUTOFMEMORY) as soon as it passes the limit.
        BSTR text = com::bstrFromUtf8(px::controlDocument(*this, *this, Flag, com::bstrLengthLimit()));
        if (!text)
            return E_OUTOFMEMORY;
        *pVal = text;
        return S_OK;
    });
}

HRESULT TimeLines::PutXMLString(SHORT Flag, BSTR newVal)
{
    const automation::KeepAlive<IATimeLines> alive(this, nullptr);
    return onUiThread([&] { return px::putControlDocument(*this, *this, com::bstrText(newVal), Flag); });
}

HRESULT TimeLines::Save(SHORT Flag, BSTR bstrFileName)
{
    // Written to the file as it is walked: a document of a million clips is
    // never whole in memory.
    return onUiThread([&] {
        return px::saveDocumentFile(com::bstrString(bstrFileName), [&](px::XmlTextWriter& writer) {
            px::writeControlDocument(writer, *this, *this, Flag);
        });
    });
}

// The project's working directory is derived from the file name and made
// WorkingDir before the document is read, even when it then cannot be.
HRESULT TimeLines::Load(SHORT Flag, BSTR bstrFileName)
{
    const automation::KeepAlive<IATimeLines> alive(this, nullptr);
    return onUiThread([&] {
        const std::u16string path = com::bstrString(bstrFileName);
        if (!px::pathExists(path))
            return S_FALSE;
        const px::ProjectPaths project = px::projectPaths(path);
        // A document that is there but can never be read (a FIFO, a device,
        // a file larger than any project) is refused before anything changes.
        if (px::pathExists(project.document) && !px::isDocumentFile(project.document))
            return S_FALSE;
        px::ensureDirectory(project.workingDir);
        m_state.workingDir = project.workingDir;
        pugi::xml_document doc;
        const pugi::xml_node root = px::loadDocumentFile(doc, project.document);
        if (!px::hasName(root, "Lines"))
            return S_FALSE;
        return px::readControl(*this, *this, root, Flag);
    });
}

persistence::ControlDocumentValues TimeLines::documentValues() const
{
    const TimeLinesState& s = m_state;
    return {s.chamfer,         s.startView, s.endView,  s.maxPos,           s.minPos,
            s.recalcFramerate, s.fullZoom,  s.envelope, m_editing.options()};
}

void TimeLines::storeDocumentValues(const persistence::ControlDocumentValues& values)
{
    TimeLinesState& s = m_state;
    s.chamfer = values.chamfer;
    s.startView = values.startView;
    s.endView = values.endView;
    s.maxPos = values.maxPos;
    s.minPos = values.minPos;
    s.recalcFramerate = values.recalcFramerate;
    s.fullZoom = values.fullZoom;
    s.envelope = values.envelope;
    m_editing.storeOptions(values.editing);
}

void TimeLines::replaceLinesFrom(LONG first, const std::vector<ComPtr<model::Line>>& lines)
{
    const size_t kept = std::min(static_cast<size_t>(std::max(first, LONG{0})), m_state.lines.size());
    std::vector<ComPtr<model::Line>> next;
    next.reserve(kept + lines.size());  // the one allocation: nothing has changed when it fails
    next.assign(m_state.lines.begin(), m_state.lines.begin() + static_cast<std::ptrdiff_t>(kept));
    next.insert(next.end(), lines.begin(), lines.end());
    // Frames are rendered on the UI thread, where this runs: no lock.
    m_state.lines.swap(next);
    for (size_t i = kept; i < m_state.lines.size(); ++i) {
        model::Line& line = *m_state.lines[i];
        line.setIndex(static_cast<LONG>(i));
        line.put_Height(m_state.lineHeight);
        line.attach(this);
        line.renumber();
    }
    // The selected line and the group anchor must name a line or none.
    const auto count = static_cast<LONG>(m_state.lines.size());
    if (m_state.selectedIndex >= count)
        m_state.selectedIndex = count - 1;
    if (m_state.groupAnchorLine >= count) {
        m_state.groupAnchorLine = -1;
        m_state.groupAnchorSelection = -1;
    }
    // Lines that left the list; a host that still holds one keeps a detached line.
    for (size_t i = kept; i < next.size(); ++i)
        if (next[i])
            next[i]->detach();
}

}  // namespace nuv::control
