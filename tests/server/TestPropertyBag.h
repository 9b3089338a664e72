// A host's property bag and error log, written against the public header
// only: named VARIANTs in write order, Read converting to the wanted type.
#pragma once

#include <nuv/NuvAudioTimeLines.h>

#include <atomic>
#include <string>
#include <vector>

namespace nuv::test {

template <class Iface>
class TestObject : public Iface {
public:
    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        if (!(riid == IID_IUnknown) && !(riid == Iface::iid()))
            return E_NOINTERFACE;
        *ppv = static_cast<Iface*>(this);
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override { return --m_refs; }  // lives on the test's stack

private:
    std::atomic<ULONG> m_refs{1};
};

class TestPropertyBag final : public TestObject<IPropertyBag> {
public:
    ~TestPropertyBag()
    {
        for (auto& entry : entries)
            VariantClear(&entry.second);
    }

    HRESULT Read(LPCOLESTR name, VARIANT* pVar, IErrorLog*) override
    {
        const VARIANT* stored = find(name);
        if (!stored)
            return E_INVALIDARG;
        // The caller states the wanted type in vt, so it must be saved before VariantInit wipes
        // it. VT_EMPTY means the value is taken as stored.
        const VARTYPE wanted = pVar->vt;
        VariantInit(pVar);
        const HRESULT hr = wanted == VT_EMPTY || wanted == stored->vt ? VariantCopy(pVar, stored)
                                                                       : VariantChangeType(pVar, stored, 0, wanted);
        // A failed copy or conversion is reported as a type mismatch, whatever the original code
        // was.
        return FAILED(hr) ? DISP_E_TYPEMISMATCH : S_OK;
    }

    HRESULT Write(LPCOLESTR name, VARIANT* pVar) override
    {
        VARIANT copy;
        VariantInit(&copy);
        // The bag keeps a deep copy, so the caller still owns and clears its own VARIANT.
        VariantCopy(&copy, pVar);
        if (VARIANT* stored = find(name)) {
            // The old value is freed first. A rewritten entry keeps its place, so names() still
            // shows the order of first writes.
            VariantClear(stored);
            *stored = copy;
        } else {
            entries.emplace_back(name, copy);
        }
        return S_OK;
    }

    // Stores value (owned by the bag from now on) under name.
    void set(const std::u16string& name, VARIANT value)
    {
        if (VARIANT* stored = find(name.c_str())) {
            VariantClear(stored);
            *stored = value;
        } else {
            entries.emplace_back(name, value);
        }
    }
    std::vector<std::u16string> names() const
    {
        std::vector<std::u16string> result;
        for (const auto& entry : entries)
            result.push_back(entry.first);
        return result;
    }
    // The returned pointer leads into the vector and is good until another entry is added.
    VARIANT* find(LPCOLESTR name)
    {
        for (auto& entry : entries)
            if (entry.first == name)
                return &entry.second;
        return nullptr;
    }

    std::vector<std::pair<std::u16string, VARIANT>> entries;
};

class TestErrorLog final : public TestObject<IErrorLog> {
public:
    HRESULT AddError(LPCOLESTR name, EXCEPINFO* info) override
    {
        // An error without details is logged as S_OK, so the name is still recorded.
        errors.emplace_back(name, info ? info->scode : S_OK);
        return S_OK;
    }
    std::vector<std::pair<std::u16string, HRESULT>> errors;
};

}  // namespace nuv::test
