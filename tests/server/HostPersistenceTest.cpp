// Host persistence of the control: the stream layout, round trips through a
// stream, a storage, a file and a property bag, and the inputs that must be
// refused without changing anything.
#include "TestPropertyBag.h"
#include "support/CoCreate.h"

#include "support/HeadlessSite.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <unistd.h>

namespace nuv::test {
namespace {

template <class Iface>
ComPtr<Iface> as(IUnknown* object)
{
    ComPtr<Iface> result;
    EXPECT_EQ(object->QueryInterface(Iface::iid(), result.putVoid()), S_OK);
    return result;
}

ComPtr<IStream> memoryStream()
{
    ComPtr<IStream> stream;
    EXPECT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, stream.put()), S_OK);
    return stream;
}

// Returns void because a fatal gtest assertion can only be used in such a function. A failed seek
// ends this helper, not the test that called it.
void rewind(IStream* stream)
{
    LARGE_INTEGER zero{};
    ASSERT_EQ(stream->Seek(zero, STREAM_SEEK_SET, nullptr), S_OK);
}

// Reads the whole stream whatever its position was, taking the size from Stat and seeking to the
// start. It leaves the position at the end, so a caller that loads from the same stream afterwards
// must rewind it.
std::vector<BYTE> contents(IStream* stream)
{
    STATSTG stat{};
    EXPECT_EQ(stream->Stat(&stat, STATFLAG_NONAME), S_OK);
    std::vector<BYTE> bytes(static_cast<size_t>(stat.cbSize.QuadPart));
    rewind(stream);
    ULONG got = 0;
    EXPECT_EQ(stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &got), S_OK);
    EXPECT_EQ(got, bytes.size());
    return bytes;
}

// The stream comes back rewound, ready for a Load. The bytes may be empty, as they are for the
// first prefix of the truncation test.
ComPtr<IStream> streamOf(const std::vector<BYTE>& bytes)
{
    ComPtr<IStream> stream = memoryStream();
    ULONG put = 0;
    EXPECT_EQ(stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &put), S_OK);
    rewind(stream.get());
    return stream;
}

// The saved bytes stand for the control's whole persistent state, so comparing two such vectors
// shows whether anything changed. The result depends on the site: without a window the font row is
// null, so compare only bytes saved under the same condition.
std::vector<BYTE> savedBytes(IATimeLines* control)
{
    ComPtr<IStream> stream = memoryStream();
    EXPECT_EQ(as<IPersistStreamInit>(control)->Save(stream.get(), TRUE), S_OK);
    return contents(stream.get());
}

// Builds persisted streams byte by byte.
struct Bytes {
    std::vector<BYTE> data;
    Bytes& u8(BYTE v)
    {
        data.push_back(v);
        return *this;
    }
    // Low byte first, and u32 builds on it low half first: the version 0x0700 becomes 00 07 00 00.
    Bytes& u16(uint16_t v) { return u8(static_cast<BYTE>(v)).u8(static_cast<BYTE>(v >> 8)); }
    Bytes& u32(uint32_t v) { return u16(static_cast<uint16_t>(v)).u16(static_cast<uint16_t>(v >> 16)); }
    // A row is a two-byte type code followed by its value, which takes two bytes for a VT_BOOL and
    // four for the other types passed here. VT_I4 with 60 gives 03 00 3C 00 00 00, and VT_BOOL
    // with 0xFFFF gives 0B 00 FF FF.
    Bytes& typed(VARTYPE vt, uint32_t v) { return vt == VT_BOOL ? u16(vt).u16(static_cast<uint16_t>(v)) : u16(vt).u32(v); }
    Bytes& real(double v)
    {
        uint64_t bits;
        // Copying the bits avoids reading a double through an integer pointer, which the aliasing
        // rules forbid.
        std::memcpy(&bits, &v, 8);
        return u16(VT_R8).u32(static_cast<uint32_t>(bits)).u32(static_cast<uint32_t>(bits >> 32));
    }
    Bytes& text(std::u16string_view s)
    {
        // The length counts bytes, not characters, and includes the terminator: "/tmp/restored"
        // has 13 characters, so the length is (13 + 1) * 2 = 28.
        u16(VT_BSTR).u32(static_cast<uint32_t>((s.size() + 1) * 2));
        for (char16_t c : s)
            u16(c);
        return u16(0);
    }
    Bytes& guid(const GUID& g)
    {
        // The first three fields are numbers and go out low byte first, while Data4 is a plain
        // byte array and keeps its order.
        u32(g.Data1).u16(g.Data2).u16(g.Data3);
        for (BYTE b : g.Data4)
            u8(b);
        return *this;
    }
    // A font state after CLSID_StdFont: version, charset, style, weight, size, name.
    Bytes& font(BYTE version, BYTE style, uint16_t weight, uint32_t size, std::string_view name)
    {
        // Unlike a text row, the name is in single bytes, has no terminator and is counted by one
        // byte, so it can be at most 255 bytes long. No type code precedes the class id.
        guid(CLSID_StdFont).u8(version).u16(0).u8(style).u16(weight).u32(size).u8(static_cast<BYTE>(name.size()));
        for (char c : name)
            u8(static_cast<BYTE>(c));
        return *this;
    }
};

