// Pointer (out and in/out) parameters of the dispatch invoker, with the
// same load / get / finish protocol as DispatchInArgs.h.
#pragma once

#include "platform/com/DispatchInArgs.h"

#include <cstring>

namespace nuv::com::detail {

// A local out-value that may start as the caller's value.  The initial
// value is either borrowed (the caller's VARIANT still owns it) or owned by
// the slot; whatever the member puts in its place is owned by the slot.
// A member that reads an in/out argument hands back through it only a value
// other than the one it received, so an unchanged slot means "left alone".
template <class V, class Ops>
class OwnedSlot {
public:
    OwnedSlot() = default;
    OwnedSlot(const OwnedSlot&) = delete;
    OwnedSlot& operator=(const OwnedSlot&) = delete;
    ~OwnedSlot() { release(); }

    // Drops whatever the slot held and begins again with both fields on the same value, which is
    // how a later replacement is noticed. Pass owned as true only when the slot must free the
    // initial value itself.
    void start(V initial, bool owned)
    {
        release();
        m_value = m_initial = initial;
        m_initialOwned = owned;
    }
    V* pointer() { return &m_value; }
    V value() const { return m_value; }
    // A plain comparison of pointers. A slot that starts null and stays null also counts as
    // unchanged, so callers test whether the argument was read at all before relying on this.
    bool unchanged() const { return m_value == m_initial; }

    // The value with ownership of its own for the receiver (a copy when it
    // is still the borrowed initial value); the slot lets go of it.
    V take()
    {
        // Three cases. A borrowed initial value is copied, since its owner keeps the original. An
        // owned initial value is handed over and its flag cleared, so release does not free it
        // again. A replacement is handed over as it is, while an owned initial value it displaced
        // stays behind for the destructor to free.
        V out{};
        if (m_value == m_initial && !m_initialOwned) {
            out = m_value ? Ops::copy(m_value) : V{};
        } else {
            out = m_value;
            if (m_value == m_initial)
                m_initialOwned = false;
        }
        m_value = V{};
        return out;
    }

private:
    void release()
    {
        // Frees the current value if the member put it there or if it is the owned initial value.
        // A borrowed value that is still in place belongs to the caller and is skipped.
        if (m_value && (m_value != m_initial || m_initialOwned))
            Ops::free(m_value);
        // An owned initial value that was replaced is a second thing to free. The comparison with
        // m_value keeps a value that is both current and initial from being freed twice.
        if (m_initialOwned && m_initial && m_initial != m_value)
            Ops::free(m_initial);
        m_value = m_initial = V{};
        m_initialOwned = false;
    }

