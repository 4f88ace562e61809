/*
 * Splits a CSV byte stream into records and quotes cells for output. A call of next() runs a state
 * machine over one block buffer: available() refills the buffer through readSome() once it is used
 * up, startCell() and append() store the text within the limits, and endLine() closes the record.
 * Parser state and the cell being filled outlast a refill, so a cell may span blocks. The reader's
 * accessors describe the latest record until next() is called again.
 */
#include "cli/csv.h"

#include "cli/messages.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <unistd.h>

namespace threadsheet {

namespace {

constexpr std::size_t kReadBlock = 64 * 1024;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Stops the scan of unquoted text. Bytes of a multi-byte UTF-8 character are all 0x80 or above, so
// none of them is mistaken for one of these.
bool endsCell(char c) {
    return c == ',' || c == '"' || c == '\n' || c == '\r';
}

bool needsQuotes(std::string_view cell) {
    return std::any_of(cell.begin(), cell.end(),
                       [](char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; });
}

} // namespace

// The stream is borrowed and never closed here. Since read(2) bypasses the stream's own buffer,
// nothing may have been read from it through stdio before.
CsvReader::CsvReader(std::FILE* in, std::size_t keptBytes)
    : m_in(in), m_fd(fileno(in)), m_buffer(kReadBlock), m_keptBytes(keptBytes) {}

// True when a read would not wait. A regular file always reads at once.
bool CsvReader::inputReady() const {
    pollfd readable{m_fd, POLLIN, 0};
    // A zero timeout only asks. An error or a hang-up also counts as ready, because the read that
    // follows reports it without waiting.
    return poll(&readable, 1, 0) != 0;
}

std::size_t CsvReader::readSome(char* into, std::size_t room) {
    if (m_fd < 0) {
        const std::size_t n = std::fread(into, 1, room, m_in);
        m_failed = n == 0 && std::ferror(m_in) != 0;
        return n;
    }
    for (;;) {
        if (m_beforeWait && !inputReady())
            m_beforeWait();
        const ssize_t n = ::read(m_fd, into, room);
        if (n >= 0)
            return static_cast<std::size_t>(n);
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            // A non-blocking input that has nothing yet: sleep until it has.
            pollfd readable{m_fd, POLLIN, 0};
            if (poll(&readable, 1, -1) >= 0 || errno == EINTR)
                continue;
        }
        m_failed = true;
        return 0;
    }
}

// After true, m_pos < m_end holds, so callers may look at one byte without a check. The end is
// remembered in m_atEnd and the input is not read again.
bool CsvReader::available() {
    if (m_pos < m_end)
        return true;
    if (m_atEnd)
        return false;
    const bool first = !m_started;
    m_started = true;
    m_pos = 0;
    m_end = readSome(m_buffer.data(), m_buffer.size());
    // A byte order mark, as some spreadsheet programs write it, is no part of the first cell. A
    // pipe may give its bytes one at a time, so the first read goes on until it can tell.
    while (first && m_end > 0 && m_end < kByteOrderMark.size() &&
           std::memcmp(m_buffer.data(), kByteOrderMark.data(), m_end) == 0) {
        const std::size_t more = readSome(m_buffer.data() + m_end, m_buffer.size() - m_end);
        if (more == 0)
            break;
        m_end += more;
    }
    if (m_end == 0) {
        m_atEnd = true;
        return false;
    }
    if (first && m_end >= kByteOrderMark.size() &&
        std::memcmp(m_buffer.data(), kByteOrderMark.data(), kByteOrderMark.size()) == 0) {
        m_pos = kByteOrderMark.size();
        // The block may have held the mark alone; the second call then reads on, and with
        // m_started set it strips no further mark.
        return available();
    }
    return true;
}

void CsvReader::startCell() {
    m_cell = nullptr;
    if (m_count < kKeptCells) {
        if (m_count == m_cells.size())
            m_cells.emplace_back();
        // Taken after the vector has grown, since growth moves the strings; only this function
        // grows it, so the pointer stays good while the cell is filled.
        m_cell = &m_cells[m_count];
        m_cell->clear();
    }
    ++m_count;
}

