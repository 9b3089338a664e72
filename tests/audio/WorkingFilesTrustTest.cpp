// What the import finds in its working folder is not trusted: a link at a
// working name is never written through or read, a working copy that was cut
// short is converted again, two sources of the same name never share a
// working file, a full disk leaves no copy behind, and the clean-up of the
// folder never follows a link.
#include "audio/ImportFixture.h"
#include "platform/com/FileWrites.h"

#include <cerrno>
#include <fstream>

namespace nuv::test {
namespace {

namespace fs = std::filesystem;

constexpr int64_t kFrames = 24000;  // 0.5 s at 48 kHz

std::string textOf(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool isLink(const fs::path& path)
{
    std::error_code error;
    return fs::is_symlink(fs::symlink_status(path, error));
}

class WorkingFilesTrust : public ImportTest {
protected:
    // A selection restored from a project: its source, its working name and
    // the part of the source it uses, as a saved selection carries them.
    ComPtr<IASelection> restore(const fs::path& source, const std::string& outFileName)
    {
        ComPtr<IASelection> s;
        EXPECT_EQ(line->AddSelection(s.put()), S_OK);
        const std::string out = outFileName.empty() ? "" : "<OutFileName>" + outFileName + "</OutFileName>";
        const std::string text = "<Selection><Start>0</Start><End>24000</End><FileName>" + source.string() +
                                 "</FileName>" + out + "<StartMSec>0</StartMSec><EndMSec>500</EndMSec></Selection>";
        BSTR document = bstr(text);
        EXPECT_EQ(s->put_XMLString(document), S_OK);
        SysFreeString(document);
        return s;
    }

    // The working copy holds the source's frames (the sawtooth), all of them.
    static void expectWholeCopyOfTheSource(const fs::path& path)
    {
        audio::WavFormat format;
        const std::vector<int16_t> copy = readAll(path, &format);
        ASSERT_EQ(copy.size(), size_t{kFrames} * 2) << path;
        EXPECT_EQ(copy[2 * 1000 + 1], sawSample(1000, 1)) << path;
        EXPECT_FALSE(isLink(path));
    }

    static std::vector<std::string> temporaryNames(const fs::path& folder)
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().front() == '.')
                names.push_back(entry.path().filename().string());
        return names;
    }
};

TEST_F(WorkingFilesTrust, LinksAtWorkingNamesAreNeitherWrittenThroughNorRead)
{
    writeSawWav(dir / "take.wav", 48000, kFrames);
    ASSERT_EQ(control->put_FullZoom(1), S_OK);
    ScratchDir outside;
    struct Case {
        const char* name;
        const char* linkName;  // in the working folder
        bool targetExists;
    };
    const Case cases[] = {
        {"working copy to the user's file", "take0.tlt", true},
        {"working copy dangling", "take0.tlt", false},
        {"peak file to the user's file", "take00.tlt", true},
        {"peak file dangling", "take00.tlt", false},
    };
    int index = 0;
    for (const Case& c : cases) {
        const fs::path folder = dir / ("case" + std::to_string(index++));
        fs::create_directory(folder);
        setWorkingDir(folder.string());
        const fs::path target = outside / (std::string("notes") + std::to_string(index) + ".txt");
        if (c.targetExists)
            writeBytes(target, {'m', 'i', 'n', 'e'});
        fs::create_symlink(target, folder / c.linkName);

        ComPtr<IASelection> s = restore(dir / "take.wav", "take0.tlt");
        waitForImport(s.get());
        if (c.targetExists)
            EXPECT_EQ(textOf(target), "mine") << c.name;
        else
            EXPECT_FALSE(fs::exists(target)) << c.name;
        EXPECT_EQ(samples(s.get()), kFrames) << c.name;
        expectWholeCopyOfTheSource(folder / "take0.tlt");
        EXPECT_FALSE(isLink(folder / "take00.tlt")) << c.name;  // the peaks were written as a file of their own
        EXPECT_TRUE(temporaryNames(folder).empty()) << c.name;
    }
}

// A conversion killed half-way (header sizes never fixed), one that ran out
// of disk under an earlier version (a closed but short copy) and a copy cut
// after it was closed are converted again; a whole copy is reused as it is.
TEST_F(WorkingFilesTrust, ACopyCutShortIsConvertedAgainAndAWholeOneReused)
{
    writeSawWav(dir / "take.wav", 48000, kFrames);
    ASSERT_EQ(control->put_FullZoom(1), S_OK);
    const auto copyOf = [&](int64_t frames) {
        writeWav(dir / "made.wav", 48000, 2, std::vector<int16_t>(size_t(frames) * 2, 7));
        return fileBytes(dir / "made.wav");
    };
    std::vector<unsigned char> killed = copyOf(1000);
    for (int i : {4, 5, 6, 7, 40, 41, 42, 43})
        killed[i] = 0;
    killed[4] = 36;  // what the header says until the writer closes
    std::vector<unsigned char> cut = copyOf(kFrames);
    cut.resize(44 + 1000 * 4);
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        bool reused;
    };
    const Case cases[] = {
        {"killed before it closed", killed, false},
        {"closed short (disk full)", copyOf(1000), false},
        {"cut after it closed", cut, false},
        {"whole", copyOf(kFrames), true},
    };
    int index = 0;
    for (const Case& c : cases) {
        const fs::path folder = dir / ("case" + std::to_string(index++));
        fs::create_directory(folder);
        setWorkingDir(folder.string());
        writeBytes(folder / "take0.tlt", c.bytes);
        ComPtr<IASelection> s = restore(dir / "take.wav", "take0.tlt");
        waitForImport(s.get());
        EXPECT_EQ(samples(s.get()), kFrames) << c.name;
        if (c.reused) {
            EXPECT_EQ(fileBytes(folder / "take0.tlt"), c.bytes) << c.name;
        } else {
            expectWholeCopyOfTheSource(folder / "take0.tlt");
        }
    }
}