// The stream a default control writes without a window (the font is then null).
struct Rows {
    // Each of these functions writes a complete row, type code included, so a test can swap in
    // another type or damaged bytes and leave the rest of the stream well formed.
    std::function<void(Bytes&)> lineHeight = [](Bytes& b) { b.typed(VT_I4, 60); };
    // A null class id is the entire row; no font state follows it.
    std::function<void(Bytes&)> font = [](Bytes& b) { b.guid(CLSID_NULL); };
    std::function<void(Bytes&)> workingDir = [](Bytes& b) { b.text(u"/tmp/restored"); };
    uint32_t version = 0x0700;

    std::vector<BYTE> build() const
    {
        // The stream carries no property names, so a row is known only by its place. The order
        // here has to match the control's: moving a row would make the bytes mean a different
        // property. The version and the two extents are bare numbers without type codes.
        Bytes b;
        b.u32(version).u32(5080).u32(5080);
        lineHeight(b);
        // True is written as 0xFFFF, the 16-bit VARIANT_TRUE. MaxPos comes before MinPos. The
        // colours with the high bit set are system colours and are stored as such, not as the RGB
        // value they stand for.
        b.typed(VT_BOOL, 0xFFFF).typed(VT_UI4, 0x80000010).typed(VT_I4, bsLowered).typed(VT_I4, 1000000).typed(VT_I4, 0);
        font(b);
        b.typed(VT_UI4, RGB(0, 128, 0)).typed(VT_UI4, RGB(192, 0, 0)).typed(VT_UI4, RGB(255, 128, 0));
        b.typed(VT_I4, csDot).typed(VT_UI4, 0x8000000F).typed(VT_I4, scsScale).real(48000.0);
        workingDir(b);
        b.typed(VT_I4, 6).typed(VT_BOOL, 0).typed(VT_BOOL, 0).typed(VT_I4, mdUp);
        return b.data;
    }
};

class HostPersistenceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        original = coCreate<IATimeLines>(CLSID_CATimeLines);
        restored = coCreate<IATimeLines>(CLSID_CATimeLines);
        ASSERT_TRUE(original && restored);
        // Taken before any site is attached, so this baseline contains the null font row that Rows
        // writes too.
        defaults = savedBytes(restored.get());
    }
    // Tests that follow the font through a round trip need this, because a control without a
    // window saves no font.
    void attachSites()
    {
        as<INuvInPlaceControl>(original.get())->SetSite(&originalSite);
        as<INuvInPlaceControl>(restored.get())->SetSite(&restoredSite);
    }
    void TearDown() override
    {
        // Members are destroyed in reverse order, the sites before the controls, so the controls
        // must let go of them here. This also runs for tests that never attached a site or have
        // already detached one.
        as<INuvInPlaceControl>(original.get())->SetSite(nullptr);
        as<INuvInPlaceControl>(restored.get())->SetSite(nullptr);
    }
    // Non-default values in every row.
    void changeEveryRow()
    {
        SIZEL extent{1234, 567};
        ASSERT_EQ(as<IOleObjectExtent>(original.get())->SetExtent(DVASPECT_CONTENT, &extent), S_OK);
        original->put_LineHeight(33);
        original->put_CheckBoxes(VARIANT_FALSE);
        original->put_BorderColor(RGB(1, 2, 3));
        original->put_BorderStyle(bsRaised);
        original->put_MaxPos(500000);
        original->put_MinPos(100);
        // Weight 700 is read back as bold, and strikeout is set while underline is not, so a
        // mix-up of neighbouring style flags would show. The size 90000 is 9 points.
        FONTDESC desc{sizeof(FONTDESC), const_cast<LPOLESTR>(u"Tahoma"), {}, 700, 0, TRUE, FALSE, TRUE};
        desc.cySize.int64 = 90000;
        ComPtr<IFontDisp> font;
        ASSERT_EQ(OleCreateFontIndirect(&desc, IID_IFontDisp, font.putVoid()), S_OK);
        original->putref_CaptionFont(font.get());
        original->put_CursorColor(RGB(4, 5, 6));
        original->put_MarkerColor(RGB(7, 8, 9));
        // A system colour index, which must come back as it is and not translated to RGB.
        original->put_SelCursorColor(0x80000005);
        original->put_CursorStyle(csSolid);
        original->put_BackColor(RGB(10, 11, 12));
        original->put_CursorType(scsFull);
        original->put_RecalcFramerate(44100.0);
        original->put_WorkingDir(Bstr("/tmp/host-persisted").get());
        original->put_Chamfer(3);
        original->put_Superposition(VARIANT_TRUE);
        original->put_Gradient(VARIANT_TRUE);
        original->put_NumberPosition(mdDown);
    }
    // The expected values repeat those in changeEveryRow, so the two have to be changed together.
    // A new property needs a line in both, and a row in Rows::build.
    void expectEveryRowRestored()
    {
        SIZEL extent{};
        as<IOleObjectExtent>(restored.get())->GetExtent(DVASPECT_CONTENT, &extent);
        EXPECT_EQ(extent.cx, 1234);
        EXPECT_EQ(extent.cy, 567);
        LONG l = 0;
        restored->get_LineHeight(&l); EXPECT_EQ(l, 33);
        VARIANT_BOOL b = 0;
        restored->get_CheckBoxes(&b); EXPECT_EQ(b, VARIANT_FALSE);
        OLE_COLOR c = 0;
        restored->get_BorderColor(&c); EXPECT_EQ(c, RGB(1, 2, 3));
        BorderStyle style{};
        restored->get_BorderStyle(&style); EXPECT_EQ(style, bsRaised);
        restored->get_MaxPos(&l); EXPECT_EQ(l, 500000);
        restored->get_MinPos(&l); EXPECT_EQ(l, 100);
        ComPtr<IFontDisp> fontDisp;
        ASSERT_EQ(restored->get_CaptionFont(fontDisp.put()), S_OK);
        // A control may succeed and still hand out no font; stopping here keeps the next line from
        // querying a null pointer.
        ASSERT_TRUE(fontDisp);
        ComPtr<IFont> font = as<IFont>(fontDisp.get());
        BSTR name = nullptr;
        font->get_Name(&name);
        EXPECT_EQ(Bstr::adopt(name).utf8(), "Tahoma");
        CY size{};
        font->get_Size(&size); EXPECT_EQ(size.int64, 90000);
        BOOL flag = FALSE;
        font->get_Bold(&flag); EXPECT_TRUE(flag);
        font->get_Italic(&flag); EXPECT_TRUE(flag);
        font->get_Strikethrough(&flag); EXPECT_TRUE(flag);
        restored->get_CursorColor(&c); EXPECT_EQ(c, RGB(4, 5, 6));
        restored->get_MarkerColor(&c); EXPECT_EQ(c, RGB(7, 8, 9));
        restored->get_SelCursorColor(&c); EXPECT_EQ(c, 0x80000005u);
        CursorStyle cursorStyle{};
        restored->get_CursorStyle(&cursorStyle); EXPECT_EQ(cursorStyle, csSolid);
        restored->get_BackColor(&c); EXPECT_EQ(c, RGB(10, 11, 12));
        CursorType cursorType{};
        restored->get_CursorType(&cursorType); EXPECT_EQ(cursorType, scsFull);
        double rate = 0;
        restored->get_RecalcFramerate(&rate); EXPECT_EQ(rate, 44100.0);
        BSTR dir = nullptr;
        restored->get_WorkingDir(&dir);
        EXPECT_EQ(Bstr::adopt(dir).utf8(), "/tmp/host-persisted");
        restored->get_Chamfer(&l); EXPECT_EQ(l, 3);
        restored->get_Superposition(&b); EXPECT_EQ(b, VARIANT_TRUE);
        restored->get_Gradient(&b); EXPECT_EQ(b, VARIANT_TRUE);
        ModeDraw mode{};
        restored->get_NumberPosition(&mode); EXPECT_EQ(mode, mdDown);
    }
    // Valid only while the restored control has no site, since the baseline was saved without one.
    // It covers every row at once, so it also catches a load that applied some rows before it
    // failed.
    void expectUnchanged() { EXPECT_EQ(savedBytes(restored.get()), defaults); }

    ComPtr<IATimeLines> original, restored;
    HeadlessSite originalSite, restoredSite;
    std::vector<BYTE> defaults;
};

