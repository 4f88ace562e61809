#pragma once

// What the register keeps for certificates: the lab's identity, the reference standards with
// their own calibration, the fields of a certificate beside its inspection record, and the
// approval of a numbered certificate. Texts are kept as given; numbers that came in as texts stay
// texts.

#include "calc/measurement_setup.h"
#include "register/dates.h"
#include "register/records.h"
#include "report/certificate.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace threadregister {

// The lab's identity as one setting of its history; the latest is in force.
struct LabSettings {
    long long version = 0;
    std::string name;
    std::string address;
    std::string prefix; // of the certificate numbers; empty: the lab issues no numbers
    bool refuseOverdueStandards = false;
    std::string recordedAt; // YYYY-MM-DDTHH:MM:SSZ
};

struct NewLabSettings {
    std::string name;
    std::string address;
    std::string prefix;
    bool refuseOverdueStandards = false;
};

// The longest prefix of a certificate number, in ASCII letters and digits.
inline constexpr std::size_t kMaxPrefixCharacters = 12;

// "TC-2027-0012": the prefix, the year and the sequence of that year, four digits at least.
std::string certificateNumberText(std::string_view prefix, int year, long long sequence);

// A standard's kind is the certificate's: one list of kinds, with one name each.
using threadreport::StandardKind;
using threadreport::standardKindFromText;
using threadreport::standardKindText;

// One calibration of a reference standard. A recalibration is a new record of the same id.
struct StandardRecord {
    long long record = 0;
    std::string id;
    StandardKind kind = StandardKind::Wire;
    // A wire set: its nominal and certified diameter (mm), the certificate's U (mm, k = 2), the
    // convention of the certified size, and the measuring force (N) for zero-force wires.
    std::string nominal;
    std::string diameter;
    std::string u; // also an instrument's expanded uncertainty, mm
    // An instrument: the coverage factor of its U (empty: 2) and its resolution (mm).
    std::string k;
    std::string resolution;
    std::string convention; // "functional" or "zero-force" for a wire set; empty otherwise
    std::string force;
    std::string certificate;
    std::string calibrated; // YYYY-MM-DD
    std::string due;        // YYYY-MM-DD: valid up to and including this day
    std::string note;
    std::optional<Retirement> retirement; // of the standard, whichever record
};

struct NewStandard {
    std::string id;
    std::string kind;
    std::string nominal;
    std::string diameter;
    std::string u;
    std::string k;
    std::string resolution;
    std::string convention;
    std::string force;
    std::string certificate;
    std::string calibrated;
    std::string due;
    std::string note;
};

// A standard's latest record with its due state on a given day.
struct StandardSummary {
    StandardRecord standard;
    std::optional<std::string_view> due; // kOverdue, kDueSoon or none; none when retired
};

struct Approval {
    std::string by;
    std::string date; // YYYY-MM-DD
    bool operator==(const Approval&) const = default;
};

// A stored certificate: its number, its record and the content built when it was saved.
struct CertificateRecord {
    std::string number;
    long long inspection = 0;
    std::string content; // the certificate's content as JSON
    std::optional<Approval> approval;
};

// "测量标准 W-0866-01 已于 2026-11-30 到期" when the standard is past its due date on the day.
std::optional<std::string> overdueNotice(const StandardRecord& standard, const Date& on);

// The measurement setup's texts that a standard gives, by SetupInput: a wire set's certified
// diameter, U, convention and force; an instrument's U, k and resolution.
std::array<std::optional<std::string>, threadcalc::kSetupInputCount>
setupTextsOf(const StandardRecord& standard);

// A standard as a certificate names it among the standards used; an instrument's k is 2 unless
// its record gives another.
threadreport::CertificateStandard certificateStandardOf(const StandardRecord& standard);

// The setup's texts of an inspection: what its standards give, then over them the texts given
// with the inspection (an empty one gives nothing). A wire set's U belongs to a budget: without an
// instrument's uncertainty there is none, and the wire's certified size alone is used. The room's
// temperature goes into a budget whose setup has no temperature of its own. `overridden` names,
// as options, the inputs given over a standard's value.
struct SetupOfStandards {
    std::array<std::optional<std::string>, threadcalc::kSetupInputCount> texts{};
    std::vector<std::string> overridden;
    bool any = false;
};
SetupOfStandards
setupOfStandards(const std::array<std::optional<std::string>, threadcalc::kSetupInputCount>& given,
                 const std::vector<StandardRecord>& standards, const std::string& roomTemperature);

} // namespace threadregister
