#include "control/WorkingFolder.h"

#include <nuv/BstrUtf8.h>
#include <nuv/NuvAudioTimeLines.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace nuv::test {
namespace {

namespace fs = std::filesystem;

// A temporary folder of its own, made the process's TMPDIR while it lives.
class WorkingFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* previous = std::getenv("TMPDIR");
        m_hadTmpDir = previous != nullptr;
        m_previous = previous ? previous : "";
        m_tmp = fs::temp_directory_path() / ("nuv-working-folder-" + std::to_string(::getpid()));
        fs::remove_all(m_tmp);
        fs::create_directories(m_tmp);
        ::setenv("TMPDIR", m_tmp.c_str(), 1);
    }
    void TearDown() override
    {
        if (m_hadTmpDir)
            ::setenv("TMPDIR", m_previous.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        fs::remove_all(m_tmp);
    }

    // WorkingDir of a control created now.
    std::string controlWorkingDir()
    {
        ComPtr<IATimeLines> control;
        EXPECT_EQ(CoCreateInstance(CLSID_CATimeLines, nullptr, CLSCTX_INPROC_SERVER, IID_IATimeLines, control.putVoid()),
                  S_OK);
        Bstr dir;
        control->get_WorkingDir(dir.put());
        return dir.utf8();
    }
    fs::path shared() const { return m_tmp / "NuvTest"; }
    fs::path own() const { return m_tmp / ("NuvTest-" + std::to_string(::geteuid())); }

    fs::path m_tmp;
    std::string m_previous;
    bool m_hadTmpDir = false;
};

TEST_F(WorkingFolder, DefaultIsCreatedPrivate)
{
    EXPECT_EQ(controlWorkingDir(), shared().string());
    struct stat status{};
    ASSERT_EQ(::lstat(shared().c_str(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    EXPECT_EQ(controlWorkingDir(), shared().string());  // an existing folder of ours is reused
}

// A name that is not a directory of our own is not used: the per-user folder is.
TEST_F(WorkingFolder, SymlinkOrFileAtTheSharedNameIsPassedOver)
{
    const fs::path elsewhere = m_tmp / "elsewhere";
    fs::create_directory(elsewhere);
    fs::create_directory_symlink(elsewhere, shared());
    EXPECT_EQ(controlWorkingDir(), own().string());
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(own())));

    fs::remove(shared());
    fs::remove(own());
    std::fclose(std::fopen(shared().c_str(), "w"));
    EXPECT_EQ(controlWorkingDir(), own().string());

    // Neither usable: no working folder rather than one that is not ours.
    fs::remove(own());
    fs::create_symlink(elsewhere, own());
    EXPECT_EQ(control::workingFolderIn(m_tmp.string()), "");
}

TEST_F(WorkingFolder, FolderOfAnotherUserIsPassedOver)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "making a folder of another user needs root";
    fs::create_directory(shared());
    ASSERT_EQ(::chown(shared().c_str(), 12345, 12345), 0);
    EXPECT_EQ(controlWorkingDir(), own().string());
}

}  // namespace
}  // namespace nuv::test