TEST_F(HostPersistenceTest, DefaultStreamHasTheTableLayout)
{
    Rows rows;
    BSTR dir = nullptr;
    restored->get_WorkingDir(&dir);
    // Copied by its stored length, then freed, since the getter's string belongs to the caller.
    // The default folder is read from the control and not written into the test, so the comparison
    // checks how the row is encoded and not which folder it names.
    const std::u16string workingDir(dir, SysStringLen(dir));
    SysFreeString(dir);
    rows.workingDir = [&](Bytes& b) { b.text(workingDir); };
    EXPECT_EQ(defaults, rows.build());
}

TEST_F(HostPersistenceTest, StreamRoundTripRestoresEveryRow)
{
    attachSites();
    changeEveryRow();
    ComPtr<IStream> stream = memoryStream();
    ASSERT_EQ(as<IPersistStreamInit>(original.get())->Save(stream.get(), TRUE), S_OK);
    ULARGE_INTEGER size{};
    // GetSizeMax may by contract be an upper bound, but here it has to equal the bytes written, so
    // it must follow the variable lengths of the font name and the folder.
    ASSERT_EQ(as<IPersistStreamInit>(original.get())->GetSizeMax(&size), S_OK);
    EXPECT_EQ(size.QuadPart, contents(stream.get()).size());
    // Reading the contents for the size check left the position at the end.
    rewind(stream.get());
    ASSERT_EQ(as<IPersistStreamInit>(restored.get())->Load(stream.get()), S_OK);
    expectEveryRowRestored();
}

TEST_F(HostPersistenceTest, RestoreGoesThroughThePropertyAccessors)
{
    Rows rows;
    rows.lineHeight = [](Bytes& b) { b.typed(VT_I4, 5); };  // the put clamps to 10
    // A value that decodes but lies outside the property's limits is no error: the load succeeds
    // and the accessor adjusts it. Compare the malformed rows further down, where a number that
    // cannot fit the type fails the load.
    ASSERT_EQ(as<IPersistStreamInit>(restored.get())->Load(streamOf(rows.build()).get()), S_OK);
    LONG height = 0;
    restored->get_LineHeight(&height);
    EXPECT_EQ(height, 10);
    BSTR dir = nullptr;
    restored->get_WorkingDir(&dir);
    EXPECT_EQ(Bstr::adopt(dir).utf8(), "/tmp/restored");  // stored only: the folder need not exist
}

TEST_F(HostPersistenceTest, NewerVersionIsRefusedBeforeAnythingChanges)
{
    Rows rows;
    rows.version = 0x0701;
    // A valid height that differs from the default of 60, so it would show up in the saved bytes
    // if rows were applied before the version was checked.
    rows.lineHeight = [](Bytes& b) { b.typed(VT_I4, 99); };
    EXPECT_EQ(as<IPersistStreamInit>(restored.get())->Load(streamOf(rows.build()).get()), E_FAIL);
    expectUnchanged();
    rows.version = 0x0600;  // older versions are read
    EXPECT_EQ(as<IPersistStreamInit>(restored.get())->Load(streamOf(rows.build()).get()), S_OK);
}

TEST_F(HostPersistenceTest, EveryTruncatedStreamIsRefusedAndChangesNothing)
{
    attachSites();
    changeEveryRow();
    // The bytes come from the changed control, so even a short prefix holds values that differ
    // from the defaults and would reveal a partial load.
    const std::vector<BYTE> full = savedBytes(original.get());
    for (size_t length = 0; length < full.size(); ++length) {
        const std::vector<BYTE> prefix(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(length));
        // Only failure is required, not a particular code, because the cut falls anywhere: in the
        // version, inside a type code or in the middle of the font.
        EXPECT_TRUE(FAILED(as<IPersistStreamInit>(restored.get())->Load(streamOf(prefix).get()))) << length;
    }
    // With its site the control would save its font and could not match the baseline. One
    // comparison after the loop is enough, as no load in between succeeds and could cover up a
    // change.
    as<INuvInPlaceControl>(restored.get())->SetSite(nullptr);
    expectUnchanged();
}

