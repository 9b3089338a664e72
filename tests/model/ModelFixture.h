// A line adopted by a fake control, with helpers to put selections on it.
#pragma once

#include "FakeControl.h"
#include "ModelClasses.h"

#include "model/Line.h"
#include "model/Selection.h"

#include <gtest/gtest.h>

namespace nuv::test {

// The concrete selection behind an interface pointer the test owns.
inline model::Selection* impl(IASelection* selection) { return nuv::com::implementationOf<model::Selection>(selection); }

inline ComPtr<model::Selection> newSelection()
{
    registerModelClasses();
    IASelection* created = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_CASelection, nullptr, CLSCTX_INPROC_SERVER, IID_IASelection,
                               reinterpret_cast<void**>(&created)),
              S_OK);
    ComPtr<IASelection> owned = ComPtr<IASelection>::adopt(created);
    return ComPtr<model::Selection>(impl(owned.get()));
}

inline ComPtr<model::Line> newLine()
{
    registerModelClasses();
    IATimeLine* created = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_CATimeLine, nullptr, CLSCTX_INPROC_SERVER, IID_IATimeLine,
                               reinterpret_cast<void**>(&created)),
              S_OK);
    ComPtr<IATimeLine> owned = ComPtr<IATimeLine>::adopt(created);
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
