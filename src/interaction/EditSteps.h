// The arithmetic of mouse edits, free of the control: the value an edge or
// fade drag proposes, and where a dragged selection fits into a line.
#pragma once

#include <nuv/ComTypes.h>

#include <span>

namespace nuv::interaction {

struct Span {
    LONG start = 0;
    LONG end = 0;
};

// What the edited value is.
enum class EditedValue { start, fadeIn, end, fadeOut };

struct ValueStepInput {
    EditedValue value = EditedValue::start;
    LONG valueAtPress = 0;  // V
    int64_t moved = 0;      // XToPos(x) - press position, unclamped
    LONG minPos = 0;
    LONG maxPos = 0;
    // For the edges without Superposition: the selection's own span, and the
    // line's other selections in index order.
    bool superposition = true;
    Span own;
    std::span<const Span> others;
};

// V + d (V - d for the fade-out: moving right shortens it) clamped to the
// range; an edge then stops at the neighbours it would cross.
LONG valueStep(const ValueStepInput& in);

// A ghost (pixel columns) fitted into the target line.
struct GhostFit {
    LONG start = 0;
    LONG end = 0;
    bool refused = false;
};

// Keeps the ghost inside [xMin, xMax]; without Superposition, moves it
// right after (or right before) the first selection it overlaps and refuses
// it when it then overlaps another or leaves the range.  others are the
// target line's selections (the dragged one left out), as pixel spans.
GhostFit fitGhost(LONG ghostStart, LONG ghostEnd, LONG xMin, LONG xMax, bool superposition,
                  std::span<const Span> others);

}  // namespace nuv::interaction
