#pragma once

// The named text fields of the sheet, with the names the window gives them.

#include "tables/grade.h" // Position

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace threadcalc {

// The 47 outputs of the calculate command come first, in the order in which a run writes them;
// then the inputs of the calculation and the two fields of the wire-size helper.
enum class Field {
    EI,
    EI1,
    l,
    dd1,
    tl2,
    zl2,
    m6,
    m7,
    m9,
    m10,
    m11,
    m12,
    m13,
    m14,
    m15,
    m16,
    m17,
    m18,
    m19,
    m20,
    m21,
    m22,
    m23,
    m24,
    m25,
    m26,
    m27,
    m28,
    m29,
    m30,
    Text63,
    Text62,
    Text61,
    Text60,
    Text59,
    Text52,
    Text53,
    Text54,
    Text55,
    Text65,
    Text66,
    Text67,
    Text68,
    Text64,
    Text58,
    Text57,
    Text56,
    txta,   // nominal diameter d, mm
    txtb,   // pitch P, mm
    Combo4, // tolerance grade, as text
    txtd02, // diameter of the measuring wires, mm
    m1,     // pitch typed into the wire-size helper
    m2,     // theoretical best wire diameter
};

inline constexpr std::size_t kFieldCount = static_cast<std::size_t>(Field::m2) + 1;
inline constexpr std::size_t kOutputCount = 47;

constexpr std::size_t index(Field field) {
    return static_cast<std::size_t>(field);
}

std::string_view fieldName(Field field);
std::optional<Field> fieldFromName(std::string_view name);

// The outputs in the order in which a run writes them (the order of kOutputs in
// calc/output_table.h, which also gives their names).
extern const std::array<Field, kOutputCount> kOutputFields;

// The outputs in the order in which the clear command empties them.
extern const std::array<Field, kOutputCount> kClearOrder;

} // namespace threadcalc
