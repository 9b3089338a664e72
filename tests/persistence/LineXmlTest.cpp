/*
 * Checks the XML document of a single line, which holds its own values, its parameters and the
 * full documents of its selections. Most tests use a line attached to the fixture's context, which
 * records events and update nesting and supplies the default height. Reading replaces the
 * selections and then reports the line and each of them; text that is refused changes nothing and
 * reports nothing.
 */
#include "PersistenceFixture.h"

namespace nuv::test {
namespace {

using LineXml = AdoptedLine;

TEST_F(LineXml, NewLineWritesTheFixedDocument)
{
    auto fresh = newLine();
    EXPECT_EQ(xmlOf(fresh.get()), "<Effect><Caption>NewLine</Caption><Checked>-1</Checked><Enabled>-1</Enabled>"
                                  "<Start>0</Start><End>0</End><Height>30</Height><Selections/>"
                                  "<Params Count=\"0\"/></Effect>");
}

TEST_F(LineXml, EmbedsEachSelectionDocumentInOrder)
{
    auto first = addSelection();
    auto second = addSelection();
    // Different texts make the two documents distinguishable, so a swapped order would fail.
    first->state().text = u"one";
    second->state().text = u"two";
    const std::string xml = xmlOf(line.get());
    const std::string expected = "<Selections>" + xmlOf(first.get()) + xmlOf(second.get()) + "</Selections>";
    EXPECT_NE(xml.find(expected), std::string::npos) << xml;
}

TEST_F(LineXml, WriteThenReadRestoresTheLineAndItsSelections)
{
    // The values differ from those of a new line, where Checked and Enabled are -1, so an element
    // that is not read would show.
    model::LineState& s = line->state();
    s.caption = u"Drums & <bass>";
    s.checked = 0;
    s.enabled = 1;
    s.startValue = -5;
    s.endValue = 123456;
    s.height = 20;  // below LineHeight: the document stores it anyway
    VARIANT seven;
    VariantInit(&seven);
    seven.vt = VT_I4;
    seven.lVal = 7;
    s.params.add(seven);
    auto a = addSelection();
    a->state().startPos = 100;
    a->state().endPos = 200;
    auto b = addSelection();
    b->state().text = u"second";
    const std::string document = xmlOf(line.get());

    auto other = newLine();
    // Attached before reading, because a line without a control takes no selections from a
    // document. The index 3 must then turn up in the selections and in every event.
    other->attach(&context);
    other->setIndex(3);
    context.recorder.take();
    ASSERT_EQ(putXml(other.get(), document), S_OK);
    EXPECT_EQ(xmlOf(other.get()), document);
    EXPECT_EQ(other->state().height, 20);
    ASSERT_EQ(other->selections().size(), 2u);
    EXPECT_EQ(other->selections()[0]->state().startPos, 100);
    EXPECT_EQ(other->selections()[1]->index(), 1);
    EXPECT_EQ(other->selections()[1]->lineIndex(), 3);
    // ItemCheck for the line, then ItemChange for each selection in order.
    EXPECT_EQ(context.recorder.take(), (std::vector<FiredEvent>{{DISPID_ItemCheck, {3}},
                                                                {DISPID_ItemChange, {3, 0, 100, 200}},
                                                                {DISPID_ItemChange, {3, 1, 0, 10}}}));
    // One frame at the end, not one per selection.
    EXPECT_EQ(context.maxUpdateDepth, 1);
    EXPECT_EQ(context.updateDepth, 0);

    // Reading the same document again replaces the selections.
    ASSERT_EQ(putXml(other.get(), document), S_OK);
    EXPECT_EQ(other->selections().size(), 2u);
    // This line was attached by hand, so it is also detached by hand before it goes out of scope.
    other->detach();
}

TEST_F(LineXml, MissingElementsFollowTheirRules)
{
    // The two heights differ, so the result tells whether a missing Height takes the control's 60
    // or keeps the line's 90.
    context.lineHeightValue = 60;
    line->state().height = 90;
    line->state().caption = u"old";
    // Caption, Checked and Enabled are missing and become empty or 0 instead of keeping their
    // values. Other makes no selection, so the one with Start 5 has index 1.
    ASSERT_EQ(putXml(line.get(), "<Effect><Selections><Selection/><Other/><Selection><Start>5</Start></Selection>"
                                 "</Selections></Effect>"),
              S_OK);
    const model::LineState& s = line->state();
    EXPECT_EQ(s.caption, u"");
    EXPECT_EQ(s.checked, 0);
    EXPECT_EQ(s.enabled, 0);
    EXPECT_EQ(s.height, 60);  // missing: the control's LineHeight
    ASSERT_EQ(line->selections().size(), 2u);
    EXPECT_EQ(line->selections()[1]->state().startPos, 5);

    ASSERT_EQ(putXml(line.get(), "<Effect><Height>x</Height><Checked>1</Checked><Selections/></Effect>"), S_OK);
    EXPECT_EQ(s.height, 60);  // no number: unchanged
    EXPECT_EQ(s.checked, 1);
    EXPECT_TRUE(line->selections().empty());

    // Without Selections the rest is read, the list is emptied, and the
    // result says the document was incomplete.
    addSelection();
    // S_FALSE here goes with values that were applied, while for refused text it means that
    // nothing changed. The result alone does not tell a caller which of the two happened.
    ASSERT_EQ(putXml(line.get(), "<Effect><Caption>c</Caption><Params Count=\"1\"><Param Type=\"3\">4</Param></Params>"
                                 "</Effect>"),
              S_FALSE);
    EXPECT_EQ(s.caption, u"c");
    EXPECT_EQ(s.params.count(), 1);
    EXPECT_TRUE(line->selections().empty());
}

TEST_F(LineXml, RejectedTextChangesNothing)
{
    addSelection();
    line->state().caption = u"kept";
    const std::string before = xmlOf(line.get());
    context.recorder.take();
    // Every input is refused before anything is stored, including those that start with a valid
    // Effect and go wrong only after it.
    for (const char* input : {"", "<Effect>", "<Selection/>", "<Effect/><Effect/>", "x<Effect/>", "<Effect></Effec>"}) {
        EXPECT_EQ(putXml(line.get(), input), S_FALSE) << input;
        EXPECT_EQ(xmlOf(line.get()), before) << input;
    }
    EXPECT_TRUE(context.recorder.events.empty());
}

TEST_F(LineXml, LineWithoutControlReadsItsOwnValuesOnly)
{
    // Never attached to a context. Selections is present, so the result is S_OK, but its content
    // is dropped while caption, height and parameters are taken.
    auto loose = newLine();
    ASSERT_EQ(putXml(loose.get(), "<Effect><Caption>solo</Caption><Height>44</Height><Selections><Selection/>"
                                  "</Selections><Params Count=\"1\"><Param Type=\"8\">p</Param></Params></Effect>"),
              S_OK);
    EXPECT_EQ(loose->state().caption, u"solo");
    EXPECT_EQ(loose->state().height, 44);
    EXPECT_EQ(loose->state().params.count(), 1);
    EXPECT_TRUE(loose->selections().empty());
}

}  // namespace
}  // namespace nuv::test
