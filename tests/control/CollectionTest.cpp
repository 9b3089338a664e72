// The lines collection of the real control: index invariant, ownership of
// moved and removed objects, events and repaints.
#include "SinkFixture.h"

#include "model/Line.h"
#include "model/Selection.h"
#include "platform/com/ClassTable.h"

#include <gtest/gtest.h>

#include <vector>

using namespace nuv;
using nuv::test::SinkControlTest;
using nuv::test::RecordingSink;

namespace {

// Both tests that size the window pass this same width and vary only the height, since the height
// is what decides how many lines are visible.
constexpr LONG kWidth = 867;

// Fixture that builds lines and selections through the COM interface, as a host would, then checks
// them from two sides: by the property getters on control, and by reading the implementation lists
// through timeLines. The small getters preset their result to a value the test does not expect, so
// a call that writes nothing shows up as a failure. Tests that count frames call activate() first;
// those that count events call connect() and clear the sink once their setup is done.
class CollectionTest : public SinkControlTest {
protected:
    // Starting from an empty list, element i of the result is the line at position i. The returned
    // references let a test compare identities after lines are moved, and keep a line alive after
    // it is deleted from the control. Tests that drop the result rely on the list's own
    // references.
    std::vector<ComPtr<IATimeLine>> addLines(int n)
    {
        std::vector<ComPtr<IATimeLine>> lines;
        for (int i = 0; i < n; ++i)
            lines.push_back(addLine());
        return lines;
    }
    ComPtr<IASelection> addSpan(IATimeLine* line, LONG start, LONG end)
    {
        // The end is written before the start, so when the start arrives the selection already
        // ends at its final position.
        auto selection = addSelection(line);
        selection->put_EndPos(end);
        selection->put_StartPos(start);
        return selection;
    }
    LONG count()
    {
        // Starts at -1, which no list can have as its count, so a getter that leaves the value
        // alone cannot pass for an empty list.
        LONG n = -1;
        EXPECT_EQ(control->get_Count(&n), S_OK);
        return n;
    }
    IATimeLine* item(LONG index)
    {
        ComPtr<IATimeLine> line;
        EXPECT_EQ(control->get_Item(index, line.put()), S_OK);
        return line.get();  // the list's reference keeps it alive
    }
    LONG selectedIndex()
    {
        // Starts at -2 because -1 is a real answer here: it means that no line is selected.
        LONG v = -2;
        control->get_SelectedIndex(&v);
        return v;
    }
    static LONG indexOf(IATimeLine* line)
    {
        LONG v = -99;
        EXPECT_EQ(line->get_Index(&v), S_OK);
        return v;
    }
    static std::pair<LONG, LONG> span(IASelection* s)
    {
        LONG a = 0;
        LONG b = 0;
        s->get_StartPos(&a);
        s->get_EndPos(&b);
        return {a, b};
    }
    // Goes from the interface a host holds to the object behind it, for what the tests read or
    // pass on directly: index(), lineIndex(), control() and the group functions.
    static model::Selection* impl(IASelection* s) { return nuv::com::implementationOf<model::Selection>(s); }

