/*
 * Runs the thread calculation on in-memory sheets and checks the texts it leaves, the message that
 * stops it and the warnings a completed run carries. A sheet is filled through sheetFor, run
 * through calculate, directly or by way of messageOf, and read back field by field as display
 * text. Tests share no sheet, but within one test the order matters: outputs stay on the sheet
 * between runs, and several tests rely on this to tell a rewritten field from an untouched one.
 * The FieldRules tests exercise the rules that fire when a field is written, and the last test
 * covers the thread's designation.
 */
#include "calc/calculate.h"
#include "calc/field_rules.h"
#include "calc/memory_sheet.h"
#include "calc/thread_inputs.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace threadcalc {
namespace {

// Only enters the inputs; the outputs stay unset until the caller runs the calculation. Four of
// the five arguments are plain text, so a swapped pair still compiles: keep the order diameter,
// pitch, grade, position, wire.
MemorySheet sheetFor(std::string_view d, std::string_view P, std::string_view grade,
                     Position position, std::string_view wire) {
    MemorySheet sheet;
    enterInputs(sheet,
                {std::string(d), std::string(P), std::string(grade), position, std::string(wire)});
    return sheet;
}

using Expected = std::map<Field, std::string>;

// Checks just the fields listed, so a case can name the few that matter to it. An expected "" is a
// real check that the field is empty, not a wildcard. EXPECT rather than ASSERT lets one run
// report every field that differs.
void expectSheet(const MemorySheet& sheet, const Expected& expected) {
    for (const auto& [field, text] : expected)
        EXPECT_EQ(sheet.text(field), text) << "field " << fieldName(field);
}

// The message of a run, or nothing for a completed one.
std::optional<Message> messageOf(ResultSheet& sheet) {
    // This performs a whole run, with all its writes to the sheet, and drops the warnings. Calling
    // it twice calculates twice; a test that needs the warnings has to call calculate itself and
    // keep the outcome.
    return calculate(sheet).message;
}

TEST(Calculate, SameInputsGiveTheSameSheetTwice) {
    MemorySheet sheet = sheetFor("10", "1.5", "6", Position::G, "0.866");
    // ASSERT, because a refused run would leave the outputs empty both times and the comparison
    // below would then pass without proving anything.
    ASSERT_EQ(messageOf(sheet), std::nullopt);
    // A copy taken between the runs. The second run starts with the first one's outputs on the
    // sheet, so an output that fed back into the calculation would show up as a difference.
    const MemorySheet first = sheet;
    ASSERT_EQ(messageOf(sheet), std::nullopt);
    for (Field field : kOutputFields)
        EXPECT_EQ(sheet.text(field), first.text(field)) << fieldName(field);
    // The run never changes an input.
    EXPECT_EQ(sheet.text(Field::txta), "10");
    EXPECT_EQ(sheet.text(Field::txtb), "1.5");
    EXPECT_EQ(sheet.text(Field::Combo4), "6");
    EXPECT_EQ(sheet.text(Field::txtd02), "0.866");
}

} // namespace
} // namespace threadcalc

