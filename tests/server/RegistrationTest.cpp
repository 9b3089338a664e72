// Registration into the registry file, the registry's read functions, and
// the class objects the server hands out.
#include "RegistryFixture.h"

#include <dlfcn.h>

namespace nuv::test {
namespace {

// Runs the server's registration and class-factory exports and checks what they leave behind.
// Tests built on RegistryFixture call DllRegisterServer or DllUnregisterServer, then read the
// result back through value, exists and fileText; writeFile plants registry content and
// useRegistry switches to another path. The kClasses table drives the checks made per class, both
// for the registry keys and for creating objects. The ClassObjects tests use no registry file:
// they ask DllGetClassObject directly and watch DllCanUnloadNow for locks and objects still held.
struct ClassRow {
    const CLSID* clsid;
    const char16_t* progId;  // version-independent
    const char16_t* friendly;
    // Selects the expected key set: a control has Control, ToolboxBitmap32, MiscStatus and Version
    // but no Programmable, and the other classes the reverse.
    bool control;
};

// The ProgID prefixes differ from row to row and are compared exactly, so they must not be made
// uniform here. A row added to this table must be registered, removed again by unregistration and
// creatable through its factory, because three tests walk the whole table.
const ClassRow kClasses[] = {
    {&CLSID_CAItemColors, u"NuvTimeLines.AItemColors", u"CAItemColors Object", false},
    {&CLSID_CASelection, u"NuvTimeLines.ASelection", u"CASelection Object", false},
    {&CLSID_CATimeLine, u"NuvAudioTimeLine.ATimeLine", u"CATimeLine Object", false},
    {&CLSID_CAScrollBarOptions, u"NuvAudioTimeLines.AScrollBarOptions", u"CAScrollBarOptions Object", false},
    {&CLSID_CAScale, u"NuvAudioTimeLines.AScale", u"CAScale Object", false},
    {&CLSID_CAMarkers, u"NuvAudioTimeLines.AMarkers", u"CAMarkers Object", false},
    {&CLSID_CATimeLines, u"NuvAudioTimeLine.ATimeLines", u"CATimeLines Object", true},
};

// Asks the loader which shared object holds DllRegisterServer. The path is made absolute because
// dladdr may report it as it was given at load time, while InprocServer32 is compared with the
// full path.
std::u16string modulePath()
{
    Dl_info info{};
    EXPECT_NE(::dladdr(reinterpret_cast<void*>(&DllRegisterServer), &info), 0);
    return Utf16FromUtf8(std::filesystem::absolute(info.dli_fname).string());
}

using RegistrationTest = RegistryFixture;

TEST_F(RegistrationTest, EveryClassTreeIsWritten)
{
    ASSERT_EQ(DllRegisterServer(), S_OK);
    // The library's GUID does double duty: it is expected as the AppID of each class and also as
    // its TypeLib.
    const std::u16string appId = guid(LIBID_NuvAudioTimeLines);
    const std::u16string module = modulePath();
    for (const ClassRow& c : kClasses) {
        SCOPED_TRACE(Utf8FromUtf16(c.progId));
        const std::u16string clsid = guid(*c.clsid);
        // For the ASelection row this gives NuvTimeLines.ASelection.1. The versioned key and the
        // plain one both lead to the CLSID, and only the plain one is checked for CurVer, which
        // names the versioned one.
        const std::u16string versioned = std::u16string(c.progId) + u".1";
        EXPECT_EQ(value(versioned), c.friendly);
        EXPECT_EQ(value(versioned + u"\\CLSID"), clsid);
        EXPECT_EQ(value(c.progId), c.friendly);
        EXPECT_EQ(value(std::u16string(c.progId) + u"\\CLSID"), clsid);
        EXPECT_EQ(value(std::u16string(c.progId) + u"\\CurVer"), versioned);
        const std::u16string key = u"CLSID\\" + clsid;
        EXPECT_EQ(value(key), c.friendly);
        EXPECT_EQ(value(key + u"\\ProgID"), versioned);
        EXPECT_EQ(value(key + u"\\VersionIndependentProgID"), c.progId);
        EXPECT_EQ(exists(key + u"\\Programmable"), !c.control);
        EXPECT_EQ(value(key + u"\\InprocServer32"), module);
        EXPECT_EQ(value(key + u"\\InprocServer32", u"ThreadingModel"), u"apartment");
        EXPECT_EQ(value(key, u"AppID"), appId);
        EXPECT_EQ(value(key + u"\\TypeLib"), appId);
        EXPECT_EQ(exists(key + u"\\Control"), c.control);
        // An absent key or value reads as nullopt, so for the classes that are not controls these
        // lines check that nothing was written, not that something empty was.
        EXPECT_EQ(value(key + u"\\ToolboxBitmap32"), c.control ? std::optional(module + u", 1") : std::nullopt);
        EXPECT_EQ(value(key + u"\\MiscStatus"), c.control ? std::optional<std::u16string>(u"0") : std::nullopt);
        EXPECT_EQ(value(key + u"\\MiscStatus\\1"), c.control ? std::optional<std::u16string>(u"131473") : std::nullopt);
        EXPECT_EQ(value(key + u"\\Version"), c.control ? std::optional<std::u16string>(u"1.0") : std::nullopt);

        // The lookup functions must agree with the raw keys read above, for the plain and the
        // versioned ProgID alike.
        CLSID found{};
        EXPECT_EQ(CLSIDFromProgID(c.progId, &found), S_OK);
        EXPECT_EQ(found, *c.clsid);
        EXPECT_EQ(CLSIDFromProgID(versioned.c_str(), &found), S_OK);
        EXPECT_EQ(found, *c.clsid);
    }
    EXPECT_EQ(value(u"AppID\\" + appId), u"NuvAudioTimeLines");
    EXPECT_EQ(value(u"AppID\\NuvAudioTimeLines.DLL", u"AppID"), appId);
    EXPECT_EQ(value(u"TypeLib\\" + appId + u"\\1.0"), u"NuvAudioTimeLines 1.0 Type Library");
    EXPECT_EQ(value(u"Interface\\" + guid(IID_IATimeLines)), u"IATimeLines");
    EXPECT_EQ(value(u"Interface\\" + guid(IID_IATimeLines) + u"\\TypeLib"), appId);
    CLSID none{};
    EXPECT_EQ(CLSIDFromProgID(u"NuvAudioTimeLines.ATimeLines", &none), CO_E_CLASSSTRING);  // the prefix is singular
}

TEST_F(RegistrationTest, RegisteringAgainRewritesForceRemoveKeysWhole)
{
    ASSERT_EQ(DllRegisterServer(), S_OK);
    const std::string once = fileText();
    ASSERT_EQ(DllRegisterServer(), S_OK);
    // Comparing the whole text also catches duplicated sections and a changed order, which reading
    // single values would miss.
    EXPECT_EQ(fileText(), once);

    // A stale value under a ForceRemove key is gone after the next registration;
    // what another component keeps under the NoRemove root stays.
    const std::string clsidKey = "[CLSID\\" + Utf8FromUtf16(guid(CLSID_CATimeLines)) + "]\n";
    std::string text = once;
    // The line goes in directly after the section header, so it belongs to that key and not to the
    // section before or after it.
    text.insert(text.find(clsidKey) + clsidKey.size(), "\"Stale\"=\"yes\"\n");
    text += "[CLSID\\{00000000-1111-2222-3333-444444444444}]\n@=\"Other\"\n";
    writeFile(text);
    // Proves that the planted value is really read. Without this, the nullopt expected after
    // registration could come from text that never took effect.
    ASSERT_EQ(value(u"CLSID\\" + guid(CLSID_CATimeLines), u"Stale"), u"yes");
    ASSERT_EQ(DllRegisterServer(), S_OK);
    EXPECT_EQ(value(u"CLSID\\" + guid(CLSID_CATimeLines), u"Stale"), std::nullopt);
    EXPECT_EQ(value(u"CLSID\\{00000000-1111-2222-3333-444444444444}"), u"Other");
}

// Unregistration may remove only what registration wrote. A foreign class is added under CLSID
// between the two calls, so deleting the whole root would show up as a lost key.
TEST_F(RegistrationTest, UnregistrationKeepsTheRootsAndOthersKeys)
{
    ASSERT_EQ(DllRegisterServer(), S_OK);
    writeFile(fileText() + "[CLSID\\{00000000-1111-2222-3333-444444444444}]\n@=\"Other\"\n");
    ASSERT_EQ(DllUnregisterServer(), S_OK);
    EXPECT_TRUE(exists(u"CLSID"));
    EXPECT_TRUE(exists(u"AppID"));
    EXPECT_EQ(value(u"CLSID\\{00000000-1111-2222-3333-444444444444}"), u"Other");
    for (const ClassRow& c : kClasses) {
        EXPECT_FALSE(exists(u"CLSID\\" + guid(*c.clsid)));
        EXPECT_FALSE(exists(c.progId));
        EXPECT_FALSE(exists(std::u16string(c.progId) + u".1"));
    }
    EXPECT_FALSE(exists(u"AppID\\" + guid(LIBID_NuvAudioTimeLines)));
    EXPECT_FALSE(exists(u"AppID\\NuvAudioTimeLines.DLL"));
    EXPECT_FALSE(exists(u"TypeLib\\" + guid(LIBID_NuvAudioTimeLines)));
    EXPECT_FALSE(exists(u"Interface\\" + guid(IID_IATimeLines)));
}

TEST_F(RegistrationTest, UnregisteringWhatWasNeverRegisteredWritesNothing)
{
    EXPECT_EQ(DllUnregisterServer(), S_OK);
    // Unregistering with no registry file must not create one as a side effect.
    EXPECT_FALSE(std::filesystem::exists(file));
    // Now the file exists and has a root key but none of the server's keys. The text must come
    // back byte for byte, so even a rewrite with the same meaning but another layout fails.
    writeFile("NUVREGISTRY 1\n[CLSID]\n");
    const std::string before = fileText();
    EXPECT_EQ(DllUnregisterServer(), S_OK);
    EXPECT_EQ(fileText(), before);
}

TEST_F(RegistrationTest, UnusableRegistryFilesFailWithoutWriting)
{
    struct Case {
        const char* name;
        std::string text;
        HRESULT expected;
    };
    // Each text breaks one rule of the format. The C++ escapes hide what the file holds: the bad
    // escape is a backslash followed by q, and the empty key name comes from two backslashes in a
    // row between CLSID and x.
    const Case corrupt[] = {
        {"no header", "[CLSID]\n", HRESULT_FROM_WIN32(ERROR_BADDB)},
        {"wrong header", "NUVREGISTRY 2\n", HRESULT_FROM_WIN32(ERROR_BADDB)},
        {"value outside a section", "NUVREGISTRY 1\n@=\"x\"\n", HRESULT_FROM_WIN32(ERROR_BADDB)},
        {"unterminated string", "NUVREGISTRY 1\n[CLSID]\n@=\"x\n", HRESULT_FROM_WIN32(ERROR_BADDB)},
        {"bad escape", "NUVREGISTRY 1\n[CLSID]\n@=\"\\q\"\n", HRESULT_FROM_WIN32(ERROR_BADDB)},
        {"empty key name", "NUVREGISTRY 1\n[CLSID\\\\x]\n", HRESULT_FROM_WIN32(ERROR_BADDB)},
        {"not UTF-8", "NUVREGISTRY 1\n[\xFF]\n", HRESULT_FROM_WIN32(ERROR_BADDB)},
    };
    for (const Case& c : corrupt) {
        writeFile(c.text);
        EXPECT_EQ(DllRegisterServer(), c.expected) << c.name;
        EXPECT_EQ(DllUnregisterServer(), c.expected) << c.name;
        // A file that cannot be parsed must be left as it was, since rewriting it would destroy
        // whatever else it holds.
        EXPECT_EQ(fileText(), c.text) << c.name;
        HKEY key = nullptr;
        // The read functions return the bare Win32 code, while the server's exports return the
        // same error wrapped as an HRESULT.
        EXPECT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, u"CLSID", 0, KEY_READ, &key), ERROR_BADDB) << c.name;
    }

