// The font object persists itself: in a stream (as the control's stream
// embeds it) and in a property bag, so a host can save the nested font of
// the control's bag in a form of its own.
#include "TestPropertyBag.h"
#include "support/CoCreate.h"

#include "support/HeadlessSite.h"

#include <gtest/gtest.h>

namespace nuv::test {
namespace {

// The size is a CY, which counts ten-thousandths, so 115000 is 11.5 points. Charset 2 and the
// underline are fixed here, which makes every font from this helper carry them into the
// comparisons.
ComPtr<IFont> makeFont(const char16_t* name, LONGLONG size, SHORT weight, bool italic)
{
    // FONTDESC wants a non-const name, hence the cast. The size is left empty in the initializer
    // and set through int64 on the next line because CY is a union.
    FONTDESC desc{sizeof(FONTDESC), const_cast<LPOLESTR>(name), {}, weight, 2, italic, TRUE, FALSE};
    desc.cySize.int64 = size;
    ComPtr<IFont> font;
    EXPECT_EQ(OleCreateFontIndirect(&desc, IID_IFont, font.putVoid()), S_OK);
    return font;
}

// A failed query is reported but does not stop the test; the caller then gets a null pointer.
template <class Iface>
ComPtr<Iface> as(IUnknown* object)
{
    ComPtr<Iface> result;
    EXPECT_EQ(object->QueryInterface(Iface::iid(), result.putVoid()), S_OK);
    return result;
}

TEST(FontPersistence, StreamAndBagRoundTrips)
{
    ComPtr<IFont> original = makeFont(u"DejaVu Sans", 115000, 700, true);
    ComPtr<IStream> stream;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, stream.put()), S_OK);
    ComPtr<IPersistStream> persist = as<IPersistStream>(original.get());
    CLSID clsid{};
    ASSERT_EQ(persist->GetClassID(&clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_StdFont);
    ASSERT_EQ(persist->Save(stream.get(), TRUE), S_OK);
    LARGE_INTEGER zero{};
    // Save leaves the position behind the written bytes, and Load reads from the current position.
    stream->Seek(zero, STREAM_SEEK_SET, nullptr);
    ComPtr<IFont> fromStream = coCreate<IFont>(CLSID_StdFont);
    ASSERT_EQ(as<IPersistStream>(fromStream.get())->Load(stream.get()), S_OK);
    EXPECT_EQ(fromStream->IsEqual(original.get()), S_OK);

    TestPropertyBag bag;
    ASSERT_EQ(as<IPersistPropertyBag>(original.get())->Save(&bag, TRUE, TRUE), S_OK);
    // The vectors are compared element by element, so the order of the names counts as well as
    // their spelling.
    EXPECT_EQ(bag.names(), (std::vector<std::u16string>{u"Name", u"Size", u"Charset", u"Weight", u"Underline",
                                                        u"Italic", u"Strikethrough"}));
    ComPtr<IFont> fromBag = coCreate<IFont>(CLSID_StdFont);
    ASSERT_EQ(as<IPersistPropertyBag>(fromBag.get())->Load(&bag, nullptr), S_OK);
    EXPECT_EQ(fromBag->IsEqual(original.get()), S_OK);
}

TEST(FontPersistence, BagWithWrongTypesChangesNothing)
{
    // The clone is a separate font, so it still shows the old state if Load alters the first one.
    ComPtr<IFont> font = makeFont(u"Tahoma", 80000, 400, false);
    ComPtr<IFont> before;
    ASSERT_EQ(font->Clone(before.put()), S_OK);
    TestPropertyBag bag;
    // The name is acceptable on its own and only the weight cannot become a number. Load therefore
    // has to check every value before it applies one, or the font would already be called "Other"
    // when the weight fails.
    VARIANT name{};
    name.vt = VT_BSTR;
    name.bstrVal = SysAllocString(u"Other");
    bag.set(u"Name", name);
    VARIANT weight{};
    weight.vt = VT_BSTR;
    weight.bstrVal = SysAllocString(u"heavy");
    bag.set(u"Weight", weight);
    EXPECT_EQ(as<IPersistPropertyBag>(font.get())->Load(&bag, nullptr), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(font->IsEqual(before.get()), S_OK);
}

// A host that keeps the control's bag as text saves the nested font through
// the font's own bag persistence and rebuilds it for the load.
void saveAndRestoreTheNestedFont();

TEST(FontPersistence, HostSavesTheControlsNestedFont)
{
    // The round trip has a function of its own so that its locals, the bags and the controls among
    // them, are destroyed before the module is asked whether it can unload.
    saveAndRestoreTheNestedFont();
    EXPECT_EQ(DllCanUnloadNow(), S_OK);  // no object of the round trip is left alive
}

void saveAndRestoreTheNestedFont()
{
    auto control = coCreate<IATimeLines>(CLSID_CATimeLines);
    ComPtr<IFont> chosen = makeFont(u"DejaVu Sans Mono", 100000, 400, true);
    control->putref_CaptionFont(as<IFontDisp>(chosen.get()).get());
    TestPropertyBag bag;
    VARIANT font{};
    font.vt = VT_DISPATCH;
    // detach gives up the ComPtr's reference without releasing it, so the reference now travels
    // with the VARIANT.
    font.pdispVal = as<IDispatch>(chosen.get()).detach();
    bag.set(u"CaptionFont", font);  // what the control writes when it has a window
    // The first bag holds a live font object, which has no text form. This second bag receives the
    // font's plain values instead, and the rebuilt font is made from those alone.
    TestPropertyBag fontText;
    ComPtr<IUnknown> nested(bag.find(u"CaptionFont")->pdispVal);
    ASSERT_EQ(as<IPersistPropertyBag>(nested.get())->Save(&fontText, TRUE, TRUE), S_OK);

    ComPtr<IFont> rebuilt = coCreate<IFont>(CLSID_StdFont);
    ASSERT_EQ(as<IPersistPropertyBag>(rebuilt.get())->Load(&fontText, nullptr), S_OK);
    TestPropertyBag restoredBag;
    VARIANT restoredFont{};
    restoredFont.vt = VT_DISPATCH;
    restoredFont.pdispVal = as<IDispatch>(rebuilt.get()).detach();
    restoredBag.set(u"CaptionFont", restoredFont);
    auto restored = coCreate<IATimeLines>(CLSID_CATimeLines);
    ASSERT_EQ(as<IPersistPropertyBag>(restored.get())->Load(&restoredBag, nullptr), S_OK);
    HeadlessSite site;
    as<INuvInPlaceControl>(restored.get())->SetSite(&site);
    ComPtr<IFontDisp> shown;
    ASSERT_EQ(restored->get_CaptionFont(shown.put()), S_OK);
    // The caller owns the string that get_Name returns; Bstr::adopt takes charge of it in the
    // comparison.
    BSTR face = nullptr;
    as<IFont>(shown.get())->get_Name(&face);
    EXPECT_EQ(Bstr::adopt(face).utf8(), "DejaVu Sans Mono");
    BOOL italic = FALSE;
    as<IFont>(shown.get())->get_Italic(&italic);
    EXPECT_TRUE(italic);
    // The site is declared after the restored control and so is destroyed before it; the control
    // has to be detached first.
    as<INuvInPlaceControl>(restored.get())->SetSite(nullptr);
}

}  // namespace
}  // namespace nuv::test
