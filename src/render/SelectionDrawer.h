// A selection (clip) inside its line's body: the filled shape with its
// outline in the boundary colour, the fade guides, the label, and by kind
// nothing more (plain), the video picture (video) or the wave image with
// its loop copies, the import percentage and the envelope (audio).
#pragma once

#include "platform/gfx/Canvas.h"
#include "render/ItemColourSet.h"
#include "render/LineLook.h"
#include "render/SelectionShape.h"
#include "render/SelectionWaveImage.h"

#include <nuv/ComTypes.h>

namespace nuv::model {
class Line;
class Selection;
}  // namespace nuv::model

namespace nuv::render {

// What the selections of one line are drawn with.
struct SelectionDrawContext {
    const LineLook& look;
    gfx::Rect lineRect;            // on the lines surface
    const ItemColourSet& colours;  // of the line
    const model::Line& line;
    // The selection's wave image; none when not set (audio selections then
    // show their import percentage).
    const WaveImageSource* waveImages = nullptr;
    // Gradient colours reused from one selection to the next.
    mutable GradientRows gradientRows;
};

// Draws the selection when it is visible and overlaps the view.
// levelTicksDrawn says that the line drew the level ticks for it just
// before, which makes the line's back colour the background of the moment
// (the "Total" label of dense loop copies is drawn on it).
void drawSelection(gfx::Canvas& canvas, const SelectionDrawContext& context, model::Selection& selection,
                   bool levelTicksDrawn);

}  // namespace nuv::render
