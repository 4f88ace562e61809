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

bool representableWith(ThreadInputs inputs, std::string_view pitch, std::string_view wire,
                       const RepresentableRun& representable) {
    if (!gradeFromText(inputs.grade))
        inputs.grade = kStandInGrade;
    inputs.pitch = pitch;
    inputs.wire = wire;
    MemorySheet scratch;
    enterInputs(scratch, inputs);
    return representable(scratch);
}

} // namespace

std::optional<Message> outOfRangeMessage(const ThreadInputs& inputs,
                                         const RepresentableRun& representable) {
    if (!representableWith(inputs, kStandInPitch, kStandInWire, representable))
        return Message::EnterDiameter;
    if (!representableWith(inputs, inputs.pitch, kStandInWire, representable))
        return Message::EnterPitch;
    if (!representableWith(inputs, inputs.pitch, inputs.wire, representable))
        return Message::EnterWire;
    return std::nullopt;
}

} // namespace threadcalc
