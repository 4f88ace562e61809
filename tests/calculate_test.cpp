#include "calc/calculate.h"
#include "calc/field_rules.h"
#include "calc/memory_sheet.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace threadcalc {
namespace {

MemorySheet sheetFor(std::string_view d, std::string_view P, std::string_view grade,
                     Position position, std::string_view wire) {
    MemorySheet sheet;
    openSheet(sheet);
    sheet.setText(Field::txta, d);
    sheet.setText(Field::txtb, P);
    sheet.setText(Field::Combo4, grade);
    sheet.setText(Field::txtd02, wire);
    sheet.setPosition(position);
    return sheet;
}

using Expected = std::map<Field, std::string>;

void expectSheet(const MemorySheet& sheet, const Expected& expected) {
    for (const auto& [field, text] : expected)
        EXPECT_EQ(sheet.text(field), text) << "field " << fieldName(field);
}

// M10 x 1.5, grade 6, position H, wire 0.866: every one of the 47 outputs.
const Expected kWorkedExampleH = {
    {Field::EI, "0"},          {Field::EI1, "0"},        {Field::l, "90"},
    {Field::dd1, "9"},         {Field::tl2, "13"},       {Field::zl2, "8"},
    {Field::m6, "10"},         {Field::m7, "9.026"},     {Field::m9, "8.376"},
    {Field::m10, "+0.300"},    {Field::m11, "8.4"},      {Field::m12, "21"},
    {Field::m13, "11"},        {Field::m14, "0.81"},     {Field::m15, "0.24"},
    {Field::m16, "10.023"},    {Field::m17, "-0.022"},   {Field::m18, "9.0435"},
    {Field::m19, "-0.011"},    {Field::m20, "10.343"},   {Field::m21, "-0.023"},
    {Field::m22, "8.376"},     {Field::m23, "9.523"},    {Field::m24, "-0.022"},
    {Field::m25, "9.2170"},    {Field::m26, "-0.011"},   {Field::m27, "10.516"},
    {Field::m28, "-0.017"},    {Field::m29, "8.376"},    {Field::m30, "+0.180"},
    {Field::Text63, "9.026"},  {Field::Text62, "0"},     {Field::Text61, "0.180"},
    {Field::Text60, "0.011"},  {Field::Text59, "0.150"}, {Field::Text52, "9.026"},
    {Field::Text53, "0"},      {Field::Text54, "0.180"}, {Field::Text55, "0.011"},
    {Field::Text65, "10.000"}, {Field::Text66, "0"},     {Field::Text67, "0.012"},
    {Field::Text68, "0.011"},  {Field::Text64, "9.026"}, {Field::Text58, "0"},
    {Field::Text57, "0.012"},  {Field::Text56, "0.011"},
};

Expected workedExampleG() {
    Expected expected = kWorkedExampleH;
    const Expected changes = {
        {Field::EI, "+0.032"},    {Field::EI1, "+0.032"},   {Field::m10, "+0.332"},
        {Field::m16, "10.055"},   {Field::m18, "9.0755"},   {Field::m20, "10.375"},
        {Field::m22, "8.408"},    {Field::m23, "9.555"},    {Field::m25, "9.2490"},
        {Field::m27, "10.548"},   {Field::m29, "8.408"},    {Field::m30, "+0.212"},
        {Field::Text62, "0.032"}, {Field::Text53, "0.032"}, {Field::Text66, "0.032"},
        {Field::Text58, "0.032"},
    };
    for (const auto& [field, text] : changes)
        expected[field] = text;
    return expected;
}

TEST(Calculate, WorkedExampleFillsEveryOutput) {
    ASSERT_EQ(kWorkedExampleH.size(), kOutputCount);
    for (Position position : {Position::H, Position::G}) {
        SCOPED_TRACE(position == Position::H ? "position H" : "position G");
        MemorySheet sheet = sheetFor("10", "1.5", "6", position, "0.866");
        EXPECT_EQ(calculate(sheet), std::nullopt);
        expectSheet(sheet, position == Position::H ? kWorkedExampleH : workedExampleG());
        // The run never changes an input.
        EXPECT_EQ(sheet.text(Field::txta), "10");
        EXPECT_EQ(sheet.text(Field::txtd02), "0.866");
    }
}

TEST(Calculate, SameInputsGiveTheSameSheetTwice) {
    MemorySheet sheet = sheetFor("10", "1.5", "6", Position::G, "0.866");
    ASSERT_EQ(calculate(sheet), std::nullopt);
    const MemorySheet first = sheet;
    ASSERT_EQ(calculate(sheet), std::nullopt);
    for (Field field : kOutputFields)
        EXPECT_EQ(sheet.text(field), first.text(field)) << fieldName(field);
}

} // namespace
} // namespace threadcalc
