#include "PersistenceFixture.h"
#include "TempDir.h"

#include "automation/TimeLines.h"
#include "persistence/XmlFiles.h"
#include "platform/com/FileWrites.h"
#include "platform/com/Utf.h"

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace nuv::test {
namespace {

namespace fs = std::filesystem;

TEST(ProjectPaths, DerivesWorkingDirectoryAndDocumentFromThePath)
{
    struct Case {
        const char16_t* path;
        const char16_t* workingDir;
        const char16_t* document;
    };
    // A path ending in .xml loses the ending for the working directory, and one without it gains
    // it for the document. A dot in a directory name is no extension, as "/d.v2/song" shows. A
    // bare "song" has no directory part: it gives no working directory and is used unchanged as
    // the document.
    const Case cases[] = {
        {u"/d/song.xml", u"/d/song", u"/d/song.xml"},
        {u"/d/song", u"/d/song", u"/d/song.xml"},
        {u"/d.v2/song", u"/d.v2/song", u"/d.v2/song.xml"},
        {u"/d/song.v2.xml", u"/d/song.v2", u"/d/song.v2.xml"},
        {u"song.xml", u"song", u"song.xml"},
        {u"song", u"", u"song"},
        {u"/d/", u"/d/", u"/d/.xml"},
        {u"", u"", u""},
    };
    for (const auto& c : cases) {
        const auto paths = persistence::projectPaths(c.path);
        EXPECT_EQ(paths.workingDir, c.workingDir) << Utf8FromUtf16(c.path);
        EXPECT_EQ(paths.document, c.document) << Utf8FromUtf16(c.path);
    }
}

class ProjectFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(CoCreateInstance(CLSID_CATimeLines, nullptr, CLSCTX_INPROC_SERVER, IID_IATimeLines, control.putVoid()),
                  S_OK);
        timeLines = com::implementationOf<automation::TimeLines>(control.get());
    }
    std::string document()
    {
        Bstr text;
        control->GetXMLString(0, text.put());
        return text.utf8();
    }
    std::string workingDir()
    {
        Bstr dir;
        control->get_WorkingDir(dir.put());
        return dir.utf8();
    }

    TempDir dir;
    ComPtr<IATimeLines> control;
    automation::TimeLines* timeLines = nullptr;
};

