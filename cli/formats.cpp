#include "cli/formats.h"

#include "calc/field_rules.h"
#include "calc/number_text.h"
#include "tables/iso261_series.h"
#include "tables/wire_choice.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace threadsheet {

using threadcalc::Field;
using threadcalc::MemorySheet;
using threadcalc::Position;

namespace {

// Code points that a terminal shows two columns wide: the East Asian wide and full-width blocks.
// Ambiguous characters such as "≥" and "°" take one column, as in terminals outside CJK locales.
constexpr std::array<std::pair<char32_t, char32_t>, 13> kWideRanges = {{
    {0x1100, 0x115F},
    {0x2E80, 0x303E},
    {0x3041, 0x33FF},
    {0x3400, 0x4DBF},
    {0x4E00, 0x9FFF},
    {0xA000, 0xA4CF},
    {0xAC00, 0xD7A3},
    {0xF900, 0xFAFF},
    {0xFE30, 0xFE4F},
    {0xFF00, 0xFF60},
    {0xFFE0, 0xFFE6},
    {0x20000, 0x2FFFD},
    {0x30000, 0x3FFFD},
}};

bool isWide(char32_t c) {
    return std::any_of(kWideRanges.begin(), kWideRanges.end(),
                       [c](const auto& range) { return c >= range.first && c <= range.second; });
}

// Rows of cells printed as aligned columns, two blanks apart, each row indented.
class TextTable {
public:
    void addRow(std::initializer_list<std::string_view> cells) { m_rows.emplace_back(cells); }
    void addRow(std::vector<std::string_view> cells) { m_rows.push_back(std::move(cells)); }

    void appendTo(std::string& out) const {
        std::vector<std::size_t> widths;
        for (const auto& row : m_rows) {
            if (widths.size() < row.size())
                widths.resize(row.size(), 0);
            for (std::size_t i = 0; i < row.size(); ++i)
                widths[i] = std::max(widths[i], displayWidth(row[i]));
        }
        for (const auto& row : m_rows) {
            std::string line = "  ";
            for (std::size_t i = 0; i < row.size(); ++i) {
                if (i > 0)
                    line += "  ";
                line += row[i];
                line.append(widths[i] - displayWidth(row[i]), ' ');
            }
            while (!line.empty() && line.back() == ' ')
                line.pop_back();
            out += line;
            out += '\n';
        }
    }

private:
    std::vector<std::vector<std::string_view>> m_rows;
};

// The standard kind as a person reads it in the summary table.
std::string_view standardCaption(std::string_view standard) {
    if (standard == threadcalc::standardText(threadcalc::StandardKind::Coarse))
        return "粗牙";
    if (standard == threadcalc::standardText(threadcalc::StandardKind::Fine))
        return "细牙";
    return "";
}

// The line of the text sheet that says whether the thread is a standard one.
std::string_view standardLine(std::string_view standard) {
    if (standard == threadcalc::standardText(threadcalc::StandardKind::Coarse))
        return "标准螺纹：粗牙";
    if (standard == threadcalc::standardText(threadcalc::StandardKind::Fine))
        return "标准螺纹：细牙";
    return "非标准螺纹（不在 ISO 261 系列中）";
}

nlohmann::ordered_json sheetJson(const SheetInputs& inputs, const MemorySheet& sheet,
                                 std::string_view message) {
    nlohmann::ordered_json json;
    json["inputs"] = {
        {"diameter", inputs.diameter}, {"pitch", inputs.pitch}, {"grade", inputs.grade},
        {"position", inputs.position}, {"wire", inputs.wire},
    };
    json["standard"] = standardOf(inputs.diameter, inputs.pitch);
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    for (Field field : threadcalc::kOutputFields)
        fields[std::string(threadcalc::fieldName(field))] = sheet.textRef(field);
    json["fields"] = std::move(fields);
    if (message.empty())
        json["message"] = nullptr;
    else
        json["message"] = message;
    return json;
}

// Texts typed on the command line need not be valid UTF-8; such bytes show as U+FFFD.
std::string dumpJson(const nlohmann::ordered_json& json) {
    return json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool needsQuotes(std::string_view cell) {
    return std::any_of(cell.begin(), cell.end(),
                       [](char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; });
}

} // namespace

std::size_t displayWidth(std::string_view utf8) {
    std::size_t width = 0;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        std::size_t length = 1;
        char32_t code = lead;
        if (lead >= 0xF0 && lead < 0xF8) {
            length = 4;
            code = lead & 0x07;
        } else if (lead >= 0xE0) {
            length = 3;
            code = lead & 0x0F;
        } else if (lead >= 0xC0) {
            length = 2;
            code = lead & 0x1F;
        }
        if (length > 1) {
            if (i + length > utf8.size()) {
                length = 1; // a cut sequence: each byte shows as one replacement character
                code = 0;
            } else {
                for (std::size_t k = 1; k < length; ++k)
                    code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
            }
        }
        width += isWide(code) ? 2 : 1;
        i += length;
    }
    return width;
}

