#pragma once

// A colour as red, green and blue, each 0 to 255: of the tolerance-zone picture, which every
// painter draws alike, and of the window's design.

namespace threadcalc {

struct Rgb {
    int red;
    int green;
    int blue;
};

} // namespace threadcalc
