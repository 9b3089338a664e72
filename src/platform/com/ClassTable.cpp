/*
 * Resolves a CLSID to a factory and runs it, for direct creation and through class objects.
 * CoCreateInstance and CoGetClassObject reject contexts without an in-process flag, then ask the
 * table; a class it doesn't list goes to classObjectFromRegistry. For a listed class both routes
 * end in create(), so an injected failure reaches a caller holding a class object as well. One
 * mutex guards the class list and the failure list.
 */
#include "platform/com/ClassTable.h"

#include "platform/com/ComObject.h"
#include "platform/com/RegisteredServers.h"

#include <algorithm>

namespace nuv::com {

ClassTable& ClassTable::instance()
{
    // Never destroyed: objects released during static destruction may still create others.
    static ClassTable* table = new ClassTable;
    return *table;
}

void ClassTable::registerClass(REFCLSID clsid, ClassFactoryFn factory)
{
    std::lock_guard lock(m_mutex);
    // Replacing in place keeps one entry per CLSID, which create() and unregisterClass() can then
    // treat as the whole registration.
    for (Entry& entry : m_classes) {
        if (entry.clsid == clsid) {
            entry.factory = factory;
            return;
        }
    }
    m_classes.push_back({clsid, factory});
}

void ClassTable::unregisterClass(REFCLSID clsid)
{
    std::lock_guard lock(m_mutex);
    std::erase_if(m_classes, [&](const Entry& e) { return e.clsid == clsid; });
}

HRESULT ClassTable::create(REFCLSID clsid, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    ClassFactoryFn factory = nullptr;
    {
        // The lock covers only the lookup. The factory pointer is copied out because the mutex is
        // not recursive: a factory that creates another listed class would lock it again on the
        // same thread.
        std::lock_guard lock(m_mutex);
        // Failures are searched first, so an injected code wins even over a class that is
        // registered.
        for (const Failure& failure : m_failures)
            if (failure.clsid == clsid)
                return failure.hr;
        for (const Entry& entry : m_classes)
            if (entry.clsid == clsid)
                factory = entry.factory;
    }
    if (!factory)
        return REGDB_E_CLASSNOTREG;
    const HRESULT hr = factory(riid, ppv);
    // Whatever a failing factory left in *ppv, the caller sees null.
    if (FAILED(hr))
        *ppv = nullptr;
    return hr;
}

void ClassTable::setCreationFailure(REFCLSID clsid, HRESULT hr)
{
    std::lock_guard lock(m_mutex);
    // The old entry goes first, so a class has at most one failure and the newest code is the one
    // create() finds.
    std::erase_if(m_failures, [&](const Failure& f) { return f.clsid == clsid; });
    if (FAILED(hr))
        m_failures.push_back({clsid, hr});
}

void ClassTable::clearCreationFailures()
{
    std::lock_guard lock(m_mutex);
    m_failures.clear();
}

bool ClassTable::isRegistered(REFCLSID clsid) const
{
    std::lock_guard lock(m_mutex);
    return std::any_of(m_classes.begin(), m_classes.end(), [&](const Entry& e) { return e.clsid == clsid; });
}

namespace {

bool inProcess(DWORD context)
{
    // One matching bit is enough: CLSCTX_ALL passes, CLSCTX_LOCAL_SERVER alone does not.
    return (context & (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER)) != 0;
}

// The class object of one registered class.  Its server locks count as live
// objects, so the module stays loaded while a host holds a lock.
class ClassObject final : public ComObject<ClassObject, IClassFactory> {
public:
    explicit ClassObject(const CLSID& clsid) : m_clsid(clsid) {}

    HRESULT CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppvObject) override
    {
        if (!ppvObject)
            return E_POINTER;
        *ppvObject = nullptr;
        if (pUnkOuter)
            return CLASS_E_NOAGGREGATION;
        return ClassTable::instance().create(m_clsid, riid, ppvObject);
    }

    HRESULT LockServer(BOOL fLock) override
    {
        if (fLock)
            liveObjectCount().fetch_add(1, std::memory_order_relaxed);
        else
            liveObjectCount().fetch_sub(1, std::memory_order_relaxed);
        return S_OK;
    }

private:
    // A copy, since the class object can outlive the CLSID its creator passed by reference.
    CLSID m_clsid;
};

}  // namespace
}  // namespace nuv::com

using nuv::com::ClassTable;

HRESULT CoCreateInstance(REFCLSID rclsid, IUnknown* pUnkOuter, DWORD dwClsContext, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (pUnkOuter)
        return CLASS_E_NOAGGREGATION;
    if (!nuv::com::inProcess(dwClsContext))
        return REGDB_E_CLASSNOTREG;
    if (!ClassTable::instance().isRegistered(rclsid)) {
        ComPtr<IClassFactory> factory;
        if (const HRESULT hr = nuv::com::classObjectFromRegistry(rclsid, IID_IClassFactory, factory.putVoid());
            FAILED(hr))
            return hr;
        return factory->CreateInstance(nullptr, riid, ppv);
    }
    return ClassTable::instance().create(rclsid, riid, ppv);
}

HRESULT CoGetClassObject(REFCLSID rclsid, DWORD dwClsContext, void*, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (!nuv::com::inProcess(dwClsContext))
        return REGDB_E_CLASSNOTREG;
    if (!ClassTable::instance().isRegistered(rclsid))
        return nuv::com::classObjectFromRegistry(rclsid, riid, ppv);
    auto classObject = nuv::com::ClassObject::create(rclsid);
    if (!classObject)
        return E_OUTOFMEMORY;
    // QueryInterface adds the caller's reference. If it fails, the local pointer holds the only
    // one and the class object is deleted on return.
    return classObject->QueryInterface(riid, ppv);
}
