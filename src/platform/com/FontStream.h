// A font in a stream.  Its state (what IPersistStream of the font writes):
//   BYTE  version (1)
//   WORD  charset
//   BYTE  style bits: 0x02 italic, 0x04 underline, 0x08 strikethrough
//   WORD  weight (0 ... 1000)
//   DWORD size in 1/10000 point (at most 16384 points)
//   BYTE  face name length in bytes (1 ... 96), then the name in UTF-8
// As a persisted object the state follows the font's class id.
#pragma once

#include "platform/com/Font.h"

namespace nuv::com {

HRESULT writeFontState(IStream* stream, const Font::Description& description);
// STG_E_READFAULT for a state that breaks the layout above or is cut short.
HRESULT readFontState(IStream* stream, Font::Description& description);

// Writes the font's class id and its saved state, or CLSID_NULL for a null font.
HRESULT saveFontObject(IStream* stream, IFont* font);
// Reads what saveFontObject wrote: *font is a new standard font loaded from
// the stream, or null for CLSID_NULL.  Another class id gives
// CLASS_E_CLASSNOTAVAILABLE (no other class is created from a stream).
HRESULT loadFontObject(IStream* stream, IFontDisp** font);

}  // namespace nuv::com
