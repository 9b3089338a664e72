/*
 * Checks how a selection's envelope points are written to XML and read back. Writing truncates the
 * coordinates and omits an envelope that counts as untouched; reading replaces the points, clamps
 * them into the valid range and sorts them by x. That range depends on the context's envelope
 * mode: fixed when it is off, the selection's own span when it is on.
 */
#include "PersistenceFixture.h"

namespace nuv::test {
namespace {

using EnvelopeXml = AdoptedLine;
using Points = std::vector<audio::EnvelopePoint>;

TEST_F(EnvelopeXml, WritesEveryPointTruncatedUnlessUntouched)
{
    auto selection = newSelection();
    audio::Envelope& envelope = selection->state().envelope;
    // Fractions are cut toward zero: 100.7 becomes 100 and -5.9 becomes -5, where rounding down
    // would give -6.
    envelope.replacePoints(Points{{0, 0}, {100.7f, -5.9f}, {22050, 3}});
    const std::string xml = xmlOf(selection.get());
    EXPECT_NE(xml.find("<TickColor>0</TickColor><EnvelopeValues>"
                       "<EnvelopeValue><ValueX>0</ValueX><ValueY>0</ValueY></EnvelopeValue>"
                       "<EnvelopeValue><ValueX>100</ValueX><ValueY>-5</ValueY></EnvelopeValue>"
                       "<EnvelopeValue><ValueX>22050</ValueX><ValueY>3</ValueY></EnvelopeValue>"
                       "</EnvelopeValues><Params"),
              std::string::npos)
        << xml;

    // Two points at level 0 are the default whatever their x; at another level they are written.
    envelope.replacePoints(Points{{10, 0}, {20, 0}});
    EXPECT_EQ(xmlOf(selection.get()).find("EnvelopeValues"), std::string::npos);
    // One level other than 0 is enough for both points to be written.
    envelope.replacePoints(Points{{0, 1}, {22050, 0}});
    EXPECT_NE(xmlOf(selection.get()).find("<EnvelopeValues>"), std::string::npos);
}

TEST_F(EnvelopeXml, ReadingReplacesThePointsByTheAddPointRule)
{
    auto selection = addSelection();
    // Refers to the live envelope, so each check sees the points of the latest read.
    const audio::Envelope& envelope = selection->state().envelope;
    struct Case {
        const char* values;
        Points expected;
    };
    // With a single child, 100 and 7, the points (0, 0) and (5000, 0) are there as well, 5000
    // being the End of the same text. With two or more children only those from the text remain.
    // Clamping takes x from -5 to 0 and from 30000 to 22050, and the level from 30 to 20.
    const Case cases[] = {
        // One child: (0, 0) and (EndPos, 0) come first.
        {"<EnvelopeValue><ValueX>100</ValueX><ValueY>7</ValueY></EnvelopeValue>", {{0, 0}, {100, 7}, {5000, 0}}},
        {"", {{0, 0}, {5000, 0}}},
        // Clamped into the ranges; any child name; a missing value counts 0.
        {"<a><ValueX>-5</ValueX><ValueY>30</ValueY></a><b><ValueX>30000</ValueX></b>", {{0, 20}, {22050, 0}}},
        // Equal x keep document order; the list ends sorted by x.
        {"<p><ValueX>9</ValueX><ValueY>1</ValueY></p><p><ValueX>3</ValueX><ValueY>2</ValueY></p>"
         "<p><ValueX>9</ValueX><ValueY>3</ValueY></p><p><ValueX>x</ValueX><ValueY>4</ValueY></p>",
         {{0, 4}, {3, 2}, {9, 1}, {9, 3}}},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(putXml(selection.get(), std::string("<Selection><End>5000</End><EnvelopeValues>") + c.values +
                                              "</EnvelopeValues></Selection>"),
                  S_OK);
        EXPECT_EQ(envelope.points(), c.expected) << c.values;
    }
    // Without EnvelopeValues the points stay.
    ASSERT_EQ(putXml(selection.get(), "<Selection><End>10</End></Selection>"), S_OK);
    // The points of the last case are still there; a new End of 10 neither moves nor removes them.
    EXPECT_EQ(envelope.points(), cases[3].expected);
}

TEST_F(EnvelopeXml, WithEnvelopeModeTheRangeFollowsTheRestoredSpan)
{
    // Switched on before the selection is made and read, so the new span decides the range.
    context.envelopeOn = true;
    auto selection = addSelection();
    const audio::Envelope& envelope = selection->state().envelope;
    ASSERT_EQ(putXml(selection.get(), "<Selection><Start>1000</Start><End>3000</End><EnvelopeValues>"
                                      "<v><ValueX>500</ValueX><ValueY>5</ValueY></v>"
                                      "<v><ValueX>2000</ValueX><ValueY>-5</ValueY></v>"
                                      "<v><ValueX>9000</ValueX><ValueY>1</ValueY></v></EnvelopeValues></Selection>"),
              S_OK);
    EXPECT_EQ(envelope.rangeStart(), 1000.0f);
    EXPECT_EQ(envelope.rangeEnd(), 3000.0f);
    // The span is 1000 to 3000: x 500 is raised to 1000, 9000 is lowered to 3000 and 2000 stays.
    // This works only if Start and End are applied before the points.
    EXPECT_EQ(envelope.points(), (Points{{1000, 5}, {2000, -5}, {3000, 1}}));

    // A round trip restores the points exactly.
    auto copy = addSelection();
    ASSERT_EQ(putXml(copy.get(), xmlOf(selection.get())), S_OK);
    EXPECT_EQ(copy->state().envelope.points(), envelope.points());
}

TEST_F(EnvelopeXml, ManyPointsInReverseOrderReadInOrder)
{
    auto selection = addSelection();
    std::string xml = "<Selection><EnvelopeValues>";
    const int count = 20000;
    // Runs from 19999 down to 0, so each x from 0 to 4999 occurs four times and the text is nearly
    // in reverse order. The size also makes an insertion that shifts the list for every point
    // noticeable.
    for (int i = count; i-- > 0;)
        xml += "<v><ValueX>" + std::to_string(i % 5000) + "</ValueX><ValueY>" + std::to_string(i % 7) + "</ValueY></v>";
    xml += "</EnvelopeValues></Selection>";
    ASSERT_EQ(putXml(selection.get(), xml), S_OK);
    const Points& points = selection->state().envelope.points();
    ASSERT_EQ(points.size(), static_cast<size_t>(count));
    // Compares x only; the order among equal x is checked separately below.
    EXPECT_TRUE(std::is_sorted(points.begin(), points.end(), [](auto& a, auto& b) { return a.x < b.x; }));
    // Of the points at x = 0 the one read first comes first: i = 15000 (y 15000 % 7 = 6).
    EXPECT_EQ(points.front().y, 6.0f);
}

}  // namespace
}  // namespace nuv::test
