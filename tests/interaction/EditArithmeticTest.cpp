// The pure parts of the gestures: selection zones with their tolerances,
// value steps, and fitting a dropped ghost between neighbours.
#include "interaction/EditSteps.h"
#include "interaction/HitZones.h"

#include <gtest/gtest.h>

using namespace nuv::interaction;

namespace {

TEST(SelectionZones, TolerancesAndCollapsedFades)
{
    const RECT body{70, 30, 500, 80};
    struct Case {
        SelectionColumns columns;
        LONG x;
        EditState zone;
    };
    const SelectionColumns plain{100, 200, 0, 0, false};
    const SelectionColumns fades{100, 200, 130, 170, true};
    const SelectionColumns bothAtStart{100, 200, 100, 100, true};  // fade-in 0, fade-out the whole length
    const SelectionColumns bothAtEnd{100, 200, 200, 200, true};
    for (const Case& c : {
             Case{plain, 94, EditState::inLine}, Case{plain, 95, EditState::startEdge}, Case{plain, 102, EditState::startEdge},
             Case{plain, 103, EditState::body}, Case{plain, 197, EditState::body}, Case{plain, 198, EditState::endEdge},
             Case{plain, 205, EditState::endEdge}, Case{plain, 206, EditState::inLine},
             Case{fades, 130, EditState::fadeIn}, Case{fades, 135, EditState::fadeIn}, Case{fades, 136, EditState::body},
             Case{fades, 165, EditState::fadeOut}, Case{fades, 170, EditState::fadeOut}, Case{fades, 171, EditState::inLine},
             Case{bothAtStart, 104, EditState::fadeOut}, Case{bothAtEnd, 196, EditState::fadeIn},
         }) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(selectionZone(body, c.columns, POINT{c.x, 50}), c.zone);
    }
    EXPECT_EQ(selectionZone(body, plain, POINT{150, 80}), EditState::inLine);  // below the body
}

TEST(LineZones, ResizeRowsHeaderAndBody)
{
    const RECT line{0, 24, 600, 84};
    EXPECT_EQ(lineZone(line, 66, true, POINT{300, 81}), kLineResize);
    EXPECT_EQ(lineZone(line, 66, true, POINT{300, 80}), kLineBody);
    EXPECT_EQ(lineZone(line, 66, false, POINT{300, 83}), kLineBody);
    EXPECT_EQ(lineZone(line, 66, true, POINT{30, 40}), kLineHeader);
    EXPECT_EQ(lineZone(line, 66, true, POINT{66, 40}), kLineBody);
    EXPECT_EQ(lineZone(line, 66, true, POINT{300, 84}), kLineOutside);
}

TEST(ValueSteps, ClampingFadeOutDirectionAndNeighbours)
{
    const Span others[] = {{0, 100}, {300, 400}};
    ValueStepInput start{EditedValue::start, 200, -150, 0, 1000, false, {200, 250}, others};
    EXPECT_EQ(valueStep(start), 100);  // stops at the left neighbour's end
    start.superposition = true;
    EXPECT_EQ(valueStep(start), 50);
    ValueStepInput end{EditedValue::end, 250, 100, 0, 1000, false, {200, 250}, others};
    EXPECT_EQ(valueStep(end), 300);  // stops at the right neighbour's start
    ValueStepInput fadeOut{EditedValue::fadeOut, 40, 10, 0, 1000, false, {}, {}};
    EXPECT_EQ(valueStep(fadeOut), 30);  // moving right shortens it
    ValueStepInput far{EditedValue::start, 10, -1'000'000'000'000, 0, 1000, true, {}, {}};
    EXPECT_EQ(valueStep(far), 0);
}

TEST(GhostFitting, AfterBeforeRefusedAndClamped)
{
    const Span others[] = {{100, 200}, {260, 400}};
    struct Case {
        LONG start, end;
        bool superposition;
        GhostFit expected;
    };
    for (const Case& c : {
             Case{150, 180, false, {200, 230, false}},  // starts inside the first: right after it
             Case{240, 280, false, {220, 260, false}},  // ends inside the second: right before it
             Case{150, 230, false, {200, 280, true}},   // after the first it overlaps the second
             Case{-20, 10, false, {0, 30, false}},      // clamped to the range
             Case{150, 180, true, {150, 180, false}},   // superposition keeps the place
         }) {
        SCOPED_TRACE(c.start);
        const GhostFit fit = fitGhost(c.start, c.end, 0, 1000, c.superposition, others);
        EXPECT_EQ(fit.start, c.expected.start);
        EXPECT_EQ(fit.end, c.expected.end);
        EXPECT_EQ(fit.refused, c.expected.refused);
    }
}

}  // namespace
