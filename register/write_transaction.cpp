#include "register/write_transaction.h"

#include "calc/inspection.h"
#include "register/store.h"

#include <charconv>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace threadregister {

namespace {

constexpr const char* kStopInTransaction = "THREAD_CALC_STOP_IN_TRANSACTION";
constexpr const char* kStopBeforeWrite = "THREAD_CALC_STOP_BEFORE_WRITE";

// The PostgreSQL advisory lock that a writing transaction holds until it ends.
constexpr long long kWriterTurn = 2026122402;

// For the fault tests: with THREAD_CALC_STOP_IN_TRANSACTION=N in the environment the process
// stops itself (SIGSTOP) once it has written N batches of rows inside a writing transaction, and
// with THREAD_CALC_STOP_BEFORE_WRITE=N just before its N-th writing transaction begins, so that a
// test can kill it there, or change the register under it, for certain rather than by luck.
// Without these variables this does nothing.
void stopIfAsked(const char* variable) {
    const char* text = std::getenv(variable);
    if (!text)
        return;
    long stopAt = 0;
    std::from_chars(text, text + std::strlen(text), stopAt);
    static long inTransaction = 0;
    static long beforeWrite = 0;
    long& passed = std::strcmp(variable, kStopInTransaction) == 0 ? inTransaction : beforeWrite;
    if (stopAt > 0 && ++passed == stopAt)
        std::raise(SIGSTOP);
}

} // namespace

WriteTransaction::WriteTransaction(soci::session& session, Backend backend) : m_session(session) {
    stopIfAsked(kStopBeforeWrite);
    if (backend == Backend::Sqlite) {
        m_session << "BEGIN IMMEDIATE";
        return;
    }
    m_session << "BEGIN";
    // Writers take turns on PostgreSQL too, as SQLite's write lock makes them: each check of a
    // write (a number taken in another case, a record after a retirement) then sees every write
    // committed before it, and no other write can come between the check and the commit. The
    // wait is bounded by the lock timeout.
    try {
        m_session << "SELECT pg_advisory_xact_lock(" << kWriterTurn << ")";
    } catch (...) {
        try {
            m_session << "ROLLBACK";
        } catch (...) {
            // A connection that is gone has rolled back by itself.
        }
        throw;
    }
}

WriteTransaction::~WriteTransaction() {
    if (m_done)
        return;
    try {
        m_session << "ROLLBACK";
    } catch (...) {
        // A connection that is gone has rolled back by itself.
    }
}

void WriteTransaction::commit() {
    m_session << "COMMIT";
    // Set only after COMMIT succeeds; if it throws, the destructor still rolls back.
    m_done = true;
}

BatchInsert::BatchInsert(soci::session& session, std::string head, std::size_t columns,
                         std::string tail)
    : m_session(session), m_head(std::move(head)), m_columns(columns), m_tail(std::move(tail)),
      m_values(kRows * columns) {}

BatchInsert::~BatchInsert() = default;

BatchInsert::Value& BatchInsert::next() {
    return m_values[m_count++];
}

void BatchInsert::text(std::string value) {
    Value& slot = next();
    slot.text = std::move(value);
    slot.indicator = soci::i_ok;
    slot.kind = Value::Kind::Text;
}

void BatchInsert::integer(long long value) {
    Value& slot = next();
    slot.integer = value;
    slot.indicator = soci::i_ok;
    slot.kind = Value::Kind::Integer;
}

void BatchInsert::real(double value) {
    Value& slot = next();
    slot.real = value;
    slot.indicator = soci::i_ok;
    slot.kind = Value::Kind::Real;
}

void BatchInsert::null() {
    Value& slot = next();
    slot.integer = 0;
    slot.indicator = soci::i_null;
    slot.kind = Value::Kind::Integer;
}

void BatchInsert::textOrNull(const std::optional<std::string>& value) {
    Value& slot = next();
    slot.text = value.value_or(std::string());
    slot.indicator = value ? soci::i_ok : soci::i_null;
    slot.kind = Value::Kind::Text;
}

// With 4 columns a batch is full at 400 values; flush() then resets the count, so next() starts
// again at the first slot.
void BatchInsert::endRow() {
    if (m_count == m_values.size())
        flush();
}

std::unique_ptr<soci::statement> BatchInsert::prepared(std::size_t rows) {
    std::string sql = m_head + " VALUES ";
    for (std::size_t i = 0; i < rows * m_columns; ++i) {
        if (i % m_columns == 0)
            sql += i == 0 ? "(" : "), (";
        else
            sql += ", ";
        sql += ":v" + std::to_string(i);
    }
    sql += ")";
    if (!m_tail.empty())
        sql += " " + m_tail;
    auto statement = std::make_unique<soci::statement>(m_session);
    for (std::size_t i = 0; i < rows * m_columns; ++i) {
        Value& value = m_values[i];
        switch (value.kind) {
        case Value::Kind::Text:
            statement->exchange(soci::use(value.text, value.indicator));
            break;
        case Value::Kind::Integer:
            statement->exchange(soci::use(value.integer, value.indicator));
            break;
        case Value::Kind::Real:
            statement->exchange(soci::use(value.real, value.indicator));
            break;
        }
    }
    statement->alloc();
    statement->prepare(sql);
    statement->define_and_bind();
    return statement;
}

void BatchInsert::flush() {
    if (m_count == 0)
        return;
    // A statement is prepared once for each number of rows that a batch has had: an import
    // leaves a partial batch of gauges and states after every thousand inspections, mostly of
    // the same size, and a database parses a statement of hundreds of values at a cost of many
    // rows' worth of inserting.
    const std::size_t rows = m_count / m_columns;
    auto found = m_prepared.find(rows);
    if (found == m_prepared.end()) {
        if (m_prepared.size() >= kPreparedSizes)
            m_prepared.clear();
        found = m_prepared.emplace(rows, prepared(rows)).first;
    }
    found->second->execute(true);
    m_count = 0;
    stopIfAsked(kStopInTransaction);
}

long long takeRecordNumbers(soci::session& session, Backend backend, long long count) {
    long long last = 0;
    session << std::string("UPDATE counters SET value = ") +
                   (backend == Backend::Sqlite ? "MAX" : "GREATEST") +
                   "(value, (SELECT COALESCE(MAX(number), 0) FROM inspections)) + :count"
                   " WHERE name = 'inspection' RETURNING value",
        soci::use(count), soci::into(last);
    return last;
}

std::string nowText() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return buffer;
}

std::vector<std::string> splitTexts(const std::string& text) {
    if (text.empty())
        return {};
    const std::vector<std::string_view> parts = threadcalc::splitReadings(text);
    return {parts.begin(), parts.end()};
}

} // namespace threadregister
