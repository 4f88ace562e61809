#include "calc/calculate.h"

#include "calc/calc_state.h"
#include "calc/memory_sheet.h"
#include "calc/number_text.h"
#include "tables/gauge_body.h"
#include "tables/gauge_diameters.h"
#include "tables/gauge_tolerances.h"
#include "tables/grade.h"
#include "tables/internal_thread.h"
#include "tables/mean_diameter.h"
#include "tables/minor_diameter_tolerance.h"
#include "tables/pitch_diameter_tolerance.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace threadcalc {

namespace {

// Final display pattern of each output that the display pass formats, in output order. EI and EI1
// follow by position; l, dd1, tl2, zl2 and m6 keep their text as written.
constexpr std::array<std::pair<Field, Pattern>, 40> kDisplayPatterns = {{
    {Field::m7, Pattern::Thousandths},
    {Field::m9, Pattern::Thousandths},
    {Field::m10, Pattern::SignedThousandths},
    {Field::m11, Pattern::Tenths},
    {Field::m12, Pattern::Whole},
    {Field::m13, Pattern::Whole},
    {Field::m14, Pattern::Hundredths},
    {Field::m15, Pattern::Hundredths},
    {Field::m16, Pattern::Thousandths},
    {Field::m17, Pattern::Thousandths},
    {Field::m18, Pattern::TenThousands},
    {Field::m19, Pattern::Thousandths},
    {Field::m20, Pattern::Thousandths},
    {Field::m21, Pattern::Thousandths},
    {Field::m22, Pattern::Thousandths},
    {Field::m23, Pattern::Thousandths},
    {Field::m24, Pattern::Thousandths},
    {Field::m25, Pattern::TenThousands},
    {Field::m26, Pattern::Thousandths},
    {Field::m27, Pattern::Thousandths},
    {Field::m28, Pattern::Thousandths},
    {Field::m29, Pattern::Thousandths},
    {Field::m30, Pattern::SignedThousandths},
    {Field::Text63, Pattern::Thousandths},
    {Field::Text62, Pattern::Thousandths},
    {Field::Text61, Pattern::Thousandths},
    {Field::Text60, Pattern::Thousandths},
    {Field::Text59, Pattern::Thousandths},
    {Field::Text52, Pattern::Thousandths},
    {Field::Text53, Pattern::Thousandths},
    {Field::Text54, Pattern::Thousandths},
    {Field::Text55, Pattern::Thousandths},
    {Field::Text65, Pattern::Thousandths},
    {Field::Text66, Pattern::Thousandths},
    {Field::Text67, Pattern::Thousandths},
    {Field::Text68, Pattern::Thousandths},
    {Field::Text64, Pattern::Thousandths},
    {Field::Text58, Pattern::Thousandths},
    {Field::Text57, Pattern::Thousandths},
    {Field::Text56, Pattern::Thousandths},
}};

// The copies of EI in the formula rows, which show a whole 0 with position H.
constexpr std::array<Field, 4> kFormulaEICopies = {Field::Text53, Field::Text62, Field::Text58,
                                                   Field::Text66};

// Below this magnitude no input can make any result overflow: the largest factor of an input in
// any formula is 11 and no formula adds more than a handful of terms.
constexpr double kSafeInputMagnitude = 1e300;

// Inputs that stand in for the real ones while the out-of-range input is sought: a pitch and a
// wire that every grade and every diameter accept.
constexpr std::string_view kStandInPitch = "1.5";
constexpr std::string_view kStandInWire = "1";

// Grades refused before any field is written because the standard gives no tolerance for pitches
// this fine.
bool gradeRefused(std::string_view grade, double P) {
    if (grade == "5")
        return P < 0.225;
    if (grade == "6")
        return P <= 0.275;
    if (grade == "7")
        return P <= 0.475;
    if (grade == "8")
        return P <= 0.775;
    return false;
}

// A positive number text, or nothing.
std::optional<double> positiveNumber(std::string_view text) {
    const auto value = textToNumber(text);
    if (!value || !(*value > 0.0))
        return std::nullopt;
    return value;
}

// Steps 2 to 7 of one run on a sheet whose inputs have been checked.
class Run {
public:
    explicit Run(ResultSheet& sheet) : m_sheet(sheet) {}

    std::optional<Message> execute();

    // False when some result had no plain decimal text that reads back as a number.
    bool allResultsRepresentable() const { return m_representable; }

private:
    void write(Field field, double value);
    void write(Field field, Maybe value);
    void copy(Field to, Field from) { m_sheet.setText(to, m_sheet.text(from)); }
    double number(Field field) const { return textToNumber(m_sheet.text(field)).value_or(0.0); }

