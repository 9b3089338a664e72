// The move cursor over the frozen picture: the columns a step draws, restores
// and presents, the paging of the view, and freezing afresh.
#include "CursorFixture.h"

#include "model/UiThread.h"

#include <array>
#include <cmath>
#include <thread>

namespace nuv::test {
namespace {

// The move cursor maps over the client width (0 ... 400): x0 = 62 + 4 + 1,
// x1 = 400 - 2 - 1, so with a view of 0 ... 330000 position p is column
// 67 + p / 1000.  It runs from row 2 to h - 1 - H = 199, and its last dash
// (rows 198 and 199) reaches the last row: the rows it covers are 2 ... 200.
class MoveCursorTest : public CursorTest {
protected:
    void SetUp() override
    {
        CursorTest::SetUp();
        control->SetViewRange(0, 330000);
        control->put_CursorStyle(csDot);
        control->put_SelCursorColor(RGB(255, 128, 0));
        paint();
    }
    static LONG posAtColumn(int x) { return LONG(x - 67) * 1000; }
    // The rectangles presented after the first count ones, as (l, t, r, b).
    std::vector<std::array<LONG, 4>> presentsSince(size_t count)
    {
        const auto rects = site->presentedRects();
        std::vector<std::array<LONG, 4>> since;
        for (size_t i = std::min(count, rects.size()); i < rects.size(); ++i)
            since.push_back({rects[i].left, rects[i].top, rects[i].right, rects[i].bottom});
        return since;
    }
    size_t presents() { return site->presentedRects().size(); }
    // The window's pixels that differ from picture.
    PixelSet differences(const HeadlessSite::Frame& picture) { return changedPixels(picture, *site->lastFrame(), {0, 0, 400, 200}); }
};

using Rects = std::vector<std::array<LONG, 4>>;

// The cursor's own pixels at column x: a csDot line from row 2 to 199, its
// last dash whole.
PixelSet cursorAt(int x)
{
    PixelSet pixels;
    for (int y : dashRows(2, 200, 2))
        pixels.insert({x, y});
    return pixels;
}

TEST_F(MoveCursorTest, StepsDrawTheNewColumnRestoreTheOldAndPresentOnlyThose)
{
    control->BeginMoveCursor();
    const auto frozen = *site->lastFrame();

    size_t before = presents();
    control->DrawMoveCursor(posAtColumn(167));
    EXPECT_EQ(presentsSince(before), (Rects{{167, 2, 168, 200}}));
    EXPECT_EQ(differences(frozen), cursorAt(167));
    EXPECT_EQ(site->lastFrame()->at(167, 2), colour(RGB(255, 128, 0)));

    // A position in the same column changes nothing.
    before = presents();
    control->DrawMoveCursor(posAtColumn(167) + 400);
    EXPECT_TRUE(presentsSince(before).empty());

    // The next column: the new line, then the old one restored to the frozen picture.
    before = presents();
    control->DrawMoveCursor(posAtColumn(217));
    EXPECT_EQ(presentsSince(before), (Rects{{217, 2, 218, 200}, {167, 2, 168, 200}}));
    EXPECT_EQ(differences(frozen), cursorAt(217));
    LONG pos = 0;
    control->GetMoveCursorPos(&pos);
    EXPECT_EQ(pos, posAtColumn(217));

    // Thawing renders a frame without the cursor.
    control->EndMoveCursor();
    EXPECT_TRUE(differences(frozen).empty());
}

TEST_F(MoveCursorTest, DrawnOnlyRightOfHeaderLenPlusFour)
{
    // Columns right of the view's end are reached only by paging (next test).
    const struct {
        LONG pos;
        bool drawn;
    } cases[] = {
        {posAtColumn(67), true},  // 66 < x
        {posAtColumn(66), false},
        {-2000000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pos);
        control->BeginMoveCursor();
        const auto frozen = *site->lastFrame();
        control->DrawMoveCursor(c.pos);
        EXPECT_EQ(!differences(frozen).empty(), c.drawn);
        control->EndMoveCursor();
    }
}

TEST_F(MoveCursorTest, RunningOffTheRightEdgePagesTheView)
{
    LONG maxPos = 0;
    control->get_MaxPos(&maxPos);
    ASSERT_EQ(maxPos, 1000000);
    const struct {
        LONG startView, endView, pos;
        LONG pagedStart, pagedEnd;
        bool refrozen;
        int cursorColumn;
    } cases[] = {
        {0, 330000, 330001, 330000, 660000, true, 67},         // the next page of the same length
        {0, 330000, 330000, 0, 330000, false, 397},            // at EndView: no paging
        {600000, 930000, 940000, 923200, 1000000, true, 139},  // into MaxPos: clamped, at least 1.6 s long
        {670000, 1000000, 1000500, 670000, 1000000, true, 398},  // the last page again
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pos);
        control->SetViewRange(c.startView, c.endView);
        control->BeginMoveCursor();
        const size_t before = presents();
        control->DrawMoveCursor(c.pos);
        LONG start = 0, end = 0;
        control->GetStartView(&start);
        control->GetEndView(&end);
        EXPECT_EQ(start, c.pagedStart);
        EXPECT_EQ(end, c.pagedEnd);
        // Paging presents a fresh frame of the new view whole, then the cursor's column.
        Rects expected;
        if (c.refrozen)
            expected.push_back({0, 0, 400, 200});
        expected.push_back({c.cursorColumn, 2, c.cursorColumn + 1, 200});
        EXPECT_EQ(presentsSince(before), expected);
        control->EndMoveCursor();
    }
}

TEST_F(MoveCursorTest, AFrameRenderedMeanwhileBecomesTheFrozenPicture)
{
    control->BeginMoveCursor();
    control->DrawMoveCursor(posAtColumn(167));
    // A change renders a frame in move-cursor mode: a line appears under the cursor's column.
    addLine();
    const gfx::Surface* rendered = timeLines->lastFrame();
    ASSERT_TRUE(rendered);
    HeadlessSite::Frame fresh{400, 200, {}};
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 400; ++x)
            fresh.pixels.push_back(rendered->pixel(x, y));
    EXPECT_TRUE(differences(fresh).empty());  // no cursor in that frame

