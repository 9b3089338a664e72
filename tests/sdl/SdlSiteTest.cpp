// SdlSite on SDL's dummy video driver: a window, a software renderer and
// SDL's event queue, without a display or a GL driver.
#include "SdlSite.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

namespace nuv::sdlhost {
namespace {

class SdlSiteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        if (SDL_Init(SDL_INIT_VIDEO) != 0)
            GTEST_SKIP() << "no SDL video: " << SDL_GetError();
        std::string error;
        SdlSite::WindowOptions options;
        options.title = "test";
        options.clientSize = {64, 32};
        options.messagesToStderr = true;
        site = SdlSite::create(options, error);
        ASSERT_TRUE(site) << error;
    }
    void TearDown() override
    {
        site.reset();
        SDL_Quit();
    }

    // The window's pixels as the renderer last presented them.
    std::vector<uint32_t> windowPixels(int width, int height)
    {
        std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
        SDL_Renderer* renderer = SDL_GetRenderer(site->window());
        const SDL_Rect all{0, 0, width, height};
        EXPECT_EQ(SDL_RenderReadPixels(renderer, &all, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4), 0)
            << SDL_GetError();
        for (uint32_t& p : pixels)
            p |= 0xFF000000u;
        return pixels;
    }

    static FrameView view(const std::vector<uint32_t>& pixels, int width, int height)
    {
        return {pixels.data(), width, height, width * 4};
    }

    std::unique_ptr<SdlSite> site;
};

TEST_F(SdlSiteTest, OnlyTheChangedRectangleIsTakenFromAFrameUnlessTheTextureIsNew)
{
    const uint32_t red = 0xFFFF0000u, blue = 0xFF0000FFu, green = 0xFF00FF00u;
    std::vector<uint32_t> first(64 * 32, red);
    site->presentRect(view(first, 64, 32), {0, 0, 1, 1});  // a new texture takes the whole frame
    EXPECT_EQ(windowPixels(64, 32), first);

    // The next frame differs everywhere, but says only (10, 5)-(20, 8) changed.
    std::vector<uint32_t> second(64 * 32, blue);
    site->presentRect(view(second, 64, 32), {10, 5, 20, 8});
    const std::vector<uint32_t> shown = windowPixels(64, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(shown[static_cast<size_t>(y) * 64 + x], (x >= 10 && x < 20 && y >= 5 && y < 8) ? blue : red)
                << x << "," << y;

    // A rectangle reaching outside the frame is cut to it.
    site->presentRect(view(second, 64, 32), {-100, -100, 1000, 1000});
    EXPECT_EQ(windowPixels(64, 32), second);

    // A frame of another size is taken whole, whatever rectangle it names.
    std::vector<uint32_t> smaller(40 * 20, green);
    site->presentRect(view(smaller, 40, 20), {0, 0, 1, 1});
    const std::vector<uint32_t> after = windowPixels(40, 20);
    EXPECT_EQ(after, smaller);
    EXPECT_EQ(site->presentCount(), 4);

    // After the renderer loses its textures, the next frame is taken whole.
    site->renderingReset();
    std::vector<uint32_t> again(40 * 20, red);
    site->presentRect(view(again, 40, 20), {0, 0, 1, 1});
    EXPECT_EQ(windowPixels(40, 20), again);
    EXPECT_EQ(site->presentCount(), 5);

    // Frames without pixels are ignored.
    site->presentRect(FrameView{}, {0, 0, 10, 10});
    site->presentRect({smaller.data(), 40, 20, 8}, {0, 0, 10, 10});  // stride shorter than a row
    EXPECT_EQ(site->presentCount(), 5);
}

TEST_F(SdlSiteTest, WorkPostedFromAnyThreadRunsInOrderOnTheLoopsThreadAndWakesIt)
{
    std::vector<int> ran;
    std::atomic<bool> ranOnUi{true};
    std::thread worker([&] {
        EXPECT_FALSE(site->isUiThread());
        for (int i = 0; i < 3; ++i)
            site->postToUiThread([&, i] {
                ranOnUi = ranOnUi && site->isUiThread();
                ran.push_back(i);
                if (i == 0)  // work may post more; it runs in the same drain
                    site->postToUiThread([&] { ran.push_back(10); });
            });
        // A message box never holds up the thread that asks for it.
        EXPECT_EQ(site->messageBox("disk full", "Critical Error", MB_OK | MB_ICONERROR), 1);
    });
    worker.join();
    EXPECT_TRUE(site->isUiThread());

    SDL_Event event;
    ASSERT_EQ(SDL_WaitEventTimeout(&event, 5000), 1);
    bool woken = event.type == site->wakeEventType();
    while (!woken && SDL_PollEvent(&event))
        woken = event.type == site->wakeEventType();
    EXPECT_TRUE(woken);
    EXPECT_TRUE(ran.empty());  // nothing runs before the loop drains the queue
    testing::internal::CaptureStderr();
    EXPECT_EQ(site->runPostedWork(), 5u);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Critical Error: disk full\n");
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 10}));
    EXPECT_TRUE(ranOnUi);
}

TEST_F(SdlSiteTest, InvalidateAsksForOnePaintAndTheControlsSizeRequestResizesTheWindow)
{
    EXPECT_FALSE(site->takePaintRequest());
    site->invalidate();
    site->invalidate();
    EXPECT_TRUE(site->takePaintRequest());
    EXPECT_FALSE(site->takePaintRequest());

    site->requestClientSize({120, 40});
    EXPECT_EQ(site->clientSize().cx, 120);
    int w = 0, h = 0;
    SDL_GetWindowSize(site->window(), &w, &h);
    EXPECT_EQ(w, 120);
    EXPECT_EQ(h, 40);
    EXPECT_EQ(site->positionRect().right, 120);
}

}  // namespace
}  // namespace nuv::sdlhost