void CsvReader::append(const char* data, std::size_t size) {
    if (!m_cell || size == 0)
        return;
    // With 4096 kept bytes and 4090 stored, a piece of 10 adds 6 and sets the flag. The cut can
    // split a UTF-8 character.
    const std::size_t room = m_keptBytes - std::min(m_keptBytes, m_cell->size());
    if (size > room)
        m_cellTooLong = true;
    m_cell->append(data, std::min(size, room));
}

void CsvReader::endLine(char terminator) {
    ++m_line;
    // Looking for the line feed at once could wait on a slow pipe, so the next call of next()
    // drops it.
    m_skipLineFeed = terminator == '\r';
}

void CsvReader::setError(std::string_view error) {
    // The first problem of a record wins. Only a view is stored, so the text must outlive the
    // record.
    if (m_error.empty())
        m_error = error;
}

bool CsvReader::next() {
    m_count = 0;
    m_error = {};
    m_blank = false;
    m_cellTooLong = false;
    if (m_skipLineFeed) {
        m_skipLineFeed = false;
        if (available() && m_buffer[m_pos] == '\n')
            ++m_pos;
    }
    if (!available())
        return false;
    m_recordLine = m_line;

    enum class State { CellStart, Unquoted, Quoted, QuoteInQuoted };
    State state = State::CellStart;
    startCell();
    bool content = false; // anything besides the line end

    while (available()) {
        const char* data = m_buffer.data();
        switch (state) {
        case State::CellStart:
            if (data[m_pos] == '"') {
                ++m_pos;
                content = true;
                // Otherwise a line feed opening this cell could be taken for the second half of an
                // earlier CR LF and go uncounted.
                m_afterCarriageReturn = false;
                state = State::Quoted;
            } else {
                state = State::Unquoted;
            }
            break;
        case State::Unquoted: {
            std::size_t i = m_pos;
            while (i < m_end && !endsCell(data[i]))
                ++i;
            if (i > m_pos) {
                append(data + m_pos, i - m_pos);
                content = true;
            }
            m_pos = i;
            // The block ran out inside the cell; the state stays and the next block continues it.
            if (i == m_end)
                break;
            const char c = data[m_pos++];
            if (c == ',') {
                content = true;
                startCell();
                state = State::CellStart;
            } else if (c == '"') {
                setError(messages::kQuoteInsideCell);
                append(&c, 1);
                content = true;
            } else {
                endLine(c);
                m_blank = !content;
                return true;
            }
            break;
        }
        case State::Quoted: {
            // Line breaks inside quotes belong to the cell but still count as lines of the input.
            std::size_t i = m_pos;
            for (; i < m_end && data[i] != '"'; ++i) {
                if (data[i] == '\r')
                    ++m_line;
                else if (data[i] == '\n' && !m_afterCarriageReturn)
                    ++m_line;
                // Kept in a member, so CR LF counts as one line even when split between two
                // blocks.
                m_afterCarriageReturn = data[i] == '\r';
            }
            append(data + m_pos, i - m_pos);
            m_pos = i;
            if (i < m_end) {
                ++m_pos;
                state = State::QuoteInQuoted;
            }
            break;
        }
        case State::QuoteInQuoted: {
            const char c = data[m_pos];
            if (c == '"') {
                ++m_pos;
                append(&c, 1);
                m_afterCarriageReturn = false;
                state = State::Quoted;
            } else if (c == ',') {
                ++m_pos;
                startCell();
                state = State::CellStart;
            } else if (c == '\n' || c == '\r') {
                ++m_pos;
                endLine(c);
                return true;
            } else {
                // The byte is left unconsumed and read as unquoted text: "ab"c gives the cell abc
                // and an error.
                setError(messages::kTextAfterClosingQuote);
                state = State::Unquoted;
            }
            break;
        }
        }
    }
    // The input ended without a line end. The last record still counts, and a final "a," has two
    // cells, the second empty. A failed read also ends up here, so callers must ask failed().
    if (state == State::Quoted)
        setError(messages::kQuoteNotClosed);
    return true;
}

// Quotes are doubled inside a quoted cell: a"b becomes "a""b". Blanks alone cause no quoting.
void appendCsvCell(std::string& out, std::string_view cell) {
    if (!needsQuotes(cell)) {
        out += cell;
        return;
    }
    out += '"';
    for (char c : cell) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

} // namespace threadsheet
