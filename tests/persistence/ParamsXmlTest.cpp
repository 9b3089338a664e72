/*
 * Checks how Param elements become VARIANTs and how a parameter list becomes XML. Most tests wrap
 * one element in a selection document, run it through DocumentReader and let readParam convert the
 * resulting record. Scalars are compared with fixed values or with the platform's own variant
 * conversion; arrays are built from Dim, Base64 Bounds and Base64 data, with attention to sizes
 * the document cannot justify. The last test goes the other way, writing a list, and then reads a
 * whole list back.
 */
#include "persistence/Base64.h"
#include "persistence/DocumentReader.h"
#include "persistence/ParamsXml.h"

#include <nuv/BstrUtf8.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace nuv::persistence {
namespace {

// The value a single Param element of a selection's Params reads as.
struct ReadValue {
    // Owned here and cleared by the destructor. Copying is deleted because two copies would free
    // the same string or array twice. The reader is gone when the constructor returns, so the
    // tests see only what the VARIANT itself holds.
    VARIANT value;
    explicit ReadValue(const std::string& paramXml)
    {
        DocumentReader reader;
        EXPECT_TRUE(reader.read("<Selection><Params>" + paramXml + "</Params></Selection>", DocumentKind::kSelection))
            << paramXml;
        // Comes before the size check, so the destructor clears a valid VT_EMPTY even when there
        // is no single Param to read.
        VariantInit(&value);
        if (reader.records().params.size() == 1)
            readParam(reader.records().params[0], &value);
        else
            ADD_FAILURE() << paramXml;
    }
    ~ReadValue() { VariantClear(&value); }
    ReadValue(const ReadValue&) = delete;
    ReadValue& operator=(const ReadValue&) = delete;
};

// Builds the Bounds text: for each dimension, in the order given, a 32-bit element count and then
// a 32-bit lower bound, both low byte first. {{5, 0}} gives 05 00 00 00 00 00 00 00, which is
// "BQAAAAAAAAA=".
std::string bounds(std::initializer_list<std::pair<uint32_t, int32_t>> dims)
{
    std::vector<uint8_t> bytes;
    for (auto [count, lower] : dims) {
        for (int b = 0; b < 4; ++b)
            bytes.push_back(static_cast<uint8_t>(count >> (8 * b)));
        // The cast to unsigned turns a lower bound of -1 into 0xFFFFFFFF, so it is stored as four
        // FF bytes.
        for (int b = 0; b < 4; ++b)
            bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(lower) >> (8 * b)));
    }
    return base64Encode(bytes.data(), bytes.size());
}

// Dim is passed as text so that tests can also give values that are not numbers. Type is the plain
// decimal VARTYPE: 8209 is 0x2000 (VT_ARRAY) + 17 (VT_UI1).
std::string arrayParam(int type, const std::string& dim, const std::string& boundsText, const std::string& data = "")
{
    return "<Param Type=\"" + std::to_string(type) + "\" Dim=\"" + dim + "\" Bounds=\"" + boundsText + "\">" + data +
           "</Param>";
}

TEST(ParamsXml, ScalarsConvertToTheirTypeOrStayStrings)
{
    {
        // Without a Type the element's text is dropped, not kept as a string.
        ReadValue r("<Param>7</Param>");
        EXPECT_EQ(r.value.vt, VT_EMPTY);
    }
    {
        ReadValue r("<Param Type=\"3\">7</Param>");
        ASSERT_EQ(r.value.vt, VT_I4);
        EXPECT_EQ(r.value.lVal, 7);
    }
    {
        ReadValue r("<Param Type=\"8\">a &amp; b</Param>");
        ASSERT_EQ(r.value.vt, VT_BSTR);
        EXPECT_EQ(Utf8FromBstr(r.value.bstrVal), "a & b");
    }
    {
        ReadValue r("<Param Type=\"11\">-1</Param>");
        ASSERT_EQ(r.value.vt, VT_BOOL);
        EXPECT_EQ(r.value.boolVal, VARIANT_TRUE);
    }
    {
        ReadValue r("<Param Type=\"5\">29.97</Param>");
        ASSERT_EQ(r.value.vt, VT_R8);
        EXPECT_DOUBLE_EQ(r.value.dblVal, 29.97);
    }
    {
        // No conversion to an interface: the text stays a string.
        ReadValue r("<Param Type=\"9\">object</Param>");
        ASSERT_EQ(r.value.vt, VT_BSTR);
        EXPECT_EQ(Utf8FromBstr(r.value.bstrVal), "object");
    }
    {
        ReadValue r("<Param Type=\"3\">seven</Param>");
        ASSERT_EQ(r.value.vt, VT_BSTR);
    }
}