    writeFile("");  // an empty file is an empty registry
    EXPECT_EQ(DllRegisterServer(), S_OK);
    EXPECT_TRUE(exists(u"CLSID\\" + guid(CLSID_CATimeLines)));

    // A registry whose folder cannot be made (a file stands in its way).
    writeFile("not a folder");
    // The current registry path is a plain file at this point, so using it as a parent folder
    // cannot work.
    useRegistry(file / "registry");
    EXPECT_TRUE(FAILED(DllRegisterServer()));

    // A registry that is a folder cannot be read.
    useRegistry(folder / "folder");
    std::filesystem::create_directories(file);
    EXPECT_EQ(DllRegisterServer(), STG_E_ACCESSDENIED);
}

TEST_F(RegistrationTest, ReadOnlyRegistryKeepsItsOldContent)
{
    // Root passes permission checks, so registration would succeed and the expected failure would
    // not occur.
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";
    writeFile("NUVREGISTRY 1\n[CLSID]\n");
    // Write permission is taken from the folder, not from the file. This blocks creating or
    // renaming entries in it, while the existing file can still be read.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_TRUE(FAILED(DllRegisterServer()));
    // Permissions go back before the content check, so the folder can be modified again even if
    // that check fails.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    EXPECT_EQ(fileText(), "NUVREGISTRY 1\n[CLSID]\n");
}

