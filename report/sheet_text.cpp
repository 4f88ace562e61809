#include "report/sheet_text.h"

#include "number_text/number_text.h"
#include "report/text_table.h"
#include "report/utf8.h"
#include "tables/iso261_series.h"

#include <algorithm>
#include <array>

namespace threadreport {

using threadcalc::Field;

namespace {

// The line of the text sheet that says whether the thread is a standard one.
std::string_view standardLine(std::string_view standard) {
    if (standard == threadcalc::standardText(threadcalc::StandardKind::Coarse))
        return "标准螺纹：粗牙";
    if (standard == threadcalc::standardText(threadcalc::StandardKind::Fine))
        return "标准螺纹：细牙";
    return "非标准螺纹（不在 ISO 261 系列中）";
}

} // namespace

void TextTable::appendTo(std::string& out) const {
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

std::string_view standardOf(std::string_view diameter, std::string_view pitch) {
    const auto d = threadcalc::textToNumber(diameter);
    const auto P = threadcalc::textToNumber(pitch);
    if (!d || !P)
        return threadcalc::standardText(threadcalc::StandardKind::None);
    return threadcalc::standardText(threadcalc::standardKind(*d, *P));
}

std::string warningLine(threadcalc::Warning warning) {
    std::string line = "注意：";
    line += threadcalc::warningText(warning);
    return line;
}

void appendTextSheet(std::string& out, const threadcalc::ThreadInputs& inputs,
                     const threadcalc::ResultSheet& sheet, std::string_view message,
                     std::optional<threadcalc::Warning> warning) {
    // The outputs are the core's own number texts; only what was typed needs cleaning.
    const std::string diameter = shownText(inputs.diameter);
    const std::string pitch = shownText(inputs.pitch);
    const std::string grade = shownText(inputs.grade);
    const std::string wire = shownText(inputs.wire);
    std::array<std::string, threadcalc::kFieldCount> texts;
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i] = sheet.text(static_cast<Field>(i));
    const auto t = [&texts](Field field) -> std::string_view {
        return texts[threadcalc::index(field)];
    };

    out += "米制普通内螺纹参数计算\n\n";

    out += "输入螺纹尺寸(牙形角60°代号：M)\n";
    TextTable input;
    input.addRow({"公称直径", diameter});
    input.addRow({"螺距", pitch});
    input.addRow({"选择实际三针", wire});
    input.appendTo(out);
    out += "选择公差级别\n";
    TextTable gradeTable;
    gradeTable.addRow({grade, threadcalc::positionText(inputs.position)});
    gradeTable.appendTo(out);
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
        out += shownText(message);
        out += '\n';
    }
    if (warning) {
        out += '\n';
        out += warningLine(*warning);
        out += '\n';
    }
}

std::string textSheet(const threadcalc::ThreadInputs& inputs, const threadcalc::ResultSheet& sheet,
                      std::string_view message, std::optional<threadcalc::Warning> warning) {
    std::string out;
    appendTextSheet(out, inputs, sheet, message, warning);
    return out;
}

} // namespace threadreport
