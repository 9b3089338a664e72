// SAFEARRAY: a descriptor (dimensions, element size, lock count, features)
// and a separately allocated data block.
//
// Memory layout of an array made here:
//
//   [ ArrayPrefix (16 bytes, holds the VARTYPE) ][ SAFEARRAY + (cDims - 1) bounds ]
//                                                  ^ the pointer callers hold
//
// The bounds are stored in reverse: rgsabound[0] is the rightmost dimension,
// rgsabound[cDims - 1] the leftmost.  Elements are laid out with the leftmost
// index varying fastest, so resizing the rightmost dimension (Redim) only
// grows or cuts the tail of the data block.
#include "platform/com/VariantConversion.h"

#include <nuv/ComInterfaces.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// Sits directly in front of each descriptor allocated here, so the type is found again by stepping
// back sizeof(ArrayPrefix) bytes from the pointer callers hold. The 16-byte alignment pads the
// small field to a full 16 bytes, which keeps the SAFEARRAY behind it aligned as well.
struct alignas(16) ArrayPrefix {
    VARTYPE vt;
};
static_assert(sizeof(ArrayPrefix) == 16);

// Anything larger is refused rather than attempted: no caller of this library
// needs a single array of more than 4 GiB.
constexpr uint64_t kMaxDataBytes = uint64_t{1} << 32;

// The flags chosen here, not the VARTYPE, later decide how copyElement, releaseElements and
// SafeArrayPutElement treat an element. A type that lands in the default case is copied as raw
// bytes and nothing is released for it. FADF_HAVEVARTYPE is in every result because
// allocateDescriptor writes the prefix that the flag promises.
USHORT featuresOf(VARTYPE vt)
{
    switch (vt) {
    case VT_BSTR:
        return FADF_HAVEVARTYPE | FADF_BSTR;
    case VT_DISPATCH:
        return FADF_HAVEVARTYPE | FADF_DISPATCH;
    case VT_UNKNOWN:
        return FADF_HAVEVARTYPE | FADF_UNKNOWN;
    case VT_VARIANT:
        return FADF_HAVEVARTYPE | FADF_VARIANT;
    default:
        return FADF_HAVEVARTYPE;
    }
}

SAFEARRAYBOUND* boundsOf(SAFEARRAY* psa)
{
    return psa->rgsabound;
}

// Every index of a dimension must be a LONG, its upper bound included.
bool boundFits(const SAFEARRAYBOUND& b)
{
    // Computed in 64 bits so the sum cannot wrap before the test. Lower bound 2147483647 with one
    // element ends at 2147483647 and passes; with two it ends at 2147483648 and fails. An empty
    // dimension ends one below its lower bound.
    const int64_t upper = int64_t{b.lLbound} + b.cElements - 1;
    return upper >= std::numeric_limits<LONG>::min() && upper <= std::numeric_limits<LONG>::max();
}

// Number of elements, or -1 when the product overflows the data limit.
int64_t elementCount(const SAFEARRAYBOUND* bounds, UINT cDims, ULONG cbElements)
{
    uint64_t count = 1;
    for (UINT i = 0; i < cDims; ++i) {
        if (bounds[i].cElements == 0)
            return 0;
        // Dividing the limit instead of multiplying first keeps count from wrapping. For 65536 by
        // 65536, the second pass compares 65536 with 2^32 / 65536 = 65536 and lets the product of
        // 2^32 through.
        if (count > kMaxDataBytes / bounds[i].cElements)
            return -1;
        count *= bounds[i].cElements;
    }
    // Now the limit is applied to bytes: those 2^32 elements pass at one byte each, but at two
    // bytes only 2^31 are allowed and the result is -1.
    if (cbElements == 0 || count > kMaxDataBytes / cbElements)
        return -1;
    return static_cast<int64_t>(count);
}

int64_t elementCount(SAFEARRAY* psa)
{
    return elementCount(boundsOf(psa), psa->cDims, psa->cbElements);
}

bool ownsData(const SAFEARRAY* psa)
{
    // Data with one of these flags lives on a stack, in static storage or inside another object,
    // so it must not reach free or realloc.
    return !(psa->fFeatures & (FADF_AUTO | FADF_STATIC | FADF_EMBEDDED));
}

char* elementAt(SAFEARRAY* psa, int64_t index)
{
    // No bounds check here: index has to come from offsetOf or from a loop that stays below
    // elementCount.
    return static_cast<char*>(psa->pvData) + index * psa->cbElements;
}

