// Where the demo keeps its files: the working folder per project and the
// documents folder of the user-dirs file.
#include "DemoFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

namespace nuv::demo {
namespace {

namespace fs = std::filesystem;

// Each test gets a folder tree of its own and an environment read from a map instead of the
// process, so a test can set or drop HOME without touching the real one.
class DemoFoldersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* tmp = std::getenv("TMPDIR");
        // An unset or empty TMPDIR falls back to /tmp. The test's name in the path keeps the tests
        // of this fixture apart when they run at the same time.
        root = fs::path(tmp && *tmp ? tmp : "/tmp") /
               ("demo-folders-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that was broken off never reached TearDown, and its left-over files would change
        // the results, for instance by taking a dated name beforehand.
        fs::remove_all(root);
        fs::create_directories(root / "home" / ".config");
        vars["HOME"] = (root / "home").string();
        vars["TMPDIR"] = root.string();
    }
    void TearDown() override { fs::remove_all(root); }
    // The lambda reads vars when it is called, so it must not outlive the fixture. A name that is
    // not in the map gives an empty string.
    Environment env()
    {
        return [this](const char* name) { return vars.count(name) ? vars[name] : std::string(); };
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next call reads it. A second call replaces the earlier text.
    void userDirs(const std::string& text) { std::ofstream(root / "home" / ".config" / "user-dirs.dirs") << text; }

    fs::path root;
    std::map<std::string, std::string> vars;
};

TEST_F(DemoFoldersTest, DocumentsFolderFromUserDirsElseHome)
{
    const std::string home = vars["HOME"];
    EXPECT_EQ(documentsFolder(env()), home);  // no user-dirs file
    userDirs("# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    EXPECT_EQ(documentsFolder(env()), home);  // named but missing
    fs::create_directories(root / "home" / "Dokumente");
    EXPECT_EQ(documentsFolder(env()), home + "/Dokumente");
    // Only an absolute folder counts: this entry is passed over and the home folder is the answer
    // again.
    userDirs("XDG_DOCUMENTS_DIR=\"relative/path\"\n");
    EXPECT_EQ(documentsFolder(env()), home);
    vars.erase("HOME");
    EXPECT_EQ(documentsFolder(env()), "");
}

TEST_F(DemoFoldersTest, DatedNamesNeverOverwrite)
{
    const std::time_t when = 1700000000;
    const std::string first = datedProjectPath(root.string(), when);
    // rfind from position 0 can match only at the start, so this checks the prefix. The date after
    // it is not compared.
    EXPECT_EQ(first.rfind(root.string() + "/nuvtimeline-demo-", 0), 0u) << first;
    EXPECT_EQ(first.substr(first.size() - 4), ".xml");
    // The name is now taken, so the same time must give another one: NAME.xml becomes NAME-2.xml.
    std::ofstream(first) << "x";
    const std::string second = datedProjectPath(root.string(), when);
    EXPECT_NE(second, first);
    EXPECT_EQ(second, first.substr(0, first.size() - 4) + "-2.xml");
}

TEST_F(DemoFoldersTest, OneWorkingFolderPerProjectInsideTheTemporaryFolder)
{
    const std::string builtIn = workingFolderFor("", env());
    EXPECT_EQ(builtIn, (root / "nuvtimeline-demo" / "built-in").string());
    const std::string a = workingFolderFor((root / "a" / "song.xml").string(), env());
    const std::string b = workingFolderFor((root / "b" / "song.xml").string(), env());
    EXPECT_NE(a, b);  // same name, other project
    EXPECT_EQ(a, workingFolderFor((root / "a" / "song.xml").string(), env()));
    // A hostile name stays a single folder inside the demo's.
    const std::string odd = workingFolderFor("../..", env());
    EXPECT_EQ(fs::path(odd).parent_path(), root / "nuvtimeline-demo");
    // Nothing in the test creates this folder, so workingFolderFor must have made it.
    EXPECT_TRUE(fs::is_directory(odd));

    // A second demo on the same project gets a folder of its own.
    WorkingFolderClaim first("", env());
    // Both claims live until the end of the test, so the second is made while the first still
    // holds the built-in project's folder.
    WorkingFolderClaim second("", env());
    EXPECT_EQ(first.folder(), builtIn);
    EXPECT_FALSE(first.shared());
    EXPECT_TRUE(second.shared());
    EXPECT_NE(second.folder(), builtIn);
    EXPECT_TRUE(fs::is_directory(second.folder()));
}

}  // namespace
}  // namespace nuv::demo
