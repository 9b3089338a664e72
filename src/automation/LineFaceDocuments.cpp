// The members of a line that read and write its XML: text form, files, and
// the XML copy of a selection.
#include "automation/LineFace.h"

#include "automation/KeepAlive.h"
#include "model/Selection.h"
#include "model/UpdateGuard.h"
#include "persistence/LineXml.h"
#include "persistence/SelectionXml.h"
#include "persistence/XmlFiles.h"
#include "persistence/XmlNumbers.h"
#include "persistence/XmlParse.h"
#include "platform/com/Utf.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace nuv::automation {

namespace px = nuv::persistence;
using model::ControlContext;
using model::Selection;

namespace {

// Moves a line's XML between strings, files and the line itself, and duplicates a selection by
// writing it to XML and reading that into a newly inserted one. The members that read a document
// hold a KeepAlive around the guarded call, since handlers may run meanwhile. For a source of
// content kind 2 the duplicate also gets its own copy of the working file, with the XML edited to
// name it before it is read.
std::u16string pathOf(BSTR name)
{
    return std::u16string(com::bstrText(name));
}

// Sets the text of the first child with this name and appends one if there is none, so an element
// already written is replaced and not doubled.
void setChildText(pugi::xml_node parent, const char* name, const std::string& text)
{
    pugi::xml_node child = parent.child(name);
    if (!child)
        child = parent.append_child(name);
    child.text().set(text.c_str());
}

// The copy of a working file: its path up to the extension, "_", the
// smallest n >= 1 that names no file yet, ".tlt".  The extension is looked
// for in the file name only, so the copy stays in the working file's folder.
std::u16string workingFileCopyPath(const std::u16string& working)
{
    const size_t slash = working.rfind(u'/');
    const size_t nameStart = slash == std::u16string::npos ? 0 : slash + 1;
    size_t dot = working.rfind(u'.');
    // A dot before nameStart belongs to a folder. In "/a.b/clip" the last dot is at 2 and the name
    // starts at 5, so the whole path is the stem and the first candidate is "/a.b/clip_1.tlt".
    if (dot == std::u16string::npos || dot < nameStart)
        dot = working.size();
    const std::u16string stem = working.substr(0, dot) + u"_";
    for (unsigned n = 1;; ++n) {
        const std::string digits = std::to_string(n);
        std::u16string candidate = stem + std::u16string(digits.begin(), digits.end()) + u".tlt";
        // The largest n ends the search before the counter wraps to 0; that candidate is returned
        // without regard to whether it exists.
        if (!px::pathExists(candidate) || n == 0xFFFFFFFFu)
            return candidate;
    }
}

}  // namespace

HRESULT LineFace::get_XMLString(BSTR* pVal)
{
    if (!pVal)
        return E_POINTER;
    return onUiThread([&] {
        // The text goes to a local first, so a failed allocation leaves the caller's variable as
        // it was.
        BSTR text = com::bstrFromUtf8(px::lineDocument(*this));
        if (!text)
            return E_OUTOFMEMORY;
        *pVal = text;
        return S_OK;
    });
}

HRESULT LineFace::put_XMLString(BSTR newVal)
{
    // Declared outside the lambda, so its references are dropped after onUiThread has returned.
    const KeepAlive<IATimeLine> alive(this, control());
    return onUiThread([&] { return px::putLineDocument(*this, com::bstrText(newVal)); });
}

HRESULT LineFace::Save(BSTR bstrFileName)
{
    return onUiThread([&] { return px::saveDocumentFile(pathOf(bstrFileName), px::lineDocument(*this)); });
}

HRESULT LineFace::Load(BSTR bstrFileName)
{
    const KeepAlive<IATimeLine> alive(this, control());
    return onUiThread([&] {
        const std::u16string path = pathOf(bstrFileName);
        // A missing file and a root other than "Effect" both give S_FALSE, which passes SUCCEEDED;
        // the line is left unchanged.
        if (!px::pathExists(path))
            return S_FALSE;
        // root is a handle into doc, so doc must stay in scope until readLine has finished.
        pugi::xml_document doc;
        const pugi::xml_node root = px::loadDocumentFile(doc, path);
        if (!px::hasName(root, "Effect"))
            return S_FALSE;
        return px::readLine(*this, root);
    });
}

HRESULT LineFace::DuplicateSelection(LONG Index, IASelection** Sel, IASelection** pVal)
{
    if (!pVal)
        return E_POINTER;
    if (!control() || !Sel || !*Sel)
        return S_OK;
    const KeepAlive<IATimeLine> alive(this, control());
    return onUiThread([&] {
        // Event handlers run while the copy is read; keep the source alive.
        const ComPtr<IASelection> sourceRef(*Sel);
        Selection* source = nuv::com::implementationOf<Selection>(sourceRef.get());

        *pVal = nullptr;
        // InsertSelection enters onUiThread again from inside this lambda, so the guard has to
        // admit nested entry. sourceRef already holds the source, so clearing *pVal does no harm
        // if Sel and pVal are the same variable.
        const HRESULT hr = InsertSelection(Index, pVal);
        if (FAILED(hr))
            return hr;
        Selection* copy = nuv::com::implementationOf<Selection>(*pVal);
        ControlContext* control = this->control();
        if (!copy || !control)
            return S_OK;

        const model::UpdateGuard update(control);
        const SHORT kind = source ? source->state().contentKind : 0;
        // For kind 1 the new selection stays as inserted, with no content read from the source. A
        // source of another implementation counts as kind 0 and is asked for its XML through the
        // interface.
        if (kind != 1) {
            std::string text;
            if (source) {
                text = px::selectionDocument(*source);
            } else {
                BSTR foreign = nullptr;
                if (SUCCEEDED(sourceRef->get_XMLString(&foreign)))
                    text = com::utf8FromBstr(foreign);
                SysFreeString(foreign);
            }
            pugi::xml_document doc;
            if (pugi::xml_node root = px::parseDocument(doc, text, "Selection")) {
                // kind can be 2 only when source is not null, so source is used below without a
                // test.
                if (kind == 2) {
                    // The copy opens a copy of the working file instead of converting the source again.
                    const std::u16string working = source->workingFilePath();
                    const std::u16string target = workingFileCopyPath(working);
                    std::error_code ignored;
                    // With the error_code overload a failed copy does not throw, and the steps
                    // below run either way.
                    std::filesystem::copy_file(std::filesystem::path(com::utf8FromUtf16(working)),
                                               std::filesystem::path(com::utf8FromUtf16(target)),
                                               std::filesystem::copy_options::none, ignored);
                    // Stores the bare file name. If target has no slash, npos + 1 wraps to 0 and
                    // the whole string is taken.
                    setChildText(root, "OutFileName", com::utf8FromUtf16(target.substr(target.rfind(u'/') + 1)));
                    std::string start;
                    px::appendInt(start, source->state().startPos);
                    setChildText(root, "OpenStartPos", start);
                }
                px::readSelection(*copy, root);
            }
        }
        return S_OK;
    });
}

}  // namespace nuv::automation
