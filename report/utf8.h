#pragma once

// The one UTF-8 decoder of the program, and what it gives: whether a text is valid, how wide it
// shows on a terminal, and the text made safe to show.

#include <cstddef>
#include <string>
#include <string_view>

namespace threadreport {

// One step of decoding: the code point at the start of a text and the bytes it takes. An invalid
// sequence takes the longest prefix that could have begun a valid one (at least one byte) and
// reads as no code point, as the Unicode standard recommends for replacement.
struct Utf8Step {
    char32_t code = 0;
    std::size_t length = 1;
    bool valid = false;
};

// Decodes the text at its start; the text must not be empty.
Utf8Step decodeUtf8(std::string_view text);

// True when the text is well-formed UTF-8: no stray, cut, overlong or surrogate sequences and
// nothing beyond U+10FFFF.
bool isValidUtf8(std::string_view text);

// The text as it may be shown: every invalid sequence, every control character (C0 except tab,
// and DEL), every bidirectional embedding, override and isolate (U+202A to U+202E, U+2066 to
// U+2069) and the byte order mark U+FEFF becomes U+FFFD, so that no NUL, escape sequence, broken
// byte or hidden reordering reaches a terminal or a file. Anything else is kept as it is.
std::string shownText(std::string_view text);
// True when shownText would change the text.
bool needsCleaning(std::string_view text);

// Columns a text takes on a monospace terminal: East Asian wide characters take two, an invalid
// sequence one (it shows as U+FFFD).
std::size_t displayWidth(std::string_view utf8);

} // namespace threadreport
