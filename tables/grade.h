#pragma once

// The tolerance grades 4 to 8 and the tolerance positions H and G of the internal thread
// (ISO 965-1), and the pitches too fine for a grade.

#include "number_text/number_text.h"
#include "tables/interval.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace threadcalc {

enum class Grade { G4, G5, G6, G7, G8 };

inline constexpr std::size_t kGradeCount = 5;

constexpr std::size_t column(Grade grade) {
    return static_cast<std::size_t>(grade);
}

// The tolerance position, from the option buttons OpH and OpG.
enum class Position { H, G };

// "H" or "G", as the option buttons are captioned and the command line names the position.
constexpr std::string_view positionText(Position position) {
    return position == Position::G ? "G" : "H";
}

// The position named exactly "H" or "G"; nothing for any other text.
constexpr std::optional<Position> positionFromText(std::string_view text) {
    for (Position position : {Position::H, Position::G}) {
        if (text == positionText(position))
            return position;
    }
    return std::nullopt;
}

// The grade of a grade text: one of "4" to "8", with blanks (spaces, tabs) around it ignored as
// for number texts, so "6 " is grade 6. Any other text ("9", "6.0", "", "abc") is no grade.
constexpr std::optional<Grade> gradeFromText(std::string_view text) {
    constexpr std::array<std::string_view, kGradeCount> kTexts = {"4", "5", "6", "7", "8"};
    const std::string_view trimmed = trimBlanks(text);
    for (std::size_t i = 0; i < kGradeCount; ++i) {
        if (trimmed == kTexts[i])
            return static_cast<Grade>(i);
    }
    return std::nullopt;
}

// The pitches for which the standard gives a grade no tolerance at all; the calculation refuses
// them before any field is written. Grade 4 has a tolerance for every pitch.
inline constexpr std::array<std::optional<Interval>, kGradeCount> kRefusedPitches = {
    std::nullopt, // "4"
    lt(0.225),    // "5": P = 0.225 is accepted
    le(0.275),    // "6"
    le(0.475),    // "7"
    le(0.775),    // "8"
};

constexpr bool gradeRefused(Grade grade, double P) {
    const std::optional<Interval>& refused = kRefusedPitches[column(grade)];
    return refused && refused->contains(P);
}

} // namespace threadcalc