TEST_F(ProjectFiles, SaveThenLoadRestoresTheProjectAndSetsItsWorkingDirectory)
{
    ComPtr<IATimeLine> line;
    control->Add(line.put());
    // The literal is split because a hex escape takes every hex digit that follows, and the c of
    // "ck" is one.
    line->put_Caption(Bstr("\xE2\x99\xAA tr\xC3\xA4" "ck").get());
    ComPtr<IASelection> clip;
    line->AddSelection(clip.put());
    const std::string file = dir / "song.xml";
    ASSERT_EQ(control->Save(0, Bstr(file).get()), S_OK);
    const std::string saved = TempDir::read(file);
    EXPECT_EQ(saved.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", 0), 0u);
    // After the declaration line the file is exactly what GetXMLString returns.
    EXPECT_EQ(saved.substr(saved.find('\n') + 1), document());
    // Nothing but the document is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);

    ComPtr<IATimeLines> other;
    CoCreateInstance(CLSID_CATimeLines, nullptr, CLSCTX_INPROC_SERVER, IID_IATimeLines, other.putVoid());
    ASSERT_EQ(other->Load(0, Bstr(file).get()), S_OK);
    Bstr dirOfOther;
    other->get_WorkingDir(dirOfOther.put());
    EXPECT_EQ(dirOfOther.utf8(), dir / "song");
    EXPECT_TRUE(fs::is_directory(dir / "song"));
    // Load gave the other control a working directory of its own. Setting the same one here keeps
    // that difference out of the comparison.
    control->put_WorkingDir(dirOfOther.get());
    Bstr loaded;
    other->GetXMLString(0, loaded.put());
    EXPECT_EQ(loaded.utf8(), document());

    // The path of the project directory itself loads the document beside it.
    ComPtr<IATimeLines> third;
    CoCreateInstance(CLSID_CATimeLines, nullptr, CLSCTX_INPROC_SERVER, IID_IATimeLines, third.putVoid());
    ASSERT_EQ(third->Load(0, Bstr(dir / "song").get()), S_OK);
    LONG count = 0;
    third->get_Count(&count);
    EXPECT_EQ(count, 1);
}

// A project of a few megabytes is saved as it is walked, chunk by chunk:
// the file is the declaration and exactly GetXMLString's text.  A text that
// would be longer than a string can be (the limit lowered to just below
// this one's UTF-16 length, which is shorter than its UTF-8) makes
// GetXMLString fail with E_OUTOFMEMORY and leave its argument alone, while
// Save and Load, which never make a string of the document, still work.
TEST_F(ProjectFiles, SaveStreamsGetXMLStringsTextAndLongTextsFailOnlyAsStrings)
{
    for (int l = 0; l < 4; ++l) {
        ComPtr<IATimeLine> line;
        control->Add(line.put());
        line->put_Caption(Bstr("\xE2\x99\xAA line " + std::to_string(l)).get());
        for (int s = 0; s < 600; ++s) {
            ComPtr<IASelection> clip;
            line->AddSelection(clip.put());
            clip->SetPos(s * 1000, s * 1000 + 900);
            clip->put_Text(Bstr("\xE2\x99\xAA clip <" + std::to_string(s) + "> & " + std::string(s % 7, 'x')).get());
            VARIANT value;
            VariantInit(&value);
            value.vt = VT_I4;
            value.lVal = s;
            clip->AddParam(value);
        }
    }
    const std::string text = document();
    ASSERT_GT(text.size(), 2 * persistence::kSaveChunkBytes);
    const std::string file = dir / "big.xml";
    ASSERT_EQ(control->Save(0, Bstr(file).get()), S_OK);
    EXPECT_TRUE(TempDir::read(file) == "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + text);

    const uint64_t units = Utf16FromUtf8(text).size();
    ASSERT_LT(units, text.size());
    struct LimitRestored {
        ~LimitRestored() { com::setBstrLengthLimit(0); }
    } restore;
    com::setBstrLengthLimit(units);
    BSTR out = reinterpret_cast<BSTR>(&restore);  // must stay as it is on failure
    ASSERT_EQ(control->GetXMLString(0, &out), S_OK);
    EXPECT_EQ(SysStringLen(out), units);
    SysFreeString(out);

    com::setBstrLengthLimit(units - 1);
    out = reinterpret_cast<BSTR>(&restore);
    EXPECT_EQ(control->GetXMLString(0, &out), E_OUTOFMEMORY);
    EXPECT_EQ(out, reinterpret_cast<BSTR>(&restore));
    const std::string again = dir / "again.xml";
    ASSERT_EQ(control->Save(0, Bstr(again).get()), S_OK);
    const std::string workingDirBefore = workingDir();
    ASSERT_EQ(control->Load(0, Bstr(again).get()), S_OK);
    EXPECT_EQ(workingDir(), dir / "again");
    control->put_WorkingDir(Bstr(workingDirBefore).get());
    com::setBstrLengthLimit(0);
    EXPECT_TRUE(document() == text);
}

TEST_F(ProjectFiles, LoadFailures)
{
    control->put_WorkingDir(Bstr("/original").get());
    const std::string before = document();
    EXPECT_EQ(control->Load(0, Bstr(dir / "missing.xml").get()), S_FALSE);
    EXPECT_EQ(control->Load(0, nullptr), S_FALSE);
    EXPECT_EQ(workingDir(), "/original");  // a missing file changes nothing
    EXPECT_FALSE(fs::exists(dir / "missing"));

    // An existing file that is no document has already moved WorkingDir.
    TempDir::write(dir / "broken.xml", "<Lines><Items>");
    EXPECT_EQ(control->Load(0, Bstr(dir / "broken.xml").get()), S_FALSE);
    EXPECT_EQ(workingDir(), dir / "broken");
    TempDir::write(dir / "other.xml", "<Effect/>");
    EXPECT_EQ(control->Load(0, Bstr(dir / "other.xml").get()), S_FALSE);
    // A directory without its document beside it.
    fs::create_directory(dir / "empty");
    EXPECT_EQ(control->Load(0, Bstr(dir / "empty").get()), S_FALSE);
    // Puts back the directory that was set when before was taken, so the comparison shows that the
    // failed loads left the rest of the project alone.
    control->put_WorkingDir(Bstr("/original").get());
    EXPECT_EQ(document(), before);
}

TEST_F(ProjectFiles, LoadAcceptsOtherEncodingsAndSaveFailsCleanly)
{
    // UTF-16 with a byte order mark.
    const std::u16string text = u"\xFEFF<Lines><Chamfer>2</Chamfer><Items/></Lines>";
    TempDir::write(dir / "utf16.xml", std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2));
    ASSERT_EQ(control->Load(0, Bstr(dir / "utf16.xml").get()), S_OK);
    EXPECT_EQ(timeLines->documentValues().chamfer, 2);

    EXPECT_EQ(control->Save(0, Bstr(dir / "no/such/dir/p.xml").get()), STG_E_PATHNOTFOUND);
    EXPECT_EQ(control->Save(0, Bstr(dir.path().string()).get()), E_ACCESSDENIED);  // a directory
    EXPECT_EQ(control->Save(0, nullptr), E_INVALIDARG);

    // Saving over a file replaces it whole and keeps its permissions.
    const std::string file = dir / "p.xml";
    TempDir::write(file, std::string(100000, 'x'));
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_EQ(control->Save(0, Bstr(file).get()), S_OK);
    EXPECT_EQ(TempDir::read(file).find("xxx"), std::string::npos);
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

// What is at the path stays what it was: a link is saved through, a FIFO or
// a read-only file is refused, and no temporary file is left either way.
TEST_F(ProjectFiles, SaveWritesThroughLinksAndRefusesWhatItMayNotReplace)
{
    const std::string real = dir / "real.xml";
    TempDir::write(real, "old");
    fs::create_symlink(real, dir / "link.xml");
    ASSERT_EQ(control->Save(0, Bstr(dir / "link.xml").get()), S_OK);
    EXPECT_TRUE(fs::is_symlink(dir / "link.xml"));
    EXPECT_NE(TempDir::read(real).find("<Lines>"), std::string::npos);

    fs::create_symlink(dir / "nowhere.xml", dir / "dangling.xml");
    EXPECT_EQ(control->Save(0, Bstr(dir / "dangling.xml").get()), STG_E_PATHNOTFOUND);
    EXPECT_TRUE(fs::is_symlink(dir / "dangling.xml"));

    ASSERT_EQ(::mkfifo((dir / "fifo.xml").c_str(), 0600), 0);
    EXPECT_EQ(control->Save(0, Bstr(dir / "fifo.xml").get()), E_ACCESSDENIED);
    EXPECT_TRUE(fs::is_fifo(dir / "fifo.xml"));

    // Permission bits bind here even where access() would not (as root).
    const std::string readOnly = dir / "read-only.xml";
    TempDir::write(readOnly, "keep");
    fs::permissions(readOnly, fs::perms::owner_read);
    EXPECT_EQ(control->Save(0, Bstr(readOnly).get()), E_ACCESSDENIED);
    EXPECT_EQ(TempDir::read(readOnly), "keep");

    // A temporary file a killed save left behind is replaced, not piled up.
    const std::string file = dir / "p.xml";
    TempDir::write(persistence::temporaryFileFor(file), "stale");
    ASSERT_EQ(control->Save(0, Bstr(file).get()), S_OK);
    ASSERT_EQ(control->Save(0, Bstr(file).get()), S_OK);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"dangling.xml", "fifo.xml", "link.xml", "p.xml", "read-only.xml",
                                               "real.xml"}));
}

