#include "calc/input_range.h"

#include "calc/memory_sheet.h"
#include "tables/grade.h"

#include <string>
#include <string_view>

namespace threadcalc {

namespace {

// Inputs that stand in for the real ones while the out-of-range input is sought: a pitch and a
// wire that every grade and every diameter accept, and a grade for a grade text that is none
// (that text is refused later, after the diameter, the pitch and the wire).
constexpr std::string_view kStandInPitch = "1.5";
constexpr std::string_view kStandInWire = "1";
constexpr std::string_view kStandInGrade = "4";

bool representableWith(const ResultSheet& sheet, std::string_view pitch, std::string_view wire,
                       const RepresentableRun& representable) {
    MemorySheet scratch;
    scratch.setText(Field::txta, sheet.text(Field::txta));
    const std::string grade = sheet.text(Field::Combo4);
    scratch.setText(Field::Combo4, gradeFromText(grade) ? std::string_view(grade) : kStandInGrade);
    scratch.setText(Field::txtb, pitch);
    scratch.setText(Field::txtd02, wire);
    scratch.setPosition(sheet.position());
    return representable(scratch);
}

} // namespace

std::optional<Message> outOfRangeMessage(const ResultSheet& sheet,
                                         const RepresentableRun& representable) {
    const std::string pitch = sheet.text(Field::txtb);
    const std::string wire = sheet.text(Field::txtd02);
    if (!representableWith(sheet, kStandInPitch, kStandInWire, representable))
        return Message::EnterDiameter;
    if (!representableWith(sheet, pitch, kStandInWire, representable))
        return Message::EnterPitch;
    if (!representableWith(sheet, pitch, wire, representable))
        return Message::EnterWire;
    return std::nullopt;
}

} // namespace threadcalc
