// Line pictures are reused until something a line's pixels depend on
// changes: counted by the frame's line renders, not by time.
#include "RenderFixture.h"

#include "model/Line.h"

namespace nuv::test {
namespace {

class LineCacheTest : public RenderTest {
protected:
    // Three lines of 60 with one selection each, all visible in 400 x 220.
    void SetUp() override
    {
        RenderTest::SetUp();
        show(400, 220);
        for (int i = 0; i < 3; ++i) {
            lines.push_back(addLine());
            selections.push_back(addSelection(lines.back().get(), 10000, 300000));
        }
        paint();
    }
    // Line renders caused by change.
    template <class Change>
    size_t rendersOf(Change&& change)
    {
        const size_t before = timeLines->lineRenderCount();
        change();
        paint();
        return timeLines->lineRenderCount() - before;
    }

    std::vector<ComPtr<IATimeLine>> lines;
    std::vector<ComPtr<IASelection>> selections;
};

TEST_F(LineCacheTest, AWarmFrameCopiesEveryLineAndOneChangeRendersOneLine)
{
    EXPECT_EQ(rendersOf([] {}), 0u);
    EXPECT_EQ(rendersOf([&] { selections[1]->put_Color(RGB(1, 2, 3)); }), 1u);
    EXPECT_EQ(rendersOf([&] { lines[2]->put_Caption(Bstr("x").get()); }), 1u);
    EXPECT_EQ(rendersOf([&] { control->put_SelectedIndex(0); }), 1u);  // the newly selected line
    EXPECT_EQ(rendersOf([&] { control->put_SelectedIndex(2); }), 2u);  // the old and the new one
}

TEST_F(LineCacheTest, EveryControlWideWriteThatChangesLinePixelsRendersThemAgain)
{
    const struct {
        const char* name;
        std::function<void()> change;
    } writes[] = {
        {"Chamfer", [&] { control->put_Chamfer(3); }},
        {"Gradient", [&] { control->put_Gradient(VARIANT_TRUE); }},
        {"Envelope", [&] { control->put_Envelope(VARIANT_TRUE); }},
        {"LineType", [&] { control->put_LineType(2); }},
        {"EnvelopeType", [&] { control->put_EnvelopeType(0); }},
        {"LevelTick", [&] { control->put_LevelTick(VARIANT_TRUE); }},
        {"BorderStyle", [&] { control->put_BorderStyle(bsRaised); }},
        {"HighlightColor", [&] { control->put_HighlightColor(RGB(9, 9, 9)); }},
        {"ShadowColor", [&] { control->put_ShadowColor(RGB(8, 8, 8)); }},
        {"View", [&] { control->SetViewRange(0, 500000); }},
        {"SystemColours",
         [&] {
             const INT index = COLOR_BTNSHADOW;
             const COLORREF value = RGB(100, 50, 25);
             SetSysColors(1, &index, &value);
         }},
    };
    for (const auto& write : writes)
        EXPECT_EQ(rendersOf(write.change), 3u) << write.name;
    const INT index = COLOR_BTNSHADOW;
    const COLORREF shadow = RGB(160, 160, 160);
    SetSysColors(1, &index, &shadow);
    paint();
    // Writes that leave the lines' pixels alone render nothing.
    EXPECT_EQ(rendersOf([&] { control->put_MarkerColor(RGB(1, 1, 1)); }), 0u);
    EXPECT_EQ(rendersOf([&] { control->put_Caption(Bstr("over the background").get()); }), 0u);
}

TEST_F(LineCacheTest, ScrollingCopiesWholeLinesAndRendersWhatBecomesVisible)
{
    for (int i = 0; i < 5; ++i)
        lines.push_back(addLine());
    paint();
    // Region 218 - 24 = 194 high, 480 pixels of lines: lines 0 ... 3 visible.
    auto& bar = timeLines->vScrollBar();
    ASSERT_TRUE(bar.exists());
    const size_t moved = rendersOf([&] { control->MakeVisible(4); });  // scrolls by 106
    // Lines 1 and 2 were wholly visible: copied (line 1 now partly under the
    // top edge).  Line 3 was cut at the bottom and moved, line 4 is new: rendered.
    EXPECT_EQ(bar.position(), 106);
    EXPECT_EQ(moved, 2u);
    EXPECT_EQ(rendersOf([] {}), 0u);

    timeLines->frames().enableLineCache(false);  // a long drawing job runs
    EXPECT_EQ(rendersOf([] {}), 4u);
    EXPECT_EQ(rendersOf([] {}), 4u);
    timeLines->frames().enableLineCache(true);
}

TEST_F(LineCacheTest, PicturesOfLinesFarOutOfViewAreDropped)
{
    for (int i = 0; i < 200; ++i)
        addLine();
    for (LONG i = 0; i < 203; i += 3) {
        control->MakeVisible(i);
        paint();
    }
    // About 3 lines per screen of 194 pixels; pictures are kept for two
    // screens either way, so never more than a few dozen.
    EXPECT_LE(timeLines->lineCaches().count(), 20u);
    EXPECT_LE(timeLines->lineCaches().bytes(), size_t(20) * 400 * 60 * 4);

    control->DeleteAll();
    paint();
    EXPECT_EQ(timeLines->lineCaches().count(), 0u);

    addLine();
    paint();
    EXPECT_EQ(timeLines->lineCaches().count(), 1u);
    inPlace->SetSite(nullptr);  // leaving the window drops the pictures
    EXPECT_EQ(timeLines->lineCaches().count(), 0u);
}

TEST_F(LineCacheTest, AVeryTallLineKeepsOnlyItsVisiblePart)
{
    lines[0]->put_Height(32767);
    paint();
    EXPECT_LE(timeLines->lineCaches().bytes(), size_t(400) * 220 * 4);
    EXPECT_EQ(rendersOf([] {}), 0u);
    // Scrolled, the part kept no longer covers what is shown: rendered again.
    EXPECT_EQ(rendersOf([&] { control->MakeVisible(1); }), 2u);
}

}  // namespace
}  // namespace nuv::test
