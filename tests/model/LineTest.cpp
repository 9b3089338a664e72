/*
 * Checks a timeline's line object through its COM-style methods and its internal accessors:
 * defaults, three colour sets, an ordered list of selections, the dirty flag of its cached
 * picture, and parameters. Fixture tests run on a line attached to a fake control, whose counters
 * show the redraws, scrolls and header recalculations the line asked for. Plain tests build the
 * line themselves to look at it before attaching, after detaching or after its destruction. After
 * list changes the selections' indices are compared with their positions, since callers address
 * selections by index. Counters and the dirty flag are cleared just before the step under test,
 * because set-up calls can raise them too.
 */
#include "ModelFixture.h"

#include "model/ItemColors.h"

#include <nuv/BstrUtf8.h>

#include <gtest/gtest.h>

#include <vector>

using nuv::model::ItemColors;
using nuv::model::Line;
using nuv::model::Selection;
using nuv::test::AttachedLine;
using nuv::test::newLine;
using nuv::test::newSelection;

namespace {

// Raw pointers in list order, so that a whole arrangement can be compared in one go. They hold no
// reference, so the selections must stay alive while the result is used.
std::vector<Selection*> order(const Line& line)
{
    std::vector<Selection*> result;
    for (const auto& s : line.selections())
        result.push_back(s.get());
    return result;
}

// Every selection's index is its position and its line index the line's.
void expectNumbered(const Line& line)
{
    for (size_t i = 0; i < line.selections().size(); ++i) {
        const Selection* s = line.selections()[i].get();
        // A failed ASSERT leaves this helper only. The calling test carries on, with the failure
        // recorded.
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->index(), static_cast<LONG>(i));
        EXPECT_EQ(s->lineIndex(), line.index());
        EXPECT_EQ(s->line(), &line);
    }
}

// A snapshot of one colour set, so that a line's sets can be compared field by field with those of
// a fresh set.
struct ColorsRead {
    OLE_COLOR back, caption, captionBack, border, boundaryCaption;
};

ColorsRead read(IAItemColors* colors)
{
    // Zeroed first, so that a getter which writes nothing leaves a defined value to compare.
    ColorsRead c{};
    colors->get_BackColor(&c.back);
    colors->get_CaptionColor(&c.caption);
    colors->get_CaptionBackColor(&c.captionBack);
    colors->get_BorderColor(&c.border);
    colors->get_BoundaryCaptionColor(&c.boundaryCaption);
    return c;
}

}  // namespace

TEST(Line, StartsWithTheDocumentedDefaults)
{
    ComPtr<Line> line = newLine();
    ASSERT_TRUE(line);
    nuv::Bstr caption;
    EXPECT_EQ(line->get_Caption(caption.put()), S_OK);
    EXPECT_EQ(caption.utf8(), "NewLine");

    LONG value = 0;
    line->get_Height(&value);
    EXPECT_EQ(value, 30);
    line->get_ActivedSelection(&value);
    EXPECT_EQ(value, -1);
    line->get_SelectionCount(&value);
    EXPECT_EQ(value, 0);
    line->get_Index(&value);
    EXPECT_EQ(value, 0);
    line->get_ParamCount(&value);
    EXPECT_EQ(value, 0);
    // The braced list needs one common element type, so it compiles only while these getters share
    // a signature. A getter with another out type needs its own check.
    for (auto get : {&Line::get_Checked, &Line::get_Enabled, &Line::get_CheckBox}) {
        VARIANT_BOOL flag = 0;
        EXPECT_EQ(((*line).*get)(&flag), S_OK);
        EXPECT_EQ(flag, VARIANT_TRUE);
    }
    // A line starts out dirty, so a test that watches for the flag being set has to clear it
    // first.
    EXPECT_TRUE(line->isDirty());
    EXPECT_FALSE(line->beingDestroyed());
    EXPECT_EQ(line->state().startValue, 0);
    EXPECT_EQ(line->state().endValue, 0);
}

