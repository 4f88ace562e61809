// The lists the register gives: its gauges with their state, filtered, sorted and paged by the
// database, their counts and threads, and the records of one gauge or of all. Each is read row by
// row and handed on as it comes, so that a register of any size is listed in bounded memory.

#include "register/store.h"
#include "register/store_rows.h"

#include "calc/inspection.h"
#include "number_text/number_text.h"
#include "register/dates.h"
#include "register/error.h"
#include "register/register_messages.h"

#include <soci/soci.h>

#include <algorithm>
#include <array>
#include <deque>
#include <tuple>

namespace threadregister {

namespace {

// A piece of a statement with the values of its placeholders, in the order they stand in it.
// Pieces are joined with their values, so that the values stay in the order of the text however
// the pieces were made; the placeholders are numbered when the statement is bound, each used
// once, as both databases' drivers bind them by position.
struct Sql {
    std::string text;
    std::deque<std::string>
        values; // a deque keeps each value in place: they are bound by reference
};

constexpr char kPlaceholder = '\x01';

Sql sql(std::string text) {
    return {std::move(text), {}};
}

Sql value(std::string text) {
    return {std::string(1, kPlaceholder), {std::move(text)}};
}

Sql operator+(Sql a, const Sql& b) {
    a.text += b.text;
    a.values.insert(a.values.end(), b.values.begin(), b.values.end());
    return a;
}

Sql operator+(Sql a, std::string_view b) {
    a.text += b;
    return a;
}

Sql operator+(std::string_view a, const Sql& b) {
    return sql(std::string(a)) + b;
}

// The statement's text with numbered placeholders, bound to its values, which must outlive it.
soci::details::prepare_temp_type bound(soci::session& session, Sql& statement) {
    std::string text;
    int number = 0;
    for (char c : statement.text) {
        if (c == kPlaceholder)
            text += ":p" + std::to_string(++number);
        else
            text += c;
    }
    soci::details::prepare_temp_type prepared = (session.prepare << text);
    for (std::string& bound : statement.values)
        prepared, soci::use(bound);
    return prepared;
}

// A text for LIKE that matches itself anywhere, in any case of its Latin letters.
std::string likePattern(std::string_view text) {
    std::string pattern = "%";
    for (char c : text) {
        if (c == '%' || c == '_' || c == '\\')
            pattern += '\\';
        pattern += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return pattern + "%";
}

// What the list's filters and sort columns say of a gauge, in the SQL of each database.
class ListTerms {
public:
    ListTerms(Backend backend, const GaugeQuery& query)
        : m_backend(backend), m_today(dateText(query.today)),
          m_soon(
              dateText(dateOfDayNumber(dayNumber(query.today) + std::max(0, query.withinDays)))) {}

    // Its latest record in force rejects it, and it is not retired.
    Sql rejected() const {
        Sql verdicts = sql("");
        for (const std::string& verdict : rejectingVerdicts())
            verdicts = verdicts + (verdicts.text.empty() ? "" : ", ") + value(verdict);
        // COALESCE: a gauge never inspected has no verdict, and is no rejected one.
        return "(r.gauge_id IS NULL AND COALESCE(t.last_verdict, '') IN (" + verdicts + "))";
    }
    Sql inService() const { return "(r.gauge_id IS NULL AND NOT " + rejected() + ")"; }
    // Days as nextDue gives them: YYYY-MM-DD texts in SQLite, dates in PostgreSQL.
    Sql today() const { return day(m_today); }
    Sql soon() const { return day(m_soon); }

    // The next due date, for a gauge in service that is not rejected: its latest date plus its
    // interval in calendar months, clamped to the month's last day as addMonths does, or today
    // for a gauge never inspected. A YYYY-MM-DD text in SQLite; a date in PostgreSQL, whose
    // month arithmetic clamps as addMonths does, compared and sorted as a date.
    Sql nextDue() const {
        if (m_backend == Backend::Sqlite)
            // SQLite's own month arithmetic runs over into the next month (01-31 plus a month is
            // 03-03), so the day is added to the month's first and kept within its last.
            // Up to the 28th, every month has the day, and one date() does.
            return "(CASE WHEN t.last_date IS NULL THEN " + today() +
                   " WHEN substr(t.last_date, 9, 2) <= '28' THEN COALESCE(date(t.last_date, '+' ||"
                   " g.interval_months || ' months'), '9999-12-31')"
                   " ELSE COALESCE(MIN(date(t.last_date, 'start of month', '+' ||"
                   " g.interval_months || ' months', '+' || (CAST(substr(t.last_date, 9, 2) AS"
                   " INTEGER) - 1) || ' days'), date(t.last_date, 'start of month', '+' ||"
                   " (g.interval_months + 1) || ' months', '-1 days')), '9999-12-31') END)";
        return "(CASE WHEN t.last_date IS NULL THEN " + today() +
               " ELSE CAST(LEAST(CAST(t.last_date AS date) + g.interval_months * INTERVAL '1"
               " month', DATE '9999-12-31') AS date) END)";
    }
    std::string like() const { return m_backend == Backend::Sqlite ? "LIKE " : "ILIKE "; }
    // Texts compared byte by byte, as the register's numbers are sorted everywhere.
    std::string bytewise(const std::string& column) const {
        return m_backend == Backend::Sqlite ? column : column + " COLLATE \"C\"";
    }
    // A number typed as text, for sorting; nothing for a text that is no plain decimal.
    std::string number(const std::string& column) const {
        if (m_backend == Backend::Sqlite)
            return "CAST(" + column + " AS REAL)";
        return "(CASE WHEN " + column + " ~ '^\\s*[0-9]*\\.?[0-9]+\\s*$' THEN CAST(" + column +
               " AS DOUBLE PRECISION) END)";
    }

private:
    Sql day(const std::string& text) const {
        if (m_backend == Backend::Sqlite)
            return value(text);
        return "CAST(" + value(text) + " AS date)";
    }

    Backend m_backend;
    std::string m_today;
    std::string m_soon;
};

// Whether the query, its page aside, lets every gauge through.
bool filtersNothing(const GaugeQuery& query) {
    return !query.status && !query.thread && !query.dueOnly && !query.due && !query.id &&
           query.search.empty() && !query.neverInspected;
}

constexpr const char* kListFrom = " FROM gauges g LEFT JOIN retirements r ON r.gauge_id = g.id"
                                  " LEFT JOIN gauge_states t ON t.gauge_id = g.id";
constexpr const char* kStateColumns = ", t.last_date, t.last_verdict, t.limit_max, t.limit_min,"
                                      " t.limit_wear, t.predicted_wear_date";

// The WHERE clause of a query's filters; the page and order aside.
Sql whereOf(const GaugeQuery& query, const ListTerms& terms) {
    std::vector<Sql> conditions;
    if (query.id)
        conditions.push_back("g.id = " + value(*query.id));
    if (query.thread)
        conditions.push_back("g.diameter = " + value(query.thread->diameter) +
                             " AND g.pitch = " + value(query.thread->pitch) +
                             " AND g.grade = " + value(query.thread->grade) +
                             " AND g.position = " + value(query.thread->position));
    if (query.status) {
        switch (*query.status) {
        case Status::Retired:
            conditions.push_back(sql("r.gauge_id IS NOT NULL"));
            break;
        case Status::Rejected:
            conditions.push_back(terms.rejected());
            break;
        case Status::InService:
            conditions.push_back(terms.inService());
            break;
        }
    }
    if (query.dueOnly)
        conditions.push_back("(" + terms.rejected() + " OR (r.gauge_id IS NULL AND " +
                             terms.nextDue() + " <= " + terms.soon() + "))");
    if (query.due) {
        switch (*query.due) {
        case Due::Overdue:
            conditions.push_back(terms.inService() + " AND " + terms.nextDue() + " < " +
                                 terms.today());
            break;
        case Due::DueSoon:
            conditions.push_back(terms.inService() + " AND " + terms.nextDue() + " >= " +
                                 terms.today() + " AND " + terms.nextDue() + " <= " + terms.soon());
            break;
        case Due::RejectedPending:
            conditions.push_back(terms.rejected());
            break;
        }
    }
    if (!query.search.empty()) {
        const std::string pattern = likePattern(query.search);
        // SQLite's LIKE takes Latin letters in any case itself; PostgreSQL's ILIKE does.
        const std::string like = terms.like();
        conditions.push_back("(g.id " + like + value(pattern) +
                             " ESCAPE '\\' OR ('M' || g.diameter || '\u00d7' || g.pitch || '-' ||"
                             " g.grade || g.position) " +
                             like + value(pattern) + " ESCAPE '\\' OR g.note " + like +
                             value(pattern) + " ESCAPE '\\')");
    }
    if (query.neverInspected)
        conditions.push_back(
            sql("NOT EXISTS (SELECT 1 FROM inspections i WHERE i.gauge_id = g.id)"));
    Sql where = sql("");
    for (const Sql& condition : conditions)
        where = where + (where.text.empty() ? " WHERE " : " AND ") + condition;
    return where;
}

// The ORDER BY clause: the sort column, a gauge without a value in it last, then the number.
Sql orderOf(const GaugeQuery& query, const ListTerms& terms) {
    std::vector<Sql> keys;
    switch (query.sort) {
    case GaugeSort::Id:
        break;
    case GaugeSort::Thread:
        keys = {sql(terms.number("g.diameter")), sql(terms.number("g.pitch")),
                sql(terms.bytewise("g.grade")), sql(terms.bytewise("g.position"))};
        break;
    case GaugeSort::Kind:
        keys = {sql(terms.bytewise("g.kind"))};
        break;
    case GaugeSort::Status:
        keys = {"(CASE WHEN r.gauge_id IS NOT NULL THEN 2 WHEN " + terms.rejected() +
                " THEN 1 ELSE 0 END)"};
        break;
    case GaugeSort::LastInspection:
        keys = {sql("t.last_date")};
        break;
    case GaugeSort::LastVerdict: {
        // Worst first, as the core ranks the verdicts; the stored codes are no order.
        std::string rank = "(CASE t.last_verdict";
        int place = 0;
        for (const threadcalc::Verdict verdict : threadcalc::kVerdicts)
            rank += " WHEN '" + std::string(threadcalc::verdictCode(verdict)) + "' THEN " +
                    std::to_string(place++);
        keys = {sql(rank + " END)")};
        break;
    }
    case GaugeSort::NextDue:
        keys = {"(CASE WHEN " + terms.inService() + " THEN " + terms.nextDue() + " END)"};
        break;
    case GaugeSort::Due:
        // The rejected first, then by the day they are due: the overdue before those due soon.
        keys = {"(CASE WHEN r.gauge_id IS NOT NULL THEN NULL WHEN " + terms.rejected() +
                    " THEN 0 ELSE 1 END)",
                "(CASE WHEN " + terms.inService() + " THEN " + terms.nextDue() + " END)"};
        break;
    case GaugeSort::PredictedWear:
        keys = {sql("t.predicted_wear_date")};
        break;
    }
    const std::string direction = query.descending ? " DESC" : "";
    Sql order = sql(" ORDER BY ");
    for (const Sql& key : keys)
        order = order + key + direction + " NULLS LAST, ";
    return order + terms.bytewise("g.id") + (query.sort == GaugeSort::Id ? direction : "");
}

// How many rows a PostgreSQL cursor hands over at a time.
constexpr int kCursorRows = 500;

// Hands on the rows of the statement one by one. PostgreSQL's client library takes in a whole
// result before it gives the first row of it, so a session that only reads takes them from a
// cursor, a batch at a time, in a read-only transaction of the cursor's own.
void forEachRow(soci::session& session, Backend backend, bool readsOnly, Sql& statement,
                const std::function<void(const soci::row&)>& each) {
    if (backend == Backend::Sqlite || !readsOnly) {
        soci::rowset<soci::row> rows(bound(session, statement));
        for (const soci::row& row : rows)
            each(row);
        return;
    }
    Sql declare = "DECLARE register_rows NO SCROLL CURSOR FOR " + statement;
    session << "BEGIN READ ONLY";
    try {
        {
            soci::statement opened(bound(session, declare));
            opened.execute(true);
        }
        for (int fetched = kCursorRows; fetched == kCursorRows;) {
            fetched = 0;
            soci::rowset<soci::row> rows =
                (session.prepare << "FETCH FORWARD " + std::to_string(kCursorRows) +
                                        " FROM register_rows");
            for (const soci::row& row : rows) {
                each(row);
                ++fetched;
            }
        }
        session << "COMMIT";
    } catch (...) {
        try {
            session << "ROLLBACK";
        } catch (...) {
            // The failure that came first is the one to tell.
        }
        throw;
    }
}

// A gauge of the list with what its row says of its latest record, and what that gives today.
GaugeSummary summaryAt(const soci::row& row, const GaugeQuery& query) {
    GaugeSummary summary;
    summary.gauge = gaugeAt(row);
    const bool retired = summary.gauge.retirement.has_value();
    summary.lastInspection = textAt(row, 11);
    if (const auto code = textAt(row, 12)) {
        // The schema's checks hold a stored verdict to the known codes.
        summary.lastVerdict = threadcalc::verdictFromCode(*code);
        if (!summary.lastVerdict)
            throw RegisterError(ErrorKind::Database, messages::unknownStoredCode(*code));
    }
    summary.rejected = !retired && summary.lastVerdict && isReject(*summary.lastVerdict);
    if (summary.lastInspection)
        summary.limits =
            threadcalc::LimitTexts{stringAt(row, 13), stringAt(row, 14), stringAt(row, 15)};
    if (const auto predicted = textAt(row, 16))
        summary.predictedWearDate = parseDate(*predicted);
    if (summary.rejected) {
        // Due at once, to be dealt with, with no date of its next inspection.
        summary.due = Due::RejectedPending;
    } else if (!retired) {
        const auto last =
            summary.lastInspection ? parseDate(*summary.lastInspection) : std::nullopt;
        // A gauge never inspected is due now.
        const Date next = last ? addMonths(*last, summary.gauge.intervalMonths) : query.today;
        summary.nextDue = next;
        const long long days = dayNumber(next) - dayNumber(query.today);
        if (days < 0)
            summary.due = Due::Overdue;
        else if (days <= query.withinDays)
            summary.due = Due::DueSoon;
    }
    return summary;
}

} // namespace

void Register::forEachGauge(const GaugeQuery& query,
                            const std::function<void(const GaugeSummary&)>& each) {
    guarded(messages::kReadingFailed, [&] {
        const ListTerms terms(m_backend, query);
        Sql statement = std::string("SELECT ") + kGaugeColumns + kStateColumns + kListFrom +
                        whereOf(query, terms) + orderOf(query, terms);
        if (query.limit)
            statement = statement + " LIMIT " + std::to_string(std::max(0LL, *query.limit));
        else if (query.offset > 0 && m_backend == Backend::Sqlite)
            statement = statement + " LIMIT -1"; // SQLite takes an offset only after a limit
        if (query.offset > 0)
            statement = statement + " OFFSET " + std::to_string(query.offset);
        // A page short enough for one batch needs no cursor.
        const bool throughCursor =
            m_readsOnly && (!query.limit || *query.limit > static_cast<long long>(kCursorRows));
        forEachRow(*m_session, m_backend, throughCursor, statement,
                   [&](const soci::row& row) { each(summaryAt(row, query)); });
    });
}

GaugeCounts Register::countGauges(const GaugeQuery& query) {
    return guarded(messages::kReadingFailed, [&] {
        GaugeCounts counts;
        *m_session << "SELECT COUNT(*) FROM gauges", soci::into(counts.total);
        if (filtersNothing(query)) {
            counts.matching = counts.total;
            return counts;
        }
        Sql statement = std::string("SELECT COUNT(*)") + kListFrom +
                        whereOf(query, ListTerms(m_backend, query));
        soci::rowset<soci::row> rows(bound(*m_session, statement));
        for (const soci::row& row : rows)
            counts.matching = integerAt(row, 0).value_or(0);
        return counts;
    });
}

std::optional<long long> Register::positionOf(const GaugeQuery& query, const std::string& id) {
    return guarded(messages::kReadingFailed, [&]() -> std::optional<long long> {
        const ListTerms terms(m_backend, query);
        if (query.sort == GaugeSort::Id) {
            // By number: the gauges before it, counted along the primary key.
            GaugeQuery only = query;
            only.id = id;
            if (countGauges(only).matching == 0)
                return std::nullopt;
            Sql before = std::string("SELECT COUNT(*)") + kListFrom + whereOf(query, terms);
            before = before +
                     (before.text.find(" WHERE ") == std::string::npos ? " WHERE " : " AND ") +
                     terms.bytewise("g.id") + (query.descending ? " > " : " < ") + value(id);
            soci::rowset<soci::row> rows(bound(*m_session, before));
            for (const soci::row& row : rows)
                return integerAt(row, 0);
            return std::nullopt;
        }
        Sql statement = "SELECT q.place FROM (SELECT g.id AS located, ROW_NUMBER() OVER (" +
                        orderOf(query, terms) + ") - 1 AS place" + kListFrom +
                        whereOf(query, terms) + ") q WHERE q.located = " + value(id);
        soci::rowset<soci::row> rows(bound(*m_session, statement));
        for (const soci::row& row : rows)
            return integerAt(row, 0);
        return std::nullopt;
    });
}

std::vector<GaugeSummary> Register::gauges(const GaugeQuery& query) {
    std::vector<GaugeSummary> summaries;
    forEachGauge(query,
                 [&summaries](const GaugeSummary& summary) { summaries.push_back(summary); });
    return summaries;
}

std::vector<Thread> Register::threads() {
    return guarded(messages::kReadingFailed, [&] {
        std::vector<Thread> threads;
        soci::rowset<soci::row> rows =
            (m_session->prepare << "SELECT DISTINCT diameter, pitch, grade, position FROM gauges");
        for (const soci::row& row : rows)
            threads.push_back(
                {stringAt(row, 0), stringAt(row, 1), stringAt(row, 2), stringAt(row, 3)});
        const auto key = [](const Thread& thread) {
            return std::tuple(threadcalc::textToNumber(thread.diameter).value_or(0),
                              threadcalc::textToNumber(thread.pitch).value_or(0), thread.grade,
                              thread.position, thread.diameter, thread.pitch);
        };
        std::ranges::sort(threads, {}, key);
        return threads;
    });
}

void Register::forEachRecord(const std::string& given,
                             const std::function<void(const InspectionRecord&)>& each) {
    std::string id(threadcalc::trimBlanks(given));
    if (!gauge(id))
        throw RegisterError(ErrorKind::UnknownGauge, messages::unknownGauge(id), "id");
    guarded(messages::kReadingRecordsFailed, [&] {
        soci::rowset<soci::row> rows =
            (m_session->prepare << std::string("SELECT ") + kInspectionColumns +
                                       " FROM inspections i LEFT JOIN inspections s ON"
                                       " s.supersedes = i.number LEFT JOIN certificates c"
                                       " ON c.inspection_number = i.number"
                                       " WHERE i.gauge_id = :id"
                                       " ORDER BY i.number",
             soci::use(id));
        for (const soci::row& row : rows)
            each(inspectionAt(row));
    });
}

void Register::forEachInspection(
    const std::function<void(const GaugeRecord&, const InspectionRecord&,
                             const CertificateRecord*)>& each) {
    guarded(messages::kReadingRecordsFailed, [&] {
        // kInspectionColumns holds 33 columns; the gauge's 11 follow them, then the certificate's
        // content and approval.
        constexpr std::size_t kGaugeFirst = 33;
        constexpr std::size_t kCertificateFirst = kGaugeFirst + 11;
        Sql statement = sql(std::string("SELECT ") + kInspectionColumns + ", " + kGaugeColumns +
                            ", c.content, a.approved_by, a.date"
                            " FROM inspections i LEFT JOIN inspections s ON"
                            " s.supersedes = i.number LEFT JOIN certificates c ON"
                            " c.inspection_number = i.number LEFT JOIN approvals a ON"
                            " a.certificate_number = c.number JOIN gauges g ON g.id ="
                            " i.gauge_id LEFT JOIN retirements r ON r.gauge_id = g.id"
                            " ORDER BY i.number");
        forEachRow(*m_session, m_backend, m_readsOnly, statement, [&](const soci::row& row) {
            const InspectionRecord record = inspectionAt(row);
            if (!record.hasCertificate) {
                each(gaugeAt(row, kGaugeFirst), record, nullptr);
                return;
            }
            CertificateRecord certificate;
            certificate.number = record.certificateNumber.value_or("");
            certificate.inspection = record.number;
            certificate.content = stringAt(row, kCertificateFirst);
            if (const auto by = textAt(row, kCertificateFirst + 1))
                certificate.approval = Approval{*by, stringAt(row, kCertificateFirst + 2)};
            each(gaugeAt(row, kGaugeFirst), record, &certificate);
        });
    });
}

} // namespace threadregister
