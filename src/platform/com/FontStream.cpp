/*
 * Turns a font description into a compact byte record and back, and frames that record with a
 * class id so a font can be nested in a larger stream. The object functions do not call the state
 * functions directly: they go through the font's IPersistStream, whose Load and Save lead back
 * here for the standard font. The order in the stream matters, since the class id decides whether
 * a state follows and who reads it. Nothing is kept between calls but the stream position.
 */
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
// Counts UTF-8 bytes, not characters: 32 characters of three bytes each already fill it.
constexpr size_t kMaxNameBytes = 96;
// 163840000, which fits the four bytes the record has for the size.
constexpr LONGLONG kMaxSize = 16384LL * 10000;  // 16384 points

}  // namespace

HRESULT writeFontState(IStream* stream, const Font::Description& d)
{
    const std::string face = Utf8FromUtf16(d.name);
    if (face.empty() || face.size() > kMaxNameBytes || d.size < 0 || d.size > kMaxSize || d.weight < 0 ||
        d.weight > 1000)
        return E_INVALIDARG;
    // The record is built in memory after the checks, so a rejected description writes nothing to
    // the stream.
    std::string bytes;
    bytes += static_cast<char>(kVersion);
    bytes += static_cast<char>(d.charset & 0xFF);
    bytes += static_cast<char>((d.charset >> 8) & 0xFF);
    bytes += static_cast<char>((d.italic ? kItalic : 0) | (d.underline ? kUnderline : 0) |
                               (d.strikethrough ? kStrikethrough : 0));
    bytes += static_cast<char>(d.weight & 0xFF);
    bytes += static_cast<char>((d.weight >> 8) & 0xFF);
    // Low byte first, whatever the byte order of the machine: 82500 (0x14244) is stored as 44 42
    // 01 00.
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((static_cast<uint64_t>(d.size) >> (8 * i)) & 0xFF);
    bytes += static_cast<char>(face.size());
    bytes += face;
    return writeExact(stream, bytes.data(), static_cast<ULONG>(bytes.size()));
}

HRESULT readFontState(IStream* stream, Font::Description& d)
{
    // 1 version, 2 charset, 1 style, 2 weight, 4 size and 1 name length.
    BYTE fixed[11];
    if (const HRESULT hr = readExact(stream, fixed, sizeof fixed); FAILED(hr))
        return hr;
    const BYTE version = fixed[0];
    const BYTE style = fixed[3];
    const SHORT weight = static_cast<SHORT>(fixed[4] | fixed[5] << 8);
    const uint32_t size = static_cast<uint32_t>(fixed[6]) | static_cast<uint32_t>(fixed[7]) << 8 |
                          static_cast<uint32_t>(fixed[8]) << 16 | static_cast<uint32_t>(fixed[9]) << 24;
    const size_t nameBytes = fixed[10];
    // Runs before the name is read, so the length byte cannot ask for more than 96 bytes. Unknown
    // style bits are refused, and a weight with its top bit set arrives here as negative.
    if (version != kVersion || (style & ~(kItalic | kUnderline | kStrikethrough)) != 0 || weight < 0 ||
        weight > 1000 || size > kMaxSize || nameBytes == 0 || nameBytes > kMaxNameBytes)
        return STG_E_READFAULT;
    std::string face(nameBytes, '\0');
    if (const HRESULT hr = readExact(stream, face.data(), static_cast<ULONG>(nameBytes)); FAILED(hr))
        return hr;
    if (!isWellFormedUtf8(face))
        return STG_E_READFAULT;
    // The output is filled only after the last check; a failed read leaves it as it was.
    d.name = Utf16FromUtf8(face);
    d.size = size;
    d.weight = weight;
    d.charset = static_cast<SHORT>(fixed[1] | fixed[2] << 8);
    d.italic = (style & kItalic) != 0;
    d.underline = (style & kUnderline) != 0;
    d.strikethrough = (style & kStrikethrough) != 0;
    return S_OK;
}

HRESULT saveFontObject(IStream* stream, IFont* font)
{
    if (!font)
        return WriteClassStm(stream, CLSID_NULL);
    ComPtr<IPersistStream> persist;
    if (FAILED(font->QueryInterface(IID_IPersistStream, persist.putVoid())) || !persist)
        return WriteClassStm(stream, CLSID_NULL);  // a font that cannot save itself is saved as none
    // Asked for before anything is written, so a failure here leaves the stream untouched.
    CLSID clsid{};
    if (const HRESULT hr = persist->GetClassID(&clsid); FAILED(hr))
        return hr;
    if (const HRESULT hr = WriteClassStm(stream, clsid); FAILED(hr))
        return hr;
    return persist->Save(stream, FALSE);
}

HRESULT loadFontObject(IStream* stream, IFontDisp** font)
{
    if (!font)
        return E_POINTER;
    *font = nullptr;
    CLSID clsid{};
    if (const HRESULT hr = ReadClassStm(stream, &clsid); FAILED(hr))
        return hr;
    // Success with a null font, so callers must test the pointer as well as the result.
    if (clsid == CLSID_NULL)
        return S_OK;
    if (!(clsid == CLSID_StdFont))
        return CLASS_E_CLASSNOTAVAILABLE;
    ComPtr<IPersistStream> persist;
    if (const HRESULT hr = Font::CreateInstance(IID_IPersistStream, persist.putVoid()); FAILED(hr))
        return hr;
    if (const HRESULT hr = persist->Load(stream); FAILED(hr))
        return hr;
    // Gives the caller a reference of its own; the one in persist is released on return, also when
    // Load has failed.
    return persist->QueryInterface(IID_IFontDisp, reinterpret_cast<void**>(font));
}

}  // namespace nuv::com
