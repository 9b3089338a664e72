// The level scale at the right edge of a line header, beside an audio
// selection: engraved ticks at full scale, the centre, half and quarter
// scale of 16-bit samples (full scale is 32760 of 36863, leaving head room).
#pragma once

#include "platform/gfx/Canvas.h"
#include "render/ItemColourSet.h"
#include "render/WaveBand.h"

#include <vector>

namespace nuv::render {

struct LevelTick {
    int y = 0;
    int width = 0;
};

// The ticks of a band in drawing order: full scale (width 6), centre (4),
// half scale (2, when the centre is 3 rows or more from the top) and
// quarter scale (2, when the half row is 3 rows or more from the top).
std::vector<LevelTick> levelTicks(const WaveBand& band);

// Each tick is the row y from bodyLeft - width to bodyLeft - 1 in the
// set's caption colour over the row y + 1 in its back colour.
void drawLevelTicks(gfx::Canvas& canvas, int bodyLeft, const WaveBand& band, const ItemColourSet& colours);

}  // namespace nuv::render