TEST_F(HostPersistenceTest, MalformedStreamsAreRefusedAndChangeNothing)
{
    using Row = std::function<void(Bytes&)>;
    struct Case {
        const char* name;
        Row lineHeight, font, workingDir;
        HRESULT expected;
    };
    // An empty function, which tests as false in the loop below and leaves the default row in
    // place.
    const Row keep;
    // Each case spoils one row, so the error can be traced to it. A row's stored type may differ
    // from the property's if it converts: the text "tall" is well formed but no number, hence a
    // type mismatch, while 1e300 is a number too large for the property, hence an overflow. The
    // odd string does supply its 3 bytes, so only the odd length is wrong. The unterminated one
    // counts 2 bytes, just the "a", leaving no room for the final zero. In the bad UTF-8 name, C3
    // opens a two-byte sequence that "(" cannot finish.
    const Case cases[] = {
        {"unknown type code", [](Bytes& b) { b.u16(0x00FF).u32(1); }, keep, keep, DISP_E_BADVARTYPE},
        {"array type code", [](Bytes& b) { b.u16(VT_ARRAY | VT_I4).u32(1); }, keep, keep, DISP_E_BADVARTYPE},
        {"string for a number", [](Bytes& b) { b.text(u"tall"); }, keep, keep, DISP_E_TYPEMISMATCH},
        {"number out of range", [](Bytes& b) { b.real(1e300); }, keep, keep, DISP_E_OVERFLOW},
        {"string length past the end", keep, keep, [](Bytes& b) { b.u16(VT_BSTR).u32(0x7FFFFFF0).u16(u'a'); },
         STG_E_READFAULT},
        {"odd string length", keep, keep, [](Bytes& b) { b.u16(VT_BSTR).u32(3).u16(u'a').u8(0); }, STG_E_READFAULT},
        {"string without terminator", keep, keep, [](Bytes& b) { b.u16(VT_BSTR).u32(2).u16(u'a'); }, STG_E_READFAULT},
        {"font of another class", keep, [](Bytes& b) { b.guid(CLSID_CATimeLines); }, keep, CLASS_E_CLASSNOTAVAILABLE},
        {"font version", keep, [](Bytes& b) { b.font(9, 0, 400, 80000, "Tahoma"); }, keep, STG_E_READFAULT},
        {"font style bits", keep, [](Bytes& b) { b.font(1, 0x80, 400, 80000, "Tahoma"); }, keep, STG_E_READFAULT},
        {"font weight", keep, [](Bytes& b) { b.font(1, 0, 5000, 80000, "Tahoma"); }, keep, STG_E_READFAULT},
        {"font size", keep, [](Bytes& b) { b.font(1, 0, 400, 0xFFFFFFFF, "Tahoma"); }, keep, STG_E_READFAULT},
        {"font without a name", keep, [](Bytes& b) { b.font(1, 0, 400, 80000, ""); }, keep, STG_E_READFAULT},
        {"font name not UTF-8", keep, [](Bytes& b) { b.font(1, 0, 400, 80000, "\xC3("); }, keep, STG_E_READFAULT},
        {"font name past the end", keep,
         [](Bytes& b) { b.guid(CLSID_StdFont).u8(1).u16(0).u8(0).u16(400).u32(80000).u8(60).u8('T'); }, keep,
         STG_E_READFAULT},
    };
    for (const Case& c : cases) {
        Rows rows;
        if (c.lineHeight)
            rows.lineHeight = c.lineHeight;
        if (c.font)
            rows.font = c.font;
        if (c.workingDir)
            rows.workingDir = c.workingDir;
        EXPECT_EQ(as<IPersistStreamInit>(restored.get())->Load(streamOf(rows.build()).get()), c.expected) << c.name;
        // Checked after every case, so each one also starts from the default state.
        expectUnchanged();
    }
    // A well-formed font row is taken.
    Rows rows;
    // Shows that the builder's font layout is the accepted one, so the refusals above come from
    // the spoiled field alone. It runs last because it changes the control.
    rows.font = [](Bytes& b) { b.font(1, 0x02, 700, 120000, "DejaVu Sans"); };
    EXPECT_EQ(as<IPersistStreamInit>(restored.get())->Load(streamOf(rows.build()).get()), S_OK);
}