    V m_value{};
    V m_initial{};
    bool m_initialOwned = false;
};

// The in/out rule for the caller's storage: the new value (which carries
// its own ownership) is stored first and the value it replaces freed after,
// so replacing an object by itself never drops its last reference early.
template <class Ops, class V>
void replaceStored(V* storage, V value)
{
    const V old = *storage;
    *storage = value;
    if (old)
        Ops::free(old);
}

// Moves value into the target bit by bit, so its string, array or reference belongs to the target
// afterwards and the caller of this function must not clear it. The old contents are cleared last,
// from a copy.
inline void replaceVariant(VARIANT* target, const VARIANT& value)
{
    VARIANT old = *target;
    *target = value;
    VariantClear(&old);
}

struct BstrOps {
    // Copies by stored length rather than up to a terminator, so embedded null characters survive.
    static BSTR copy(BSTR s) { return SysAllocStringLen(s, SysStringLen(s)); }
    static void free(BSTR s) { SysFreeString(s); }
};
struct ArrayOps {
    static SAFEARRAY* copy(SAFEARRAY* a)
    {
        SAFEARRAY* out = nullptr;
        return SUCCEEDED(SafeArrayCopy(a, &out)) ? out : nullptr;
    }
    static void free(SAFEARRAY* a) { SafeArrayDestroy(a); }
};
// A copy of an interface pointer is one more reference to the same object. Neither function tests
// for null; OwnedSlot and replaceStored do that before calling them.
template <class T>
struct InterfaceOps {
    static T* copy(T* p)
    {
        p->AddRef();
        return p;
    }
    static void free(T* p) { p->Release(); }
};

// Where an out-value goes after the call.
enum class OutTarget { local, variant, storage };

// Numbers and other scalars: load decides where the result will go, the member writes to m_value
// through get, and finish carries it to the caller. Because the member only sees the local, a
// failed call leaves the caller's variable as it was.
template <class T, VARTYPE ShortVt>
    requires isScalar<T>
class Arg<T*, ShortVt> {
public:
    static constexpr bool isOut = true;
    HRESULT load(VARIANT* arg, bool reads)
    {
        // Without an argument the target stays local and the value zero, so the member still gets
        // a valid address to write to.
        if (!arg)
            return S_OK;
        if (arg->vt == (VT_BYREF | VT_VARIANT)) {
            if (!arg->pvarVal)
                return E_POINTER;
            m_target = OutTarget::variant;
            m_variant = arg->pvarVal;
            if (reads)
                startFrom(*m_variant);  // an unusable value starts the local at zero
            return S_OK;
        }
        if (arg->vt & VT_BYREF) {
            // Leaves the type of the storage itself: VT_BYREF|VT_I4 (0x4003) becomes VT_I4 (3).
            const VARTYPE vt = arg->vt & ~VT_BYREF;
            if (!acceptsReference<T, ShortVt>(vt))
                return DISP_E_TYPEMISMATCH;
            if (!arg->byref)
                return E_POINTER;
            m_target = OutTarget::storage;
            m_storage = arg->byref;
            // The address is untyped, so finish needs the caller's own type to store the value
            // correctly.
            m_storageVt = vt;
            if (reads)
                startFrom(*arg);
            return S_OK;
        }
        // For a by-value argument a conversion error is returned and ends the load, unlike the
        // VARIANT reference above, where it only means starting at zero.
        if (!reads || holdsNothing(*arg))
            return S_OK;
        return toScalar<T, ShortVt>(*arg, m_value);
    }
    T* get() { return &m_value; }
    void finish(bool succeeded, VARIANT* result)
    {
        if (!succeeded)
            return;
        switch (m_target) {
        case OutTarget::variant: {
            VARIANT out{};
            setScalar<T, ShortVt>(out, m_value);
            replaceVariant(m_variant, out);
            break;
        }
        case OutTarget::storage:
            storeScalar(m_storageVt, m_storage, m_value);
            break;
        // A by-value or omitted argument has no storage to write back to, so the value becomes the
        // call's result if the caller asked for one.
        default:
            if (result)
                setScalar<T, ShortVt>(*result, m_value);
            break;
        }
    }

private:
    void startFrom(const VARIANT& arg)
    {
        VARIANT view;
        // Converts into a temporary, so a conversion that fails halfway cannot leave a partial
        // value in m_value.
        T value{};
        // The inner parentheses around toScalar keep the comma between its template arguments from
        // splitting the argument list where SUCCEEDED is a macro.
        if (SUCCEEDED(valueView(arg, view)) && !holdsNothing(view) && SUCCEEDED((toScalar<T, ShortVt>(view, value))))
            m_value = value;
    }

