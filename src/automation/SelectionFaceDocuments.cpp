// The members of a selection that read and write its XML: text form, files.
#include "automation/SelectionFace.h"

#include "automation/KeepAlive.h"
#include "persistence/SelectionXml.h"
#include "persistence/XmlFiles.h"
#include "persistence/XmlParse.h"
#include "platform/com/Utf.h"

namespace nuv::automation {

namespace px = nuv::persistence;

// Moves a selection to and from XML, as a string or as a file, with the persistence functions
// doing the work on the model part. Writing builds the whole document as UTF-8 text first. Reading
// may run code that lets go of the selection, so both readers hold it and its control alive from
// before the guard is entered until after it is left.
HRESULT SelectionFace::get_XMLString(BSTR* pVal)
{
    if (!pVal)
        return E_POINTER;
    return onUiThread([&] {
        BSTR text = com::bstrFromUtf8(px::selectionDocument(*this));
        if (!text)
            return E_OUTOFMEMORY;
        *pVal = text;
        return S_OK;
    });
}

HRESULT SelectionFace::put_XMLString(BSTR newVal)
{
    const KeepAlive<IASelection> alive(this, control());
    return onUiThread([&] { return px::putSelectionDocument(*this, com::bstrText(newVal)); });
}

HRESULT SelectionFace::Save(BSTR bstrFileName)
{
    return onUiThread([&] {
        const std::u16string path(com::bstrText(bstrFileName));
        return px::saveDocumentFile(path, px::selectionDocument(*this));
    });
}

HRESULT SelectionFace::Load(BSTR bstrFileName)
{
    const KeepAlive<IASelection> alive(this, control());
    return onUiThread([&] {
        const std::u16string path(com::bstrText(bstrFileName));
        if (!px::pathExists(path))
            return S_FALSE;
        // root is only a handle into doc, so doc has to live until readSelection is done.
        pugi::xml_document doc;
        const pugi::xml_node root = px::loadDocumentFile(doc, path);
        if (!root)
            return S_FALSE;
        // Without a control nothing is read and the answer is S_OK. This test stands before the
        // name test, so the root's name does not matter then.
        if (!control())
            return S_OK;
        if (!px::hasName(root, "Selection"))
            return S_FALSE;
        px::readSelection(*this, root);
        return S_OK;
    });
}

}  // namespace nuv::automation
