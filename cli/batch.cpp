#include "cli/batch.h"

#include "calc/calculate.h"
#include "calc/memory_sheet.h"
#include "calc/messages.h"
#include "cli/formats.h"
#include "cli/messages.h"

#include <array>
#include <cstring>
#include <optional>

namespace threadsheet {

namespace {

constexpr std::size_t kReadBlock = 64 * 1024;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool endsCell(char c) {
    return c == ',' || c == '"' || c == '\n' || c == '\r';
}

} // namespace

CsvReader::CsvReader(std::FILE* in) : m_in(in), m_buffer(kReadBlock) {}

bool CsvReader::available() {
    if (m_pos < m_end)
        return true;
    if (m_atEnd)
        return false;
    const bool first = !m_started;
    m_started = true;
    m_pos = 0;
    m_end = std::fread(m_buffer.data(), 1, m_buffer.size(), m_in);
    if (m_end == 0) {
        m_atEnd = true;
        m_failed = std::ferror(m_in) != 0;
        return false;
    }
    // A byte order mark, as some spreadsheet programs write it, is no part of the first cell.
    if (first && m_end >= kByteOrderMark.size() &&
        std::memcmp(m_buffer.data(), kByteOrderMark.data(), kByteOrderMark.size()) == 0) {
        m_pos = kByteOrderMark.size();
        return available();
    }
    return true;
}

std::string& CsvReader::startCell() {
    std::string* cell = &m_dropped;
    if (m_count < kKeptCells) {
        if (m_count == m_cells.size())
            m_cells.emplace_back();
        cell = &m_cells[m_count];
    }
    ++m_count;
    cell->clear();
    return *cell;
}

void CsvReader::endLine(char terminator) {
    ++m_line;
    m_skipLineFeed = terminator == '\r';
}

void CsvReader::setError(std::string_view error) {
    if (m_error.empty())
        m_error = error;
}

bool CsvReader::next() {
    m_count = 0;
    m_error = {};
    m_blank = false;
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
    std::string* cell = &startCell();
    bool content = false; // anything besides the line end

    while (available()) {
        const char* data = m_buffer.data();
        switch (state) {
        case State::CellStart:
            if (data[m_pos] == '"') {
                ++m_pos;
                content = true;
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
                cell->append(data + m_pos, i - m_pos);
                content = true;
            }
            m_pos = i;
            if (i == m_end)
                break;
            const char c = data[m_pos++];
            if (c == ',') {
                content = true;
                cell = &startCell();
                state = State::CellStart;
            } else if (c == '"') {
                setError(messages::kQuoteInsideCell);
                cell->push_back(c);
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
                m_afterCarriageReturn = data[i] == '\r';
            }
            cell->append(data + m_pos, i - m_pos);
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
                cell->push_back('"');
                m_afterCarriageReturn = false;
                state = State::Quoted;
            } else if (c == ',') {
                ++m_pos;
                cell = &startCell();
                state = State::CellStart;
            } else if (c == '\n' || c == '\r') {
                ++m_pos;
                endLine(c);
                return true;
            } else {
                setError(messages::kTextAfterClosingQuote);
                state = State::Unquoted;
            }
            break;
        }
        }
    }
    if (state == State::Quoted)
        setError(messages::kQuoteNotClosed);
    return true;
}

bool OutputBuffer::flush() {
    if (!m_data.empty() && !m_failed) {
        if (std::fwrite(m_data.data(), 1, m_data.size(), m_out) != m_data.size())
            m_failed = true;
    }
    m_data.clear();
    if (!m_failed && std::fflush(m_out) != 0)
        m_failed = true;
    return !m_failed;
}

bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        char32_t code = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
        } else {
            return false;
        }
        if (i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and code points beyond U+10FFFF are not UTF-8.
        if (length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF)))
            return false;
        if (length == 4 && (code < 0x10000 || code > 0x10FFFF))
            return false;
        i += length;
    }
    return true;
}

namespace {

// The input columns, in the order a row without a header gives them.
enum Column : std::size_t { Diameter, Pitch, Grade, PositionColumn, Wire, kColumnCount };

constexpr std::array<std::string_view, kColumnCount> kColumnNames = {"diameter", "pitch", "grade",
                                                                     "position", "wire"};
constexpr std::size_t kAbsent = static_cast<std::size_t>(-1);

// Without a header a row gives the diameter and the pitch, then optionally the rest in order.
constexpr std::size_t kFewestCells = 2;

std::optional<Column> columnFromName(std::string_view name) {
    for (std::size_t i = 0; i < kColumnCount; ++i) {
        if (kColumnNames[i] == name)
            return static_cast<Column>(i);
    }
    return std::nullopt;
}

// A header with many unknown or repeated names gets a line for each of the first of them and then
// one line that counts the rest, so that a header of millions of cells cannot flood the errors.
constexpr std::size_t kReportedColumns = 10;

class Batch {
public:
    Batch(std::FILE* in, std::FILE* out, std::FILE* err, std::string_view defaultWire)
        : m_reader(in), m_out(out), m_err(err), m_defaultWire(defaultWire) {
        m_columns.fill(kAbsent);
    }

    int run();

private:
    void readHeader();
    void processRecord();
    std::string_view input(Column column, std::string_view absent) const;
    SheetInputs inputs() const;

    // Reports the message on the error stream; a row message also goes into the row's last cell.
    void report(const std::string& message);
    void refuse(const SheetInputs& inputs, std::string_view what);

