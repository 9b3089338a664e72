// The demo's editing commands on a control without a window.
#include "EditorCommands.h"
#include "BatchSite.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

namespace nuv::demo {
namespace {

// The control gets no site here, so a test whose clip must finish its import sets one itself.
class EditorCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        ASSERT_EQ(CoCreateInstance(CLSID_CATimeLines, nullptr, CLSCTX_INPROC_SERVER, IID_IATimeLines,
                                   control.putVoid()),
                  S_OK);
        // 44100 positions make one second at this rate, so the arrangement has room for a minute.
        control->put_RecalcFramerate(44100);
        control->put_MaxPos(44100 * 60);
    }
    void TearDown() override
    {
        // The control must be released while COM is still initialised, hence before
        // CoUninitialize.
        control = nullptr;
        CoUninitialize();
    }

    LONG lines() const
    {
        // Starting from -1 keeps a failed call from looking like a control without lines.
        LONG count = -1;
        control->get_Count(&count);
        return count;
    }
    // Gives -1 when there is no such line, so a missing line and an empty one can be told apart.
    LONG clipsOn(LONG lineIndex) const
    {
        ComPtr<IATimeLine> line;
        LONG count = -1;
        if (SUCCEEDED(control->get_Item(lineIndex, line.put())) && line)
            line->get_SelectionCount(&count);
        return count;
    }

    ComPtr<IATimeLines> control;
};

TEST_F(EditorCommandsTest, AddedLinesAndClipsAreUndoneAndRedone)
{
    EditorCommands editor(*control);
    editor.startHistory();
    EXPECT_EQ(editor.addLine(), 0);
    ASSERT_TRUE(editor.addClip(NUV_TEST_MEDIA_DIR "/drums.flac", 0, 44100));
    // Line -1 asks for a new line. Line and clip together are one step of the history, which the
    // first undo below shows.
    ASSERT_TRUE(editor.addClip(NUV_TEST_MEDIA_DIR "/bass.flac", -1, 0));
    EXPECT_EQ(lines(), 2);
    EXPECT_EQ(clipsOn(0), 1);
    EXPECT_EQ(clipsOn(1), 1);
    ComPtr<IATimeLine> line;
    ComPtr<IASelection> clip;
    control->get_Item(0, line.put());
    line->get_Selection(0, clip.put());
    LONG start = -1;
    clip->get_StartPos(&start);
    EXPECT_EQ(start, 44100);

    // Three steps are taken back in turn: the second line with its clip, the first line's clip,
    // then the first line. A fourth undo has nothing left and returns false.
    ASSERT_TRUE(editor.undo());
    EXPECT_EQ(lines(), 1);
    EXPECT_EQ(clipsOn(0), 1);
    ASSERT_TRUE(editor.undo());
    EXPECT_EQ(clipsOn(0), 0);
    ASSERT_TRUE(editor.undo());
    EXPECT_EQ(lines(), 0);
    EXPECT_FALSE(editor.undo());
    // Two redos bring back the first line and its clip. The third step stays undone, so there is
    // still one line.
    ASSERT_TRUE(editor.redo());
    ASSERT_TRUE(editor.redo());
    EXPECT_EQ(lines(), 1);
    EXPECT_EQ(clipsOn(0), 1);
}

TEST_F(EditorCommandsTest, AFileThatIsNoSoundAddsNothing)
{
    EditorCommands editor(*control);
    editor.startHistory();
    // The file is refused before anything stays behind: no new line, although -1 asks for one, and
    // no step to undo.
    EXPECT_FALSE(editor.addClip("/nonexistent/no-such-sound.wav", -1, 0));
    EXPECT_EQ(lines(), 0);
    EXPECT_EQ(editor.history().undoCount(), 0u);
}

TEST_F(EditorCommandsTest, DeleteTakesTheSelectedLinesActiveClip)
{
    EditorCommands editor(*control);
    ComPtr<IATimeLine> first, second;
    ComPtr<IASelection> a, b, c;
    // These lines and clips are made on the control itself before startHistory, so they are the
    // state that undo returns to and not steps of their own.
    control->Add(first.put());
    control->Add(second.put());
    first->AddSelection(a.put());
    second->AddSelection(b.put());
    second->AddSelection(c.put());
    a->SetPos(0, 1000);
    b->SetPos(0, 1000);
    c->SetPos(2000, 3000);
    editor.startHistory();
    // Indexes count from 0, so this picks the second line and its clip c at 2000. The clip that is
    // left must then be b, which starts at 0.
    control->put_SelectedIndex(1);
    second->put_ActivedSelection(1);
    ASSERT_TRUE(editor.deleteSelectedClip());
    EXPECT_EQ(clipsOn(0), 1);
    ASSERT_EQ(clipsOn(1), 1);
    ComPtr<IASelection> left;
    second->get_Selection(0, left.put());
    LONG start = -1;
    left->get_StartPos(&start);
    EXPECT_EQ(start, 0);
    ASSERT_TRUE(editor.undo());
    EXPECT_EQ(clipsOn(1), 2);
}

