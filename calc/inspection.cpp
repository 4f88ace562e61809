#include "calc/inspection.h"

#include "calc/captions.h"
#include "calc/contact_deformation.h"
#include "calc/thread_inputs.h"
#include "calc/three_wire.h"
#include "number_text/number_text.h"
#include "number_text/typed_number.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace threadcalc {

std::string_view gaugeCaption(Gauge gauge) {
    return gauge == Gauge::Go ? caption::kGo : caption::kNotGo;
}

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

// The value of a field as the sheet holds it: a sheet in memory gives the value its run wrote with
// the text, without reading the text again.
std::optional<double> number(const ResultSheet& sheet, Field field) {
    return sheet.number(field);
}

// The value of the four-decimal text of a value: what is compared. Nothing when that text does not
// read back, far out at the end of the double range.
std::optional<double> rounded(double value) {
    return patternValue(value, Pattern::TenThousands);
}

std::string fourDecimals(double value) {
    return applyPattern(value, Pattern::TenThousands);
}

// Three limits as the values of their four-decimal texts.
struct LimitValues {
    double max;
    double min;
    double wear;
};

// Three limits as four-decimal texts and as the values of those texts: each limit is rounded once,
// and what is shown is exactly what is compared.
struct LimitSet {
    LimitTexts texts;
    LimitValues values;
};

std::optional<LimitSet> limitSet(double max, double min, double wear) {
    PatternNumber rMax = patternNumber(max, Pattern::TenThousands);
    PatternNumber rMin = patternNumber(min, Pattern::TenThousands);
    PatternNumber rWear = patternNumber(wear, Pattern::TenThousands);
    if (!rMax.value || !rMin.value || !rWear.value)
        return std::nullopt;
    return LimitSet{{std::move(rMax.text), std::move(rMin.text), std::move(rWear.text)},
                    {*rMax.value, *rMin.value, *rWear.value}};
}

// The pitch and the wire that turn E into M and back, with the measuring-force correction A2 of
// wires certified at zero force: under the force the wires sink by A2 into the flanks, so the M
// read is the three-wire value of E less A2, and E is the pitch diameter whose three-wire value
// is M + A2.
struct Wires {
    double P;
    double w;
    double A2 = 0.0;
};

// The sheet's pitch and wire, the certified wire in its place where one is given, and A2 for
// wires certified at zero force.
std::optional<Wires> wiresOf(const ResultSheet& sheet, const WireCertificate& certificate) {
    const auto P = number(sheet, Field::txtb);
    const auto nominal = number(sheet, Field::txtd02);
    if (!P || !nominal)
        return std::nullopt;
    Wires wires{*P, certificate.diameter.value_or(*nominal)};
    if (certificate.convention == WireConvention::ZeroForce) {
        const auto d = number(sheet, Field::txta);
        if (!d)
            return std::nullopt;
        wires.A2 = measuringForceCorrection(
            {*d, *P, wires.w, certificate.force, certificate.wire, certificate.gauge});
    }
    return wires;
}

// M over the wires for a gauge of pitch diameter E.
double mOf(double E, const Wires& wires) {
    return threeWireValue(E, wires.P, wires.w) - wires.A2;
}

// E of a gauge whose M over the wires is M.
std::optional<double> eOf(double M, const Wires& wires) {
    return pitchDiameterFromThreeWire(M + wires.A2, wires.P, wires.w);
}

// Whether the run's wire can give M limits for the gauge whose E limits these are.
bool wireCanMeasure(const CalcOutcome& outcome, const std::optional<Wires>& wires,
                    const LimitValues& E) {
    return wires && !outcome.warns(Warning::WireOutOfRange) &&
           !outcome.warns(Warning::NoGaugeTolerances) && E.wear > 0.0;
}

