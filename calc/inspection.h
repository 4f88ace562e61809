#pragma once

// Inspection of measured thread plug gauges against the limits of a completed sheet.
//
// A gauge is measured one way: over three wires (M, over the wires of the sheet's txtd02, or over
// their certified size where the measurement setup gives one) or directly as its pitch diameter
// E. It may be measured several times; each reading gives its E, by the three-wire formula with
// the lead-angle correction for M ("calc/three_wire.h") and, for wires certified at zero force,
// the measuring-force correction A2 ("calc/contact_deformation.h"). The limits of a gauge are the
// largest new size, the smallest new size and the wear limit, in E from the sheet's fields and in
// M over the same wires. The decision rule and the uncertainty budget are those of the setup
// ("calc/measurement_setup.h", "calc/uncertainty.h"). Every value is rounded to 0.0001 mm like the
// pattern "0.0000" before it is compared, so that a verdict agrees with the four-decimal texts an
// inspector reads: an E reading is compared with the E limits, an M reading with the M limits, and
// a reading equal to a shown limit lies on it, inside. An M reading is rounded before it becomes E,
// so that its E tells the same as its M; only where an M limit lies within about 2e-8 mm of a
// rounding tie can the E of a reading on that limit show 0.0001 beyond the E limit, and the
// verdict then follows M, the value on the bench. All lengths are millimetres.

#include "calc/calculate.h"
#include "calc/inspection_messages.h"
#include "calc/measurement_setup.h"
#include "calc/result_sheet.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace threadcalc {

enum class Gauge { Go, NotGo };

// 通规 or 止规, as the windows and the register's texts name a gauge.
std::string_view gaugeCaption(Gauge gauge);

// How a gauge was measured.
enum class MeasuredAs {
    ThreeWire,     // M over the sheet's measuring wires
    PitchDiameter, // the pitch diameter E itself
};

// The verdicts that take a gauge out of service: over its limits, over them within U, or not
// proven inside them.
constexpr bool isReject(Verdict verdict) {
    return static_cast<int>(verdict) <= static_cast<int>(Verdict::NotProvenWear);
}

// A conditional pass: in service, shown in amber.
constexpr bool isConditionalPass(Verdict verdict) {
    return verdict == Verdict::ConditionalPassUpper || verdict == Verdict::ConditionalPassWear;
}

// The worse of two verdicts.
constexpr Verdict worse(Verdict a, Verdict b) {
    return static_cast<int>(a) < static_cast<int>(b) ? a : b;
}

inline constexpr std::size_t kMostReadings = 100;

// A sheet's numbers hold 15 significant digits, so a four-decimal length is shown exactly only
// below 10^11 mm. A reading whose E lies at or beyond this, either way, is beyond what the sheet
// can show: it is no measurement of a gauge, and is refused as no reading at all (such as a slip
// that typed 1e305). Every sum, difference and picture scale of readings inside stays finite.
inline constexpr double kReadingRange = 1e11;

// Whether an E (mm) lies within what the sheet can show; never for a value that is not finite.
constexpr bool withinReadingRange(double E) {
    return E > -kReadingRange && E < kReadingRange;
}

// A reading whose E lies further than this beyond the gauge's largest new size or its wear limit
// is no reading of this thread: a reading of another thread, or kept from a run of one. Half a
// millimetre, or three pitch-diameter tolerances TD2 where those are wider.
inline constexpr double kImplausibleMargin = 0.5;
inline constexpr double kImplausibleTolerances = 3.0;

// The separator of several readings in one value.
inline constexpr char kReadingSeparator = ';';

// Several readings in one text with kReadingSeparator between them, as a measured value, a batch
// cell and the register hold them: "9.0400;9.0410".
template <typename Texts> std::string joinReadings(const Texts& readings) {
    std::string joined;
    bool first = true;
    for (const auto& reading : readings) {
        if (!first)
            joined += kReadingSeparator;
        joined += reading;
        first = false;
    }
    return joined;
}

// The texts between the separators of such a text, as they stand: "9.04; 9.05" gives "9.04" and
// " 9.05", and an empty text one empty text.
std::vector<std::string_view> splitReadings(std::string_view text);

struct DecisionRule {
    double U = 0.0; // mm, a multiple of 0.0001
    Decision decision = Decision::Simple;