namespace threadcalc {
namespace {

struct SheetCase {
    const char* name;
    const char* d;
    const char* P;
    const char* grade;
    Position position;
    const char* wire;
    Expected expected;
};

// The expected texts can be checked by hand. For M24x3, m9 is 24 - 5/8 sqrt(3) x 3 = 20.7524,
// shown as 20.752, and tl2 is 8.5 x 3 = 25.5, a tie that its field rule rounds up to 26.
TEST(Calculate, WholeSheetsOfOtherThreads) {
    const SheetCase cases[] = {
        {"M24x3: the tie of the end lengths",
         "24",
         "3",
         "6",
         Position::H,
         "1.732",
         {{Field::m9, "20.752"}, {Field::m11, "20.8"}, {Field::tl2, "26"}, {Field::zl2, "17"}}},
        {"G with a formula deviation keeps all digits for M",
         "10",
         "0.65",
         "6",
         Position::G,
         "0.866",
         {{Field::EI, "+0.022"}, {Field::Text62, "0.022"}, {Field::m18, "9.6107"}}},
        {"G at a pitch without a table deviation",
         "10",
         "0.9",
         "6",
         Position::G,
         "0.866",
         {{Field::EI, "+0.025"}, {Field::Text62, "0.025"}, {Field::m10, "+0.239"}}},
        {"TD2 above 0.67 leaves the gauge tolerances unset",
         "200",
         "8",
         "8",
         Position::H,
         "4.773",
         {{Field::Text67, ""},
          {Field::Text57, ""},
          {Field::Text68, ""},
          {Field::Text56, ""},
          {Field::Text60, ""},
          {Field::Text55, ""},
          {Field::m17, "0.000"},
          {Field::m16, "200.000"},
          {Field::Text61, "0.750"}}},
        {"a typed 10.0 keeps m6 plain",
         "10.0",
         "1.50",
         "6",
         Position::H,
         "0.866",
         {{Field::m6, "10"}, {Field::m7, "9.026"}, {Field::Text63, "9.026"}}},
    };
    for (const auto& c : cases) {
        // The helpers called below know nothing of the case, so the trace is what puts its name
        // into their failure messages.
        SCOPED_TRACE(c.name);
        MemorySheet sheet = sheetFor(c.d, c.P, c.grade, c.position, c.wire);
        EXPECT_EQ(messageOf(sheet), std::nullopt);
        expectSheet(sheet, c.expected);
    }
}

// Records every write the command makes, in order, before the sheet's own rules run.
class RecordingSheet final : public ResultSheet {
public:
    // The sheet arrives with its inputs already entered. Those writes went to the MemorySheet and
    // are not recorded, so the counts cover only what the run itself writes.
    explicit RecordingSheet(MemorySheet sheet) : m_sheet(std::move(sheet)) {}
    std::string text(Field field) const override { return m_sheet.text(field); }
    void setText(Field field, std::string_view text) override {
        // Stored before the write is passed on, as the inner sheet may then replace the text by
        // its field rule. That replacement happens inside m_sheet and never comes through here:
        // for tl2 the record holds "12.75" while text() returns "13".
        m_writes.emplace_back(field, std::string(text));
        m_sheet.setText(field, text);
    }
    Position position() const override { return m_sheet.position(); }

