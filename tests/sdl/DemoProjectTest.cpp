// The built-in demo project as the demo builds it: clips whose sources
// open in the background and then get their looped spans and envelopes.
#include "DemoControl.h"
#include "DemoProject.h"
#include "BatchSite.h"

#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <thread>
#include <vector>

namespace nuv::demo {
namespace {

class DemoProjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        demo = DemoControl::create();
        ASSERT_TRUE(demo);
        demo.inPlace->SetSite(&site);
        demo.send(WM_SIZE, 0, MAKELPARAM(800, 500));
    }
    void TearDown() override
    {
        if (demo)
            demo.inPlace->SetSite(nullptr);
        demo = {};
        CoUninitialize();
    }

    // Builds the project and gives the clips their spans once their
    // sources are open, as the demo does.
    void buildAndImport()
    {
        DemoProjectReport report = buildDemoProject(*demo.control, demo.thumbnails);
        for (const std::string& failure : report.failures)
            ADD_FAILURE() << failure;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (applySpansAfterImport(report.spansAfterImport) != 0 && std::chrono::steady_clock::now() < deadline) {
            site.runPostedWork();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        site.runPostedWork();
        ASSERT_TRUE(report.spansAfterImport.empty()) << "sources did not open";
    }

    ComPtr<IASelection> firstClipOfLine(LONG lineIndex)
    {
        ComPtr<IATimeLine> line;
        ComPtr<IASelection> clip;
        if (demo.control->get_Item(lineIndex, line.put()) != S_OK || !line ||
            line->get_Selection(0, clip.put()) != S_OK)
            return nullptr;
        return clip;
    }

    struct Stored {
        LONG start = 0, end = 0;
        std::vector<std::pair<long, long>> points;  // as the document stores them
    };
    static Stored stored(IASelection& clip)
    {
        Stored result;
        clip.get_StartPos(&result.start);
        clip.get_EndPos(&result.end);
        BSTR xml = nullptr;
        EXPECT_EQ(clip.get_XMLString(&xml), S_OK);
        const std::string text = Utf8FromBstr(xml);
        SysFreeString(xml);
        const std::regex value("<ValueX>(-?[0-9]+)</ValueX><ValueY>(-?[0-9]+)</ValueY>");
        for (auto it = std::sregex_iterator(text.begin(), text.end(), value); it != std::sregex_iterator(); ++it)
            result.points.emplace_back(std::stol((*it)[1]), std::stol((*it)[2]));
        return result;
    }

    // Where the demo means a point: a part x of 22050 of the clip.
    static long at(const Stored& s, int x) { return s.start + static_cast<long>(int64_t{s.end - s.start} * x / 22050); }

    hosts::BatchSite site{SIZE{800, 500}};
    DemoControl demo;
};

// The clip is cut to its source's length while the source opens and then
// lengthened again: its envelope must lie across the whole looped span,
// not collapsed onto the clip's start or onto the source's end.
TEST_F(DemoProjectTest, LoopedClipsKeepTheirEnvelopesAcrossTheirSpans)
{
    buildAndImport();
    const ComPtr<IASelection> bass = firstClipOfLine(1);
    ASSERT_TRUE(bass);
    const Stored b = stored(*bass);
    EXPECT_EQ(b.start, 2 * 44100);
    EXPECT_EQ(b.end, 12 * 44100);
    const std::vector<std::pair<long, long>> bassPoints{
        {b.start, 0}, {at(b, 4000), -8}, {at(b, 9000), 6}, {at(b, 16000), -12}, {b.end, 0}};
    EXPECT_EQ(b.points, bassPoints);

    const ComPtr<IASelection> pad = firstClipOfLine(2);
    ASSERT_TRUE(pad);
    const Stored p = stored(*pad);
    const std::vector<std::pair<long, long>> padPoints{
        {p.start, -20}, {at(p, 5000), 0}, {at(p, 17000), 0}, {p.end, -20}};
    EXPECT_EQ(p.points, padPoints);
}

// The gain the mixdown reads follows the same points: a third of the way
// to the bass clip's lowest point is already well below the flat level.
TEST_F(DemoProjectTest, LoopedClipsGainFollowsItsEnvelope)
{
    buildAndImport();
    const ComPtr<IASelection> bass = firstClipOfLine(1);
    ASSERT_TRUE(bass);
    const Stored b = stored(*bass);
    const LONG lowest = static_cast<LONG>(at(b, 16000));
    SAFEARRAY* gains = nullptr;
    ASSERT_EQ(bass->GetLineArray(lowest, lowest + 1, &gains), S_OK);
    ASSERT_TRUE(gains);
    float* data = nullptr;
    ASSERT_EQ(SafeArrayAccessData(gains, reinterpret_cast<void**>(&data)), S_OK);
    const float gain = data[0];
    SafeArrayUnaccessData(gains);
    SafeArrayDestroy(gains);
    // y = -12 of -20 ... +20: about -0.6 (the smoothed curve rounds the corner).
    EXPECT_LT(gain, -0.4f);
    EXPECT_GT(gain, -0.7f);
}

// A clicked clip must look selected: on the selected line every clip,
// plain, video or audio, is drawn in colours of its own, the active one in
// others again.
TEST_F(DemoProjectTest, EveryClipLooksDifferentWhenSelectedAndWhenActive)
{
    DemoProjectReport report = buildDemoProject(*demo.control, demo.thumbnails);
    EXPECT_TRUE(report.failures.empty());
    EXPECT_EQ(demo.thumbnails.size(), 1u);  // the video clip's picture is kept
    LONG lines = 0, clips = 0;
    ASSERT_EQ(demo.control->get_Count(&lines), S_OK);
    for (LONG i = 0; i < lines; ++i) {
        ComPtr<IATimeLine> line;
        ASSERT_EQ(demo.control->get_Item(i, line.put()), S_OK);
        LONG count = 0;
        line->get_SelectionCount(&count);
        for (LONG j = 0; j < count; ++j, ++clips) {
            ComPtr<IASelection> clip;
            ASSERT_EQ(line->get_Selection(j, clip.put()), S_OK);
            OLE_COLOR plain = 0, selected = 0, active = 0, boundary = 0, activeBoundary = 0;
            clip->get_Color(&plain);
            clip->get_SelectedColor(&selected);
            clip->get_ActivedColor(&active);
            clip->get_BoundaryColor(&boundary);
            clip->get_ActivedBoundaryColor(&activeBoundary);
            EXPECT_NE(selected, plain) << "line " << i << " clip " << j;
            EXPECT_NE(active, plain) << "line " << i << " clip " << j;
            EXPECT_NE(active, selected) << "line " << i << " clip " << j;
            EXPECT_NE(activeBoundary, boundary) << "line " << i << " clip " << j;
        }
    }
    EXPECT_GE(clips, 8);
}

}  // namespace
}  // namespace nuv::demo
