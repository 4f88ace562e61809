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

// Counted in bytes after the blanks are folded; the ellipsis comes on top of it.
constexpr std::size_t kMaxCauseBytes = 600;

// A text on one line: each run of blanks and line breaks one space, none at the ends.
std::string oneLine(std::string_view text) {
    std::string line;
    for (char c : text) {
        const bool blank = c == '\n' || c == '\t' || c == '\r' || c == ' ';
        if (!blank)
            line += c;
        else if (!line.empty() && line.back() != ' ')
            line += ' ';
    }
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line;
}

// At most `bytes` bytes of a text, cut between characters, with kCut where it was cut.
std::string cut(std::string text, std::size_t bytes) {
    if (text.size() <= bytes)
        return text;
    std::size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
    return text + std::string(messages::kCut);
}

// What an engine's text says to a user: its message and, from PostgreSQL, the DETAIL that goes
// with it (the key a reference missed, the row a check refused).
struct EngineText {
    std::string message;
    std::string detail;
};

// PostgreSQL follows its message with lines of their own, each headed by its field's name, some
// running on over further lines. The HINT and where it happened (the PL/pgSQL function and line
// of a trigger's refusal, the query, its line with a caret) are for whoever wrote the SQL.
EngineText engineText(std::string_view cause) {
    EngineText text;
    enum class Field { Message, Detail, Other } field = Field::Message;
    std::string message, detail;
    for (std::string_view rest = cause; !rest.empty();) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        std::string_view body = line;
        if (line.starts_with("DETAIL:")) {
            field = Field::Detail;
            body.remove_prefix(7);
        } else if (line.starts_with("HINT:") || line.starts_with("CONTEXT:") ||
                   line.starts_with("QUERY:") || line.starts_with("LOCATION:") ||
                   line.starts_with("STATEMENT:") ||
                   (line.starts_with("LINE ") && line.find(": ") != std::string_view::npos)) {
            field = Field::Other;
        }
        std::string& into = field == Field::Message ? message : detail;
        if (field != Field::Other)
            (into += body) += ' ';
    }
    text.message = oneLine(message);
    text.detail = oneLine(detail);
    std::string& head = text.message;
    // SOCI names its own function first: "sqlite3_statement_backend::loadOne: …".
    if (const std::size_t colons = head.find("::"); colons != std::string::npos) {
        const std::size_t end = head.find(": ", colons);
        if (end != std::string::npos && head.find(' ') > colons && head.find(' ') == end + 1)
            head.erase(0, end + 2);
    }
    // SOCI's own sentences before the engine's, and PostgreSQL's severity word, say nothing to a
    // user.
    for (bool cutHead = true; cutHead;) {
        cutHead = false;
        for (std::string_view part :
             {"Cannot execute query. ", "Fatal error. ",
              "Cannot establish connection to the database. ", "ERROR: ", "FATAL: "}) {
            if (head.starts_with(part)) {
                head.erase(0, part.size());
                cutHead = true;
            }
        }
    }
    text.message = cut(std::move(text.message), kMaxCauseBytes);
    const std::size_t room = kMaxCauseBytes - std::min(kMaxCauseBytes, text.message.size());
    text.detail = room == 0 ? std::string() : cut(std::move(text.detail), room);
    return text;
}

} // namespace

[[noreturn]] void databaseFailure(std::string_view what, std::string_view cause) {
    std::string message(what);
    message += messages::kCauseSeparator;
    const EngineText engine = engineText(cause);
    message += messages::databaseCause(engine.message, engine.detail);
    throw RegisterError(ErrorKind::Database, std::move(message));
}

// A column of a result row as text, whatever type the database gave it; nothing for NULL.
std::optional<std::string> textAt(const soci::row& row, std::size_t i) {
    // SOCI throws when a plain value is fetched from a NULL column, so the indicator is asked
    // first.
    if (row.get_indicator(i) == soci::i_null)
        return std::nullopt;
    // row.get must name the type the column really has, or SOCI throws a bad cast; hence one
    // branch per type.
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
        // A value of another type gives an empty text rather than nothing, so the caller can still
        // tell it from NULL.
        return std::string();
    }
}

// For columns where NULL and an empty text mean the same to the caller; use textAt where the
// difference counts.
std::string stringAt(const soci::row& row, std::size_t i) {
    return textAt(row, i).value_or(std::string());
}

// Numbers are converted directly and a text column is parsed. NULL and a text that is no number
// both come out as 0.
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

// Goes through the text form, so it accepts whichever number type the driver reports. Only NULL
// gives nothing: from_chars leaves the value untouched when it fails, so a text without leading
// digits, or one too large, reads as 0.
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

const char* const kInspectionTables =
    "FROM inspections i LEFT JOIN inspections s ON s.supersedes = i.number"
    " LEFT JOIN certificates c ON c.inspection_number = i.number";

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

// Only takes over the session. The schema is not looked at here, so open() has to call migrate()
// before the object is used.
Register::Register(Backend backend, std::unique_ptr<soci::session> session)
    : m_backend(backend), m_session(std::move(session)) {}

// Defined here, where soci::session is a complete type, as the unique_ptr needs in order to delete
// it.
Register::~Register() = default;

} // namespace threadregister
