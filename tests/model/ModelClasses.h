// Makes sure the model classes can be created through the class table, as
// the component server registers them, for suites that run without it.
#pragma once

#include "automation/ItemColorsFace.h"
#include "automation/MarkersFace.h"
#include "automation/ScaleFace.h"
#include "automation/ScrollBarOptionsFace.h"
#include "automation/LineFace.h"
#include "automation/SelectionFace.h"
#include "model/ItemColors.h"
#include "platform/com/ClassTable.h"

#include <nuv/ComPtr.h>

#include <gtest/gtest.h>

namespace nuv::test {

// The automation face whose model part is T.
template <class T>
struct FaceOf;
template <>
struct FaceOf<model::ItemColors> {
    using type = automation::ItemColorsFace;
};
template <>
struct FaceOf<model::ScrollBarOptions> {
    using type = automation::ScrollBarOptionsFace;
};
template <>
struct FaceOf<model::Scale> {
    using type = automation::ScaleFace;
};
template <>
struct FaceOf<model::Markers> {
    using type = automation::MarkersFace;
};

// A new T made by its face's class object's CreateInstance, as Iface; the
// test holds the only reference.
template <class T, class Iface>
ComPtr<T> newObject()
{
    ComPtr<Iface> created;
    EXPECT_EQ(FaceOf<T>::type::CreateInstance(Iface::iid(), created.putVoid()), S_OK);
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
        table.registerClass(CLSID_CAItemColors, &automation::ItemColorsFace::CreateInstance);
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
