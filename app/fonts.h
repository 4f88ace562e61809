#pragma once

// The design's font is "宋体" (SimSun), which Linux systems do not have. Registering substitutes
// makes every control that asks for it show a Song-style font that is installed.

namespace threadcalc {

// Maps "宋体" and "SimSun" to "Noto Serif CJK SC" (Debian's fonts-noto-cjk), then to other
// Song-style CJK fonts. Safe to call more than once.
void registerSongStyleFonts();

} // namespace threadcalc
