// Fuzzes the calculate command on a sheet that the input fills. The input is split at line feeds:
//   line 1 txta, line 2 txtb, line 3 Combo4, line 4 txtd02,
//   line 5 the position (G when its first byte is odd, so "G" gives G and "H" or nothing gives H),
//   lines 6 to 52 the earlier texts of the 47 outputs in output order, line 53 m1.
// Missing lines are empty texts. Any byte other than a line feed may appear in a text.

#include "calc/calculate.h"
#include "calc/field_rules.h"
#include "calc/memory_sheet.h"
#include "fuzz/oracle.h"
#include "number_text/number_text.h"
#include "tables/grade.h"
#include "tables/measuring_wires.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace threadcalc;
using namespace fuzzoracle;

constexpr std::array<Field, 4> kInputs = {Field::txta, Field::txtb, Field::Combo4, Field::txtd02};

// The fields that the display pass leaves in a pattern's form after a completed run, and whether
// the run may leave them empty (an unset tolerance written as empty text).
struct Shown {
    Field field;
    Pattern pattern;
    bool mayBeEmpty;
};

constexpr Shown kShown[] = {
    {Field::tl2, Pattern::Whole, false},
    {Field::zl2, Pattern::Whole, false},
    {Field::m7, Pattern::Thousandths, false},
    {Field::m9, Pattern::Thousandths, false},
    {Field::m10, Pattern::SignedThousandths, false},
    {Field::m11, Pattern::Tenths, false},
    {Field::m12, Pattern::Whole, false},
    {Field::m13, Pattern::Whole, false},
    {Field::m14, Pattern::Hundredths, false},
    {Field::m15, Pattern::Hundredths, false},
    {Field::m16, Pattern::Thousandths, false},
    {Field::m17, Pattern::Thousandths, false},
    {Field::m18, Pattern::TenThousands, false},
    {Field::m19, Pattern::Thousandths, false},
    {Field::m20, Pattern::Thousandths, false},
    {Field::m21, Pattern::Thousandths, false},
    {Field::m22, Pattern::Thousandths, false},
    {Field::m23, Pattern::Thousandths, false},
    {Field::m24, Pattern::Thousandths, false},
    {Field::m25, Pattern::TenThousands, false},
    {Field::m26, Pattern::Thousandths, false},
    {Field::m27, Pattern::Thousandths, false},
    {Field::m28, Pattern::Thousandths, false},
    {Field::m29, Pattern::Thousandths, false},
    {Field::m30, Pattern::SignedThousandths, false},
    {Field::Text63, Pattern::Thousandths, false},
    {Field::Text61, Pattern::Thousandths, false},
    {Field::Text60, Pattern::Thousandths, true},
    {Field::Text59, Pattern::Thousandths, false},
    {Field::Text52, Pattern::Thousandths, false},
    {Field::Text54, Pattern::Thousandths, false},
    {Field::Text55, Pattern::Thousandths, true},
    {Field::Text65, Pattern::Thousandths, false},
    {Field::Text67, Pattern::Thousandths, true},
    {Field::Text68, Pattern::Thousandths, true},
    {Field::Text64, Pattern::Thousandths, false},
    {Field::Text57, Pattern::Thousandths, true},
    {Field::Text56, Pattern::Thousandths, true},
};

// EI, EI1 and the four copies of EI in the formula rows show "0" with H; with G, EI and EI1 show
// "+0.000" and the copies "0.000".
constexpr std::array<Field, 4> kEICopies = {Field::Text62, Field::Text53, Field::Text66,
                                            Field::Text58};

std::string fieldReport(Field field, std::string_view text) {
    return std::string(fieldName(field)) + " = \"" + std::string(text.substr(0, 300)) + "\"";
}

std::optional<double> positive(std::string_view text) {
    const auto value = numberValue(text);
    if (!value || !(*value > 0))
        return std::nullopt;
    return value;
}

// Grades 5 to 8 lack tolerances for some pitches; grade 4 has them all.
bool isGradeWithMissingCells(std::optional<Grade> grade) {
    return grade && *grade != Grade::G4;
}

void requireUnchanged(const MemorySheet& before, const MemorySheet& after, const char* property,
                      std::span<const Field> allowed = {}) {
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        const auto field = static_cast<Field>(i);
        if (std::find(allowed.begin(), allowed.end(), field) != allowed.end())
            continue;
        require(before.textRef(field) == after.textRef(field), property,
                fieldReport(field, after.textRef(field)) + " was " +
                    fieldReport(field, before.textRef(field)));
    }
}

void checkCompletedSheet(const MemorySheet& before, const MemorySheet& after) {
    for (const Shown& s : kShown) {
        const std::string& text = after.textRef(s.field);
        if (text.empty() && s.mayBeEmpty)
            continue;
        require(hasPatternForm(text, s.pattern),
                "a completed run shows every result in its pattern",
                fieldReport(s.field, text) + " pattern " + std::string(patternText(s.pattern)));
    }
    const bool G = after.position() == Position::G;
    for (Field field : {Field::EI, Field::EI1}) {
        require(
            hasPatternForm(after.textRef(field), G ? Pattern::SignedThousandths : Pattern::Whole),
            "EI and EI1 show their position's pattern", fieldReport(field, after.textRef(field)));
    }
    for (Field field : kEICopies) {
        require(hasPatternForm(after.textRef(field), G ? Pattern::Thousandths : Pattern::Whole),
                "the copies of EI show their position's pattern",
                fieldReport(field, after.textRef(field)));
    }
    require(hasPlainForm(after.textRef(Field::m6)), "m6 holds the plain text of d",
            fieldReport(Field::m6, after.textRef(Field::m6)));
    // l and dd1 are written only where the gauge body table has a row; otherwise they keep the
    // earlier text.
    for (Field field : {Field::l, Field::dd1}) {
        const std::string& text = after.textRef(field);
        require(text == before.textRef(field) || hasPlainForm(text),
                "l and dd1 hold a body dimension or the earlier text", fieldReport(field, text));
    }
}

