#include "register/records.h"

#include "calc/inspection.h"
#include "calc/inspection_messages.h"
#include "calc/thread_inputs.h"

namespace threadregister {

std::string designationOf(const Thread& thread) {
    return threadcalc::designationOf(thread.diameter, thread.pitch, thread.grade, thread.position);
}

std::string_view statusText(const GaugeRecord& gauge) {
    return gauge.retirement ? kRetired : kInService;
}

std::string_view statusText(const GaugeSummary& summary) {
    return summary.rejected ? kRejected : statusText(summary.gauge);
}

namespace {

// The verdicts a register stores: those of every decision rule, since an inspection may be
// judged under a guard (未能证实合格 rejects the gauge as 超上限 does).
constexpr const auto& kStoredVerdicts = threadcalc::kVerdicts;

} // namespace

bool isRejecting(std::string_view verdict) {
    for (const threadcalc::Verdict known : kStoredVerdicts) {
        if (threadcalc::verdictText(known) == verdict)
            return threadcalc::isReject(known);
    }
    return false;
}

std::vector<std::string> rejectingVerdicts() {
    std::vector<std::string> texts;
    for (const threadcalc::Verdict known : kStoredVerdicts) {
        if (threadcalc::isReject(known))
            texts.emplace_back(threadcalc::verdictText(known));
    }
    return texts;
}

std::string_view gaugeKindText(Gauge kind) {
    return kind == Gauge::Go ? "GO" : "NOT GO";
}

std::optional<Gauge> gaugeKindFromText(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    for (const Gauge kind : {Gauge::Go, Gauge::NotGo}) {
        if (upper == gaugeKindText(kind) || text == threadcalc::gaugeCaption(kind))
            return kind;
    }
    return std::nullopt;
}

std::string_view measuredAsText(MeasuredAs as) {
    return as == MeasuredAs::ThreeWire ? "M" : "pitch";
}

std::optional<MeasuredAs> measuredAsFromText(std::string_view text) {
    if (text == "M")
        return MeasuredAs::ThreeWire;
    if (text == "pitch")
        return MeasuredAs::PitchDiameter;
    return std::nullopt;
}

} // namespace threadregister
