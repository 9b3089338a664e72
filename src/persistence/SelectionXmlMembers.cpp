// The members of a selection that read and write its XML: text form, files.
#include "model/Selection.h"

#include "persistence/KeepAlive.h"
#include "persistence/SelectionXml.h"
#include "persistence/XmlFiles.h"
#include "persistence/XmlParse.h"

#include "platform/com/Utf.h"

namespace nuv::model {

namespace px = nuv::persistence;

HRESULT Selection::get_XMLString(BSTR* pVal)
{
    // Checked before the switch to the UI thread, so a null pointer costs no call there.
    if (!pVal)
        return E_POINTER;
    return onUiThread([&] {
        BSTR text = com::bstrFromUtf8(px::selectionDocument(*this));
        // On failure *pVal is left untouched; on success the caller owns the string and frees it.
        if (!text)
            return E_OUTOFMEMORY;
        *pVal = text;
        return S_OK;
    });
}

HRESULT Selection::put_XMLString(BSTR newVal)
{
    // Reading fires ItemChange, whose handler may release this selection. The guard stands outside
    // the lambda so that it lasts for the whole call.
    const px::KeepAlive<IASelection> alive(this, m_control);
    return onUiThread([&] { return px::putSelectionDocument(*this, com::bstrText(newVal)); });
}

HRESULT Selection::Save(BSTR bstrFileName)
{
    return onUiThread([&] {
        const std::u16string path(com::bstrText(bstrFileName));
        return px::saveDocumentFile(path, px::selectionDocument(*this));
    });
}

HRESULT Selection::Load(BSTR bstrFileName)
{
    const px::KeepAlive<IASelection> alive(this, m_control);
    return onUiThread([&] {
        const std::u16string path(com::bstrText(bstrFileName));
        if (!px::pathExists(path))
            return S_FALSE;
        // The node is only a handle into this document, so doc must outlive the read.
        pugi::xml_document doc;
        const pugi::xml_node root = px::loadDocumentFile(doc, path);
        if (!root)
            return S_FALSE;
        // Comes after the file checks: without a control, a missing or unreadable file still gives
        // S_FALSE, while a readable one gives S_OK whatever its root.
        if (!m_control)
            return S_OK;
        if (!px::hasName(root, "Selection"))
            return S_FALSE;
        px::readSelection(*this, root);
        return S_OK;
    });
}

}  // namespace nuv::model