    // Every line's Index is its position; every selection's index and line
    // index are its position and its line's Index; each belongs to its line.
    void expectIndexInvariant()
    {
        // Walks the implementation's own list rather than get_Item, so a null entry or a stale
        // number is found where it is stored. Worth calling after each structural change, because
        // inserting, removing or moving one line shifts the numbers of its neighbours and of all
        // their selections.
        const auto& lines = timeLines->lineCollection().lines();
        for (size_t i = 0; i < lines.size(); ++i) {
            // A failed ASSERT leaves only this helper, not the test that called it; it is here to
            // stop the null entry from being dereferenced below.
            ASSERT_TRUE(lines[i]);
            EXPECT_EQ(indexOf(lines[i].get()), LONG(i));
            // The cast converts the control to the base type that control() is compared as, so
            // both sides name the same base subobject.
            EXPECT_EQ(lines[i]->control(), static_cast<model::ControlContext*>(timeLines));
            const auto& selections = lines[i]->selections();
            for (size_t j = 0; j < selections.size(); ++j) {
                ASSERT_TRUE(selections[j]);
                EXPECT_EQ(selections[j]->index(), LONG(j)) << "line " << i;
                EXPECT_EQ(selections[j]->lineIndex(), LONG(i)) << "line " << i;
                EXPECT_EQ(selections[j]->line(), lines[i].get());
            }
        }
    }
    // The lines in list order, as the identities the test holds.
    std::vector<IATimeLine*> order()
    {
        // These are borrowed pointers without references, meant for comparing identity and order
        // right away, not for keeping across a deletion.
        std::vector<IATimeLine*> result;
        for (const auto& line : timeLines->lineCollection().lines())
            result.push_back(line.get());
        return result;
    }
};

using Span = std::pair<LONG, LONG>;

}  // namespace

TEST_F(CollectionTest, ItemOutsideTheListIsNullWithSuccess)
{
    auto lines = addLines(2);
    // A non-null marker that is never dereferenced. With it, a null result proves that get_Item
    // wrote the out value, where a variable starting at null would prove nothing.
    IATimeLine* sentinel = reinterpret_cast<IATimeLine*>(0x1);
    for (LONG index : {-1, 2, 1000}) {
        IATimeLine* out = sentinel;
        EXPECT_EQ(control->get_Item(index, &out), S_OK);
        EXPECT_EQ(out, nullptr) << index;
    }
    EXPECT_EQ(item(1), lines[1].get());
    // The null-pointer calls come after two lines exist, so the final count of 2 also shows that
    // the rejected Add and Insert left no line behind.
    EXPECT_EQ(control->get_Item(0, nullptr), E_POINTER);
    EXPECT_EQ(control->get_Count(nullptr), E_POINTER);
    EXPECT_EQ(control->Add(nullptr), E_POINTER);
    EXPECT_EQ(control->Insert(0, nullptr), E_POINTER);
    EXPECT_EQ(control->get_SelectedIndex(nullptr), E_POINTER);
    EXPECT_EQ(count(), 2);
}

TEST_F(CollectionTest, AddAdoptsTheLineAndRepaints)
{
    HeadlessSite& s = activate();
    control->put_LineHeight(80);
    // Sampled after the height is set, so the difference of one frame belongs to Add alone.
    const int presents = s.presentCount();
    auto line = addLine();
    ASSERT_TRUE(line);
    EXPECT_EQ(s.presentCount(), presents + 1);
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(indexOf(line.get()), 0);
    LONG height = 0;
    line->get_Height(&height);
    EXPECT_EQ(height, 80);
    // Adopted: the line takes selections now and is bounded by LineHeight.
    auto selection = addSelection(line.get());
    LONG selections = 0;
    line->get_SelectionCount(&selections);
    EXPECT_EQ(selections, 1);
    // 20 is below the LineHeight of 80, so an adopted line stays at 80.
    // RemovedLinesStayUsableByTheHost shows the opposite for a line without a control, which
    // accepts a height of 5.
    line->put_Height(20);
    line->get_Height(&height);
    EXPECT_EQ(height, 80);
    expectIndexInvariant();
}