// Long and double texts are read without a string in between where that
// is exact; every text must still give what the variant conversion gives.
TEST(ParamsXml, NumbersReadAsTheVariantConversionReadsThem)
{
    const char* texts[] = {
        "0", "-0", "7", "-7", "007", "123456789", "-123456789", "2147483647", "-2147483648", "2147483648",
        "9999999999", "123456789012345", "1234567890123456789", "99999999999999999999", "0.5", "-0.0", "29.97",
        "1.5e3", "1E-3", "2.5", "-2.5", "1e400", "-1e400", "1e-400", "4.9e-324", "1.7976931348623157e308", "5.",
        ".5", "-", "", " 5", "5 ", "+5", "0x10", "1e", "1e+", "inf", "NaN", "1,5",
    };
    for (VARTYPE type : {VARTYPE(VT_I4), VARTYPE(VT_R8)}) {
        for (const char* text : texts) {
            SCOPED_TRACE(std::string(text) + " as type " + std::to_string(type));
            VARIANT source;
            VariantInit(&source);
            source.vt = VT_BSTR;
            source.bstrVal = BstrFromUtf8(text);
            VARIANT expected;
            VariantInit(&expected);
            // The expected result is computed here, not written down, so the shortcut for numbers
            // is held to whatever the conversion does with each text, including whether it refuses
            // it.
            const bool converts = SUCCEEDED(VariantChangeType(&expected, &source, 0, type));
            // The text goes into the element unescaped, so an entry added to the list must not
            // contain "<" or "&".
            ReadValue r("<Param Type=\"" + std::to_string(type) + "\">" + text + "</Param>");
            if (!converts) {
                ASSERT_EQ(r.value.vt, VT_BSTR);
                EXPECT_EQ(Utf8FromBstr(r.value.bstrVal), text);
            } else if (type == VT_I4) {
                ASSERT_EQ(r.value.vt, VT_I4);
                EXPECT_EQ(r.value.lVal, expected.lVal);
            } else {
                ASSERT_EQ(r.value.vt, VT_R8);
                // Compares bytes because == would accept 0.0 for "-0.0".
                EXPECT_EQ(std::memcmp(&r.value.dblVal, &expected.dblVal, sizeof(double)), 0)
                    << r.value.dblVal << " vs " << expected.dblVal;
            }
            VariantClear(&expected);
            VariantClear(&source);
        }
    }
}

