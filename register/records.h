#pragma once

// What the register holds: gauges, their inspections and their retirement. Every text is kept
// exactly as it was given; numbers that came in as texts stay texts.

#include "calc/captions.h"
#include "calc/inspection.h"
#include "register/dates.h"
#include "register/trend.h"

#include <optional>
#include <string>
#include <vector>

namespace threadregister {

using threadcalc::Gauge;
using threadcalc::MeasuredAs;

// "GO" or "NOT GO", as the command line and the exports name a kind. The kind of a text takes
// these in any case, and the captions 通规 and 止规 too.
std::string_view gaugeKindText(Gauge kind);
std::optional<Gauge> gaugeKindFromText(std::string_view text);

// "M" or "pitch", how an inspection measured.
std::string_view measuredAsText(MeasuredAs as);
std::optional<MeasuredAs> measuredAsFromText(std::string_view text);

inline constexpr int kDefaultIntervalMonths = 12;
inline constexpr int kDefaultWithinDays = 30;

// A gauge's status and due state, as the register window and the command line show them.
inline constexpr std::string_view kInService = threadcalc::caption::kInService;
inline constexpr std::string_view kRetired = threadcalc::caption::kRetired;
inline constexpr std::string_view kOverdue = threadcalc::caption::kOverdue;
inline constexpr std::string_view kDueSoon = threadcalc::caption::kDueSoon;
inline constexpr std::string_view kRejected = threadcalc::caption::kRejectedStatus;
inline constexpr std::string_view kRejectedDue = threadcalc::caption::kRejectedDue;

// A gauge's status: in service, rejected by its latest record in force (until it is retired or a
// later passing record or a correction clears it), or retired.
enum class Status { InService, Rejected, Retired };
// Its code, which is what an export carries ("in_use", "rejected", "retired"), and its caption.
std::string_view statusCode(Status status);
std::string_view statusCaption(Status status);
// The status of a code or of a caption, as an import takes it.
std::optional<Status> statusFromText(std::string_view text);

// Why a gauge in service needs attention: its next inspection is past, or near, or its latest
// record rejects it and it waits to be dealt with.
enum class Due { Overdue, DueSoon, RejectedPending };
// "overdue", "due", "rejected_pending"; and the captions 超期, 到期, 不合格，待处理.
std::string_view dueCode(Due due);
std::string_view dueCaption(Due due);
// The code of a gauge in service that is not due: its next inspection lies beyond the window.
inline constexpr std::string_view kNotDueCode = "ok";

// The code a record's rule is stored as: "simple", "guarded" or "non-binary" (the names the
// inputs give), with the rule's U as its own four-decimal text, empty for simple acceptance.
std::string_view ruleCode(const threadcalc::DecisionRule& rule);
std::string ruleUncertaintyText(const threadcalc::DecisionRule& rule);
// The rule of a stored code and U; nothing for a code or U that no rule has.
std::optional<threadcalc::DecisionRule> ruleFromCode(std::string_view code, std::string_view u);
// The rule of a code, or of today's caption ("保护带判定 U=0.0010", as decisionRuleText writes it),
// with its U, as an import takes it.
std::optional<threadcalc::DecisionRule> ruleFromText(std::string_view text, std::string_view u);

// Whether a verdict rejects the gauge, by the core's rule (threadcalc::isReject).
using threadcalc::isReject;
// The codes of the verdicts that reject a gauge, by the same rule.
std::vector<std::string> rejectingVerdicts();

struct Thread {
    std::string diameter; // d in mm, as typed
    std::string pitch;    // P in mm, as typed
    std::string grade;    // "4" to "8"
    std::string position; // "H" or "G"
    bool operator==(const Thread&) const = default;
};

// The thread's designation, "M10×1.5-6H", as the calculation writes it.
std::string designationOf(const Thread& thread);

struct Retirement {
    std::string date; // YYYY-MM-DD
    std::string reason;
    bool operator==(const Retirement&) const = default;
};

struct GaugeRecord {
    std::string id;
    Thread thread;
    Gauge kind = Gauge::Go;
    std::string wire; // the wire normally used, mm; may be empty
    int intervalMonths = kDefaultIntervalMonths;
    std::string note;
    std::optional<Retirement> retirement;
};

// InService, or Retired for a retired gauge; and its caption, 在用 or 停用.
Status statusOf(const GaugeRecord& gauge);
std::string_view statusText(const GaugeRecord& gauge);

// The fields a certificate carries beside the inspection record.
struct CertificateFields {
    std::string customer;
    std::string maker;
    std::string serial;
    std::string condition; // on receipt
    std::string humidity;  // relative humidity, %, as typed
    std::string checker;   // 核验员
    bool operator==(const CertificateFields&) const = default;
};

struct InspectionRecord {
    long long number = 0;
    std::string gaugeId;
    std::string date;
    MeasuredAs as = MeasuredAs::ThreeWire;
    std::vector<std::string> readings;       // as given, trimmed
    std::string wire;                        // the wire of M readings; empty for pitch diameters
    std::vector<std::string> pitchDiameters; // E of each reading, four decimals
    double smallestE = 0;                    // for the wear trend
    threadcalc::Verdict verdict = threadcalc::Verdict::New;
    threadcalc::DecisionRule rule;
    std::string uncertainty;       // U in mm as given; empty when none was
    threadcalc::LimitTexts limits; // the E limits the verdict used
    // The M limits over the wire, for M readings; empty texts for pitch diameters.
    threadcalc::LimitTexts threeWireLimits;
    std::string inspector;
    std::string temperature;
    std::string instrument;
    std::string note;
    std::optional<long long> supersedes;
    std::optional<long long> supersededBy; // filled when read back
    // Saved with a certificate (schema 6 on): its number where the lab gives numbers, its
    // fields, and the standards used as "ID" of their records in force.
    std::optional<std::string> certificateNumber;
    bool hasCertificate = false;
    CertificateFields certificate;
    std::vector<std::string> standards;
    // Only when just saved: the notices of the standards past their due date.
    std::vector<std::string> notices;
};

// A gauge with what the register derives from its records for a given day.
struct GaugeSummary {
    GaugeRecord gauge;
    std::optional<std::string> lastInspection; // date of the latest record in force
    std::optional<threadcalc::Verdict> lastVerdict;
    // Its latest record in force rejects it, and it is not retired: 不合格 until it is retired or a
    // later passing record or a correction clears it.
    bool rejected = false;
    std::optional<Date> nextDue; // none for a retired or a rejected gauge
    std::optional<Due> due;      // none: not due, or retired
    std::optional<Date> predictedWearDate;
    std::optional<threadcalc::LimitTexts> limits; // of the latest record in force
};

// InService, Retired, or Rejected for a gauge in service whose latest record in force rejects
// it; and its caption, 在用, 停用 or 不合格.
Status statusOf(const GaugeSummary& summary);
std::string_view statusText(const GaugeSummary& summary);
// The due state's code: dueCode of its due state, kNotDueCode for a gauge in service that is not
// due, nothing for a retired gauge.
std::optional<std::string_view> dueCodeOf(const GaugeSummary& summary);

} // namespace threadregister
