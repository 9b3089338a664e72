// A control on a headless site whose project is written as XML text, imported
// from real sound files in a scratch working folder, and then saved and read
// back: the frames before and after are compared pixel by pixel.
#pragma once

#include "RenderFixture.h"

#include "audio/AudioFiles.h"
#include "model/Line.h"
#include "model/Selection.h"

#include <chrono>
#include <string>
#include <thread>

namespace nuv::test {

class ReloadTest : public RenderTest {
protected:
    static constexpr LONG kWidth = 600;
    static constexpr LONG kHeight = 120;

    void SetUp() override
    {
        RenderTest::SetUp();
        show(kWidth, kHeight);
        ASSERT_EQ(control->put_WorkingDir(Bstr(dir.path().string()).get()), S_OK);
    }

    // The document head: a view of 0 ... endView at
    // 44100 frames a second, FullZoom and the Envelope flag.
    std::string documentHead(LONG endView, int fullZoom, bool envelope) const
    {
        return "<Lines><StartView>0</StartView><EndView>" +
               std::to_string(endView) + "</EndView><MaxPos>" + std::to_string(endView * 2) +
               "</MaxPos><MinPos>0</MinPos><RecalcFramerate>44100</RecalcFramerate><FullZoom>" +
               std::to_string(fullZoom) + "</FullZoom><Envelope>" + (envelope ? "-1" : "0") + "</Envelope><Items>";
    }

    // Reads the document and waits until every import it started is over.
    void load(const std::string& document)
    {
        ASSERT_EQ(control->PutXMLString(0, Bstr(document).get()), S_OK);
        waitForImports();
    }
    // Saves the control as XML text and reads that text back.
    void reload() { load(savedDocument()); }
    std::string savedDocument()
    {
        BSTR text = nullptr;
        EXPECT_EQ(control->GetXMLString(0, &text), S_OK);
        const std::string document = Utf8FromUtf16(std::u16string(text ? text : u"", SysStringLen(text)));
        SysFreeString(text);
        return document;
    }

    void waitForImports()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        auto running = [&] {
            for (const auto& line : timeLines->lineCollection().lines())
                for (const auto& selection : line->selections())
                    if (selection->importRunning())
                        return true;
            return false;
        };
        while (running() && std::chrono::steady_clock::now() < deadline) {
            site->pumpPostedWork();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        site->pumpPostedWork();
        ASSERT_FALSE(running());
    }

    model::Selection& selectionAt(LONG line, LONG index)
    {
        return *timeLines->lineCollection().lines().at(size_t(line))->selectionAt(index);
    }

    // The number of pixels in which two frames differ; -1 for frames of different sizes.
    static int64_t differingPixels(const HeadlessSite::Frame& a, const HeadlessSite::Frame& b)
    {
        if (a.width != b.width || a.height != b.height || a.pixels.size() != b.pixels.size())
            return -1;
        int64_t differing = 0;
        for (size_t i = 0; i < a.pixels.size(); ++i)
            differing += a.pixels[i] != b.pixels[i];
        return differing;
    }
    // With NUV_FRAME_DIR set, the test's frames are kept there as PNG files to look at.
    void keepFrame(const std::string& name) const
    {
        if (const char* folder = std::getenv("NUV_FRAME_DIR"))
            site->writeLastFramePng(std::string(folder) + "/" + name + ".png");
    }

    ScratchDir dir;
};

// One second of a 440 Hz sine at half scale, 44100 frames a second, in `channels` identical channels.
inline void writeSineWav(const std::filesystem::path& path, int16_t channels)
{
    std::vector<int16_t> samples(size_t(44100) * size_t(channels));
    for (size_t n = 0; n < 44100; ++n)
        for (int16_t c = 0; c < channels; ++c)
            samples[n * size_t(channels) + size_t(c)] = int16_t(16000 * std::sin(2 * 3.14159265358979 * 440 * double(n) / 44100));
    writeWav(path, 44100, channels, samples);
}

}  // namespace nuv::test
