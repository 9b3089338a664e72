// The in-process class table: CLSID -> factory function.  CoCreateInstance
// and CoGetClassObject look classes up here; the server registers its classes
// from static initialisers, so instance() is safe to call at any time.
// Thread-safe; a factory runs without the table's lock held, so it may create
// further objects itself.
#pragma once

#include <nuv/ComInterfaces.h>

#include <mutex>
#include <vector>

namespace nuv::com {

// Creates a new object and answers riid on it (*ppv set, or null on failure).
using ClassFactoryFn = HRESULT (*)(REFIID riid, void** ppv);

class ClassTable {
public:
    static ClassTable& instance();

    // Registering a class again replaces its factory.
    void registerClass(REFCLSID clsid, ClassFactoryFn factory);
    void unregisterClass(REFCLSID clsid);
    // REGDB_E_CLASSNOTREG for an unknown class, the injected failure if one is set.
    HRESULT create(REFCLSID clsid, REFIID riid, void** ppv);

    // Tests: creating clsid fails with hr (a failure code) until cleared.
    // A success code clears the injection for that class.
    void setCreationFailure(REFCLSID clsid, HRESULT hr);
    void clearCreationFailures();

    bool isRegistered(REFCLSID clsid) const;

private:
    ClassTable() = default;

    struct Entry {
        CLSID clsid;
        ClassFactoryFn factory;
    };
    struct Failure {
        CLSID clsid;
        HRESULT hr;
    };

    mutable std::mutex m_mutex;
    std::vector<Entry> m_classes;
    std::vector<Failure> m_failures;
};

}  // namespace nuv::com