TEST_F(CollectionTest, FailedLineCreationLeavesTheListAlone)
{
    HeadlessSite& s = activate();
    auto lines = addLines(2);
    auto source = addSelection(lines[0].get());
    const int presents = s.presentCount();
    // Makes creation of the line class fail until it is cleared. Add, Insert and
    // DuplicateSelection still return S_OK, so a caller learns of the failure only from the null
    // out values.
    com::ClassTable::instance().setCreationFailure(CLSID_CATimeLine, E_OUTOFMEMORY);
    IATimeLine* added = reinterpret_cast<IATimeLine*>(0x1);
    IATimeLine* inserted = reinterpret_cast<IATimeLine*>(0x1);
    EXPECT_EQ(control->Add(&added), S_OK);
    EXPECT_EQ(control->Insert(0, &inserted), S_OK);
    // A null target asks DuplicateSelection for a new line. As that line cannot be created, there
    // is nowhere to put the copy, and the copy must come back null as well.
    IATimeLine* target = nullptr;
    IASelection* sel = source.get();
    IASelection* copy = reinterpret_cast<IASelection*>(0x1);
    EXPECT_EQ(control->DuplicateSelection(0, &sel, &target, &copy), S_OK);
    // The class table is a shared instance that outlives this test, so the failure is lifted
    // before the checks; left in place it would break line creation in later tests.
    com::ClassTable::instance().clearCreationFailures();
    EXPECT_EQ(added, nullptr);
    EXPECT_EQ(inserted, nullptr);
    EXPECT_EQ(target, nullptr);
    EXPECT_EQ(copy, nullptr);
    EXPECT_EQ(order(), (std::vector<IATimeLine*>{lines[0].get(), lines[1].get()}));
    EXPECT_EQ(s.presentCount(), presents);  // nothing created, nothing to show
    expectIndexInvariant();
}

TEST_F(CollectionTest, InsertPlacesTheNewLineAndRenumbers)
{
    struct Case {
        LONG index;
        size_t expectedPosition;
    };
    // Indices are clamped to 0 through the count: with three lines, -5 becomes 0 and 13 becomes 3,
    // which appends. Each case starts again from three fresh lines.
    const Case cases[] = {{-5, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 3}, {13, 3}};
    for (const Case& c : cases) {
        control->DeleteAll();
        auto lines = addLines(3);
        // The selection sits on the last line, which any insertion before the end pushes from
        // position 2 to 3. The invariant check then fails if only the lines are renumbered and not
        // the line index kept for their selections.
        addSelection(lines[2].get());
        ComPtr<IATimeLine> inserted;
        EXPECT_EQ(control->Insert(c.index, inserted.put()), S_OK);
        ASSERT_TRUE(inserted);
        auto expected = std::vector<IATimeLine*>{lines[0].get(), lines[1].get(), lines[2].get()};
        expected.insert(expected.begin() + long(c.expectedPosition), inserted.get());
        EXPECT_EQ(order(), expected) << "Insert(" << c.index << ")";
        EXPECT_EQ(indexOf(inserted.get()), LONG(c.expectedPosition));
        expectIndexInvariant();
    }
}

TEST_F(CollectionTest, DeleteKeepsTheSelectedIndexUnlessItFallsOffTheEnd)
{
    RecordingSink* sink = connect();
    auto lines = addLines(4);
    control->put_SelectedIndex(2);
    sink->events.clear();

    EXPECT_EQ(control->Delete(0), S_OK);
    EXPECT_EQ(selectedIndex(), 2);  // now names the former line 3
    EXPECT_TRUE(sink->events.empty());
    EXPECT_EQ(order(), (std::vector<IATimeLine*>{lines[1].get(), lines[2].get(), lines[3].get()}));
    expectIndexInvariant();

    // Indices that name no line succeed without removing anything.
    EXPECT_EQ(control->Delete(99), S_OK);
    EXPECT_EQ(control->Delete(-1), S_OK);
    EXPECT_EQ(count(), 3);

    control->DeleteAll();
    lines = addLines(4);
    control->put_SelectedIndex(3);
    sink->events.clear();
    // Here the selected index 3 falls off the end: three lines remain, the highest index is 2, and
    // the change is announced by one SelectItem event carrying that new value.
    EXPECT_EQ(control->Delete(3), S_OK);
    EXPECT_EQ(selectedIndex(), 2);
    ASSERT_EQ(sink->ids(), std::vector<DISPID>{DISPID_SelectItem});
    EXPECT_EQ(sink->events[0].args[0].value, 2);
    expectIndexInvariant();
}