TEST_F(HostPersistenceTest, StorageKeepsTheStateInItsContentsStream)
{
    attachSites();
    changeEveryRow();
    ComPtr<IStorage> storage;
    ASSERT_EQ(StgCreateDocfile(nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE, 0, storage.put()), S_OK);
    ASSERT_EQ(as<IPersistStorage>(original.get())->Save(storage.get(), TRUE), S_OK);
    // Save puts the control in a state where it must not write to its storage until SaveCompleted
    // is called; null tells it that it has not been given a new one.
    ASSERT_EQ(as<IPersistStorage>(original.get())->SaveCompleted(nullptr), S_OK);
    ComPtr<IStream> contentsStream;
    ASSERT_EQ(storage->OpenStream(u"Contents", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, contentsStream.put()),
              S_OK);
    // The storage adds no format of its own: the stream named "Contents" holds the same bytes as a
    // plain stream save.
    EXPECT_EQ(contents(contentsStream.get()), savedBytes(original.get()));
    ASSERT_EQ(as<IPersistStorage>(restored.get())->Load(storage.get()), S_OK);
    expectEveryRowRestored();

    ComPtr<IStorage> empty;
    // A storage that was never saved to has no "Contents" stream, and Load passes on that error.
    ASSERT_EQ(StgCreateDocfile(nullptr, STGM_READWRITE, 0, empty.put()), S_OK);
    EXPECT_EQ(as<IPersistStorage>(restored.get())->Load(empty.get()), STG_E_FILENOTFOUND);
}

TEST_F(HostPersistenceTest, FileStreamRoundTripAndMissingFiles)
{
    attachSites();
    changeEveryRow();
    // The process id keeps test runs that share the temporary folder from overwriting each other's
    // files.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("nuv-host-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::u16string path = Utf16FromUtf8((folder / "control.bin").string());
    {
        ComPtr<IStream> file;
        ASSERT_EQ(SHCreateStreamOnFileEx(path.c_str(), STGM_WRITE | STGM_CREATE, 0, TRUE, nullptr, file.put()), S_OK);
        ASSERT_EQ(as<IPersistStreamInit>(original.get())->Save(file.get(), TRUE), S_OK);
    }  // the last release writes the file
    ComPtr<IStream> file;
    ASSERT_EQ(SHCreateStreamOnFileEx(path.c_str(), STGM_READ, 0, FALSE, nullptr, file.put()), S_OK);
    ASSERT_EQ(as<IPersistStreamInit>(restored.get())->Load(file.get()), S_OK);
    expectEveryRowRestored();
    // The stream was opened for reading only, so the write is refused.
    EXPECT_EQ(file->Write("x", 1, nullptr), STG_E_ACCESSDENIED);

    ComPtr<IStream> missing;
    const std::u16string absent = Utf16FromUtf8((folder / "absent.bin").string());
    EXPECT_EQ(SHCreateStreamOnFileEx(absent.c_str(), STGM_READ, 0, FALSE, nullptr, missing.put()), STG_E_FILENOTFOUND);
    const std::u16string noFolder = Utf16FromUtf8((folder / "no" / "such.bin").string());
    // Asking for creation makes the file but not its parent folders.
    EXPECT_EQ(SHCreateStreamOnFileEx(noFolder.c_str(), STGM_WRITE, 0, TRUE, nullptr, missing.put()), STG_E_FILENOTFOUND);
    std::filesystem::remove_all(folder);
}

TEST_F(HostPersistenceTest, PropertyBagRoundTripUsesTheTableNames)
{
    attachSites();
    changeEveryRow();
    TestPropertyBag bag;
    ASSERT_EQ(as<IPersistPropertyBag>(original.get())->Save(&bag, TRUE, TRUE), S_OK);
    // The same order as the rows of the stream, without the version, which the bag does not hold.
    // These names are what saved bags depend on: Load skips a name it does not find, so a renamed
    // property would silently lose its old value.
    const std::vector<std::u16string> expected = {
        u"_cx", u"_cy", u"LineHeight", u"CheckBoxes", u"BorderColor", u"BorderStyle", u"MaxPos", u"MinPos",
        u"CaptionFont", u"CursorColor", u"MarkerColor", u"SelCursorColor", u"CursorStyle", u"BackColor",
        u"CursorType", u"RecalcFramerate", u"WorkingDir", u"Chamfer", u"Superposition", u"Gradient",
        u"NumberPosition"};
    EXPECT_EQ(bag.names(), expected);
    const VARIANT* font = bag.find(u"CaptionFont");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->vt, VT_DISPATCH);  // a nested object
    EXPECT_EQ(bag.find(u"_cx")->vt, VT_UI4);
    ASSERT_EQ(as<IPersistPropertyBag>(restored.get())->Load(&bag, nullptr), S_OK);
    expectEveryRowRestored();
}

