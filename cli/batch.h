#pragma once

// The batch mode of thread-sheet: CSV in (RFC 4180, UTF-8), one calculation per row, CSV out.
// Input and output stream through fixed buffers; the input is never held as a whole.

#include "cli/formats.h"

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace threadsheet {

// Reads CSV records one at a time: cells separated by commas, records ended by LF, CRLF or a lone
// CR. A cell in double quotes may hold commas, line breaks and doubled quotes (""). A record that
// breaks these rules is still read to its end, so the next record starts where it should, and
// carries an error text.
class CsvReader {
public:
    explicit CsvReader(std::FILE* in);

    // Reads the next record; false when the input has no more.
    bool next();

    std::size_t size() const { return m_count; }
    // The text of cell i; a cell beyond the first kKeptCells of a record reads as empty.
    std::string_view cell(std::size_t i) const {
        return i < kKeptCells ? std::string_view(m_cells[i]) : std::string_view();
    }

    // A record keeps the texts of at most this many cells and only counts the rest, so that a
    // line of millions of cells takes no more memory than a line of a few. No layout of the batch
    // comes near it.
    static constexpr std::size_t kKeptCells = 1024;

    // The line on which the record starts, counting from 1.
    long line() const { return m_recordLine; }
    // True for an empty line, which holds no cell at all.
    bool blank() const { return m_blank; }
    // Why the record is malformed; empty when it is well formed.
    std::string_view error() const { return m_error; }
    // True when reading the input failed (as opposed to reaching its end).
    bool failed() const { return m_failed; }

private:
    bool available();
    std::string& startCell();
    void endLine(char terminator);
    void setError(std::string_view error);

    std::FILE* m_in;
    std::vector<char> m_buffer;
    std::size_t m_pos = 0;
    std::size_t m_end = 0;
    bool m_started = false;
    bool m_atEnd = false;
    bool m_failed = false;
    bool m_skipLineFeed = false; // a record ended on CR; a LF right after it belongs to it
    bool m_afterCarriageReturn = false;

    std::vector<std::string> m_cells; // kept between records so that their buffers are reused
    std::string m_dropped;            // the text of a cell beyond kKeptCells, never read
    std::size_t m_count = 0;
    long m_line = 1;
    long m_recordLine = 1;
    bool m_blank = false;
    std::string_view m_error;
};

// Collects output and writes it in large blocks.
class OutputBuffer {
public:
    explicit OutputBuffer(std::FILE* out) : m_out(out) { m_data.reserve(kBlock * 2); }
    ~OutputBuffer() { flush(); }
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;

    std::string& data() { return m_data; }
    // Writes out when a block has gathered.
    void flushIfFull() {
        if (m_data.size() >= kBlock)
            flush();
    }
    // Writes everything gathered; false when the stream failed.
    bool flush();

private:
    static constexpr std::size_t kBlock = 64 * 1024;
    std::FILE* m_out;
    std::string m_data;
    bool m_failed = false;
};

// True when the text is well-formed UTF-8.
bool isValidUtf8(std::string_view text);

// Runs the batch: reads the input CSV, writes the result CSV, and reports problems with the
// input's layout on the error stream, each naming its line. Gives the exit status: 0 when every
// row was calculated to its end, 1 when any row or the header drew a message.
//
// The wire of a row without a wire cell (no wire column, or a short row without a header) is
// defaultWire. A wire text "auto", from a cell or from defaultWire, takes the automatic wire
// choice of the row's pitch, and the output row shows the chosen wire.
int runBatch(std::FILE* in, std::FILE* out, std::FILE* err,
             std::string_view defaultWire = kDefaultWire);

} // namespace threadsheet
