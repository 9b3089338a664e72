// The storage of StgCreateDocfile(nullptr, ...): named streams in memory.
// Opening an element gives a new stream over the same bytes with its own
// seek pointer.  Nested storages are not offered (STG_E_INVALIDFUNCTION).
#pragma once

#include "platform/com/ByteStream.h"

#include <string>
#include <vector>

namespace nuv::com {

// Works in direct mode: each change reaches the element list at once, with no transaction behind
// it. Calls that would need a nested or second storage are refused.
class MemoryStorage final : public ComObject<MemoryStorage, IStorage> {
public:
    HRESULT CreateStream(const OLECHAR* pwcsName, DWORD grfMode, DWORD reserved1, DWORD reserved2,
                         IStream** ppstm) override;
    HRESULT OpenStream(const OLECHAR* pwcsName, void* reserved1, DWORD grfMode, DWORD reserved2,
                       IStream** ppstm) override;
    HRESULT CreateStorage(const OLECHAR*, DWORD, DWORD, DWORD, IStorage** ppstg) override;
    HRESULT OpenStorage(const OLECHAR*, IStorage*, DWORD, SNB, DWORD, IStorage** ppstg) override;
    HRESULT CopyTo(DWORD, const IID*, SNB, IStorage*) override { return STG_E_INVALIDFUNCTION; }
    HRESULT MoveElementTo(const OLECHAR*, IStorage*, const OLECHAR*, DWORD) override { return STG_E_INVALIDFUNCTION; }
    // Nothing is ever pending, so Commit has nothing to write and Revert undoes nothing.
    HRESULT Commit(DWORD) override { return S_OK; }
    HRESULT Revert() override { return S_OK; }
    HRESULT EnumElements(DWORD, void*, DWORD, IEnumSTATSTG** ppenum) override;
    HRESULT DestroyElement(const OLECHAR* pwcsName) override;
    HRESULT RenameElement(const OLECHAR* pwcsOldName, const OLECHAR* pwcsNewName) override;
    // Accepted without effect: no times are stored, and the name is not looked up.
    HRESULT SetElementTimes(const OLECHAR*, const FILETIME*, const FILETIME*, const FILETIME*) override { return S_OK; }
    HRESULT SetClass(REFCLSID clsid) override;
    HRESULT SetStateBits(DWORD grfStateBits, DWORD grfMask) override;
    HRESULT Stat(STATSTG* pstatstg, DWORD grfStatFlag) override;

private:
    // The bytes are shared with open streams and live until the last holder lets go.
    struct Element {
        std::u16string name;
        std::shared_ptr<StreamBytes> bytes;
    };
    // Call with m_mutex held and a non-null name; the result is good until m_elements changes.
    Element* find(const OLECHAR* name);

    std::mutex m_mutex;
    // Names are unique without regard to ASCII case: CreateStream and RenameElement search before
    // they add or change one.
    std::vector<Element> m_elements;
    CLSID m_clsid = GUID_NULL;
    DWORD m_stateBits = 0;
};

}  // namespace nuv::com
