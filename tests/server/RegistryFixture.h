// A registry file of the test's own (NUV_REGISTRY_FILE) and lookups through
// the public registry functions.
#pragma once

#include <nuv/NuvAudioTimeLines.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>

namespace nuv::test {

// Gives each test a private folder and points NUV_REGISTRY_FILE at a registry path inside it,
// which does not exist until something writes it. The lookups go through the public registry
// functions, while fileText and writeFile reach the raw bytes, so tests can compare both views. A
// test that switches paths must use useRegistry, which keeps the member and the environment
// variable in step.
class RegistryFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name keep tests that run in parallel out of each other's
        // folders.
        folder = std::filesystem::temp_directory_path() /
                 ("nuv-registry-" + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        useRegistry(folder / "registry");
    }
    void TearDown() override
    {
        ::unsetenv("NUV_REGISTRY_FILE");
        std::error_code error;
        // A test may have taken away write permission, and without it the folder could not be
        // emptied. The error-code overloads keep clean-up from throwing.
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
        std::filesystem::remove_all(folder, error);
    }
    void useRegistry(const std::filesystem::path& path)
    {
        file = path;
        ::setenv("NUV_REGISTRY_FILE", path.c_str(), 1);
    }

    static std::u16string guid(REFGUID id)
    {
        OLECHAR text[40];
        StringFromGUID2(id, text, 40);
        return text;
    }
    static bool exists(const std::u16string& path)
    {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return false;
        RegCloseKey(key);
        return true;
    }
    // A value of a key (an empty name: the default value), or nothing.
    static std::optional<std::u16string> value(const std::u16string& path, const std::u16string& name = u"")
    {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return std::nullopt;
        DWORD size = 0, type = 0;
        std::optional<std::u16string> result;
        // The first query passes no buffer and just learns type and size. A missing value or one
        // that is not REG_SZ ends as nullopt, like a missing key.
        if (RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ) {
            // The size is in bytes and includes the terminator. For the text top it is 8, giving 4
            // units, of which the last is cut off below.
            std::u16string data(size / 2, u'\0');
            if (RegQueryValueExW(key, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(data.data()), &size) ==
                ERROR_SUCCESS)
                result = data.substr(0, data.size() - 1);
        }
        RegCloseKey(key);
        return result;
    }
    std::string fileText() const
    {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void writeFile(const std::string& text) const { std::ofstream(file, std::ios::binary) << text; }

    std::filesystem::path folder;
    std::filesystem::path file;
};

}  // namespace nuv::test