TEST_F(CollectionTest, RemovedLinesStayUsableByTheHost)
{
    auto lines = addLines(3);
    auto selection = addSpan(lines[1].get(), 100, 900);
    control->Delete(1);
    auto kept = std::move(lines);
    control->DeleteAll();

    // Detached: no control, so Height stores what it is given, and the
    // selection is the line's still.
    EXPECT_EQ(kept[1]->put_Height(5), S_OK);
    LONG height = 0;
    kept[1]->get_Height(&height);
    EXPECT_EQ(height, 5);
    ComPtr<IASelection> first;
    kept[1]->get_Selection(0, first.put());
    EXPECT_EQ(first.get(), selection.get());
    // The selection has lost its control together with its line, although nothing was called on
    // the selection itself.
    EXPECT_EQ(impl(selection.get())->control(), nullptr);
    EXPECT_EQ(selection->put_EndPos(5000), S_OK);  // would grow a control's MaxPos
    LONG maxPos = 0;
    control->get_MaxPos(&maxPos);
    EXPECT_EQ(maxPos, 1000000);

    // The control going first leaves them intact too.
    control = nullptr;
    timeLines = nullptr;
    EXPECT_EQ(kept[0]->put_Caption(nullptr), S_OK);
    EXPECT_EQ(selection->put_StartPos(10), S_OK);
    EXPECT_EQ(span(selection.get()), Span(10, 5000));
}

TEST_F(CollectionTest, DeleteAllClearsTheSelectionThroughTheProperty)
{
    HeadlessSite& s = activate();
    RecordingSink* sink = connect();
    addLines(3);
    control->put_SelectedIndex(1);
    sink->events.clear();
    int presents = s.presentCount();
    // Removing three lines and resetting the selected index costs one frame in total, and the
    // single event reports -1.
    EXPECT_EQ(control->DeleteAll(), S_OK);
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(selectedIndex(), -1);
    ASSERT_EQ(sink->ids(), std::vector<DISPID>{DISPID_SelectItem});
    EXPECT_EQ(sink->events[0].args[0].value, -1);
    EXPECT_EQ(s.presentCount(), presents + 1);

    sink->events.clear();
    presents = s.presentCount();
    control->DeleteAll();  // already empty and unselected: no event, still a repaint
    EXPECT_TRUE(sink->events.empty());
    EXPECT_EQ(s.presentCount(), presents + 1);
}

TEST_F(CollectionTest, SelectedIndexClampsAndFiresBeforeTheChange)
{
    HeadlessSite& s = activate();
    RecordingSink* sink = connect();
    addLines(3);
    // The handler reads the property back while the event is running. Seeing the old value there
    // proves that the event comes before the store.
    LONG seenInHandler = -100;
    sink->onEvent = [&](DISPID id, DISPPARAMS*) {
        if (id == DISPID_SelectItem)
            seenInHandler = selectedIndex();
    };
    struct Case {
        LONG write, stored;
        bool fires;
    };
    // The cases run in sequence and each starts from the index the previous one stored. With three
    // lines, 7 clamps to 2 and -9 to -1. Whether the event fires depends on the clamped value:
    // writing -1 when -1 is already stored is silent, but still repaints.
    const Case cases[] = {
        {1, 1, true}, {1, 1, false}, {7, 2, true}, {-9, -1, true}, {-1, -1, false}, {0, 0, true},
    };
    for (const Case& c : cases) {
        const LONG before = selectedIndex();
        sink->events.clear();
        // Reset for each case, so that a value left by an earlier event cannot satisfy the check
        // on this one.
        seenInHandler = -100;
        for (const auto& line : timeLines->lineCollection().lines())
            line->setDirty(false);
        const int presents = s.presentCount();
        EXPECT_EQ(control->put_SelectedIndex(c.write), S_OK);
        EXPECT_EQ(selectedIndex(), c.stored) << c.write;
        EXPECT_EQ(s.presentCount(), presents + 1) << "repaints even when unchanged";
        if (c.fires) {
            ASSERT_EQ(sink->ids(), std::vector<DISPID>{DISPID_SelectItem}) << c.write;
            EXPECT_EQ(sink->events[0].args[0].value, c.stored);
            EXPECT_EQ(seenInHandler, before);
        } else {
            EXPECT_TRUE(sink->events.empty()) << c.write;
        }
        // The old and the new line are marked for rendering (the frame clears the flags
        // of what it draws, so check through a control that renders nothing).
    }
}