std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

std::string_view chosenWire(std::string_view wire, std::string_view pitch) {
    if (trimBlanks(wire) != kAutomaticWire)
        return wire;
    return threadcalc::automaticWire(pitch).value_or(std::string_view());
}

std::string_view standardOf(std::string_view diameter, std::string_view pitch) {
    const auto d = threadcalc::textToNumber(diameter);
    const auto P = threadcalc::textToNumber(pitch);
    if (!d || !P)
        return threadcalc::standardText(threadcalc::StandardKind::None);
    return threadcalc::standardText(threadcalc::standardKind(*d, *P));
}

std::string_view positionText(Position position) {
    return position == Position::G ? "G" : "H";
}

std::optional<Position> positionFromText(std::string_view text) {
    if (text == "H")
        return Position::H;
    if (text == "G")
        return Position::G;
    return std::nullopt;
}

void enterInputs(MemorySheet& sheet, const SheetInputs& inputs, Position position) {
    threadcalc::openSheet(sheet);
    sheet.setText(Field::txta, inputs.diameter);
    sheet.setText(Field::txtb, inputs.pitch);
    sheet.setText(Field::Combo4, inputs.grade);
    sheet.setText(Field::txtd02, inputs.wire);
    sheet.setPosition(position);
}

void appendText(std::string& out, const SheetInputs& inputs, const MemorySheet& sheet,
                std::string_view message) {
    const auto t = [&sheet](Field field) -> std::string_view { return sheet.textRef(field); };

    out += "米制普通内螺纹参数计算\n\n";

    out += "输入螺纹尺寸(牙形角60°代号：M)\n";
    TextTable input;
    input.addRow({"公称直径", inputs.diameter});
    input.addRow({"螺距", inputs.pitch});
    input.addRow({"选择实际三针", inputs.wire});
    input.appendTo(out);
    out += "选择公差级别\n";
    TextTable grade;
    grade.addRow({inputs.grade, positionText(sheet.position())});
    grade.appendTo(out);
    out += '\n';
    out += standardLine(standardOf(inputs.diameter, inputs.pitch));
    out += '\n';

    // Each diameter with its upper deviation beside it and its lower deviation below.
    out += "\n内螺纹参数\n";
    TextTable limits;
    limits.addRow({"大径D:≥", t(Field::m6)});
    limits.addRow({"中径D2", t(Field::m7), t(Field::m30)});
    limits.addRow({"", "", t(Field::EI)});
    limits.addRow({"小径", t(Field::m9), t(Field::m10)});
    limits.addRow({"", "", t(Field::EI1)});
    limits.appendTo(out);

    out += "\n攻丝要素\n";
    TextTable tapping;
    tapping.addRow({"底孔直径", t(Field::m11)});
    tapping.addRow({"底孔深度", t(Field::m12)});
    tapping.addRow({"螺孔深度", t(Field::m13)});
    tapping.addRow({"牙形高度", t(Field::m14)});
    tapping.addRow({"刀尖宽度", t(Field::m15)});
    tapping.appendTo(out);

    // The body dimensions stand on the sketch in the window without captions of their own.
    out += "\n螺纹规参数\n";
    TextTable body;
    body.addRow({"总长 l", t(Field::l)});
    body.addRow({"柄径 dd1", t(Field::dd1)});
    body.addRow({"通端长 tl2", t(Field::tl2)});
    body.addRow({"止端长 zl2", t(Field::zl2)});
    body.appendTo(out);
    out += '\n';

    TextTable gauges;
    gauges.addRow({"", "螺通规", "", "螺止规"});
    gauges.addRow({"大径", t(Field::m16), t(Field::m17), t(Field::m23), t(Field::m24)});
    gauges.addRow({"中径", t(Field::m18), t(Field::m19), t(Field::m25), t(Field::m26)});
    gauges.addRow({"三针M值", t(Field::m20), "", t(Field::m27)});
    gauges.addRow({"磨损尺寸", t(Field::m21), "", t(Field::m28)});
    gauges.addRow({"小径:≤", t(Field::m22), "", t(Field::m29)});
    gauges.appendTo(out);
    out += '\n';

    TextTable formulas;
    formulas.addRow({"通规大径=D", t(Field::Text65), "+EI", t(Field::Text66), "+ZPL",
                     t(Field::Text67), "+TPL", t(Field::Text68)});
    formulas.addRow({"通规中径=D2", t(Field::Text64), "+EI", t(Field::Text58), "+ZPL",
                     t(Field::Text57), "+0.5*TPL", t(Field::Text56)});
    formulas.addRow({"止规大径=D2", t(Field::Text63), "+EI", t(Field::Text62), "+TD2",
                     t(Field::Text61), "+1.5*TPL", t(Field::Text60), "+2*F1", t(Field::Text59)});
    formulas.addRow({"止规中径=D2", t(Field::Text52), "+EI", t(Field::Text53), "+TD2",
                     t(Field::Text54), "+TPL", t(Field::Text55)});
    formulas.appendTo(out);

    if (!message.empty()) {
        out += '\n';
        out += message;
        out += '\n';
    }
}