// Frees what elements [from, to) own: strings, variants, interface references.
void releaseElements(SAFEARRAY* psa, int64_t from, int64_t to)
{
    if (!psa->pvData)
        return;
    // Each released slot is left blank, so a second pass over it frees nothing. SafeArrayRedim
    // needs this: if its realloc fails, the old bounds still cover the slots already released.
    for (int64_t i = from; i < to; ++i) {
        char* element = elementAt(psa, i);
        if (psa->fFeatures & FADF_BSTR) {
            BSTR* s = reinterpret_cast<BSTR*>(element);
            SysFreeString(*s);
            *s = nullptr;
        } else if (psa->fFeatures & FADF_VARIANT) {
            VariantClear(reinterpret_cast<VARIANT*>(element));
        } else if (psa->fFeatures & (FADF_UNKNOWN | FADF_DISPATCH)) {
            IUnknown** unknown = reinterpret_cast<IUnknown**>(element);
            if (*unknown)
                (*unknown)->Release();
            *unknown = nullptr;
        }
    }
}

SAFEARRAY* allocateDescriptor(VARTYPE vt, UINT cDims)
{
    // Counting from the offset of rgsabound, not from sizeof(SAFEARRAY), gives room for exactly
    // cDims bounds.
    const std::size_t bytes =
        sizeof(ArrayPrefix) + offsetof(SAFEARRAY, rgsabound) + std::size_t{cDims} * sizeof(SAFEARRAYBOUND);
    // Zeroed memory gives a new descriptor no locks and a null pvData, which createStored leaves
    // as it is for an array without elements.
    void* block = std::calloc(1, bytes);
    if (!block)
        return nullptr;
    static_cast<ArrayPrefix*>(block)->vt = vt;
    auto* psa = reinterpret_cast<SAFEARRAY*>(static_cast<char*>(block) + sizeof(ArrayPrefix));
    psa->cDims = static_cast<USHORT>(cDims);
    return psa;
}

void freeDescriptor(SAFEARRAY* psa)
{
    // The heap block starts at the prefix, not at psa, so only a pointer from allocateDescriptor
    // may come here.
    std::free(reinterpret_cast<char*>(psa) - sizeof(ArrayPrefix));
}

// An array whose descriptor and data come from here, with rgsabound already
// in stored (reversed) order.
SAFEARRAY* createStored(VARTYPE vt, USHORT features, ULONG cbElements, UINT cDims, const SAFEARRAYBOUND* stored)
{
    if (cDims == 0 || cDims > std::numeric_limits<USHORT>::max() || cbElements == 0)
        return nullptr;
    for (UINT i = 0; i < cDims; ++i)
        if (!boundFits(stored[i]))
            return nullptr;
    const int64_t count = elementCount(stored, cDims, cbElements);
    if (count < 0)
        return nullptr;
    SAFEARRAY* psa = allocateDescriptor(vt, cDims);
    if (!psa)
        return nullptr;
    psa->fFeatures = features;
    psa->cbElements = cbElements;
    std::memcpy(boundsOf(psa), stored, std::size_t{cDims} * sizeof(SAFEARRAYBOUND));
    if (count > 0) {
        // All-zero bytes are a valid blank for each kind of owning element: a null BSTR, a
        // VT_EMPTY variant, a null interface pointer. New arrays can therefore be read,
        // overwritten or destroyed at once.
        psa->pvData = std::calloc(static_cast<std::size_t>(count), cbElements);
        if (!psa->pvData) {
            freeDescriptor(psa);
            return nullptr;
        }
    }
    return psa;
}

// Offset of the element at rgIndices (leftmost dimension first), or -1.
int64_t offsetOf(SAFEARRAY* psa, const LONG* rgIndices)
{
    const SAFEARRAYBOUND* bounds = boundsOf(psa);
    int64_t offset = 0;
    int64_t stride = 1;
    // Walks the indices from the left while reading the bounds from the back. For a 2 by 3 array
    // with lower bounds 0 and indices (1, 2), the first pass adds 1 * 1 and makes stride 2, the
    // second adds 2 * 2, giving offset 5.
    for (UINT d = 0; d < psa->cDims; ++d) {
        const SAFEARRAYBOUND& b = bounds[psa->cDims - 1 - d];
        const int64_t i = int64_t{rgIndices[d]} - b.lLbound;
        if (i < 0 || i >= int64_t{b.cElements})
            return -1;
        offset += i * stride;
        stride *= b.cElements;
    }
    return offset;
}

