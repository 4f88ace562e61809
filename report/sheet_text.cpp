/*
 * Writes a thread sheet as plain text, and also holds the column layout of TextTable that the
 * sheet is built with. appendTextSheet cleans the typed texts, copies the outputs out of the
 * sheet, then fills a small table per group of values and appends it to the output string. Each
 * table takes its column widths from its own rows, so one group never shifts another. Tables keep
 * views and not copies, so the strings behind the cells have to live until appendTo has run. The
 * end of the sheet depends on the run: wire limits only without a message, then the message, then
 * the warnings.
 */
#include "report/sheet_text.h"

#include "calc/inspection.h"
#include "number_text/number_text.h"
#include "report/captions.h"
#include "report/text_table.h"
#include "report/utf8.h"
#include "tables/iso261_series.h"

#include <algorithm>
#include <array>

namespace threadreport {

using threadcalc::Field;

namespace caption = threadcalc::caption;

namespace {

void appendHeading(std::string& out, std::string_view heading) {
    out += heading;
    out += '\n';
}

// The line of the text sheet that says whether the thread is a standard one.
void appendStandardLine(std::string& out, std::string_view standard) {
    // An empty caption means neither coarse nor fine. No newline is written in either case; the
    // caller ends the line.
    const std::string_view kind = standardCaption(standard);
    if (kind.empty()) {
        out += caption::kNotStandard;
        return;
    }
    out += caption::kStandardThread;
    out += caption::kColon;
    out += kind;
}

// The block "三针M值极限（含导程角修正）": the M limits of both gauges over the sheet's wire, for
// the bench; only where the wire can measure the thread and the gauges have tolerances.
void appendWireLimits(std::string& out, const threadcalc::ResultSheet& sheet,
                      std::span<const threadcalc::Warning> warnings) {
    // gaugeLimits takes a whole outcome, so one is put together here from the warnings, with no
    // value in its first member. That fits because the caller comes here only when there is no
    // message.
    const threadcalc::CalcOutcome outcome{std::nullopt, {warnings.begin(), warnings.end()}};
    const auto go = threadcalc::gaugeLimits(sheet, outcome, threadcalc::Gauge::Go);
    const auto notGo = threadcalc::gaugeLimits(sheet, outcome, threadcalc::Gauge::NotGo);
    // The block is written for both gauges or not at all. The check also has to come before the
    // rows below, which dereference all four optionals.
    if (!go || !notGo || !go->threeWire || !notGo->threeWire)
        return;
    TextTable table;
    table.addRow({"", caption::kUpperLimit, caption::kLowerLimit, caption::kWearLimit});
    table.addRow({caption::kGoGauge, go->threeWire->max, go->threeWire->min, go->threeWire->wear});
    table.addRow({caption::kNotGoGauge, notGo->threeWire->max, notGo->threeWire->min,
                  notGo->threeWire->wear});
    out += '\n';
    appendHeading(out, caption::kWireLimits);
    table.appendTo(out);
}

} // namespace

// Rows may differ in length: the widths grow to the longest row seen and never shrink. New columns
// start at 0, so the max below works for them as for the others.
void TextTable::widen(std::vector<std::size_t>& widths, const std::vector<std::string_view>& row) {
    if (widths.size() < row.size())
        widths.resize(row.size(), 0);
    for (std::size_t i = 0; i < row.size(); ++i)
        widths[i] = std::max(widths[i], displayWidth(row[i]));
}

void TextTable::appendRow(std::string& out, const std::vector<std::size_t>& widths,
                          const std::vector<std::string_view>& row) {
    // The line is built on its own, so that the trimming below cannot eat blanks that were already
    // in out.
    std::string line = "  ";
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (i > 0)
            line += "  ";
        line += row[i];
        // Padding counts terminal columns, not bytes. In a column 6 wide, "粗牙" takes 6 bytes but 4
        // columns, so it gets 2 blanks; counting bytes would give it none and shift the cells
        // after it.
        const std::size_t width = displayWidth(row[i]);
        // A cell beyond the known widths, or wider than its column, is written whole and without
        // padding. This can happen when the caller found the widths from other rows.
        if (i < widths.size() && widths[i] > width)
            line.append(widths[i] - width, ' ');
    }
    // Removes the padding of the last cell and the gaps left by empty cells at the end. A row
    // whose cells are all empty becomes an empty line.
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    out += line;
    out += '\n';
}

