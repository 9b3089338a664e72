// The drag feedback drawn from the drag state over the frozen picture: the
// ghost of a selection drag with its guides, the insertion mark of a line
// drag, the outlines of a group drag, the pointer, and the presented areas.
#include "CursorFixture.h"

#include <array>

namespace nuv::test {
namespace {

using Kind = render::DragFeedbackState::Kind;
using Rects = std::vector<std::array<LONG, 4>>;

constexpr gfx::Argb kWhite = 0xFFFFFFFFu;
constexpr gfx::Argb kBlack = 0xFF000000u;

// Two lines of 60 pixels; their stored rectangles are 24 ... 84 and 84 ... 144
// (the region's origin, moved down by S), so in client rows they start one
// lower.  R = 399.
class DragFeedbackTest : public CursorTest {
protected:
    void SetUp() override
    {
        CursorTest::SetUp();
        control->put_SelCursorColor(RGB(255, 128, 0));
        control->put_CursorStyle(csSolid);
        addLine();
        addLine();
        scale->SelectionRange(900000, 900000);  // out of view
        paint();
        control->BeginUpdate();
        frozen = *site->lastFrame();
    }
    void TearDown() override
    {
        timeLines->dragFeedback() = {};
        control->EndUpdate();
        CursorTest::TearDown();
    }
    // One feedback frame; the rectangles it presented.
    Rects feedbackFrame()
    {
        const size_t before = site->presentedRects().size();
        timeLines->refresh();
        const auto rects = site->presentedRects();
        Rects since;
        for (size_t i = before; i < rects.size(); ++i)
            since.push_back({rects[i].left, rects[i].top, rects[i].right, rects[i].bottom});
        return since;
    }
    render::DragFeedbackState selectionDrag(int start, int end)
    {
        render::DragFeedbackState state;
        state.kind = Kind::selection;
        state.ghostStart = start;
        state.ghostEnd = end;
        state.originStart = 100;
        state.originEnd = 180;
        state.bandTop = 24;
        state.bandBottom = 84;
        return state;
    }
    // The 50 % hatch of white on black, anchored at the window's origin.
    static gfx::Argb hatchAt(int x, int y) { return ((x + y) & 1) == 0 ? kWhite : kBlack; }
    // The pixels of a 3-pixel rectangle outline centred on (x0, y0) ... (x1, y1).
    static PixelSet outline(int x0, int y0, int x1, int y1)
    {
        PixelSet pixels;
        for (int y = y0 - 1; y <= y1 + 1; ++y)
            for (int x = x0 - 1; x <= x1 + 1; ++x)
                if (std::abs(x - x0) <= 1 || std::abs(x - x1) <= 1 || std::abs(y - y0) <= 1 || std::abs(y - y1) <= 1)
                    pixels.insert({x, y});
        return pixels;
    }
    // Checks that the window shows the frozen picture except at expected,
    // where colourAt says what it shows.
    template <class ColourAt>
    void expectWindow(const PixelSet& expected, ColourAt colourAt)
    {
        const auto window = *site->lastFrame();
        int wrong = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 400; ++x) {
                const gfx::Argb want = expected.count({x, y}) ? colourAt(x, y) : frozen.at(x, y);
                if (window.at(x, y) != want && ++wrong < 5)
                    ADD_FAILURE() << "pixel " << x << ", " << y;
            }
        EXPECT_EQ(wrong, 0);
    }

