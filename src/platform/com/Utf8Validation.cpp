/*
 * Checks UTF-8 strictly in one forward pass: the lead byte sets how many continuation bytes must
 * follow, and the assembled code point is then tested against the range limits.
 */
#include "platform/com/Utf8Validation.h"

#include <cstddef>
#include <cstdint>

namespace nuv::com {

bool isWellFormedUtf8(std::string_view text)
{
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t extra = 0;
        uint32_t code = 0;
        if (lead < 0x80) {
            code = lead;
        } else if ((lead >> 5) == 0x6) {
            extra = 1, code = lead & 0x1F;
        } else if ((lead >> 4) == 0xE) {
            extra = 2, code = lead & 0x0F;
        } else if ((lead >> 3) == 0x1E) {
            extra = 3, code = lead & 0x07;
        } else {
            return false;
        }
        if (i + extra >= text.size() && extra > 0)
            return false;
        for (size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Indexed by the number of continuation bytes: 0xC0 0x80 decodes to 0, below the 0x80 that
        // a two-byte form must reach, so it is refused as overlong.
        static constexpr uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        if (code < kSmallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

}  // namespace nuv::com
