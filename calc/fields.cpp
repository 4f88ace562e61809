#include "calc/fields.h"

namespace threadcalc {

namespace {

constexpr std::array<std::string_view, kFieldCount> kNames = {
    "EI",     "EI1",    "l",      "dd1",    "tl2",    "zl2",    "m6",     "m7",     "m9",
    "m10",    "m11",    "m12",    "m13",    "m14",    "m15",    "m16",    "m17",    "m18",
    "m19",    "m20",    "m21",    "m22",    "m23",    "m24",    "m25",    "m26",    "m27",
    "m28",    "m29",    "m30",    "Text63", "Text62", "Text61", "Text60", "Text59", "Text52",
    "Text53", "Text54", "Text55", "Text65", "Text66", "Text67", "Text68", "Text64", "Text58",
    "Text57", "Text56", "txta",   "txtb",   "Combo4", "txtd02", "m1",     "m2",
};

constexpr std::array<Field, kOutputCount> makeOutputFields() {
    std::array<Field, kOutputCount> fields{};
    for (std::size_t i = 0; i < kOutputCount; ++i)
        fields[i] = static_cast<Field>(i);
    return fields;
}

} // namespace

const std::array<Field, kOutputCount> kOutputFields = makeOutputFields();

const std::array<Field, kOutputCount> kClearOrder = {
    Field::m6,     Field::m7,     Field::m9,     Field::m10,    Field::m11,    Field::m12,
    Field::m13,    Field::m14,    Field::m15,    Field::m16,    Field::m17,    Field::m18,
    Field::m19,    Field::m20,    Field::m21,    Field::m22,    Field::m23,    Field::m24,
    Field::m25,    Field::m26,    Field::m27,    Field::m28,    Field::m29,    Field::m30,
    Field::EI,     Field::EI1,    Field::dd1,    Field::zl2,    Field::tl2,    Field::l,
    Field::Text52, Field::Text53, Field::Text54, Field::Text55, Field::Text56, Field::Text57,
    Field::Text58, Field::Text59, Field::Text60, Field::Text61, Field::Text62, Field::Text63,
    Field::Text64, Field::Text65, Field::Text66, Field::Text67, Field::Text68,
};

std::string_view fieldName(Field field) {
    return kNames[index(field)];
}

std::optional<Field> fieldFromName(std::string_view name) {
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        if (kNames[i] == name)
            return static_cast<Field>(i);
    }
    return std::nullopt;
}

} // namespace threadcalc
