/*
 * Checks when a selection's tooltip window exists in the headless site and what its tool covers.
 * The fixture attaches a line holding one selection from 100 to 300, in a view from 0 to 1000. The
 * tests then change text, style, width, cursor or line rectangle and read back the windows that
 * the site recorded. A window needs text, a line with some height and a cursor inside the control,
 * all at once; the fixture provides the last two and leaves the text to the tests.
 */
#include "ModelFixture.h"

#include "support/HeadlessSite.h"

#include <nuv/BstrUtf8.h>

#include <gtest/gtest.h>

using nuv::HeadlessSite;
using nuv::model::Selection;

namespace {

// The tool is expected one pixel inside this rectangle at top and bottom: 40 gives 41, and 100
// gives 99.
constexpr RECT kLineRect = {0, 40, 400, 100};

class SelectionToolTip : public nuv::test::AttachedLine {
protected:
    void SetUp() override
    {
        AttachedLine::SetUp();
        site.setPositionRect({50, 50, 450, 250});  // host coordinates: 400 x 200
        // Relative to the control, not to the host: 10, 10 counts as inside although the control's
        // rectangle starts at 50, 50.
        site.setCursorPosition({10, 10});
        control.windowSite = &site;
        control.viewStart = 0;
        control.viewEnd = 1000;
        s = add();
        s->state().startPos = 100;
        s->state().endPos = 300;
        line->setLineRect(kLineRect);
    }
    void TearDown() override
    {
        // The test's own reference goes first, so the base teardown does not meet a selection kept
        // alive from here.
        s = nullptr;
        AttachedLine::TearDown();
    }

    void setText(const char* text)
    {
        nuv::Bstr value(text);
        ASSERT_EQ(s->put_ToolTipText(value.get()), S_OK);
    }

    // Returns a copy of the map. A caller that keeps a reference into it must first give the map a
    // name, or the reference outlives it.
    std::map<nuv::ToolTipWindowId, HeadlessSite::ToolTipWindow> windows() const { return site.toolTipWindows(); }

    HeadlessSite site;
    ComPtr<Selection> s;
};

}  // namespace

TEST_F(SelectionToolTip, RectangleFormCoversTheClipOnItsLine)
{
    EXPECT_TRUE(windows().empty());  // no text yet
    setText("Clip one");

    const auto all = windows();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all.begin()->first, s->toolTipWindow());
    const HeadlessSite::ToolTipWindow& window = all.begin()->second;
    EXPECT_EQ(window.windowStyle.exStyle, WS_EX_TOPMOST);
    EXPECT_EQ(window.windowStyle.style, 0x80000003u);
    EXPECT_TRUE(window.windowStyle.ownedByControl);
    EXPECT_TRUE(window.windowStyle.topmost);
    EXPECT_EQ(window.maxTipWidth, 1800);

    ASSERT_EQ(window.tools.size(), 1u);
    const nuv::ToolInfo& tool = window.tools.begin()->second;
    EXPECT_EQ(tool.flags, TTF_SUBCLASS);
    EXPECT_EQ(tool.toolId, 0u);
    EXPECT_EQ(tool.text, "Clip one");
    // The edges go through the control's own mapping from position to pixel, so the test does not
    // repeat that arithmetic.
    EXPECT_EQ(tool.rect.left, control.posToX(kLineRect.left, kLineRect.right, 100));
    EXPECT_EQ(tool.rect.right, control.posToX(kLineRect.left, kLineRect.right, 300));
    EXPECT_EQ(tool.rect.top, 41);
    EXPECT_EQ(tool.rect.bottom, 99);
}

TEST_F(SelectionToolTip, BalloonFormIsNotOwnedByTheControl)
{
    setText("tip");
    s->put_ToolTipStyle(static_cast<ToolTipStyle>(7));  // any non-zero style is a balloon
    // Starts as the rectangle style, so a getter that wrote nothing would fail the check for 7.
    ToolTipStyle stored = ttRect;
    s->get_ToolTipStyle(&stored);
    EXPECT_EQ(stored, 7);

    const auto all = windows();
    ASSERT_EQ(all.size(), 1u);  // the rectangle window was replaced
    const auto& windowStyle = all.begin()->second.windowStyle;
    EXPECT_EQ(windowStyle.exStyle, 0u);
    EXPECT_EQ(windowStyle.style, 0x80000042u);
    EXPECT_FALSE(windowStyle.ownedByControl);
    EXPECT_TRUE(windowStyle.topmost);
}