    CsvReader m_reader;
    OutputBuffer m_out;
    std::FILE* m_err;
    std::string_view m_defaultWire;

    std::array<std::size_t, kColumnCount> m_columns{}; // cell index of each column, or kAbsent
    bool m_headerless = false;
    std::size_t m_headerCells = 0;
    std::string_view m_missingColumn; // a required column that the header lacks

    bool m_anyMessage = false;
};

void Batch::report(const std::string& message) {
    m_anyMessage = true;
    messages::writeError(m_err, message);
}

// Refuses the current row with a message naming its line.
void Batch::refuse(const SheetInputs& inputs, std::string_view what) {
    const std::string message = messages::atLine(m_reader.line(), what);
    report(message);
    appendCsvRow(m_out.data(), inputs, nullptr, message);
}

void Batch::readHeader() {
    bool named = false;
    for (std::size_t i = 0; i < m_reader.size(); ++i)
        named = named || columnFromName(trimBlanks(m_reader.cell(i)));
    if (!named) {
        m_headerless = true;
        for (std::size_t i = 0; i < kColumnCount; ++i)
            m_columns[i] = i;
        report(messages::atLine(m_reader.line(), messages::noHeader()));
        processRecord();
        return;
    }
    const long line = m_reader.line();
    if (!m_reader.error().empty())
        report(messages::atLine(line, m_reader.error()));
    m_headerCells = m_reader.size();
    std::size_t reported = 0;
    std::size_t moreUnknown = 0;
    std::size_t moreRepeated = 0;
    for (std::size_t i = 0; i < m_reader.size(); ++i) {
        const std::string_view name = trimBlanks(m_reader.cell(i));
        const auto column = columnFromName(name);
        if (column && m_columns[*column] == kAbsent) {
            m_columns[*column] = i;
            continue;
        }
        if (reported == kReportedColumns) {
            ++(column ? moreRepeated : moreUnknown);
            continue;
        }
        ++reported;
        const std::string_view shown = isValidUtf8(name) ? name : std::string_view("?");
        report(messages::atLine(line, column ? messages::repeatedColumn(shown)
                                             : messages::unknownColumn(shown)));
    }
    if (moreUnknown > 0 || moreRepeated > 0)
        report(messages::atLine(line, messages::moreColumnsIgnored(moreUnknown, moreRepeated)));
    for (Column required : {Diameter, Pitch}) {
        if (m_columns[required] == kAbsent && m_missingColumn.empty())
            m_missingColumn = kColumnNames[required];
    }
}

std::string_view Batch::input(Column column, std::string_view absent) const {
    const std::size_t i = m_columns[column];
    if (i == kAbsent || (m_headerless && i >= m_reader.size()))
        return absent;
    return i < m_reader.size() ? m_reader.cell(i) : std::string_view();
}

SheetInputs Batch::inputs() const {
    return SheetInputs{input(Diameter, ""), input(Pitch, ""), input(Grade, kDefaultGrade),
                       input(PositionColumn, kDefaultPosition), input(Wire, m_defaultWire)};
}

void Batch::processRecord() {
    const std::size_t cells = m_reader.size();
    SheetInputs given = inputs();

    if (!m_reader.error().empty())
        return refuse(given, m_reader.error());
    if (m_headerless && (cells < kFewestCells || cells > kColumnCount))
        return refuse(given, messages::headerlessCellCount(cells, kFewestCells, kColumnCount));
    if (!m_headerless && cells != m_headerCells)
        return refuse(given, messages::cellCount(cells, m_headerCells));
    for (std::size_t i = 0; i < cells; ++i) {
        if (!isValidUtf8(m_reader.cell(i)))
            return refuse(SheetInputs{}, messages::kNotUtf8);
    }
    if (!m_missingColumn.empty())
        return refuse(given, messages::missingColumn(m_missingColumn));
    const auto position = positionFromText(given.position);
    if (!position)
        return refuse(given, messages::unknownPosition(given.position));

    given.wire = chosenWire(given.wire, given.pitch);
    threadcalc::MemorySheet sheet;
    enterInputs(sheet, given, *position);
    const auto result = threadcalc::calculate(sheet).message;
    if (result)
        m_anyMessage = true;
    appendCsvRow(m_out.data(), given, &sheet,
                 result ? threadcalc::messageText(*result) : std::string_view());
}

int Batch::run() {
    appendCsvHeader(m_out.data());
    bool found = false;
    while (!found && m_reader.next())
        found = !m_reader.blank();
    if (!found) {
        if (m_reader.failed())
            report(std::string(messages::kReadingFailed));
        else
            report(messages::atLine(1, messages::emptyInput()));
    } else {
        readHeader();
        while (m_reader.next()) {
            if (m_reader.blank())
                continue;
            processRecord();
            m_out.flushIfFull();
        }
        if (m_reader.failed())
            report(messages::atLine(m_reader.line(), messages::kReadingFailed));
    }
    if (!m_out.flush()) {
        messages::writeError(m_err, messages::kWritingFailed);
        return 1;
    }
    return m_anyMessage ? 1 : 0;
}

} // namespace

int runBatch(std::FILE* in, std::FILE* out, std::FILE* err, std::string_view defaultWire) {
    Batch batch(in, out, err, defaultWire);
    return batch.run();
}

} // namespace threadsheet