TEST_F(CollectionTest, SelectedIndexMarksTheOldAndTheNewLineDirty)
{
    auto lines = addLines(4);  // no window: no frame clears the flags
    control->put_SelectedIndex(1);
    // Clears what adding the lines and the first selection marked, so the flags read below come
    // only from the change from 1 to 3.
    for (const auto& line : timeLines->lineCollection().lines())
        line->setDirty(false);
    control->put_SelectedIndex(3);
    std::vector<bool> flags;
    for (const auto& line : timeLines->lineCollection().lines())
        flags.push_back(line->isDirty());
    EXPECT_EQ(flags, (std::vector<bool>{false, true, false, true}));
}

TEST_F(CollectionTest, SelectItemHandlerThatRemovesLinesCannotLeaveTheIndexOutOfRange)
{
    RecordingSink* sink = connect();
    addLines(3);
    // Limits the deletion to the first event. If SelectItem fires again, no second line is removed
    // and the expected count of 2 holds.
    bool deleted = false;
    sink->onEvent = [&](DISPID id, DISPPARAMS*) {
        if (id == DISPID_SelectItem && !deleted) {
            deleted = true;
            control->Delete(2);
        }
    };
    control->put_SelectedIndex(2);
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(selectedIndex(), 1);
}

TEST_F(CollectionTest, MoveLineClampsAndLeavesTheSelectedIndex)
{
    HeadlessSite& s = activate();
    RecordingSink* sink = connect();
    auto lines = addLines(4);
    // The two selections travel with this line through the moves, so the invariant check also
    // covers their line index.
    addSelection(lines[0].get());
    addSelection(lines[0].get());
    control->put_SelectedIndex(1);
    const auto ids = [&](std::initializer_list<int> positions) {
        std::vector<IATimeLine*> result;
        for (int p : positions)
            result.push_back(lines[size_t(p)].get());
        return result;
    };
    sink->events.clear();

    int presents = s.presentCount();
    // Moving a line onto its own position returns before any repaint, unlike the real moves below,
    // which cost one frame each.
    EXPECT_EQ(control->MoveLine(2, 2), S_OK);
    EXPECT_EQ(order(), ids({0, 1, 2, 3}));
    EXPECT_EQ(s.presentCount(), presents);

    struct Case {
        LONG from, to;
        std::vector<int> after;  // in terms of the original lines
    };
    const Case cases[] = {
        {0, 99, {1, 2, 3, 0}},
        {-3, 1, {2, 1, 3, 0}},
        {3, 0, {0, 2, 1, 3}},
        {1, 2, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        presents = s.presentCount();
        EXPECT_EQ(control->MoveLine(c.from, c.to), S_OK);
        std::vector<IATimeLine*> expected;
        for (int p : c.after)
            expected.push_back(lines[size_t(p)].get());
        EXPECT_EQ(order(), expected) << c.from << " -> " << c.to;
        EXPECT_EQ(s.presentCount(), presents + 1);
        expectIndexInvariant();
    }
    // The selected index is a position, not a line: it stays 1 whichever line the moves put there,
    // so no event is due.
    EXPECT_EQ(selectedIndex(), 1);
    EXPECT_TRUE(sink->events.empty());

    control->DeleteAll();
    EXPECT_EQ(control->MoveLine(0, 1), S_OK);
    EXPECT_EQ(count(), 0);
}

TEST_F(CollectionTest, MoveSelectionMovesTheSameObjectInOneFrame)
{
    HeadlessSite& s = activate();
    RecordingSink* sink = connect();
    auto lines = addLines(3);
    auto a = addSpan(lines[0].get(), 100, 200);
    auto b = addSpan(lines[0].get(), 300, 400);
    auto c = addSpan(lines[0].get(), 500, 600);
    auto x = addSpan(lines[2].get(), 700, 800);
    b->put_FadeInLen(20);
    // Grouped before the move, so that the test can tell whether group membership follows the
    // object to its new line.
    timeLines->addToGroup(impl(b.get()));
    sink->events.clear();

    const int presents = s.presentCount();
    // Takes b from between a and c and puts it in front of x. Both lines need renumbering: c drops
    // from 2 to 1 in the old line, and x rises from 0 to 1 in the new one.
    EXPECT_EQ(control->MoveSelection(0, 1, 2, 0), S_OK);
    EXPECT_EQ(s.presentCount(), presents + 1);  // frozen during the move, one frame at the end
    EXPECT_TRUE(sink->events.empty());

    ComPtr<IASelection> moved;
    lines[2]->get_Selection(0, moved.put());
    EXPECT_EQ(moved.get(), b.get());  // the host's reference still names it
    EXPECT_EQ(impl(b.get())->lineIndex(), 2);
    EXPECT_EQ(impl(b.get())->index(), 0);
    EXPECT_EQ(span(b.get()), Span(300, 400));
    LONG fade = 0;
    b->get_FadeInLen(&fade);
    EXPECT_EQ(fade, 20);
    EXPECT_TRUE(timeLines->isGrouped(impl(b.get())));
    EXPECT_EQ(impl(c.get())->index(), 1);
    EXPECT_EQ(impl(x.get())->index(), 1);
    expectIndexInvariant();

    // Negative or past-the-end new indices append; the same line works too.
    EXPECT_EQ(control->MoveSelection(0, 0, 0, -1), S_OK);
    EXPECT_EQ(impl(a.get())->index(), 1);
    EXPECT_EQ(control->MoveSelection(2, 0, 1, 50), S_OK);
    EXPECT_EQ(impl(b.get())->lineIndex(), 1);
    expectIndexInvariant();
    EXPECT_EQ(b->put_StartPos(250), S_OK);  // still attached and usable
    EXPECT_EQ(span(b.get()), Span(250, 400));
}

TEST_F(CollectionTest, MoveSelectionThatNamesNothingDoesNothing)
{
    auto lines = addLines(2);
    addSpan(lines[0].get(), 100, 200);
    struct Case {
        LONG oldLine, oldSel, newLine, newSel;
    };
    // No old selection (an empty one would otherwise be created), or no line.
    const Case cases[] = {{0, 1, 1, 0}, {0, -1, 1, 0}, {1, 0, 0, 0}, {-1, 0, 1, 0}, {0, 0, 2, 0}, {5, 0, -1, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(control->MoveSelection(c.oldLine, c.oldSel, c.newLine, c.newSel), S_OK);
        LONG first = 0;
        LONG second = 0;
        lines[0]->get_SelectionCount(&first);
        lines[1]->get_SelectionCount(&second);
        EXPECT_EQ(first, 1);
        EXPECT_EQ(second, 0);
    }
    // The internal function tells the two outcomes apart, which the COM method does not: it
    // returns null when nothing moved, and non-null for the same source line once a real selection
    // is named.
    EXPECT_EQ(timeLines->moveSelection(0, 3, 1, 0), nullptr);
    EXPECT_NE(timeLines->moveSelection(0, 0, 1, 0), nullptr);
}

TEST_F(CollectionTest, DuplicateSelectionIntoANewLine)
{
    HeadlessSite& s = activate();
    auto lines = addLines(1);
    auto source = addSpan(lines[0].get(), 1000, 3000);

    // Nothing to copy: nothing happens, the out value is untouched.
    IASelection* none = nullptr;
    IATimeLine* noLine = nullptr;
    IASelection* out = reinterpret_cast<IASelection*>(0x1);
    EXPECT_EQ(control->DuplicateSelection(0, &none, &noLine, &out), S_OK);
    EXPECT_EQ(out, reinterpret_cast<IASelection*>(0x1));
    EXPECT_EQ(count(), 1);
    // The pointer arguments are checked before their contents: none still holds no selection, yet
    // a null argument gives E_POINTER rather than the quiet S_OK above.
    EXPECT_EQ(control->DuplicateSelection(0, nullptr, &noLine, &out), E_POINTER);
    EXPECT_EQ(control->DuplicateSelection(0, &none, nullptr, &out), E_POINTER);
    EXPECT_EQ(control->DuplicateSelection(0, &none, &noLine, nullptr), E_POINTER);

    IASelection* sel = source.get();
    ComPtr<IATimeLine> target;
    ComPtr<IASelection> copy;
    const int presents = s.presentCount();
    // The target starts out null, so a line is created for the copy and returned through the same
    // argument. That line is appended: it appears at position 1, behind the source's line.
    EXPECT_EQ(control->DuplicateSelection(0, &sel, target.put(), copy.put()), S_OK);
    ASSERT_TRUE(target);
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(item(1), target.get());
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), source.get());
    EXPECT_EQ(span(copy.get()), Span(1000, 3000));
    EXPECT_EQ(impl(copy.get())->lineIndex(), 1);
    // Only a lower bound, because the copy may take several frames to set up.
    EXPECT_GE(s.presentCount(), presents + 1);  // the copy's frames
    expectIndexInvariant();

    // Into an existing line, at the front.
    IATimeLine* existing = lines[0].get();
    ComPtr<IASelection> second;
    EXPECT_EQ(control->DuplicateSelection(0, &sel, &existing, second.put()), S_OK);
    ASSERT_TRUE(second);
    EXPECT_EQ(impl(second.get())->index(), 0);
    EXPECT_EQ(impl(source.get())->index(), 1);
    EXPECT_EQ(count(), 2);
    expectIndexInvariant();
}

