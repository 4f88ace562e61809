#include "tables/mean_diameter.h"

#include <gtest/gtest.h>

namespace threadcalc {
namespace {

TEST(MeanDiameter, BandUpperLimitsBelongToTheLowerBand) {
    const struct {
        double d;
        double dm;
    } cases[] = {
        {1.4, 1.177},     {1.41, 1.98}, {45, 31.749}, {90, 63.64},    {180, 127.279},
        {180.5, 252.784}, {0.5, 1.177}, {-3, 1.177},  {400, 252.784},
    };
    for (const auto& c : cases)
        EXPECT_EQ(meanDiameter(c.d), c.dm) << "d = " << c.d;
}

} // namespace
} // namespace threadcalc