    void writeFundamentalDeviation();
    std::optional<Message> lookUpTolerances();
    void writeGaugeBody();
    void lookUpGaugeTolerances();
    void writeInternalThread();
    void writeGaugeDiameters();
    void writeFormulaRows();
    void applyDisplayPatterns();

    GaugeTerms gaugeTerms() const;

    ResultSheet& m_sheet;
    CalcState m_state;
    bool m_representable = true;
};

void Run::write(Field field, double value) {
    std::string text = numberToText(value);
    // Near the top of the double range the 15-digit text can round past the largest double.
    if (text.empty() || (std::fabs(value) > 1e307 && !textToNumber(text)))
        m_representable = false;
    m_sheet.setText(field, text);
}

void Run::write(Field field, Maybe value) {
    if (value)
        write(field, *value);
    else
        m_sheet.setText(field, "");
}

std::optional<Message> Run::execute() {
    m_state.d = inputValue(m_sheet.text(Field::txta));
    m_state.P = inputValue(m_sheet.text(Field::txtb));
    m_state.dm = meanDiameter(m_state.d);
    m_state.grade = m_sheet.text(Field::Combo4);
    if (gradeRefused(m_state.grade, m_state.P))
        return Message::NoParameters;
    m_state.position = m_sheet.position();
    writeFundamentalDeviation();
    if (auto message = lookUpTolerances())
        return message;
    writeGaugeBody();
    lookUpGaugeTolerances();
    writeInternalThread();
    writeGaugeDiameters();
    write(Field::m30, number(Field::EI) + orZero(m_state.TD2));
    writeFormulaRows();
    applyDisplayPatterns();
    return std::nullopt;
}

void Run::writeFundamentalDeviation() {
    write(Field::EI, fundamentalDeviation(m_state.position, m_state.P));
    copy(Field::EI1, Field::EI);
}

std::optional<Message> Run::lookUpTolerances() {
    const auto grade = gradeFromText(m_state.grade);
    if (!grade)
        return std::nullopt; // any other grade text: no lookup, TD1 and TD2 stay unset
    m_state.TD1 = minorDiameterTolerance(*grade, m_state.P);
    if (!m_state.TD1)
        return Message::NoParameters;
    m_state.TD2 = pitchDiameterTolerance(*grade, m_state.d, m_state.dm, m_state.P);
    if (!m_state.TD2)
        return Message::NoParameters;
    return std::nullopt;
}

void Run::writeGaugeBody() {
    if (const auto body = gaugeBody(m_state.d, m_state.P)) {
        write(Field::l, body->l);
        write(Field::dd1, body->dd1);
    }
    // Each write is rounded to a whole number by the field's own rule.
    write(Field::tl2, goEndLength(m_state.P));
    write(Field::zl2, notGoEndLength(m_state.P));
}

void Run::lookUpGaugeTolerances() {
    const double TD2 = orZero(m_state.TD2);
    if (const auto row = gaugeTolerance(TD2)) {
        m_state.ZPL = row->ZPL;
        m_state.TPL = row->TPL;
    }
    if (const auto row = wearAllowance(TD2)) {
        m_state.WGO = row->WGO;
        m_state.WNG = row->WNG;
    }
    m_state.notGoMinorAllowance =
        notGoMinorAllowance(m_state.grade, m_state.position, m_state.d, m_state.P);
}

void Run::writeInternalThread() {
    const double d = m_state.d;
    const double P = m_state.P;
    write(Field::m6, d);
    write(Field::m7, pitchDiameter(d, P));
    write(Field::m9, minorDiameter(d, P));
    write(Field::m10, orZero(m_state.TD1) + number(Field::EI1));
    write(Field::m11, tapDrillDiameter(d, P));
    write(Field::m12, drilledHoleDepth(d));
    write(Field::m13, threadedDepth(d));
    write(Field::m14, profileHeight(P));
    write(Field::m15, tipWidth(P));
}

GaugeTerms Run::gaugeTerms() const {
    return GaugeTerms{m_state.d,           m_state.P,           number(Field::EI),
                      orZero(m_state.TD2), orZero(m_state.ZPL), orZero(m_state.TPL),
                      orZero(m_state.WGO), orZero(m_state.WNG), m_state.notGoMinorAllowance};
}

void Run::writeGaugeDiameters() {
    const GaugeTerms g = gaugeTerms();
    write(Field::m16, goMajorDiameter(g));
    write(Field::m17, majorDiameterTolerance(g));
    write(Field::m18, goPitchDiameter(g));
    write(Field::m19, pitchDiameterTolerance(g));
    // M starts from the GO pitch diameter as its field holds it, not from its display.
    write(Field::m20, goThreeWireValue(number(Field::m18), g.P, number(Field::txtd02)));
    write(Field::m21, goWearOffset(g));
    write(Field::m22, goMinorDiameter(g));
    write(Field::m23, notGoMajorDiameter(g));
    write(Field::m24, majorDiameterTolerance(g));
    write(Field::m25, notGoPitchDiameter(g));
    write(Field::m26, pitchDiameterTolerance(g));
    write(Field::m27, notGoThreeWireValue(g, number(Field::txtd02)));
    write(Field::m28, notGoWearOffset(g));
    write(Field::m29, notGoMinorDiameter(g));
}

void Run::writeFormulaRows() {
    const double d = m_state.d;
    const double P = m_state.P;
    copy(Field::Text63, Field::m7);
    copy(Field::Text62, Field::EI);
    write(Field::Text61, m_state.TD2);
    write(Field::Text60, m_state.TPL);
    write(Field::Text59, flankAllowanceF1(P));
    copy(Field::Text52, Field::m7);
    copy(Field::Text53, Field::EI);
    write(Field::Text54, m_state.TD2);
    write(Field::Text55, m_state.TPL);
    write(Field::Text65, d);
    copy(Field::Text66, Field::EI);
    write(Field::Text67, m_state.ZPL);
    write(Field::Text68, m_state.TPL);
    write(Field::Text64, pitchDiameter(d, P));
    copy(Field::Text58, Field::EI);
    write(Field::Text57, m_state.ZPL);
    write(Field::Text56, m_state.TPL);
}

void Run::applyDisplayPatterns() {
    const auto format = [this](Field field, Pattern pattern) {
        m_sheet.setText(field, applyPattern(m_sheet.text(field), pattern));
    };
    for (const auto& [field, pattern] : kDisplayPatterns)
        format(field, pattern);
    if (m_state.position == Position::G) {
        format(Field::EI, Pattern::SignedThousandths);
        format(Field::EI1, Pattern::SignedThousandths);
    } else {
        format(Field::EI, Pattern::Whole);
        format(Field::EI1, Pattern::Whole);
        for (Field field : kFormulaEICopies)
            format(field, Pattern::Whole);
    }
}

// Runs the calculation on a scratch sheet with the given pitch and wire texts and tells whether
// every result stayed representable.
bool resultsRepresentable(const ResultSheet& sheet, std::string_view pitch, std::string_view wire) {
    MemorySheet scratch;
    for (Field input : {Field::txta, Field::Combo4})
        scratch.setText(input, sheet.text(input));
    scratch.setText(Field::txtb, pitch);
    scratch.setText(Field::txtd02, wire);
    scratch.setPosition(sheet.position());
    Run run(scratch);
    run.execute();
    return run.allResultsRepresentable();
}

// The message of the first input, in the order diameter, pitch, wire, that takes some result
// beyond the range of doubles when the inputs after it are replaced by harmless ones.
std::optional<Message> outOfRangeMessage(const ResultSheet& sheet) {
    const std::string pitch = sheet.text(Field::txtb);
    const std::string wire = sheet.text(Field::txtd02);
    if (!resultsRepresentable(sheet, kStandInPitch, kStandInWire))
        return Message::EnterDiameter;
    if (!resultsRepresentable(sheet, pitch, kStandInWire))
        return Message::EnterPitch;
    if (!resultsRepresentable(sheet, pitch, wire))
        return Message::EnterWire;
    return std::nullopt;
}

} // namespace

std::optional<Message> calculate(ResultSheet& sheet) {
    const auto d = positiveNumber(sheet.text(Field::txta));
    if (!d)
        return Message::EnterDiameter;
    const auto P = positiveNumber(sheet.text(Field::txtb));
    if (!P)
        return Message::EnterPitch;
    const auto wire = positiveNumber(sheet.text(Field::txtd02));
    if (!wire)
        return Message::EnterWire;
    if (std::max({*d, *P, *wire}) > kSafeInputMagnitude) {
        if (auto message = outOfRangeMessage(sheet))
            return message;
    }
    Run run(sheet);
    return run.execute();
}

} // namespace threadcalc
