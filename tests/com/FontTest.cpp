/*
 * Exercises font objects and the GDI handles they give out. makeFont builds a font, the tests
 * change it through IFont or IDispatch, and describe turns its current handle into a LOGFONTW to
 * show the outcome. Sizes are CY values, points times 10000, and come out as negative pixel
 * heights: size times dpi divided by 720000, rounded. Handles taken from a font object belong to
 * it and die with it, while those from CreateFontIndirectW are the caller's to delete.
 */
#include <nuv/BstrUtf8.h>
#include <nuv/ComPtr.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Uses EXPECT because ASSERT works only in functions returning void, so a failed creation is
// reported but does not stop the test. Fields not set here stay zero: upright, no underline or
// strikethrough, charset 0. A size of 80000 is 8 pt.
ComPtr<IFont> makeFont(const char16_t* face, LONGLONG size, SHORT weight = 400)
{
    FONTDESC desc{};
    desc.cbSizeofstruct = sizeof(desc);
    desc.lpstrName = const_cast<LPOLESTR>(face);
    desc.cySize.int64 = size;
    desc.sWeight = weight;
    ComPtr<IFont> font;
    EXPECT_EQ(OleCreateFontIndirect(&desc, IID_IFont, font.putVoid()), S_OK);
    return font;
}

// Goes through the font's current handle, so the result includes the ratio and the rounding. The
// handle is not deleted because it still belongs to the font.
LOGFONTW describe(IFont* font)
{
    HFONT handle = nullptr;
    EXPECT_EQ(font->get_hFont(&handle), S_OK);
    LOGFONTW lf{};
    EXPECT_EQ(GetObjectW(handle, sizeof(lf), &lf), static_cast<int>(sizeof(lf)));
    return lf;
}

std::u16string faceOf(const LOGFONTW& lf)
{
    return std::u16string(lf.lfFaceName);
}

}  // namespace

TEST(Font, CreationCopiesTheDescriptionAndChecksIt)
{
    FONTDESC desc{};
    desc.cbSizeofstruct = sizeof(desc);
    desc.lpstrName = const_cast<LPOLESTR>(u"Tahoma");
    desc.cySize.int64 = 95000;
    desc.sWeight = 600;
    desc.sCharset = 204;
    desc.fItalic = TRUE;
    desc.fStrikethrough = 5;  // any non-zero value is true
    ComPtr<IFontDisp> disp;
    ASSERT_EQ(OleCreateFontIndirect(&desc, IID_IFontDisp, disp.putVoid()), S_OK);
    ComPtr<IFont> font = disp.as<IFont>();
    ASSERT_TRUE(font);
    EXPECT_TRUE(disp.as<IDispatch>());

    BSTR name = nullptr;
    ASSERT_EQ(font->get_Name(&name), S_OK);
    EXPECT_EQ(nuv::Utf8FromBstr(name), "Tahoma");
    SysFreeString(name);
    CY size{};
    SHORT weight = 0, charset = 0;
    // Each flag starts as the opposite of what is expected, so a getter that writes nothing fails
    // the check.
    BOOL italic = FALSE, underline = TRUE, strike = FALSE, bold = FALSE;
    font->get_Size(&size);
    font->get_Weight(&weight);
    font->get_Charset(&charset);
    font->get_Italic(&italic);
    font->get_Underline(&underline);
    font->get_Strikethrough(&strike);
    font->get_Bold(&bold);
    EXPECT_EQ(size.int64, 95000);
    EXPECT_EQ(weight, 600);
    EXPECT_EQ(charset, 204);
    EXPECT_EQ(italic, TRUE);
    EXPECT_EQ(underline, FALSE);
    EXPECT_EQ(strike, TRUE);
    EXPECT_EQ(bold, TRUE);  // 600 is bold enough
    EXPECT_EQ(font->get_Name(nullptr), E_POINTER);

    const LOGFONTW lf = describe(font.get());
    EXPECT_EQ(lf.lfHeight, -13);  // 9.5 pt at 96 dpi = 12.67 px
    EXPECT_EQ(lf.lfWeight, 600);
    EXPECT_EQ(lf.lfCharSet, 204);
    EXPECT_EQ(lf.lfItalic, 1);
    EXPECT_EQ(lf.lfStrikeOut, 1);
    EXPECT_EQ(faceOf(lf), u"Tahoma");

    // A junk value, so the null seen after the failed call proves that the function cleared the
    // output.
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(OleCreateFontIndirect(nullptr, IID_IFont, &out), E_INVALIDARG);
    EXPECT_EQ(out, nullptr);
    desc.cbSizeofstruct = sizeof(desc) - 4;
    EXPECT_EQ(OleCreateFontIndirect(&desc, IID_IFont, &out), E_INVALIDARG);
    desc.cbSizeofstruct = sizeof(desc);
    desc.cySize.int64 = -1;
    EXPECT_EQ(OleCreateFontIndirect(&desc, IID_IFont, &out), E_INVALIDARG);
    EXPECT_EQ(OleCreateFontIndirect(&desc, IID_IFont, nullptr), E_POINTER);
}

