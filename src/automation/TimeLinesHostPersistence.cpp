// The host's persistence protocols (stream, storage with its "Contents"
// stream, property bag), the property pages and the extent.
#include "automation/TimeLines.h"

#include "control/HostPersistence.h"
#include "platform/com/MemoryStorage.h"

#include <algorithm>

namespace nuv::automation {

using namespace control;  // the parts this face forwards to
namespace {

// Load and Save on a storage share this name; changing it would leave storages saved earlier
// without a stream that Load can open.
constexpr const OLECHAR* kContentsStream = u"Contents";

}  // namespace

void* TimeLines::queryExtraInterface(REFIID riid)
{
    // Several persistence bases derive from IPersist, so a direct cast would be ambiguous; the
    // stream interface is the one chosen to supply it. No reference is added here.
    if (riid == IID_IPersist)
        return static_cast<IPersist*>(static_cast<IPersistStreamInit*>(this));
    if (riid == IID_INuvTimeLinesEditing)
        return static_cast<INuvTimeLinesEditing*>(&m_editing);
    return nullptr;
}

HRESULT TimeLines::GetClassID(CLSID* pClassID)
{
    return onUiThread([&] {
        if (!pClassID)
            return E_POINTER;
        *pClassID = CLSID_CATimeLines;
        return S_OK;
    });
}

// The properties' writes do not track changes, so the control always asks to be saved.
HRESULT TimeLines::IsDirty() { return onUiThread([&] { return S_OK; }); }

HRESULT TimeLines::Load(IStream* pStm)
{
    return onUiThread([&] {
        if (!pStm)
            return E_POINTER;
        // Reading and applying are separate steps: a stream that fails to read returns before
        // applyHostValues runs. The property bag's Load follows the same pattern.
        HostValues values;
        if (const HRESULT hr = readHostStream(pStm, dispatchTable(), values); FAILED(hr))
            return hr;
        return applyHostValues(this, values, m_props.extent);
    });
}

// The flag for clearing the dirty state is ignored, since no such state is kept and IsDirty
// answers S_OK regardless.
HRESULT TimeLines::Save(IStream* pStm, BOOL)
{
    return onUiThread([&] {
        if (!pStm)
            return E_POINTER;
        return writeHostStream(pStm, this, m_props.extent);
    });
}

HRESULT TimeLines::GetSizeMax(ULARGE_INTEGER* pcbSize)
{
    return onUiThread([&] {
        if (!pcbSize)
            return E_POINTER;
        // Performs a real save into memory and reports the bytes written. It has to use the same
        // writer as Save, and the size holds only until a written value changes.
        auto stream = com::MemoryStream::create();
        if (!stream)
            return E_OUTOFMEMORY;
        if (const HRESULT hr = writeHostStream(stream.get(), this, m_props.extent); FAILED(hr))
            return hr;
        pcbSize->QuadPart = stream->contents().size();
        return S_OK;
    });
}

// Construction has set every default already.
HRESULT TimeLines::InitNew() { return onUiThread([&] { return S_OK; }); }

// The storage is checked but not kept, which is why SaveCompleted and HandsOffStorage have nothing
// to let go of.
HRESULT TimeLines::InitNew(IStorage* pStg) { return onUiThread([&] { return pStg ? S_OK : E_POINTER; }); }

HRESULT TimeLines::Load(IStorage* pStg)
{
    return onUiThread([&] {
        if (!pStg)
            return E_POINTER;
        ComPtr<IStream> contents;
        // Structured storage requires exclusive sharing for a stream opened inside a storage.
        if (const HRESULT hr = pStg->OpenStream(kContentsStream, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0,
                                                contents.put());
            FAILED(hr))
            return hr;
        // Enters onUiThread a second time from inside the first call, so that guard has to allow
        // nesting on the same thread.
        return Load(contents.get());
    });
}

HRESULT TimeLines::Save(IStorage* pStgSave, BOOL)
{
    return onUiThread([&] {
        if (!pStgSave)
            return E_POINTER;
        ComPtr<IStream> contents;
        // STGM_CREATE replaces a stream left by an earlier save; without it the call would fail on
        // the existing name.
        if (const HRESULT hr = pStgSave->CreateStream(kContentsStream, STGM_WRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE, 0,
                                                      0, contents.put());
            FAILED(hr))
            return hr;
        if (const HRESULT hr = Save(contents.get(), TRUE); FAILED(hr))
            return hr;
        // Reached only when the whole write succeeded, and a failed commit becomes the result of
        // the save. The storage itself is not committed here.
        return contents->Commit(STGC_DEFAULT);
    });
}

HRESULT TimeLines::SaveCompleted(IStorage*) { return onUiThread([&] { return S_OK; }); }
HRESULT TimeLines::HandsOffStorage() { return onUiThread([&] { return S_OK; }); }

HRESULT TimeLines::Load(IPropertyBag* pPropBag, IErrorLog* pErrorLog)
{
    return onUiThread([&] {
        if (!pPropBag)
            return E_POINTER;
        HostValues values;
        if (const HRESULT hr = readHostBag(pPropBag, pErrorLog, dispatchTable(), values); FAILED(hr))
            return hr;
        return applyHostValues(this, values, m_props.extent);
    });
}

// Both flags are ignored, so the same write is made whether or not the host asks for all
// properties.
HRESULT TimeLines::Save(IPropertyBag* pPropBag, BOOL, BOOL)
{
    return onUiThread([&] {
        if (!pPropBag)
            return E_POINTER;
        return writeHostBag(pPropBag, this, m_props.extent);
    });
}

// The stock pages the table names, each once, in the order they first appear.
HRESULT TimeLines::GetPages(CAUUID* pPages)
{
    return onUiThread([&] {
        if (!pPages)
            return E_POINTER;
        // Cleared before anything can fail, so a caller that gets E_OUTOFMEMORY sees an empty
        // list.
        pPages->cElems = 0;
        pPages->pElems = nullptr;
        std::vector<CLSID> pages;
        // Rows without a page are skipped. Rows naming pages A, B, A give A, B; the search is
        // linear.
        for (const HostProperty& row : hostProperties())
            if (row.page && std::find(pages.begin(), pages.end(), *row.page) == pages.end())
                pages.push_back(*row.page);
        // The caller frees the array with CoTaskMemFree, so it must come from the COM allocator.
        auto* elements = static_cast<GUID*>(CoTaskMemAlloc(pages.size() * sizeof(GUID)));
        if (!elements)
            return E_OUTOFMEMORY;
        std::copy(pages.begin(), pages.end(), elements);
        pPages->cElems = static_cast<ULONG>(pages.size());
        pPages->pElems = elements;
        return S_OK;
    });
}

HRESULT TimeLines::SetExtent(DWORD dwDrawAspect, SIZEL* psizel)
{
    return onUiThread([&] {
        if (!psizel)
            return E_POINTER;
        // Other aspects, such as icon or thumbnail, are refused and the stored extent stays as it
        // was.
        if (dwDrawAspect != DVASPECT_CONTENT)
            return E_INVALIDARG;
        // Only stores the size, with no layout or redraw here. OLE extents are in hundredths of a
        // millimetre, so 2540 is one inch, or 96 pixels at 96 dpi. The save methods write this
        // same value.
        m_props.extent = *psizel;
        return S_OK;
    });
}

HRESULT TimeLines::GetExtent(DWORD dwDrawAspect, SIZEL* psizel)
{
    return onUiThread([&] {
        if (!psizel)
            return E_POINTER;
        if (dwDrawAspect != DVASPECT_CONTENT)
            return E_INVALIDARG;
        *psizel = m_props.extent;
        return S_OK;
    });
}

}  // namespace nuv::automation