    HeadlessSite::Frame frozen;
};

TEST_F(DragFeedbackTest, SelectionGhostWithGuidesPresentsOnlyItsArea)
{
    timeLines->dragFeedback() = selectionDrag(150, 250);
    // Ghost from the band's top + 5 with the band's height - 8: rows 29 ... 81;
    // guides from row 0 to t + S = 25.
    EXPECT_EQ(feedbackFrame(), (Rects{{149, 0, 252, 83}}));
    PixelSet ghost = outline(150, 29, 250, 81);
    PixelSet guides;
    for (int y = 0; y < 25; ++y) {
        guides.insert({150, y});
        guides.insert({250, y});
    }
    PixelSet all = ghost;
    all.insert(guides.begin(), guides.end());
    expectWindow(all, [&](int x, int y) { return guides.count({x, y}) ? colour(RGB(255, 128, 0)) : hatchAt(x, y); });

    // The next frame restores the old ghost and presents both areas together.
    timeLines->dragFeedback() = selectionDrag(200, 300);
    EXPECT_EQ(feedbackFrame(), (Rects{{149, 0, 302, 83}}));
    EXPECT_EQ(site->lastFrame()->at(150, 50), frozen.at(150, 50));
    EXPECT_EQ(site->lastFrame()->at(200, 50), hatchAt(200, 50));
}

TEST_F(DragFeedbackTest, GuidesReachTheLinesBottomWithScsFull)
{
    control->put_CursorType(scsFull);
    timeLines->dragFeedback() = selectionDrag(150, 250);
    feedbackFrame();
    // b - H = 199: the guide's last row is 198.
    EXPECT_EQ(site->lastFrame()->at(150, 198), colour(RGB(255, 128, 0)));
    EXPECT_EQ(site->lastFrame()->at(150, 199), frozen.at(150, 199));
    EXPECT_EQ(site->lastFrame()->at(150, 120), colour(RGB(255, 128, 0)));
}

TEST_F(DragFeedbackTest, RefusedGhostStaysAtTheOriginAndPointerFollowsTheDrop)
{
    const struct {
        bool moved, refused, copy;
        int pointer;  // 0: not set
        int ghostStart;
    } cases[] = {
        {false, false, false, 0, 150},
        {true, false, false, 268, 150},
        {true, false, true, 271, 150},
        {true, true, false, 213, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pointer);
        site->setCursor(0);
        render::DragFeedbackState state = selectionDrag(150, 250);
        state.movedEnough = c.moved;
        state.refused = c.refused;
        state.copy = c.copy;
        timeLines->dragFeedback() = state;
        feedbackFrame();
        EXPECT_EQ(site->cursorId(), c.pointer);
        EXPECT_EQ(site->lastFrame()->at(c.ghostStart, 50), hatchAt(c.ghostStart, 50));
        timeLines->dragFeedback() = {};
        feedbackFrame();
    }
}

TEST_F(DragFeedbackTest, LineDragInsertionMark)
{
    render::DragFeedbackState state;
    state.kind = Kind::line;
    state.insertionY = 84;
    timeLines->dragFeedback() = state;
    // Three rows centred on the edge, from x = 1 to R - 2 = 397.
    EXPECT_EQ(feedbackFrame(), (Rects{{1, 83, 398, 86}}));
    PixelSet mark;
    for (int y = 83; y <= 85; ++y)
        for (int x = 1; x <= 397; ++x)
            mark.insert({x, y});
    expectWindow(mark, hatchAt);
    EXPECT_EQ(site->cursorId(), 268);
}

TEST_F(DragFeedbackTest, GroupOutlinesMoveByThePointer)
{
    control->put_Chamfer(6);
    render::DragFeedbackState state;
    state.kind = Kind::group;
    state.outlines = {{100, 200, 24, 84}, {120, 130, 84, 144}};  // the second too narrow for chamfers
    state.dx = 30;
    timeLines->dragFeedback() = state;
    const Rects presented = feedbackFrame();
    ASSERT_EQ(presented.size(), 1u);
    const PixelSet changed = changedPixels(frozen, *site->lastFrame(), {0, 0, 400, 200});
    ASSERT_FALSE(changed.empty());
    // Everything drawn lies inside the presented area and around the moved outlines.
    const RECT box = boundsOf(changed);
    EXPECT_GE(box.left, presented[0][0]);
    EXPECT_LE(box.right, presented[0][2]);
    EXPECT_GE(box.top, presented[0][1]);
    EXPECT_LE(box.bottom, presented[0][3]);
    EXPECT_GE(box.left, 128);
    EXPECT_LE(box.right, 232);
    EXPECT_GE(box.top, 24 + 2);
    EXPECT_LE(box.bottom, 144 - 3 + 1);
    // The hatch: light columns one in eight on the dark shadow colour.
    EXPECT_EQ(site->lastFrame()->at(130, 60), (130 & 7) == 0 ? system(COLOR_BTNHIGHLIGHT) : system(COLOR_3DDKSHADOW));
    EXPECT_EQ(site->lastFrame()->at(100, 60), frozen.at(100, 60));  // not at the old place
}

TEST_F(DragFeedbackTest, EndOfFeedbackRestoresTheFrozenPicture)
{
    timeLines->dragFeedback() = selectionDrag(150, 250);
    feedbackFrame();
    timeLines->dragFeedback() = {};
    EXPECT_EQ(feedbackFrame(), (Rects{{149, 0, 252, 83}}));
    expectWindow({}, [](int, int) { return 0u; });
    // Nothing left to restore: nothing presented.
    EXPECT_TRUE(feedbackFrame().empty());

    // Group outlines moved over several frames leave nothing behind either.
    render::DragFeedbackState group;
    group.kind = Kind::group;
    group.outlines = {{100, 200, 24, 84}, {90, 330, 84, 144}};
    for (int dx : {0, 17, -40, 3}) {
        group.dx = dx;
        timeLines->dragFeedback() = group;
        feedbackFrame();
    }
    timeLines->dragFeedback() = {};
    feedbackFrame();
    expectWindow({}, [](int, int) { return 0u; });
}

}  // namespace
}  // namespace nuv::test
