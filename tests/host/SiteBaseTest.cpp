// The site base as a host uses it: work and message boxes from workers reach
// the UI thread through the host's wake-up, without holding the worker up;
// the control's tooltip calls become a model the host can ask.
#include <nuv/NuvAudioTimeLines.h>
#include <nuv/SiteBase.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace {

// What a host writes beyond the base: size, present, invalidate, capture,
// cursor, and the wake-up (counted here).
class HostSite final : public nuv::SiteBase {
public:
    struct Shown {
        std::string text;
        std::string caption;
        UINT flags;
        bool onUiThread;
    };
    std::atomic<int> wakes{0};
    std::vector<Shown> shown;
    int tipChanges = 0;

    SIZE clientSize() const override { return {400, 200}; }
    RECT positionRect() const override { return {0, 0, 400, 200}; }
    bool isInPlaceActive() const override { return true; }
    POINT cursorPosition() const override { return {0, 0}; }
    void present(const nuv::FrameView&) override {}
    void invalidate() override {}
    void setCapture(bool) override {}
    bool hasCapture() const override { return false; }
    void setCursor(int) override {}

private:
    void wakeUiThread() override { ++wakes; }
    void showMessage(const std::string& text, const std::string& caption, UINT flags) override
    {
        shown.push_back({text, caption, flags, isUiThread()});
    }
    void toolTipsChanged() override { ++tipChanges; }
};

TEST(SiteBase, WorkPostedByAWorkerWakesTheLoopAndRunsOnTheUiThread)
{
    HostSite site;
    std::vector<int> order;
    bool ranOnUiThread = true;
    std::thread worker([&] {
        EXPECT_FALSE(site.isUiThread());
        site.postToUiThread([&] {
            ranOnUiThread = ranOnUiThread && site.isUiThread();
            order.push_back(1);
            site.postToUiThread([&] { order.push_back(3); });  // posted by posted work: the same run
        });
        site.postToUiThread([&] { order.push_back(2); });
    });
    worker.join();
    EXPECT_EQ(site.wakes, 2);
    EXPECT_TRUE(order.empty());  // nothing runs inline or before the loop asks

    EXPECT_EQ(site.runPostedWork(), 3u);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(ranOnUiThread);
    EXPECT_EQ(site.wakes, 3);
    EXPECT_EQ(site.runPostedWork(), 0u);
}

TEST(SiteBase, AMessageBoxFromAWorkerIsAnsweredAtOnceAndShownOnTheUiThread)
{
    HostSite site;
    // The UI thread does not pump while the worker asks: a box that waited
    // for it would never answer.
    std::future<int> answer = std::async(std::launch::async, [&] {
        return site.messageBox("can`t open the file", "Critical Error", MB_OK | MB_ICONERROR);
    });
    ASSERT_EQ(answer.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(answer.get(), nuv::kMessageBoxOk);
    EXPECT_TRUE(site.shown.empty());
    EXPECT_EQ(site.wakes, 1);

    site.runPostedWork();
    ASSERT_EQ(site.shown.size(), 1u);
    EXPECT_EQ(site.shown[0].text, "can`t open the file");
    EXPECT_EQ(site.shown[0].caption, "Critical Error");
    EXPECT_EQ(site.shown[0].flags, MB_OK | MB_ICONERROR);
    EXPECT_TRUE(site.shown[0].onUiThread);
}

TEST(SiteBase, AnImportsCriticalErrorReachesTheHostOnItsUiThread)
{
    HostSite site;
    ComPtr<IATimeLines> control;
    ASSERT_EQ(CoCreateInstance(CLSID_CATimeLines, nullptr, CLSCTX_INPROC_SERVER, IID_IATimeLines, control.putVoid()),
              S_OK);
    ComPtr<INuvInPlaceControl> inPlace = control.as<INuvInPlaceControl>();
    ASSERT_TRUE(inPlace);
    inPlace->SetSite(&site);
    // Without a working folder a video's sound cannot be copied out, and the
    // import worker reports that the file cannot be opened.
    ASSERT_EQ(control->put_WorkingDir(nuv::Bstr("").get()), S_OK);
    ComPtr<IATimeLine> line;
    ASSERT_EQ(control->Add(line.put()), S_OK);
    ComPtr<IASelection> clip;
    ASSERT_EQ(line->AddSelection(clip.put()), S_OK);
    ASSERT_EQ(clip->put_FileName(nuv::Bstr(std::string(NUV_SOURCE_DIR) + "/tests/data/sine_aac.mp4").get()), S_OK);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (site.shown.empty() && std::chrono::steady_clock::now() < deadline) {
        site.runPostedWork();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(site.shown.size(), 1u);
    EXPECT_EQ(site.shown[0].caption, "Critical Error");
    EXPECT_TRUE(site.shown[0].onUiThread);
    EXPECT_GT(site.wakes, 0);
    inPlace->SetSite(nullptr);
}

TEST(SiteBase, TheControlsTooltipCallsBecomeTheModelTheHostDraws)
{
    HostSite site;
    nuv::WindowSite& control = site;  // the calls as the control makes them
    const nuv::ToolTipWindowId window =
        control.createToolTipWindow({0, WS_POPUP | TTS_NOPREFIX | TTS_BALLOON, false, true});
    ASSERT_NE(window, 0);
    nuv::ToolInfo tool;
    tool.toolId = 7;
    tool.flags = TTF_SUBCLASS;
    tool.rect = {10, 10, 60, 30};
    tool.textCallback = true;
    control.addTool(window, tool);
    control.setMaxTipWidth(window, 120);
    site.toolTips().mouseAt({20, 20}, site.clientSize(), 1000);
    EXPECT_FALSE(site.toolTips().visibleTip(5000));  // no text yet
    control.setToolText(window, 7, "Drums: 0 to 1 s");
    const auto tip = site.toolTips().visibleTip(5000);
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->text, "Drums: 0 to 1 s");
    EXPECT_EQ(tip->maxWidth, 120);
    EXPECT_TRUE(tip->balloon);
    EXPECT_EQ(tip->toolRect.right, 60);

    control.removeTool(window, 7);
    EXPECT_FALSE(site.toolTips().visibleTip(6000));
    control.destroyToolTipWindow(window);
    EXPECT_EQ(site.toolTips().windowCount(), 0u);
    EXPECT_EQ(site.tipChanges, 6);  // every call told the host
}

}  // namespace