TEST_F(CollectionTest, MakeVisibleChecksTheIndex)
{
    addLines(2);
    // -1 and 2 lie just outside the list of two lines and are accepted like the valid indices.
    for (LONG index : {-1, 0, 1, 2})
        EXPECT_EQ(control->MakeVisible(index), S_OK);
}

TEST_F(CollectionTest, GroupHelpers)
{
    auto lines = addLines(2);
    auto a = addSelection(lines[0].get());
    auto b = addSelection(lines[1].get());
    EXPECT_EQ(timeLines->groupAnchor(), nullptr);
    timeLines->addToGroup(impl(a.get()));
    timeLines->addToGroup(impl(b.get()));
    // The anchor is named by line index and selection index, and (1, 0) resolves to b. Clearing
    // the group drops the anchor together with the members.
    timeLines->setGroupAnchor(1, 0);
    EXPECT_EQ(timeLines->groupAnchor(), impl(b.get()));
    EXPECT_TRUE(timeLines->isGrouped(impl(a.get())));
    timeLines->clearGroup();
    EXPECT_FALSE(timeLines->isGrouped(impl(a.get())));
    EXPECT_FALSE(timeLines->isGrouped(impl(b.get())));
    EXPECT_EQ(timeLines->groupAnchor(), nullptr);
    EXPECT_FALSE(timeLines->isGrouped(nullptr));
}