// Each import takes its working name as it chooses it, so a second source
// of the same name imported before the first has finished gets a name of its
// own; selections restored without a working name get names of their own too.
TEST_F(WorkingFilesTrust, SameNamedSourcesAndUnnamedSelectionsGetWorkingFilesOfTheirOwn)
{
    fs::create_directory(dir / "a");
    fs::create_directory(dir / "b");
    writeSawWav(dir / "a" / "take.wav", 48000, 48000 * 20);
    writeSawWav(dir / "b" / "take.wav", 48000, kFrames);
    ASSERT_EQ(control->put_FullZoom(1), S_OK);
    ComPtr<IASelection> second;
    ASSERT_EQ(line->AddSelection(second.put()), S_OK);
    ASSERT_EQ(putFileName(selection.get(), (dir / "a" / "take.wav").string()), S_OK);
    ASSERT_EQ(putFileName(second.get(), (dir / "b" / "take.wav").string()), S_OK);
    waitForImport(selection.get());
    waitForImport(second.get());
    EXPECT_NE(workingFile(selection.get()), workingFile(second.get()));
    EXPECT_EQ(samples(selection.get()), 48000 * 20);
    EXPECT_EQ(samples(second.get()), kFrames);

    ASSERT_EQ(control->put_FullZoom(0), S_OK);
    ComPtr<IASelection> unnamed1 = restore(dir / "b" / "take.wav", "");
    ComPtr<IASelection> unnamed2 = restore(dir / "a" / "take.wav", "");
    waitForImport(unnamed1.get());
    waitForImport(unnamed2.get());
    EXPECT_NE(workingFile(unnamed1.get()), workingFile(unnamed2.get()));
    EXPECT_NE(fs::path(workingFile(unnamed1.get())).filename(), "-1");
    EXPECT_EQ(samples(unnamed2.get()), 48000 * 20);
    ASSERT_TRUE(impl(unnamed1.get()).state().wave.peaks());
    EXPECT_EQ(impl(unnamed1.get()).state().wave.peaks()->sourceLength(), kFrames);  // its own peaks, not the other's
}

// A disk that fills up during the conversion leaves no working copy (and no
// temporary file): the load that follows reports that it cannot open it.
TEST_F(WorkingFilesTrust, AFullDiskLeavesNoWorkingCopy)
{
    writeSawWav(dir / "take.wav", 48000, kFrames);
    ASSERT_EQ(control->put_FullZoom(1), S_OK);
    com::injectWriteFailure(ENOSPC, 40000);
    ASSERT_EQ(putFileName(selection.get(), (dir / "take.wav").string()), S_OK);
    waitForImport(selection.get());
    com::injectWriteFailure(0);
    ASSERT_EQ(site->messageBoxes().size(), 1u);
    EXPECT_EQ(site->messageBoxes()[0].text, "can`t OpenFile");
    EXPECT_FALSE(fs::exists(workingFile(selection.get())));
    EXPECT_TRUE(temporaryNames(dir.path()).empty());

    // With room again the same source converts whole.
    ASSERT_EQ(putFileName(selection.get(), (dir / "take.wav").string()), S_OK);
    waitForImport(selection.get());
    expectWholeCopyOfTheSource(workingFile(selection.get()));
}

TEST_F(WorkingFilesTrust, TheCleanUpNeverFollowsALinkAndDeletesOnlyWorkingNames)
{
    ScratchDir other;
    writeBytes(other / "song0.tlt", {1});
    writeBytes(other / "notes.txt", {1});
    const fs::path link = dir / "linked-folder";
    fs::create_symlink(other.path(), link);
    for (const std::string& workingDir : {link.string(), link.string() + "/"}) {
        setWorkingDir(workingDir);
        EXPECT_EQ(control->ClearNotUsesTempFile(), S_FALSE) << workingDir;
        EXPECT_TRUE(fs::exists(other / "song0.tlt")) << workingDir;
    }

    const fs::path folder = dir / "work";
    fs::create_directory(folder);
    writeBytes(folder / "stale0.tlt", {1});
    writeBytes(folder / "clip0.wav", {1});
    writeBytes(folder / ".stale0.tlt.Ab12Cd", {1});  // a conversion killed half-way
    writeBytes(folder / "notes.txt", {1});
    writeBytes(folder / "song.wav", {1});
    fs::create_symlink(other / "song0.tlt", folder / "link0.tlt");
    setWorkingDir(folder.string() + "/");
    EXPECT_EQ(control->ClearNotUsesTempFile(), S_OK);
    EXPECT_FALSE(fs::exists(folder / "stale0.tlt"));
    EXPECT_FALSE(fs::exists(folder / "clip0.wav"));
    EXPECT_FALSE(fs::exists(folder / ".stale0.tlt.Ab12Cd"));
    EXPECT_TRUE(fs::exists(folder / "notes.txt"));  // not a name the control gives
    EXPECT_TRUE(fs::exists(folder / "song.wav"));
    EXPECT_TRUE(isLink(folder / "link0.tlt"));
    EXPECT_TRUE(fs::exists(other / "song0.tlt"));
}

}  // namespace
}  // namespace nuv::test
