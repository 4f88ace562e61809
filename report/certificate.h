#pragma once

// The content of a calibration certificate of one thread plug gauge, as plain data: every field
// the certificate prints, as the texts it prints them in (numbers as their four-decimal texts,
// without the unit, which the document adds). The register stores it as JSON with the inspection
// it was made from, so that a certificate printed again years later shows the same text; only
// the print date, which is no part of the content, differs.
//
// Fields are only ever added, never renamed or removed: a stored content of an older version
// still reads, with the newer fields at their defaults.

#include "calc/inspection.h"
#include "calc/measurement_setup.h"
#include "calc/uncertainty.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace threadreport {

// The version of the JSON form that toJson writes.
inline constexpr int kCertificateContentVersion = 1;

struct CertificateLab {
    // Empty while the lab's identity is not set: the document is then a record, "螺纹塞规检验记录",
    // not a certificate.
    std::string name;
    std::string address;
    friend bool operator==(const CertificateLab&, const CertificateLab&) = default;
};

// The calibrated item.
struct CertificateItem {
    std::string designation; // the thread, "M10×1.5-6H"
    threadcalc::Gauge gauge = threadcalc::Gauge::Go;
    std::string gaugeNumber;
    std::string maker;     // 制造厂
    std::string serial;    // 出厂编号
    std::string condition; // its condition on receipt
    friend bool operator==(const CertificateItem&, const CertificateItem&) = default;
};

// The kinds of reference standards: a wire set, or an instrument. The register keeps its
// standards in these kinds too.
enum class StandardKind { Wire, Instrument };

// "wire" or "instrument", as the command line, the stored records and the content name a kind.
std::string_view standardKindText(StandardKind kind);
std::optional<StandardKind> standardKindFromText(std::string_view text);

// A reference standard used, with its own calibration.
struct CertificateStandard {
    StandardKind kind = StandardKind::Instrument;
    std::string id;          // the standard's number, "W-0866-01"
    std::string certificate; // the number of its own calibration certificate
    std::string due;         // YYYY-MM-DD
    // Past its due date on the calibration date: the certificate flags it.
    bool overdue = false;
    // A wire set: its certified diameter (mm), its U (mm, k = 2), the convention it was certified
    // in and, for zero force, the measuring force (N).
    std::string diameter;
    std::string u; // also an instrument's U, mm, with its k
    threadcalc::WireConvention convention = threadcalc::WireConvention::Functional;
    std::string force;
    // An instrument: the coverage factor of its U and its resolution (mm).
    std::string k;
    std::string resolution;
    friend bool operator==(const CertificateStandard&, const CertificateStandard&) = default;
};

struct CertificateReading {
    std::string reading;       // as measured, mm: M over the wires, or E itself
    std::string pitchDiameter; // its E, mm
    friend bool operator==(const CertificateReading&, const CertificateReading&) = default;
};

struct CertificateBudgetRow {
    threadcalc::BudgetQuantity quantity = threadcalc::BudgetQuantity::Instrument;
    std::string contribution; // µm
    std::string dof;          // empty: infinitely many
    friend bool operator==(const CertificateBudgetRow&, const CertificateBudgetRow&) = default;
};

// The results, every length in mm unless its name says µm.
struct CertificateResults {
    threadcalc::MeasuredAs as = threadcalc::MeasuredAs::ThreeWire;
    std::vector<CertificateReading> readings;
    std::string mean;                              // the mean E
    std::string smallest;                          // the smallest E
    std::string largest;                           // the largest E
    threadcalc::LimitTexts limits;                 // in E
    std::optional<threadcalc::LimitTexts> mLimits; // in M over the wire, for M readings
    std::string wireDiameter;                      // the wire the E of M readings came from
    std::string leadAngleCorrection;               // µm
    std::string deformationCorrection;             // µm, the measuring-force correction A2
    std::string U;                                 // empty: no uncertainty was stated
    std::string k;                                 // "2.00"; empty where the user gave U
    bool userU = false;                            // U was given by the user, not evaluated
    std::string coverage;                          // "k = 2.00，包含概率约 95 %"
    std::string combinedUncertainty;               // u_c, µm
    std::string effectiveDof;                      // empty: infinitely many
    std::vector<CertificateBudgetRow> budget;      // every line, in the budget's order
    std::string plusU;                             // under a guard: largest E + U
    std::string minusU;                            // under a guard: smallest E - U
    friend bool operator==(const CertificateResults&, const CertificateResults&) = default;
};

