#pragma once

// Checks of what thread-sheet writes that the hostile tests need besides the tests' CSV reader
// ("tests/support/csv_records.h").

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace hostile {

// Well-formed UTF-8: no stray continuation bytes, no cut, overlong or surrogate sequences.
inline bool isUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        std::size_t n = b < 0x80   ? 1
                        : b < 0xC2 ? 0
                        : b < 0xE0 ? 2
                        : b < 0xF0 ? 3
                        : b < 0xF5 ? 4
                                   : 0;
        if (n == 0 || i + n > text.size())
            return false;
        unsigned long code = n == 1 ? b : b & (0x7F >> n);
        for (std::size_t k = 1; k < n; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            if ((c & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (c & 0x3F);
        }
        const unsigned long smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < smallest[n] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
            return false;
        i += n;
    }
    return true;
}

} // namespace hostile
