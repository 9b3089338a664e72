// The control's XML: text form and project files.
#include "automation/TimeLines.h"

#include "model/Line.h"

#include "persistence/ControlXml.h"
#include "automation/KeepAlive.h"
#include "persistence/XmlFiles.h"
#include "persistence/XmlParse.h"

#include "platform/com/Utf.h"

#include <algorithm>

namespace nuv::automation {

using namespace control;  // the parts this face forwards to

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
        m_props.workingDir = project.workingDir;
        pugi::xml_document doc;
        const pugi::xml_node root = px::loadDocumentFile(doc, project.document);
        if (!px::hasName(root, "Lines"))
            return S_FALSE;
        return px::readControl(*this, *this, root, Flag);
    });
}

persistence::ControlDocumentValues TimeLines::documentValues() const
{
    persistence::ControlDocumentValues values;
    values.chamfer = m_props.chamfer;
    m_view.readDocumentValues(values);
    values.envelope = m_props.envelope;
    values.editing = m_editing.options();
    return values;
}

void TimeLines::storeDocumentValues(const persistence::ControlDocumentValues& values)
{
    m_props.chamfer = values.chamfer;
    m_view.storeDocumentValues(values);
    m_props.envelope = values.envelope;
    m_editing.storeOptions(values.editing);
}

void TimeLines::replaceLinesFrom(LONG first, const std::vector<ComPtr<model::Line>>& lines)
{
    m_lines.replaceFrom(first, lines, m_props.lineHeight);
}

}  // namespace nuv::automation