TEST(Line, ColourSetsStartFromTheItemColourDefaultsWithTheLinesChanges)
{
    nuv::test::ScopedButtonFace face(RGB(200, 230, 100));
    ComPtr<Line> line = newLine();
    ASSERT_TRUE(line->colors() && line->selectedColors() && line->disableColors());

    // The defaults are read from a fresh set rather than written as constants, so this test pins
    // down just what the line changes on top of them. The set must be created while the scoped
    // face is in force, because its back colour is worked out at creation.
    ComPtr<IAItemColors> fresh;
    ASSERT_EQ(CoCreateInstance(CLSID_CAItemColors, nullptr, CLSCTX_INPROC_SERVER, IID_IAItemColors, fresh.putVoid()),
              S_OK);
    const ColorsRead defaults = read(fresh.get());

    const ColorsRead normal = read(line->colors());
    EXPECT_EQ(normal.back, defaults.back);
    EXPECT_EQ(normal.caption, defaults.caption);
    EXPECT_EQ(normal.captionBack, defaults.captionBack);
    EXPECT_EQ(normal.border, defaults.border);
    EXPECT_EQ(normal.boundaryCaption, defaults.boundaryCaption);

    const ColorsRead selected = read(line->selectedColors());
    // With the face at (200, 230, 100), adding 60 gives 260, 290 and 160, so the first two
    // channels clamp to 255. Adding 30 for the caption background gives 230, 260 and 130, where
    // only the middle one clamps.
    EXPECT_EQ(selected.back, RGB(255, 255, 160));        // face + 60, clamped
    // OLE colours are laid out as 0x00BBGGRR, so 0xFF0000 is pure blue, not red.
    EXPECT_EQ(selected.border, 0xFF0000u);
    EXPECT_EQ(selected.captionBack, RGB(230, 255, 130));  // face + 30, clamped
    EXPECT_EQ(selected.boundaryCaption, 0xFF0000u);
    EXPECT_EQ(selected.caption, defaults.caption);

    const ColorsRead disabled = read(line->disableColors());
    EXPECT_EQ(disabled.boundaryCaption, 0xFF0000u);
    EXPECT_EQ(disabled.back, defaults.back);
    EXPECT_EQ(disabled.border, defaults.border);
}

TEST(Line, ColourSetsAreMissingWhenTheirClassCannotBeCreated)
{
    nuv::test::registerModelClasses();
    auto& table = nuv::com::ClassTable::instance();
    // The class table is one shared instance, so the failure would outlast this test. It is put
    // back to S_OK right after newLine and before the ASSERT, which could otherwise leave the test
    // with the failure still set.
    table.setCreationFailure(CLSID_CAItemColors, E_OUTOFMEMORY);
    ComPtr<Line> line = newLine();
    table.setCreationFailure(CLSID_CAItemColors, S_OK);
    ASSERT_TRUE(line);

    nuv::test::FakeControl control;
    // Attaching and detaching run here on a line that has no colour sets to pass the control to.
    line->attach(&control);
    // A non-null junk value, so that the null check below passes only if get_Colors really writes
    // its out parameter. A missing set is answered with S_OK and null, which means a caller has to
    // look at the pointer as well as the result.
    IAItemColors* colors = reinterpret_cast<IAItemColors*>(0x1);
    EXPECT_EQ(line->get_Colors(&colors), S_OK);
    EXPECT_EQ(colors, nullptr);
    // The control is declared after the line and is therefore destroyed first. Detaching here
    // keeps the line from being left with a pointer to a dead control.
    line->detach();
}

