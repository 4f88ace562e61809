#pragma once

// Body dimensions of a double-ended thread plug gauge, in millimetres: total length l and handle
// diameter dd1 by nominal diameter and pitch, and the lengths of the GO and NOT GO ends.

#include "tables/interval.h"

#include <array>
#include <optional>

namespace threadcalc {

struct GaugeBodyRow {
    Interval d;
    Interval P;
    double l;
    double dd1;
};

// Up to 30 < d < 40 the pitch is tested by ranges, from 40 <= d <= 50 on by exact pitches.
inline constexpr std::array<GaugeBodyRow, 43> kGaugeBody = {{
    {geLe(1, 3), le(0.5), 62.5, 5},          {gtLe(3, 6), le(0.75), 70.5, 7},
    {gtLe(3, 6), gt(0.75), 74, 7},           {gtLe(6, 10), le(0.75), 83, 9},
    {gtLe(6, 10), gtLt(0.75, 1.25), 84, 9},  {gtLe(6, 10), ge(1.25), 90, 9},
    {gtLe(10, 14), le(1), 91, 11},           {gtLe(10, 14), gtLt(1, 1.75), 97, 11},
    {gtLe(10, 14), ge(1.75), 103, 11},       {gtLe(14, 18), le(1), 106, 13.5},
    {gtLe(14, 18), gtLe(1, 1.5), 112, 13.5}, {gtLe(14, 18), gtLe(1.5, 2), 116, 13.5},
    {gtLe(14, 18), gt(2), 124, 13.5},        {gtLe(18, 24), le(1), 124, 17.5},
    {gtLe(18, 24), gtLe(1, 1.5), 126, 17.5}, {gtLe(18, 24), gtLe(1.5, 2), 132, 17.5},
    {gtLe(18, 24), gtLe(2, 2.5), 140, 17.5}, {gtLe(18, 24), gt(2.5), 144, 17.5},
    {gtLe(24, 30), le(1.5), 128, 17.5},      {gtLe(24, 30), gtLe(1.5, 2), 132, 17.5},
    {gtLe(24, 30), gtLe(2, 3), 144, 17.5},   {gtLe(24, 30), gt(3), 150, 17.5},
    {gtLt(30, 40), le(1.5), 146, 25},        {gtLt(30, 40), gtLe(1.5, 2), 150, 25},
    {gtLt(30, 40), gtLe(2, 3), 162, 25},     {gtLt(30, 40), gt(3), 174, 25},
    {geLe(40, 50), eq(1.5), 154, 25},        {geLe(40, 50), eq(2), 154, 25},
    {geLe(40, 50), eq(3), 167, 25},          {geLe(40, 50), eq(4), 183, 25},
    {geLe(40, 50), eq(4.5), 191, 25},        {geLe(40, 50), eq(5), 191, 25},
    {gtLe(50, 62), eq(1.5), 172, 28},        {gtLe(50, 62), eq(2), 172, 28},
    {gtLe(50, 62), eq(3), 183, 28},          {gtLe(50, 62), eq(4), 197, 28},
    {gtLe(50, 62), eq(5), 210, 28},          {gtLe(50, 62), eq(5.5), 217, 28},
    {gtLe(62, 103), eq(1.5), 172, 32},       {gtLe(62, 103), eq(2), 172, 32},
    {gtLe(62, 103), eq(3), 183, 32},         {gtLe(62, 103), eq(4), 194, 32},
    {gtLe(62, 103), eq(6), 225, 32},
}};

// The row whose diameter and pitch tests both hold, or nothing.
std::optional<GaugeBodyRow> gaugeBody(double d, double P);

// Lengths of the GO and NOT GO ends: 8.5 P and 5.5 P, shown rounded to whole millimetres.
constexpr double goEndLength(double P) {
    return 8.5 * P;
}
constexpr double notGoEndLength(double P) {
    return 5.5 * P;
}

} // namespace threadcalc
