/*
 * Measures images pixel by pixel: a mean grey difference of two, and a count of green pixels in
 * one.
 */
#include "tests/app/image_checks.h"

#include <cstdlib>

namespace threadcalc::test {

double meanGreyDifference(const QImage& a, const QImage& b) {
    const QImage grey1 = a.convertToFormat(QImage::Format_Grayscale8);
    const QImage grey2 = b.convertToFormat(QImage::Format_Grayscale8);
    double total = 0;
    // Sized by a, which must not be empty, as its area is the divisor.
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x)
            total += std::abs(qGray(grey1.pixel(x, y)) - qGray(grey2.pixel(x, y)));
    }
    return total / (a.width() * a.height());
}

int greenPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // With red 60 and blue 50, green 121 counts and 120 does not.
            count += qGreen(p) > 120 && qGreen(p) > 2 * qRed(p) && qGreen(p) > 2 * qBlue(p);
        }
    }
    return count;
}

} // namespace threadcalc::test
