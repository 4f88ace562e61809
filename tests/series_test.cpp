/*
 * Checks the table of metric thread diameters and pitches, the lookups built on it, and the
 * automatic choice of a measuring wire for a pitch. The first tests read kSeries directly,
 * comparing known rows and then testing rules of order and content across the table. The next ones
 * go through seriesRows, seriesThreads and standardKind, whose answers must agree with it. The
 * wire tests start from the pitch as typed text, and one of them walks the series to make sure
 * that its pitches have a wire case. Nothing is modified, so the tests can run in any order.
 */
#include "calc/field_rules.h"
#include "number_text/number_text.h"
#include "tables/interval.h"
#include "tables/iso261_series.h"
#include "tables/wire_choice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace threadcalc {
namespace {

// The pitches that ISO 261 uses and the tolerance tables know, in millimetres.
constexpr double kIsoPitches[] = {0.2,  0.25, 0.3, 0.35, 0.4, 0.45, 0.5, 0.6, 0.7,
                                  0.75, 0.8,  1,   1.25, 1.5, 1.75, 2,   2.5, 3,
                                  3.5,  4,    4.5, 5,    5.5, 6,    8};

// Returns a pointer into kSeries, or null for a diameter that is not listed. The exact comparison
// of doubles works because the tests and the table write the same decimal values.
const SeriesRow* rowOf(double d) {
    const auto row =
        std::find_if(kSeries.begin(), kSeries.end(), [d](const SeriesRow& r) { return r.d == d; });
    return row == kSeries.end() ? nullptr : &*row;
}

// Drops the notes and keeps the order, so a row can be compared with a plain list of pitches.
std::vector<double> finePitchesOf(const SeriesRow& row) {
    std::vector<double> pitches;
    for (const FinePitch& fine : row.fine)
        pitches.push_back(fine.P);
    return pitches;
}

// The rows cover both ends of the table, the three choices, and the place where coarse pitches
// stop: M68 still has one and M72 does not.
TEST(Iso261Series, KnownRowsReadAsTheStandard) {
    const struct {
        double d;
        Choice choice;
        std::optional<double> coarse;
        std::vector<double> fine;
    } cases[] = {
        {1, Choice::First, 0.25, {0.2}},
        {1.1, Choice::Second, 0.25, {0.2}},
        {5.5, Choice::Third, std::nullopt, {0.5}},
        {6, Choice::First, 1, {0.75}},
        {10, Choice::First, 1.5, {1.25, 1, 0.75}},
        {14, Choice::Second, 2, {1.5, 1.25, 1}},
        {30, Choice::First, 3.5, {3, 2, 1.5, 1}},
        {64, Choice::First, 6, {4, 3, 2, 1.5}},
        {68, Choice::Second, 6, {4, 3, 2, 1.5}},
        {72, Choice::First, std::nullopt, {6, 4, 3, 2, 1.5}},
        {125, Choice::First, std::nullopt, {8, 6, 4, 3, 2}},
        {300, Choice::Second, std::nullopt, {8, 6, 4}},
    };
    for (const auto& c : cases) {
        const SeriesRow* row = rowOf(c.d);
        // The pointer is dereferenced below, so a missing row has to end the test here.
        ASSERT_NE(row, nullptr) << "M" << c.d;
        EXPECT_EQ(row->choice, c.choice) << "M" << c.d;
        EXPECT_EQ(row->coarse, c.coarse) << "M" << c.d;
        EXPECT_EQ(finePitchesOf(*row), c.fine) << "M" << c.d;
    }
}

TEST(Iso261Series, RunsFromOneToThreeHundredWithDiametersRisingAndUnique) {
    EXPECT_EQ(kSeries.front().d, 1);
    EXPECT_EQ(kSeries.back().d, 300);
    // A strict comparison of neighbours is enough for both claims: a repeated diameter would fail
    // just as a falling one would.
    for (std::size_t i = 1; i < kSeries.size(); ++i)
        EXPECT_LT(kSeries[i - 1].d, kSeries[i].d) << "row " << i << ", M" << kSeries[i].d;
}

// Going through a row from its coarse pitch to its last fine pitch, the values must fall strictly,
// as in 1.5, 1.25, 1, 0.75 for M10. This also rules out a pitch listed twice in one row.
TEST(Iso261Series, PitchesAreIsoPitchesWithFinePitchesFallingBelowTheCoarse) {
    const std::set<double> isoPitches(std::begin(kIsoPitches), std::end(kIsoPitches));
    for (const SeriesRow& row : kSeries) {
        ASSERT_GT(row.fine.size(), 0u) << "M" << row.d;
        // Without a coarse pitch there is nothing for the first fine pitch to stay below, so
        // infinity lets it pass; for M72 the check then runs 6, 4, 3, 2, 1.5.
        double previous = row.coarse.value_or(kInfinity);
        if (row.coarse) {
            EXPECT_TRUE(isoPitches.contains(*row.coarse)) << "M" << row.d << " coarse";
        }
        for (const FinePitch& fine : row.fine) {
            EXPECT_GT(fine.P, 0) << "M" << row.d;
            EXPECT_TRUE(isoPitches.contains(fine.P)) << "M" << row.d << "x" << fine.P;
            EXPECT_LT(fine.P, previous) << "M" << row.d << "x" << fine.P;
            previous = fine.P;
        }
    }
}

TEST(Iso261Series, CoarsePitchOnlyUpToM68) {
    // Every diameter of the first and second choice up to 68 mm has its coarse pitch; the table
    // gives none from 70 mm up.
    for (const SeriesRow& row : kSeries) {
        if (row.d > 68) {
            // Diameters of the third choice up to 68 mm are left unchecked, since they may lack a
            // coarse pitch, as M5.5 does.
            EXPECT_FALSE(row.coarse) << "M" << row.d;
        } else if (row.choice != Choice::Third) {
            EXPECT_TRUE(row.coarse) << "M" << row.d;
        }
    }
}

// Compares the notes in both directions: a note in the table must be among the cases, and the
// count at the end shows that no case is missing from the table.
TEST(Iso261Series, NotesOfTheTable) {
    const struct {
        double d;
        double P;
        PitchNote note;
    } cases[] = {
        {30, 3, PitchNote::AvoidWherePossible},
        {33, 3, PitchNote::AvoidWherePossible},
        {14, 1.25, PitchNote::SparkPlugsOnly},
        {35, 1.5, PitchNote::BearingLocknutsOnly},
    };
    std::size_t noted = 0;
    for (const SeriesRow& row : kSeries) {
        for (const FinePitch& fine : row.fine) {
            if (fine.note == PitchNote::None)
                continue;
            ++noted;
            // The struct of the cases has no name, so the lambda takes its parameter as auto.
            const auto expected = std::find_if(std::begin(cases), std::end(cases), [&](auto& c) {
                return c.d == row.d && c.P == fine.P;
            });
            ASSERT_NE(expected, std::end(cases))
                << "unexpected note at M" << row.d << "x" << fine.P;
            EXPECT_EQ(fine.note, expected->note) << "M" << row.d << "x" << fine.P;
        }
    }
    // A lost note would give 3 instead of 4. The count is conclusive because diameters and the
    // fine pitches within a row do not repeat, which earlier tests check.
    EXPECT_EQ(noted, std::size(cases));
}

// Bounds need not be listed diameters: 9.5 to 13 gives M10, M11 and M12. A range that holds no
// row, or whose minimum is above its maximum, gives an empty result and no error.
TEST(Iso261Series, RowsInARangeIncludeBothEnds) {
    const struct {
        const char* name;
        double minD;
        double maxD;
        std::optional<double> first; // nothing: no row in the range
        std::optional<double> last;
        std::size_t count;
    } cases[] = {
        {"whole table", 1, 300, 1, 300, kSeries.size()},
        {"both ends listed", 10, 16, 10, 16, 6},
        {"ends between rows", 9.5, 13, 10, 12, 3},
        {"one row", 64, 64, 64, 64, 1},
        {"below the table", 0, 1, 1, 1, 1},
        {"beyond the table", 0, 1000, 1, 300, kSeries.size()},
        {"between two rows", 12.5, 13.5, std::nullopt, std::nullopt, 0},
        {"above the table", 301, 400, std::nullopt, std::nullopt, 0},
        {"minimum above maximum", 20, 10, std::nullopt, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        const auto rows = seriesRows(c.minD, c.maxD);
        ASSERT_EQ(rows.size(), c.count) << c.name;
        // front() and back() have no meaning on an empty range, and the count has already been
        // checked.
        if (rows.empty())
            continue;
        EXPECT_EQ(rows.front().d, c.first) << c.name;
        EXPECT_EQ(rows.back().d, c.last) << c.name;
    }
}

// The texts are turned into numbers first, so 1.5, 1.50 and 15e-1 are the same pitch. M80x6 is
// fine although 6 is its largest pitch, because the row has no coarse one.
TEST(Iso261Series, StandardKindOfTypedThreads) {
    const struct {
        const char* d;
        const char* P;
        StandardKind kind;
        std::string_view text;
    } cases[] = {
        {"10", "1.5", StandardKind::Coarse, "coarse"},
        {"10", "1.25", StandardKind::Fine, "fine"},
        {"10", "0.75", StandardKind::Fine, "fine"},
        {"10", "1.4", StandardKind::None, ""},
        {"10", "1.50", StandardKind::Coarse, "coarse"},
        {"10.0", "15e-1", StandardKind::Coarse, "coarse"},
        {"1", "0.25", StandardKind::Coarse, "coarse"},
        {"1", "0.2", StandardKind::Fine, "fine"},
        {"5.5", "0.5", StandardKind::Fine, "fine"},
        {"30", "3", StandardKind::Fine, "fine"},
        {"14", "1.25", StandardKind::Fine, "fine"},
        {"80", "6", StandardKind::Fine, "fine"},
        {"300", "8", StandardKind::Fine, "fine"},
        {"300", "3", StandardKind::None, ""},
        {"13", "1.5", StandardKind::None, ""},    // no such diameter
        {"10.01", "1.5", StandardKind::None, ""}, // not within a tolerance: exact only
        {"1.5", "10", StandardKind::None, ""},    // diameter and pitch swapped
    };
    for (const auto& c : cases) {
        // The conversions are dereferenced unchecked, so the texts in the cases must be numbers.
        const StandardKind kind = standardKind(*textToNumber(c.d), *textToNumber(c.P));
        EXPECT_EQ(kind, c.kind) << "M" << c.d << "x" << c.P;
        EXPECT_EQ(standardText(kind), c.text) << "M" << c.d << "x" << c.P;
    }
}

TEST(Iso261Series, EveryListedPitchIsStandard) {
    // A round trip: the kind a thread is listed with must be the kind standardKind finds for the
    // same diameter and pitch.
    for (const SeriesThread& thread : seriesThreads(kSeries, Series::All))
        EXPECT_EQ(standardKind(thread.d, thread.P), thread.kind)
            << "M" << thread.d << "x" << thread.P;
}

// Threads come by rising diameter, and within one diameter the coarse pitch precedes the fine
// ones. The lists are compared in order, so a different sequence fails even with the same threads.
TEST(Iso261Series, ThreadsOfASeriesInTheTableOrder) {
    const auto rows = seriesRows(8, 10);
    const struct {
        Series series;
        std::vector<std::pair<double, double>> threads;
    } cases[] = {
        {Series::Coarse, {{8, 1.25}, {9, 1.25}, {10, 1.5}}},
        {Series::Fine, {{8, 1}, {8, 0.75}, {9, 1}, {9, 0.75}, {10, 1.25}, {10, 1}, {10, 0.75}}},
        {Series::All,
         {{8, 1.25},
          {8, 1},
          {8, 0.75},
          {9, 1.25},
          {9, 1},
          {9, 0.75},
          {10, 1.5},
          {10, 1.25},
          {10, 1},
          {10, 0.75}}},
    };
    for (const auto& c : cases) {
        std::vector<std::pair<double, double>> threads;
        for (const SeriesThread& thread : seriesThreads(rows, c.series))
            threads.emplace_back(thread.d, thread.P);
        EXPECT_EQ(threads, c.threads) << "series " << static_cast<int>(c.series);
    }
    // A row without a coarse pitch gives nothing to the coarse series.
    EXPECT_TRUE(seriesThreads(seriesRows(70, 300), Series::Coarse).empty());
}

// For P 1.5 the best size is 1.5 / 1.732 = 0.866, which is itself listed; for P 1 it is 0.577 and
// the choice is 0.572, just 0.005 away.
TEST(AutomaticWire, EveryStandardPitch) {
    // The theoretical wire as the helper shows it, and the listed wire nearest P / sqrt 3 among
    // those that can measure the pitch.
    const struct {
        const char* P;
        const char* theoretical;
        std::optional<std::string_view> wire;
    } cases[] = {
        {"0.2", "0.115", "0.118"},  {"0.25", "0.144", "0.142"}, {"0.3", "0.173", "0.17"},
        {"0.35", "0.202", "0.201"}, {"0.4", "0.231", "0.232"},  {"0.45", "0.260", "0.26"},
        {"0.5", "0.289", "0.291"},  {"0.6", "0.346", "0.343"},  {"0.7", "0.404", "0.402"},
        {"0.75", "0.433", "0.433"}, {"0.8", "0.462", "0.461"},  {"1", "0.577", "0.572"},
        {"1.25", "0.722", "0.724"}, {"1.5", "0.866", "0.866"},  {"1.75", "1.010", "1.008"},
        {"2", "1.155", "1.157"},    {"2.5", "1.443", "1.441"},  {"3", "1.732", "1.732"},
        {"3.5", "2.021", "2.02"},   {"4", "2.309", "2.311"},    {"4.5", "2.598", "2.595"},
        {"5", "2.887", "2.886"},    {"5.5", "3.175", "3.177"},  {"6", "3.464", "3.468"},
        {"8", "4.619", "4.773"},
    };
    std::set<double> covered;
    for (const auto& c : cases) {
        EXPECT_EQ(theoreticalWireText(c.P), c.theoretical) << "P " << c.P;
        EXPECT_EQ(automaticWire(c.P), c.wire) << "P " << c.P;
        // The chosen wire must also pass the range check for its pitch. Both optionals are
        // dereferenced, so a case without a wire does not belong in this table.
        EXPECT_FALSE(wireOutOfRange(*textToNumber(*c.wire), *textToNumber(c.P))) << "P " << c.P;
        covered.insert(*textToNumber(c.P));
    }
    // Ties the wire cases to the series: a pitch added to kSeries without a case above fails here.
    for (const SeriesThread& thread : seriesThreads(kSeries, Series::All))
        EXPECT_TRUE(covered.contains(thread.P)) << "no case for pitch " << thread.P;
}

// The two ends behave differently. A pitch too coarse for the largest wire gets no wire, while one
// too fine still gets the smallest, 0.118. Text that is no positive number gives no wire and no
// error.
TEST(AutomaticWire, NearestUsableWireAndWhatItCannotFit) {
    const struct {
        const char* name;
        const char* P;
        std::optional<std::string_view> wire;
    } cases[] = {
        {"typed with a trailing zero", "1.50", "0.866"},
        {"pitch 1: not 0.724, the smallest at or above 0.577", "1", "0.572"},
        {"largest wire, best 6.212", "10.76", "6.212"},
        {"the largest wire still measures pitch 12", "12", "6.212"},
        {"no listed wire measures pitch 13", "13", std::nullopt},
        {"too fine for any usable wire: the helper's rule", "0.1", "0.118"},
        {"shown 0.000 still takes the smallest", "0.0001", "0.118"},
        {"zero pitch", "0", std::nullopt},
        {"negative pitch", "-1", std::nullopt},
        {"empty text", "", std::nullopt},
        {"not a number", "abc", std::nullopt},
        {"comma decimal", "1,5", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(automaticWire(c.P), c.wire) << c.name << ": P \"" << c.P << "\"";
}

// Two listed wires equally near the best size: the larger is taken. At this pitch P / sqrt 3 lies
// midway between 0.511 and 0.572, and the two distances are the same double.
TEST(AutomaticWire, TieTakesTheLargerWire) {
    // The midpoint of the two wires is 0.5415, and 0.5415 times the square root of 3 gives this
    // pitch. The digits are needed in full, since a shorter number would bring one wire closer.
    const char* P = "0.937905512298547";
    const double best = *textToNumber(P) / std::numbers::sqrt3;
    // Confirms that the distances are equal as doubles. Otherwise the next line could pass because
    // 0.572 was simply nearer, without testing the tie.
    ASSERT_EQ(std::fabs(0.511 - best), std::fabs(0.572 - best));
    EXPECT_EQ(automaticWire(P), "0.572");
}

} // namespace
} // namespace threadcalc