// Copies one element with ownership: a new string, a variant copy, a new reference.
HRESULT copyElement(USHORT features, ULONG cbElements, const void* from, void* to)
{
    // Whatever the destination held is overwritten without being released, so it must be blank or
    // uninitialised: SafeArrayCopy passes zeroed slots, SafeArrayGetElement the caller's buffer.
    if (features & FADF_BSTR) {
        const BSTR s = *static_cast<const BSTR*>(from);
        // Copying by length keeps null characters inside the string. A null source stays null, so
        // only a null copy of a non-null source means memory ran out.
        BSTR copy = s ? SysAllocStringLen(s, SysStringLen(s)) : nullptr;
        if (s && !copy)
            return E_OUTOFMEMORY;
        *static_cast<BSTR*>(to) = copy;
    } else if (features & FADF_VARIANT) {
        auto* dest = static_cast<VARIANT*>(to);
        VariantInit(dest);
        return VariantCopy(dest, static_cast<const VARIANT*>(from));
    } else if (features & (FADF_UNKNOWN | FADF_DISPATCH)) {
        IUnknown* unknown = *static_cast<IUnknown* const*>(from);
        if (unknown)
            unknown->AddRef();
        *static_cast<IUnknown**>(to) = unknown;
    } else {
        std::memcpy(to, from, cbElements);
    }
    return S_OK;
}

}  // namespace

SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT cDims, SAFEARRAYBOUND* rgsabound)
{
    const ULONG size = nuv::com::valueSizeOf(vt);
    if (!rgsabound || size == 0 || cDims == 0 || cDims > std::numeric_limits<USHORT>::max())
        return nullptr;
    // Callers pass the leftmost dimension first; the descriptor stores it last.
    SAFEARRAYBOUND reversed[16];
    SAFEARRAYBOUND* stored = reversed;
    void* heap = nullptr;
    if (cDims > 16) {
        heap = std::malloc(std::size_t{cDims} * sizeof(SAFEARRAYBOUND));
        if (!heap)
            return nullptr;
        stored = static_cast<SAFEARRAYBOUND*>(heap);
    }
    for (UINT i = 0; i < cDims; ++i)
        stored[i] = rgsabound[cDims - 1 - i];
    SAFEARRAY* psa = createStored(vt, featuresOf(vt), size, cDims, stored);
    // createStored has copied the bounds by now, so the buffer can go whether or not it succeeded;
    // up to 16 dimensions heap is null and free does nothing.
    std::free(heap);
    return psa;
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lLbound, ULONG cElements)
{
    // SAFEARRAYBOUND holds the element count first and the lower bound second, the reverse of this
    // function's parameters.
    SAFEARRAYBOUND bound{cElements, lLbound};
    return SafeArrayCreate(vt, 1, &bound);
}

HRESULT SafeArrayDestroy(SAFEARRAY* psa)
{
    if (!psa)
        return S_OK;
    if (psa->cLocks > 0)
        return DISP_E_ARRAYISLOCKED;
    // Elements are released before the block that holds them, and the descriptor goes last because
    // the count, flags and data pointer are all read from it.
    if (ownsData(psa)) {
        const int64_t count = elementCount(psa);
        releaseElements(psa, 0, count < 0 ? 0 : count);
        std::free(psa->pvData);
        psa->pvData = nullptr;
    }
    if (ownsData(psa) && (psa->fFeatures & FADF_HAVEVARTYPE))
        freeDescriptor(psa);
    return S_OK;
}

UINT SafeArrayGetDim(SAFEARRAY* psa)
{
    return psa ? psa->cDims : 0;
}

UINT SafeArrayGetElemsize(SAFEARRAY* psa)
{
    return psa ? psa->cbElements : 0;
}

HRESULT SafeArrayGetLBound(SAFEARRAY* psa, UINT nDim, LONG* plLbound)
{
    if (!psa)
        return E_INVALIDARG;
    if (!plLbound)
        return E_POINTER;
    // Dimensions are numbered from 1 at the left, so in a two-dimensional array dimension 1 is
    // rgsabound[1] and dimension 2 is rgsabound[0].
    if (nDim == 0 || nDim > psa->cDims)
        return DISP_E_BADINDEX;
    *plLbound = boundsOf(psa)[psa->cDims - nDim].lLbound;
    return S_OK;
}

HRESULT SafeArrayGetUBound(SAFEARRAY* psa, UINT nDim, LONG* plUbound)
{
    if (!psa)
        return E_INVALIDARG;
    if (!plUbound)
        return E_POINTER;
    if (nDim == 0 || nDim > psa->cDims)
        return DISP_E_BADINDEX;
    // Lower bound 5 with 3 elements gives 7. An empty dimension with lower bound 0 gives -1, so a
    // loop from lower to upper bound does not run.
    const SAFEARRAYBOUND& b = boundsOf(psa)[psa->cDims - nDim];
    *plUbound = static_cast<LONG>(int64_t{b.lLbound} + b.cElements - 1);
    return S_OK;
}

