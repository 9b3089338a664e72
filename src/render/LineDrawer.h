// One line (track) as a horizontal band: the header cell with the check box
// and the caption, and the body that carries the selections.
#pragma once

#include "platform/gfx/Canvas.h"
#include "render/LineLook.h"
#include "render/SelectionWaveImage.h"

#include <nuv/ComTypes.h>

namespace nuv::model {
class Line;
}

namespace nuv::render {

// Draws line into rect of the canvas (lines-surface coordinates; drawing is
// clipped to rect).  Returns the check-box hit rectangle in client
// coordinates (the rectangle moved down by the scale height), empty when the
// line has no check box.  Draws nothing for a line being destroyed.
// waveImages gives audio selections their wave images.
RECT drawLine(gfx::Canvas& canvas, const gfx::Rect& rect, const model::Line& line, const LineLook& look,
              const WaveImageSource* waveImages = nullptr);

}  // namespace nuv::render