TEST_F(CollectionTest, AlignPositionMovesTheGroupOfTheVisibleLines)
{
    // 200 pixels high: layout 198, scale 24, 5 lines of 60 - lines 0 to 2 are visible.
    activate().setClientSize(SIZE{kWidth, 200});
    RecordingSink* sink = connect();
    struct Case {
        Align attr;
        Span anchor, near, short_;
    };
    // Each selection keeps its length and takes one reference point from the anchor, 1000 to 5000.
    // For the centre that point is 3000: near is 2000 long and lands on 2000 to 4000, and short_
    // is 600 long and lands on 2700 to 3300. A value outside the three alignments moves nothing.
    const Case cases[] = {
        {aLeft, {1000, 5000}, {1000, 3000}, {1000, 1600}},
        {aRight, {1000, 5000}, {3000, 5000}, {4400, 5000}},
        {aCentre, {1000, 5000}, {2000, 4000}, {2700, 3300}},
        {Align(7), {1000, 5000}, {20000, 22000}, {300, 900}},
    };
    for (const Case& c : cases) {
        control->DeleteAll();
        auto lines = addLines(5);
        auto anchor = addSpan(lines[0].get(), 1000, 5000);
        auto near = addSpan(lines[1].get(), 20000, 22000);
        // Shares a visible line with near, so it shows that membership of the group decides what
        // moves, not the line.
        auto loose = addSpan(lines[1].get(), 30000, 31000);  // not grouped
        auto short_ = addSpan(lines[2].get(), 300, 900);
        // Belongs to the group, but must stay where it is because its line is not visible.
        auto hidden = addSpan(lines[4].get(), 7000, 8000);  // grouped, out of view
        for (auto* s : {anchor.get(), near.get(), short_.get(), hidden.get()})
            timeLines->addToGroup(impl(s));
        timeLines->setGroupAnchor(0, 0);
        sink->events.clear();

        EXPECT_EQ(control->AlignPosition(c.attr), S_OK);
        EXPECT_EQ(span(anchor.get()), c.anchor) << c.attr;
        EXPECT_EQ(span(near.get()), c.near) << c.attr;
        EXPECT_EQ(span(short_.get()), c.short_) << c.attr;
        EXPECT_EQ(span(loose.get()), Span(30000, 31000)) << c.attr;
        EXPECT_EQ(span(hidden.get()), Span(7000, 8000)) << c.attr;
        EXPECT_TRUE(sink->events.empty()) << "no event of the control";
    }
}