TEST_F(EditorCommandsTest, ADroppedFileLandsOnTheLineAndAtThePositionUnderThePointer)
{
    // Two lines of 60 pixels; 500000 positions in view in a 480-pixel window.
    for (int i = 0; i < 2; ++i) {
        ComPtr<IATimeLine> line;
        control->Add(line.put());
        line->put_Height(60);
    }
    control->put_MaxPos(1000000);
    control->SetViewRange(0, 500000);
    LONG header = 0, scale = 0;
    // The header's width and the scale's height are asked from the control, so the test holds
    // whatever their sizes are.
    control->GetLengthHeader(&header);
    control->GetHeightScale(&scale);
    // Window x = 1 + x0 + (pos * (480 - 2 - 2 - x0)) / 500000 with x0 = header + 1,
    // so 51 pixels past x0 are position 51 * 500000 / span, rounded.
    const LONG x0 = header + 1, span = 480 - 2 - 2 - x0;
    const LONG x = 1 + x0 + 51;
    // Adding half the span before dividing rounds to the nearest position. With a header of 100,
    // x0 is 101 and span 375, so 51 pixels give 25500000 / 375 = 68000.
    const LONG expected = static_cast<LONG>((51LL * 500000 + span / 2) / span);
    // The lines start at 1 + scale: offsets 0 to 59 are the first line and 60 to 119 the second.
    // Offset 120 is below the last line and y = scale is above the first, so both give -1.
    EXPECT_EQ(lineAtY(*control, 1 + scale + 59), 0);
    EXPECT_EQ(lineAtY(*control, 1 + scale + 60), 1);
    EXPECT_EQ(lineAtY(*control, 1 + scale + 120), -1);
    EXPECT_EQ(lineAtY(*control, scale), -1);

    EditorCommands editor(*control);
    editor.startHistory();
    // Offset 90 lies in the second line's 60 to 119. The last argument is the window's width, from
    // which the pixel is turned into a position.
    ASSERT_TRUE(editor.addClipAt(NUV_TEST_MEDIA_DIR "/drums.flac", x, 1 + scale + 90, 480));
    ASSERT_EQ(clipsOn(1), 1);
    EXPECT_EQ(clipsOn(0), 0);
    ComPtr<IATimeLine> line;
    ComPtr<IASelection> clip;
    control->get_Item(1, line.put());
    line->get_Selection(0, clip.put());
    LONG start = -1;
    clip->get_StartPos(&start);
    EXPECT_EQ(start, expected);
    // Below the last line: a new line.
    ASSERT_TRUE(editor.addClipAt(NUV_TEST_MEDIA_DIR "/bass.flac", x, 1 + scale + 200, 480));
    EXPECT_EQ(lines(), 3);
    EXPECT_EQ(clipsOn(2), 1);
}

