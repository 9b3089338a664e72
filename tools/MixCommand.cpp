// nuvtimeline mix PROJECT.xml OUT.wav [--channels 1|2]: loads a project,
// waits for its imports to finish and writes the whole mix (0 to MaxPos) as
// a 16-bit PCM WAVE file at the project's frame rate.
#include "CommandTable.h"
#include "EventSink.h"
#include "ToolSite.h"

#include <nuv/NuvAudioTimeLines.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace nuv::tools {
namespace {

using Clock = std::chrono::steady_clock;

// The output file: a canonical 44-byte header whose sizes are written when
// the file is finished.  The RIFF sizes are 32-bit and the file stays
// below 2 GiB.
class WaveOutput {
public:
    bool create(const std::string& path, int32_t rate, int16_t channels)
    {
        m_file.open(path, std::ios::binary | std::ios::trunc);
        m_rate = rate;
        m_channels = channels;
        writeHeader();
        return m_file.good();
    }
    bool write(const int16_t* samples, std::size_t count)
    {
        if (kHeader + m_dataBytes + count * 2 > kMaxFileBytes) {
            m_error = EFBIG;
            return false;
        }
        for (std::size_t i = 0; i < count; ++i) {
            const auto v = static_cast<uint16_t>(samples[i]);
            const char bytes[2] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
            m_buffer.insert(m_buffer.end(), bytes, bytes + 2);
        }
        m_dataBytes += count * 2;
        if (m_buffer.size() >= (1u << 20))
            flush();
        return m_file.good();
    }
    bool finish()
    {
        flush();
        m_file.seekp(0);
        writeHeader();
        m_file.close();
        return !m_file.fail();
    }

    // Why writing failed: EFBIG at the size limit, else the system's errno.
    int error() const { return m_error; }

private:
    static constexpr uint64_t kHeader = 44;
    static constexpr uint64_t kMaxFileBytes = 0x7FFFFFFF;

