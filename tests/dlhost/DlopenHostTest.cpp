// A host that knows the component only through the registry: it registers
// with the command-line tool, reads the registry file, loads the module it
// names with dlopen and creates the control through DllGetClassObject.
// This program is not linked against the library.
#include <nuv/NuvAudioTimeLines.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

// Default values of the registry file by key path (its documented text form).
std::map<std::string, std::string> defaultValues(const std::filesystem::path& file)
{
    // A file that cannot be opened leaves the map empty, because the first getline already fails.
    // A caller therefore sees it as a registry without values.
    std::ifstream in(file);
    std::map<std::string, std::string> values;
    std::string line, section;
    while (std::getline(in, line)) {
        // A key line sets the section that later default values are stored under: "[A\B]" has 5
        // characters, so substr(1, 3) gives "A\B". In the value line @="x" the last quote is
        // dropped as well, which is why 4 is subtracted there.
        if (line.size() > 2 && line.front() == '[')
            section = line.substr(1, line.size() - 2);
        else if (line.rfind("@=\"", 0) == 0 && line.back() == '"')
            values[section] = line.substr(3, line.size() - 4);  // the names and paths here need no unescaping
    }
    return values;
}

// Gives the braced, upper-case form, which has to match the registry's spelling exactly because
// the test compares it as a string. The text takes 38 characters, so it fits the 40-byte buffer
// with its terminator.
std::string guidText(const GUID& g)
{
    char text[40];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1, g.Data2, g.Data3,
                  g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    return text;
}

// Goes through the shell, which splits the arguments at spaces, so a registry path must not
// contain any. Only standard output is discarded; error messages still reach the test log. A
// result of 0 means the tool ran and succeeded.
int runTool(const std::string& arguments)
{
    const std::string command = std::string(NUV_TOOL_PATH) + " " + arguments + " >/dev/null";
    return std::system(command.c_str());
}

using GetClassObjectFn = HRESULT (*)(REFCLSID, REFIID, void**);
using CanUnloadNowFn = HRESULT (*)();

// Late-bound call in two steps: the name is turned into a DISPID, then Invoke uses that number. A
// failed lookup is returned as it is, without reaching Invoke. At most one argument can be passed,
// and a null one means none.
HRESULT invoke(IDispatch* object, const char16_t* name, WORD flags, VARIANT* argument, VARIANT* result)
{
    DISPID id = DISPID_UNKNOWN;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(hr))
        return hr;
    // A property put must name its value argument DISPID_PROPERTYPUT, so cNamedArgs is 1 for it
    // and 0 for gets and methods. params only points at putId, which therefore has to live until
    // Invoke returns.
    DISPID putId = DISPID_PROPERTYPUT;
    DISPPARAMS params{argument, flags == DISPATCH_PROPERTYPUT ? &putId : nullptr, argument ? 1u : 0u,
                      flags == DISPATCH_PROPERTYPUT ? 1u : 0u};
    return object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result, nullptr, nullptr);
}

TEST(DlopenHost, FindsRegistersAndCreatesTheControlThroughTheRegistry)
{
    // The process id keeps test processes running at the same time out of each other's registry
    // file.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("nuv-dlhost-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path registry = folder / "registry";
    ASSERT_EQ(runTool("register --registry " + registry.string()), 0);

    const auto values = defaultValues(registry);
    // The lookup follows the chain a COM client would: ProgID to CLSID text, then that CLSID's
    // InprocServer32 to the module path. The asserts stop the test before an end iterator is
    // dereferenced.
    const auto progId = values.find("NuvAudioTimeLine.ATimeLines\\CLSID");
    ASSERT_NE(progId, values.end());
    EXPECT_EQ(progId->second, guidText(CLSID_CATimeLines));
    const auto server = values.find("CLSID\\" + progId->second + "\\InprocServer32");
    ASSERT_NE(server, values.end());

    // Kept mapped after dlclose: the module's process-wide singletons stay reachable for leak checkers.
    void* module = ::dlopen(server->second.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    ASSERT_NE(module, nullptr) << ::dlerror();
    auto getClassObject = reinterpret_cast<GetClassObjectFn>(::dlsym(module, "DllGetClassObject"));
    auto canUnloadNow = reinterpret_cast<CanUnloadNowFn>(::dlsym(module, "DllCanUnloadNow"));
    ASSERT_TRUE(getClassObject && canUnloadNow);
    // These entry points are only checked for being exported; the test does not call them.
    for (const char* entry : {"DllRegisterServer", "DllUnregisterServer", "DllMain"})
        EXPECT_NE(::dlsym(module, entry), nullptr) << entry;

    IClassFactory* factory = nullptr;
    ASSERT_EQ(getClassObject(CLSID_CATimeLines, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
    IDispatch* control = nullptr;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void**>(&control)), S_OK);
    // Released before the unload check, so that the S_FALSE below is owed to the living control
    // and not to the factory.
    factory->Release();
    EXPECT_EQ(canUnloadNow(), S_FALSE);

    VARIANT height{};
    height.vt = VT_I4;
    height.lVal = 42;
    EXPECT_EQ(invoke(control, u"LineHeight", DISPATCH_PROPERTYPUT, &height, nullptr), S_OK);
    VARIANT result{};
    EXPECT_EQ(invoke(control, u"LineHeight", DISPATCH_PROPERTYGET, nullptr, &result), S_OK);
    EXPECT_EQ(result.vt, VT_I4);
    EXPECT_EQ(result.lVal, 42);
    VARIANT line{};
    ASSERT_EQ(invoke(control, u"Add", DISPATCH_METHOD, nullptr, &line), S_OK);
    ASSERT_EQ(line.vt, VT_DISPATCH);
    // The returned VARIANT holds a reference to the new line. It is given up here by hand, so that
    // the S_OK expected from the last canUnloadNow depends only on the control's own release.
    line.pdispVal->Release();
    EXPECT_EQ(invoke(control, u"Count", DISPATCH_PROPERTYGET, nullptr, &result), S_OK);
    EXPECT_EQ(result.lVal, 1);
    control->Release();
    EXPECT_EQ(canUnloadNow(), S_OK);
    EXPECT_EQ(::dlclose(module), 0);

    ASSERT_EQ(runTool("unregister --registry " + registry.string()), 0);
    // The file is read again, while progId still points into the map read before unregistering, so
    // the key is the same one that was found earlier.
    EXPECT_EQ(defaultValues(registry).count("CLSID\\" + progId->second + "\\InprocServer32"), 0u);
    std::filesystem::remove_all(folder);
}

}  // namespace