// A file that can never be a project is refused before it is read and
// before WorkingDir moves: a FIFO (which must not block), a directory, and a
// sparse file past the size limit.
TEST_F(ProjectFiles, LoadRefusesNonRegularAndOversizedFiles)
{
    control->put_WorkingDir(Bstr("/original").get());
    ComPtr<IATimeLine> line;
    control->Add(line.put());
    const std::string before = document();

    ASSERT_EQ(::mkfifo((dir / "fifo.xml").c_str(), 0600), 0);
    const std::string huge = dir / "huge.xml";
    TempDir::write(huge, "<Lines><Items/></Lines>");
    // Extends the file without writing data. It still begins with a valid document, so its size is
    // what gets it refused.
    ASSERT_EQ(::truncate(huge.c_str(), static_cast<off_t>(persistence::kMaxDocumentFileBytes + 1)), 0);
    fs::create_directory(dir / "folder.xml");
    for (const std::string& path : {dir / "fifo.xml", huge, dir / "folder.xml"}) {
        EXPECT_EQ(control->Load(0, Bstr(path).get()), S_FALSE) << path;
        EXPECT_EQ(workingDir(), "/original") << path;
        EXPECT_EQ(document(), before) << path;
        ComPtr<IATimeLine> fresh;
        control->get_Item(0, fresh.put());
        EXPECT_EQ(fresh->Load(Bstr(path).get()), S_FALSE) << path;
        ComPtr<IASelection> clip;
        fresh->AddSelection(clip.put());
        EXPECT_EQ(clip->Load(Bstr(path).get()), S_FALSE) << path;
        // Removes the selection added above, or the document would differ from before in the next
        // pass.
        fresh->DeleteSelection(0);
    }
    EXPECT_FALSE(fs::exists(dir / "fifo"));
    EXPECT_FALSE(fs::exists(dir / "huge"));

    // At the limit a file is still read.
    ASSERT_EQ(::truncate(huge.c_str(), static_cast<off_t>(persistence::kMaxDocumentFileBytes)), 0);
    // Asks only the check itself; no file of this size is loaded.
    EXPECT_TRUE(persistence::isDocumentFile(Utf16FromUtf8(huge)));
}