void appendJson(std::string& out, const SheetInputs& inputs, const MemorySheet& sheet,
                std::string_view message) {
    out += dumpJson(sheetJson(inputs, sheet, message));
    out += '\n';
}

void JsonArray::add(std::string& out, const SheetInputs& inputs, const MemorySheet& sheet,
                    std::string_view message) {
    out += m_empty ? "[\n  " : ",\n  ";
    m_empty = false;
    // Each line of the object one level deeper, as inside an array.
    for (char c : dumpJson(sheetJson(inputs, sheet, message))) {
        out += c;
        if (c == '\n')
            out += "  ";
    }
}

void JsonArray::close(std::string& out) const {
    out += m_empty ? "[]\n" : "\n]\n";
}

void SummaryTable::add(const SheetInputs& inputs, const MemorySheet& sheet,
                       std::string_view message) {
    const auto t = [&sheet](Field field) { return sheet.textRef(field); };
    m_rows.push_back({std::string(inputs.diameter), std::string(inputs.pitch),
                      std::string(standardCaption(standardOf(inputs.diameter, inputs.pitch))),
                      std::string(inputs.wire), t(Field::m7), t(Field::m30), t(Field::EI),
                      t(Field::m9), t(Field::m10), t(Field::EI1), t(Field::m18), t(Field::m25),
                      t(Field::m20), t(Field::m27), std::string(message)});
}

void SummaryTable::appendTo(std::string& out) const {
    // The pitch diameters and three-wire values of the two gauges stand under the captions of the
    // window's gauge frame, the deviations of D2 and D1 beside their limits as in the window.
    TextTable table;
    table.addRow({"", "", "", "", "", "", "", "", "", "", "中径", "", "三针M值"});
    table.addRow({"公称直径", "螺距", "标准", "实际三针", "中径D2", "上偏差", "下偏差", "小径",
                  "上偏差", "下偏差", "螺通规", "螺止规", "螺通规", "螺止规", "提示"});
    for (const auto& row : m_rows)
        table.addRow(std::vector<std::string_view>(row.begin(), row.end()));
    table.appendTo(out);
}

void appendCsvCell(std::string& out, std::string_view cell) {
    if (!needsQuotes(cell)) {
        out += cell;
        return;
    }
    out += '"';
    for (char c : cell) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

void appendCsvHeader(std::string& out) {
    out += "diameter,pitch,grade,position,wire,standard";
    for (Field field : threadcalc::kOutputFields) {
        out += ',';
        out += threadcalc::fieldName(field);
    }
    out += ",message\n";
}

void appendCsvRow(std::string& out, const SheetInputs& inputs, const MemorySheet* sheet,
                  std::string_view message) {
    for (std::string_view input :
         {inputs.diameter, inputs.pitch, inputs.grade, inputs.position, inputs.wire}) {
        appendCsvCell(out, input);
        out += ',';
    }
    out += standardOf(inputs.diameter, inputs.pitch);
    out += ',';
    if (sheet) {
        for (Field field : threadcalc::kOutputFields) {
            appendCsvCell(out, sheet->textRef(field));
            out += ',';
        }
    } else {
        out.append(threadcalc::kOutputCount, ',');
    }
    appendCsvCell(out, message);
    out += '\n';
}

} // namespace threadsheet
