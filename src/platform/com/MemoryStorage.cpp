/*
 * Keeps a flat list of named streams, each a shared byte buffer, beside a class id and state bits.
 * CreateStream and OpenStream end in streamOver, which wraps the element's buffer in a new
 * MemoryStream. Because the buffer is shared, destroying or replacing an element only drops the
 * storage's own reference, and streams already open on it keep their bytes. m_mutex guards the
 * list, class id and state bits; find relies on its caller holding it. Names pass validName before
 * any search, since sameName reads its second argument without a null test.
 */
#include "platform/com/MemoryStorage.h"

#include <algorithm>

namespace nuv::com {
namespace {

// Element names: 1 to 31 characters, none of '\', '/', ':', '!'.
bool validName(const OLECHAR* name)
{
    if (!name || !*name)
        return false;
    // length counts the characters already accepted: the 31st is tested with length 30 and passes,
    // the 32nd with length 31 and fails.
    size_t length = 0;
    for (const OLECHAR* c = name; *c; ++c, ++length)
        if (*c == u'\\' || *c == u'/' || *c == u':' || *c == u'!' || length >= 31)
            return false;
    return true;
}

bool sameName(const std::u16string& a, const OLECHAR* b)
{
    // Only ASCII letters are folded, and both names must end at the same index to match.
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        OLECHAR x = a[i], y = b[i];
        if (x >= u'a' && x <= u'z')
            x = static_cast<OLECHAR>(x - 32);
        if (y >= u'a' && y <= u'z')
            y = static_cast<OLECHAR>(y - 32);
        if (x != y)
            return false;
    }
    return i == a.size() && !b[i];
}

HRESULT streamOver(std::shared_ptr<StreamBytes> bytes, IStream** ppstm)
{
    // The stream takes over this shared reference to the bytes; detach then hands the stream's own
    // reference to the caller.
    auto stream = MemoryStream::create(std::move(bytes));
    if (!stream)
        return E_OUTOFMEMORY;
    *ppstm = stream.detach();
    return S_OK;
}

}  // namespace

MemoryStorage::Element* MemoryStorage::find(const OLECHAR* name)
{
    auto it = std::find_if(m_elements.begin(), m_elements.end(), [&](const Element& e) { return sameName(e.name, name); });
    return it == m_elements.end() ? nullptr : &*it;
}

HRESULT MemoryStorage::CreateStream(const OLECHAR* pwcsName, DWORD grfMode, DWORD, DWORD, IStream** ppstm)
{
    if (!ppstm)
        return STG_E_INVALIDPOINTER;
    *ppstm = nullptr;
    if (!validName(pwcsName))
        return STG_E_INVALIDNAME;
    std::lock_guard lock(m_mutex);
    auto bytes = std::make_shared<StreamBytes>();
    if (Element* existing = find(pwcsName)) {
        if (!(grfMode & STGM_CREATE))
            return STG_E_FILEALREADYEXISTS;
        // The element gets a new buffer instead of having its old one emptied, so streams opened
        // earlier go on with the old contents.
        existing->bytes = bytes;
    } else {
        m_elements.push_back({std::u16string(pwcsName), bytes});
    }
    return streamOver(std::move(bytes), ppstm);
}

HRESULT MemoryStorage::OpenStream(const OLECHAR* pwcsName, void*, DWORD, DWORD, IStream** ppstm)
{
    if (!ppstm)
        return STG_E_INVALIDPOINTER;
    *ppstm = nullptr;
    if (!validName(pwcsName))
        return STG_E_INVALIDNAME;
    std::lock_guard lock(m_mutex);
    Element* element = find(pwcsName);
    if (!element)
        return STG_E_FILENOTFOUND;
    return streamOver(element->bytes, ppstm);
}

HRESULT MemoryStorage::CreateStorage(const OLECHAR*, DWORD, DWORD, DWORD, IStorage** ppstg)
{
    // The out-pointer is cleared even though the call fails, so the caller is not left with a
    // stale one.
    if (ppstg)
        *ppstg = nullptr;
    return STG_E_INVALIDFUNCTION;
}

HRESULT MemoryStorage::OpenStorage(const OLECHAR*, IStorage*, DWORD, SNB, DWORD, IStorage** ppstg)
{
    if (ppstg)
        *ppstg = nullptr;
    return STG_E_INVALIDFUNCTION;
}

HRESULT MemoryStorage::EnumElements(DWORD, void*, DWORD, IEnumSTATSTG** ppenum)
{
    if (ppenum)
        *ppenum = nullptr;
    return E_NOTIMPL;
}

HRESULT MemoryStorage::DestroyElement(const OLECHAR* pwcsName)
{
    if (!validName(pwcsName))
        return STG_E_INVALIDNAME;
    std::lock_guard lock(m_mutex);
    const auto before = m_elements.size();
    // The size before and after tells whether a name matched.
    std::erase_if(m_elements, [&](const Element& e) { return sameName(e.name, pwcsName); });
    return m_elements.size() == before ? STG_E_FILENOTFOUND : S_OK;
}

HRESULT MemoryStorage::RenameElement(const OLECHAR* pwcsOldName, const OLECHAR* pwcsNewName)
{
    if (!validName(pwcsOldName) || !validName(pwcsNewName))
        return STG_E_INVALIDNAME;
    // One lock spans both searches and the change, so no other call can take the new name in
    // between. The new name is tested first: if it is taken, that is the answer even when the old
    // name is missing.
    std::lock_guard lock(m_mutex);
    if (find(pwcsNewName))
        return STG_E_FILEALREADYEXISTS;
    Element* element = find(pwcsOldName);
    if (!element)
        return STG_E_FILENOTFOUND;
    element->name = pwcsNewName;
    return S_OK;
}

HRESULT MemoryStorage::SetClass(REFCLSID clsid)
{
    std::lock_guard lock(m_mutex);
    m_clsid = clsid;
    return S_OK;
}

HRESULT MemoryStorage::SetStateBits(DWORD grfStateBits, DWORD grfMask)
{
    std::lock_guard lock(m_mutex);
    // Only bits set in grfMask change: state 1100 with bits 0011 and mask 0110 keeps 1000, takes
    // 0010 and becomes 1010.
    m_stateBits = (m_stateBits & ~grfMask) | (grfStateBits & grfMask);
    return S_OK;
}

HRESULT MemoryStorage::Stat(STATSTG* pstatstg, DWORD)
{
    if (!pstatstg)
        return STG_E_INVALIDPOINTER;
    std::lock_guard lock(m_mutex);
    *pstatstg = STATSTG{};
    // The structure was zeroed first, so pwcsName stays null whatever the flag asks, and the
    // caller has no name to free.
    pstatstg->type = STGTY_STORAGE;
    pstatstg->grfMode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
    pstatstg->clsid = m_clsid;
    pstatstg->grfStateBits = m_stateBits;
    return S_OK;
}

}  // namespace nuv::com