HRESULT SafeArrayGetVartype(SAFEARRAY* psa, VARTYPE* pvt)
{
    if (!psa)
        return E_INVALIDARG;
    if (!pvt)
        return E_POINTER;
    // The prefix may be read only when the flag says it exists; otherwise the type is inferred
    // from the element flags, and plain data without them has no answer.
    if (psa->fFeatures & FADF_HAVEVARTYPE)
        *pvt = reinterpret_cast<ArrayPrefix*>(reinterpret_cast<char*>(psa) - sizeof(ArrayPrefix))->vt;
    else if (psa->fFeatures & FADF_BSTR)
        *pvt = VT_BSTR;
    else if (psa->fFeatures & FADF_UNKNOWN)
        *pvt = VT_UNKNOWN;
    else if (psa->fFeatures & FADF_DISPATCH)
        *pvt = VT_DISPATCH;
    else if (psa->fFeatures & FADF_VARIANT)
        *pvt = VT_VARIANT;
    else
        return E_INVALIDARG;
    return S_OK;
}

HRESULT SafeArrayLock(SAFEARRAY* psa)
{
    if (!psa)
        return E_INVALIDARG;
    // The count stops at 65535 instead of wrapping to 0, which would make a locked array look free
    // to SafeArrayDestroy and SafeArrayRedim.
    if (psa->cLocks >= 0xFFFF)
        return E_UNEXPECTED;
    ++psa->cLocks;
    return S_OK;
}

HRESULT SafeArrayUnlock(SAFEARRAY* psa)
{
    if (!psa)
        return E_INVALIDARG;
    if (psa->cLocks == 0)
        return E_UNEXPECTED;
    --psa->cLocks;
    return S_OK;
}

HRESULT SafeArrayAccessData(SAFEARRAY* psa, void** ppvData)
{
    if (!psa)
        return E_INVALIDARG;
    if (!ppvData)
        return E_POINTER;
    // The lock stays held on success, so the pointer remains valid until the matching
    // SafeArrayUnaccessData. An array without elements succeeds with a null pointer.
    const HRESULT hr = SafeArrayLock(psa);
    if (FAILED(hr))
        return hr;
    *ppvData = psa->pvData;
    return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* psa)
{
    return SafeArrayUnlock(psa);
}

HRESULT SafeArrayGetElement(SAFEARRAY* psa, LONG* rgIndices, void* pv)
{
    if (!psa || !rgIndices)
        return E_INVALIDARG;
    if (!pv)
        return E_POINTER;
    const int64_t offset = offsetOf(psa, rgIndices);
    if (offset < 0)
        return DISP_E_BADINDEX;
    // AddRef or a variant copy can run foreign code; while the lock is held, SafeArrayDestroy and
    // SafeArrayRedim refuse to pull the element away.
    HRESULT hr = SafeArrayLock(psa);
    if (FAILED(hr))
        return hr;
    hr = copyElement(psa->fFeatures, psa->cbElements, elementAt(psa, offset), pv);
    SafeArrayUnlock(psa);
    return hr;
}

// pv is the value itself for strings and interfaces, a pointer to it otherwise.
HRESULT SafeArrayPutElement(SAFEARRAY* psa, LONG* rgIndices, void* pv)
{
    if (!psa || !rgIndices)
        return E_INVALIDARG;
    const int64_t offset = offsetOf(psa, rgIndices);
    if (offset < 0)
        return DISP_E_BADINDEX;
    // Null is a legal value for a string or interface slot, but for other kinds pv is an address
    // to read from.
    if (!pv && !(psa->fFeatures & (FADF_BSTR | FADF_UNKNOWN | FADF_DISPATCH)))
        return E_INVALIDARG;
    HRESULT hr = SafeArrayLock(psa);
    if (FAILED(hr))
        return hr;
    char* element = elementAt(psa, offset);
    if (psa->fFeatures & FADF_BSTR) {
        const auto s = static_cast<BSTR>(pv);
        // The copy is made before the old string is freed, so a failed allocation leaves the
        // element unchanged and pv may even be the string stored there.
        BSTR copy = s ? SysAllocStringLen(s, SysStringLen(s)) : nullptr;
        if (s && !copy) {
            hr = E_OUTOFMEMORY;
        } else {
            SysFreeString(*reinterpret_cast<BSTR*>(element));
            *reinterpret_cast<BSTR*>(element) = copy;
        }
    } else if (psa->fFeatures & FADF_VARIANT) {
        hr = VariantCopy(reinterpret_cast<VARIANT*>(element), static_cast<const VARIANT*>(pv));
    } else if (psa->fFeatures & (FADF_UNKNOWN | FADF_DISPATCH)) {
        auto* fresh = static_cast<IUnknown*>(pv);
        // Taking the new reference before dropping the old one matters when both are the same
        // object: the reverse order could destroy it in between.
        if (fresh)
            fresh->AddRef();
        IUnknown*& slot = *reinterpret_cast<IUnknown**>(element);
        if (slot)
            slot->Release();
        slot = fresh;
    } else {
        std::memcpy(element, pv, psa->cbElements);
    }
    SafeArrayUnlock(psa);
    return hr;
}