// The E limits from the sheet's fields.
std::optional<LimitSet> sheetLimits(const ResultSheet& sheet, Gauge gauge) {
    const GaugeFields fields = fieldsOf(gauge);
    const auto max = number(sheet, fields.max);
    const auto tolerance = number(sheet, fields.tolerance);
    const auto wear = number(sheet, fields.wear);
    if (!max || !tolerance || !wear)
        return std::nullopt;
    return limitSet(*max, *max + *tolerance, *max + *wear);
}

// The same as values only, where nobody reads the E limits' texts.
std::optional<LimitValues> sheetLimitValues(const ResultSheet& sheet, Gauge gauge) {
    const GaugeFields fields = fieldsOf(gauge);
    const auto max = number(sheet, fields.max);
    const auto tolerance = number(sheet, fields.tolerance);
    const auto wear = number(sheet, fields.wear);
    if (!max || !tolerance || !wear)
        return std::nullopt;
    const auto rMax = rounded(*max);
    const auto rMin = rounded(*max + *tolerance);
    const auto rWear = rounded(*max + *wear);
    if (!rMax || !rMin || !rWear)
        return std::nullopt;
    return LimitValues{*rMax, *rMin, *rWear};
}

// The M limits over the wires, each from its E limit as it is shown.
std::optional<LimitSet> threeWireSet(const Wires& wires, const LimitValues& shown) {
    const auto M = [&wires](double L) { return mOf(L, wires); };
    return limitSet(M(shown.max), M(shown.min), M(shown.wear));
}

// Both sets of limits of a gauge, with the pitch and wire they were made for: in E always, in M
// where the run's wire can measure.
struct Limits {
    LimitSet E;
    std::optional<LimitSet> M;
    std::optional<Wires> wires;
};

std::optional<Limits> workedLimits(const ResultSheet& sheet, const CalcOutcome& outcome,
                                   Gauge gauge, const WireCertificate& certificate) {
    auto E = sheetLimits(sheet, gauge);
    if (!E)
        return std::nullopt;
    Limits limits{std::move(*E), std::nullopt, wiresOf(sheet, certificate)};
    if (wireCanMeasure(outcome, limits.wires, limits.E.values))
        limits.M = threeWireSet(*limits.wires, limits.E.values);
    return limits;
}

// Everything the limits of a gauge are made from, bit for bit: the sheet's fields that give them,
// the wire's certificate, and the warnings that tell whether the wire can measure. Two runs with
// the same key have the same limits.
struct LimitsKey {
    std::array<std::uint64_t, 14> words{};
    friend bool operator==(const LimitsKey&, const LimitsKey&) = default;
};

LimitsKey limitsKey(const ResultSheet& sheet, const CalcOutcome& outcome, Gauge gauge,
                    const WireCertificate& certificate) {
    const GaugeFields fields = fieldsOf(gauge);
    LimitsKey key;
    std::size_t next = 0;
    std::uint64_t present = 0;
    const auto add = [&](std::optional<double> value) {
        present = present << 1 | (value ? 1 : 0);
        key.words[next++] = value ? std::bit_cast<std::uint64_t>(*value) : 0;
    };
    for (Field field :
         {fields.max, fields.tolerance, fields.wear, Field::txtb, Field::txtd02, Field::txta})
        add(number(sheet, field));
    add(certificate.diameter);
    add(certificate.force);
    key.words[next++] = static_cast<std::uint64_t>(certificate.convention);
    key.words[next++] = static_cast<std::uint64_t>(certificate.wire);
    key.words[next++] = static_cast<std::uint64_t>(certificate.gauge);
    key.words[next++] = (outcome.warns(Warning::WireOutOfRange) ? 1u : 0u) |
                        (outcome.warns(Warning::NoGaugeTolerances) ? 2u : 0u);
    key.words[next++] = static_cast<std::uint64_t>(gauge);
    key.words[next] = present;
    return key;
}

