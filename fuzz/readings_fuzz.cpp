// Fuzzes the readings of a gauge: any bytes as the readings box of the inspection, one value per
// line that is not blank, each value split by the core at ';' (or a full-width '；'). Every input
// is judged on a few fixed runs, for both gauges, as M and as E, under simple acceptance, a guard
// band and the non-binary rule. The properties:
//   join(split(x)) gives x back, and the readings are the pieces of the joined values;
//   exactly one of a verdict and a refusal, and the message is the catalogue's text of the
//   refusal, with the reading's place where one of several is named;
//   a verdict only when there are 1 to 100 readings and every one is a number (as typed) whose E
//   is finite and within the sheet's range, each with a four-decimal E;
//   with a verdict, the smallest and largest E are those of the readings, and the mean lies
//   between them;
//   the gauge's verdict is the worst of its readings'; under simple acceptance an E reading's
//   verdict is what its four-decimal E says against the limits' texts, and a guard band never
//   judges a rejected reading better than simple acceptance does.

#include "calc/inspection.h"
#include "calc/thread_inputs.h"
#include "fuzz/fixed_runs.h"
#include "fuzz/oracle.h"
#include "number_text/number_text.h"
#include "number_text/typed_number.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace threadcalc;
using fuzzoracle::require;

const std::vector<CompletedRun>& runs() {
    static const std::vector<CompletedRun> made = fuzzoracle::completedRuns({
        ThreadInputs{"10", "1.5", "6", Position::H, "0.866"},
        ThreadInputs{"1", "0.2", "4", Position::G, "0.118"},
        // A wire too small for the pitch: M readings cannot be judged.
        ThreadInputs{"10", "1.5", "6", Position::G, "0.118"},
    });
    return made;
}

const DecisionRule kRules[] = {DecisionRule{}, DecisionRule{0.002, Decision::Guarded},
                               DecisionRule{0.002, Decision::NonBinary}};

// The lines of the box that are not blank, as the window gives them.
std::vector<std::string_view> valuesOf(std::string_view text) {
    std::vector<std::string_view> values;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(start, end - start);
        if (!trimBlanks(line).empty())
            values.push_back(line);
        start = end + 1;
    }
    return values;
}

double valueOf(const std::string& fourDecimals, const char* what) {
    const auto value = fuzzoracle::numberValue(fourDecimals);
    require(value.has_value() && withinReadingRange(*value), what, fourDecimals);
    return *value;
}

Verdict simpleVerdict(double E, const LimitTexts& limits) {
    const double max = valueOf(limits.max, "a limit is a number");
    const double min = valueOf(limits.min, "a limit is a number");
    const double wear = valueOf(limits.wear, "a limit is a number");
    if (E > max)
        return Verdict::Oversize;
    if (E < wear)
        return Verdict::WornOut;
    return E < min ? Verdict::WornUsable : Verdict::New;
}

bool isCatalogueText(const Inspection& inspection, const std::string& message) {
    std::string text = std::string(refusalText(*inspection.refusal));
    if (*inspection.refusal == Refusal::Implausible)
        text = implausibleText(inspection.designation);
    if (message == text)
        return true;
    return inspection.refusedReading >= 1 &&
           inspection.refusedReading <= inspection.readings.size() &&
           message == numberedReadingText(inspection.refusedReading, text);
}

void check(const Inspection& in, const std::vector<std::string_view>& pieces, MeasuredAs as,
           const DecisionRule& rule, std::string_view input) {
    const std::string detail(input.substr(0, 300));
    require(in.readings.size() == pieces.size(), "one reading per piece of the values", detail);
    require(in.verdict.has_value() != in.refusal.has_value(),
            "exactly one of a verdict and a refusal", detail);
    const std::string message = in.message();
    if (in.refusal) {
        require(isCatalogueText(in, message), "a refusal's message is the catalogue's", message);
        for (const Reading& reading : in.readings)
            require(!reading.verdict, "no reading has a verdict when the gauge has none", detail);
        return;
    }
    require(message.empty(), "a verdict has no message", message);
    require(!pieces.empty() && pieces.size() <= kMostReadings, "a verdict has 1 to 100 readings",
            detail);
    Verdict worst = Verdict::New;
    double smallest = 0;
    double largest = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Reading& reading = in.readings[i];
        const TypedNumber typed = readTyped(pieces[i]);
        require(typed.value.has_value(), "a verdict only when every reading is a number",
                std::string(pieces[i]));
        const double E = valueOf(reading.pitchDiameter, "each reading of a verdict has a finite E");
        require(reading.verdict.has_value(), "each reading of a verdict has its verdict", detail);
        worst = worse(worst, *reading.verdict);
        smallest = i == 0 ? E : std::min(smallest, E);
        largest = i == 0 ? E : std::max(largest, E);
        const Verdict simple = simpleVerdict(E, in.limits.pitchDiameter);
        if (as == MeasuredAs::PitchDiameter) {
            require(fuzzoracle::sameBits(E, *fuzzoracle::numberValue(fuzzoracle::patterned(
                                                *typed.value, Pattern::TenThousands))),
                    "an E reading's E is its four-decimal value", std::string(pieces[i]));
            if (!rule.guarded())
                require(
                    *reading.verdict == simple, "simple acceptance judges E by the limits' texts",
                    reading.pitchDiameter + " got " + std::string(verdictCode(*reading.verdict)));
            else if (isReject(simple) && rule.decision == Decision::Guarded)
                require(*reading.verdict == simple,
                        "a guard band judges a rejected reading as simple acceptance does",
                        reading.pitchDiameter);
            else if (isReject(simple))
                require(isReject(*reading.verdict),
                        "the non-binary rule rejects what simple acceptance rejects",
                        reading.pitchDiameter);
        }
    }
    require(*in.verdict == worst, "the gauge's verdict is its worst reading's", detail);
    require(valueOf(in.pitchDiameterMin, "the smallest E is a number") == smallest &&
                valueOf(in.pitchDiameterMax, "the largest E is a number") == largest,
            "the smallest and largest E are the readings'", detail);
    const double mean = valueOf(in.pitchDiameter, "the mean E is a number");
    require(smallest <= mean && mean <= largest, "the mean lies between the smallest and largest E",
            in.pitchDiameterMin + " " + in.pitchDiameter + " " + in.pitchDiameterMax);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    // The splitter and the joiner undo each other.
    const std::vector<std::string_view> split = splitReadings(input);
    require(joinReadings(split) == input, "join(split(x)) gives x", input);
    for (std::string_view piece : split)
        require(piece.find(kReadingSeparator) == std::string_view::npos,
                "no piece holds a separator", input);

    const std::vector<std::string_view> values = valuesOf(input);
    const std::string joined = joinReadings(values);
    const std::string typed = asciiFromTyped(joined);
    std::vector<std::string_view> pieces;
    if (!values.empty())
        pieces = splitReadings(typed);

    for (const CompletedRun& run : runs()) {
        for (Gauge gauge : {Gauge::Go, Gauge::NotGo}) {
            for (MeasuredAs as : {MeasuredAs::ThreeWire, MeasuredAs::PitchDiameter}) {
                for (const DecisionRule& rule : kRules) {
                    const auto inspection =
                        inspectGauge(run.sheet, run.outcome, Measurement{gauge, as, values}, rule);
                    require(inspection.has_value(), "a completed run judges its gauges", input);
                    require(inspection->measured == joined, "the values are kept as given", input);
                    check(*inspection, pieces, as, rule, input);
                }
            }
        }
    }
    return 0;
}