    // The first and the last text written into a field, and how many times it was written.
    std::string firstWrite(Field field) const {
        for (const auto& [written, text] : m_writes)
            if (written == field)
                return text;
        // A marker instead of an empty string, so that a field nobody wrote can't be mistaken for
        // one written as "".
        return "(never written)";
    }
    std::string lastWrite(Field field) const {
        for (auto it = m_writes.rbegin(); it != m_writes.rend(); ++it)
            if (it->first == field)
                return it->second;
        return "(never written)";
    }
    int writeCount(Field field) const {
        return static_cast<int>(
            std::ranges::count(m_writes, field, &std::pair<Field, std::string>::first));
    }

private:
    MemorySheet m_sheet;
    std::vector<std::pair<Field, std::string>> m_writes;
};

// Each output is worked out from all the digits of the values before it and written once, as it
// is shown: its display pattern rounds its 15-digit decimal form (such as 10.3425, a tie, to
// 10.343). An output kept as written takes its field's own rule after the write.
TEST(Calculate, FieldsAreShownFromAllTheirDigitsInOneWrite) {
    // The unrounded text is compared only for the deviation fields that are written twice; in the
    // other rows it just explains a failure. The GO M row at 0.65 shows why all digits are
    // carried: 9.61065 + 3 x 0.866 - 0.866 x 0.65 = 11.64575, shown as 11.646, where the displayed
    // 9.6107 would give 11.6458.
    const struct {
        const char* name;
        const char* P;
        Position position;
        Field field;
        const char* unrounded; // the 15-digit text of the result
        const char* shown;
    } cases[] = {
        {"D2", "1.5", Position::H, Field::m7, "9.02572", "9.026"},
        {"GO M, a tie for the display", "1.5", Position::H, Field::m20, "10.3425", "10.343"},
        {"NOT GO major, a tie for the display", "1.5", Position::H, Field::m23, "9.5225", "9.523"},
        {"GO M with G", "1.5", Position::G, Field::m20, "10.3745", "10.375"},
        {"GO pitch diameter with a formula deviation", "0.65", Position::G, Field::m18, "9.61065",
         "9.6107"},
        {"GO M from the unrounded GO pitch diameter", "0.65", Position::G, Field::m20, "11.64575",
         "11.646"},
        {"deviation from the formula", "0.9", Position::G, Field::EI, "0.0249", "+0.025"},
        {"deviation shown again", "0.9", Position::G, Field::Text62, "0.0249", "0.025"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingSheet sheet(sheetFor("10", c.P, "6", c.position, "0.866"));
        EXPECT_EQ(messageOf(sheet), std::nullopt);
        EXPECT_EQ(sheet.lastWrite(c.field), c.shown) << fieldName(c.field) << " of " << c.unrounded;
        // The deviations are written as 15-digit texts first, which a run that stops at the
        // tolerances leaves; every other output is written once.
        const bool deviation = c.field == Field::EI || c.field == Field::EI1;
        EXPECT_EQ(sheet.writeCount(c.field), deviation ? 2 : 1) << fieldName(c.field);
        if (deviation) {
            EXPECT_EQ(sheet.firstWrite(c.field), c.unrounded);
        }
    }
    // tl2 is checked apart from the table because its recorded write and its final text differ:
    // the run writes 8.5 x 1.5 = 12.75 once, and the sheet turns it into 13.
    RecordingSheet sheet(sheetFor("10", "1.5", "6", Position::H, "0.866"));
    EXPECT_EQ(messageOf(sheet), std::nullopt);
    EXPECT_EQ(sheet.firstWrite(Field::tl2), "12.75"); // then rounded by its rule
    EXPECT_EQ(sheet.text(Field::tl2), "13");
}

// One set of inputs and the message that must refuse it. The position is not part of the case,
// since the test sets G for every row.
struct RefusalCase {
    const char* name;
    const char* d;
    const char* P;
    const char* grade;
    const char* wire;
    Message message;
};

TEST(Calculate, RefusedRunsChangeNoField) {
    // clang-format off
    const RefusalCase cases[] = {
        {"both empty", "", "", "6", "0.866", Message::EnterDiameter},
        {"diameter not a number", "abc", "1.5", "6", "0.866", Message::EnterDiameter},
        {"diameter zero", "0", "1.5", "6", "0.866", Message::EnterDiameter},
        {"diameter negative", "-10", "1.5", "6", "0.866", Message::EnterDiameter},
        {"diameter minus zero", "-0", "1.5", "6", "0.866", Message::EnterDiameter},
        {"pitch empty", "10", "", "6", "0.866", Message::EnterPitch},
        {"pitch zero with grade 4", "10", "0", "4", "0.866", Message::EnterPitch},
        {"pitch negative", "10", "-1", "4", "0.866", Message::EnterPitch},
        {"wire empty", "10", "1.5", "6", "", Message::EnterWire},
        {"wire a word", "10", "1.5", "6", "abc", Message::EnterWire},
        {"wire zero", "10", "1.5", "6", "0", Message::EnterWire},
        {"diameter checked before pitch and wire", "x", "y", "6", "z", Message::EnterDiameter},
        {"pitch checked before wire", "10", "y", "6", "z", Message::EnterPitch},
        {"grade 5 at 0.2", "10", "0.2", "5", "0.866", Message::NoParameters},
        {"grade 6 at 0.275", "10", "0.275", "6", "0.866", Message::NoParameters},
        {"grade 7 at 0.45", "10", "0.45", "7", "0.866", Message::NoParameters},
        {"grade 8 at 0.75", "10", "0.75", "8", "0.866", Message::NoParameters},
        {"grade 6 with blanks keeps the limit of 6", "10", "0.275", " 6\t", "0.866", Message::NoParameters},
        {"grade 9", "10", "1.5", "9", "0.866", Message::ChooseGrade},
        {"grade 6.0", "10", "1.5", "6.0", "0.866", Message::ChooseGrade},
        {"grade empty", "10", "1.5", "", "0.866", Message::ChooseGrade},
        {"grade blanks only", "10", "1.5", " \t", "0.866", Message::ChooseGrade},
        {"grade a word", "10", "1.5", "abc", "0.866", Message::ChooseGrade},
        {"grade full-width 6", "10", "1.5", "\xef\xbc\x96", "0.866", Message::ChooseGrade},
        {"grade two digits", "10", "1.5", "66", "0.866", Message::ChooseGrade},
        {"grade 3 below the grades", "10", "1.5", "3", "0.866", Message::ChooseGrade},
        {"wire checked before grade", "10", "1.5", "9", "", Message::EnterWire},
        {"pitch checked before grade", "10", "", "9", "0.866", Message::EnterPitch},
        {"grade checked before the pitch limits", "10", "0.2", "9", "0.866", Message::ChooseGrade},
        {"a huge wire is refused before the grade", "10", "1.5", "9", "1e308", Message::EnterWire},
        {"pitch overflows 8.5 P", "1.5e308", "1e308", "4", "0.866", Message::EnterPitch},
        {"pitch 3 leaves diameter 1 no thread", "1", "3", "6", "0.866", Message::NoThread},
        {"pitch 10 leaves diameter 10 no thread", "10", "10", "4", "0.866", Message::NoThread},
        {"a subnormal diameter has no thread", "4e-320", "1.5", "6", "0.866", Message::NoThread},
        {"minor diameter exactly 0", "1.0825317547305482", "1", "6", "0.866", Message::NoThread},
        {"a huge pitch on diameter 10", "10", "1e308", "4", "0.866", Message::NoThread},
        {"no thread before the wire", "1", "3", "6", "", Message::NoThread},
        {"no thread before the grade", "1", "3", "9", "0.866", Message::NoThread},
        {"diameter checked before the thread", "-1", "3", "6", "0.866", Message::EnterDiameter},
        {"pitch checked before the thread", "1", "-3", "6", "0.866", Message::EnterPitch},
        {"diameter overflows 1.05 d", "1.75e308", "1.5", "6", "0.866", Message::EnterDiameter},
        {"largest double rounds past the range", "1.7976931348623157e308", "1.5", "6", "0.866", Message::EnterDiameter},
        {"wire overflows 3 w", "10", "1.5", "6", "1e308", Message::EnterWire},
        {"wire tips a large diameter over", "1.7e308", "1.5", "6", "1e307", Message::EnterWire},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from a completed M10x1.5 so that every comparison below is against real values;
        // on a blank sheet a refused run that cleared the outputs would go unnoticed. Switching to
        // G as well makes a stray write of the deviations visible, since H and G give different
        // ones.
        MemorySheet sheet = sheetFor("10", "1.5", "6", Position::H, "0.866");
        ASSERT_EQ(messageOf(sheet), std::nullopt);
        sheet.setText(Field::txta, c.d);
        sheet.setText(Field::txtb, c.P);
        sheet.setText(Field::Combo4, c.grade);
        sheet.setText(Field::txtd02, c.wire);
        sheet.setPosition(Position::G);
        // Taken after the inputs are changed and before the run, so any difference comes from the
        // refused run alone.
        const MemorySheet before = sheet;
        EXPECT_EQ(messageOf(sheet), c.message);
        for (Field field : kOutputFields)
            EXPECT_EQ(sheet.text(field), before.text(field)) << fieldName(field);
    }
}

// The counterpart of the refused pitches: 0.2 fails for grade 5 and 0.225 passes, and likewise
// 0.275 and 0.3 for grade 6, 0.45 and 0.5 for 7, 0.75 and 0.8 for 8. Grade 4 is tried with extreme
// pitches instead. The row with pitch 1e300 needs its own diameter, because 1.0825e300 has to be
// less than d for a thread to remain.
TEST(Calculate, AcceptedBoundaryPitches) {
    const struct {
        const char* grade;
        const char* P;
        const char* d = "10";
    } cases[] = {
        {"5", "0.225"},
        {"6", "0.3"},
        {"7", "0.5"},
        {"8", "0.8"},
        {"4", "0.01"},
        {"4", "4e-320"},
        {"4", "1e300", "1.1e300"},
        {"4", "1e-300"},
        // The smallest minor diameter above 0: one step of the double above the bound.
        {"6", "1", "1.0825317547305484"},
    };
    for (const auto& c : cases) {
        MemorySheet sheet = sheetFor(c.d, c.P, c.grade, Position::H, "0.866");
        EXPECT_EQ(messageOf(sheet), std::nullopt)
            << "grade " << c.grade << " P " << c.P << " d " << c.d;
        for (Field field : kOutputFields) {
            const std::string text = sheet.text(field);
            // These four letters catch exponents as well as "inf" and "nan", so even the extreme
            // pitches must come out as plain decimals. An empty field passes, which matters where
            // a run leaves one unset.
            EXPECT_EQ(text.find_first_of("eEin"), std::string::npos)
                << fieldName(field) << " = " << text;
        }
    }
}

// M30x1 in grade 8 gets past the pitch limit, as 1 is above 0.8, and is refused only when its
// tolerance is looked up. By then EI and EI1 have been written, so this refusal, unlike the
// earlier ones, leaves a trace: two new deviations among outputs that still belong to M10x1.5.
TEST(Calculate, StopInTheToleranceStepWritesOnlyTheDeviations) {
    for (Position position : {Position::H, Position::G}) {
        MemorySheet sheet = sheetFor("10", "1.5", "6", Position::H, "0.866");
        ASSERT_EQ(messageOf(sheet), std::nullopt);
        const MemorySheet before = sheet;
        sheet.setText(Field::txta, "30");
        sheet.setText(Field::txtb, "1");
        sheet.setText(Field::Combo4, "8");
        sheet.setPosition(position);
        EXPECT_EQ(messageOf(sheet), Message::NoParameters);
        // The plain texts of the first write. A completed run would replace them with the display
        // form, with a sign and fixed decimals, such as "+0.025" for EI.
        const std::string deviation = position == Position::H ? "0" : "0.026";
        for (Field field : kOutputFields) {
            const bool deviationField = field == Field::EI || field == Field::EI1;
            EXPECT_EQ(sheet.text(field), deviationField ? deviation : before.text(field))
                << fieldName(field);
        }
    }
}

// Diameter 110 has no row of body dimensions, so the run writes neither l nor dd1, and the 90 and
// 9 of M10 remain. The other fields do follow the new inputs: tl2 is 8.5 x 2 = 17.
TEST(Calculate, BodyDimensionsStayWhenNoRowApplies) {
    MemorySheet sheet = sheetFor("10", "1.5", "6", Position::H, "0.866");
    ASSERT_EQ(messageOf(sheet), std::nullopt);
    sheet.setText(Field::txta, "110");
    sheet.setText(Field::txtb, "2");
    ASSERT_EQ(messageOf(sheet), std::nullopt);
    EXPECT_EQ(sheet.text(Field::l), "90");
    EXPECT_EQ(sheet.text(Field::dd1), "9");
    EXPECT_EQ(sheet.text(Field::tl2), "17");
    EXPECT_EQ(sheet.text(Field::zl2), "11");
    EXPECT_EQ(sheet.text(Field::m6), "110");

    // With the old values gone the same run leaves both fields empty, which shows that 90 and 9
    // were left over and not worked out for 110.
    clearSheet(sheet);
    ASSERT_EQ(messageOf(sheet), std::nullopt);
    EXPECT_EQ(sheet.text(Field::l), "");
    EXPECT_EQ(sheet.text(Field::dd1), "");
}

// Holds only if the second run writes every field in which the two threads differ. The diameter
// must be one with body dimensions: without a row, l and dd1 would keep the values of M10 while
// the fresh sheet left them empty.
TEST(Calculate, SecondRunOverwritesTheFirst) {
    MemorySheet sheet = sheetFor("10", "1.5", "6", Position::H, "0.866");
    ASSERT_EQ(messageOf(sheet), std::nullopt);
    sheet.setText(Field::txta, "12");
    sheet.setText(Field::txtb, "1.75");
    sheet.setPosition(Position::G);
    ASSERT_EQ(messageOf(sheet), std::nullopt);
    MemorySheet fresh = sheetFor("12", "1.75", "6", Position::G, "0.866");
    ASSERT_EQ(messageOf(fresh), std::nullopt);
    for (Field field : kOutputFields)
        EXPECT_EQ(sheet.text(field), fresh.text(field)) << fieldName(field);
}

TEST(FieldRules, WireSizeHelperFollowsEveryChange) {
    const struct {
        const char* m1;
        const char* m2;
    } cases[] = {
        {"1.5", "0.866"}, {"1", "0.577"},    {"1.", "0.577"}, {"0.5", "0.289"}, {"2", "1.155"},
        {"3", "1.732"},   {"1.75", "1.010"}, {"", ""},        {"-", ""},        {"abc", ""},
        {"0", ""},        {"-0", ""},        {"-1.5", ""},    {"-1e-300", ""},
    };
    for (const auto& c : cases) {
        MemorySheet sheet;
        // A value the rule can't produce, so a rule that did nothing for an unusable m1 would fail
        // the cases that expect an empty m2.
        sheet.setText(Field::m2, "stale");
        sheet.setText(Field::m1, c.m1);
        // A new sheet's m1 is already empty, and writing the same text raises no change, so the
        // rule would not fire by itself. It is called directly here; otherwise m2 would still read
        // "stale".
        if (std::string_view(c.m1).empty())
            applyFieldRule(sheet, Field::m1);
        EXPECT_EQ(sheet.text(Field::m2), c.m2) << "m1 = \"" << c.m1 << '"';
    }
}

// Halves go away from zero: 8.5 becomes 9, where rounding to even would give 8, and -2.5 becomes
// -3. Text that is not a number stays as it was written.
TEST(FieldRules, EndLengthsRoundTheirOwnText) {
    const struct {
        const char* written;
        const char* shown;
    } cases[] = {{"12.75", "13"}, {"8.5", "9"}, {"4.25", "4"},  {"5.5", "6"},
                 {"12.", "12"},   {"", ""},     {"abc", "abc"}, {"-2.5", "-3"}};
    for (Field field : {Field::tl2, Field::zl2}) {
        for (const auto& c : cases) {
            MemorySheet sheet;
            // Makes the next write a change in every case. Without it, writing "" into a new sheet
            // would change nothing and the rule would not be tested.
            sheet.setText(field, "1");
            sheet.setText(field, c.written);
            EXPECT_EQ(sheet.text(field), c.shown) << fieldName(field) << " \"" << c.written << '"';
        }
    }
}

TEST(FieldRules, WritingTheSameTextRaisesNoChange) {
    MemorySheet sheet;
    sheet.setText(Field::tl2, "12.75");
    EXPECT_EQ(sheet.changeCount(Field::tl2), 2); // the write and the rounding to 13
    sheet.setText(Field::tl2, "13");
    EXPECT_EQ(sheet.changeCount(Field::tl2), 2);
    // Two more changes although the text ends where it began: 13 to 13.2 by the write, then back
    // to 13 by the rounding.
    sheet.setText(Field::tl2, "13.2");
    EXPECT_EQ(sheet.text(Field::tl2), "13");
    EXPECT_EQ(sheet.changeCount(Field::tl2), 4);
}

// m1 and m2 belong to the wire size helper and not to the outputs, so they survive along with the
// inputs and the position. m2 holds 0.866 because writing m1 fired its rule.
TEST(FieldRules, ClearEmptiesOutputsOnly) {
    MemorySheet sheet = sheetFor("10", "1.5", "6", Position::G, "0.866");
    sheet.setText(Field::m1, "1.5");
    ASSERT_EQ(messageOf(sheet), std::nullopt);
    clearSheet(sheet);
    for (Field field : kOutputFields)
        EXPECT_EQ(sheet.text(field), "") << fieldName(field);
    EXPECT_EQ(sheet.text(Field::txta), "10");
    EXPECT_EQ(sheet.text(Field::txtb), "1.5");
    EXPECT_EQ(sheet.text(Field::Combo4), "6");
    EXPECT_EQ(sheet.text(Field::txtd02), "0.866");
    EXPECT_EQ(sheet.text(Field::m1), "1.5");
    EXPECT_EQ(sheet.text(Field::m2), "0.866");
    EXPECT_EQ(sheet.position(), Position::G);
}

TEST(Calculate, GradeTextsWithBlanksAreTheirGrade) {
    // Comparing with a run of the plain "6" covers all outputs, so a grade that was accepted with
    // its blanks but read differently in a later lookup would still be caught.
    MemorySheet reference = sheetFor("10", "1.5", "6", Position::G, "0.866");
    ASSERT_EQ(messageOf(reference), std::nullopt);
    for (const char* grade : {"6 ", " 6", "\t6", " \t6\t "}) {
        MemorySheet sheet = sheetFor("10", "1.5", grade, Position::G, "0.866");
        EXPECT_EQ(messageOf(sheet), std::nullopt) << '"' << grade << '"';
        for (Field field : kOutputFields)
            EXPECT_EQ(sheet.text(field), reference.text(field))
                << '"' << grade << "\" " << fieldName(field);
    }
}

// D1 = d - 5/8 sqrt(3) P in m9, and the GO plug's largest minor diameter m22 = D1 + EI (0 for H)
// agrees with it. The expected values are the ISO 965-2 minimum minor diameters of 6H.
TEST(Calculate, BasicMinorDiameterIsTheStandardOne) {
    // clang-format off
    const struct {
        // The tie rows tell the exact factor from a shortened one. For M1x0.2 the exact 5/8
        // sqrt(3) gives 1 - 0.216506 = 0.783494, shown as 0.783; with 1.0825 it would be 0.7835, a
        // tie that rounds up to 0.784.
        const char* name;
        const char* d;
        const char* P;
        const char* D1;
    } cases[] = {
        {"M1x0.2, a tie for the old factor",     "1",   "0.2", "0.783"},
        {"M1.2x0.2, a tie for the old factor",   "1.2", "0.2", "0.983"},
        {"M3.5x0.6, a tie for the old factor",   "3.5", "0.6", "2.850"},
        {"M48x5, a tie for the old factor",      "48",  "5",   "42.587"},
        {"M6x1, pitch 1",                         "6",   "1",   "4.917"},
        {"M24x3, pitch 3",                        "24",  "3",   "20.752"},
        {"M10x1.5, no tie",                       "10",  "1.5", "8.376"},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Grade 4 because the list holds pitch 0.2, which is below the smallest pitch of grades 5
        // to 8. The one wire does not suit every pitch here, but that only adds a warning and does
        // not affect m9 or m22.
        MemorySheet sheet = sheetFor(c.d, c.P, "4", Position::H, "0.866");
        EXPECT_EQ(messageOf(sheet), std::nullopt) << c.name;
        EXPECT_EQ(sheet.text(Field::m9), c.D1) << c.name << ": m9";
        EXPECT_EQ(sheet.text(Field::m22), c.D1) << c.name << ": m22";
    }
}

// The wire must lie between 0.505182 P and 1.010363 P (strictly: a wire on a bound is accepted).
// Outside, the run still completes and writes every field, and carries the warning.
TEST(Calculate, WireOutsideTheFlanksIsFlagged) {
    // clang-format off
    const struct {
        // The range scales with the pitch: at 1.5 it runs from 0.757773 to 1.515545, so 1.515 is
        // accepted and 1.516 is flagged. The rows at pitch 1 step by 0.000001 to either side of
        // each bound.
        const char* name;
        const char* P;
        const char* wire;
        bool warned;
    } cases[] = {
        {"the opening wire at M10x1.5",       "1.5", "0.118",    true},
        {"the best wire of 1.5",              "1.5", "0.866",    false},
        {"just below the smallest wire of 1", "1",   "0.505181", true},
        {"on the smallest wire of 1",         "1",   "0.505182", false},
        {"just above the smallest wire of 1", "1",   "0.505183", false},
        {"just below the largest wire of 1",  "1",   "1.010362", false},
        {"on the largest wire of 1",          "1",   "1.010363", false},
        {"just above the largest wire of 1",  "1",   "1.010364", true},
        {"largest wire at 1.5",               "1.5", "1.515",    false},
        {"above the largest wire at 1.5",     "1.5", "1.516",    true},
        {"the largest listed wire at 1.5",    "1.5", "6.212",    true},
    };
    // clang-format on
    for (const auto& c : cases) {
        MemorySheet sheet = sheetFor("10", c.P, "6", Position::H, c.wire);
        const CalcOutcome outcome = calculate(sheet);
        EXPECT_EQ(outcome.message, std::nullopt) << c.name;
        // Compares the whole list, so an unexpected second warning fails as well.
        EXPECT_EQ(outcome.warnings,
                  c.warned ? std::vector{Warning::WireOutOfRange} : std::vector<Warning>{})
            << c.name;
        for (Field field : kOutputFields)
            EXPECT_NE(sheet.text(field), "") << c.name << ": " << fieldName(field);
    }
}

// The warning does not alter the arithmetic. M depends on three times the wire, so going from
// 0.866 to 0.118 lowers the GO value 10.3425 by 3 x 0.748 = 2.244 to 8.0985, shown as 8.099.
TEST(Calculate, WarnedRunWritesTheSameSheet) {
    MemorySheet sheet = sheetFor("10", "1.5", "6", Position::H, "0.118");
    const CalcOutcome outcome = calculate(sheet);
    ASSERT_EQ(outcome.warnings, std::vector{Warning::WireOutOfRange});
    // The text gives the bounds to four decimals, while the check itself uses 0.505182 and
    // 1.010363.
    EXPECT_EQ(warningText(outcome.warnings.front()),
              "三针直径应在螺距的 0.5052 到 1.0104 倍之间，三针M值不可用");
    EXPECT_EQ(sheet.text(Field::m20), "8.099");
    EXPECT_EQ(sheet.text(Field::m27), "8.272");
}

TEST(Calculate, OnlyCompletedRunsCarryTheWarning) {
    // clang-format off
    const struct {
        const char* name;
        const char* d;
        const char* P;
        const char* grade;
        Message message;
    } cases[] = {
        {"a grade refused for its pitch", "10", "0.2",  "6", Message::NoParameters},
        {"a tolerance the standard lacks", "30", "1",   "8", Message::NoParameters},
        {"no grade",                       "10", "1.5", "9", Message::ChooseGrade},
    };
    // clang-format on
    for (const auto& c : cases) {
        MemorySheet sheet = sheetFor(c.d, c.P, c.grade, Position::H, "0.118");
        const CalcOutcome outcome = calculate(sheet);
        EXPECT_EQ(outcome.message, c.message) << c.name;
        EXPECT_TRUE(outcome.warnings.empty()) << c.name;
    }
}

// A TD2 beyond the gauge tolerance tables leaves ZPL, TPL, WGO and WNG at 0: the sheet is written
// as always, and the run says that its gauge limits coincide.
TEST(Calculate, ThreadsWithoutGaugeTolerancesAreWarned) {
    // clang-format off
    const struct {
        // The lists are compared in order, the wire's warning before the one about the gauge
        // tolerances. The wire 4.773 suits pitch 8, whose range is about 4.041 to 8.083, so the
        // rows that use it isolate the effect of TD2: 0.67 is still in the table, 0.75 is not.
        const char* name;
        const char* d;
        const char* P;
        const char* grade;
        const char* wire;
        std::vector<Warning> warnings;
    } cases[] = {
        {"TD2 0.67, the last row",          "250", "8",   "7", "4.773", {}},
        {"TD2 0.75, beyond the table",      "200", "8",   "8", "4.773", {Warning::NoGaugeTolerances}},
        {"the largest standard thread",     "300", "8",   "8", "4.773", {Warning::NoGaugeTolerances}},
        {"and a wire that cannot measure",  "300", "8",   "8", "0.118", {Warning::WireOutOfRange, Warning::NoGaugeTolerances}},
        {"an ordinary thread",              "10",  "1.5", "6", "0.866", {}},
    };
    // clang-format on
    for (const auto& c : cases) {
        MemorySheet sheet = sheetFor(c.d, c.P, c.grade, Position::H, c.wire);
        const CalcOutcome outcome = calculate(sheet);
        EXPECT_EQ(outcome.message, std::nullopt) << c.name;
        EXPECT_EQ(outcome.warnings, c.warnings) << c.name;
        for (Warning warning : c.warnings)
            EXPECT_TRUE(outcome.warns(warning)) << c.name;
        if (outcome.warns(Warning::NoGaugeTolerances)) {
            // The fields stay as the sheet's rules make them: the tolerances show 0.
            EXPECT_EQ(sheet.text(Field::m19), "0.000") << c.name;
            EXPECT_EQ(sheet.text(Field::m21), "0.000") << c.name;
            EXPECT_EQ(sheet.text(Field::Text60), "") << c.name;
        }
    }
    EXPECT_EQ(warningText(Warning::NoGaugeTolerances), "中径公差超出量规公差表，量规公差按 0 计");
}

// The designation as the sheet, the record and the register write it, as the window's title
// gives it and as a suggested file name begins.
TEST(ThreadInputs, DesignationInEachStyle) {
    // One set of inputs with its three designations. The first keeps the digits as typed and only
    // drops the blanks around them; the title leaves out grade and position; the file name keeps
    // both and uses a plain x for the multiplication sign.
    struct Case {
        const char* name;
        ThreadInputs inputs;
        std::string typed;
        std::string title;
        std::string fileName;
    };
    const Case cases[] = {
        {"as typed",
         {"10", "1.5", "6", Position::H, "0.866"},
         "M10×1.5-6H",
         "M10×1.5",
         "M10x1.5-6H"},
        {"blanks around each text",
         {" 24\t", "\t3 ", " 7 ", Position::G, "1.732"},
         "M24×3-7G",
         "M24×3",
         "M24x3-7G"},
        {"trailing zeros",
         {"10.000", "1.50", "6", Position::H, "0.866"},
         "M10.000×1.50-6H",
         "M10×1.5",
         "M10x1.5-6H"},
        {"huge number",
         {"1" + std::string(300, '0'), "1.5", "6", Position::H, ""},
         "M1" + std::string(300, '0') + "×1.5-6H",
         "M1e+300×1.5",
         "M1e+300x1.5-6H"},
        {"no number",
         {" d/2 ", "1.5", "6", Position::H, ""},
         "Md/2×1.5-6H",
         "Md/2×1.5",
         "Md/2x1.5-6H"},
    };
    // In the title and file name a numeric text is written anew from its value, so "10.000"
    // becomes 10 and a 1 with 300 zeros becomes 1e+300. A text that is no number, such as "d/2",
    // has no value to write and appears as typed, without its blanks.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(designationOf(c.inputs), c.typed);
        EXPECT_EQ(designationOf(c.inputs, kTitleDesignation), c.title);
        EXPECT_EQ(designationOf(c.inputs, kFileNameDesignation), c.fileName);
    }
}

} // namespace
} // namespace threadcalc
