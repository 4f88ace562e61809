#pragma once

// The general purpose metric screw threads, nominal diameters 1 to 300 mm, with their coarse and
// fine pitches, in millimetres. Source: ISO 261:1998, ISO general purpose metric screw threads -
// General plan, table 1 (selection of diameters and pitches). The rows follow the table: by nominal
// diameter, rising, each with the column of its choice (1st, 2nd or 3rd), its coarse pitch and its
// fine pitches from the largest down.

#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace threadcalc {

// The column of the nominal diameter: first choice is preferred to second, second to third.
enum class Choice { First, Second, Third };

// What the table's footnotes and parentheses say about a fine pitch. A noted pitch is still a fine
// pitch of its diameter (M30 x 3 is fine: the coarse pitch of M30 is 3.5), so the note only
// informs.
enum class PitchNote {
    None,
    AvoidWherePossible, // printed in parentheses: to be avoided where possible
    SparkPlugsOnly,     // only for spark plugs for engines
    BearingLocknutsOnly // only for locknuts for bearings
};

struct FinePitch {
    constexpr FinePitch() = default;
    constexpr FinePitch(double pitch, PitchNote pitchNote = PitchNote::None)
        : P(pitch), note(pitchNote) {}

    double P = 0.0;
    PitchNote note = PitchNote::None;
};

// A fine pitch with a note, written where the table has it: {avoidWherePossible(3), 2, 1.5, 1}
// reads as the table's "(3) 2 1.5 1".
constexpr FinePitch avoidWherePossible(double P) {
    return {P, PitchNote::AvoidWherePossible};
}
constexpr FinePitch sparkPlugsOnly(double P) {
    return {P, PitchNote::SparkPlugsOnly};
}
constexpr FinePitch bearingLocknutsOnly(double P) {
    return {P, PitchNote::BearingLocknutsOnly};
}

// The fine pitches of one diameter, largest first.
class FinePitches {
public:
    constexpr FinePitches(std::initializer_list<FinePitch> pitches) {
        // Every diameter of the table has one to five fine pitches; a row left out of the array
        // would come here empty and stop the compilation.
        if (pitches.size() == 0 || pitches.size() > m_pitches.size())
            throw "a diameter has one to five fine pitches";
        for (const FinePitch& pitch : pitches)
            m_pitches[m_count++] = pitch;
    }

    constexpr const FinePitch* begin() const { return m_pitches.data(); }
    constexpr const FinePitch* end() const { return m_pitches.data() + m_count; }
    constexpr std::size_t size() const { return m_count; }

private:
    std::array<FinePitch, 5> m_pitches{};
    std::size_t m_count = 0;
};

struct SeriesRow {
    double d;
    Choice choice;
    std::optional<double> coarse; // none for the diameters that have fine pitches only
    FinePitches fine;
};

inline constexpr std::nullopt_t noCoarse = std::nullopt;

