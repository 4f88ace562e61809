#include "calc/inspection.h"

#include "number_text/number_text.h"
#include "tables/gauge_diameters.h"

#include <cmath>
#include <utility>

namespace threadcalc {

namespace {

struct GaugeFields {
    Field max;       // largest new pitch diameter
    Field tolerance; // making tolerance, negative: min = max + tolerance
    Field wear;      // wear limit offset, negative: wear = max + offset
};

constexpr GaugeFields fieldsOf(Gauge gauge) {
    return gauge == Gauge::Go ? GaugeFields{Field::m18, Field::m19, Field::m21}
                              : GaugeFields{Field::m25, Field::m26, Field::m28};
}

std::optional<double> number(const ResultSheet& sheet, Field field) {
    return textToNumber(sheet.text(field));
}

std::string fourDecimals(double value) {
    return applyPattern(value, Pattern::TenThousands);
}

// The four-decimal text read back; every text here was written by fourDecimals from a finite
// value.
double valueOf(const std::string& text) {
    return textToNumber(text).value_or(0.0);
}

// The sheet's pitch and wire, which turn M into E.
struct Wires {
    double P;
    double w;
};

std::optional<Wires> wiresOf(const ResultSheet& sheet) {
    const auto P = number(sheet, Field::txtb);
    const auto w = number(sheet, Field::txtd02);
    if (!P || !w)
        return std::nullopt;
    return Wires{*P, *w};
}

// The sheet's three-wire formula M = E - 0.866 P + 3 w solved for E.
double pitchDiameterFromM(double M, const Wires& wires) {
    return M + kThreeWirePitchFactor * wires.P - kThreeWireWireFactor * wires.w;
}

Verdict judge(double E, double max, double min, double wear) {
    if (E > max)
        return Verdict::Oversize;
    if (E >= min)
        return Verdict::New;
    if (E >= wear)
        return Verdict::WornUsable;
    return Verdict::WornOut;
}

} // namespace

std::optional<GaugeLimits> gaugeLimits(const ResultSheet& sheet, Gauge gauge) {
    const GaugeFields fields = fieldsOf(gauge);
    const auto max = number(sheet, fields.max);
    const auto tolerance = number(sheet, fields.tolerance);
    const auto wear = number(sheet, fields.wear);
    if (!max || !tolerance || !wear)
        return std::nullopt;
    return GaugeLimits{fourDecimals(*max), fourDecimals(*max + *tolerance),
                       fourDecimals(*max + *wear)};
}

std::optional<Inspection> inspectGauge(const ResultSheet& sheet, const Measurement& measurement,
                                       bool wireWarning) {
    auto limits = gaugeLimits(sheet, measurement.gauge);
    if (!limits)
        return std::nullopt;
    const bool fromM = measurement.as == MeasuredAs::ThreeWire;
    std::optional<Wires> wires;
    if (fromM) {
        wires = wiresOf(sheet);
        if (!wires)
            return std::nullopt;
    }

    Inspection result;
    result.gauge = measurement.gauge;
    result.as = measurement.as;
    result.measured = std::string(measurement.text);
    result.limits = std::move(*limits);

    std::optional<double> E = textToNumber(measurement.text);
    if (E && fromM)
        E = pitchDiameterFromM(*E, *wires);
    // A measurement near the end of the double range can take E beyond it.
    if (!E || !std::isfinite(*E)) {
        result.message = kEnterMeasurement;
        return result;
    }

    result.pitchDiameter = fourDecimals(*E);
    result.verdict = judge(valueOf(result.pitchDiameter), valueOf(result.limits.max),
                           valueOf(result.limits.min), valueOf(result.limits.wear));
    result.wireWarning = fromM && wireWarning;
    return result;
}

} // namespace threadcalc
