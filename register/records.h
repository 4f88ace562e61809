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

// Whether a stored verdict rejects the gauge, by the core's rule (threadcalc::isReject).
bool isRejecting(std::string_view verdict);
// The stored verdicts that reject a gauge, by the same rule.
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

// 在用, or 停用 for a retired gauge.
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
    std::string verdict;
    std::string decisionRule;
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
    std::optional<std::string> lastVerdict;
    // Its latest record in force rejects it, and it is not retired: 不合格 until it is retired or a
    // later passing record or a correction clears it.
    bool rejected = false;
    std::optional<Date> nextDue;         // none for a retired or a rejected gauge
    std::optional<std::string_view> due; // kRejectedDue, kOverdue, kDueSoon or none
    std::optional<Date> predictedWearDate;
    std::optional<threadcalc::LimitTexts> limits; // of the latest record in force
};

// 在用, 停用, or 不合格 for a gauge in service whose latest record in force rejects it.
std::string_view statusText(const GaugeSummary& summary);

} // namespace threadregister
