/*
 * Exercises the process-wide class table both directly and through CoCreateInstance and
 * CoGetClassObject, which must see the same registrations and injected failures. The fixture
 * registers one class before a test and afterwards removes it along with injected failures,
 * because the table is a singleton and its state would leak into the next test. Live object counts
 * taken around the calls show that creations, refused or not, leave no object behind. The last
 * test uses no table: it checks that apartment initialisation is counted per thread.
 */
#include "ValueObject.h"

#include "platform/com/ClassTable.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using nuv::com::ClassTable;

namespace {

constexpr CLSID kValueClass = {0x6A1F0C11, 0x2B3C, 0x4D5E, {0x81, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}};
// Differs from kValueClass only in the last byte, so a lookup has to compare the whole CLSID to
// tell them apart.
constexpr CLSID kUnknownClass = {0x6A1F0C11, 0x2B3C, 0x4D5E, {0x81, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02}};

HRESULT createValueObject(REFIID riid, void** ppv)
{
    // The local pointer gives up its reference on return, so the object lives on only through the
    // one QueryInterface gives the caller. With an unsupported riid it is destroyed here and the
    // error code is passed on.
    auto object = ValueObject::create(5);
    if (!object)
        return E_OUTOFMEMORY;
    return object->QueryInterface(riid, ppv);
}

class ClassTableTest : public testing::Test {
protected:
    void SetUp() override { ClassTable::instance().registerClass(kValueClass, &createValueObject); }
    // Also runs after a test that has already unregistered the class, so removing an absent class
    // has to be tolerated.
    void TearDown() override
    {
        ClassTable::instance().clearCreationFailures();
        ClassTable::instance().unregisterClass(kValueClass);
    }
};

}  // namespace

TEST_F(ClassTableTest, CreateInstanceChecksEveryArgument)
{
    ValueObject outer;  // any non-null outer unknown
    // Read after outer is constructed, so that outer cannot disturb the comparison at the end.
    const long liveBefore = nuv::com::liveObjectCount().load();
    const struct {
        const char* name;
        const CLSID* clsid;
        IUnknown* outer;
        DWORD context;
        const IID* iid;
        HRESULT hr;
    } cases[] = {
        {"ok", &kValueClass, nullptr, CLSCTX_INPROC_SERVER, &IID_IDispatch, S_OK},
        {"all contexts", &kValueClass, nullptr, CLSCTX_ALL, &IID_IUnknown, S_OK},
        {"handler", &kValueClass, nullptr, CLSCTX_INPROC_HANDLER, &IID_IUnknown, S_OK},
        {"local server only", &kValueClass, nullptr, CLSCTX_LOCAL_SERVER, &IID_IUnknown, REGDB_E_CLASSNOTREG},
        {"aggregation", &kValueClass, &outer, CLSCTX_INPROC_SERVER, &IID_IUnknown, CLASS_E_NOAGGREGATION},
        {"unknown class", &kUnknownClass, nullptr, CLSCTX_INPROC_SERVER, &IID_IUnknown, REGDB_E_CLASSNOTREG},
        {"wrong interface", &kValueClass, nullptr, CLSCTX_INPROC_SERVER, &IID_IFont, E_NOINTERFACE},
    };
    for (const auto& c : cases) {
        // Starts non-null so that a failing call has to clear the pointer itself; starting from
        // nullptr would hide a missing write.
        void* object = reinterpret_cast<void*>(1);
        EXPECT_EQ(CoCreateInstance(*c.clsid, c.outer, c.context, *c.iid, &object), c.hr) << c.name;
        if (c.hr == S_OK) {
            ASSERT_NE(object, nullptr);
            // Gives back the creation's reference; otherwise the final live count would be too
            // high.
            static_cast<IUnknown*>(object)->Release();
        } else {
            EXPECT_EQ(object, nullptr) << c.name;
        }
    }
    EXPECT_EQ(CoCreateInstance(kValueClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, nullptr), E_POINTER);
    EXPECT_EQ(nuv::com::liveObjectCount().load(), liveBefore);
}