TEST(Line, UnadoptedLineCreatesSelectionsButKeepsNone)
{
    ComPtr<Line> line = newLine();
    // The pointer is read as well as written. Null asks for a new selection, while a non-null
    // value hands over an existing one, as SelectionAddedFromAnotherLineLeavesIt does.
    IASelection* created = nullptr;
    ASSERT_EQ(line->AddSelection(&created), S_OK);
    ASSERT_NE(created, nullptr);
    // The call hands the caller a reference of its own. adopt takes that one over without adding
    // another, so nothing has to be released by hand.
    ComPtr<IASelection> owned = ComPtr<IASelection>::adopt(created);
    LONG count = -1;
    line->get_SelectionCount(&count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(nuv::test::impl(created)->line(), nullptr);

    IASelection* inserted = nullptr;
    ASSERT_EQ(line->InsertSelection(0, &inserted), S_OK);
    ComPtr<IASelection> insertedOwned = ComPtr<IASelection>::adopt(inserted);
    line->get_SelectionCount(&count);
    EXPECT_EQ(count, 0);

    // Height is stored as written without a control.
    line->put_Height(5);
    LONG height = 0;
    line->get_Height(&height);
    EXPECT_EQ(height, 5);
}

TEST_F(AttachedLine, HeightNeverGoesBelowTheControlsLineHeight)
{
    control.height = 60;
    line->setDirty(false);
    // 20 lies below the control's 60 and is raised to it, while 90 further down is kept. An
    // unattached line has no such lower limit and stores even 5.
    line->put_Height(20);
    LONG height = 0;
    line->get_Height(&height);
    EXPECT_EQ(height, 60);
    EXPECT_TRUE(line->isDirty());
    line->put_Height(90);
    line->get_Height(&height);
    EXPECT_EQ(height, 90);
    // Two writes, two redraws: the write whose value was raised counts as well.
    EXPECT_EQ(control.refreshCount, 2);
}

TEST_F(AttachedLine, AddSelectionAttachesAndCopiesTheControlsEnvelopeSettings)
{
    // A line index other than 0, so that expectNumbered can tell a copied line index from one that
    // was never set.
    line->setIndex(3);
    control.envType = 2;
    control.envColor = RGB(0x12, 0x34, 0x56);
    control.envTickColor = 0x8000000F;
    control.resetCounters();

    ComPtr<Selection> a = add();
    ComPtr<Selection> b = add();
    EXPECT_EQ(order(*line), (std::vector<Selection*>{a.get(), b.get()}));
    expectNumbered(*line);
    EXPECT_EQ(b->control(), &control);
    EXPECT_EQ(b->state().envelope.type(), 2);
    // The selection stores 0xAARRGGBB, whereas RGB() keeps red in the lowest byte. RGB(0x12, 0x34,
    // 0x56) is 0x00563412 and becomes 0xFF123456, with full alpha on top.
    EXPECT_EQ(b->state().envelopeColor, 0xFF123456u);
    // 0x8000000F names the button face by its system index. The selection ends up with the actual
    // colour in ARGB order, so the expected value is built from the current face, channel by
    // channel.
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(b->state().tickColor,
              0xFF000000u | (DWORD{GetRValue(face)} << 16) | (DWORD{GetGValue(face)} << 8) | GetBValue(face));
    LONG actived = -1;
    line->get_ActivedSelection(&actived);
    // Adding makes the newest selection the active one, so the index is 1 after two adds.
    EXPECT_EQ(actived, 1);
    EXPECT_EQ(control.refreshCount, 2);
}

TEST_F(AttachedLine, InsertSelectionPlacesTheNewSelectionAtItsIndex)
{
    // Index 1 puts the new selection between A and B, and index 0 puts it in front. The values -1,
    // 2 (the current size) and 10 all append, so an index outside the list is not an error.
    struct Case {
        LONG index;
        std::vector<int> expected;  // 0 = A, 1 = B, 2 = the inserted one
    } cases[] = {
        {1, {0, 2, 1}},
        {0, {2, 0, 1}},
        {-1, {0, 1, 2}},
        {2, {0, 1, 2}},
        {10, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "index " << c.index);
        // The same line serves all the rows, so it is emptied before A and B are added again.
        line->ClearSelections();
        ComPtr<Selection> a = add();
        ComPtr<Selection> b = add();
        IASelection* created = nullptr;
        ASSERT_EQ(line->InsertSelection(c.index, &created), S_OK);
        ASSERT_NE(created, nullptr);
        ComPtr<IASelection> owned = ComPtr<IASelection>::adopt(created);
        // Built after the insert, because the third entry exists only then. The numbers in
        // expected are indices into this array.
        Selection* all[] = {a.get(), b.get(), nuv::test::impl(created)};
        std::vector<Selection*> expected;
        for (int i : c.expected)
            expected.push_back(all[i]);
        EXPECT_EQ(order(*line), expected);
        expectNumbered(*line);
        // The active index is 2 in each row, even where the new selection ended up at 0 or 1. It
        // is the last place in a list of three and does not follow the insert position.
        LONG actived = -1;
        line->get_ActivedSelection(&actived);
        EXPECT_EQ(actived, 2);  // the place the attachment gave it
    }
}

TEST_F(AttachedLine, MoveSelectionClampsBothIndices)
{
    // Both indices are clamped to 0..2. {5, -1} becomes 2 -> 0 and brings C to the front: C, A, B.
    // {0, 2} takes A out and puts it last: B, C, A.
    struct Case {
        LONG from, to;
        std::vector<int> expected;  // of A, B, C
    } cases[] = {
        {0, 2, {1, 2, 0}},
        {5, -1, {2, 0, 1}},
        {2, 1, {0, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        line->ClearSelections();
        // Braced initialisers are evaluated left to right, so all[0] is the first selection added.
        // The numbers in expected rely on that.
        ComPtr<Selection> all[] = {add(), add(), add()};
        // The active index is a position, not a reference to a selection. In the first row B
        // stands at 1 and moves to 0, yet the value read after the move is still 1.
        line->put_ActivedSelection(1);
        control.resetCounters();
        EXPECT_EQ(line->MoveSelection(c.from, c.to), S_OK);
        std::vector<Selection*> expected;
        for (int i : c.expected)
            expected.push_back(all[i].get());
        EXPECT_EQ(order(*line), expected);
        expectNumbered(*line);
        EXPECT_EQ(control.refreshCount, 1);
        LONG actived = -1;
        line->get_ActivedSelection(&actived);
        EXPECT_EQ(actived, 1);
    }

    // A move that ends where it began asks for no redraw, and that is judged on the clamped
    // values: 7 and 9 differ, but both become 2.
    control.resetCounters();
    line->MoveSelection(1, 1);
    line->MoveSelection(7, 9);  // both clamp to the last
    EXPECT_EQ(control.refreshCount, 0);
    line->ClearSelections();
    // An empty list has no valid index to clamp to, and the call still answers S_OK.
    EXPECT_EQ(line->MoveSelection(0, 1), S_OK);
}

TEST_F(AttachedLine, DeletedSelectionHeldByTheHostIsDetachedAndUsable)
{
    ComPtr<Selection> a = add();
    ComPtr<Selection> b = add();
    ComPtr<Selection> c = add();
    control.resetCounters();

    // With three selections the valid indices are 0 to 2. Unlike MoveSelection, DeleteSelection
    // does not clamp: 3 and -1 delete nothing and ask for no redraw.
    line->DeleteSelection(3);
    line->DeleteSelection(-1);
    EXPECT_EQ(control.refreshCount, 0);

    line->DeleteSelection(1);
    EXPECT_EQ(order(*line), (std::vector<Selection*>{a.get(), c.get()}));
    // C slides from place 2 to place 1, so its stored index has to be renewed.
    expectNumbered(*line);
    EXPECT_EQ(control.refreshCount, 1);
    EXPECT_EQ(b->line(), nullptr);
    EXPECT_EQ(b->control(), nullptr);

    // The detached selection only stores now.
    control.resetCounters();
    // 5000000 is above the fake control's default max of 1000000, so extendRangeTo would have
    // recorded it. The empty maxPosWrites shows that the request never got there.
    b->put_EndPos(5000000);
    EXPECT_EQ(b->state().endPos, 5000000);
    EXPECT_TRUE(control.maxPosWrites.empty());
    EXPECT_EQ(control.refreshCount, 0);
}

TEST_F(AttachedLine, ClearSelectionsRedrawsOnlyWhenThereWasSomething)
{
    control.resetCounters();
    line->ClearSelections();
    EXPECT_EQ(control.refreshCount, 0);

    // Held by the test, so that its link to the line can be inspected after the line has let go of
    // it.
    ComPtr<Selection> kept = add();
    add();
    control.resetCounters();
    line->ClearSelections();
    EXPECT_EQ(control.refreshCount, 1);
    EXPECT_TRUE(line->selections().empty());
    EXPECT_EQ(kept->line(), nullptr);
    LONG actived = -1;
    line->get_ActivedSelection(&actived);
    // Two adds left the active index at 1, and it stays there with the list empty. Code that uses
    // the value must therefore check it against the list first.
    EXPECT_EQ(actived, 1);  // not changed by clearing
}

TEST(Line, SelectionsOutliveTheirLineUnattached)
{
    nuv::test::FakeControl control;
    ComPtr<Selection> survivor;
    {
        ComPtr<Line> line = newLine();
        line->attach(&control);
        IASelection* created = nullptr;
        line->AddSelection(&created);
        // This constructor adds a reference, so the one that AddSelection handed out is released
        // by hand on the next line. After that the line and survivor hold one each.
        survivor = ComPtr<Selection>(nuv::test::impl(created));
        created->Release();
        ASSERT_EQ(survivor->line(), line.get());
    }  // the line is gone
    // The dying line clears the links of selections that others still hold, which would otherwise
    // point at freed memory.
    EXPECT_EQ(survivor->line(), nullptr);
    EXPECT_EQ(survivor->control(), nullptr);
    EXPECT_TRUE(survivor->stopping());
    survivor->put_Color(RGB(1, 1, 1));  // touches neither line nor control
    EXPECT_EQ(control.refreshCount, 1);  // only the AddSelection
}

TEST(Line, DetachedLineForgetsTheControlEverywhere)
{
    nuv::test::FakeControl control;
    ComPtr<Line> line = newLine();
    line->attach(&control);
    IASelection* created = nullptr;
    line->AddSelection(&created);
    ComPtr<IASelection> selection = ComPtr<IASelection>::adopt(created);
    // Goes from the interface to the concrete object, which is where the tests read control().
    ItemColors* colors = nuv::com::implementationOf<ItemColors>(line->colors());
    ASSERT_NE(colors, nullptr);
    EXPECT_EQ(colors->control(), &control);

    line->detach();
    EXPECT_EQ(line->control(), nullptr);
    EXPECT_EQ(colors->control(), nullptr);
    EXPECT_EQ(nuv::test::impl(created)->control(), nullptr);
    // Detaching cuts the control but not the membership: the selection still belongs to its line.
    // After DeleteSelection, or once the line is destroyed, line() is null as well.
    EXPECT_EQ(nuv::test::impl(created)->line(), line.get());
}

TEST_F(AttachedLine, HostColourSetIsKeptAsGivenAndNotToldTheControl)
{
    // get_Colors hands out a reference, so the first set survives being replaced below.
    ComPtr<IAItemColors> original;
    line->get_Colors(original.put());
    ItemColors* originalImpl = nuv::com::implementationOf<ItemColors>(original.get());
    // A set the line made itself carries the control. The host's set further down does not.
    ASSERT_EQ(originalImpl->control(), &control);

    ComPtr<IAItemColors> mine;
    ASSERT_EQ(CoCreateInstance(CLSID_CAItemColors, nullptr, CLSCTX_INPROC_SERVER, IID_IAItemColors, mine.putVoid()),
              S_OK);
    line->setDirty(false);
    ASSERT_EQ(line->put_Colors(mine.get()), S_OK);
    // Compared by address: the line keeps the host's own object instead of copying its colours.
    EXPECT_EQ(line->colors(), mine.get());
    EXPECT_TRUE(line->isDirty());

    control.resetCounters();
    mine->put_BackColor(RGB(9, 9, 9));
    EXPECT_EQ(control.refreshCount, 0);  // not told the control
    // The replaced set lives on in the host's hands, detached from the control.
    EXPECT_EQ(originalImpl->control(), nullptr);
    original->put_BackColor(RGB(8, 8, 8));
    EXPECT_EQ(control.refreshCount, 0);

    // A null set is refused and the line keeps a usable one.
    EXPECT_EQ(line->put_SelectedColors(nullptr), E_INVALIDARG);
    EXPECT_NE(line->selectedColors(), nullptr);
}

TEST(Line, HostColourSetIsNotToldWhenTheLineIsAdopted)
{
    ComPtr<Line> line = newLine();
    ComPtr<IAItemColors> mine;
    ASSERT_EQ(CoCreateInstance(CLSID_CAItemColors, nullptr, CLSCTX_INPROC_SERVER, IID_IAItemColors, mine.putVoid()),
              S_OK);
    // The host's set is in place before attach, so attach has to tell it from the sets the line
    // made. Those receive the control and this one does not.
    ASSERT_EQ(line->put_DisableColors(mine.get()), S_OK);
    nuv::test::FakeControl control;
    line->attach(&control);
    EXPECT_EQ(nuv::com::implementationOf<ItemColors>(mine.get())->control(), nullptr);
    EXPECT_EQ(nuv::com::implementationOf<ItemColors>(line->colors())->control(), &control);
    line->detach();
}

TEST_F(AttachedLine, OwnColourSetRedrawsTheControlAndTheLine)
{
    control.resetCounters();
    line->setDirty(false);
    // A write to one of the line's own sets has two effects: the control is asked to redraw and
    // the line becomes dirty.
    line->selectedColors()->put_BorderColor(RGB(1, 2, 3));
    EXPECT_EQ(control.refreshCount, 1);
    // The line's cached picture shows the old colour: it must be rendered again.
    EXPECT_TRUE(line->isDirty());

    // A set the line let go of no longer marks it.
    ComPtr<IAItemColors> released;
    line->get_Colors(released.put());
    ComPtr<IAItemColors> replacement;
    ASSERT_EQ(CoCreateInstance(CLSID_CAItemColors, nullptr, CLSCTX_INPROC_SERVER, IID_IAItemColors,
                               replacement.putVoid()),
              S_OK);
    ASSERT_EQ(line->put_Colors(replacement.get()), S_OK);
    // put_Colors sets the dirty flag itself, so the flag is cleared again before the write under
    // test.
    line->setDirty(false);
    released->put_BackColor(RGB(4, 5, 6));
    EXPECT_FALSE(line->isDirty());
}

TEST_F(AttachedLine, MakeVisibleScrollsTheLineRectangleIntoView)
{
    const RECT rect{0, 90, 500, 150};
    line->setLineRect(rect);
    line->setDirty(false);
    control.resetCounters();
    // scrollMoves is false by default: the fake records the request but answers that nothing
    // moved, and the line then asks for no redraw.
    ASSERT_EQ(line->MakeVisible(), S_OK);  // nothing to scroll
    ASSERT_EQ(control.scrollRequests.size(), 1u);
    EXPECT_EQ(control.scrollRequests[0].top, 90);
    EXPECT_EQ(control.scrollRequests[0].bottom, 150);
    EXPECT_EQ(control.refreshCount, 0);
    EXPECT_FALSE(line->isDirty());

    control.scrollMoves = true;
    ASSERT_EQ(line->MakeVisible(), S_OK);
    EXPECT_EQ(control.refreshCount, 1);
    EXPECT_TRUE(line->isDirty());

    line->detach();
    EXPECT_EQ(line->MakeVisible(), S_OK);  // without a control nothing happens
    // Still two requests, because the third call came after detach and never reached the control.
    EXPECT_EQ(control.scrollRequests.size(), 2u);
}

TEST_F(AttachedLine, CaptionRecomputesTheHeaderWidth)
{
    nuv::Bstr caption("Drums");
    control.resetCounters();
    ASSERT_EQ(line->put_Caption(caption.get()), S_OK);
    EXPECT_EQ(control.recalcHeaderWidthCount, 1);
    EXPECT_EQ(control.refreshCount, 1);
    EXPECT_EQ(line->state().caption, u"Drums");
}

TEST_F(AttachedLine, SelectionAddedFromAnotherLineLeavesIt)
{
    ComPtr<Line> other = newLine();
    other->attach(&control);
    other->setIndex(1);
    IASelection* moved = nullptr;
    other->AddSelection(&moved);
    ComPtr<IASelection> owned = ComPtr<IASelection>::adopt(moved);
    add();

    // moved is not null here, so that object is taken over instead of a new one being created. A
    // selection belongs to one line at a time, so the other line has to drop it.
    ASSERT_EQ(line->AddSelection(&moved), S_OK);
    EXPECT_TRUE(other->selections().empty());
    ASSERT_EQ(line->selections().size(), 2u);
    EXPECT_EQ(line->selections()[1].get(), nuv::test::impl(moved));
    expectNumbered(*line);
    other->detach();
}

TEST_F(AttachedLine, SlotHandOverMovesTheSameObjectWithoutLeakOrDoubleRelease)
{
    ComPtr<Line> target = newLine();
    target->attach(&control);
    target->setIndex(1);
    ComPtr<Selection> a = add();
    ComPtr<Selection> b = add();
    Selection* moving = b.get();
    // With b cleared, the line's slot holds the last reference, so one release too many during the
    // hand-over would destroy the object early.
    b = nullptr;  // only the line holds it now

    // takeSlot passes the line's reference to the caller, and the slot then reads as null. The
    // DeleteSelection(1) that follows has to cope with that and leaves A alone in the list.
    ComPtr<Selection> taken = line->takeSlot(1);
    ASSERT_EQ(taken.get(), moving);
    EXPECT_EQ(line->selectionAt(1), nullptr);
    line->DeleteSelection(1);
    EXPECT_EQ(order(*line), std::vector<Selection*>{a.get()});

    IASelection* p = taken.get();
    ASSERT_EQ(target->InsertSelection(0, &p), S_OK);
    taken = nullptr;
    ASSERT_EQ(target->selectionAt(0), moving);
    EXPECT_EQ(moving->line(), target.get());
    EXPECT_EQ(moving->lineIndex(), 1);
    moving->put_StartPos(3);  // still alive: the target's reference
    EXPECT_EQ(moving->state().startPos, 3);

    // Neither call changes the list: 5 is past its end, and slot 0 keeps A because moving belongs
    // to another line.
    EXPECT_EQ(line->takeSlot(5), nullptr);
    EXPECT_EQ(line->setSlot(0, moving), nullptr);  // it belongs to the target
    EXPECT_EQ(line->selectionAt(0), a.get());
    target->detach();
}

TEST(Line, LineRectangleMarksTheLineDirtyOnlyWhenItsCacheCannotBeReused)
{
    const nuv::model::LineLayoutBounds bounds{25, 300, 16};
    // A line that was fully in view and only moves keeps its picture: 100..160 to 120..180. A new
    // width or height needs a new picture, and so does leaving a place where part of the line was
    // covered, such as 250..310, which reaches past 300.
    struct Case {
        const char* name;
        RECT before, after;
        bool dirty;
    } cases[] = {
        {"same rectangle", {0, 100, 400, 160}, {0, 100, 400, 160}, false},
        {"moved, fully inside before", {0, 100, 400, 160}, {0, 120, 400, 180}, false},
        {"wider", {0, 100, 400, 160}, {0, 100, 410, 160}, true},
        {"taller", {0, 100, 400, 160}, {0, 100, 400, 170}, true},
        {"moved out from under the scale", {0, 25, 400, 85}, {0, 40, 400, 100}, true},
        {"moved out from under the scroll bar", {0, 250, 400, 310}, {0, 200, 400, 260}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ComPtr<Line> line = newLine();
        line->setLineRect(c.before, bounds);
        // The first call merely sets the starting place, so the flag is cleared to let the second
        // call decide alone.
        line->setDirty(false);
        line->setLineRect(c.after, bounds);
        EXPECT_EQ(line->isDirty(), c.dirty);
        // The new position is stored whether or not the cached picture can be reused.
        EXPECT_EQ(line->lineRect().top, c.after.top);
    }
}

TEST_F(AttachedLine, SelectionsReceiveTheLineRectangle)
{
    // Added before the rectangle is set, so the check covers selections already in the list.
    ComPtr<Selection> a = add();
    const RECT rect = {0, 10, 300, 70};
    line->setLineRect(rect);
    EXPECT_EQ(a->lineRect().top, 10);
    EXPECT_EQ(a->lineRect().right, 300);
}

TEST_F(AttachedLine, SelectionOutsideTheListIsNull)
{
    add();
    // The list holds one selection, so 1 is the first index past its end. The junk pointer below
    // shows that null is actually written.
    for (LONG index : {-1, 1, 99}) {
        IASelection* s = reinterpret_cast<IASelection*>(0x1);
        EXPECT_EQ(line->get_Selection(index, &s), S_OK);
        EXPECT_EQ(s, nullptr);
    }
    IASelection* first = nullptr;
    EXPECT_EQ(line->get_Selection(0, &first), S_OK);
    ASSERT_NE(first, nullptr);
    // get_Selection hands out a reference that the caller has to release.
    first->Release();
}

TEST_F(AttachedLine, SelectionCreationFailureIsReported)
{
    auto& table = nuv::com::ClassTable::instance();
    // Both ways of adding pass the creation error on unchanged and leave the list empty. The
    // setting lives in the shared class table, so it must be taken back or later tests could not
    // create selections.
    table.setCreationFailure(CLSID_CASelection, E_OUTOFMEMORY);
    IASelection* s = nullptr;
    EXPECT_EQ(line->AddSelection(&s), E_OUTOFMEMORY);
    EXPECT_EQ(line->InsertSelection(0, &s), E_OUTOFMEMORY);
    table.setCreationFailure(CLSID_CASelection, S_OK);
    EXPECT_EQ(s, nullptr);
    EXPECT_TRUE(line->selections().empty());
}

TEST_F(AttachedLine, NullPointersAreRefused)
{
    EXPECT_EQ(line->AddSelection(nullptr), E_POINTER);
    EXPECT_EQ(line->InsertSelection(0, nullptr), E_POINTER);
    EXPECT_EQ(line->get_Selection(0, nullptr), E_POINTER);
    EXPECT_EQ(line->get_Caption(nullptr), E_POINTER);
    EXPECT_EQ(line->get_Colors(nullptr), E_POINTER);
    EXPECT_EQ(line->get_SelectionCount(nullptr), E_POINTER);
    EXPECT_EQ(line->get_Height(nullptr), E_POINTER);
    EXPECT_EQ(line->get_Checked(nullptr), E_POINTER);
    EXPECT_EQ(line->get_ActivedSelection(nullptr), E_POINTER);
    EXPECT_EQ(line->get_ParamByShort(0, nullptr), E_POINTER);
    // A refused call must have no side effect: neither AddSelection nor InsertSelection left a
    // selection behind.
    EXPECT_TRUE(line->selections().empty());
}

TEST_F(AttachedLine, ParametersAreTheLinesOwn)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I4;
    // 65537 is 0x00010001. Its low 16 bits are 1, and that raw low word comes back rather than
    // VARIANT_TRUE, which is -1.
    value.lVal = 65537;
    line->AddParam(value);
    LONG count = 0;
    line->get_ParamCount(&count);
    EXPECT_EQ(count, 1);
    VARIANT_BOOL low = 0;
    line->get_ParamByShort(0, &low);
    EXPECT_EQ(low, 1);
    line->DeleteParam(0);
    line->get_ParamCount(&count);
    EXPECT_EQ(count, 0);
}

TEST_F(AttachedLine, MembersAreReachableByDispatchId)
{
    IDispatch* dispatch = static_cast<IATimeLine*>(line.get());

    // AddSelection (3) with an empty by-reference selection: the line creates one.
    IDispatch* created = nullptr;
    VARIANT slot;
    VariantInit(&slot);
    // A by-reference variant that points at a null pointer. The new selection is written through
    // it, and the reference belongs to the caller, who releases it below.
    slot.vt = VT_BYREF | VT_DISPATCH;
    slot.ppdispVal = &created;
    DISPPARAMS addArgs{&slot, nullptr, 1, 0};
    ASSERT_EQ(dispatch->Invoke(3, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &addArgs, nullptr, nullptr, nullptr),
              S_OK);
    ASSERT_NE(created, nullptr);
    ASSERT_EQ(line->selections().size(), 1u);
    EXPECT_EQ(nuv::com::implementationOf<Selection>(created), line->selectionAt(0));
    created->Release();

    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I4;
    value.lVal = 7;
    // IDispatch expects the new value of a property as an argument named DISPID_PROPERTYPUT, hence
    // one argument and one named argument in putArgs.
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS putArgs{&value, &named, 1, 1};
    ASSERT_EQ(dispatch->Invoke(0x60020024, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &putArgs, nullptr,
                               nullptr, nullptr),
              S_OK);
    // 7 is stored although the line has one selection: this write is not checked against the list.
    EXPECT_EQ(line->state().activedSelection, 7);

    VARIANT result;
    VariantInit(&result);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    ASSERT_EQ(dispatch->Invoke(2, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr),
              S_OK);
    EXPECT_EQ(result.vt, VT_I4);
    EXPECT_EQ(result.lVal, 1);
    ASSERT_EQ(dispatch->Invoke(15, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr),
              S_OK);
    EXPECT_EQ(result.vt, VT_BOOL);  // Checked
    EXPECT_EQ(result.boolVal, VARIANT_TRUE);
}