TEST_F(HostPersistenceTest, PropertyBagSkipsMissingNames)
{
    TestPropertyBag bag;
    VARIANT height{};
    height.vt = VT_BSTR;  // a text bag's value: converted to the property's type
    height.bstrVal = SysAllocString(u"20");
    bag.set(u"LineHeight", height);
    ASSERT_EQ(as<IPersistPropertyBag>(restored.get())->Load(&bag, nullptr), S_OK);
    LONG value = 0;
    restored->get_LineHeight(&value);
    EXPECT_EQ(value, 20);
    // Chamfer is not in the bag, so it keeps its default of 6 and the load still succeeds.
    LONG chamfer = 0;
    restored->get_Chamfer(&chamfer);
    EXPECT_EQ(chamfer, 6);
}

TEST_F(HostPersistenceTest, PropertyBagWithWrongTypesChangesNothingAndLogs)
{
    ComPtr<IATimeLine> line;
    // This provides an object that has IDispatch but is no font. Deleting it from the control
    // leaves it alive through the ComPtr, and the baseline is then saved again so that it reflects
    // the control just before the loads.
    ASSERT_EQ(restored->Add(line.put()), S_OK);
    restored->Delete(0);
    defaults = savedBytes(restored.get());
    struct Case {
        const char16_t* name;
        VARIANT value;
    };
    VARIANT text{};
    text.vt = VT_BSTR;
    text.bstrVal = SysAllocString(u"square");
    VARIANT number{};
    number.vt = VT_I4;
    number.lVal = 3;
    VARIANT notFont{};
    notFont.vt = VT_DISPATCH;
    notFont.pdispVal = line.get();
    // The VARIANT holds a raw pointer, so it needs a reference of its own for the VariantClear at
    // the end to release.
    line->AddRef();
    // A text that is no number, a number where an object belongs, and an object of the wrong kind.
    // The array copies the VARIANTs bit by bit without owning anything; only the originals are
    // cleared.
    const Case cases[] = {{u"Chamfer", text}, {u"CaptionFont", number}, {u"CaptionFont", notFont}};
    for (const Case& c : cases) {
        TestPropertyBag bag;
        VARIANT height{};
        height.vt = VT_I4;
        height.lVal = 20;
        bag.set(u"LineHeight", height);  // a row before the bad one
        VARIANT copy;
        VariantInit(&copy);
        // Gives each bag a string or object reference of its own, so that the value in the table
        // stays usable and is released once, through its original.
        VariantCopy(&copy, &c.value);
        bag.set(c.name, copy);
        TestErrorLog log;
        EXPECT_EQ(as<IPersistPropertyBag>(restored.get())->Load(&bag, &log), DISP_E_TYPEMISMATCH);
        ASSERT_EQ(log.errors.size(), 1u);
        // The log names the property at fault, and the valid LineHeight before it must leave no
        // trace in the control.
        EXPECT_EQ(log.errors[0].first, c.name);
        expectUnchanged();
    }
    VariantClear(&text);
    VariantClear(&notFont);
}

TEST_F(HostPersistenceTest, ControlNamesTheStockPagesOnceEach)
{
    CAUUID pages{};
    ASSERT_EQ(as<ISpecifyPropertyPages>(restored.get())->GetPages(&pages), S_OK);
    // The control has five colour properties, yet the colour page is listed once. The count is
    // asserted first because the next lines index the array.
    ASSERT_EQ(pages.cElems, 2u);
    EXPECT_EQ(pages.pElems[0], CLSID_StockColorPage);
    EXPECT_EQ(pages.pElems[1], CLSID_StockFontPage);
    // The callee allocates the array and the caller has to free it with the COM allocator.
    CoTaskMemFree(pages.pElems);

    CLSID clsid{};
    ASSERT_EQ(as<IPersist>(restored.get())->GetClassID(&clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_CATimeLines);
    EXPECT_EQ(as<IPersistStreamInit>(restored.get())->InitNew(), S_OK);
}

}  // namespace
}  // namespace nuv::test
