// Class identifiers as text: {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}.
#include <nuv/ComponentRegistry.h>

#include <cstdio>

// Returns the characters written including the terminator, 39, or 0 without touching the buffer
// when it is too small.
int StringFromGUID2(REFGUID rguid, LPOLESTR lpsz, int cchMax)
{
    // 32 hex digits, 4 dashes and 2 braces.
    constexpr int kLength = 38;
    if (!lpsz || cchMax < kLength + 1)
        return 0;
    char text[kLength + 1];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", rguid.Data1, rguid.Data2,
                  rguid.Data3, rguid.Data4[0], rguid.Data4[1], rguid.Data4[2], rguid.Data4[3], rguid.Data4[4],
                  rguid.Data4[5], rguid.Data4[6], rguid.Data4[7]);
    // Includes index 38, which copies the terminator.
    for (int i = 0; i <= kLength; ++i)
        lpsz[i] = static_cast<OLECHAR>(text[i]);
    return kLength + 1;
}

HRESULT CLSIDFromString(LPCOLESTR lpsz, CLSID* pclsid)
{
    if (!lpsz || !pclsid)
        return E_INVALIDARG;
    *pclsid = GUID_NULL;
    // Hex digit positions inside the braces; dashes at 9, 14, 19, 24.
    auto hex = [](OLECHAR c) -> int {
        if (c >= u'0' && c <= u'9')
            return c - u'0';
        if (c >= u'a' && c <= u'f')
            return c - u'a' + 10;
        if (c >= u'A' && c <= u'F')
            return c - u'A' + 10;
        return -1;
    };
    if (lpsz[0] != u'{')
        return CO_E_CLASSSTRING;
    uint8_t bytes[16];
    int nibbles = 0;
    int i = 1;
    // i walks the text while nibbles counts digits only, so dashes advance i alone. A string that
    // ends early stops here, because its terminator is neither a digit nor a dash.
    for (; nibbles < 32; ++i) {
        const OLECHAR c = lpsz[i];
        if (i == 9 || i == 14 || i == 19 || i == 24) {
            if (c != u'-')
                return CO_E_CLASSSTRING;
            continue;
        }
        const int value = hex(c);
        if (value < 0)
            return CO_E_CLASSSTRING;
        // The first digit of a pair assigns the whole byte, as the array starts uninitialized; the
        // second fills the low half. "4E" gives 0x40, then 0x4E.
        if (nibbles % 2 == 0)
            bytes[nibbles / 2] = static_cast<uint8_t>(value << 4);
        else
            bytes[nibbles / 2] |= static_cast<uint8_t>(value);
        ++nibbles;
    }
    // After 32 digits and 4 dashes i is 37. The character after it is read only if the brace is
    // there, and trailing text is refused.
    if (lpsz[i] != u'}' || lpsz[i + 1] != 0)
        return CO_E_CLASSSTRING;
    GUID guid{};
    // The text has the first three fields with the highest byte first, so they are assembled by
    // shifts; the last eight bytes are copied in text order.
    guid.Data1 = static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
                 static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
    guid.Data2 = static_cast<uint16_t>(bytes[4] << 8 | bytes[5]);
    guid.Data3 = static_cast<uint16_t>(bytes[6] << 8 | bytes[7]);
    for (int k = 0; k < 8; ++k)
        guid.Data4[k] = bytes[8 + k];
    *pclsid = guid;
    return S_OK;
}
