// The legend of the columns: every input and output with its caption, meaning and unit.

#include "calc/output_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace threadcalc {
namespace {

// The rows are compared by position, so the legend's order is part of what is held here: swapping
// pitch and grade fails just as renaming one does.
TEST(Legend, InputsCarryTheColumnNamesAndTheirFields) {
    // clang-format off
    const struct {
        const char* name;
        const char* field; // empty: no text field
    } expected[] = {
        {"diameter", "txta"},
        {"pitch",    "txtb"},
        {"grade",    "Combo4"},
        {"position", ""},
        {"wire",     "txtd02"},
    };
    // clang-format on
    ASSERT_EQ(std::size(expected), kInputLegend.size());
    for (std::size_t i = 0; i < kInputLegend.size(); ++i) {
        const InputSpec& input = kInputLegend[i];
        EXPECT_EQ(input.name, expected[i].name);
        // An input without a field is read as an empty text, which is what the position row above
        // expects.
        EXPECT_EQ(input.field ? fieldName(*input.field) : "", expected[i].field) << input.name;
    }
}

TEST(Legend, EveryRowIsComplete) {
    std::set<std::string_view> names;
    // Both tables go through this one check and share the set of names, so a name used by an input
    // and again by an output also counts as listed twice.
    const auto expectRow = [&names](std::string_view name, std::string_view caption,
                                    std::string_view meaning, std::string_view unit) {
        EXPECT_TRUE(names.insert(name).second) << name << " is listed twice";
        EXPECT_FALSE(caption.empty()) << name;
        EXPECT_FALSE(meaning.empty()) << name;
        EXPECT_TRUE(unit == "mm" || unit.empty()) << name << ": " << unit;
        // A tab or a line break inside a cell would split it when the cells are joined with tabs
        // into one line, as the last test does.
        for (std::string_view text : {name, caption, meaning, unit})
            EXPECT_EQ(text.find_first_of("\t\n"), std::string_view::npos) << name;
    };
    for (const InputSpec& input : kInputLegend)
        expectRow(input.name, input.caption, input.meaning, input.unit);
    for (const OutputSpec& output : kOutputs)
        expectRow(output.name, output.caption, output.meaning, output.unit);
}

TEST(Legend, NamesLeadToTheirFields) {
    for (const OutputSpec& output : kOutputs) {
        // Checked in both directions, so that two outputs sharing a name, or a name leading to
        // another field, cannot pass.
        EXPECT_EQ(fieldName(output.field), output.name);
        EXPECT_EQ(fieldFromName(output.name), output.field) << output.name;
    }
    for (Field input :
         {Field::txta, Field::txtb, Field::Combo4, Field::txtd02, Field::m1, Field::m2})
        EXPECT_EQ(fieldFromName(fieldName(input)), input) << fieldName(input);
    // A name without a field gives nothing rather than some default field.
    EXPECT_EQ(fieldFromName("m8"), std::nullopt);
    EXPECT_EQ(fieldFromName("ei"), std::nullopt);
}

TEST(Legend, TheGoPitchDiameterAsTheCommandLineWillPrintIt) {
    const OutputSpec& m18 = outputSpec(Field::m18);
    const std::string line = std::string(m18.name) + '\t' + std::string(m18.caption) + '\t' +
                             std::string(m18.meaning) + '\t' + std::string(m18.unit);
    EXPECT_EQ(line, "m18\t中径\t通规中径（新规最大值）\tmm");
}

} // namespace
} // namespace threadcalc