TEST(ParamsXml, ArraysTakeTheirBoundsAndData)
{
    {
        ReadValue r(arrayParam(8209, "1", "BQAAAAAAAAA=", "AQIDBAU="));
        ASSERT_EQ(r.value.vt, VT_ARRAY | VT_UI1);
        // Starts at values other than the expected ones, so a bound call that writes nothing fails
        // the test.
        LONG lower = -1, upper = -1;
        SafeArrayGetLBound(r.value.parray, 1, &lower);
        SafeArrayGetUBound(r.value.parray, 1, &upper);
        EXPECT_EQ(lower, 0);
        EXPECT_EQ(upper, 4);
        EXPECT_EQ(std::memcmp(r.value.parray->pvData, "\x01\x02\x03\x04\x05", 5), 0);
    }
    {
        // A shorter blob leaves the rest zero; a longer one is cut.
        ReadValue shortData(arrayParam(8209, "1", bounds({{5, 0}}), "AQI="));
        ASSERT_EQ(shortData.value.vt, VT_ARRAY | VT_UI1);
        EXPECT_EQ(std::memcmp(shortData.value.parray->pvData, "\x01\x02\x00\x00\x00", 5), 0);
        // Two elements from lower bound 7: the bound changes the indices only, and the data still
        // starts at the first byte of pvData.
        ReadValue longData(arrayParam(8209, "1", bounds({{2, 7}}), "AQIDBAU="));
        ASSERT_EQ(longData.value.vt, VT_ARRAY | VT_UI1);
        EXPECT_EQ(std::memcmp(longData.value.parray->pvData, "\x01\x02", 2), 0);
    }
    {
        // Two dimensions, dimension 1 first in Bounds.
        ReadValue r(arrayParam(8195, "2", bounds({{3, -1}, {2, 10}}), ""));
        ASSERT_EQ(r.value.vt, VT_ARRAY | VT_I4);
        LONG lower = 0;
        SafeArrayGetLBound(r.value.parray, 1, &lower);
        EXPECT_EQ(lower, -1);
        SafeArrayGetLBound(r.value.parray, 2, &lower);
        EXPECT_EQ(lower, 10);
    }
    {
        // A count of 0 makes a real array without elements, its upper bound being 0 + 0 - 1 = -1;
        // this differs from VT_EMPTY, which stands for no array.
        ReadValue empty(arrayParam(8209, "1", bounds({{0, 0}})));
        ASSERT_EQ(empty.value.vt, VT_ARRAY | VT_UI1);
        LONG upper = 0;
        SafeArrayGetUBound(empty.value.parray, 1, &upper);
        EXPECT_EQ(upper, -1);
    }
}

// Bounds that cannot be decoded, dimensions that make no array, and arrays
// far larger than the document could fill all read as an empty VARIANT.
TEST(ParamsXml, UnusableOrAbsurdArraysReadAsEmpty)
{
    // Some counts are picked for products that wrap: 0x10000 * 0x10000 is 2^32, or 0 in 32 bits,
    // and 0x800000 cubed is 2^69, or 0 in 64 bits. A size computed without an overflow check would
    // look tiny. 0x7FFFFFFF doubles need about 16 GiB.
    const std::string cases[] = {
        "<Param Type=\"8209\" Bounds=\"BQAAAAAAAAA=\">AQIDBAU=</Param>",  // no Dim
        arrayParam(8209, "0", "BQAAAAAAAAA="),
        arrayParam(8209, "-1", "BQAAAAAAAAA="),
        arrayParam(8209, "x", "BQAAAAAAAAA="),
        arrayParam(8209, "70000", "BQAAAAAAAAA="),
        "<Param Type=\"8209\" Dim=\"1\">AQIDBAU=</Param>",  // no Bounds
        arrayParam(8209, "1", "BQAA"),                      // 3 of 8 bytes
        arrayParam(8209, "2", bounds({{5, 0}})),            // one record for two dimensions
        arrayParam(8209, "1", bounds({{0xFFFFFFFFu, 0}})),
        arrayParam(8197, "1", bounds({{0x7FFFFFFFu, 0}})),
        arrayParam(8209, "2", bounds({{0x10000u, 0}, {0x10000u, 0}})),
        arrayParam(8209, "3", bounds({{0x800000u, 0}, {0x800000u, 0}, {0x800000u, 0}})),
        arrayParam(8209, "1", bounds({{4097, 0}})),        // beyond the slack with no data
        arrayParam(8209, "1", bounds({{2, 0x7FFFFFFF}})),  // upper bound past 32 bits
        arrayParam(0x2000 | 14, "1", bounds({{1, 0}})),   // no such element type here
        arrayParam(0x2000 | 0x4000 | 3, "1", bounds({{1, 0}})),
        arrayParam(0x2000, "1", bounds({{1, 0}})),
    };
    for (const auto& xml : cases) {
        ReadValue r(xml);
        EXPECT_EQ(r.value.vt, VT_EMPTY) << xml;
    }
    // Within the slack, or justified by the data, the array is made.
    ReadValue slack(arrayParam(8209, "1", bounds({{4096, 0}})));
    // The edge of the slack: 4096 one-byte elements pass without data, while the 4097 in the table
    // above do not.
    EXPECT_EQ(slack.value.vt, VT_ARRAY | VT_UI1);
    std::string data(100000, '\x5A');
    // 100000 bytes encode to many lines, so the data is also read across its line breaks.
    ReadValue big(arrayParam(8209, "1", bounds({{100000, 0}}), base64Encode(data.data(), data.size())));
    ASSERT_EQ(big.value.vt, VT_ARRAY | VT_UI1);
    EXPECT_EQ(std::memcmp(big.value.parray->pvData, data.data(), data.size()), 0);
}

