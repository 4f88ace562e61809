#pragma once

// Pieces the register's queries share: the writing transaction and the texts every record
// carries.

#include <soci/soci.h>

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace threadregister {

enum class Backend;

// A writing transaction as a scope: begins in its constructor, commits when told, and rolls back
// in its destructor otherwise (also when the work threw). On SQLite it takes the write lock at
// the start, so that a writer waits for another (up to the busy timeout) instead of failing when
// it first writes; on PostgreSQL an advisory lock does the same (up to the lock timeout).
class WriteTransaction {
public:
    WriteTransaction(soci::session& session, Backend backend);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;
    void commit();

private:
    soci::session& m_session;
    bool m_done = false;
};

// Rows inserted many at a time, in statements of up to kRows rows each, so that a server is asked
// once for a hundred rows rather than once for each. Every value is a bound parameter.
class BatchInsert {
public:
    static constexpr std::size_t kRows = 100;

    // head: "INSERT INTO table (column, …)" with `columns` columns; tail: what follows the
    // values, such as an ON CONFLICT clause.
    BatchInsert(soci::session& session, std::string head, std::size_t columns,
                std::string tail = {});
    ~BatchInsert();
    BatchInsert(const BatchInsert&) = delete;
    BatchInsert& operator=(const BatchInsert&) = delete;

    // The values of the next row, in the order of the head's columns; each column keeps the kind
    // of value it had in the first row.
    void text(std::string value);
    void integer(long long value);
    void real(double value);
    void null(); // an integer column's NULL
    void textOrNull(const std::optional<std::string>& value);
    // Ends the row; a full batch is inserted at once.
    void endRow();
    // Inserts what is left.
    void flush();

private:
    struct Value {
        std::string text;
        long long integer = 0;
        double real = 0;
        soci::indicator indicator = soci::i_ok;
        enum class Kind { Text, Integer, Real } kind = Kind::Text;
    };
    Value& next();
    std::unique_ptr<soci::statement> prepared(std::size_t rows);

    soci::session& m_session;
    std::string m_head;
    std::size_t m_columns;
    std::string m_tail;
    std::vector<Value> m_values; // a full batch; the statements bind to these very values
    std::size_t m_count = 0;
    // By number of rows, each run again for every batch of that size.
    static constexpr std::size_t kPreparedSizes = 8;
    std::map<std::size_t, std::unique_ptr<soci::statement>> m_prepared;
};

// Takes `count` new record numbers inside the writing transaction and gives the last of them.
// The counter never falls behind the records: a number already taken is never given again.
long long takeRecordNumbers(soci::session& session, Backend backend, long long count);

// The time of a change in UTC, as YYYY-MM-DDTHH:MM:SSZ.
std::string nowText();

// Readings and their pitch diameters are stored as one text, separated by ';', which no number
// text holds (threadcalc::joinReadings); an empty text holds none.
std::vector<std::string> splitTexts(const std::string& text);

} // namespace threadregister
