#include "calc/fields.h"

#include "calc/output_table.h"

#include <algorithm>
#include <utility>

namespace threadcalc {

namespace {

// The names of the fields that are not outputs, in the order of the enum.
// clang-format off
constexpr std::array<std::pair<Field, std::string_view>, kFieldCount - kOutputCount> kOtherFields = {{
    {Field::txta, "txta"},
    {Field::txtb, "txtb"},
    {Field::Combo4, "Combo4"},
    {Field::txtd02, "txtd02"},
    {Field::m1, "m1"},
    {Field::m2, "m2"},
}};
// clang-format on

constexpr bool otherFieldsFollowTheEnum() {
    for (std::size_t i = 0; i < kOtherFields.size(); ++i) {
        if (index(kOtherFields[i].first) != kOutputCount + i)
            return false;
    }
    return true;
}
static_assert(otherFieldsFollowTheEnum(), "kOtherFields lists the rest of the Field enum in order");

constexpr std::array<Field, kOutputCount> makeOutputFields() {
    std::array<Field, kOutputCount> fields{};
    std::ranges::transform(kOutputs, fields.begin(), &OutputSpec::field);
    return fields;
}

// The clear command empties the outputs in an order of its own: the internal thread's fields
// first, then the deviations, the gauge body and the formula rows. It differs from the output
// order, so it is a list of its own; every output appears in it once.
constexpr std::array<Field, kOutputCount> kClearFields = {
    Field::m6,     Field::m7,     Field::m9,     Field::m10,    Field::m11,    Field::m12,
    Field::m13,    Field::m14,    Field::m15,    Field::m16,    Field::m17,    Field::m18,
    Field::m19,    Field::m20,    Field::m21,    Field::m22,    Field::m23,    Field::m24,
    Field::m25,    Field::m26,    Field::m27,    Field::m28,    Field::m29,    Field::m30,
    Field::EI,     Field::EI1,    Field::dd1,    Field::zl2,    Field::tl2,    Field::l,
    Field::Text52, Field::Text53, Field::Text54, Field::Text55, Field::Text56, Field::Text57,
    Field::Text58, Field::Text59, Field::Text60, Field::Text61, Field::Text62, Field::Text63,
    Field::Text64, Field::Text65, Field::Text66, Field::Text67, Field::Text68,
};

constexpr bool clearsEveryOutputOnce() {
    std::array<int, kOutputCount> seen{};
    for (Field field : kClearFields) {
        if (index(field) >= kOutputCount || seen[index(field)]++ != 0)
            return false;
    }
    return true;
}
static_assert(clearsEveryOutputOnce(), "the clear order holds every output once");

} // namespace

const std::array<Field, kOutputCount> kOutputFields = makeOutputFields();

const std::array<Field, kOutputCount> kClearOrder = kClearFields;

std::string_view fieldName(Field field) {
    const std::size_t i = index(field);
    return i < kOutputCount ? kOutputs[i].name : kOtherFields[i - kOutputCount].second;
}

std::optional<Field> fieldFromName(std::string_view name) {
    for (const OutputSpec& output : kOutputs) {
        if (output.name == name)
            return output.field;
    }
    for (const auto& [field, otherName] : kOtherFields) {
        if (otherName == name)
            return field;
    }
    return std::nullopt;
}

} // namespace threadcalc