std::optional<Limits> limitsOf(const ResultSheet& sheet, const CalcOutcome& outcome, Gauge gauge,
                               const WireCertificate& certificate) {
    if (outcome.message)
        return std::nullopt;
    // A batch judges the gauges of the same few threads and wires again and again: a table keeps
    // the limits worked out for each of them, placed by the bits of what they are made from (the
    // next free slot on a clash). A full table starts afresh. The slots only say where in a list
    // the limits are, and the list grows as limits come, so that a program that judges one gauge,
    // or none, pays next to nothing for the table.
    struct Kept {
        LimitsKey key;
        std::optional<Limits> limits;
    };
    constexpr std::size_t kSlots = 256;
    constexpr std::size_t kMostKept = kSlots * 3 / 4;
    // Each slot holds 1 + the place of its limits in kept, or 0 while it is free.
    thread_local std::array<std::uint16_t, kSlots> slots{};
    thread_local std::vector<Kept> kept;
    const LimitsKey key = limitsKey(sheet, outcome, gauge, certificate);
    std::uint64_t hash = 0;
    for (std::uint64_t word : key.words)
        hash = (hash ^ word) * 0x9E3779B97F4A7C15u;
    const std::size_t home = (hash >> 56) % kSlots;
    std::size_t slot = home;
    for (; slots[slot] != 0; slot = (slot + 1) % kSlots) {
        const Kept& known = kept[slots[slot] - 1];
        if (known.key == key)
            return known.limits;
    }
    std::optional<Limits> limits = workedLimits(sheet, outcome, gauge, certificate);
    if (kept.size() == kMostKept) {
        kept.clear();
        slots.fill(0);
        slot = home;
    }
    kept.push_back(Kept{key, limits});
    slots[slot] = static_cast<std::uint16_t>(kept.size());
    return limits;
}

GaugeLimits textsOf(Limits&& limits) {
    GaugeLimits texts{std::move(limits.E.texts), std::nullopt};
    if (limits.M)
        texts.threeWire = std::move(limits.M->texts);
    return texts;
}

// What a reading is against the limits in their space: its own value, and what it counts as with
// U added (upper) and taken away (lower); all three the same without a guard.
struct Counted {
    double value;
    double upper;
    double lower;
};

// Which rejecting limit lies nearer to the value: the largest size on a tie.
bool nearerUpper(double value, const LimitValues& limits) {
    return limits.max - value <= value - limits.wear;
}

Verdict judgeSimple(double value, const LimitValues& limits) {
    if (value > limits.max)
        return Verdict::Oversize;
    if (value < limits.wear)
        return Verdict::WornOut;
    if (value < limits.min)
        return Verdict::WornUsable;
    return Verdict::New;
}

Verdict judge(const Counted& c, const LimitValues& limits, Decision decision) {
    switch (decision) {
    case Decision::Simple:
        break;
    case Decision::Guarded:
        if (c.value > limits.max)
            return Verdict::Oversize;
        if (c.value < limits.wear)
            return Verdict::WornOut;
        if (c.upper > limits.max || c.lower < limits.wear)
            return nearerUpper(c.value, limits) ? Verdict::NotProvenUpper : Verdict::NotProvenWear;
        return c.lower >= limits.min ? Verdict::New : Verdict::WornUsable;
    case Decision::NonBinary:
        if (c.lower > limits.max)
            return Verdict::Oversize;
        if (c.upper < limits.wear)
            return Verdict::WornOut;
        if (c.value > limits.max)
            return Verdict::ConditionalFailUpper;
        if (c.value < limits.wear)
            return Verdict::ConditionalFailWear;
        if (c.upper > limits.max || c.lower < limits.wear)
            return nearerUpper(c.value, limits) ? Verdict::ConditionalPassUpper
                                                : Verdict::ConditionalPassWear;
        break;
    }
    return judgeSimple(c.value, limits);
}

constexpr double kFarBelow = -std::numeric_limits<double>::infinity();

// One reading that is a number: its value (an M rounded to four decimals), its E, and the
// four-decimal text of E with the value of that text.
struct Value {
    double given;
    double E;
    std::string shownText;
    double shown;
};

