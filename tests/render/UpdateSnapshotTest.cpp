// The frozen picture: feedback drawn on work never reaches saved, and each
// composition starts again from saved.
#include "platform/gfx/Canvas.h"
#include "render/UpdateSnapshot.h"

#include <gtest/gtest.h>

namespace nuv::render {
namespace {

TEST(UpdateSnapshot, CompositionsStartFromTheSavedPicture)
{
    auto window = gfx::Surface::create(8, 4);
    gfx::Canvas(*window).fillRect(window->bounds(), 0xFF112233u);
    auto snapshot = UpdateSnapshot::capture(*window);
    ASSERT_NE(snapshot, nullptr);
    gfx::Canvas(*window).fillRect(window->bounds(), 0xFF000000u);  // the window moves on
    EXPECT_EQ(snapshot->saved().pixel(3, 2), 0xFF112233u);

    gfx::Surface* work = snapshot->beginCompose();
    ASSERT_NE(work, nullptr);
    gfx::Canvas(*work).fillRect({2, 0, 3, 4}, 0xFFFF0000u);  // feedback
    EXPECT_EQ(work->pixel(2, 1), 0xFFFF0000u);
    EXPECT_EQ(snapshot->saved().pixel(2, 1), 0xFF112233u);

    work = snapshot->beginCompose();
    EXPECT_EQ(work->pixel(2, 1), 0xFF112233u);  // the old feedback is gone
}

}  // namespace
}  // namespace nuv::render
