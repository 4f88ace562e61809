#pragma once

// Measures on pictures of the window, for the tests that compare a rendering with another.

#include <QImage>

namespace threadcalc::test {

// Mean difference of grey levels, 0 to 255, of two pictures of the same size.
double meanGreyDifference(const QImage& a, const QImage& b);

// The pixels of the green captions: clearly green, neither grey nor black.
int greenPixels(const QImage& image);

} // namespace threadcalc::test