// Elements of strings, variants and interfaces are pointers: whatever the
// text holds, they read back empty (and clearing them is safe).
TEST(ParamsXml, ReferenceArraysNeverTakeBytesFromTheDocument)
{
    // Nonzero bytes that would look like two 64-bit pointers. Were they copied into the array, the
    // VariantClear in ReadValue's destructor would try to free those addresses.
    const std::string pointers = base64Encode("\x11\x22\x33\x44\x55\x66\x77\x88\x11\x22\x33\x44\x55\x66\x77\x88", 16);
    for (int type : {VT_BSTR, VT_UNKNOWN, VT_DISPATCH}) {
        ReadValue r(arrayParam(0x2000 | type, "1", bounds({{2, 0}}), pointers));
        ASSERT_EQ(r.value.vt, 0x2000 | type);
        EXPECT_EQ(static_cast<void**>(r.value.parray->pvData)[0], nullptr);
        EXPECT_EQ(static_cast<void**>(r.value.parray->pvData)[1], nullptr);
    }
    // The joined text has "=" in its middle, which the decoder skips: 44 characters of 6 bits give
    // 33 bytes, enough to fill a whole VARIANT of 24 bytes on a 64-bit platform.
    ReadValue variants(arrayParam(0x2000 | VT_VARIANT, "1", bounds({{1, 0}}), pointers + pointers));
    ASSERT_EQ(variants.value.vt, 0x2000 | VT_VARIANT);
    EXPECT_EQ(static_cast<VARIANT*>(variants.value.parray->pvData)[0].vt, VT_EMPTY);
}

TEST(ParamsXml, WritesReferenceArraysWithBoundsOnlyAndReadsAnyChildName)
{
    model::ParamList list;
    VARIANT strings;
    VariantInit(&strings);
    strings.vt = VT_ARRAY | VT_BSTR;
    strings.parray = SafeArrayCreateVector(VT_BSTR, 0, 2);
    // The array owns this string. The second element stays null, as SafeArrayCreateVector zeroes
    // its data.
    static_cast<BSTR*>(strings.parray->pvData)[0] = BstrFromUtf8("x");
    list.add(strings);
    // Cleared before the list is written, so the list has to hold its own copy.
    VariantClear(&strings);

    std::string out;
    XmlTextWriter writer(out);
    writeParams(writer, list);
    // 8200 is 0x2000 + 8 (VT_BSTR), and the Bounds say 2 elements from 0. The "x" appears nowhere:
    // the contents of reference arrays are not saved.
    EXPECT_EQ(out, "<Params Count=\"1\"><Param Type=\"8200\" Dim=\"1\" Bounds=\"AgAAAAAAAAA=\"/></Params>");

    DocumentReader reader;
    ASSERT_TRUE(reader.read("<Selection><Params Count=\"9\"><Param Type=\"3\">1</Param><Other Type=\"3\">2</Other>"
                            "text<!-- c --><Param/></Params></Selection>",
                            DocumentKind::kSelection));
    model::ParamList read;
    readParams(reader.records(), reader.records().selections.back().params, read);
    ASSERT_EQ(read.count(), 3);  // Count is not trusted; every child element counts
    // Indices start at 0, so this is the Other element; the text and the comment after it take no
    // index.
    EXPECT_EQ(read.at(1)->lVal, 2);
    EXPECT_EQ(read.at(2)->vt, VT_EMPTY);
}

}  // namespace
}  // namespace nuv::persistence