TEST(Font, SizeBecomesAPixelHeight)
{
    // At 96 dpi one pixel is 7500 units, so 82500 / 7500 gives 11 and 3750 / 7500 gives 0.5. With
    // a ratio, the dpi is cyLogical * 2540 / cyHimetric, since an inch is 2540 HIMETRIC units: 96
    // over 1270 means 192 dpi, and 10 pt becomes 10 * 192 / 72 = 26.67, rounded to 27 and negated.
    const struct {
        LONGLONG size;
        LONG cyLogical, cyHimetric;  // 0: the default 96 dpi
        LONG height;
    } cases[] = {
        {80000, 0, 0, -11},         // 10.67
        {82500, 0, 0, -11},         // exactly 11
        {75000, 0, 0, -10},         // exactly 10
        {120000, 0, 0, -16},
        {7500, 0, 0, -1},           // 0.75 pt = 1 px
        {3750, 0, 0, -1},           // 0.5 px rounds away from zero
        {3740, 0, 0, 0},
        {0, 0, 0, 0},
        {120000, 120, 2540, -20},   // 120 dpi
        {120000, 300, 2540, -50},
        {100000, 96, 1270, -27},    // 192 dpi: 26.67
        {922337203685477580LL, 0, 0, INT32_MIN},  // clamped, never wrapped
    };
    for (const auto& c : cases) {
        ComPtr<IFont> font = makeFont(u"Arial", c.size);
        // Zero is only the table's mark for keeping the default; SetRatio itself rejects it, as
        // checked below.
        if (c.cyLogical) {
            ASSERT_EQ(font->SetRatio(c.cyLogical, c.cyHimetric), S_OK);
        }
        EXPECT_EQ(describe(font.get()).lfHeight, c.height) << c.size << " at " << c.cyLogical << "/" << c.cyHimetric;
    }
    // Refused ratios and sizes must leave the font as it was, so the final height is still that of
    // 8 pt at 96 dpi.
    ComPtr<IFont> font = makeFont(u"Arial", 80000);
    EXPECT_EQ(font->SetRatio(0, 2540), E_INVALIDARG);
    EXPECT_EQ(font->SetRatio(96, 0), E_INVALIDARG);
    EXPECT_EQ(font->SetRatio(-96, 2540), E_INVALIDARG);
    EXPECT_EQ(font->SetRatio(1, 0x7FFFFFFF), E_INVALIDARG);  // rounds to 0 dpi
    CY negative{};
    negative.int64 = -10000;
    EXPECT_EQ(font->put_Size(negative), E_INVALIDARG);
    EXPECT_EQ(describe(font.get()).lfHeight, -11);
}

