// Makes sure the model classes can be created through the class table, as
// the component server registers them, for suites that run without it.
#pragma once

#include "automation/LineFace.h"
#include "automation/SelectionFace.h"
#include "model/ItemColors.h"
#include "platform/com/ClassTable.h"

#include <nuv/ComPtr.h>

#include <gtest/gtest.h>

namespace nuv::test {

// A new T made by its class object's CreateInstance, as Iface; the test holds
// the only reference.
template <class T, class Iface>
ComPtr<T> newObject()
{
    ComPtr<Iface> created;
    EXPECT_EQ(T::CreateInstance(Iface::iid(), created.putVoid()), S_OK);
    return ComPtr<T>(nuv::com::implementationOf<T>(created.get()));
}

inline void registerModelClasses()
{
    auto& table = nuv::com::ClassTable::instance();
    if (!table.isRegistered(CLSID_CASelection))
        table.registerClass(CLSID_CASelection, &automation::SelectionFace::CreateInstance);
    if (!table.isRegistered(CLSID_CATimeLine))
        table.registerClass(CLSID_CATimeLine, &automation::LineFace::CreateInstance);
    if (!table.isRegistered(CLSID_CAItemColors))
        table.registerClass(CLSID_CAItemColors, &model::ItemColors::CreateInstance);
}

// Sets the button-face system colour for the scope of a test and restores it.
class ScopedButtonFace {
public:
    explicit ScopedButtonFace(COLORREF face) : m_saved(GetSysColor(COLOR_BTNFACE)) { set(face); }
    ~ScopedButtonFace() { set(m_saved); }
    ScopedButtonFace(const ScopedButtonFace&) = delete;
    ScopedButtonFace& operator=(const ScopedButtonFace&) = delete;

private:
    static void set(COLORREF color)
    {
        const INT index = COLOR_BTNFACE;
        SetSysColors(1, &index, &color);
    }
    COLORREF m_saved;
};

}  // namespace nuv::test