TEST_F(EditorCommandsTest, ARedoneAddKeepsTheLengthItsImportGaveIt)
{
    hosts::BatchSite site({480, 300});
    ComPtr<INuvInPlaceControl> inPlace;
    ASSERT_EQ(control->QueryInterface(IID_INuvInPlaceControl, inPlace.putVoid()), S_OK);
    // The import reports back through work posted to the site, so the site must be set before the
    // clip is added.
    inPlace->SetSite(&site);
    {
        EditorCommands editor(*control);
        editor.startHistory();
        editor.addLine();
        ASSERT_TRUE(editor.addClip(NUV_TEST_MEDIA_DIR "/drums.flac", 0, 0));
        // The import ends on this thread's posted work; the host's loop looks on.
        LONG samples = 0;
        ComPtr<IATimeLine> line;
        ComPtr<IASelection> clip;
        control->get_Item(0, line.put());
        line->get_Selection(0, clip.put());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        LONG percent = 0;
        // Both signs of an end are awaited, a sample count and 100 percent. Recording on every
        // round lets the editor take the length that the import gives the clip into its history.
        // The deadline keeps an import that fails from hanging the test.
        while ((samples <= 0 || percent < 100) && std::chrono::steady_clock::now() < deadline) {
            site.runPostedWork();
            editor.recordFinishedEdits();
            clip->get_Samples(&samples);
            control->get_Percent(&percent);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Work posted after the loop's last run is still carried out and recorded before the
        // lengths are read.
        site.runPostedWork();
        editor.recordFinishedEdits();
        ASSERT_GT(samples, 0) << "the import did not end";
        LONG start = 0, end = 0;
        clip->get_StartPos(&start);
        clip->get_EndPos(&end);
        const LONG imported = end - start;
        // If the import left the length at 44100, the last check could not tell a redo that
        // restores the imported length from one that restores the first length.
        ASSERT_NE(imported, 44100) << "the clip kept the length it was added with";

        ASSERT_TRUE(editor.undo());
        EXPECT_EQ(clipsOn(0), 0);
        ASSERT_TRUE(editor.redo());
        // Undo and redo rebuild the arrangement, so line and clip are fetched afresh instead of
        // through the earlier pointers.
        ComPtr<IATimeLine> again;
        ComPtr<IASelection> redone;
        control->get_Item(0, again.put());
        ASSERT_EQ(clipsOn(0), 1);
        again->get_Selection(0, redone.put());
        // The restored clip opens its source again.
        const auto reopened = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // samples still holds the first import's count and must start from 0, or the loop would
        // end at once. The length is read only after the source is open, since opening it could
        // change the length again.
        for (samples = 0; samples <= 0 && std::chrono::steady_clock::now() < reopened;) {
            site.runPostedWork();
            redone->get_Samples(&samples);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        site.runPostedWork();
        redone->get_StartPos(&start);
        redone->get_EndPos(&end);
        EXPECT_EQ(end - start, imported);
    }
    // The site is a local object, so the control must let go of it before the test returns. Work
    // still waiting is run after that.
    inPlace->SetSite(nullptr);
    site.runPostedWork();
}

// Undo gives back the arrangement and nothing else: the user's view stays,
// and the video clip, whose picture no document carries, keeps its picture.
TEST_F(EditorCommandsTest, UndoKeepsTheViewAndTheVideoPicture)
{
    // Declared before the editor, which gets its address, so that it is destroyed after it.
    VideoThumbnails thumbnails;
    EditorCommands editor(*control, &thumbnails);
    ComPtr<IATimeLine> line;
    ComPtr<IASelection> video;
    ASSERT_EQ(control->Add(line.put()), S_OK);
    ASSERT_EQ(line->AddSelection(video.put()), S_OK);
    video->SetPos(0, 44100);
    // Four by two pixels of four bytes each, 32 bytes in all.
    VideoPicture picture{4, 2, std::vector<uint8_t>(4 * 2 * 4, 0x80)};
    ASSERT_TRUE(thumbnails.attach(*video, "grey", picture));
    control->SetViewRange(0, 44100 * 10);
    editor.startHistory();

    EXPECT_EQ(editor.addLine(), 1);
    // This view differs from the one set before startHistory, so an undo that also restored the
    // old view would show up as 0 to 441000.
    control->SetViewRange(44100 * 20, 44100 * 25);  // the user looks elsewhere
    ASSERT_TRUE(editor.undo());
    EXPECT_EQ(lines(), 1);
    LONG start = 0, end = 0;
    control->get_StartView(&start);
    control->get_EndView(&end);
    EXPECT_EQ(start, 44100 * 20);
    EXPECT_EQ(end, 44100 * 25);
    // The restored clip is marked again and has its picture: the mark is its
    // one parameter again, after SetVideoArray cleared the parameters.
    ComPtr<IATimeLine> restored;
    ComPtr<IASelection> clip;
    ASSERT_EQ(control->get_Item(0, restored.put()), S_OK);
    ASSERT_EQ(restored->get_Selection(0, clip.put()), S_OK);
    LONG params = 0;
    clip->get_ParamCount(&params);
    EXPECT_EQ(params, 1);
    // One clip was given its picture, so the store still recognises the restored clip as the one
    // it belongs to.
    EXPECT_EQ(thumbnails.giveBack(*control), 1u);
    ASSERT_TRUE(editor.redo());
    EXPECT_EQ(lines(), 2);
    control->get_StartView(&start);
    EXPECT_EQ(start, 44100 * 20);
}

// A line made for a file is captioned with the file's name.
TEST_F(EditorCommandsTest, NewLineForAFileIsCaptionedWithItsName)
{
    ASSERT_TRUE(addClipOfFile(*control, NUV_TEST_MEDIA_DIR "/drums.flac", -1, 0));
    ComPtr<IATimeLine> line;
    ASSERT_EQ(control->get_Item(0, line.put()), S_OK);
    Bstr caption;
    line->get_Caption(caption.put());
    EXPECT_EQ(caption.utf8(), "drums.flac");
}

}  // namespace
}  // namespace nuv::demo