TEST(Font, BoldFollowsWeightAndLongFacesAreCut)
{
    ComPtr<IFont> font = makeFont(u"Arial", 80000, 599);
    BOOL bold = TRUE;
    font->get_Bold(&bold);
    EXPECT_EQ(bold, FALSE);
    // Setting bold overwrites the weight: TRUE gives 700 and FALSE gives 400, so the original 599
    // does not come back.
    font->put_Bold(TRUE);
    SHORT weight = 0;
    font->get_Weight(&weight);
    EXPECT_EQ(weight, 700);
    font->put_Bold(FALSE);
    font->get_Weight(&weight);
    EXPECT_EQ(weight, 400);

    // lfFaceName holds 32 characters including the terminator, which leaves room for 31 of these
    // 40.
    const std::u16string longFace(40, u'x');
    nuv::Bstr face(std::string(40, 'x'));
    ASSERT_EQ(font->put_Name(face.get()), S_OK);
    EXPECT_EQ(faceOf(describe(font.get())), longFace.substr(0, 31));
    BSTR name = nullptr;
    font->get_Name(&name);
    EXPECT_EQ(SysStringLen(name), 40u);  // the object keeps the whole name
    SysFreeString(name);
}

TEST(Font, HandlesOutliveChangesButNotTheirFont)
{
    HFONT first = nullptr, again = nullptr, second = nullptr;
    {
        ComPtr<IFont> font = makeFont(u"Arial", 80000);
        ASSERT_EQ(font->get_hFont(&first), S_OK);
        ASSERT_NE(first, nullptr);
        font->get_hFont(&again);
        EXPECT_EQ(again, first);

        CY same{};
        same.int64 = 80000;
        font->put_Size(same);  // no change: the handle stays
        font->put_Underline(FALSE);
        font->get_hFont(&again);
        EXPECT_EQ(again, first);

        // A real change makes a new handle instead of altering the old one, so code still holding
        // the first sees no difference.
        font->put_Italic(TRUE);
        font->get_hFont(&second);
        EXPECT_NE(second, first);

        // The old handle still describes the font as it was.
        LOGFONTW lf{};
        ASSERT_EQ(GetObjectW(first, sizeof(lf), &lf), static_cast<int>(sizeof(lf)));
        EXPECT_EQ(lf.lfItalic, 0);
        ASSERT_EQ(GetObjectW(second, sizeof(lf), &lf), static_cast<int>(sizeof(lf)));
        EXPECT_EQ(lf.lfItalic, 1);

        // A font object's handles are not the caller's to delete.
        EXPECT_FALSE(DeleteObject(second));
        EXPECT_NE(GetObjectW(second, sizeof(lf), &lf), 0);

        // The ratio changes the height, hence the handle.
        font->SetRatio(192, 2540);
        HFONT third = nullptr;
        font->get_hFont(&third);
        EXPECT_NE(third, second);
        // 8 pt at 192 dpi is 21.33 px.
        EXPECT_EQ(describe(font.get()).lfHeight, -21);
    }
    // Releasing the font ends both handles, including the first, which it had already replaced.
    LOGFONTW lf{};
    EXPECT_EQ(GetObjectW(first, sizeof(lf), &lf), 0);
    EXPECT_EQ(GetObjectW(second, sizeof(lf), &lf), 0);
}

TEST(Font, StandaloneHandles)
{
    LOGFONTW lf{};
    lf.lfHeight = -12;
    lf.lfWeight = 700;
    std::u16string face = u"Small Fonts";
    // copy writes no terminator; the zeroed structure supplies it after the 11 characters.
    face.copy(lf.lfFaceName, face.size());
    HFONT handle = CreateFontIndirectW(&lf);
    ASSERT_NE(handle, nullptr);
    LOGFONTW read{};
    ASSERT_EQ(GetObjectW(handle, sizeof(read), &read), static_cast<int>(sizeof(read)));
    EXPECT_EQ(read.lfHeight, -12);
    EXPECT_EQ(faceOf(read), face);
    EXPECT_EQ(GetObjectW(handle, 0, nullptr), static_cast<int>(sizeof(LOGFONTW)));
    LOGFONTW partial{};
    // Eight bytes cover lfHeight and lfWidth, four each, so lfEscapement is the first field beyond
    // the buffer.
    EXPECT_EQ(GetObjectW(handle, 8, &partial), 8);
    EXPECT_EQ(partial.lfHeight, -12);
    EXPECT_EQ(partial.lfEscapement, 0);  // nothing past the buffer
    EXPECT_EQ(GetObjectW(handle, -1, &read), 0);

    EXPECT_TRUE(DeleteObject(handle));
    EXPECT_FALSE(DeleteObject(handle));
    EXPECT_EQ(GetObjectW(handle, sizeof(read), &read), 0);
    EXPECT_EQ(GetObjectW(nullptr, sizeof(read), &read), 0);
    EXPECT_EQ(GetObjectW(reinterpret_cast<HFONT>(&read), sizeof(read), &read), 0);
    EXPECT_EQ(CreateFontIndirectW(nullptr), nullptr);
    EXPECT_FALSE(DeleteObject(nullptr));
}