// An E reading counts as its four-decimal E, moved by U and rounded again.
std::optional<Counted> countedAsE(double shown, double U) {
    if (U == 0.0)
        return Counted{shown, shown, shown};
    const auto upper = rounded(shown + U);
    const auto lower = rounded(shown - U);
    if (!upper || !lower)
        return std::nullopt;
    return Counted{shown, *upper, *lower};
}

// An M reading counts as its four-decimal M; with U, as the M of E + U and of E - U over the
// same wires. So a reading equal to a shown M limit lies on that limit.
std::optional<Counted> countedAsM(const Value& value, double U, const Wires& wires) {
    if (U == 0.0)
        return Counted{value.given, value.given, value.given};
    const auto upper = rounded(mOf(value.E + U, wires));
    if (!upper)
        return std::nullopt;
    // An E - U not above 0 lies below every limit.
    if (!(value.E - U > 0.0))
        return Counted{value.given, *upper, kFarBelow};
    const auto lower = rounded(mOf(value.E - U, wires));
    if (!lower)
        return std::nullopt;
    return Counted{value.given, *upper, *lower};
}

} // namespace

std::vector<std::string_view> splitReadings(std::string_view text) {
    std::vector<std::string_view> parts;
    parts.reserve(static_cast<std::size_t>(std::ranges::count(text, kReadingSeparator)) + 1);
    while (true) {
        const std::size_t end = text.find(kReadingSeparator);
        parts.push_back(text.substr(0, end));
        if (end == std::string_view::npos)
            return parts;
        text.remove_prefix(end + 1);
    }
}

std::optional<DecisionRule> decisionRuleFromText(std::string_view text) {
    const auto value = readTyped(text).value;
    if (!value || !(*value >= 0.0 && *value <= 0.1))
        return std::nullopt;
    return DecisionRule{rounded(*value).value_or(0.0)};
}

std::string_view uncertaintyRefusal(std::string_view text) {
    return readTyped(text).problem == TypedProblem::DecimalComma ? kDecimalComma
                                                                 : kUncertaintyOutOfRange;
}

std::string Inspection::message() const {
    if (!refusal)
        return {};
    const std::string text = *refusal == Refusal::Implausible ? implausibleText(designation)
                                                              : std::string(refusalText(*refusal));
    return refusedReading > 0 && readings.size() > 1 ? numberedReadingText(refusedReading, text)
                                                     : text;
}

std::string decisionRuleText(const DecisionRule& rule) {
    if (!rule.guarded())
        return std::string(kSimpleAcceptance);
    const std::string_view name =
        rule.decision == Decision::Guarded ? kGuardedAcceptance : kNonBinaryAcceptance;
    return std::string(name) + fourDecimals(rule.U);
}

std::optional<LimitTexts> pitchDiameterLimits(const ResultSheet& sheet, Gauge gauge) {
    auto limits = sheetLimits(sheet, gauge);
    if (!limits)
        return std::nullopt;
    return std::move(limits->texts);
}

std::optional<GaugeLimits> gaugeLimits(const ResultSheet& sheet, const CalcOutcome& outcome,
                                       Gauge gauge, const WireCertificate& wire) {
    auto limits = limitsOf(sheet, outcome, gauge, wire);
    if (!limits)
        return std::nullopt;
    return textsOf(std::move(*limits));
}

std::optional<LimitTexts> threeWireLimits(const ResultSheet& sheet, const CalcOutcome& outcome,
                                          Gauge gauge, const WireCertificate& wire) {
    if (outcome.message)
        return std::nullopt;
    const auto E = sheetLimitValues(sheet, gauge);
    if (!E)
        return std::nullopt;
    const std::optional<Wires> wires = wiresOf(sheet, wire);
    if (!wireCanMeasure(outcome, wires, *E))
        return std::nullopt;
    auto M = threeWireSet(*wires, *E);
    if (!M)
        return std::nullopt;
    return std::move(M->texts);
}

