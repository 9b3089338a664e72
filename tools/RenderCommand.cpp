#include "RenderCommand.h"

#include <nuv/BstrUtf8.h>
#include <nuv/NuvAudioTimeLines.h>

#include <cairo.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace nuv::tools {
namespace {

// A window without a screen: it keeps the last presented frame.
class CaptureSite final : public WindowSite {
public:
    explicit CaptureSite(SIZE size) : m_size(size) {}

    bool writePng(const std::string& path) const
    {
        if (m_pixels.empty())
            return false;
        cairo_surface_t* surface = cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(m_pixels.data())), CAIRO_FORMAT_ARGB32, m_width,
            m_height, m_width * 4);
        const bool written = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
        cairo_surface_destroy(surface);
        return written;
    }

    SIZE clientSize() const override { return m_size; }
    RECT positionRect() const override { return {0, 0, m_size.cx, m_size.cy}; }
    bool isInPlaceActive() const override { return true; }
    POINT cursorPosition() const override { return {-1, -1}; }
    void present(const FrameView& frame) override
    {
        if (!frame.pixels || frame.width <= 0 || frame.height <= 0 || frame.stride < frame.width * 4)
            return;
        m_width = frame.width;
        m_height = frame.height;
        m_pixels.resize(static_cast<size_t>(frame.width) * frame.height);
        for (int y = 0; y < frame.height; ++y)
            std::memcpy(&m_pixels[static_cast<size_t>(y) * frame.width],
                        reinterpret_cast<const unsigned char*>(frame.pixels) + static_cast<size_t>(y) * frame.stride,
                        static_cast<size_t>(frame.width) * 4);
    }
    void requestClientSize(SIZE size) override { m_size = size; }
    void invalidate() override {}
    void setCapture(bool) override {}
    bool hasCapture() const override { return false; }
    void setCursor(int) override {}
    ToolTipWindowId createToolTipWindow(const ToolTipWindowStyle&) override { return ++m_nextToolTip; }
    void destroyToolTipWindow(ToolTipWindowId) override {}
    void addTool(ToolTipWindowId, const ToolInfo&) override {}
    void removeTool(ToolTipWindowId, UINT) override {}
    void setToolRect(ToolTipWindowId, UINT, const RECT&) override {}
    void setToolText(ToolTipWindowId, UINT, const std::string&) override {}
    void setMaxTipWidth(ToolTipWindowId, int) override {}
    int messageBox(const std::string& text, const std::string& caption, UINT) override
    {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        return 1;
    }
    // Nothing runs later in a one-shot render; work posted by import threads is dropped.
    void postToUiThread(std::function<void()>) override {}
    bool isUiThread() const override { return true; }

private:
    SIZE m_size;
    int m_width = 0;
    int m_height = 0;
    std::vector<uint32_t> m_pixels;
    ToolTipWindowId m_nextToolTip = 0;
};

bool parseSize(const char* text, SIZE& size)
{
    char* end = nullptr;
    const long width = std::strtol(text, &end, 10);
    if (end == text || (*end != 'x' && *end != 'X'))
        return false;
    const char* heightText = end + 1;
    const long height = std::strtol(heightText, &end, 10);
    if (end == heightText || *end != '\0' || width < 1 || height < 1 || width > 32767 || height > 32767)
        return false;
    size = {static_cast<LONG>(width), static_cast<LONG>(height)};
    return true;
}

}  // namespace

int runRender(int argc, char** argv, std::FILE* err)
{
    // argv: nuvtimeline render PROJECT OUT [--size WxH]
    if (argc < 4) {
        std::fprintf(err, "usage: nuvtimeline render PROJECT.xml OUT.png [--size WxH]\n");
        return 2;
    }
    const std::string project = argv[2];
    const std::string output = argv[3];
    SIZE size{800, 400};
    for (int i = 4; i < argc; ++i) {
        if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc && parseSize(argv[i + 1], size)) {
            ++i;
            continue;
        }
        std::fprintf(err, "nuvtimeline render: bad argument '%s' (expected --size WxH)\n", argv[i]);
        return 2;
    }

    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    int status = 1;
    {
        ComPtr<IATimeLines> control;
        if (FAILED(CoCreateInstance(CLSID_CATimeLines, nullptr, CLSCTX_INPROC_SERVER, IID_IATimeLines,
                                    reinterpret_cast<void**>(control.put())))) {
            std::fprintf(err, "nuvtimeline render: the control cannot be created\n");
            CoUninitialize();
            return 1;
        }
        ComPtr<INuvInPlaceControl> inPlace;
        control->QueryInterface(IID_INuvInPlaceControl, reinterpret_cast<void**>(inPlace.put()));
        CaptureSite site(size);
        inPlace->SetSite(&site);
        LRESULT result = 0;
        inPlace->OnWindowMessage(WM_SIZE, 0, MAKELPARAM(size.cx, size.cy), &result);

        BSTR path = BstrFromUtf8(project);
        const HRESULT loaded = control->Load(0, path);
        SysFreeString(path);
        if (loaded != S_OK) {
            std::fprintf(err, "nuvtimeline render: '%s' cannot be read as a project\n", project.c_str());
        } else {
            inPlace->OnWindowMessage(WM_PAINT, 0, 0, &result);
            if (site.writePng(output)) {
                status = 0;
            } else {
                std::fprintf(err, "nuvtimeline render: '%s' cannot be written\n", output.c_str());
            }
        }
        inPlace->SetSite(nullptr);
    }
    CoUninitialize();
    return status;
}

}  // namespace nuv::tools