struct Inputs {
    MemorySheet sheet;
    MemorySheet fresh; // the same inputs on a sheet with no earlier texts
};

Inputs readInputs(std::string_view data) {
    std::vector<std::string_view> lines;
    while (lines.size() < 53) {
        const std::size_t end = data.find('\n');
        lines.push_back(data.substr(0, end));
        if (end == std::string_view::npos)
            break;
        data.remove_prefix(end + 1);
    }
    lines.resize(53);
    Inputs in;
    for (std::size_t i = 0; i < kInputs.size(); ++i) {
        in.sheet.setText(kInputs[i], lines[i]);
        in.fresh.setText(kInputs[i], lines[i]);
    }
    const bool G = !lines[4].empty() && (static_cast<unsigned char>(lines[4][0]) & 1u);
    in.sheet.setPosition(G ? Position::G : Position::H);
    in.fresh.setPosition(in.sheet.position());
    for (std::size_t i = 0; i < kOutputCount; ++i)
        in.sheet.setText(kOutputFields[i], lines[5 + i]);
    in.sheet.setText(Field::m1, lines[52]);
    in.fresh.setText(Field::m1, lines[52]);
    return in;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Inputs in = readInputs(std::string_view(reinterpret_cast<const char*>(data), size));
    const MemorySheet before = in.sheet;
    MemorySheet& sheet = in.sheet;
    const CalcOutcome outcome = calculate(sheet);
    const std::optional<Message> message = outcome.message;

    // Which message the inputs call for.
    const auto d = positive(before.textRef(Field::txta));
    const auto P = positive(before.textRef(Field::txtb));
    const auto wire = positive(before.textRef(Field::txtd02));
    const auto grade = gradeFromText(before.textRef(Field::Combo4));
    if (!d)
        require(message == Message::EnterDiameter, "no positive diameter: 请输入公称直径");
    else if (!P)
        require(message == Message::EnterPitch, "no positive pitch: 请输入螺距");
    else if (!(*d - 5.0 / 8.0 * std::sqrt(3.0) * *P > 0.0))
        require(message == Message::NoThread,
                "no room for the basic profile: 螺距相对公称直径过大，螺纹不成立");
    else if (!wire)
        require(message == Message::EnterWire, "no positive wire: 请输入三针直径");
    else if (std::max({*d, *P, *wire}) <= 1e306 && !grade)
        require(message == Message::ChooseGrade, "no grade 4 to 8: 请选择公差级别");
    else if (std::max({*d, *P, *wire}) <= 1e306)
        require(!message || message == Message::NoParameters,
                "inputs far inside the double range are never out of range");
    if (message == Message::ChooseGrade)
        require(!grade, "only a text that is no grade is refused as such");
    if (message == Message::NoParameters)
        require(isGradeWithMissingCells(grade), "only grades 5 to 8 lack tolerances");

    // The warning comes with a completed run whose wire cannot rest on the flanks, and only then.
    const bool wireOutside =
        wire && P && (*wire < kSmallestWireFactor * *P || *wire > kLargestWireFactor * *P);
    require(outcome.warns(Warning::WireOutOfRange) == (!message && wireOutside),
            "the wire warning comes with exactly the completed runs whose wire is out of range");
    require(!message || outcome.warnings.empty(), "a stopped run carries no warning");

    // What the run may have changed.
    if (!message) {
        requireUnchanged(before, sheet, "a completed run changes no input", kOutputFields);
        checkCompletedSheet(before, sheet);
    } else if (message == Message::NoParameters && !gradeRefused(*grade, *P)) {
        constexpr Field written[] = {Field::EI, Field::EI1};
        requireUnchanged(before, sheet,
                         "a run stopped for missing tolerances writes EI and EI1 only", written);
        require(hasPlainForm(sheet.textRef(Field::EI)), "EI holds the plain text of its value",
                fieldReport(Field::EI, sheet.textRef(Field::EI)));
        require(sheet.textRef(Field::EI1) == sheet.textRef(Field::EI), "EI1 is a copy of EI");
    } else {
        requireUnchanged(before, sheet, "a refused run changes no field");
    }
    // Calculating never touches the wire-size helper.
    require(sheet.textRef(Field::m1) == before.textRef(Field::m1) &&
                sheet.textRef(Field::m2) == before.textRef(Field::m2),
            "calculate leaves m1 and m2 alone");

    // The same inputs again, straight after: the same message and the same sheet.
    const MemorySheet first = sheet;
    require(calculate(sheet).message == message, "the same inputs give the same message twice");
    requireUnchanged(first, sheet, "the same inputs give the same sheet twice");

    // Earlier texts never leak into results: on a sheet without them every field comes out the
    // same, except l and dd1 where the body table has no row.
    require(calculate(in.fresh).message == message, "earlier texts do not change the message");
    for (Field field : kOutputFields) {
        const std::string& withEarlier = first.textRef(field);
        const std::string& without = in.fresh.textRef(field);
        if (withEarlier == without)
            continue;
        const bool keptEarlier = (field == Field::l || field == Field::dd1 || message) &&
                                 without.empty() && withEarlier == before.textRef(field);
        require(keptEarlier, "earlier texts do not change the results",
                fieldReport(field, withEarlier) + " but on an empty sheet \"" + without + "\"");
    }
    return 0;
}