TEST_F(SelectionToolTip, MaxWidthIsNeverNegativeAndZeroMeans1800)
{
    setText("tip");
    LONG width = -1;
    // The getter and the window differ here: -5 is stored as 0, and the window receives 1800 in
    // its place.
    s->put_ToolTipMaxWidth(-5);
    s->get_ToolTipMaxWidth(&width);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(windows().begin()->second.maxTipWidth, 1800);

    s->put_ToolTipMaxWidth(250);
    EXPECT_EQ(windows().begin()->second.maxTipWidth, 250);
    // and a rebuilt window keeps it
    s->put_ToolTipStyle(ttBalloon);
    EXPECT_EQ(windows().begin()->second.maxTipWidth, 250);
}

TEST_F(SelectionToolTip, NoWindowWithoutTextLineHeightOrCursorInside)
{
    // Each case breaks one condition and keeps the others valid. The control is 400 wide, so x =
    // 400 is the first column outside it.
    struct Case {
        const char* name;
        const char* text;
        RECT lineRect;
        POINT cursor;
    } cases[] = {
        {"empty text", "", kLineRect, {10, 10}},
        {"line of zero height", "tip", {0, 40, 400, 40}, {10, 10}},
        {"cursor right of the control", "tip", kLineRect, {400, 10}},
        {"cursor above the control", "tip", kLineRect, {10, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cursor and line rectangle are set before the text, so that they already hold when the
        // text is written.
        site.setCursorPosition(c.cursor);
        line->setLineRect(c.lineRect);
        setText(c.text);
        EXPECT_TRUE(windows().empty());
        EXPECT_EQ(s->toolTipWindow(), 0);
        // The text is cleared before the rectangle is restored; a line that regains its height
        // with text still set would get a window.
        setText("");
        line->setLineRect(kLineRect);
    }
}

// The window stays when the line moves: its tool follows the rectangle.  A
// line that loses its height loses the window, and gets one back with it.
TEST_F(SelectionToolTip, NewLineRectangleMovesTheToolInTheSameWindow)
{
    setText("tip");
    const nuv::ToolTipWindowId first = s->toolTipWindow();
    ASSERT_NE(first, 0);
    line->setLineRect({0, 100, 400, 160});
    ASSERT_EQ(windows().size(), 1u);
    EXPECT_EQ(s->toolTipWindow(), first);
    const RECT moved = windows().begin()->second.tools.begin()->second.rect;
    EXPECT_EQ(moved.top, 101);
    EXPECT_EQ(moved.bottom, 159);
    EXPECT_EQ(moved.left, control.posToX(0, 400, 100));
    EXPECT_EQ(moved.right, control.posToX(0, 400, 300));

    line->setLineRect({0, 100, 400, 100});
    EXPECT_TRUE(windows().empty());
    EXPECT_EQ(s->toolTipWindow(), 0);
    // The text outlived the window, so restoring the height is enough. The new window's id is
    // deliberately left unchecked.
    line->setLineRect(kLineRect);
    ASSERT_EQ(windows().size(), 1u);
    EXPECT_EQ(windows().begin()->second.tools.begin()->second.rect.top, 41);
}

TEST_F(SelectionToolTip, LeavingTheLineDestroysTheWindow)
{
    setText("tip");
    ASSERT_EQ(windows().size(), 1u);
    // s still holds the selection, so the window must go on detachment and not wait for
    // destruction.
    line->DeleteSelection(0);
    EXPECT_TRUE(windows().empty());
    EXPECT_EQ(s->toolTipWindow(), 0);

    // Unattached, text writes store only.
    setText("still stored");
    EXPECT_TRUE(windows().empty());
    EXPECT_EQ(s->state().toolTipText, u"still stored");
}

TEST_F(SelectionToolTip, DestroyingTheSelectionDestroysItsWindow)
{
    setText("tip");
    s = nullptr;  // the line still holds it
    ASSERT_EQ(windows().size(), 1u);
    line->ClearSelections();
    EXPECT_TRUE(windows().empty());
}
