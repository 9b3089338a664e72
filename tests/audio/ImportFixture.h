// A control on a headless site with its working folder in a scratch folder,
// one line and one selection, and a wait for the selection's import that
// pumps the work the import hands to the UI thread.
#pragma once

#include "audio/AudioFiles.h"
#include "audio/FileComponentFixture.h"
#include "control/SinkFixture.h"
#include "model/Selection.h"

#include <chrono>
#include <thread>

namespace nuv::test {

class ImportTest : public SinkControlTest {
protected:
    void SetUp() override
    {
        SinkControlTest::SetUp();
        site = &activate();
        setWorkingDir(dir.path().string());
        ASSERT_EQ(control->Add(line.put()), S_OK);
        ASSERT_EQ(line->AddSelection(selection.put()), S_OK);
        ASSERT_EQ(selection->SetPos(1000, 2000), S_OK);
    }
    void TearDown() override
    {
        selection = nullptr;
        line = nullptr;
        SinkControlTest::TearDown();
    }

    void setWorkingDir(const std::string& path)
    {
        BSTR name = bstr(path);
        ASSERT_EQ(control->put_WorkingDir(name), S_OK);
        SysFreeString(name);
    }

    static model::Selection& impl(IASelection* s) { return *nuv::com::implementationOf<model::Selection>(s); }

    HRESULT putFileName(IASelection* s, const std::string& path, LONG startMs = -1, LONG endMs = -1)
    {
        BSTR name = bstr(path);
        const HRESULT hr = s->PutFileName(name, startMs, endMs);
        SysFreeString(name);
        return hr;
    }

    // Pumps the site until the import of s has handed its result over.
    void waitForImport(IASelection* s)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (impl(s).importRunning() && std::chrono::steady_clock::now() < deadline) {
            site->pumpPostedWork();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        site->pumpPostedWork();
        ASSERT_FALSE(impl(s).importRunning());
    }

    std::string workingFile(IASelection* s)
    {
        BSTR name = nullptr;
        s->GetOutFileName(&name);
        const std::string path = Utf8FromUtf16(std::u16string(name ? name : u"", SysStringLen(name)));
        SysFreeString(name);
        return path;
    }

    LONG samples(IASelection* s)
    {
        LONG value = -1;
        s->get_Samples(&value);
        return value;
    }

    ScratchDir dir;
    HeadlessSite* site = nullptr;
    ComPtr<IATimeLine> line;
    ComPtr<IASelection> selection;
};

// A stereo sawtooth WAV of `frames` frames at `rate` (frame n, channel c as sawSample).
inline void writeSawWav(const std::filesystem::path& path, int32_t rate, int64_t frames)
{
    std::vector<int16_t> samples(static_cast<size_t>(frames) * 2);
    for (int64_t n = 0; n < frames; ++n)
        for (int c = 0; c < 2; ++c)
            samples[n * 2 + c] = sawSample(n, c);
    writeWav(path, rate, 2, samples);
}

}  // namespace nuv::test
