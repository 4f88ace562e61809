/*
 * Turns the register's enumerated values and decision rules into stored codes and captions, reads
 * such texts back, and derives a gauge's status and due code. The functions keep no state and
 * signal an unreadable text with an empty optional, never an exception of their own. Reading a
 * status, a rule or a gauge kind runs through the known values and compares the text with what the
 * writing function gives for each, so a changed code or caption is followed by its reader without
 * a second edit.
 */
#include "register/records.h"

#include "calc/inspection.h"
#include "calc/inspection_messages.h"
#include "calc/thread_inputs.h"
#include "number_text/number_text.h"

namespace threadregister {

std::string designationOf(const Thread& thread) {
    return threadcalc::designationOf(thread.diameter, thread.pitch, thread.grade, thread.position);
}

std::string_view statusCode(Status status) {
    switch (status) {
    case Status::InService:
        return "in_use";
    case Status::Rejected:
        return "rejected";
    case Status::Retired:
        return "retired";
    }
    // Reached only by a value outside the enumerators. The switch has no default, so that a
    // compiler can warn when a new enumerator is left out.
    return {};
}

std::string_view statusCaption(Status status) {
    switch (status) {
    case Status::InService:
        return kInService;
    case Status::Rejected:
        return kRejected;
    case Status::Retired:
        return kRetired;
    }
    return {};
}

// The match is exact: blanks around the text or another case, such as "Retired", give nothing.
std::optional<Status> statusFromText(std::string_view text) {
    for (const Status status : {Status::InService, Status::Rejected, Status::Retired}) {
        if (text == statusCode(status) || text == statusCaption(status))
            return status;
    }
    return std::nullopt;
}

std::string_view dueCode(Due due) {
    switch (due) {
    case Due::Overdue:
        return "overdue";
    case Due::DueSoon:
        return "due";
    case Due::RejectedPending:
        return "rejected_pending";
    }
    return {};
}

std::string_view dueCaption(Due due) {
    switch (due) {
    case Due::Overdue:
        return kOverdue;
    case Due::DueSoon:
        return kDueSoon;
    case Due::RejectedPending:
        return kRejectedDue;
    }
    return {};
}

std::string_view ruleCode(const threadcalc::DecisionRule& rule) {
    return threadcalc::decisionName(rule.decision);
}

// Simple acceptance gives an empty text because ruleFromCode refuses it with any U, so a U written
// here would make the stored rule unreadable.
std::string ruleUncertaintyText(const threadcalc::DecisionRule& rule) {
    if (rule.decision == threadcalc::Decision::Simple)
        return {};
    return threadcalc::applyPattern(rule.U, threadcalc::Pattern::TenThousands);
}

std::optional<threadcalc::DecisionRule> ruleFromCode(std::string_view code, std::string_view u) {
    const auto decision = threadcalc::decisionFromName(code);
    if (!decision)
        return std::nullopt;
    // A U given beside simple acceptance is refused, not dropped.
    if (*decision == threadcalc::Decision::Simple)
        return u.empty() ? std::optional(threadcalc::DecisionRule{}) : std::nullopt;
    const auto value = threadcalc::textToNumber(u);
    // U must lie above 0 and at most at 0.1: "0.0010" passes, "0" and "0.2" do not. The negated
    // form also refuses a NaN, for which both comparisons are false.
    if (!value || !(*value > 0.0 && *value <= 0.1))
        return std::nullopt;
    return threadcalc::DecisionRule{*value, *decision};
}

std::optional<threadcalc::DecisionRule> ruleFromText(std::string_view text, std::string_view u) {
    if (auto rule = ruleFromCode(text, u))
        return rule;
    // A caption contains U, so it can't be looked up by itself: each decision is combined with the
    // given U and the resulting caption compared whole. "保护带判定 U=0.0010" beside a U of 0.0020
    // therefore matches nothing.
    for (const threadcalc::Decision decision :
         {threadcalc::Decision::Simple, threadcalc::Decision::Guarded,
          threadcalc::Decision::NonBinary}) {
        const auto rule = ruleFromCode(threadcalc::decisionName(decision), u);
        if (rule && threadcalc::decisionRuleText(*rule) == text)
            return rule;
    }
    return std::nullopt;
}

// Never gives Rejected, since a gauge record alone carries no verdict; the overload for a summary
// adds that.
Status statusOf(const GaugeRecord& gauge) {
    return gauge.retirement ? Status::Retired : Status::InService;
}

std::string_view statusText(const GaugeRecord& gauge) {
    return statusCaption(statusOf(gauge));
}

// The rejected flag is looked at first, so it must stay false for a retired gauge, or the gauge
// would show as rejected.
Status statusOf(const GaugeSummary& summary) {
    return summary.rejected ? Status::Rejected : statusOf(summary.gauge);
}

std::string_view statusText(const GaugeSummary& summary) {
    return statusCaption(statusOf(summary));
}

// A due state wins over the retirement check, and only a gauge with neither gets "ok".
std::optional<std::string_view> dueCodeOf(const GaugeSummary& summary) {
    if (summary.due)
        return dueCode(*summary.due);
    if (summary.gauge.retirement)
        return std::nullopt;
    return kNotDueCode;
}

// Asks the core about every known verdict instead of listing codes, so the result can't drift from
// isReject. The codes come in the order of kVerdicts.
std::vector<std::string> rejectingVerdicts() {
    std::vector<std::string> codes;
    for (const threadcalc::Verdict known : threadcalc::kVerdicts) {
        if (threadcalc::isReject(known))
            codes.emplace_back(threadcalc::verdictCode(known));
    }
    return codes;
}

std::string_view gaugeKindText(Gauge kind) {
    return kind == Gauge::Go ? "GO" : "NOT GO";
}

std::optional<Gauge> gaugeKindFromText(std::string_view given) {
    // Without the blanks around it, as a number is read.
    const std::string_view text = threadcalc::trimBlanks(given);
    // Only ASCII letters are raised, whatever the locale, and the bytes of a Chinese caption stay
    // whole. "Not Go" becomes "NOT GO" and matches; "NOTGO", without the blank, does not.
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

// Unlike a gauge kind, this is neither trimmed nor read in any case: "m" gives nothing.
std::optional<MeasuredAs> measuredAsFromText(std::string_view text) {
    if (text == "M")
        return MeasuredAs::ThreeWire;
    if (text == "pitch")
        return MeasuredAs::PitchDiameter;
    return std::nullopt;
}

} // namespace threadregister