    T m_value{};
    OutTarget m_target = OutTarget::local;
    VARIANT* m_variant = nullptr;
    void* m_storage = nullptr;
    VARTYPE m_storageVt = VT_EMPTY;
};

// Strings: the caller's BSTR is borrowed where possible and only a converted one is owned by the
// slot. On success finish replaces the caller's string if the member changed it, or if the
// argument was not read at all.
template <VARTYPE ShortVt>
class Arg<BSTR*, ShortVt> {
public:
    static constexpr bool isOut = true;
    HRESULT load(VARIANT* arg, bool reads)
    {
        m_reads = reads;
        if (!arg)
            return S_OK;
        if (arg->vt == (VT_BYREF | VT_BSTR)) {
            if (!arg->pbstrVal)
                return E_POINTER;
            // The slot borrows the string: the caller's variable goes on owning it until
            // replaceStored swaps it in finish.
            m_target = OutTarget::storage;
            m_storage = arg->pbstrVal;
            if (reads)
                m_slot.start(*m_storage, false);
            return S_OK;
        }
        if (arg->vt == (VT_BYREF | VT_VARIANT)) {
            if (!arg->pvarVal)
                return E_POINTER;
            m_target = OutTarget::variant;
            m_variant = arg->pvarVal;
            if (reads)
                startFrom(*m_variant);  // an unusable value starts the local empty
            return S_OK;
        }
        if (arg->vt & VT_BYREF)
            return DISP_E_TYPEMISMATCH;
        // A by-value argument that the member does not read is accepted whatever its type, because
        // it is never converted.
        return reads ? startFrom(*arg) : S_OK;
    }
    BSTR* get() { return m_slot.pointer(); }
    void finish(bool succeeded, VARIANT* result)
    {
        if (!succeeded)
            return;
        // A null string is still reported as VT_BSTR, where null stands for the empty string. If
        // the string is the caller's own, take copies it, so the result never shares a BSTR with
        // an argument. Without a result the slot's destructor does the cleanup.
        if (m_target == OutTarget::local) {
            if (result) {
                result->vt = VT_BSTR;
                result->bstrVal = m_slot.take();
            }
            return;
        }
        // The m_reads test matters for pure out arguments: their slot starts null, so a member
        // that leaves null looks unchanged, yet the caller's old string must still be replaced by
        // null.
        if (m_reads && m_slot.unchanged())
            return;  // still the caller's own string
        BSTR out = m_slot.take();
        if (m_target == OutTarget::storage) {
            replaceStored<BstrOps>(m_storage, out);
        } else {
            VARIANT value{};
            value.vt = VT_BSTR;
            value.bstrVal = out;
            replaceVariant(m_variant, value);
        }
    }

private:
    HRESULT startFrom(const VARIANT& arg)
    {
        VARIANT view;
        HRESULT hr = valueView(arg, view);
        // An empty value passes on the success code with the slot still null; only a real failure
        // reaches the caller as an error.
        if (FAILED(hr) || holdsNothing(view))
            return hr;
        if (view.vt == VT_BSTR) {
            m_slot.start(view.bstrVal, false);
            return S_OK;
        }
        VARIANT converted;
        hr = convert(view, VT_BSTR, converted);
        // The converted string passes to the slot as owned, so the local VARIANT must not be
        // cleared here. A VT_I4 argument takes this path, a VT_BSTR one the borrowed path above.
        if (SUCCEEDED(hr))
            m_slot.start(converted.bstrVal, true);
        return hr;
    }

    OwnedSlot<BSTR, BstrOps> m_slot;
    OutTarget m_target = OutTarget::local;
    bool m_reads = true;
    BSTR* m_storage = nullptr;
    VARIANT* m_variant = nullptr;
};

// A VARIANT local: it starts as a bitwise copy of the caller's value
// (borrowed from a VARIANT variable, owned when copied from a by-value
// argument); the member overwrites it without clearing what it received.
template <VARTYPE ShortVt>
class Arg<VARIANT*, ShortVt> {
public:
    static constexpr bool isOut = true;
    Arg()
    {
        VariantInit(&m_local);
        VariantInit(&m_initial);
    }
    Arg(const Arg&) = delete;
    ~Arg()
    {
        // Different bits mean the member stored a value that finish did not hand on, for example
        // because the call failed. It is cleared apart from the initial copy, which may need
        // clearing as well.
        if (changed())
            VariantClear(&m_local);
        if (m_initialOwned)
            VariantClear(&m_initial);
    }
    HRESULT load(VARIANT* arg, bool reads)
    {
        m_reads = reads;
        if (!arg)
            return S_OK;
        if (arg->vt == (VT_BYREF | VT_VARIANT)) {
            if (!arg->pvarVal)
                return E_POINTER;
            m_variant = arg->pvarVal;
            if (reads)
                m_local = m_initial = *m_variant;
            return S_OK;
        }
        if (!reads)
            return S_OK;
        VARIANT view;
        HRESULT hr = valueView(*arg, view);
        // A real copy, so the member works on contents that do not belong to the caller's
        // argument. m_initialOwned is set only once this has succeeded; m_local then shares the
        // same contents without owning them.
        if (SUCCEEDED(hr))
            hr = VariantCopy(&m_initial, &view);
        if (FAILED(hr))
            return hr;
        m_initialOwned = true;
        m_local = m_initial;
        return S_OK;
    }
    VARIANT* get() { return &m_local; }
    void finish(bool succeeded, VARIANT* result)
    {
        if (!succeeded)
            return;
        if (m_variant) {
            // An argument that was not read is replaced even when the member left it VT_EMPTY. One
            // that was read is replaced only if its bits differ; otherwise clearing the old value
            // would free the very contents just stored.
            if (!m_reads || changed()) {
                replaceVariant(m_variant, m_local);
                // The caller now owns the contents. Making the local equal to the initial value
                // again stops the destructor from clearing them.
                forgetLocal();
            }
        } else if (result) {
            *result = m_local;
            if (!changed())
                m_initialOwned = false;  // the copy is the caller's now
            forgetLocal();
        }
    }

private:
    // Compares bits, not meaning: a new string with the same text is a change because its pointer
    // differs.
    bool changed() const { return std::memcmp(&m_local, &m_initial, sizeof(VARIANT)) != 0; }
    void forgetLocal() { m_local = m_initial; }