    constexpr DecisionRule() = default;
    // The rule of an uncertainty alone: guarded with U above 0, simple with 0.
    constexpr explicit DecisionRule(double u)
        : U(u), decision(u > 0.0 ? Decision::Guarded : Decision::Simple) {}
    constexpr DecisionRule(double u, Decision d) : U(u), decision(d) {}

    bool guarded() const { return decision != Decision::Simple; }
    friend bool operator==(const DecisionRule&, const DecisionRule&) = default;
};

// The rule for an uncertainty text: a number from 0 to 0.1 as typed (see "number_text/
// typed_number.h": blanks around it, full-width forms and a trailing "mm" allowed), rounded to
// 0.0001. Nothing for any other text; the caller then gives uncertaintyRefusal(text).
std::optional<DecisionRule> decisionRuleFromText(std::string_view text);

// Why decisionRuleFromText refuses the text: kDecimalComma for a comma in place of the decimal
// point, else kUncertaintyOutOfRange.
std::string_view uncertaintyRefusal(std::string_view text);

// "简单判定", or "保护带判定 U=0.0010" or "非二元判定 U=0.0010" with U to four decimals.
std::string decisionRuleText(const DecisionRule& rule);

// The three limits of a gauge as four-decimal texts, such as "9.0435".
struct LimitTexts {
    std::string max;  // largest new size
    std::string min;  // smallest new size
    std::string wear; // wear limit
    friend bool operator==(const LimitTexts&, const LimitTexts&) = default;
};

// The limits of one gauge of a completed run.
struct GaugeLimits {
    // In E: max = m18 (GO) or m25 (NOT GO), min = max + m19 or m26, wear = max + m21 or m28.
    LimitTexts pitchDiameter;
    // In M over the sheet's wire, each from its E limit L by the three-wire formula. Only where
    // the wire can measure the thread and the thread has gauge tolerances.
    std::optional<LimitTexts> threeWire;
};

// The E limits of the gauge as the sheet's fields give them; nothing when a field they come from
// holds no number text. Only the sheet of a completed run holds limits: see gaugeLimits.
std::optional<LimitTexts> pitchDiameterLimits(const ResultSheet& sheet, Gauge gauge);

// The limits of the gauge on the sheet of a run with this outcome. Nothing when the run did not
// complete, or when a field they come from holds no number text (a sheet that was cleared). The
// M limits are over the certified wire of the setup and, for wires certified at zero force, less
// the measuring-force correction A2: the comparator is set with the wires in hand.
std::optional<GaugeLimits> gaugeLimits(const ResultSheet& sheet, const CalcOutcome& outcome,
                                       Gauge gauge, const WireCertificate& wire = {});

// The M limits alone, as gaugeLimits gives them in threeWire, without writing the E limits' texts:
// for a gauge that was not measured, whose E limits the sheet itself shows.
std::optional<LimitTexts> threeWireLimits(const ResultSheet& sheet, const CalcOutcome& outcome,
                                          Gauge gauge, const WireCertificate& wire = {});

// What was measured of one gauge.
struct Measurement {
    Gauge gauge = Gauge::Go;
    MeasuredAs as = MeasuredAs::ThreeWire;
    // The values as given, such as one per repeated option or one batch cell. Each may hold
    // several readings separated by ';', with blanks around each allowed.
    std::vector<std::string_view> values;
};

struct Reading {
    // The reading as given, without the blanks around it; a reading that is a number as typed
    // (see "number_text/typed_number.h") as its ASCII number text, without its unit.
    std::string text;
    // E of this reading as a four-decimal text (for M, the E of the reading rounded to four
    // decimals), wherever it is a number of this thread: with a verdict of the gauge, or when
    // another reading refused it. Empty for an implausible reading, so that no picture or list
    // takes it for a size of this gauge. The verdict of this reading alone under the decision rule,
    // with a verdict of the gauge only.
    std::string pitchDiameter;
    std::optional<Verdict> verdict;
};

struct Inspection {
    Gauge gauge = Gauge::Go;
    MeasuredAs as = MeasuredAs::ThreeWire;
    std::string measured; // the values as given, joined by ';'
    GaugeLimits limits;
    DecisionRule rule;
    std::vector<Reading> readings; // in the order given
    // With a verdict: the mean of the readings' E (of their unrounded values), the smallest and
    // the largest E, each as a four-decimal text. Empty without one.
    std::string pitchDiameter;
    std::string pitchDiameterMin;
    std::string pitchDiameterMax;
    // Exactly one of the two is set.
    std::optional<Verdict> verdict;
    std::optional<Refusal> refusal;

