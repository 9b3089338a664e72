// A line adopted by a fake control, with helpers to put selections on it.
#pragma once

#include "FakeControl.h"
#include "ModelClasses.h"

#include "model/Line.h"
#include "model/Selection.h"
#include "support/CoCreate.h"

#include <gtest/gtest.h>

namespace nuv::test {

// The concrete selection behind an interface pointer the test owns.
inline model::Selection* impl(IASelection* selection) { return nuv::com::implementationOf<model::Selection>(selection); }

inline ComPtr<model::Selection> newSelection()
{
    registerModelClasses();
    ComPtr<IASelection> owned = coCreate<IASelection>(CLSID_CASelection);
    return ComPtr<model::Selection>(impl(owned.get()));
}

inline ComPtr<model::Line> newLine()
{
    registerModelClasses();
    ComPtr<IATimeLine> owned = coCreate<IATimeLine>(CLSID_CATimeLine);
    return ComPtr<model::Line>(nuv::com::implementationOf<model::Line>(owned.get()));
}

class AttachedLine : public testing::Test {
protected:
    void SetUp() override
    {
        line = newLine();
        ASSERT_TRUE(line);
        line->attach(&control);
    }
    void TearDown() override
    {
        if (line)
            line->detach();
    }

    // Adds a new selection through AddSelection; the returned reference is the caller's.
    ComPtr<model::Selection> add()
    {
        IASelection* selection = nullptr;
        EXPECT_EQ(line->AddSelection(&selection), S_OK);
        ComPtr<IASelection> owned = ComPtr<IASelection>::adopt(selection);
        return ComPtr<model::Selection>(impl(owned.get()));
    }

    FakeControl control;
    ComPtr<model::Line> line;
};

}  // namespace nuv::test
