// The demo's picture of a tip and where it goes.
#include "ToolTipPicture.h"

#include <gtest/gtest.h>

namespace nuv::sdlhost {
namespace {

TEST(ToolTipPicture, ATipIsAFramedBoxPlacedBelowThePointerInsideTheClient)
{
    VisibleTip tip;
    tip.text = "Pad swell";
    tip.toolRect = {100, 60, 300, 120};
    tip.mouse = {150, 80};
    const TipPicture picture = drawTipPicture(tip);
    ASSERT_GT(picture.width, 20);
    ASSERT_GT(picture.height, 8);
    EXPECT_EQ(picture.pixels.front(), 0xFF000000u);                                     // frame
    EXPECT_EQ(picture.pixels[static_cast<size_t>(picture.width) + 1], 0xFFFFFFE1u);  // info background

    const SIZE size{picture.width, picture.height};
    EXPECT_EQ(tipPlacement(tip, size, {800, 400}).x, 150);
    EXPECT_EQ(tipPlacement(tip, size, {800, 400}).y, 100);
    // Near the right and bottom edges the tip moves in and above the pointer.
    tip.mouse = {790, 390};
    const POINT corner = tipPlacement(tip, size, {800, 400});
    EXPECT_EQ(corner.x, 800 - picture.width);
    EXPECT_EQ(corner.y, 390 - picture.height - 2);

    VisibleTip wrapped = tip;
    wrapped.text = "a long text that wraps at the maximum width of the tip";
    wrapped.maxWidth = 60;
    EXPECT_LE(drawTipPicture(wrapped).width, 60 + 8);
    EXPECT_GT(drawTipPicture(wrapped).height, picture.height);
}

}  // namespace
}  // namespace nuv::sdlhost