TEST_F(CollectionTest, AlignPositionNeedsAnAnchor)
{
    auto lines = addLines(1);
    auto s = addSpan(lines[0].get(), 100, 200);
    timeLines->addToGroup(impl(s.get()));
    EXPECT_EQ(control->AlignPosition(aLeft), S_OK);  // no anchor
    timeLines->setGroupAnchor(0, 5);                 // names no selection
    EXPECT_EQ(control->AlignPosition(aRight), S_OK);
    EXPECT_EQ(span(s.get()), Span(100, 200));
}

TEST_F(CollectionTest, AlignCentreNearMaxPosGrowsTheRange)
{
    // At this height both lines are in view, so wide takes part in the alignment.
    activate().setClientSize(SIZE{kWidth, 400});
    auto lines = addLines(2);
    auto anchor = addSpan(lines[0].get(), 998000, 1000000);  // centre 999 000
    auto wide = addSpan(lines[1].get(), 0, 4000);
    timeLines->addToGroup(impl(anchor.get()));
    timeLines->addToGroup(impl(wide.get()));
    timeLines->setGroupAnchor(0, 0);
    EXPECT_EQ(control->AlignPosition(aCentre), S_OK);
    // Its end passes MaxPos, which the selection grows through the control.
    EXPECT_EQ(span(wide.get()), Span(997000, 1001000));
    LONG maxPos = 0;
    control->get_MaxPos(&maxPos);
    EXPECT_EQ(maxPos, 1001000);
}
