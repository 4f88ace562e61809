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

// For the fault tests: THREAD_CALC_STOP_IN_TRANSACTION=N in the environment makes the process
// stop itself (SIGSTOP) once it has written N batches of rows inside a writing transaction, so
// that a test can kill it there for certain rather than by luck. Without it this does nothing.
void stopInsideTransactionIfAsked() {
    static const long stopAfter = [] {
        const char* text = std::getenv("THREAD_CALC_STOP_IN_TRANSACTION");
        long batches = 0;
        if (text)
            std::from_chars(text, text + std::strlen(text), batches);
        return batches;
    }();
    static long written = 0;
    if (stopAfter > 0 && ++written == stopAfter)
        std::raise(SIGSTOP);
}

} // namespace

WriteTransaction::WriteTransaction(soci::session& session, Backend backend) : m_session(session) {
    m_session << (backend == Backend::Sqlite ? "BEGIN IMMEDIATE" : "BEGIN");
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
    m_done = true;
}

BatchInsert::BatchInsert(soci::session& session, std::string head, std::size_t columns)
    : m_session(session), m_head(std::move(head)), m_columns(columns), m_values(kRows * columns) {}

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
    if (m_count == m_values.size()) {
        if (!m_full)
            m_full = prepared(kRows);
        m_full->execute(true);
    } else {
        prepared(m_count / m_columns)->execute(true);
    }
    m_count = 0;
    stopInsideTransactionIfAsked();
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
