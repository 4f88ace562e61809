#pragma once

// CSV as the batch reads and writes it (RFC 4180, UTF-8). The reader streams through a fixed
// buffer and keeps a bounded part of each record, so that no input, however large its lines or
// cells, takes more than a few hundred kilobytes.

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace threadsheet {

// Reads CSV records one at a time: cells separated by commas, records ended by LF, CRLF or a lone
// CR. A cell in double quotes may hold commas, line breaks and doubled quotes (""). A record that
// breaks these rules is still read to its end, so the next record starts where it should, and
// carries an error text.
//
// A record is given as soon as its line end has arrived: a stream on a file descriptor is read
// with read(2), which gives what a pipe holds rather than waiting for a full block, so that a
// slow writer (tail -f log.csv | ...) is answered line by line.
class CsvReader {
public:
    // keptBytes: how much of each cell is kept (kKeptBytes for a batch).
    explicit CsvReader(std::FILE* in, std::size_t keptBytes = kKeptBytes);

    // Called each time reading is about to wait for input that has not arrived yet, so that the
    // caller can first pass on what it has made of the records so far.
    void setBeforeWait(std::function<void()> beforeWait) { m_beforeWait = std::move(beforeWait); }

    // Reads the next record; false when the input has no more.
    bool next();

    std::size_t size() const { return m_count; }
    // The text of cell i, cut to the kept bytes; a cell beyond the first kKeptCells of a record
    // reads as empty.
    std::string_view cell(std::size_t i) const {
        return i < kKeptCells && i < m_count ? std::string_view(m_cells[i]) : std::string_view();
    }

    // A record keeps the texts of at most this many cells and only counts the rest, and a cell
    // keeps at most this many bytes and skips the rest, so that a line of millions of cells or a
    // cell of a gigabyte takes no more memory than a line of a few. No number text or layout of
    // the batch comes near either.
    static constexpr std::size_t kKeptCells = 1024;
    static constexpr std::size_t kKeptBytes = 4096;

    // The line on which the record starts, counting from 1.
    long line() const { return m_recordLine; }
    // True for an empty line, which holds no cell at all.
    bool blank() const { return m_blank; }
    // True when a cell of the record held more than the kept bytes.
    bool cellTooLong() const { return m_cellTooLong; }
    // Why the record is malformed; empty when it is well formed.
    std::string_view error() const { return m_error; }
    // True when reading the input failed (as opposed to reaching its end).
    bool failed() const { return m_failed; }

private:
    bool available();
    // Reads what the input has, at least one byte and at most the room given; 0 at its end or on
    // failure (m_failed tells which).
    std::size_t readSome(char* into, std::size_t room);
    bool inputReady() const;
    void startCell();
    void append(const char* data, std::size_t size);
    void endLine(char terminator);
    void setError(std::string_view error);

    std::FILE* m_in;
    int m_fd; // the input's file descriptor, or -1 for a stream in memory
    std::function<void()> m_beforeWait;
    std::vector<char> m_buffer;
    std::size_t m_keptBytes;
    std::size_t m_pos = 0;
    std::size_t m_end = 0;
    bool m_started = false;
    bool m_atEnd = false;
    bool m_failed = false;
    bool m_skipLineFeed = false; // a record ended on CR; a LF right after it belongs to it
    bool m_afterCarriageReturn = false;

    std::vector<std::string> m_cells; // kept between records so that their buffers are reused
    std::string* m_cell = nullptr;    // the cell being read, or none beyond kKeptCells
    std::size_t m_count = 0;
    long m_line = 1;
    long m_recordLine = 1;
    bool m_blank = false;
    bool m_cellTooLong = false;
    std::string_view m_error;
};

// Appends one cell, quoted when it holds a comma, a quote or a line break.
void appendCsvCell(std::string& out, std::string_view cell);

} // namespace threadsheet