TEST_F(RegistrationTest, RegistryReadFunctions)
{
    writeFile("NUVREGISTRY 1\n[Folder]\n@=\"top\"\n\"Quote\"=\"a \\\"b\\\" \\\\ c\"\n[Folder\\First]\n[Folder\\Second]\n");
    HKEY folderKey = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, u"folder", 0, KEY_READ, &folderKey), ERROR_SUCCESS);  // any case
    EXPECT_EQ(value(u"Folder", u"Quote"), u"a \"b\" \\ c");
    // The size is in bytes. Two bytes hold a single UTF-16 unit, too little for the value, so the
    // call must fail and report the size needed: four units of two bytes, 8.
    DWORD size = 2;
    BYTE small[2];
    EXPECT_EQ(RegQueryValueExW(folderKey, nullptr, nullptr, nullptr, small, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 8u);  // "top" and its terminator
    EXPECT_EQ(RegQueryValueExW(folderKey, u"Missing", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    OLECHAR name[16];
    // The length counts characters and works both ways: the buffer's capacity goes in, and the
    // length of the name without its terminator comes out.
    DWORD length = 16;
    ASSERT_EQ(RegEnumKeyExW(folderKey, 1, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(name, length), u"Second");
    // The previous call replaced the capacity with 6, the length of "Second", so it has to be set
    // again before the next call.
    length = 16;
    // Subkey indexes start at zero, so with two children index 2 is the first one past the end.
    EXPECT_EQ(RegEnumKeyExW(folderKey, 2, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
    HKEY child = nullptr;
    EXPECT_EQ(RegOpenKeyExW(folderKey, u"First", 0, KEY_READ, &child), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(child), ERROR_SUCCESS);
    EXPECT_EQ(RegOpenKeyExW(folderKey, u"Third", 0, KEY_READ, &child), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegCloseKey(folderKey), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(folderKey), ERROR_INVALID_HANDLE);  // closed handles are refused, not read
    EXPECT_EQ(RegOpenKeyExW(folderKey, u"First", 0, KEY_READ, &child), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegOpenKeyExW(nullptr, u"Folder", 0, KEY_READ, &child), ERROR_INVALID_HANDLE);

    std::filesystem::remove(file);  // a missing registry is an empty one
    EXPECT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, u"Folder", 0, KEY_READ, &child), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistrationTest, GuidText)
{
    OLECHAR text[39];
    // The text form has 38 characters, and the count includes the terminator. A buffer of 39
    // therefore just fits, and one of 38 yields 0.
    EXPECT_EQ(StringFromGUID2(CLSID_CATimeLines, text, 39), 39);
    EXPECT_EQ(std::u16string(text), u"{A06B409D-B1E7-47DD-BAC7-0FCEA5275D83}");
    EXPECT_EQ(StringFromGUID2(CLSID_CATimeLines, text, 38), 0);
    CLSID parsed{};
    EXPECT_EQ(CLSIDFromString(u"{a06b409d-b1e7-47dd-bac7-0fcea5275d83}", &parsed), S_OK);
    EXPECT_EQ(parsed, CLSID_CATimeLines);
    // Parsing accepts lower-case digits but is strict about the shape. Among the refused texts are
    // one without braces, one a digit short, one with a character after the closing brace and one
    // with an X where a hyphen belongs.
    for (const char16_t* bad : {u"", u"A06B409D-B1E7-47DD-BAC7-0FCEA5275D83", u"{A06B409D-B1E7-47DD-BAC7-0FCEA5275D8}",
                                u"{A06B409D-B1E7-47DD-BAC7-0FCEA5275D83}x", u"{A06B409DXB1E7-47DD-BAC7-0FCEA5275D83}"})
        EXPECT_EQ(CLSIDFromString(bad, &parsed), CO_E_CLASSSTRING) << Utf8FromUtf16(bad);
}

TEST(ClassObjects, UnknownClassesAndInterfacesAreRefused)
{
    ComPtr<IClassFactory> factory;
    EXPECT_EQ(DllGetClassObject(CLSID_StdFont, IID_IClassFactory, factory.putVoid()), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(DllGetClassObject(GUID_NULL, IID_IClassFactory, factory.putVoid()), CLASS_E_CLASSNOTAVAILABLE);
    // After a refusal the out-pointer must be empty, so a caller that tests only the pointer sees
    // no object.
    EXPECT_FALSE(factory);
    EXPECT_EQ(DllGetClassObject(CLSID_CATimeLines, IID_IDispatch, factory.putVoid()), E_NOINTERFACE);
    EXPECT_FALSE(factory);
    EXPECT_EQ(DllGetClassObject(CLSID_CATimeLines, IID_IClassFactory, nullptr), E_POINTER);
}

TEST(ClassObjects, EveryClassIsCreatedThroughItsFactory)
{
    for (const ClassRow& c : kClasses) {
        ComPtr<IClassFactory> factory;
        ASSERT_EQ(DllGetClassObject(*c.clsid, IID_IClassFactory, factory.putVoid()), S_OK);
        ComPtr<IDispatch> object;
        EXPECT_EQ(factory->CreateInstance(nullptr, IID_IDispatch, object.putVoid()), S_OK);
        EXPECT_TRUE(object);
        // Aggregation is tried with a real outer object and with IID_IUnknown, the one interface
        // COM allows an aggregating caller to request. The refusal is then about aggregation
        // itself and not about the interface.
        ComPtr<IUnknown> outer;
        ASSERT_EQ(object->QueryInterface(IID_IUnknown, outer.putVoid()), S_OK);
        ComPtr<IUnknown> aggregated;
        EXPECT_EQ(factory->CreateInstance(outer.get(), IID_IUnknown, aggregated.putVoid()), CLASS_E_NOAGGREGATION);
    }
}

TEST(ClassObjects, ServerLocksAndObjectsKeepTheModuleLoaded)
{
    // The module counts are shared by the whole process, so this test can only start when nothing
    // is still held from before.
    ASSERT_EQ(DllCanUnloadNow(), S_OK);
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(DllGetClassObject(CLSID_CASelection, IID_IClassFactory, factory.putVoid()), S_OK);
    // With the factory released, the lock alone has to keep the module loaded.
    ASSERT_EQ(factory->LockServer(TRUE), S_OK);
    factory.reset();
    EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
    ASSERT_EQ(DllGetClassObject(CLSID_CASelection, IID_IClassFactory, factory.putVoid()), S_OK);
    // A second factory undoes the lock taken through the first, which shows that the count belongs
    // to the module and not to a factory object.
    ASSERT_EQ(factory->LockServer(FALSE), S_OK);
    ComPtr<IASelection> selection;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IASelection, selection.putVoid()), S_OK);
    factory.reset();
    // The lock and both factories are gone, so the selection object is the only thing left that
    // holds the module.
    EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
    selection.reset();
    EXPECT_EQ(DllCanUnloadNow(), S_OK);
}

}  // namespace
}  // namespace nuv::test

namespace nuv::test {
namespace {

TEST_F(RegistrationTest, ClassesOutsideTheModuleAreLookedUpInTheRegistry)
{
    const GUID other = {0x00000000, 0x1111, 0x2222, {0x33, 0x33, 0x44, 0x44, 0x44, 0x44, 0x44, 0x44}};
    const std::string key = "[CLSID\\" + Utf8FromUtf16(guid(other)) + "\\InprocServer32]\n";
    struct Case {
        std::string server;
        HRESULT expected;
    };
    // The path in InprocServer32 decides the result. A server that loads passes on its own
    // refusal, a missing absolute path is reported as a missing library, and a bare file name
    // counts as no registration at all.
    const Case cases[] = {
        {NUV_LIBRARY_PATH, CLASS_E_CLASSNOTAVAILABLE},  // loaded and asked: not one of its classes
        {"/no/such/server.so", NUV_HR(0x800401F8)},                // CO_E_DLLNOTFOUND
        {"server.so", REGDB_E_CLASSNOTREG},                        // never searched for
    };
    for (const Case& c : cases) {
        // The file is replaced for every case, so only one server is registered for the class at a
        // time.
        writeFile("NUVREGISTRY 1\n" + key + "@=\"" + c.server + "\"\n");
        ComPtr<IUnknown> object;
        // Creating an object and fetching the class object must fail with the same code, so both
        // routes are tried on each case.
        EXPECT_EQ(CoCreateInstance(other, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, object.putVoid()), c.expected)
            << c.server;
        ComPtr<IClassFactory> factory;
        EXPECT_EQ(CoGetClassObject(other, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, factory.putVoid()),
                  c.expected)
            << c.server;
    }
    std::filesystem::remove(file);
    ComPtr<IUnknown> object;
    EXPECT_EQ(CoCreateInstance(other, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, object.putVoid()),
              REGDB_E_CLASSNOTREG);
}

}  // namespace
}  // namespace nuv::test

namespace nuv::test {

// A registry file that is a symbolic link (a dotfiles folder, say) keeps
// being one: registration writes the file the link names, atomically, so the
// link and its target never disagree.  A link that leads nowhere is refused
// and nothing is created where it points.
TEST_F(RegistrationTest, ARegistryThatIsALinkHasItsTargetWritten)
{
    const std::filesystem::path target = folder / "real-registry";
    // The target has to exist before registration, because a link that leads nowhere is refused.
    // Having no content is fine, as that counts as an empty registry.
    std::ofstream(target, std::ios::binary) << "";
    const std::filesystem::path link = folder / "registry-link";
    std::filesystem::create_symlink(target, link);
    useRegistry(link);
    ASSERT_EQ(DllRegisterServer(), S_OK);
    // Renaming a new file onto the link's own path would turn the link into a regular file, and
    // this check would catch it.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_TRUE(exists(u"CLSID\\" + guid(CLSID_CATimeLines)));  // read back through the link
    // Reads the target by its own path, without the link, to show where the data went.
    std::ifstream in(target);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("NUVREGISTRY"), std::string::npos);

    const std::filesystem::path nowhere = folder / "nowhere";
    // Creating a link does not require its target to exist, so this one dangles from the start.
    std::filesystem::create_symlink(nowhere, folder / "dangling");
    useRegistry(folder / "dangling");
    EXPECT_TRUE(FAILED(DllRegisterServer()));
    EXPECT_FALSE(std::filesystem::exists(nowhere));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "dangling"));
}

}  // namespace nuv::test