namespace {

// The inspection under the setup; with `against`, each reading is judged against those limits in
// its own space in place of the run's.
std::optional<Inspection> inspectWith(const ResultSheet& sheet, const CalcOutcome& outcome,
                                      const Measurement& measurement, const MeasurementSetup& setup,
                                      const LimitValues* against) {
    // Every way out returns this one object, which is then made in the caller's place: an
    // inspection holds many texts, and moving each of them again costs a batch row dearly.
    std::optional<Inspection> judged;
    auto limits = limitsOf(sheet, outcome, measurement.gauge, setup.wire);
    if (!limits)
        return judged;
    const bool fromM = measurement.as == MeasuredAs::ThreeWire;
    const std::optional<Wires> wires = limits->wires;
    if (fromM && !wires)
        return judged;
    const LimitValues inE = limits->E.values;
    const std::optional<LimitValues> inM =
        limits->M ? std::optional(limits->M->values) : std::nullopt;

    Inspection& result = judged.emplace();
    result.gauge = measurement.gauge;
    result.as = measurement.as;
    result.limits = textsOf(std::move(*limits));
    result.evaluated = setup.evaluated;
    result.measured = joinReadings(measurement.values);
    // Each value's readings in turn, split at ";" or "；"; no value gives no reading.
    std::string room;
    const std::string_view typed = asciiFromTyped(result.measured, room);
    std::vector<TypedNumber> numbers;
    if (!measurement.values.empty()) {
        const std::vector<std::string_view> parts = splitReadings(typed);
        result.readings.reserve(parts.size());
        numbers.reserve(parts.size());
        for (std::string_view reading : parts) {
            TypedNumber value = readTyped(reading);
            result.readings.push_back(Reading{
                value.value ? std::move(value.text) : std::string(trimBlanks(reading)), {}, {}});
            numbers.push_back(std::move(value));
        }
    }

    if (outcome.warns(Warning::NoGaugeTolerances)) {
        result.refusal = Refusal::NoGaugeTolerances;
        return judged;
    }
    if (fromM && (outcome.warns(Warning::WireOutOfRange) || !inM)) {
        result.refusal = Refusal::WireCannotMeasure;
        return judged;
    }
    if (result.readings.size() > kMostReadings) {
        result.refusal = Refusal::TooManyReadings;
        return judged;
    }
    if (result.readings.empty()) {
        result.refusal = Refusal::EnterMeasurement;
        return judged;
    }

    // How far beyond the limits a reading of this thread may lie.
    const double margin = std::max(
        kImplausibleMargin, kImplausibleTolerances * number(sheet, Field::Text54).value_or(0.0));
    // Every reading in turn; the first that fails is the one named, and the others keep their E.
    std::optional<Refusal> failed;
    std::vector<Value> readings;
    readings.reserve(result.readings.size());
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const auto fail = [&](Refusal refusal) {
            if (!failed) {
                failed = refusal;
                result.refusedReading = i + 1;
            }
        };
        auto given = numbers[i].value;
        // M is compared with the four-decimal M limits, so it is rounded like them first, and its
        // E is that of the rounded reading: E and the verdict then tell the same story.
        if (given && fromM)
            given = rounded(*given);
        const auto E = !given ? std::nullopt : fromM ? eOf(*given, *wires) : given;
        // The four-decimal text of E and its value, from one rounding.
        PatternNumber shown = E && withinReadingRange(*E) ? patternNumber(*E, Pattern::TenThousands)
                                                          : PatternNumber{};
        if (!shown.value) {
            fail(numbers[i].problem == TypedProblem::DecimalComma ? Refusal::DecimalComma
                                                                  : Refusal::EnterMeasurement);
            continue;
        }
        if (*shown.value > inE.max + margin || *shown.value < inE.wear - margin) {
            fail(Refusal::Implausible);
            continue;
        }
        result.readings[i].pitchDiameter = shown.text;
        readings.push_back(Value{*given, *E, std::move(shown.text), *shown.value});
    }
    if (failed) {
        result.designation = designationOf(inputsOf(sheet));
        result.refusal = *failed;
        return judged;
    }