    VARIANT m_local;
    VARIANT m_initial;
    bool m_initialOwned = false;
    bool m_reads = true;
    VARIANT* m_variant = nullptr;
};

// Interface pointers: an object is borrowed when the caller's storage already has the member's
// type, and otherwise obtained through QueryInterface as a reference of the slot's own.
template <class T, VARTYPE ShortVt>
    requires isInterface<T>
class Arg<T**, ShortVt> {
public:
    static constexpr bool isOut = true;
    HRESULT load(VARIANT* arg, bool reads)
    {
        m_reads = reads;
        if (!arg)
            return S_OK;
        const VARTYPE vt = arg->vt;
        if (vt == (VT_BYREF | VT_DISPATCH) || vt == (VT_BYREF | VT_UNKNOWN)) {
            if (!arg->byref)
                return E_POINTER;
            m_target = OutTarget::storage;
            // The whole argument is kept because finish needs both its type, to choose between
            // IDispatch and IUnknown storage, and its address.
            m_reference = *arg;
            if (!reads)
                return S_OK;
            IUnknown* held = vt == (VT_BYREF | VT_DISPATCH) ? *arg->ppdispVal : *arg->ppunkVal;
            if constexpr (std::is_same_v<T, IDispatch> || std::is_same_v<T, IUnknown>) {
                if (vt == (std::is_same_v<T, IDispatch> ? (VT_BYREF | VT_DISPATCH) : (VT_BYREF | VT_UNKNOWN))) {
                    m_slot.start(*reinterpret_cast<T**>(arg->byref), false);  // already the member's type: borrowed
                    return S_OK;
                }
            }
            // The outcome is ignored on purpose of the protocol: a null object, or one without
            // interface T, starts the local null. If the member leaves it null, finish sees no
            // change and the caller's object stays.
            startFrom(held);
            return S_OK;
        }
        if (vt == (VT_BYREF | VT_VARIANT)) {
            if (!arg->pvarVal)
                return E_POINTER;
            m_target = OutTarget::variant;
            m_variant = arg->pvarVal;
            VARIANT view;
            if (reads && SUCCEEDED(valueView(*m_variant, view)) && holdsInterface(view))
                startFrom(interfaceOf(view));  // another object starts the local null
            return S_OK;
        }
        if (vt & VT_BYREF)
            return DISP_E_TYPEMISMATCH;
        if (!reads || holdsNothing(*arg))
            return S_OK;
        if (!holdsInterface(*arg))
            return DISP_E_TYPEMISMATCH;
        IUnknown* object = interfaceOf(*arg);
        // By value a null object is fine and starts the local null, but an object that does not
        // offer interface T is a type mismatch.
        return !object || startFrom(object) ? S_OK : DISP_E_TYPEMISMATCH;
    }
    T** get() { return m_slot.pointer(); }
    void finish(bool succeeded, VARIANT* result)
    {
        if (!succeeded)
            return;
        if (m_target == OutTarget::local) {
            if (result)
                setInterface(*result, m_slot.take());
            return;
        }
        if (m_reads && m_slot.unchanged())
            return;  // the caller's own object stays where it is
        VARIANT out;
        setInterface(out, m_slot.take());
        if (m_target == OutTarget::variant) {
            replaceVariant(m_variant, out);
            return;
        }
        // VT_BYREF|VT_DISPATCH or VT_BYREF|VT_UNKNOWN storage of the caller.
        if (m_reference.vt == (VT_BYREF | VT_DISPATCH)) {
            IDispatch* replacement = nullptr;
            if (out.vt == VT_DISPATCH) {
                // The reference gained from take moves into the caller's storage as it is, with no
                // extra AddRef or Release.
                replacement = out.pdispVal;
            } else if (out.punkVal) {
                // The storage holds an IDispatch pointer, so another interface must be asked for
                // it. QueryInterface adds its own reference and the one from take is released
                // after it. An object without IDispatch leaves replacement null, and null is what
                // gets stored.
                out.punkVal->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&replacement));
                out.punkVal->Release();
            }
            replaceStored<InterfaceOps<IDispatch>>(m_reference.ppdispVal, replacement);
        } else {
            replaceStored<InterfaceOps<IUnknown>>(m_reference.ppunkVal, interfaceOf(out));
        }
    }