    void flush()
    {
        errno = 0;
        m_file.write(m_buffer.data(), static_cast<std::streamsize>(m_buffer.size()));
        m_file.flush();
        if (!m_file && m_error == 0)
            m_error = errno != 0 ? errno : EIO;
        m_buffer.clear();
    }
    void put(uint32_t value, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
            m_file.put(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
    void writeHeader()
    {
        const auto data = static_cast<uint32_t>(m_dataBytes);
        const auto align = static_cast<uint32_t>(m_channels * 2);
        m_file.write("RIFF", 4);
        put(36 + data, 4);
        m_file.write("WAVEfmt ", 8);
        put(16, 4);
        put(1, 2);  // PCM
        put(static_cast<uint32_t>(m_channels), 2);
        put(static_cast<uint32_t>(m_rate), 4);
        put(static_cast<uint32_t>(m_rate) * align, 4);
        put(align, 2);
        put(16, 2);
        m_file.write("data", 4);
        put(data, 4);
    }

    std::ofstream m_file;
    int m_error = 0;
    std::vector<char> m_buffer;
    uint64_t m_dataBytes = 0;
    int32_t m_rate = 0;
    int16_t m_channels = 0;
};

std::string writeFailure(int error)
{
    if (error == ENOSPC || error == EDQUOT)
        return "the disk is full";
    if (error == EFBIG)
        return "files stay below 2 GiB";
    return std::strerror(error != 0 ? error : EIO);
}

// Imports report their start and end with StartDrawing and EndDrawing; the
// sink counts them (on the UI thread, where the site delivers them).
class DrawingCounter final : public EventSink {
public:
    int started = 0;
    int ended = 0;
    Clock::time_point lastEnd{};

private:
    ~DrawingCounter() override = default;
    void onEvent(DISPID id, const DISPPARAMS*) override
    {
        if (id == DISPID_StartDrawing)
            ++started;
        else if (id == DISPID_EndDrawing) {
            ++ended;
            lastEnd = Clock::now();
        }
    }
};

struct Options {
    std::string project;
    std::string output;
    SHORT channels = 2;
};

bool parse(int argc, char** argv, Options& options)
{
    std::vector<std::string> positional;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--channels") == 0 && i + 1 < argc) {
            const std::string value = argv[++i];
            if (value != "1" && value != "2")
                return false;
            options.channels = static_cast<SHORT>(std::stoi(value));
        } else {
            positional.emplace_back(argv[i]);
        }
    }
    if (positional.size() != 2)
        return false;
    options.project = positional[0];
    options.output = positional[1];
    return true;
}

// Imports start on their own threads after Load returns, so a quiet spell
// without one running is needed before the mix is taken.
void waitForImports(IATimeLines* control, ToolSite& site, const DrawingCounter& counter)
{
    constexpr auto kFirstImportGrace = std::chrono::milliseconds(500);
    constexpr auto kQuietAfterImport = std::chrono::milliseconds(200);
    const auto loaded = Clock::now();
    for (;;) {
        site.runPostedWork();
        LONG percent = 100;
        control->get_Percent(&percent);
        const auto now = Clock::now();
        const bool running = counter.started > counter.ended || percent < 100;
        const bool quiet = counter.started == 0 ? now - loaded >= kFirstImportGrace
                                                : now - counter.lastEnd >= kQuietAfterImport;
        if (!running && quiet)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

int mix(const Options& options)
{
    ComPtr<IATimeLines> control;
    if (FAILED(CoCreateInstance(CLSID_CATimeLines, nullptr, CLSCTX_INPROC_SERVER, IID_IATimeLines,
                                control.putVoid()))) {
        std::fprintf(stderr, "nuvtimeline: cannot create the control\n");
        return 1;
    }
    ToolSite site({320, 200});
    if (auto inPlace = control.as<INuvInPlaceControl>())
        inPlace->SetSite(&site);
    auto* counter = new DrawingCounter;
    ComPtr<IConnectionPoint> point;
    DWORD cookie = 0;
    if (auto container = control.as<IConnectionPointContainer>())
        container->FindConnectionPoint(DIID__IATimeLinesEvents, point.put());
    if (point)
        point->Advise(counter, &cookie);

    int status = 0;
    Bstr project(options.project);
    if (control->Load(0, project.get()) != S_OK) {
        std::fprintf(stderr, "nuvtimeline: cannot load %s\n", options.project.c_str());
        status = 1;
    }
    if (status == 0) {
        waitForImports(control.get(), site, *counter);
        double rate = 48000.0;
        control->get_RecalcFramerate(&rate);
        WaveOutput writer;
        if (!writer.create(options.output, std::max(1, static_cast<int32_t>(rate)), options.channels)) {
            std::fprintf(stderr, "nuvtimeline: cannot create %s\n", options.output.c_str());
            status = 1;
        }
        if (status == 0 && control->BeginReading(options.channels) == S_OK) {
            constexpr LONG kBlock = 65536;
            for (;;) {
                SAFEARRAY* block = nullptr;
                if (control->ReadAudio(kBlock, &block) != S_OK || !block)
                    break;
                void* data = nullptr;
                const bool written = SafeArrayAccessData(block, &data) == S_OK &&
                                     writer.write(static_cast<const int16_t*>(data), block->rgsabound[0].cElements);
                SafeArrayUnaccessData(block);
                SafeArrayDestroy(block);
                if (!written) {
                    std::fprintf(stderr, "nuvtimeline: writing %s failed: %s\n", options.output.c_str(),
                                 writeFailure(writer.error()).c_str());
                    status = 1;
                    break;
                }
            }
            control->EndReading();
        }
        if (!writer.finish() && status == 0) {
            std::fprintf(stderr, "nuvtimeline: writing %s failed: %s\n", options.output.c_str(),
                         writeFailure(writer.error()).c_str());
            status = 1;
        }
    }
    if (point)
        point->Unadvise(cookie);
    counter->Release();
    if (auto inPlace = control.as<INuvInPlaceControl>())
        inPlace->SetSite(nullptr);
    return status;
}

int runMix(int argc, char** argv)
{
    Options options;
    if (!parse(argc - 1, argv + 1, options)) {
        std::fprintf(stderr, "usage: nuvtimeline mix PROJECT.xml OUT.wav [--channels 1|2]\n");
        return 2;
    }
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const int status = mix(options);
    CoUninitialize();
    return status;
}

}  // namespace

NUV_TOOL_COMMAND(mix, "PROJECT.xml OUT.wav [--channels 1|2]", "write the mix of a project as a 16-bit WAVE file", runMix);

}  // namespace nuv::tools
