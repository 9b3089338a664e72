/*
 * Works out the rows of a level scale from the height of a wave band and draws each tick as two
 * one-pixel rows, adding finer ticks only where the band has room.
 */
#include "render/LevelTicks.h"

namespace nuv::render {

std::vector<LevelTick> levelTicks(const WaveBand& band)
{
    const int y1 = band.top();
    const int y2 = band.bottom();
    const int half = (y2 - y1) / 2;
    // Pixels per sample step. For a band from 0 to 100, half is 50 and 32760 * scale about 44.4,
    // so yTop is 7, yBottom 95 and yMid 51; the half ticks fall on 29 and 73, the quarter ticks on
    // 18, 62, 40 and 84.
    const double scale = ((y2 - y1) / 2.0) / 36863.0;
    const int yTop = y1 + static_cast<int>(half + 1 - 32760 * scale + 0.5);
    const int yBottom = y1 + static_cast<int>(half + 1 + 32760 * scale + 0.5);
    const int yMid = yTop + (yBottom - yTop) / 2;
    std::vector<LevelTick> ticks{{yTop, 6}, {yBottom, 6}, {yMid, 4}};
    if (yMid - yTop < 3)
        return ticks;
    const int yH1 = yTop + (yMid - yTop) / 2;
    const int yH2 = yMid + (yMid - yTop) / 2;
    ticks.push_back({yH1, 2});
    ticks.push_back({yH2, 2});
    if (yH1 - yTop < 3)
        return ticks;
    // At least 1 here, since the test above lets through only a yMid - yTop of 6 or more.
    const int d = (yMid - yTop) / 4;
    for (int y : {yTop + d, yMid + d, yH1 + d, yH2 + d})
        ticks.push_back({y, 2});
    return ticks;
}

void drawLevelTicks(gfx::Canvas& canvas, int bodyLeft, const WaveBand& band, const ItemColourSet& colours)
{
    for (const LevelTick& tick : levelTicks(band)) {
        canvas.fillRect({bodyLeft - tick.width, tick.y, bodyLeft, tick.y + 1}, colours.caption);
        canvas.fillRect({bodyLeft - tick.width, tick.y + 1, bodyLeft, tick.y + 2}, colours.back);
    }
}

}  // namespace nuv::render