TEST(Font, CloneAndIsEqual)
{
    ComPtr<IFont> font = makeFont(u"Verdana", 100000);
    // Not the default ratio, so a clone that dropped it would show a different height: 10 pt is 17
    // px at 120 dpi but 13 px at 96.
    font->SetRatio(120, 2540);
    ComPtr<IFont> copy;
    ASSERT_EQ(font->Clone(copy.put()), S_OK);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), font.get());
    EXPECT_EQ(font->IsEqual(copy.get()), S_OK);
    EXPECT_EQ(describe(copy.get()).lfHeight, describe(font.get()).lfHeight);  // the ratio travels along
    HFONT original = nullptr, cloned = nullptr;
    font->get_hFont(&original);
    copy->get_hFont(&cloned);
    EXPECT_NE(original, cloned);

    copy->put_Strikethrough(TRUE);
    EXPECT_EQ(font->IsEqual(copy.get()), S_FALSE);
    copy->put_Strikethrough(FALSE);
    nuv::Bstr other("verdana");  // faces compare exactly
    copy->put_Name(other.get());
    EXPECT_EQ(font->IsEqual(copy.get()), S_FALSE);
    EXPECT_EQ(font->IsEqual(font.get()), S_OK);
    EXPECT_EQ(font->IsEqual(nullptr), E_POINTER);
    EXPECT_EQ(font->Clone(nullptr), E_POINTER);
}

TEST(Font, StandardFontClass)
{
    ComPtr<IFontDisp> disp;
    ASSERT_EQ(CoCreateInstance(CLSID_StdFont, nullptr, CLSCTX_INPROC_SERVER, IID_IFontDisp, disp.putVoid()), S_OK);
    ComPtr<IFont> font = disp.as<IFont>();
    ASSERT_TRUE(font);
    BSTR name = nullptr;
    font->get_Name(&name);
    EXPECT_EQ(nuv::Utf8FromBstr(name), "MS Sans Serif");
    SysFreeString(name);
    // This does not pin the size exactly: 8 pt (10.67 px) and 8.25 pt (11 px) both give -11.
    EXPECT_EQ(describe(font.get()).lfHeight, -11);
}

namespace {

// Initialises the result itself, so callers may pass an uninitialised VARIANT; after a successful
// get they have to clear it.
HRESULT invokeGet(IDispatch* disp, DISPID id, VARIANT* result)
{
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    VariantInit(result);
    return disp->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, result, nullptr, nullptr);
}

// Passes the value as a single argument named DISPID_PROPERTYPUT, the form a property put
// requires. The value is cleared here whether or not the call succeeds, so callers can hand over a
// fresh string from text() and forget it.
HRESULT invokePut(IDispatch* disp, DISPID id, VARIANT value, UINT* argErr = nullptr)
{
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{&value, &named, 1, 1};
    const HRESULT hr = disp->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr,
                                    argErr);
    VariantClear(&value);
    return hr;
}

// Starts from a double and lets VariantChangeType make the wanted type; -1 as VT_BOOL becomes
// VARIANT_TRUE.
VARIANT value(VARTYPE vt, double number)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_R8;
    v.dblVal = number;
    EXPECT_EQ(VariantChangeType(&v, &v, 0, vt), S_OK);
    return v;
}

VARIANT text(const char* utf8)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = nuv::BstrFromUtf8(utf8);
    return v;
}

}  // namespace