HRESULT SafeArrayCopy(SAFEARRAY* psa, SAFEARRAY** ppsaOut)
{
    if (!ppsaOut)
        return E_POINTER;
    *ppsaOut = nullptr;
    if (!psa)
        return S_OK;
    VARTYPE vt = VT_EMPTY;
    if (FAILED(SafeArrayGetVartype(psa, &vt)))
        vt = VT_EMPTY;
    // The copy is on the heap wherever the source lives. If a storage flag were carried over,
    // ownsData would be false and SafeArrayDestroy would free nothing.
    const USHORT features = static_cast<USHORT>(
        (psa->fFeatures & ~(FADF_AUTO | FADF_STATIC | FADF_EMBEDDED | FADF_FIXEDSIZE)) | FADF_HAVEVARTYPE);
    // The source bounds are already in stored order; going through SafeArrayCreate would reverse
    // them.
    SAFEARRAY* copy = createStored(vt, features, psa->cbElements, psa->cDims, boundsOf(psa));
    if (!copy)
        return E_OUTOFMEMORY;
    const int64_t count = elementCount(psa);
    if (count > 0 && !psa->pvData) {
        SafeArrayDestroy(copy);
        return E_INVALIDARG;
    }
    for (int64_t i = 0; i < count; ++i) {
        const HRESULT hr = copyElement(features, psa->cbElements, elementAt(psa, i), elementAt(copy, i));
        if (FAILED(hr)) {
            // Elements not reached yet are still zero, so destroying the partial copy releases
            // only what was really copied.
            SafeArrayDestroy(copy);
            return hr;
        }
    }
    *ppsaOut = copy;
    return S_OK;
}

HRESULT SafeArrayRedim(SAFEARRAY* psa, SAFEARRAYBOUND* psaboundNew)
{
    if (!psa || !psaboundNew)
        return E_INVALIDARG;
    if (psa->cLocks > 0 || (psa->fFeatures & FADF_FIXEDSIZE) || !ownsData(psa))
        return DISP_E_ARRAYISLOCKED;
    if (!boundFits(*psaboundNew))
        return E_INVALIDARG;
    SAFEARRAYBOUND* bounds = boundsOf(psa);
    const int64_t oldCount = elementCount(psa);
    if (oldCount < 0)
        return E_UNEXPECTED;
    // The element count of the other dimensions times the new rightmost one.
    const uint64_t limit = kMaxDataBytes / psa->cbElements;
    uint64_t others = 1;
    // Capping at limit + 1 keeps the product within 64 bits yet still too large to pass the next
    // test. With one-byte elements the cap is 2^32 + 1, and times the largest 32-bit count that is
    // 2^64 - 1.
    for (UINT i = 1; i < psa->cDims && others != 0; ++i)
        others = bounds[i].cElements == 0 ? 0 : std::min(others * bounds[i].cElements, limit + 1);
    if (psaboundNew->cElements != 0 && others > limit / psaboundNew->cElements)
        return E_OUTOFMEMORY;
    const auto newCount = static_cast<int64_t>(others * psaboundNew->cElements);
    // The tail has to be released while it still exists, because realloc may discard it.
    if (newCount < oldCount)
        releaseElements(psa, newCount, oldCount);
    if (newCount != oldCount) {
        if (newCount == 0) {
            std::free(psa->pvData);
            psa->pvData = nullptr;
        } else {
            void* grown = std::realloc(psa->pvData, static_cast<std::size_t>(newCount) * psa->cbElements);
            if (!grown)
                return E_OUTOFMEMORY;  // the cut elements are already released; the rest stays valid
            psa->pvData = grown;
            // realloc leaves the added bytes undefined, and a stray value there would later be
            // freed as a string or interface.
            if (newCount > oldCount)
                std::memset(elementAt(psa, oldCount), 0, static_cast<std::size_t>(newCount - oldCount) * psa->cbElements);
        }
    }
    // Written only after all failure exits, so the bounds never claim more elements than the block
    // holds.
    bounds[0] = *psaboundNew;
    return S_OK;
}
