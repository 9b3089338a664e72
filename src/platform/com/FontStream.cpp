#include "platform/com/FontStream.h"

#include "platform/com/StreamValues.h"
#include "platform/com/Utf8Validation.h"

#include <nuv/BstrUtf8.h>
#include <nuv/ComPtr.h>

#include <string>

namespace nuv::com {
namespace {

constexpr BYTE kVersion = 1;
constexpr BYTE kItalic = 0x02;
constexpr BYTE kUnderline = 0x04;
constexpr BYTE kStrikethrough = 0x08;
constexpr size_t kMaxNameBytes = 96;
constexpr LONGLONG kMaxSize = 16384LL * 10000;  // 16384 points

}  // namespace

HRESULT saveFontObject(IStream* stream, IFont* font)
{
    if (!font)
        return WriteClassStm(stream, CLSID_NULL);
    BSTR name = nullptr;
    CY size{};
    BOOL italic = FALSE, underline = FALSE, strikethrough = FALSE;
    SHORT weight = 0, charset = 0;
    HRESULT hr = font->get_Name(&name);
    const Bstr ownedName = Bstr::adopt(name);
    if (SUCCEEDED(hr))
        hr = font->get_Size(&size);
    if (SUCCEEDED(hr))
        hr = font->get_Italic(&italic);
    if (SUCCEEDED(hr))
        hr = font->get_Underline(&underline);
    if (SUCCEEDED(hr))
        hr = font->get_Strikethrough(&strikethrough);
    if (SUCCEEDED(hr))
        hr = font->get_Weight(&weight);
    if (SUCCEEDED(hr))
        hr = font->get_Charset(&charset);
    if (FAILED(hr))
        return hr;
    std::string face = ownedName.utf8();
    if (face.size() > kMaxNameBytes || size.int64 < 0 || size.int64 > kMaxSize)
        return E_INVALIDARG;

    std::string bytes;
    bytes += static_cast<char>(kVersion);
    bytes += static_cast<char>(charset & 0xFF);
    bytes += static_cast<char>((charset >> 8) & 0xFF);
    bytes += static_cast<char>((italic ? kItalic : 0) | (underline ? kUnderline : 0) | (strikethrough ? kStrikethrough : 0));
    bytes += static_cast<char>(weight & 0xFF);
    bytes += static_cast<char>((weight >> 8) & 0xFF);
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((static_cast<uint64_t>(size.int64) >> (8 * i)) & 0xFF);
    bytes += static_cast<char>(face.size());
    bytes += face;
    if (hr = WriteClassStm(stream, CLSID_StdFont); FAILED(hr))
        return hr;
    return writeExact(stream, bytes.data(), static_cast<ULONG>(bytes.size()));
}

HRESULT loadFontObject(IStream* stream, IFontDisp** font)
{
    if (!font)
        return E_POINTER;
    *font = nullptr;
    CLSID clsid{};
    if (const HRESULT hr = ReadClassStm(stream, &clsid); FAILED(hr))
        return hr;
    if (clsid == CLSID_NULL)
        return S_OK;
    if (!(clsid == CLSID_StdFont))
        return CLASS_E_CLASSNOTAVAILABLE;

    BYTE fixed[11];
    if (const HRESULT hr = readExact(stream, fixed, sizeof fixed); FAILED(hr))
        return hr;
    const BYTE version = fixed[0];
    const SHORT charset = static_cast<SHORT>(fixed[1] | fixed[2] << 8);
    const BYTE style = fixed[3];
    const SHORT weight = static_cast<SHORT>(fixed[4] | fixed[5] << 8);
    const uint32_t size = static_cast<uint32_t>(fixed[6]) | static_cast<uint32_t>(fixed[7]) << 8 |
                          static_cast<uint32_t>(fixed[8]) << 16 | static_cast<uint32_t>(fixed[9]) << 24;
    const size_t nameBytes = fixed[10];
    if (version != kVersion || (style & ~(kItalic | kUnderline | kStrikethrough)) != 0 || weight < 0 ||
        weight > 1000 || size > kMaxSize || nameBytes == 0 || nameBytes > kMaxNameBytes)
        return STG_E_READFAULT;
    std::string face(nameBytes, '\0');
    if (const HRESULT hr = readExact(stream, face.data(), static_cast<ULONG>(nameBytes)); FAILED(hr))
        return hr;
    if (!isWellFormedUtf8(face))
        return STG_E_READFAULT;

    std::u16string name = Utf16FromUtf8(face);
    FONTDESC desc{};
    desc.cbSizeofstruct = sizeof desc;
    desc.lpstrName = name.data();
    desc.cySize.int64 = size;
    desc.sWeight = weight;
    desc.sCharset = charset;
    desc.fItalic = (style & kItalic) != 0;
    desc.fUnderline = (style & kUnderline) != 0;
    desc.fStrikethrough = (style & kStrikethrough) != 0;
    return OleCreateFontIndirect(&desc, IID_IFontDisp, reinterpret_cast<void**>(font));
}

}  // namespace nuv::com
