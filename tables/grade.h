#pragma once

// The tolerance grades 4 to 8 of ISO 965-1. The grade is typed as text and compared exactly with
// the one-character texts "4" to "8": no trimming, so "6 " is no grade.

#include <cstddef>
#include <optional>
#include <string_view>

namespace threadcalc {

enum class Grade { G4, G5, G6, G7, G8 };

inline constexpr std::size_t kGradeCount = 5;

constexpr std::size_t column(Grade grade) {
    return static_cast<std::size_t>(grade);
}

constexpr std::optional<Grade> gradeFromText(std::string_view text) {
    if (text == "4")
        return Grade::G4;
    if (text == "5")
        return Grade::G5;
    if (text == "6")
        return Grade::G6;
    if (text == "7")
        return Grade::G7;
    if (text == "8")
        return Grade::G8;
    return std::nullopt;
}

} // namespace threadcalc