    // The budget at the readings' E; from pitch-diameter readings without the lines of the wires.
    if (setup.budget) {
        std::vector<double> E;
        E.reserve(readings.size());
        for (const Value& value : readings)
            E.push_back(value.E);
        BudgetInputs inputs = *setup.budget;
        BudgetPoint point{E, 0.0, 0.0, 0.0};
        if (fromM)
            point = {E, wires->w, wires->P, wires->A2};
        else
            inputs.wireU = inputs.pitchU = inputs.halfAngleU = 0.0;
        result.budget = evaluateBudget(inputs, point);
    }
    result.userU = setup.givenU.has_value();
    const double U = setup.givenU ? *setup.givenU : result.budget ? result.budget->U : 0.0;
    const bool knowsU = setup.givenU || result.budget;
    result.rule = DecisionRule(U, setup.decision.value_or(knowsU && (!setup.givenU || U > 0.0)
                                                              ? Decision::Guarded
                                                              : Decision::Simple));
    const double guard = result.rule.guarded() ? U : 0.0;

    std::vector<Counted> counted;
    counted.reserve(readings.size());
    for (const Value& value : readings) {
        const auto c = fromM ? countedAsM(value, guard, *wires) : countedAsE(value.shown, guard);
        if (!c) {
            result.refusal = Refusal::EnterMeasurement;
            return judged;
        }
        counted.push_back(*c);
    }

    const LimitValues& compared = against ? *against : fromM ? *inM : inE;
    // The mean lies between the smallest and the largest E, which have four-decimal values, so it
    // has one as well.
    double mean = 0.0;
    std::size_t smallest = 0;
    std::size_t largest = 0;
    Verdict verdict = Verdict::New;
    for (std::size_t i = 0; i < readings.size(); ++i) {
        const Value& value = readings[i];
        mean += (value.E - mean) / static_cast<double>(i + 1);
        if (value.shown < readings[smallest].shown)
            smallest = i;
        if (value.shown > readings[largest].shown)
            largest = i;
        Reading& reading = result.readings[i];
        reading.verdict = judge(counted[i], compared, result.rule.decision);
        verdict = worse(verdict, *reading.verdict);
    }
    result.pitchDiameter = fourDecimals(mean);
    result.pitchDiameterMin = readings[smallest].shownText;
    result.pitchDiameterMax = readings[largest].shownText;
    if (result.rule.guarded()) {
        result.pitchDiameterPlusU = fourDecimals(readings[largest].shown + guard);
        result.pitchDiameterMinusU = fourDecimals(readings[smallest].shown - guard);
    }
    if (fromM) {
        result.wireDiameter = fourDecimals(wires->w);
        result.leadAngleCorrection = leadAngleCorrection(mean, wires->P, wires->w);
        result.deformationCorrection = wires->A2;
    }
    result.verdict = verdict;
    return judged;
}

// The setup of a rule alone, as the other inspectGauge makes it.
MeasurementSetup setupOf(const DecisionRule& rule) {
    MeasurementSetup setup;
    setup.decision = rule.decision;
    if (rule.guarded())
        setup.givenU = rule.U;
    return setup;
}

// The value of a four-decimal text as patternNumber writes it; nothing for any other text.
std::optional<double> fourDecimalValue(std::string_view text) {
    const auto value = textToNumber(text);
    if (!value || !withinReadingRange(*value) || fourDecimals(*value) != text)
        return std::nullopt;
    return rounded(*value);
}

} // namespace

std::optional<Inspection> inspectGauge(const ResultSheet& sheet, const CalcOutcome& outcome,
                                       const Measurement& measurement, const DecisionRule& rule) {
    return inspectWith(sheet, outcome, measurement, setupOf(rule), nullptr);
}

std::optional<Inspection> inspectGauge(const ResultSheet& sheet, const CalcOutcome& outcome,
                                       const Measurement& measurement,
                                       const MeasurementSetup& setup) {
    return inspectWith(sheet, outcome, measurement, setup, nullptr);
}