// The table gives no coarse pitch for 5.5, 15, 17, 25, 26, 28, 32, 35, 38, 40, 50, 55, 58, 62 and
// 65 mm nor for any diameter from 70 mm up: those rows have fine pitches only.
inline constexpr std::array<SeriesRow, 106> kSeries = {{
    // d, choice, coarse pitch, fine pitches
    {1, Choice::First, 0.25, {0.2}},
    {1.1, Choice::Second, 0.25, {0.2}},
    {1.2, Choice::First, 0.25, {0.2}},
    {1.4, Choice::Second, 0.3, {0.2}},
    {1.6, Choice::First, 0.35, {0.2}},
    {1.8, Choice::Second, 0.35, {0.2}},
    {2, Choice::First, 0.4, {0.25}},
    {2.2, Choice::Second, 0.45, {0.25}},
    {2.5, Choice::First, 0.45, {0.35}},
    {3, Choice::First, 0.5, {0.35}},
    {3.5, Choice::Second, 0.6, {0.35}},
    {4, Choice::First, 0.7, {0.5}},
    {4.5, Choice::Second, 0.75, {0.5}},
    {5, Choice::First, 0.8, {0.5}},
    {5.5, Choice::Third, noCoarse, {0.5}},
    {6, Choice::First, 1, {0.75}},
    {7, Choice::Second, 1, {0.75}},
    {8, Choice::First, 1.25, {1, 0.75}},
    {9, Choice::Third, 1.25, {1, 0.75}},
    {10, Choice::First, 1.5, {1.25, 1, 0.75}},
    {11, Choice::Third, 1.5, {1, 0.75}},
    {12, Choice::First, 1.75, {1.5, 1.25, 1}},
    {14, Choice::Second, 2, {1.5, sparkPlugsOnly(1.25), 1}},
    {15, Choice::Third, noCoarse, {1.5, 1}},
    {16, Choice::First, 2, {1.5, 1}},
    {17, Choice::Third, noCoarse, {1.5, 1}},
    {18, Choice::Second, 2.5, {2, 1.5, 1}},
    {20, Choice::First, 2.5, {2, 1.5, 1}},
    {22, Choice::Second, 2.5, {2, 1.5, 1}},
    {24, Choice::First, 3, {2, 1.5, 1}},
    {25, Choice::Third, noCoarse, {2, 1.5, 1}},
    {26, Choice::Third, noCoarse, {1.5}},
    {27, Choice::Second, 3, {2, 1.5, 1}},
    {28, Choice::Third, noCoarse, {2, 1.5, 1}},
    {30, Choice::First, 3.5, {avoidWherePossible(3), 2, 1.5, 1}},
    {32, Choice::Third, noCoarse, {2, 1.5}},
    {33, Choice::Second, 3.5, {avoidWherePossible(3), 2, 1.5}},
    {35, Choice::Third, noCoarse, {bearingLocknutsOnly(1.5)}},
    {36, Choice::First, 4, {3, 2, 1.5}},
    {38, Choice::Third, noCoarse, {1.5}},
    {39, Choice::Second, 4, {3, 2, 1.5}},
    {40, Choice::Third, noCoarse, {3, 2, 1.5}},
    {42, Choice::First, 4.5, {4, 3, 2, 1.5}},
    {45, Choice::Second, 4.5, {4, 3, 2, 1.5}},
    {48, Choice::First, 5, {4, 3, 2, 1.5}},
    {50, Choice::Third, noCoarse, {3, 2, 1.5}},
    {52, Choice::Second, 5, {4, 3, 2, 1.5}},
    {55, Choice::Third, noCoarse, {4, 3, 2, 1.5}},
    {56, Choice::First, 5.5, {4, 3, 2, 1.5}},
    {58, Choice::Third, noCoarse, {4, 3, 2, 1.5}},
    {60, Choice::Second, 5.5, {4, 3, 2, 1.5}},
    {62, Choice::Third, noCoarse, {4, 3, 2, 1.5}},
    {64, Choice::First, 6, {4, 3, 2, 1.5}},
    {65, Choice::Third, noCoarse, {4, 3, 2, 1.5}},
    {68, Choice::Second, 6, {4, 3, 2, 1.5}},
    {70, Choice::Third, noCoarse, {6, 4, 3, 2, 1.5}},
    {72, Choice::First, noCoarse, {6, 4, 3, 2, 1.5}},
    {75, Choice::Third, noCoarse, {4, 3, 2, 1.5}},
    {76, Choice::Second, noCoarse, {6, 4, 3, 2, 1.5}},
    {78, Choice::Third, noCoarse, {2}},
    {80, Choice::First, noCoarse, {6, 4, 3, 2, 1.5}},
    {82, Choice::Third, noCoarse, {2}},
    {85, Choice::Second, noCoarse, {6, 4, 3, 2}},
    {90, Choice::First, noCoarse, {6, 4, 3, 2}},
    {95, Choice::Second, noCoarse, {6, 4, 3, 2}},
    {100, Choice::First, noCoarse, {6, 4, 3, 2}},
    {105, Choice::Second, noCoarse, {6, 4, 3, 2}},
    {110, Choice::First, noCoarse, {6, 4, 3, 2}},
    {115, Choice::Second, noCoarse, {6, 4, 3, 2}},
    {120, Choice::Second, noCoarse, {6, 4, 3, 2}},
    {125, Choice::First, noCoarse, {8, 6, 4, 3, 2}},
    {130, Choice::Second, noCoarse, {8, 6, 4, 3, 2}},
    {135, Choice::Third, noCoarse, {6, 4, 3, 2}},
    {140, Choice::First, noCoarse, {8, 6, 4, 3, 2}},
    {145, Choice::Third, noCoarse, {6, 4, 3, 2}},
    {150, Choice::Second, noCoarse, {8, 6, 4, 3, 2}},
    {155, Choice::Third, noCoarse, {6, 4, 3}},
    {160, Choice::First, noCoarse, {8, 6, 4, 3}},
    {165, Choice::Third, noCoarse, {6, 4, 3}},
    {170, Choice::Second, noCoarse, {8, 6, 4, 3}},
    {175, Choice::Third, noCoarse, {6, 4, 3}},
    {180, Choice::First, noCoarse, {8, 6, 4, 3}},
    {185, Choice::Third, noCoarse, {6, 4, 3}},
    {190, Choice::Second, noCoarse, {8, 6, 4, 3}},
    {195, Choice::Third, noCoarse, {6, 4, 3}},
    {200, Choice::First, noCoarse, {8, 6, 4, 3}},
    {205, Choice::Third, noCoarse, {6, 4, 3}},
    {210, Choice::Second, noCoarse, {8, 6, 4, 3}},
    {215, Choice::Third, noCoarse, {6, 4, 3}},
    {220, Choice::First, noCoarse, {8, 6, 4, 3}},
    {225, Choice::Third, noCoarse, {6, 4, 3}},
    {230, Choice::Third, noCoarse, {8, 6, 4, 3}},
    {235, Choice::Third, noCoarse, {6, 4, 3}},
    {240, Choice::Second, noCoarse, {8, 6, 4, 3}},
    {245, Choice::Third, noCoarse, {6, 4, 3}},
    {250, Choice::First, noCoarse, {8, 6, 4, 3}},
    {255, Choice::Third, noCoarse, {6, 4}},
    {260, Choice::Second, noCoarse, {8, 6, 4}},
    {265, Choice::Third, noCoarse, {6, 4}},
    {270, Choice::Third, noCoarse, {8, 6, 4}},
    {275, Choice::Third, noCoarse, {6, 4}},
    {280, Choice::First, noCoarse, {8, 6, 4}},
    {285, Choice::Third, noCoarse, {6, 4}},
    {290, Choice::Third, noCoarse, {8, 6, 4}},
    {295, Choice::Third, noCoarse, {6, 4}},
    {300, Choice::Second, noCoarse, {8, 6, 4}},
}};

// The rows with minD <= d <= maxD, in the table's order; empty when none lies in the range.
std::span<const SeriesRow> seriesRows(double minD, double maxD);

// Whether a diameter and pitch are a thread of the table, matched by exact equality of doubles
// with the listed values (a typed "1.50" reads as the same double as 1.5).
enum class StandardKind { Coarse, Fine, None };

StandardKind standardKind(double d, double P);

// The text of the kind in every output: "coarse", "fine", or empty text for a thread that is not
// in the table.
std::string_view standardText(StandardKind kind);

// Which pitches of each row a series run takes.
enum class Series { Coarse, Fine, All };

struct SeriesThread {
    double d;
    double P;
    StandardKind kind;
};

// The threads of the rows in the table's order: per row its coarse pitch first, then its fine
// pitches from the largest down.
std::vector<SeriesThread> seriesThreads(std::span<const SeriesRow> rows, Series series);

} // namespace threadcalc
