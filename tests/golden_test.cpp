// The core against the golden sheets of tests/golden, the one place where the worked examples'
// texts are written down: each sheet's inputs are calculated on a fresh sheet,
// and the message and all 47 outputs must read as the sheet says. The same runs happen once more
// under a comma-decimal locale, to show that no conversion takes the process locale.

#include "calc/fields.h"
#include "calc/thread_inputs.h"
#include "number_text/number_text.h"
#include "tests/support/golden_sheet.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <string>

namespace threadcalc {
namespace {

void expectGoldenSheet(const std::string& name) {
    SCOPED_TRACE(name);
    const golden::GoldenSheet golden = golden::readGoldenSheet(name);
    for (const std::string& error : golden.errors)
        ADD_FAILURE() << error;
    const auto inputs = golden::inputsOf(golden);
    ASSERT_TRUE(inputs) << name << ": the position is neither H nor G";
    const CompletedRun calculated = calculateFresh(*inputs);
    const MemorySheet& sheet = calculated.sheet;
    const CalcOutcome& outcome = calculated.outcome;
    const std::string message(outcome.message ? messageText(*outcome.message) : "");
    EXPECT_EQ(message, golden.message) << name << ": message";
    for (const std::string& mismatch :
         golden::fieldMismatches(golden, [&](Field field) { return sheet.text(field); }))
        ADD_FAILURE() << mismatch;
}

class GoldenSheet : public testing::TestWithParam<std::string> {};

TEST_P(GoldenSheet, CalculateFillsTheSheetAsWritten) {
    expectGoldenSheet(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Golden, GoldenSheet, testing::ValuesIn(golden::goldenSheetNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return golden::testName(info.param);
                         });

TEST(GoldenSheets, SomeSheetIsThere) {
    EXPECT_FALSE(golden::goldenSheetNames().empty())
        << "no *.sheet file in " << golden::goldenDirectory();
}

// The process runs in a German locale, whose decimal point is a comma, while the conversions run.
class CommaDecimalLocale : public testing::Test {
protected:
    void SetUp() override {
        m_previous = std::setlocale(LC_ALL, nullptr);
        if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
            GTEST_FAIL() << "the locale de_DE.UTF-8 is not installed";
        std::locale::global(std::locale("de_DE.UTF-8"));
        ASSERT_STREQ(std::localeconv()->decimal_point, ",");
        ASSERT_EQ(std::use_facet<std::numpunct<char>>(std::locale()).decimal_point(), ',');
    }
    void TearDown() override {
        std::locale::global(std::locale::classic());
        std::setlocale(LC_ALL, m_previous.c_str());
    }

private:
    std::string m_previous;
};

TEST_F(CommaDecimalLocale, NumberTextsKeepThePoint) {
    // clang-format off
    const struct {
        const char* text;
        double value;
        const char* written;
        const char* thousandths;
    } cases[] = {
        {"1.5",     1.5,     "1.5",     "1.500"},
        {" 9.02572", 9.02572, "9.02572", "9.026"},
        {"-0.0115", -0.0115, "-0.0115", "-0.012"},
        {"1e-3",    0.001,   "0.001",   "0.001"},
    };
    // clang-format on
    for (const auto& c : cases) {
        EXPECT_EQ(textToNumber(c.text), c.value) << c.text;
        EXPECT_EQ(numberToText(c.value), c.written) << c.text;
        EXPECT_EQ(applyPattern(c.text, Pattern::Thousandths), c.thousandths) << c.text;
    }
    EXPECT_FALSE(textToNumber("1,5")) << "a comma is no decimal point in any locale";
}

TEST_F(CommaDecimalLocale, EveryGoldenSheetStillMatches) {
    const auto names = golden::goldenSheetNames();
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names)
        expectGoldenSheet(name);
}

} // namespace
} // namespace threadcalc
