#include "register/judge.h"

#include "calc/calculate.h"
#include "calc/field_rules.h"
#include "calc/memory_sheet.h"
#include "number_text/number_text.h"
#include "register/error.h"

#include <algorithm>

namespace threadregister {

namespace {

using threadcalc::Field;

std::string fieldOf(threadcalc::Message message) {
    switch (message) {
    case threadcalc::Message::EnterDiameter:
        return "diameter";
    case threadcalc::Message::EnterPitch:
    case threadcalc::Message::NoThread:
        return "pitch";
    case threadcalc::Message::EnterWire:
        return "wire";
    case threadcalc::Message::ChooseGrade:
    case threadcalc::Message::NoParameters:
        return "grade";
    }
    return {};
}

struct CalculatedSheet {
    threadcalc::MemorySheet sheet;
    bool wireWarning = false;
};

// The thread on a fresh sheet in the window's opening state, as a single run calculates it.
void calculateThread(CalculatedSheet& run, const Thread& thread, std::string_view wire) {
    threadcalc::Position position;
    if (thread.position == "H")
        position = threadcalc::Position::H;
    else if (thread.position == "G")
        position = threadcalc::Position::G;
    else
        throw RegisterError(ErrorKind::BadInput, "公差位置应为 H 或 G", "position");
    run.sheet.reset();
    threadcalc::openSheet(run.sheet);
    run.sheet.setText(Field::txta, thread.diameter);
    run.sheet.setText(Field::txtb, thread.pitch);
    run.sheet.setText(Field::Combo4, thread.grade);
    run.sheet.setText(Field::txtd02, wire.empty() ? threadcalc::kOpeningWire : wire);
    run.sheet.setPosition(position);
    const threadcalc::CalcOutcome outcome = threadcalc::calculate(run.sheet);
    if (outcome.message)
        throw RegisterError(ErrorKind::BadInput,
                            std::string(threadcalc::messageText(*outcome.message)),
                            fieldOf(*outcome.message));
    run.wireWarning = outcome.warning.has_value();
}

std::vector<std::string> splitReadings(std::string_view text) {
    std::vector<std::string> readings;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(';', start);
        readings.emplace_back(threadcalc::trimBlanks(text.substr(start, end - start)));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return readings;
}

} // namespace

threadcalc::GaugeLimits checkedLimits(const Thread& thread, Gauge kind, std::string_view wire) {
    CalculatedSheet run;
    calculateThread(run, thread, wire);
    auto limits = threadcalc::gaugeLimits(run.sheet, kind);
    if (!limits)
        throw RegisterError(ErrorKind::BadInput, "螺纹无参数", "grade");
    return *limits;
}

Judgement judgeInspection(const JudgeRequest& request) {
    const bool fromM = request.as == MeasuredAs::ThreeWire;
    const std::string field = fromM ? "m" : "pitch_diameter";
    if (fromM && threadcalc::trimBlanks(request.wire).empty())
        throw RegisterError(ErrorKind::BadInput, "由三针M值检验时请给出所用三针直径", "wire");
    if (!threadcalc::trimBlanks(request.uncertainty).empty())
        throw RegisterError(ErrorKind::BadInput, "暂不支持不确定度", "uncertainty");
    const std::vector<std::string> readings = splitReadings(request.readings);
    if (readings.size() != 1)
        throw RegisterError(ErrorKind::BadInput, "每次检验只能有一个读数", field);

    CalculatedSheet run;
    calculateThread(run, request.thread, fromM ? request.wire : std::string_view());
    const auto inspection = threadcalc::inspectGauge(
        run.sheet, threadcalc::Measurement{request.kind, request.as, readings.front()},
        run.wireWarning);
    if (!inspection)
        throw RegisterError(ErrorKind::BadInput, "螺纹无参数", "grade");
    if (!inspection->verdict)
        throw RegisterError(ErrorKind::BadInput, std::string(inspection->message), field);
    if (inspection->wireWarning)
        throw RegisterError(ErrorKind::BadInput, "三针直径不适合该螺距，不能由M值判定", "wire");

    Judgement judgement;
    judgement.readings = readings;
    judgement.pitchDiameters = {inspection->pitchDiameter};
    judgement.smallestE = threadcalc::textToNumber(inspection->pitchDiameter).value_or(0.0);
    judgement.verdict = std::string(threadcalc::verdictText(*inspection->verdict));
    judgement.rejected = threadcalc::isReject(*inspection->verdict);
    judgement.decisionRule = "简单判定";
    judgement.limits = inspection->limits;
    return judgement;
}

} // namespace threadregister
