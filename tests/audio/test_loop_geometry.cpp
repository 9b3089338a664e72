// Loop geometry of a clip: where chunks are cut and which piece of a clip a
// chunk mixes.
#include "audio/LoopGeometry.h"

#include <gtest/gtest.h>

namespace nuv::test {
namespace {

using audio::ClipGeometry;
using audio::Interval;

// StartPos 1000, EndPos 3500, L 1000: iterations [1000, 2000), [2000, 3000), [3000, 3500).
constexpr ClipGeometry kLooped{1000, 3500, 0, 1000};
// StartOffset 300: lead-in [1000, 1300), then iterations from 1300.
constexpr ClipGeometry kLeadIn{1000, 3500, 300, 1000};
// Shorter than one iteration.
constexpr ClipGeometry kShort{1000, 1500, 0, 1000};

TEST(LoopGeometry, IterationsAndSourceFrames)
{
    // 2500 frames of 1000 each are two and a half iterations, and the partial one counts.
    EXPECT_EQ(kLooped.iterationCount(), 3);
    EXPECT_EQ(kLeadIn.iterationCount(), 3);  // (3500 - 1300) / 1000 rounded up
    EXPECT_EQ(kShort.iterationCount(), 1);
    // Without source frames there is nothing to repeat, so the count is 0 instead of a division by
    // zero. A clip whose end lies before its start also has none.
    EXPECT_EQ((ClipGeometry{1000, 3500, 0, 0}).iterationCount(), 0);
    EXPECT_EQ((ClipGeometry{1000, 900, 0, 100}).iterationCount(), 0);

    EXPECT_EQ(kLooped.sourceFrameAt(1000), 0);
    EXPECT_EQ(kLooped.sourceFrameAt(2999), 999);
    EXPECT_EQ(kLooped.sourceFrameAt(3000), 0);
    // The lead-in plays the last StartOffset frames of the source.
    EXPECT_EQ(kLeadIn.sourceFrameAt(1000), 700);
    // The frame is (position - start - StartOffset) modulo the source length, brought into 0 ..
    // 999: here 1299 - 1000 - 300 = -1, which becomes 999.
    EXPECT_EQ(kLeadIn.sourceFrameAt(1299), 999);
    EXPECT_EQ(kLeadIn.sourceFrameAt(1300), 0);
    // A StartOffset longer than the source still maps into it.
    EXPECT_EQ((ClipGeometry{0, 5000, 2500, 1000}).sourceFrameAt(0), 500);
    EXPECT_EQ((ClipGeometry{0, 10, 0, 0}).sourceFrameAt(7), 0);
}

TEST(LoopGeometry, ChunksAreCutAtTheNextLoopBoundary)
{
    struct Case {
        const char* name;
        ClipGeometry clip;
        // The cut is how much of the chunk a .. b lies past the boundary, counted back from b, not
        // the distance from a. For 1100 .. 1400 with a boundary at 1300 it is 100, and shortening
        // the chunk by that much ends it at 1300. Zero means the chunk stays as it is.
        int64_t a, b, cut;
    };
    // The boundary is the end of the iteration or lead-in that holds a. In the last iteration it
    // stays at the full length, 4000, even though the clip ends at 3500, hence 4200 - 4000 = 200.
    // A chunk starting outside the clip is not cut.
    const Case cases[] = {
        {"crosses the first boundary", kLooped, 1500, 2500, 500},
        {"ends on the boundary", kLooped, 1500, 2000, 0},
        {"starts on the boundary", kLooped, 2000, 2600, 0},
        {"last iteration ends past EndPos", kLooped, 3200, 4200, 200},
        {"before the clip", kLooped, 0, 2500, 0},
        {"after the clip", kLooped, 3600, 4000, 0},
        {"a single iteration never cuts", kShort, 1200, 3000, 0},
        {"lead-in ends at base", kLeadIn, 1100, 1400, 100},
        {"lead-in chunk ending at base", kLeadIn, 1100, 1300, 0},
        {"iteration after the lead-in", kLeadIn, 1300, 2400, 100},
        {"no source length", ClipGeometry{1000, 3500, 0, 0}, 1200, 3000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(audio::loopCut(c.clip, c.a, c.b), c.cut);
    }
}

TEST(LoopGeometry, SegmentIsTheSpanHoldingTheChunkStartIntersectedWithTheChunk)
{
    struct Case {
        const char* name;
        ClipGeometry clip;
        int64_t from, to;
        std::optional<Interval> segment;
    };
    // Intervals are half-open, so a chunk ending at 1000 or starting at 3500 misses the clip. A
    // chunk that begins early is moved up to the clip start, and one that runs into the next
    // iteration, such as 1900 .. 2100, yields only the part up to 2000.
    const Case cases[] = {
        {"inside an iteration", kLooped, 1200, 1300, Interval{1200, 1300}},
        {"chunk covers the clip start", kLooped, 500, 1300, Interval{1000, 1300}},
        {"chunk runs past the iteration", kLooped, 1900, 2100, Interval{1900, 2000}},
        {"last iteration cut at EndPos", kLooped, 3400, 3600, Interval{3400, 3500}},
        {"lead-in", kLeadIn, 1000, 1400, Interval{1000, 1300}},
        {"chunk before the clip", kLooped, 0, 1000, std::nullopt},
        {"chunk after the clip", kLooped, 3500, 4000, std::nullopt},
        {"empty clip", ClipGeometry{1000, 1000, 0, 100}, 900, 1100, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(audio::mixSegment(c.clip, c.from, c.to), c.segment);
    }
}

}  // namespace
}  // namespace nuv::test