struct CertificateDecision {
    threadcalc::Decision rule = threadcalc::Decision::Simple;
    std::optional<threadcalc::Verdict> verdict; // nothing: the gauge was not judged
    std::string statement;                      // the rule: which rule, which limits, which results
    std::string conformity; // the conformity of the gauge, in the words of that rule
    friend bool operator==(const CertificateDecision&, const CertificateDecision&) = default;
};

struct CertificateSignature {
    std::string name;
    std::string date; // YYYY-MM-DD
    friend bool operator==(const CertificateSignature&, const CertificateSignature&) = default;
};

struct CertificateContent {
    int version = kCertificateContentVersion;
    CertificateLab lab;
    std::optional<std::string> number; // "TC-2027-0012"; nothing: a draft, not yet saved
    std::string customer;              // 委托单位
    CertificateItem item;
    std::string calibrationDate;          // YYYY-MM-DD
    std::string issueDate;                // YYYY-MM-DD
    std::string method;                   // "三针法测量单一中径"
    std::vector<std::string> corrections; // the corrections applied, one sentence each
    std::string toleranceSystem;
    std::vector<CertificateStandard> standards;
    std::string instrument;  // the record's free-text 测量仪器, as typed
    std::string temperature; // °C, as typed; may be empty
    std::string humidity;    // %, as typed; may be empty
    CertificateResults results;
    CertificateDecision decision;
    // Notes the certificate prints: standards past their due date, inputs given in place of a
    // standard's, the user's U.
    std::vector<std::string> notes;
    std::string remarks; // 备注, as typed
    std::vector<std::string> fixedSentences;
    CertificateSignature calibrator;              // 校准员
    CertificateSignature checker;                 // 核验员
    std::optional<CertificateSignature> approval; // 批准人; nothing: "未批准"
    friend bool operator==(const CertificateContent&, const CertificateContent&) = default;
};

// The content as JSON text, with "version", and back. fromJson reads what toJson wrote exactly,
// of this version or an older one; it gives a message for anything else (text that is no JSON,
// a newer version, a field of the wrong type, a code it does not know).
std::string toJson(const CertificateContent& content);
std::variant<CertificateContent, std::string> fromJson(std::string_view json);

// What the record of an inspection says beyond the readings: the fields of the inspection window
// and of `register inspect`, as typed.
struct CertificateFields {
    std::string customer;
    std::string gaugeNumber;
    std::string maker;
    std::string serial;
    std::string condition;
    std::string calibrationDate;
    std::string issueDate; // empty: the calibration date
    std::string temperature;
    std::string humidity;
    std::string instrument;
    std::string remarks;
    CertificateSignature calibrator;
    CertificateSignature checker;
};

// Everything a certificate is made from besides the judged gauge.
struct CertificateSource {
    std::string designation;          // of the completed run
    threadcalc::WireCertificate wire; // the setup's wire, for the corrections applied
    CertificateLab lab;
    std::optional<std::string> number; // nothing for a draft
    CertificateFields fields;
    std::vector<CertificateStandard> standards; // their overdue flags are set from the dates
    std::vector<std::string> notes;             // such as inputs that override a standard's
};

// A standard is overdue on a day after its due date, the last day it is valid. Both dates are
// YYYY-MM-DD, which order as texts; without a due date or a day, none is overdue. The window's
// notice, the register's refusal and the certificate's flag all follow this one rule.
bool isStandardOverdue(std::string_view due, std::string_view day);
// What is said of it: "测量标准 W-0866-01 已于 2026-01-01 到期".
std::string standardOverdueNote(std::string_view id, std::string_view due);

// The content of the certificate of that judged gauge. The window and the register both make it
// here, so that they print the same.
CertificateContent makeCertificateContent(const threadcalc::Inspection& inspection,
                                          const CertificateSource& source);

} // namespace threadreport
