// What the register's parts share: the driver's failures in the register's words, and the columns
// of result rows read as gauges and inspections.

#include "register/store.h"
#include "register/store_rows.h"

#include "number_text/number_text.h"
#include "register/error.h"
#include "register/records.h"
#include "register/register_messages.h"
#include "register/write_transaction.h"

#include <soci/soci.h>

#include <charconv>

namespace threadregister {

namespace {

constexpr std::size_t kMaxCauseBytes = 600;

// The engine's text on one line, without the driver's own prefix.
std::string engineText(std::string_view cause) {
    // The drivers' causes come in several lines; the message is one.
    std::string text;
    for (char c : cause) {
        const bool blank = c == '\n' || c == '\t' || c == '\r' || c == ' ';
        if (!blank)
            text += c;
        else if (!text.empty() && text.back() != ' ')
            text += ' ';
    }
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    // SOCI names its own function first: "sqlite3_statement_backend::loadOne: …".
    if (const std::size_t colons = text.find("::"); colons != std::string::npos) {
        const std::size_t end = text.find(": ", colons);
        if (end != std::string::npos && text.find(' ') > colons && text.find(' ') == end + 1)
            text.erase(0, end + 2);
    }
    // SOCI's own sentences before the engine's, and PostgreSQL's severity word, say nothing to a
    // user.
    for (bool cut = true; cut;) {
        cut = false;
        for (std::string_view head :
             {"Cannot execute query. ", "Fatal error. ",
              "Cannot establish connection to the database. ", "ERROR: ", "FATAL: "}) {
            if (text.starts_with(head)) {
                text.erase(0, head.size());
                cut = true;
            }
        }
    }
    if (text.size() > kMaxCauseBytes)
        text = text.substr(0, kMaxCauseBytes) + std::string(messages::kCut);
    return text;
}

} // namespace

[[noreturn]] void databaseFailure(std::string_view what, std::string_view cause) {
    std::string message(what);
    message += messages::kCauseSeparator;
    message += messages::databaseCause(engineText(cause));
    throw RegisterError(ErrorKind::Database, std::move(message));
}

std::optional<std::string> textAt(const soci::row& row, std::size_t i) {
    if (row.get_indicator(i) == soci::i_null)
        return std::nullopt;
    switch (row.get_properties(i).get_data_type()) {
    case soci::dt_string:
        return row.get<std::string>(i);
    case soci::dt_integer:
        return std::to_string(row.get<int>(i));
    case soci::dt_long_long:
        return std::to_string(row.get<long long>(i));
    case soci::dt_unsigned_long_long:
        return std::to_string(row.get<unsigned long long>(i));
    case soci::dt_double:
        return threadcalc::numberToText(row.get<double>(i));
    default:
        return std::string();
    }
}

std::string stringAt(const soci::row& row, std::size_t i) {
    return textAt(row, i).value_or(std::string());
}

double doubleAt(const soci::row& row, std::size_t i) {
    if (row.get_indicator(i) == soci::i_null)
        return 0;
    switch (row.get_properties(i).get_data_type()) {
    case soci::dt_double:
        return row.get<double>(i);
    case soci::dt_integer:
        return row.get<int>(i);
    case soci::dt_long_long:
        return static_cast<double>(row.get<long long>(i));
    case soci::dt_unsigned_long_long:
        return static_cast<double>(row.get<unsigned long long>(i));
    default:
        return threadcalc::textToNumber(stringAt(row, i)).value_or(0.0);
    }
}

std::optional<long long> integerAt(const soci::row& row, std::size_t i) {
    const auto text = textAt(row, i);
    if (!text)
        return std::nullopt;
    long long value = 0;
    std::from_chars(text->data(), text->data() + text->size(), value);
    return value;
}

const char* const kGaugeColumns = "g.id, g.diameter, g.pitch, g.grade, g.position, g.kind, "
                                  "g.wire, g.interval_months, g.note, r.date, r.reason";

GaugeRecord gaugeAt(const soci::row& row, std::size_t first) {
    GaugeRecord gauge;
    gauge.id = stringAt(row, first);
    gauge.thread = {stringAt(row, first + 1), stringAt(row, first + 2), stringAt(row, first + 3),
                    stringAt(row, first + 4)};
    gauge.kind = gaugeKindFromText(stringAt(row, first + 5)).value_or(Gauge::Go);
    gauge.wire = stringAt(row, first + 6);
    gauge.intervalMonths = static_cast<int>(integerAt(row, first + 7).value_or(12));
    gauge.note = stringAt(row, first + 8);
    if (const auto date = textAt(row, first + 9))
        gauge.retirement = Retirement{*date, stringAt(row, first + 10)};
    return gauge;
}

const char* const kInspectionColumns =
    "i.number, i.gauge_id, i.date, i.measured_as, i.readings, i.wire, i.pitch_diameters,"
    " i.smallest_e, i.verdict, i.decision_rule, i.uncertainty, i.limit_max, i.limit_min,"
    " i.limit_wear, i.inspector, i.temperature, i.instrument, i.note, i.supersedes, s.number,"
    " i.m_limit_max, i.m_limit_min, i.m_limit_wear, c.inspection_number, c.number, c.customer,"
    " c.maker, c.serial, c.item_condition, c.humidity, c.checker, c.standards,"
    " i.decision_u";

InspectionRecord inspectionAt(const soci::row& row) {
    InspectionRecord record;
    record.number = integerAt(row, 0).value_or(0);
    record.gaugeId = stringAt(row, 1);
    record.date = stringAt(row, 2);
    record.as = measuredAsFromText(stringAt(row, 3)).value_or(MeasuredAs::ThreeWire);
    record.readings = splitTexts(stringAt(row, 4));
    record.wire = stringAt(row, 5);
    record.pitchDiameters = splitTexts(stringAt(row, 6));
    record.smallestE = doubleAt(row, 7);
    // The schema's checks hold every stored code to the known ones.
    const std::string verdict = stringAt(row, 8);
    const auto known = threadcalc::verdictFromCode(verdict);
    if (!known)
        throw RegisterError(ErrorKind::Database, messages::unknownStoredCode(verdict));
    record.verdict = *known;
    const std::string rule = stringAt(row, 9);
    const auto readRule = ruleFromCode(rule, stringAt(row, 32));
    if (!readRule)
        throw RegisterError(ErrorKind::Database, messages::unknownStoredCode(rule));
    record.rule = *readRule;
    record.uncertainty = stringAt(row, 10);
    record.limits = {stringAt(row, 11), stringAt(row, 12), stringAt(row, 13)};
    record.inspector = stringAt(row, 14);
    record.temperature = stringAt(row, 15);
    record.instrument = stringAt(row, 16);
    record.note = stringAt(row, 17);
    record.supersedes = integerAt(row, 18);
    record.supersededBy = integerAt(row, 19);
    record.threeWireLimits = {stringAt(row, 20), stringAt(row, 21), stringAt(row, 22)};
    record.hasCertificate = integerAt(row, 23).has_value();
    record.certificateNumber = textAt(row, 24);
    record.certificate = {stringAt(row, 25), stringAt(row, 26), stringAt(row, 27),
                          stringAt(row, 28), stringAt(row, 29), stringAt(row, 30)};
    // The standards' numbers, a line each; the text is kept while its lines are read.
    const std::string standards = stringAt(row, 31);
    for (std::string_view rest = standards; !rest.empty();) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        record.standards.emplace_back(rest.substr(0, end));
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return record;
}

Register::Register(Backend backend, std::unique_ptr<soci::session> session)
    : m_backend(backend), m_session(std::move(session)) {}

Register::~Register() = default;

} // namespace threadregister