std::optional<Verdict> verdictAgainst(const ResultSheet& sheet, const CalcOutcome& outcome,
                                      const Measurement& measurement, const DecisionRule& rule,
                                      const LimitTexts& limits) {
    const auto max = fourDecimalValue(limits.max);
    const auto min = fourDecimalValue(limits.min);
    const auto wear = fourDecimalValue(limits.wear);
    if (!max || !min || !wear)
        return std::nullopt;
    const LimitValues against{*max, *min, *wear};
    const auto judged = inspectWith(sheet, outcome, measurement, setupOf(rule), &against);
    if (!judged)
        return std::nullopt;
    return judged->verdict;
}

std::optional<EShift> setupShiftOfE(const ResultSheet& sheet, double M) {
    const auto P = number(sheet, Field::txtb);
    const auto w = number(sheet, Field::txtd02);
    const auto d = number(sheet, Field::txta);
    if (!P || !w || !d)
        return std::nullopt;
    const auto E = pitchDiameterFromThreeWire(M, *P, *w);
    // A thicker wire gives a smaller E; A2, which adds to M, a larger one.
    const auto thickest = pitchDiameterFromThreeWire(M, *P, *w + kCertifiedWireTolerance);
    double A2 = 0.0;
    for (double wire : {*w - kCertifiedWireTolerance, *w + kCertifiedWireTolerance})
        for (const MaterialConstants& wires : kMaterials)
            for (const MaterialConstants& gauge : kMaterials)
                A2 = std::max(A2, measuringForceCorrection({*d, *P, wire, kMostMeasuringForce,
                                                            wires.material, gauge.material}));
    const auto thinnest = pitchDiameterFromThreeWire(M + A2, *P, *w - kCertifiedWireTolerance);
    if (!E || !thickest || !thinnest)
        return std::nullopt;
    return EShift{std::min(0.0, *thickest - *E), std::max(0.0, *thinnest - *E)};
}

std::optional<ThreeWireRange> threeWireLimitsFor(const ResultSheet& sheet, Gauge gauge,
                                                 const std::vector<double>& M,
                                                 const std::vector<double>& E) {
    const auto P = number(sheet, Field::txtb);
    const auto nominal = number(sheet, Field::txtd02);
    const auto limits = sheetLimitValues(sheet, gauge);
    if (!P || !nominal || !limits || M.size() != E.size() || M.empty())
        return std::nullopt;
    // The wire over which a gauge of pitch diameter E shows M: M grows with the wire.
    const auto wireFor = [&](double m, double e) {
        double thin = 0.0;
        double thick = 2.0 * *nominal + 1.0;
        for (int step = 0; step < 200 && thin < thick; ++step) {
            const double middle = thin + (thick - thin) / 2.0;
            if (middle <= thin || middle >= thick)
                break;
            (threeWireValue(e, *P, middle) < m ? thin : thick) = middle;
        }
        return thin;
    };
    // Half the last digit of a four-decimal text either way.
    constexpr double kHalfUnit = 0.00005;
    double thinnest = 0.0;
    double thickest = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < M.size(); ++i) {
        const auto m = rounded(M[i]);
        if (!m || !(E[i] - kHalfUnit > 0.0))
            return std::nullopt;
        // A larger E comes from a thinner wire.
        thinnest = std::max(thinnest, wireFor(*m, E[i] + kHalfUnit));
        thickest = std::min(thickest, wireFor(*m, E[i] - kHalfUnit));
    }
    if (!(thinnest <= thickest))
        return std::nullopt;
    const auto over = [&](double w) {
        return limitSet(threeWireValue(limits->max, *P, w), threeWireValue(limits->min, *P, w),
                        threeWireValue(limits->wear, *P, w));
    };
    auto low = over(thinnest);
    auto high = over(thickest);
    if (!low || !high)
        return std::nullopt;
    return ThreeWireRange{std::move(low->texts), std::move(high->texts)};
}

} // namespace threadcalc