    // The setup gave inputs of its own, so the outputs show the evaluation below.
    bool evaluated = false;
    // With a verdict: the wire the E of M readings came from (certified, or the sheet's), and the
    // corrections in them at the mean E, mm: the lead-angle term and the measuring-force
    // correction A2. Both 0 for pitch-diameter readings; the wire then empty.
    std::string wireDiameter;
    double leadAngleCorrection = 0.0;
    double deformationCorrection = 0.0;
    // The budget, where the setup has one; the rule's U is its U unless the user gave U.
    std::optional<UncertaintyBudget> budget;
    bool userU = false;
    // Under a guard: the largest E plus U and the smallest E minus U, four-decimal texts, which
    // the verdict compared with the largest new size and the wear limit. Empty otherwise.
    std::string pitchDiameterPlusU;
    std::string pitchDiameterMinusU;

    // The refusal's text; empty with a verdict.
    // A refusal that one of several readings brings names it: its place, counted from 1, else 0.
    std::size_t refusedReading = 0;
    // The designation of the run, which Refusal::Implausible names.
    std::string designation;

    std::string message() const;
};

// Judges one measured gauge on the sheet of a run that has just completed with this outcome. A
// reading that is no number, or that lies beyond the limits by more than kImplausibleMargin and
// kImplausibleTolerances allow, refuses the gauge, naming the first such reading where there are
// several; the other readings then still have their E, and none a verdict.
// Nothing when the gauge has no limits (see gaugeLimits), or, for M, when the sheet's pitch or wire
// is no number text. The refusals are checked in the order of Refusal.
std::optional<Inspection> inspectGauge(const ResultSheet& sheet, const CalcOutcome& outcome,
                                       const Measurement& measurement,
                                       const DecisionRule& rule = {});

// The same under a whole setup: the rule is the setup's decision (guarded where it names none but
// has a U), with the user's U or else the budget's, over the certified wire with A2 where it
// applies.
std::optional<Inspection> inspectGauge(const ResultSheet& sheet, const CalcOutcome& outcome,
                                       const Measurement& measurement,
                                       const MeasurementSetup& setup);

// The verdict of the measurement under the rule, with its readings held against the given limits
// in their own space (E for pitch diameters, M for M readings) in place of the run's: how a
// judgement made over other wires than the sheet's (a certified wire, wires certified at zero
// force) is checked later, when only the limits it used are known. The readings count as
// inspectGauge counts them over the sheet's wire; an M moved by U hardly depends on the wire (less
// than 1e-8 mm for a wire within kCertifiedWireTolerance). Nothing where inspectGauge gives no
// verdict, or where a limit is no four-decimal number text.
std::optional<Verdict> verdictAgainst(const ResultSheet& sheet, const CalcOutcome& outcome,
                                      const Measurement& measurement, const DecisionRule& rule,
                                      const LimitTexts& limits);

// How far the E of an M reading can lie from its E over the sheet's own wire, in mm, under any
// setup that readSetup and checkCertifiedWire accept: a certified wire up to
// kCertifiedWireTolerance either side of the sheet's, and wires certified at zero force, whose
// correction A2 is largest at the thinnest wire, the largest force and the softest materials.
struct EShift {
    double low = 0.0; // at most 0
    double high = 0.0;
};

// Nothing where the sheet's pitch, wire or diameter is no number text, or M gives no E.
std::optional<EShift> setupShiftOfE(const ResultSheet& sheet, double M);

// The M limits that a judgement of M readings can have used, found from the E it gave for them:
// over every wire over which each reading M has the E given for it as its four-decimal text, the
// smallest and the largest four-decimal M of each E limit of the gauge. A wire is functional here;
// wires certified at zero force act as a functional wire thinner by about A2 / 3, to within 1e-8
// mm. Nothing where no wire gives every E (E moved unevenly), or where the sheet has no limits.
struct ThreeWireRange {
    LimitTexts low;
    LimitTexts high;
};
std::optional<ThreeWireRange> threeWireLimitsFor(const ResultSheet& sheet, Gauge gauge,
                                                 const std::vector<double>& M,
                                                 const std::vector<double>& E);

} // namespace threadcalc
