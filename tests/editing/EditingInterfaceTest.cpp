// The editing extensions' interface: reached from the control, by name
// through the control's IDispatch, with the properties' rules, and kept in
// the control's document only where a value differs from its default.
#include "control/ControlFixture.h"
#include "support/VariantValues.h"

#include <nuv/NuvAudioTimeLines.h>

namespace nuv::test {
namespace {

// Checks that the same editing settings can be reached by three routes: the INuvTimeLinesEditing
// interface, the control's IDispatch and the XML document. The helpers all work on the fixture's
// one control, so a test can write by one route and read by another, and a value kept in two
// separate places would show. The tests that look for defaults need a control on which nothing has
// been put yet.
class EditingInterface : public ControlTest {
protected:
    // A failed query is reported here but still returns an empty pointer, so a test that must not
    // go on without the interface asserts on the result itself.
    ComPtr<INuvTimeLinesEditing> editing()
    {
        ComPtr<INuvTimeLinesEditing> face;
        EXPECT_EQ(control->QueryInterface(IID_INuvTimeLinesEditing, face.putVoid()), S_OK);
        return face;
    }
    std::string document()
    {
        BSTR text = nullptr;
        EXPECT_EQ(control->GetXMLString(0, &text), S_OK);
        // GetXMLString hands over a string the caller has to free; adopting it leaves that to the
        // Bstr.
        return Bstr::adopt(text).utf8();
    }
    void putDocument(const std::string& text)
    {
        EXPECT_EQ(control->PutXMLString(0, Bstr(text).get()), S_OK);
    }
};

TEST_F(EditingInterface, IsAFaceOfTheControlWithTheDefaultsOff)
{
    ComPtr<INuvTimeLinesEditing> face = editing();
    ASSERT_TRUE(face);
    // COM identifies an object by its IUnknown pointer, so equal pointers here prove that the
    // interface belongs to the control itself and not to a helper object with a lifetime of its
    // own.
    ComPtr<IUnknown> fromFace, fromControl;
    ASSERT_EQ(face->QueryInterface(IID_IUnknown, fromFace.putVoid()), S_OK);
    ASSERT_EQ(control->QueryInterface(IID_IUnknown, fromControl.putVoid()), S_OK);
    EXPECT_EQ(fromFace.get(), fromControl.get());
    ComPtr<IATimeLines> back;
    EXPECT_EQ(face->QueryInterface(IID_IATimeLines, back.putVoid()), S_OK);
    EXPECT_EQ(back.get(), control.get());

    // Starts at a value that is no default, so a getter that returns S_OK without writing fails
    // the first comparison.
    LONG value = -1;
    EXPECT_EQ(face->get_SnapMode(&value), S_OK);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(face->get_SnapDistance(&value), S_OK);
    EXPECT_EQ(value, 8);
    EXPECT_EQ(face->get_ScaleSteps(&value), S_OK);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(face->get_WaveDetail(&value), S_OK);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(face->get_SnapMode(nullptr), E_POINTER);
}

TEST_F(EditingInterface, PutsFollowTheirRules)
{
    ComPtr<INuvTimeLinesEditing> face = editing();
    struct Case {
        HRESULT (INuvTimeLinesEditing::*put)(LONG);
        HRESULT (INuvTimeLinesEditing::*get)(LONG*);
        LONG written, read;
    };
    // SnapMode keeps its low four bits: 0x35 is 11 0101 in binary, which leaves 0101, or 5.
    // SnapDistance is clamped to 0 to 100 rather than refused, and a ScaleSteps of 7 is stored as
    // 1. The final WaveDetail row puts back 0 after 1, so switching off is covered too.
    const Case cases[] = {
        {&INuvTimeLinesEditing::put_SnapMode, &INuvTimeLinesEditing::get_SnapMode, 15, 15},
        {&INuvTimeLinesEditing::put_SnapMode, &INuvTimeLinesEditing::get_SnapMode, 0x35, 5},
        {&INuvTimeLinesEditing::put_SnapDistance, &INuvTimeLinesEditing::get_SnapDistance, -3, 0},
        {&INuvTimeLinesEditing::put_SnapDistance, &INuvTimeLinesEditing::get_SnapDistance, 500, 100},
        {&INuvTimeLinesEditing::put_ScaleSteps, &INuvTimeLinesEditing::get_ScaleSteps, 7, 1},
        {&INuvTimeLinesEditing::put_WaveDetail, &INuvTimeLinesEditing::get_WaveDetail, 1, 1},
        {&INuvTimeLinesEditing::put_WaveDetail, &INuvTimeLinesEditing::get_WaveDetail, 0, 0},
    };
    for (const Case& c : cases) {
        // An out-of-range value still answers S_OK; the correction shows only when the value is
        // read back.
        EXPECT_EQ((face.get()->*c.put)(c.written), S_OK);
        LONG value = -1;
        EXPECT_EQ((face.get()->*c.get)(&value), S_OK);
        EXPECT_EQ(value, c.read) << "written " << c.written;
    }
}

TEST_F(EditingInterface, ScriptHostsReachTheMembersThroughTheControlsDispatch)
{
    IDispatch* dispatch = control.get();
    struct Name {
        const char16_t* name;
        DISPID id;
    };
    // MinPos is a member of the control's own, looked up beside the editing names to show that
    // both sets resolve through one dispatch. Scripts may hold on to the numbers, so they are
    // compared exactly.
    const Name names[] = {{u"SnapMode", 0x6E00},
                          {u"SnapDistance", 0x6E01},
                          {u"ScaleSteps", 0x6E02},
                          {u"WaveDetail", 0x6E03},
                          {u"SplitSelection", 0x6E04},
                          {u"MinPos", 8}};
    for (const Name& n : names) {
        LPOLESTR name = const_cast<LPOLESTR>(n.name);
        DISPID id = -1;
        EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, &name, 1, 0, &id), S_OK);
        EXPECT_EQ(id, n.id);
    }
    // One letter longer than a real name, so a lookup that compared only the beginning would
    // wrongly find SnapMode.
    LPOLESTR unknown = const_cast<LPOLESTR>(u"SnapModes");
    DISPID id = 0;
    EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, &unknown, 1, 0, &id), DISP_E_UNKNOWNNAME);

    VARIANT value = i4(9);
    // Automation passes the new value of a property put as a named argument with this id, hence
    // one argument and one named argument in the DISPPARAMS.
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS put{&value, &named, 1, 1};
    ASSERT_EQ(dispatch->Invoke(0x6E00, IID_NULL, 0, DISPATCH_PROPERTYPUT, &put, nullptr, nullptr, nullptr), S_OK);
    VARIANT result{};
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    ASSERT_EQ(dispatch->Invoke(0x6E00, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr), S_OK);
    EXPECT_EQ(result.vt, VT_I4);
    EXPECT_EQ(result.lVal, 9);
    LONG mode = 0;
    editing()->get_SnapMode(&mode);
    EXPECT_EQ(mode, 9);
}

