// A control created the way a host creates it, with its concrete object at
// hand for the checks that need internal state.
#pragma once

#include "automation/TimeLines.h"
#include "model/Line.h"
#include "support/HeadlessSite.h"
#include "support/CoCreate.h"

#include <gtest/gtest.h>

namespace nuv::test {

inline ComPtr<IATimeLines> createControl() { return coCreate<IATimeLines>(CLSID_CATimeLines); }

inline automation::TimeLines& concrete(const ComPtr<IATimeLines>& control)
{
    auto* object = nuv::com::implementationOf<automation::TimeLines>(control.get());
    EXPECT_NE(object, nullptr);
    return *object;
}

inline INuvInPlaceControl* inPlace(const ComPtr<IATimeLines>& control)
{
    return static_cast<INuvInPlaceControl*>(&concrete(control));
}

// Appends a line to the control as the collection does, without going
// through Add, so that these tests do not depend on the collection members.
inline ComPtr<IATimeLine> adoptLine(automation::TimeLines& control)
{
    ComPtr<IATimeLine> line = coCreate<IATimeLine>(CLSID_CATimeLine);
    auto* impl = nuv::com::implementationOf<model::Line>(line.get());
    if (!impl)
        return nullptr;
    control.replaceLinesFrom(control.lineCount(), {ComPtr<model::Line>(impl)});
    line->put_Height(control.lineHeight());  // attached: the line asks for its frame
    return line;
}

class ControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        control = createControl();
        ASSERT_TRUE(control);
        timeLines = &concrete(control);
    }
    void TearDown() override
    {
        if (control)
            inPlace(control)->SetSite(nullptr);
        control = nullptr;
    }

    // Puts the control on a site (active by default).
    HeadlessSite& activate(bool active = true)
    {
        site = std::make_unique<HeadlessSite>(SIZE{200, 100}, active);
        inPlace(control)->SetSite(site.get());
        return *site;
    }

    ComPtr<IATimeLine> addLine()
    {
        return adoptLine(*timeLines);
    }

    ComPtr<IASelection> addSelection(IATimeLine* line)
    {
        ComPtr<IASelection> selection;
        EXPECT_EQ(line->AddSelection(selection.put()), S_OK);
        return selection;
    }

    // Declared first so that the site outlives the control.
    std::unique_ptr<HeadlessSite> site;
    ComPtr<IATimeLines> control;
    automation::TimeLines* timeLines = nullptr;
};

}  // namespace nuv::test
