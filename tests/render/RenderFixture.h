// A control on a headless site, driven through its automation interface and
// window messages, with its presented frames at hand for pixel probes.
#pragma once

#include "automation/TimeLines.h"
#include "model/ItemColors.h"
#include "support/HeadlessSite.h"
#include "render/Colors.h"
#include "support/CoCreate.h"

#include <gtest/gtest.h>

#include <nuv/BstrUtf8.h>

#include <string>

namespace nuv::test {

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        control = coCreate<IATimeLines>(CLSID_CATimeLines);
        ASSERT_TRUE(control);
        control->QueryInterface(IID_INuvInPlaceControl, inPlace.putVoid());
        ASSERT_TRUE(inPlace);
        timeLines = com::implementationOf<automation::TimeLines>(control.get());
    }
    void TearDown() override
    {
        if (inPlace)
            inPlace->SetSite(nullptr);
        inPlace = nullptr;
        control = nullptr;
    }

    // Activates the control on a site of this size and sends it the size.
    HeadlessSite& show(LONG width, LONG height)
    {
        site = std::make_unique<HeadlessSite>(SIZE{width, height});
        inPlace->SetSite(site.get());
        send(WM_SIZE, 0, MAKELPARAM(width, height));
        return *site;
    }
    LRESULT send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        LRESULT result = 0;
        EXPECT_EQ(inPlace->OnWindowMessage(message, wParam, lParam, &result), S_OK);
        return result;
    }
    // Renders a fresh frame (a paint request) and returns it.
    HeadlessSite::Frame paint()
    {
        send(WM_PAINT);
        auto frame = site->lastFrame();
        EXPECT_TRUE(frame);
        return frame ? *frame : HeadlessSite::Frame{};
    }

    ComPtr<IATimeLine> addLine(const std::u16string& caption = u"", LONG height = 0)
    {
        ComPtr<IATimeLine> line;
        EXPECT_EQ(control->Add(line.put()), S_OK);
        if (!caption.empty())
            line->put_Caption(Bstr(Utf8FromUtf16(caption)).get());
        if (height > 0)
            line->put_Height(height);
        return line;
    }
    ComPtr<IASelection> addSelection(IATimeLine* line, LONG start, LONG end)
    {
        ComPtr<IASelection> selection;
        EXPECT_EQ(line->AddSelection(selection.put()), S_OK);
        selection->SetPos(start, end);
        return selection;
    }
    LONG headerLen()
    {
        LONG length = 0;
        control->GetLengthHeader(&length);
        return length - 4;
    }

    static gfx::Argb colour(OLE_COLOR value) { return render::argbFromOleColor(value); }
    static gfx::Argb system(int index) { return render::argbFromOleColor(0x80000000u | index); }

    // Declared first so that the site outlives the control.
    std::unique_ptr<HeadlessSite> site;
    ComPtr<IATimeLines> control;
    ComPtr<INuvInPlaceControl> inPlace;
    automation::TimeLines* timeLines = nullptr;
};

// The bounding box of the pixels of frame inside area that differ from background.
inline RECT inkBox(const HeadlessSite::Frame& frame, const RECT& area, uint32_t background)
{
    RECT box{area.right, area.bottom, area.left, area.top};
    for (LONG y = area.top; y < area.bottom; ++y)
        for (LONG x = area.left; x < area.right; ++x)
            if (frame.at(x, y) != background) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
    return box;
}

}  // namespace nuv::test