TEST_F(ClassTableTest, InjectedFailuresLastUntilCleared)
{
    auto& table = ClassTable::instance();
    table.setCreationFailure(kValueClass, E_OUTOFMEMORY);
    ComPtr<IDispatch> object;
    // Two attempts show that a failure is not used up by the first creation it hits.
    for (int attempt = 0; attempt < 2; ++attempt)
        EXPECT_EQ(CoCreateInstance(kValueClass, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, object.putVoid()),
                  E_OUTOFMEMORY);
    EXPECT_FALSE(object);
    table.setCreationFailure(kValueClass, E_FAIL);  // replaces the earlier failure
    // Calling the table directly must meet the same failure that CoCreateInstance does.
    EXPECT_EQ(table.create(kValueClass, IID_IDispatch, object.putVoid()), E_FAIL);
    table.setCreationFailure(kValueClass, S_OK);  // a success code lifts it
    EXPECT_EQ(table.create(kValueClass, IID_IDispatch, object.putVoid()), S_OK);
    EXPECT_TRUE(object);

    table.setCreationFailure(kValueClass, CLASS_E_CLASSNOTAVAILABLE);
    // The failure set just before gives this call something to clear, and the S_OK below proves it
    // has gone.
    table.clearCreationFailures();
    EXPECT_EQ(CoCreateInstance(kValueClass, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, object.putVoid()), S_OK);

    EXPECT_TRUE(table.isRegistered(kValueClass));
    table.unregisterClass(kValueClass);
    EXPECT_FALSE(table.isRegistered(kValueClass));
    EXPECT_EQ(table.create(kValueClass, IID_IDispatch, object.putVoid()), REGDB_E_CLASSNOTREG);
}

TEST_F(ClassTableTest, ClassObjectsCreateAndLockTheServer)
{
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(CoGetClassObject(kValueClass, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, factory.putVoid()), S_OK);
    // Read once the factory exists, so only the lock and the created object can move the count.
    const long live = nuv::com::liveObjectCount().load();
    ASSERT_EQ(factory->LockServer(TRUE), S_OK);
    EXPECT_EQ(nuv::com::liveObjectCount().load(), live + 1);
    ASSERT_EQ(factory->LockServer(FALSE), S_OK);
    EXPECT_EQ(nuv::com::liveObjectCount().load(), live);

    ComPtr<IDispatch> object;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IDispatch, object.putVoid()), S_OK);
    EXPECT_EQ(nuv::com::liveObjectCount().load(), live + 1);
    object = nullptr;
    ValueObject outer;
    EXPECT_EQ(factory->CreateInstance(&outer, IID_IDispatch, object.putVoid()), CLASS_E_NOAGGREGATION);
    // The factory was obtained before this failure was set and must still report it, so the check
    // belongs to each creation.
    ClassTable::instance().setCreationFailure(kValueClass, E_ACCESSDENIED);
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IDispatch, object.putVoid()), E_ACCESSDENIED);

    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(CoGetClassObject(kUnknownClass, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, &out),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(out, nullptr);
    // The class object is not the object it creates: instances answer IDispatch, the factory does
    // not.
    EXPECT_EQ(CoGetClassObject(kValueClass, CLSCTX_INPROC_SERVER, nullptr, IID_IDispatch, &out), E_NOINTERFACE);
}

TEST_F(ClassTableTest, ConcurrentRegistrationAndCreation)
{
    std::vector<std::thread> threads;
    std::atomic<int> created{0};
    for (int t = 0; t < 4; ++t) {
        // t is copied because the loop changes it while threads run; the captured references stay
        // valid because the threads are joined below.
        threads.emplace_back([&, t] {
            CLSID own = kUnknownClass;
            // Gives the threads the values 1 to 4 in this byte while the last byte stays 2, so
            // their ids are distinct and none equals kValueClass.
            own.Data4[6] = static_cast<uint8_t>(t + 1);
            for (int i = 0; i < 200; ++i) {
                ClassTable::instance().registerClass(own, &createValueObject);
                ComPtr<IUnknown> object;
                if (SUCCEEDED(CoCreateInstance(kValueClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                               object.putVoid())))
                    ++created;
                ClassTable::instance().unregisterClass(own);
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    // 4 threads times 200 rounds: no lookup of the shared class may fail while other entries come
    // and go.
    EXPECT_EQ(created.load(), 800);
}

TEST(Apartment, InitialisationCountsPerThread)
{
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    // S_FALSE means already initialised on this thread, yet it still counts and needs its own
    // CoUninitialize.
    EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
    // A new thread starts uninitialised, so it gets S_OK with a different model although the first
    // thread is still initialised.
    std::thread other([] {
        EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        CoUninitialize();
    });
    other.join();
    CoUninitialize();
    CoUninitialize();
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);  // balanced again
    CoUninitialize();
}
