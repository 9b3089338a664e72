// What an edit leaves on screen is what the saved project shows when it is
// read back: the frame after the edit equals the frame after a reload.
#include "ReloadFixture.h"

namespace nuv::test {
namespace {

// One clip of a one-second sine at 1 s ... 2 s with an envelope that rises
// from the bottom, stays at 0 and falls back, like a pad swell.
std::string swellProject(const std::string& head, const std::string& file)
{
    return head +
           "<Effect><Caption>Pad</Caption><Checked>-1</Checked><Enabled>-1</Enabled><Height>80</Height>"
           "<Selections><Selection><Start>44100</Start><End>88200</End><Color>7260280</Color>"
           "<ColorEnd>16777215</ColorEnd><WaveColor>11842740</WaveColor><EnvelopeColor>1973960</EnvelopeColor>"
           "<FileName>" +
           file +
           "</FileName><EnvelopeValues>"
           "<EnvelopeValue><ValueX>44100</ValueX><ValueY>-20</ValueY></EnvelopeValue>"
           "<EnvelopeValue><ValueX>55000</ValueX><ValueY>0</ValueY></EnvelopeValue>"
           "<EnvelopeValue><ValueX>77000</ValueX><ValueY>0</ValueY></EnvelopeValue>"
           "<EnvelopeValue><ValueX>88200</ValueX><ValueY>-20</ValueY></EnvelopeValue>"
           "</EnvelopeValues></Selection></Selections></Effect></Items></Lines>";
}

TEST_F(ReloadTest, AnEnvelopeTrimmedAtEitherEdgeDrawsAsItsReloadedProject)
{
    struct Case {
        const char* name;
        bool endEdge;
        int pixels;  // how far the edge is dragged (positive: right)
    };
    for (const Case& c : {Case{"end", true, -100}, Case{"start", false, 100}}) {
        SCOPED_TRACE(c.name);
        const auto source = dir / "sine.wav";
        writeSineWav(source, 1);
        load(swellProject(documentHead(132300, 0, true), source.string()));
        paint();
        model::Selection& clip = selectionAt(0, 0);
        const RECT line = clip.lineRect();
        const LONG edge = timeLines->posToX(line.left, line.right, c.endEdge ? clip.state().endPos : clip.state().startPos,
                                            false);
        const LONG y = (line.top + line.bottom) / 2;
        send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(edge, y));
        send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(edge + c.pixels / 2, y));
        send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(edge + c.pixels, y));
        {
            // While the edge is held, the part of the lane the clip left is
            // empty lane: each of its rows as the lane far right of every clip.
            const HeadlessSite::Frame held = paint();
            keepFrame(std::string("held-") + c.name);
            const RECT now = selectionAt(0, 0).lineRect();
            const LONG newEdge =
                timeLines->posToX(now.left, now.right, c.endEdge ? clip.state().endPos : clip.state().startPos, false);
            const LONG from = c.endEdge ? newEdge + 2 : edge - 2;
            const LONG to = c.endEdge ? edge + 2 : newEdge - 2;
            int64_t inked = 0;
            for (LONG x = from; x <= to; ++x)
                for (LONG row = now.top + 1; row < now.bottom - 2; ++row)
                    inked += held.at(x, row) != held.at(kWidth - 30, row);
            EXPECT_EQ(inked, 0);
        }
        send(WM_LBUTTONUP, 0, MAKELPARAM(edge + c.pixels, y));
        // The pointer leaves the control, so no hover state is drawn.
        send(WM_MOUSEMOVE, 0, MAKELPARAM(kWidth - 1, kHeight - 1));
        const HeadlessSite::Frame trimmed = paint();
        keepFrame(std::string("trimmed-") + c.name);
        ASSERT_LT(selectionAt(0, 0).state().endPos - selectionAt(0, 0).state().startPos, 44100 * 3 / 4);

        reload();
        const HeadlessSite::Frame reloaded = paint();
        keepFrame(std::string("reloaded-") + c.name);
        EXPECT_EQ(differingPixels(trimmed, reloaded), 0);
    }
}

// With FullZoom 1 a reload finds the working copy and opens it without a
// probe: a mono source still draws as one band, with one peak file, also
// from a document that does not say how many channels the clip has (the
// field is optional: a host may write its projects without it) or says 2.
TEST_F(ReloadTest, AMonoSourceStaysMonoWhenItsProjectIsReadBack)
{
    const auto source = dir / "mono.wav";
    writeSineWav(source, 1);
    load(documentHead(132300, 1, false) +
         "<Effect><Caption>Voice</Caption><Checked>-1</Checked><Enabled>-1</Enabled><Height>80</Height>"
         "<Selections><Selection><Start>44100</Start><End>88200</End><WaveColor>11842740</WaveColor>"
         "<StartMSec>0</StartMSec><EndMSec>1000</EndMSec><OutFileName>mono0.tlt</OutFileName><FileName>" +
         source.string() + "</FileName></Selection></Selections></Effect></Items></Lines>");
    auto state = [&](const char* when) {
        SCOPED_TRACE(when);
        model::Selection& clip = selectionAt(0, 0);
        SHORT channels = 0;
        clip.GetChannels(&channels);
        EXPECT_EQ(channels, 1);
        ASSERT_TRUE(clip.state().wave.peaks());
        EXPECT_EQ(clip.state().wave.peaks()->channels(), 1);
        const std::filesystem::path working = Utf8FromUtf16(clip.workingFilePath());
        const std::string stem = (working.parent_path() / working.stem()).string();
        EXPECT_TRUE(std::filesystem::exists(stem + "0.tlt"));
        EXPECT_FALSE(std::filesystem::exists(stem + "1.tlt"));
    };
    const HeadlessSite::Frame imported = paint();
    keepFrame("mono-imported");
    state("imported");
    const std::string saved = savedDocument();
    const std::string field = "<CountChannels>1</CountChannels>";
    const size_t at = saved.find(field);
    ASSERT_NE(at, std::string::npos);
    for (const std::string& written : {std::string(field), std::string(), std::string("<CountChannels>2</CountChannels>")}) {
        SCOPED_TRACE(written.empty() ? "no CountChannels" : written);
        load(std::string(saved).replace(at, field.size(), written));
        const HeadlessSite::Frame reloaded = paint();
        keepFrame("mono-reloaded");
        state("reloaded");
        EXPECT_EQ(differingPixels(imported, reloaded), 0);
    }
}

}  // namespace
}  // namespace nuv::test
