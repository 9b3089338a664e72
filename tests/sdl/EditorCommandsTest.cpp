// The demo's editing commands on a control without a window.
#include "EditorCommands.h"

#include <gtest/gtest.h>

namespace nuv::sdlhost {
namespace {

class EditorCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        ASSERT_EQ(CoCreateInstance(CLSID_CATimeLines, nullptr, CLSCTX_INPROC_SERVER, IID_IATimeLines,
                                   control.putVoid()),
                  S_OK);
        control->put_RecalcFramerate(44100);
        control->put_MaxPos(44100 * 60);
    }
    void TearDown() override
    {
        control = nullptr;
        CoUninitialize();
    }

    LONG lines() const
    {
        LONG count = -1;
        control->get_Count(&count);
        return count;
    }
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

    ASSERT_TRUE(editor.undo());
    EXPECT_EQ(lines(), 1);
    EXPECT_EQ(clipsOn(0), 1);
    ASSERT_TRUE(editor.undo());
    EXPECT_EQ(clipsOn(0), 0);
    ASSERT_TRUE(editor.undo());
    EXPECT_EQ(lines(), 0);
    EXPECT_FALSE(editor.undo());
    ASSERT_TRUE(editor.redo());
    ASSERT_TRUE(editor.redo());
    EXPECT_EQ(lines(), 1);
    EXPECT_EQ(clipsOn(0), 1);
}

TEST_F(EditorCommandsTest, AFileThatIsNoSoundAddsNothing)
{
    EditorCommands editor(*control);
    editor.startHistory();
    EXPECT_FALSE(editor.addClip("/nonexistent/no-such-sound.wav", -1, 0));
    EXPECT_EQ(lines(), 0);
    EXPECT_EQ(editor.history().undoCount(), 0u);
}

TEST_F(EditorCommandsTest, DeleteTakesTheSelectedLinesActiveClip)
{
    EditorCommands editor(*control);
    ComPtr<IATimeLine> first, second;
    ComPtr<IASelection> a, b, c;
    control->Add(first.put());
    control->Add(second.put());
    first->AddSelection(a.put());
    second->AddSelection(b.put());
    second->AddSelection(c.put());
    a->SetPos(0, 1000);
    b->SetPos(0, 1000);
    c->SetPos(2000, 3000);
    editor.startHistory();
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

}  // namespace
}  // namespace nuv::sdlhost