using SelectionAndLineFiles = AdoptedLine;

TEST_F(SelectionAndLineFiles, SaveAndLoadThroughFiles)
{
    TempDir dir;
    auto clip = addSelection();
    clip->state().text = u"saved";
    ASSERT_EQ(clip->Save(Bstr(dir / "clip.xml").get()), S_OK);
    ASSERT_EQ(line->Save(Bstr(dir / "line.xml").get()), S_OK);
    // Taken before another selection joins the line, so it matches what line.xml holds.
    const std::string savedLine = xmlOf(line.get());

    auto other = addSelection();
    ASSERT_EQ(other->Load(Bstr(dir / "clip.xml").get()), S_OK);
    EXPECT_EQ(other->state().text, u"saved");
    EXPECT_EQ(other->Load(Bstr(dir / "line.xml").get()), S_FALSE);  // another root
    EXPECT_EQ(other->Load(Bstr(dir / "none.xml").get()), S_FALSE);
    TempDir::write(dir / "bad.xml", "<Selection>");
    EXPECT_EQ(other->Load(Bstr(dir / "bad.xml").get()), S_FALSE);
    EXPECT_EQ(newSelection()->Load(Bstr(dir / "clip.xml").get()), S_OK);  // no control: nothing read

    auto loaded = newLine();
    // Without a context the load would succeed and read nothing, as for the selection above. The
    // context belongs to the fixture, so the line is detached at the end.
    loaded->attach(&context);
    ASSERT_EQ(loaded->Load(Bstr(dir / "line.xml").get()), S_OK);
    EXPECT_EQ(xmlOf(loaded.get()), savedLine);
    EXPECT_EQ(loaded->Load(Bstr(dir / "clip.xml").get()), S_FALSE);
    EXPECT_EQ(loaded->Load(Bstr(dir / "bad.xml").get()), S_FALSE);
    loaded->detach();
}

}  // namespace
}  // namespace nuv::test

namespace nuv::test {
namespace {

// A save the system cannot complete keeps the old file and says why: the
// write fails part-way, as on a full disk, a quota, a read-only medium.
TEST_F(ProjectFiles, SaveThatCannotBeWrittenKeepsTheOldFileAndSaysWhy)
{
    const std::string file = dir / "p.xml";
    TempDir::write(file, "old");
    struct Case {
        int error;
        HRESULT expected;
    };
    const Case cases[] = {
        {ENOSPC, STG_E_MEDIUMFULL}, {EDQUOT, STG_E_MEDIUMFULL}, {EACCES, E_ACCESSDENIED},
        {EROFS, E_ACCESSDENIED},    {EIO, STG_E_WRITEFAULT},
    };
    for (const Case& c : cases) {
        com::injectWriteFailure(c.error, 20);
        const HRESULT hr = control->Save(0, Bstr(file).get());
        com::injectWriteFailure(0);
        EXPECT_EQ(hr, c.expected) << c.error;
        EXPECT_EQ(TempDir::read(file), "old") << c.error;
        EXPECT_FALSE(fs::exists(persistence::temporaryFileFor(file))) << c.error;
    }
    EXPECT_EQ(control->Save(0, Bstr(file).get()), S_OK);
}

}  // namespace
}  // namespace nuv::test
