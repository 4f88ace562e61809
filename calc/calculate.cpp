#include "calc/calculate.h"

#include "calc/calc_state.h"
#include "calc/input_range.h"
#include "calc/output_table.h"
#include "number_text/number_text.h"
#include "tables/fundamental_deviation.h"
#include "tables/gauge_body.h"
#include "tables/gauge_diameters.h"
#include "tables/gauge_tolerances.h"
#include "tables/grade.h"
#include "tables/internal_thread.h"
#include "tables/mean_diameter.h"
#include "tables/measuring_wires.h"
#include "tables/minor_diameter_tolerance.h"
#include "tables/pitch_diameter_tolerance.h"

#include <algorithm>
#include <cmath>

namespace threadcalc {

namespace {

// The value of a positive number text, or nothing.
std::optional<double> positiveNumber(std::optional<double> value) {
    if (!value || !(*value > 0.0))
        return std::nullopt;
    return value;
}

// Steps 2 to 7 of one run on a sheet whose inputs have been checked.
class Run {
public:
    // d and P are the values of the checked texts of txta and txtb.
    Run(ResultSheet& sheet, Grade grade, double d, double P) : m_sheet(sheet) {
        m_state.grade = grade;
        m_state.d = d;
        m_state.P = P;
    }

    std::optional<Message> execute();

    // False when some result had no plain decimal text that reads back as a number.
    bool allResultsRepresentable() const { return m_representable; }
    // TD2 lay beyond a gauge tolerance table, so some gauge tolerances count as 0.
    bool gaugeTolerancesMissing() const { return m_gaugeTolerancesMissing; }

private:
    // Writes the text the field shows: the value through the output's display pattern, rounded
    // once from its 15-digit decimal form, or that 15-digit text itself for an output kept as
    // written. An unset value is empty text.
    void write(Field field, double value);
    void write(Field field, Maybe value);
    // The same with the given pattern, or as the 15-digit text without one.
    void writeAs(Field field, double value, std::optional<Pattern> pattern);
    double number(Field field) const { return m_sheet.number(field).value_or(0.0); }

    void writeFundamentalDeviation();
    std::optional<Message> lookUpTolerances();
    void writeGaugeBody();
    void lookUpGaugeTolerances();
    void writeInternalThread();
    void writeGaugeDiameters();
    void writeFormulaRows();

    GaugeTerms gaugeTerms() const;

