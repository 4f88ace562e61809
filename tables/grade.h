#pragma once

// The tolerance grades 4 to 8 and the tolerance positions H and G of the internal thread
// (ISO 965-1), and the pitches too fine for a grade.

#include "number_text/number_text.h"
#include "tables/interval.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

namespace threadcalc {

enum class Grade { G4, G5, G6, G7, G8 };

inline constexpr std::size_t kGradeCount = 5;

constexpr std::size_t column(Grade grade) {
    return static_cast<std::size_t>(grade);
}

namespace detail {
template <typename T, std::size_t> using OneCell = T;
} // namespace detail

// One cell per grade, "4" to "8" in this order. It is built from exactly kGradeCount cells, or
// the compilation stops: a short row of a table would otherwise give its last grades zeros.
template <typename T, typename Columns = std::make_index_sequence<kGradeCount>> class ByGrade;

template <typename T, std::size_t... Column> class ByGrade<T, std::index_sequence<Column...>> {
public:
    constexpr ByGrade(detail::OneCell<T, Column>... cells) : m_cells{cells...} {}

    constexpr const T& operator[](Grade grade) const { return m_cells[column(grade)]; }
    constexpr auto begin() const { return m_cells.begin(); }
    constexpr auto end() const { return m_cells.end(); }

private:
    std::array<T, kGradeCount> m_cells;
};

// The grades in order, and the text of each, as Combo4 lists it.
inline constexpr std::array<Grade, kGradeCount> kGrades = {Grade::G4, Grade::G5, Grade::G6,
                                                           Grade::G7, Grade::G8};
inline constexpr ByGrade<std::string_view> kGradeTexts = {"4", "5", "6", "7", "8"};

constexpr std::string_view gradeText(Grade grade) {
    return kGradeTexts[grade];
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
    const std::string_view trimmed = trimBlanks(text);
    for (Grade grade : kGrades) {
        if (trimmed == gradeText(grade))
            return grade;
    }
    return std::nullopt;
}

// The pitches for which the standard gives a grade no tolerance at all; the calculation refuses
// them before any field is written. Grade 4 has a tolerance for every pitch.
inline constexpr ByGrade<std::optional<Interval>> kRefusedPitches = {
    std::nullopt, // "4"
    lt(0.225),    // "5": P = 0.225 is accepted
    le(0.275),    // "6"
    le(0.475),    // "7"
    le(0.775),    // "8"
};

constexpr bool gradeRefused(Grade grade, double P) {
    const std::optional<Interval>& refused = kRefusedPitches[grade];
    return refused && refused->contains(P);
}

} // namespace threadcalc