void TextTable::appendTo(std::string& out) const {
    // Two passes are needed, because a wide cell in the last row already affects the padding of
    // the first.
    std::vector<std::size_t> widths;
    for (const auto& row : m_rows)
        widen(widths, row);
    for (const auto& row : m_rows)
        appendRow(out, widths, row);
}

std::string_view standardCaption(std::string_view standard) {
    if (standard == threadcalc::standardText(threadcalc::StandardKind::Coarse))
        return caption::kCoarse;
    if (standard == threadcalc::standardText(threadcalc::StandardKind::Fine))
        return caption::kFine;
    return {};
}

std::string_view standardOf(std::string_view diameter, std::string_view pitch) {
    // Either text may fail to parse. Both optionals are checked before use, and a failure gives
    // the same text as a thread outside the table.
    const auto d = threadcalc::textToNumber(diameter);
    const auto P = threadcalc::textToNumber(pitch);
    if (!d || !P)
        return threadcalc::standardText(threadcalc::StandardKind::None);
    return threadcalc::standardText(threadcalc::standardKind(*d, *P));
}

std::string warningLine(threadcalc::Warning warning) {
    std::string line(caption::kNote);
    line += caption::kColon;
    line += threadcalc::warningText(warning);
    return line;
}

void appendTextSheet(std::string& out, const threadcalc::ThreadInputs& inputs,
                     const threadcalc::ResultSheet& sheet, std::string_view message,
                     std::span<const threadcalc::Warning> warnings) {
    // The outputs are the core's own number texts; only what was typed needs cleaning.
    const std::string diameter = shownText(inputs.diameter);
    // The cleaned copies are named variables because the tables below keep only views of them.
    const std::string pitch = shownText(inputs.pitch);
    const std::string grade = shownText(inputs.grade);
    const std::string wire = shownText(inputs.wire);
    // Holds every output text until the function returns, so that the views handed out by t stay
    // valid in all the tables. Filling it by position relies on the cast from i to Field and
    // index() being inverses of each other.
    std::array<std::string, threadcalc::kFieldCount> texts;
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i] = sheet.text(static_cast<Field>(i));
    const auto t = [&texts](Field field) -> std::string_view {
        return texts[threadcalc::index(field)];
    };

    appendHeading(out, caption::kTitle);
    out += '\n';

    appendHeading(out, caption::kThreadFrame);
    TextTable input;
    input.addRow({caption::kDiameter, diameter});
    input.addRow({caption::kPitch, pitch});
    input.addRow({caption::kWire, wire});
    input.appendTo(out);
    appendHeading(out, caption::kGradeFrame);
    // A table of its own, so that the grade does not take on the column width of the captions
    // above.
    TextTable gradeTable;
    gradeTable.addRow({grade, threadcalc::positionText(inputs.position)});
    gradeTable.appendTo(out);
    out += '\n';
    // Only a thread of two numbers is one that ISO 261 may list or not; a diameter or pitch that
    // is no number text leaves the line empty.
    if (threadcalc::isNumberText(inputs.diameter) && threadcalc::isNumberText(inputs.pitch))
        appendStandardLine(out, standardOf(inputs.diameter, inputs.pitch));
    // Ends the standard line, or leaves an empty line where none was written. The next newline
    // then gives the blank line before the limits.
    out += '\n';

    // Each diameter with its upper deviation beside it and its lower deviation below.
    out += '\n';
    appendHeading(out, caption::kLimitsFrame);
    TextTable limits;
    limits.addRow({caption::kMajorAtLeast, t(Field::m6)});
    limits.addRow({caption::kPitchDiameterD2, t(Field::m7), t(Field::m30)});
    // The two empty cells move the lower deviation into the third column, right below the upper
    // one in the row before.
    limits.addRow({"", "", t(Field::EI)});
    limits.addRow({caption::kMinor, t(Field::m9), t(Field::m10)});
    limits.addRow({"", "", t(Field::EI1)});
    limits.appendTo(out);

    out += '\n';
    appendHeading(out, caption::kTappingFrame);
    TextTable tapping;
    tapping.addRow({caption::kTapDrill, t(Field::m11)});
    tapping.addRow({caption::kDrilledDepth, t(Field::m12)});
    tapping.addRow({caption::kThreadedDepth, t(Field::m13)});
    tapping.addRow({caption::kProfileHeight, t(Field::m14)});
    tapping.addRow({caption::kTipWidth, t(Field::m15)});
    tapping.appendTo(out);

    // The body dimensions stand on the sketch in the window without captions of their own.
    out += '\n';
    appendHeading(out, caption::kGaugeFrame);
    TextTable body;
    body.addRow({caption::kBodyLength, t(Field::l)});
    body.addRow({caption::kBodyHandle, t(Field::dd1)});
    body.addRow({caption::kBodyGoEnd, t(Field::tl2)});
    body.addRow({caption::kBodyNotGoEnd, t(Field::zl2)});
    body.appendTo(out);
    out += '\n';

    TextTable gauges;
    // In this table each gauge owns two columns, a size and its deviation. The empty cell stands
    // over the GO deviation, so that the NOT GO caption lands in the fourth column, above its
    // sizes.
    gauges.addRow({"", caption::kGoGauge, "", caption::kNotGoGauge});
    gauges.addRow({caption::kMajor, t(Field::m16), t(Field::m17), t(Field::m23), t(Field::m24)});
    gauges.addRow(
        {caption::kPitchDiameter, t(Field::m18), t(Field::m19), t(Field::m25), t(Field::m26)});
    // These rows have one value per gauge. The empty cell keeps the place of the GO deviation;
    // without it the NOT GO value would slide under the GO gauge.
    gauges.addRow({caption::kThreeWire, t(Field::m20), "", t(Field::m27)});
    gauges.addRow({caption::kWear, t(Field::m21), "", t(Field::m28)});
    gauges.addRow({caption::kMinorAtMost, t(Field::m22), "", t(Field::m29)});
    gauges.appendTo(out);
    out += '\n';

    // Captions and terms alternate, so the plus captions line up as well as the numbers. The NOT
    // GO major row has ten cells and the others eight; the shorter rows simply end earlier.
    TextTable formulas;
    formulas.addRow({caption::kGoMajorRow, t(Field::Text65), caption::kPlusEI, t(Field::Text66),
                     caption::kPlusZPL, t(Field::Text67), caption::kPlusTPL, t(Field::Text68)});
    formulas.addRow({caption::kGoPitchRow, t(Field::Text64), caption::kPlusEI, t(Field::Text58),
                     caption::kPlusZPL, t(Field::Text57), caption::kPlusHalfTPL, t(Field::Text56)});
    formulas.addRow({caption::kNotGoMajorRow, t(Field::Text63), caption::kPlusEI, t(Field::Text62),
                     caption::kPlusTD2, t(Field::Text61), caption::kPlusOneAndHalfTPL,
                     t(Field::Text60), caption::kPlusTwoF1, t(Field::Text59)});
    formulas.addRow({caption::kNotGoPitchRow, t(Field::Text52), caption::kPlusEI, t(Field::Text53),
                     caption::kPlusTD2, t(Field::Text54), caption::kPlusTPL, t(Field::Text55)});
    formulas.appendTo(out);

    if (message.empty())
        appendWireLimits(out, sheet, warnings);

    if (!message.empty()) {
        out += '\n';
        out += shownText(message);
        out += '\n';
    }
    // One blank line separates all the warnings from what stands above, so it is written before
    // the loop and not inside it.
    if (!warnings.empty())
        out += '\n';
    for (threadcalc::Warning warning : warnings) {
        out += warningLine(warning);
        out += '\n';
    }
}

std::string textSheet(const threadcalc::ThreadInputs& inputs, const threadcalc::ResultSheet& sheet,
                      std::string_view message, std::span<const threadcalc::Warning> warnings) {
    std::string out;
    appendTextSheet(out, inputs, sheet, message, warnings);
    return out;
}

} // namespace threadreport