    ResultSheet& m_sheet;
    CalcState m_state;
    // The fundamental deviation and the basic pitch diameter as written, which the formula rows
    // show again, and EI as its 15-digit text reads, which the later results are worked out from.
    double m_writtenEI = 0.0;
    double m_EI = 0.0;
    double m_D2 = 0.0;
    bool m_representable = true;
    bool m_gaugeTolerancesMissing = false;
};

// The value of the 15-digit text of a value, as a field that held that text would read.
double fifteenDigitValue(double value) {
    return textToNumber(numberToText(value)).value_or(0.0);
}

void Run::write(Field field, double value) {
    writeAs(field, value,
            index(field) < kOutputs.size()
                ? kOutputs[index(field)].display.pattern(m_state.position)
                : std::nullopt);
}

void Run::writeAs(Field field, double value, std::optional<Pattern> pattern) {
    if (pattern && std::fabs(value) <= 1e307) {
        PatternNumber shown = patternNumber(value, *pattern);
        m_sheet.setNumberText(field, std::move(shown.text), shown.value);
        return;
    }
    std::string text = numberToText(value);
    // Near the top of the double range the 15-digit text can round past the largest double; a
    // text that does not read back is shown as written.
    if (text.empty() || (std::fabs(value) > 1e307 && !textToNumber(text)))
        m_representable = false;
    m_sheet.setText(field, pattern ? applyPattern(text, *pattern) : text);
}

void Run::write(Field field, Maybe value) {
    if (value)
        write(field, *value);
    else
        m_sheet.setText(field, "");
}

std::optional<Message> Run::execute() {
    m_state.dm = meanDiameter(m_state.d);
    if (gradeRefused(m_state.grade, m_state.P))
        return Message::NoParameters;
    m_state.position = m_sheet.position();
    writeFundamentalDeviation();
    if (auto message = lookUpTolerances())
        return message;
    // The run goes on to its end, so the deviations are shown.
    write(Field::EI, m_writtenEI);
    write(Field::EI1, m_writtenEI);
    writeGaugeBody();
    lookUpGaugeTolerances();
    writeInternalThread();
    writeGaugeDiameters();
    write(Field::m30, m_EI + m_state.TD2);
    writeFormulaRows();
    return std::nullopt;
}

void Run::writeFundamentalDeviation() {
    m_writtenEI = fundamentalDeviation(m_state.position, m_state.P);
    m_EI = fifteenDigitValue(m_writtenEI);
    // As 15-digit texts: a run that stops at the next step leaves them so.
    writeAs(Field::EI, m_writtenEI, std::nullopt);
    writeAs(Field::EI1, m_writtenEI, std::nullopt);
}

std::optional<Message> Run::lookUpTolerances() {
    const auto TD1 = minorDiameterTolerance(m_state.grade, m_state.P);
    if (!TD1)
        return Message::NoParameters;
    m_state.TD1 = *TD1;
    const auto TD2 = pitchDiameterTolerance(m_state.grade, m_state.d, m_state.dm, m_state.P);
    if (!TD2)
        return Message::NoParameters;
    m_state.TD2 = *TD2;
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
    const double TD2 = m_state.TD2;
    if (const auto row = gaugeTolerance(TD2)) {
        m_state.ZPL = row->ZPL;
        m_state.TPL = row->TPL;
    }
    if (const auto row = wearAllowance(TD2)) {
        m_state.WGO = row->WGO;
        m_state.WNG = row->WNG;
    }
    m_gaugeTolerancesMissing = !m_state.TPL || !m_state.WGO;
    m_state.notGoMinorAllowance =
        notGoMinorAllowance(m_state.grade, m_state.position, m_state.d, m_state.P);
}

void Run::writeInternalThread() {
    const double d = m_state.d;
    const double P = m_state.P;
    write(Field::m6, d);
    m_D2 = pitchDiameter(d, P);
    write(Field::m7, m_D2);
    write(Field::m9, minorDiameter(d, P));
    write(Field::m10, m_state.TD1 + m_EI);
    write(Field::m11, tapDrillDiameter(d, P));
    write(Field::m12, drilledHoleDepth(d));
    write(Field::m13, threadedDepth(d));
    write(Field::m14, profileHeight(P));
    write(Field::m15, tipWidth(P));
}

GaugeTerms Run::gaugeTerms() const {
    return GaugeTerms{.d = m_state.d,
                      .P = m_state.P,
                      .EI = m_EI,
                      .TD2 = m_state.TD2,
                      .ZPL = orZero(m_state.ZPL),
                      .TPL = orZero(m_state.TPL),
                      .WGO = orZero(m_state.WGO),
                      .WNG = orZero(m_state.WNG),
                      .notGoMinorAllowance = m_state.notGoMinorAllowance};
}

void Run::writeGaugeDiameters() {
    const GaugeTerms g = gaugeTerms();
    write(Field::m16, goMajorDiameter(g));
    write(Field::m17, plugMajorDiameterTolerance(g));
    const double m18 = goPitchDiameter(g);
    write(Field::m18, m18);
    write(Field::m19, plugPitchDiameterTolerance(g));
    // M starts from the GO pitch diameter as its 15-digit text reads, not from its display.
    write(Field::m20, goThreeWireValue(fifteenDigitValue(m18), g.P, number(Field::txtd02)));
    write(Field::m21, goWearOffset(g));
    write(Field::m22, goMinorDiameter(g));
    write(Field::m23, notGoMajorDiameter(g));
    write(Field::m24, plugMajorDiameterTolerance(g));
    write(Field::m25, notGoPitchDiameter(g));
    write(Field::m26, plugPitchDiameterTolerance(g));
    write(Field::m27, notGoThreeWireValue(g, number(Field::txtd02)));
    write(Field::m28, notGoWearOffset(g));
    write(Field::m29, notGoMinorDiameter(g));
}

void Run::writeFormulaRows() {
    const double d = m_state.d;
    const double P = m_state.P;
    write(Field::Text63, m_D2);
    write(Field::Text62, m_writtenEI);
    write(Field::Text61, m_state.TD2);
    write(Field::Text60, m_state.TPL);
    write(Field::Text59, flankAllowanceF1(P));
    write(Field::Text52, m_D2);
    write(Field::Text53, m_writtenEI);
    write(Field::Text54, m_state.TD2);
    write(Field::Text55, m_state.TPL);
    write(Field::Text65, d);
    write(Field::Text66, m_writtenEI);
    write(Field::Text67, m_state.ZPL);
    write(Field::Text68, m_state.TPL);
    write(Field::Text64, pitchDiameter(d, P));
    write(Field::Text58, m_writtenEI);
    write(Field::Text57, m_state.ZPL);
    write(Field::Text56, m_state.TPL);
}

CalcOutcome stopped(Message message) {
    return {.message = message, .warnings = {}};
}

// Whether a run on the scratch sheet keeps every result representable.
bool representableRun(ResultSheet& scratch) {
    // The scratch sheet holds the checked diameter and pitch texts, or stand-ins that are numbers.
    Run run(scratch, gradeFromText(scratch.text(Field::Combo4)).value_or(Grade::G4),
            textToNumber(scratch.text(Field::txta)).value_or(0.0),
            textToNumber(scratch.text(Field::txtb)).value_or(0.0));
    run.execute();
    return run.allResultsRepresentable();
}

} // namespace

CalcOutcome calculate(ResultSheet& sheet) {
    const auto d = positiveNumber(sheet.number(Field::txta));
    if (!d)
        return stopped(Message::EnterDiameter);
    const auto P = positiveNumber(sheet.number(Field::txtb));
    if (!P)
        return stopped(Message::EnterPitch);
    // A pitch this coarse leaves the basic profile no room: its flanks meet at or beyond the axis,
    // and every diameter from the minor one down would come out as 0 or less.
    if (!(minorDiameter(*d, *P) > 0.0))
        return stopped(Message::NoThread);
    const auto wire = positiveNumber(sheet.number(Field::txtd02));
    if (!wire)
        return stopped(Message::EnterWire);
    if (std::max({*d, *P, *wire}) > kSafeInputMagnitude) {
        if (auto message = outOfRangeMessage(inputsOf(sheet), representableRun))
            return stopped(*message);
    }
    const auto grade = gradeFromText(sheet.text(Field::Combo4));
    if (!grade)
        return stopped(Message::ChooseGrade);
    Run run(sheet, *grade, *d, *P);
    if (auto message = run.execute())
        return stopped(*message);
    // The sheet is complete either way. M only means something when the wires rest on the flanks,
    // and the gauge limits only when the tables give the gauge tolerances of this TD2.
    CalcOutcome outcome;
    if (wireOutOfRange(*wire, *P))
        outcome.warnings.push_back(Warning::WireOutOfRange);
    if (run.gaugeTolerancesMissing())
        outcome.warnings.push_back(Warning::NoGaugeTolerances);
    return outcome;
}

} // namespace threadcalc