TEST(Font, DispatchAnswersTheStandardProperties)
{
    ComPtr<IFont> font = makeFont(u"Arial", 80000);
    ComPtr<IDispatch> disp = font.as<IDispatch>();
    ASSERT_TRUE(disp);

    // Puts convert what scripts send; gets answer the properties' own types.
    ASSERT_EQ(invokePut(disp.get(), 0, text("Courier New")), S_OK);
    ASSERT_EQ(invokePut(disp.get(), 2, value(VT_R8, 12.5)), S_OK);
    ASSERT_EQ(invokePut(disp.get(), 3, value(VT_BOOL, -1)), S_OK);
    ASSERT_EQ(invokePut(disp.get(), 4, value(VT_I4, 1)), S_OK);
    ASSERT_EQ(invokePut(disp.get(), 5, text("True")), S_OK);
    ASSERT_EQ(invokePut(disp.get(), 8, value(VT_I4, 2)), S_OK);

    // Id 7 reads 700 because bold was set through id 3. The booleans are expected as "-1", since
    // VARIANT_TRUE turns into a number as text, and id 6 was never put, so it keeps its initial 0.
    const struct {
        DISPID id;
        VARTYPE vt;
        const char* expected;  // as text
    } gets[] = {
        {0, VT_BSTR, "Courier New"},
        {2, VT_CY, "12.5"},
        {3, VT_BOOL, "-1"},
        {4, VT_BOOL, "-1"},
        {5, VT_BOOL, "-1"},
        {6, VT_BOOL, "0"},
        {7, VT_I2, "700"},
        {8, VT_I2, "2"},
    };
    for (const auto& g : gets) {
        VARIANT result;
        ASSERT_EQ(invokeGet(disp.get(), g.id, &result), S_OK) << g.id;
        EXPECT_EQ(result.vt, g.vt) << g.id;
        ASSERT_EQ(VariantChangeType(&result, &result, 0, VT_BSTR), S_OK);
        EXPECT_EQ(nuv::Utf8FromBstr(result.bstrVal), g.expected) << g.id;
        VariantClear(&result);
    }
    EXPECT_EQ(describe(font.get()).lfHeight, -17);  // 12.5 pt = 16.67 px

    ASSERT_EQ(invokePut(disp.get(), 7, text("300")), S_OK);
    BOOL bold = TRUE;
    font->get_Bold(&bold);
    EXPECT_EQ(bold, FALSE);

    // There is no argument 99, so the 0 must have been written by Invoke: it is the index of the
    // only argument.
    UINT argErr = 99;
    EXPECT_EQ(invokePut(disp.get(), 7, text("heavy"), &argErr), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(argErr, 0u);
    // The weight is a SHORT, at most 32767, so 40000 fails in conversion, whereas the negative
    // size converts and is refused by the property itself.
    EXPECT_EQ(invokePut(disp.get(), 7, value(VT_I4, 40000)), DISP_E_OVERFLOW);
    EXPECT_EQ(invokePut(disp.get(), 2, value(VT_R8, -1)), E_INVALIDARG);
    EXPECT_EQ(invokePut(disp.get(), 1, value(VT_I4, 1)), DISP_E_MEMBERNOTFOUND);
    VARIANT result;
    EXPECT_EQ(invokeGet(disp.get(), 9, &result), DISP_E_MEMBERNOTFOUND);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    // A put without a value fails on the argument count; the get after it fails because the
    // reserved interface id must be IID_NULL.
    EXPECT_EQ(disp->Invoke(2, IID_NULL, 0, DISPATCH_PROPERTYPUT, &none, nullptr, nullptr, nullptr), DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(disp->Invoke(2, IID_IFont, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr),
              DISP_E_UNKNOWNINTERFACE);

    // Names match without regard to case. An unknown one also sets the id to DISPID_UNKNOWN,
    // replacing the 6 left by the first lookup.
    LPOLESTR names[] = {const_cast<LPOLESTR>(u"strikeTHROUGH")};
    DISPID id = 0;
    ASSERT_EQ(disp->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
    EXPECT_EQ(id, 6);
    names[0] = const_cast<LPOLESTR>(u"Height");
    EXPECT_EQ(disp->GetIDsOfNames(IID_NULL, names, 1, 0, &id), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(id, DISPID_UNKNOWN);
}