private:
    // QueryInterface returns a counted reference, so the slot starts as its owner. The last test
    // also turns away an object that reports success but delivers null.
    bool startFrom(IUnknown* object)
    {
        T* typed = nullptr;
        if (!object || FAILED(object->QueryInterface(T::iid(), reinterpret_cast<void**>(&typed))) || !typed)
            return false;
        m_slot.start(typed, true);
        return true;
    }

    OwnedSlot<T*, InterfaceOps<T>> m_slot;
    OutTarget m_target = OutTarget::local;
    bool m_reads = true;
    VARIANT* m_variant = nullptr;
    VARIANT m_reference{};  // the caller's VT_BYREF interface argument
};

// Arrays: the caller's array is borrowed during the call, and the element type is remembered so
// that a VARIANT made from the result can be tagged with it.
template <VARTYPE ShortVt>
class Arg<SAFEARRAY**, ShortVt> {
public:
    static constexpr bool isOut = true;
    HRESULT load(VARIANT* arg, bool reads)
    {
        m_reads = reads;
        if (!arg)
            return S_OK;
        if (arg->vt == (VT_BYREF | VT_VARIANT)) {
            if (!arg->pvarVal)
                return E_POINTER;
            m_target = OutTarget::variant;
            m_variant = arg->pvarVal;
            VARIANT view;
            if (reads && SUCCEEDED(valueView(*m_variant, view)) && (view.vt & VT_ARRAY))
                start(view);
            return S_OK;
        }
        if ((arg->vt & VT_BYREF) && (arg->vt & VT_ARRAY)) {
            if (!arg->pparray)
                return E_POINTER;
            m_target = OutTarget::storage;
            m_storage = arg->pparray;
            m_elementVt = arg->vt & VT_TYPEMASK;
            if (reads)
                m_slot.start(*m_storage, false);
            return S_OK;
        }
        if (arg->vt & VT_BYREF)
            return DISP_E_TYPEMISMATCH;
        if (arg->vt & VT_ARRAY) {
            if (reads)
                start(*arg);
        } else if (!holdsNothing(*arg)) {
            // Checked even if the member does not read the argument: a by-value argument must be
            // an array or hold nothing.
            return DISP_E_TYPEMISMATCH;
        }
        return S_OK;
    }
    SAFEARRAY** get() { return m_slot.pointer(); }
    void finish(bool succeeded, VARIANT* result)
    {
        if (!succeeded)
            return;
        // The local target is left out because its result has to be delivered even when the member
        // changed nothing; take then makes a copy of the borrowed array.
        if (m_target != OutTarget::local && m_reads && m_slot.unchanged())
            return;  // still the caller's own array
        if (m_target == OutTarget::storage) {
            replaceStored<ArrayOps>(m_storage, m_slot.take());
            return;
        }
        if (m_target == OutTarget::local && !result)
            return;
        SAFEARRAY* out = m_slot.take();
        VARIANT value{};
        // A null array is reported as VT_EMPTY rather than as an array type with no array behind
        // it.
        value.vt = out ? static_cast<VARTYPE>(VT_ARRAY | arrayElementType(out, m_elementVt)) : static_cast<VARTYPE>(VT_EMPTY);
        value.parray = out;
        if (m_target == OutTarget::variant)
            replaceVariant(m_variant, value);
        else
            *result = value;
    }

private:
    void start(const VARIANT& view)
    {
        m_slot.start(view.parray, false);
        // Strips the flags from the type: VT_ARRAY|VT_I4 (0x2003) leaves VT_I4 (3).
        m_elementVt = view.vt & VT_TYPEMASK;
    }

    OwnedSlot<SAFEARRAY*, ArrayOps> m_slot;
    OutTarget m_target = OutTarget::local;
    bool m_reads = true;
    SAFEARRAY** m_storage = nullptr;
    VARIANT* m_variant = nullptr;
    VARTYPE m_elementVt = VT_UI1;
};

}  // namespace nuv::com::detail