    // The cursor comes back at the same column, and moving it restores the
    // column from the new picture, not from the one frozen before.
    control->DrawMoveCursor(posAtColumn(167));
    EXPECT_EQ(differences(fresh), cursorAt(167));
    control->DrawMoveCursor(posAtColumn(300));
    EXPECT_EQ(differences(fresh), cursorAt(300));

    // A new size freezes afresh too; the cursor is drawn at its column there.
    site->setClientSize({500, 200});
    send(WM_SIZE, 0, MAKELPARAM(500, 200));
    control->DrawMoveCursor(posAtColumn(300));
    EXPECT_EQ(site->lastFrame()->width, 500);
    EXPECT_EQ(site->lastFrame()->at(
                  67 + int(std::lround(double(posAtColumn(300)) * (500 - 3 - 67) / 330000.0)), 2),
              colour(RGB(255, 128, 0)));
    control->EndMoveCursor();
}

TEST_F(MoveCursorTest, PositionsAtTheEndsOfTheRangeDrawNothingOutsideTheWindow)
{
    control->BeginMoveCursor();
    for (LONG pos : {LONG(INT32_MIN), LONG(-1), LONG(INT32_MAX), LONG(INT32_MIN), posAtColumn(100)}) {
        SCOPED_TRACE(pos);
        EXPECT_EQ(control->DrawMoveCursor(pos), S_OK);
        for (const RECT& rect : site->presentedRects()) {
            EXPECT_GE(rect.left, 0);
            EXPECT_LE(rect.right, 400);
        }
    }
    // INT32_MAX pages once, by one view length, however far it lies beyond.
    LONG end = 0;
    control->GetEndView(&end);
    EXPECT_EQ(end, 660000);
    control->EndMoveCursor();
}

TEST_F(MoveCursorTest, AWindowLargerThanAnyPictureKeepsTheOldFrozenOne)
{
    control->BeginMoveCursor();
    control->DrawMoveCursor(posAtColumn(167));
    // 40 000 x 40 000 is refused: no new picture, and columns beyond the old
    // one are not drawn (nor read).
    site->setClientSize({40000, 40000});
    for (LONG pos : {LONG(100000), LONG(250000), LONG(329000), posAtColumn(200)})
        EXPECT_EQ(control->DrawMoveCursor(pos), S_OK);
    site->setClientSize({400, 200});
    control->DrawMoveCursor(posAtColumn(250));
    EXPECT_EQ(site->lastFrame()->width, 400);
    EXPECT_EQ(site->lastFrame()->at(250, 2), colour(RGB(255, 128, 0)));
    control->EndMoveCursor();
}

// A host's player thread hands its steps to the window's thread; a step
// called on the player thread itself is refused and changes nothing.
TEST_F(MoveCursorTest, StepsFromAPlayerThreadGoThroughTheUiThread)
{
    control->BeginMoveCursor();
    control->DrawMoveCursor(posAtColumn(167));
    const int presentsBefore = site->presentCount();
    model::setWrongThreadAssertion(false);
    HRESULT refused = S_OK;
    std::thread([&] { refused = control->DrawMoveCursor(posAtColumn(300)); }).join();
    model::setWrongThreadAssertion(true);
    EXPECT_EQ(refused, RPC_E_WRONG_THREAD);
    EXPECT_EQ(site->presentCount(), presentsBefore);
    LONG pos = 0;
    control->GetMoveCursorPos(&pos);
    EXPECT_EQ(pos, posAtColumn(167));

    std::thread player([&] {
        for (LONG step = 0; step < 1000000; step += 997)
            site->postToUiThread([this, step] { control->DrawMoveCursor(step); });  // pages three times
    });
    player.join();
    site->pumpPostedWork();
    control->GetMoveCursorPos(&pos);
    EXPECT_EQ(pos, 999999 / 997 * 997);  // the last step's
    LONG start = 0, end = 0;
    control->GetStartView(&start);
    control->GetEndView(&end);
    EXPECT_LE(start, pos);  // the view paged along with the cursor
    EXPECT_GE(end, pos);
    control->EndMoveCursor();
}

TEST_F(MoveCursorTest, OutsideMoveCursorModeNothingHappens)
{
    const int framesBefore = site->presentCount();
    EXPECT_EQ(control->DrawMoveCursor(posAtColumn(200)), S_OK);
    EXPECT_EQ(site->presentCount(), framesBefore);
    LONG pos = 0;
    control->GetMoveCursorPos(&pos);
    EXPECT_EQ(pos, -1);

    // Nor without a site.
    inPlace->SetSite(nullptr);
    EXPECT_EQ(control->BeginMoveCursor(), S_OK);
    EXPECT_EQ(control->DrawMoveCursor(posAtColumn(200)), S_OK);
    EXPECT_EQ(control->EndMoveCursor(), S_OK);
}

}  // namespace
}  // namespace nuv::test
