// A font object's saved state in a stream, after its class id:
//   BYTE  version (1)
//   WORD  charset
//   BYTE  style bits: 0x02 italic, 0x04 underline, 0x08 strikethrough
//   WORD  weight (0 ... 1000)
//   DWORD size in 1/10000 point
//   BYTE  face name length in bytes (1 ... 96), then the name in UTF-8
#pragma once

#include <nuv/PersistInterfaces.h>

namespace nuv::com {

// Writes CLSID_StdFont and the state of font, or CLSID_NULL for a null font.
HRESULT saveFontObject(IStream* stream, IFont* font);
// Reads what saveFontObject wrote: *font is the new font, or null for
// CLSID_NULL.  Another class id gives CLASS_E_CLASSNOTAVAILABLE; a state that
// breaks the layout above (version, style bits, weight, size, name)
// STG_E_READFAULT.
HRESULT loadFontObject(IStream* stream, IFontDisp** font);

}  // namespace nuv::com
