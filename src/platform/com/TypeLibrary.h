// ITypeLib and ITypeInfo over a LibraryDescription.
//
// The library lists its types in the order enumerations, interfaces,
// classes; a type's HREFTYPE is its index there.  Interfaces are given in
// their dispatch view: a member's [retval] is its result (elemdescFunc),
// not a parameter.  Every description a caller receives (TYPEATTR,
// FUNCDESC, VARDESC, TLIBATTR) is made for it and freed by the matching
// Release call, except FUNCDESC and VARDESC, which the type information
// keeps for its own life (their Release calls do nothing).
#pragma once

#include "platform/com/ComObject.h"
#include "platform/com/TypeDescription.h"

#include <deque>
#include <memory>

namespace nuv::com {

class TypeLibrary final : public ComObject<TypeLibrary, ITypeLib> {
public:
    explicit TypeLibrary(const LibraryDescription& description);

    // The index of a type by its GUID (interfaces and classes), or -1.
    int indexOf(REFGUID guid) const;
    // The index of an enumeration by its C++ type, or -1.
    int indexOfEnum(const std::type_info& type) const;
    const LibraryDescription& description() const { return m_description; }
    UINT count() const;

    UINT GetTypeInfoCount() override { return count(); }
    HRESULT GetTypeInfo(UINT index, ITypeInfo** ppTInfo) override;
    HRESULT GetTypeInfoType(UINT index, TYPEKIND* pTKind) override;
    HRESULT GetTypeInfoOfGuid(REFGUID guid, ITypeInfo** ppTinfo) override;
    HRESULT GetLibAttr(TLIBATTR** ppTLibAttr) override;
    HRESULT GetTypeComp(ITypeComp** ppTComp) override;
    HRESULT GetDocumentation(INT index, BSTR* pBstrName, BSTR* pBstrDocString, DWORD* pdwHelpContext,
                             BSTR* pBstrHelpFile) override;
    HRESULT IsName(LPOLESTR szNameBuf, ULONG lHashVal, BOOL* pfName) override;
    HRESULT FindName(LPOLESTR szNameBuf, ULONG lHashVal, ITypeInfo** ppTInfo, MEMBERID* rgMemId,
                     USHORT* pcFound) override;
    void ReleaseTLibAttr(TLIBATTR* pTLibAttr) override;

private:
    const LibraryDescription& m_description;
};

class TypeInfo final : public ComObject<TypeInfo, ITypeInfo> {
public:
    TypeInfo(ComPtr<TypeLibrary> library, UINT index);

    HRESULT GetTypeAttr(TYPEATTR** ppTypeAttr) override;
    HRESULT GetTypeComp(ITypeComp** ppTComp) override;
    HRESULT GetFuncDesc(UINT index, FUNCDESC** ppFuncDesc) override;
    HRESULT GetVarDesc(UINT index, VARDESC** ppVarDesc) override;
    HRESULT GetNames(MEMBERID memid, BSTR* rgBstrNames, UINT cMaxNames, UINT* pcNames) override;
    HRESULT GetRefTypeOfImplType(UINT index, HREFTYPE* pRefType) override;
    HRESULT GetImplTypeFlags(UINT index, INT* pImplTypeFlags) override;
    HRESULT GetIDsOfNames(LPOLESTR* rgszNames, UINT cNames, MEMBERID* pMemId) override;
    HRESULT Invoke(void* pvInstance, MEMBERID memid, WORD wFlags, DISPPARAMS* pDispParams, VARIANT* pVarResult,
                   EXCEPINFO* pExcepInfo, UINT* puArgErr) override;
    HRESULT GetDocumentation(MEMBERID memid, BSTR* pBstrName, BSTR* pBstrDocString, DWORD* pdwHelpContext,
                             BSTR* pBstrHelpFile) override;
    HRESULT GetDllEntry(MEMBERID, INVOKEKIND, BSTR*, BSTR*, WORD*) override { return TYPE_E_BADMODULEKIND; }
    HRESULT GetRefTypeInfo(HREFTYPE hRefType, ITypeInfo** ppTInfo) override;
    HRESULT AddressOfMember(MEMBERID, INVOKEKIND, void** ppv) override;
    HRESULT CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppvObj) override;
    HRESULT GetMops(MEMBERID, BSTR* pBstrMops) override;
    HRESULT GetContainingTypeLib(ITypeLib** ppTLib, UINT* pIndex) override;
    void ReleaseTypeAttr(TYPEATTR* pTypeAttr) override;
    void ReleaseFuncDesc(FUNCDESC*) override {}
    void ReleaseVarDesc(VARDESC*) override {}

private:
    enum class Kind { enumeration, interface, coclass };
    struct Function {
        FUNCDESC desc{};
        std::vector<ELEMDESC> params;
        std::deque<TYPEDESC> nested;  // what the TYPEDESCs above point at
    };
    struct Constant {
        VARDESC desc{};
        VARIANT value{};
    };

    void buildFunctions();
    void buildConstants();
    // The type of a parameter as the library describes it.
    TYPEDESC typeOf(const DispatchParam& param, std::deque<TYPEDESC>& nested) const;
    const MemberDescription* memberById(MEMBERID id) const;

    ComPtr<TypeLibrary> m_library;
    UINT m_index;
    Kind m_kind;
    const EnumDescription* m_enum = nullptr;
    const InterfaceDescription* m_interface = nullptr;
    const ClassDescription* m_class = nullptr;
    std::vector<std::unique_ptr<Function>> m_functions;
    std::vector<std::unique_ptr<Constant>> m_constants;
};

}  // namespace nuv::com