TEST_F(EditingInterface, DocumentHoldsOnlyValuesOtherThanTheDefaults)
{
    const std::string plain = document();
    // The shared beginning covers both SnapMode and SnapDistance.
    EXPECT_EQ(plain.find("Snap"), std::string::npos);
    EXPECT_EQ(plain.find("ScaleSteps"), std::string::npos);
    EXPECT_EQ(plain.find("WaveDetail"), std::string::npos);

    ComPtr<INuvTimeLinesEditing> face = editing();
    // Each value differs from its default (0, 8, 0 and 0) and lies within its range, so all four
    // must be written, and written unchanged.
    face->put_SnapMode(6);
    face->put_SnapDistance(12);
    face->put_ScaleSteps(1);
    face->put_WaveDetail(1);
    const std::string written = document();
    EXPECT_NE(written.find("<SnapMode>6</SnapMode>"), std::string::npos);
    EXPECT_NE(written.find("<SnapDistance>12</SnapDistance>"), std::string::npos);
    EXPECT_NE(written.find("<ScaleSteps>1</ScaleSteps>"), std::string::npos);
    EXPECT_NE(written.find("<WaveDetail>1</WaveDetail>"), std::string::npos);

    // A control of its own reads them back; a document without them keeps its values.
    ComPtr<IATimeLines> other = createControl();
    ASSERT_EQ(other->PutXMLString(0, Bstr(written).get()), S_OK);
    ComPtr<INuvTimeLinesEditing> otherFace;
    ASSERT_EQ(other->QueryInterface(IID_INuvTimeLinesEditing, otherFace.putVoid()), S_OK);
    LONG v[4] = {};
    otherFace->get_SnapMode(&v[0]);
    otherFace->get_SnapDistance(&v[1]);
    otherFace->get_ScaleSteps(&v[2]);
    otherFace->get_WaveDetail(&v[3]);
    EXPECT_EQ(v[0], 6);
    EXPECT_EQ(v[1], 12);
    EXPECT_EQ(v[2], 1);
    EXPECT_EQ(v[3], 1);
    // Loading is no reset: the plain text was saved while SnapMode was 0, yet the 6 stays because
    // the text has no element for it.
    ASSERT_EQ(other->PutXMLString(0, Bstr(plain).get()), S_OK);
    otherFace->get_SnapMode(&v[0]);
    EXPECT_EQ(v[0], 6);

    // Values out of range in a document pass the properties' rules.
    putDocument("<Lines><SnapMode>255</SnapMode><SnapDistance>-4</SnapDistance><WaveDetail>3</WaveDetail></Lines>");
    // The face held 6, 12 and 1 before this load. 255 keeps its low four bits and gives 15, -4 is
    // raised to 0, and 3 becomes 1.
    face->get_SnapMode(&v[0]);
    face->get_SnapDistance(&v[1]);
    face->get_WaveDetail(&v[3]);
    EXPECT_EQ(v[0], 15);
    EXPECT_EQ(v[1], 0);
    EXPECT_EQ(v[3], 1);
}

}  // namespace
}  // namespace nuv::test
