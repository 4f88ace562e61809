#include "cli/batch.h"

#include "calc/exit_status.h"
#include "calc/measurement_setup.h"
#include "calc/output_table.h"
#include "cli/columns.h"
#include "cli/csv.h"
#include "cli/formats.h"
#include "cli/messages.h"
#include "cli/output_buffer.h"
#include "report/utf8.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <variant>

namespace threadsheet {

namespace {

// The input columns: first the five of the calculation, in the order a row without a header gives
// them, then the optional measurements of the gauges and their uncertainty, which only a header
// can name.
enum Column : std::size_t {
    Diameter,
    Pitch,
    Grade,
    PositionColumn,
    Wire,
    kFirstMeasurement,
    Uncertainty = kFirstMeasurement + kMeasurementColumns.size(),
    kFirstSetupInput,
    kColumnCount = kFirstSetupInput + threadcalc::kSetupInputCount
};

constexpr std::array<std::string_view, kColumnCount> columnNames() {
    std::array<std::string_view, kColumnCount> names{};
    for (std::size_t i = 0; i < kFirstMeasurement; ++i)
        names[i] = threadcalc::kInputLegend[i].name;
    for (std::size_t i = 0; i < kMeasurementColumns.size(); ++i)
        names[kFirstMeasurement + i] = kMeasurementColumns[i].spec.name;
    names[Uncertainty] = kUncertaintyColumn.name;
    for (threadcalc::SetupInput input : threadcalc::kSetupInputs)
        names[kFirstSetupInput + static_cast<std::size_t>(input)] =
            threadcalc::setupInputName(input);
    return names;
}
constexpr std::array<std::string_view, kColumnCount> kColumnNames = columnNames();
static_assert(kColumnNames[Diameter] == "diameter" && kColumnNames[Pitch] == "pitch" &&
                  kColumnNames[Grade] == "grade" && kColumnNames[PositionColumn] == "position" &&
                  kColumnNames[Wire] == "wire",
              "the legend lists the inputs in the order of a row without a header");
constexpr std::size_t kAbsent = static_cast<std::size_t>(-1);

// Without a header a row gives the diameter and the pitch, then optionally the rest of the five in
// order.
constexpr std::size_t kFewestCells = 2;
constexpr std::size_t kMostCells = kFirstMeasurement;

bool sameNameIgnoringCase(std::string_view text, std::string_view name) {
    if (text.size() != name.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != name[i])
            return false;
    }
    return true;
}

// The column a header cell names: its text without the blanks around it, in any case.
std::optional<Column> columnFromName(std::string_view cell) {
    const std::string_view name = trimBlanks(cell);
    for (std::size_t i = 0; i < kColumnCount; ++i) {
        if (sameNameIgnoringCase(name, kColumnNames[i]))
            return static_cast<Column>(i);
    }
    return std::nullopt;
}

// A header with many unknown or repeated names gets a line for each of the first of them and then
// one line that counts the rest, so that a header of millions of cells cannot flood the errors.
constexpr std::size_t kReportedColumns = 10;

class Batch {
public:
    Batch(std::FILE* in, std::FILE* out, std::FILE* err, const BatchOptions& options)
        : m_reader(in), m_out(out), m_err(err), m_defaultWire(options.defaultWire),
          m_defaultWireGiven(options.defaultWireGiven), m_defaultRule(options.defaultRule),
          m_uncertaintyGiven(options.uncertaintyGiven), m_defaultSetup(options.defaultSetup) {
        m_columns.fill(kAbsent);
        m_outcome.failOnReject = options.failOnReject;
    }

    int run();

private:
    void readHeader();
    // The output's header, once, before the first row: with the evaluation columns when the
    // options or the input's header give a measurement setup.
    void writeHeader();
    void processRecord();
    std::string_view input(Column column, std::string_view absent) const;
    InputCells inputCells() const;
    // The measurements of the row's gauges, or the problem when a gauge has two.
    std::optional<std::string> readMeasurements(GaugeMeasurements& measurements) const;
    // The row gives a wire of its own in a cell that is not blank, or takes a stated default.
    bool statesWire() const;
    // The row's rule; nothing when its uncertainty cell is no uncertainty.
    std::optional<threadcalc::DecisionRule> decisionRule() const;
    // The row's setup under the U the user gave for it, or the problem in words.
    std::variant<threadcalc::MeasurementSetup, std::string>
    setup(const threadcalc::DecisionRule& rule);
    // The setup, or the problem of its certified wire against the row's wire.
    std::variant<threadcalc::MeasurementSetup, std::string>
    withCheckedWire(const threadcalc::MeasurementSetup& setup) const;

    // A remark about the input that is no row's result: on the error stream only.
    void remark(const std::string& message);
    // Refuses the current row with a message naming its line, on the error stream and in the
    // row's message cell.
    void refuse(const InputCells& cells, std::string_view what);

    CsvReader m_reader;
    OutputBuffer m_out;
    std::FILE* m_err;
    std::string_view m_defaultWire;
    bool m_defaultWireGiven;
    threadcalc::DecisionRule m_defaultRule;
    bool m_uncertaintyGiven;
    threadcalc::SetupTexts m_defaultSetup;

    std::array<std::size_t, kColumnCount> m_columns{}; // cell index of each column, or kAbsent
    bool m_headerless = false;
    std::size_t m_headerCells = 0;
    std::string m_headerRefusal; // why every row is refused: a missing column, a header too wide

    threadcalc::ProgramOutcome m_outcome; // failOnReject from the options
    GaugeMeasurements m_measurements;
    ThreadInputs m_inputs; // reused from row to row, as the run is
    SheetRun m_run;
    bool m_evaluated = false;
    bool m_headerWritten = false;
    // The setup of rows without setup cells of their own, read once, with the U it was read for.
    std::optional<threadcalc::MeasurementSetup> m_sharedSetup;
    std::optional<double> m_sharedU;
};

void Batch::writeHeader() {
    if (m_headerWritten)
        return;
    m_headerWritten = true;
    m_evaluated =
        std::ranges::any_of(m_defaultSetup, [](const auto& text) { return text.has_value(); });
    for (std::size_t i = 0; i < threadcalc::kSetupInputCount; ++i)
        m_evaluated = m_evaluated || m_columns[kFirstSetupInput + i] != kAbsent;
    appendCsvHeader(m_out.data(), m_evaluated);
}

void Batch::remark(const std::string& message) {
    messages::writeError(m_err, message);
}

void Batch::refuse(const InputCells& cells, std::string_view what) {
    const std::string message = messages::atLine(m_reader.line(), what);
    m_outcome.stopped = true;
    messages::writeError(m_err, message);
    appendRefusedCsvRow(m_out.data(), cells, message, m_evaluated);
}

void Batch::readHeader() {
    const long line = m_reader.line();
    if (m_reader.size() > CsvReader::kKeptCells) {
        // The names beyond the kept cells are lost, so no column can be trusted.
        m_headerRefusal = messages::headerTooWide(CsvReader::kKeptCells);
        remark(messages::atLine(line, m_headerRefusal));
        return;
    }
    bool named = false;
    for (std::size_t i = 0; i < m_reader.size(); ++i)
        named = named || columnFromName(m_reader.cell(i));
    if (!named) {
        m_headerless = true;
        for (std::size_t i = 0; i < kMostCells; ++i)
            m_columns[i] = i;
        remark(messages::atLine(line, messages::noHeader()));
        writeHeader();
        processRecord();
        return;
    }
    if (!m_reader.error().empty())
        remark(messages::atLine(line, m_reader.error()));
    if (m_reader.cellTooLong())
        remark(messages::atLine(line, messages::cellTooLong(CsvReader::kKeptBytes)));
    m_headerCells = m_reader.size();
    std::size_t reported = 0;
    std::size_t moreUnknown = 0;
    std::size_t moreRepeated = 0;
    for (std::size_t i = 0; i < m_reader.size(); ++i) {
        const auto column = columnFromName(m_reader.cell(i));
        if (column && m_columns[*column] == kAbsent) {
            m_columns[*column] = i;
            continue;
        }
        if (reported == kReportedColumns) {
            ++(column ? moreRepeated : moreUnknown);
            continue;
        }
        ++reported;
        const std::string_view name = trimBlanks(m_reader.cell(i));
        remark(messages::atLine(line, column ? messages::repeatedColumn(name)
                                             : messages::unknownColumn(name)));
    }
    if (moreUnknown > 0 || moreRepeated > 0)
        remark(messages::atLine(line, messages::moreColumnsIgnored(moreUnknown, moreRepeated)));
    for (Column required : {Diameter, Pitch}) {
        if (m_columns[required] == kAbsent && m_headerRefusal.empty())
            m_headerRefusal = messages::missingColumn(kColumnNames[required]);
    }
}

std::string_view Batch::input(Column column, std::string_view absent) const {
    const std::size_t i = m_columns[column];
    if (i == kAbsent || (m_headerless && i >= m_reader.size()))
        return absent;
    return m_reader.cell(i);
}

InputCells Batch::inputCells() const {
    return {input(Diameter, ""), input(Pitch, ""), input(Grade, kDefaultGrade),
            input(PositionColumn, kDefaultPosition), input(Wire, m_defaultWire)};
}

std::optional<std::string> Batch::readMeasurements(GaugeMeasurements& measurements) const {
    MeasurementTexts texts;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string_view text = input(static_cast<Column>(kFirstMeasurement + i), "");
        // An empty cell, or one of blanks only, means the gauge was not measured.
        if (!trimBlanks(text).empty())
            texts[i] = {text};
    }
    if (const auto two = pairMeasurements(texts, measurements))
        return messages::twoMeasurements(kMeasurementColumns[two->first].spec.name,
                                         kMeasurementColumns[two->second].spec.name);
    return std::nullopt;
}

bool Batch::statesWire() const {
    const std::size_t i = m_columns[Wire];
    if (i == kAbsent || (m_headerless && i >= m_reader.size()))
        return m_defaultWireGiven;
    return !trimBlanks(m_reader.cell(i)).empty();
}

std::optional<threadcalc::DecisionRule> Batch::decisionRule() const {
    const std::string_view text = input(Uncertainty, "");
    if (trimBlanks(text).empty())
        return m_defaultRule;
    return threadcalc::decisionRuleFromText(text);
}

std::variant<threadcalc::MeasurementSetup, std::string>
Batch::setup(const threadcalc::DecisionRule& rule) {
    threadcalc::SetupTexts texts = m_defaultSetup;
    std::array<bool, threadcalc::kSetupInputCount> own{};
    for (std::size_t i = 0; i < threadcalc::kSetupInputCount; ++i) {
        const std::string_view cell = input(static_cast<Column>(kFirstSetupInput + i), "");
        own[i] = !trimBlanks(cell).empty();
        if (own[i])
            texts[i] = cell;
    }
    // Budget options serve the rows that have an instrument uncertainty; a row without one
    // simply has no budget, unless it gives budget cells of its own.
    constexpr auto instrument = static_cast<std::size_t>(threadcalc::SetupInput::InstrumentU);
    if (!texts[instrument]) {
        for (threadcalc::SetupInput budgetInput : threadcalc::kBudgetOnlyInputs) {
            const auto i = static_cast<std::size_t>(budgetInput);
            if (!own[i])
                texts[i].reset();
        }
    }
    const bool userU = m_uncertaintyGiven || !trimBlanks(input(Uncertainty, "")).empty();
    const std::optional<double> givenU = userU ? std::optional(rule.U) : std::nullopt;
    // Rows that give no setup of their own share the one read from the options.
    const bool ownSetup = std::ranges::any_of(own, [](bool given) { return given; });
    if (!ownSetup && m_sharedSetup && m_sharedU == givenU)
        return withCheckedWire(*m_sharedSetup);
    auto setup = threadcalc::readSetup(texts, givenU);
    if (const auto* problem = std::get_if<threadcalc::SetupProblem>(&setup))
        return threadcalc::setupProblemText(*problem, threadcalc::InputNaming::Column);
    auto& read = std::get<threadcalc::MeasurementSetup>(setup);
    if (!ownSetup) {
        m_sharedSetup = read;
        m_sharedU = givenU;
    }
    return withCheckedWire(read);
}

std::variant<threadcalc::MeasurementSetup, std::string>
Batch::withCheckedWire(const threadcalc::MeasurementSetup& setup) const {
    if (const auto problem = certifiedWireProblem(m_inputs, setup))
        return threadcalc::setupProblemText(*problem, threadcalc::InputNaming::Column);
    return setup;
}

void Batch::processRecord() {
    const std::size_t cells = m_reader.size();
    // Cells that were cut or are no UTF-8 text are not echoed at all: the row shows empty inputs.
    if (m_reader.cellTooLong())
        return refuse(InputCells{}, messages::cellTooLong(CsvReader::kKeptBytes));
    for (std::size_t i = 0; i < cells && i < CsvReader::kKeptCells; ++i) {
        if (!threadreport::isValidUtf8(m_reader.cell(i)))
            return refuse(InputCells{}, messages::kNotUtf8);
    }
    const InputCells given = inputCells();
    if (!m_reader.error().empty())
        return refuse(given, m_reader.error());
    if (m_headerless && (cells < kFewestCells || cells > kMostCells))
        return refuse(given, messages::headerlessCellCount(cells, kFewestCells, kMostCells));
    if (!m_headerRefusal.empty() && m_headerCells == 0)
        return refuse(InputCells{}, m_headerRefusal);
    if (!m_headerless && cells != m_headerCells)
        return refuse(given, messages::cellCount(cells, m_headerCells));
    if (!m_headerRefusal.empty())
        return refuse(given, m_headerRefusal);
    const auto position = positionFromText(given[PositionColumn]);
    if (!position)
        return refuse(given, messages::unknownPosition(given[PositionColumn]));

    if (auto problem = readMeasurements(m_measurements))
        return refuse(given, *problem);
    const bool fromM = std::ranges::any_of(m_measurements, [](const auto& measurement) {
        return measurement && measurement->as == threadcalc::MeasuredAs::ThreeWire;
    });
    if (fromM && !statesWire())
        return refuse(given, messages::kRowWireForThreeWire);
    const auto rule = decisionRule();
    if (!rule)
        return refuse(given, threadcalc::uncertaintyRefusal(input(Uncertainty, "")));

    m_inputs.diameter = given[Diameter];
    m_inputs.pitch = given[Pitch];
    m_inputs.grade = given[Grade];
    m_inputs.position = *position;
    m_inputs.wire = given[Wire];
    auto setup = this->setup(*rule);
    if (const auto* problem = std::get_if<std::string>(&setup))
        return refuse(given, *problem);
    runSheet(m_run, m_inputs, m_measurements, std::get<threadcalc::MeasurementSetup>(setup));
    m_outcome.stopped = m_outcome.stopped || m_run.stopped();
    m_outcome.gaugeRejected = m_outcome.gaugeRejected || m_run.gaugeRejected();
    appendCsvRow(m_out.data(), m_run, m_evaluated);
}

int Batch::run() {
    // Rows read from a slow pipe go out as soon as they are made, not when a block has gathered.
    // The header waits for the input's header, which may name setup columns.
    m_reader.setBeforeWait([this] {
        if (m_headerWritten)
            m_out.flush();
    });
    bool found = false;
    while (!found && m_reader.next())
        found = !m_reader.blank();
    bool writing = true;
    if (found) {
        readHeader();
        writeHeader();
        while (writing && m_reader.next()) {
            if (m_reader.blank())
                continue;
            processRecord();
            writing = m_out.flushIfFull();
        }
    }
    writeHeader();
    if (writing)
        writing = m_out.flush();
    if (!writing) {
        messages::writeError(m_err, messages::kWritingFailed);
        m_outcome.ioFailed = true;
    } else if (m_reader.failed()) {
        remark(found ? messages::atLine(m_reader.line(), messages::kReadingFailed)
                     : std::string(messages::kReadingFailed));
        m_outcome.ioFailed = true;
    } else if (!found) {
        remark(messages::atLine(1, messages::emptyInput()));
    }
    return threadcalc::exitStatus(m_outcome);
}

} // namespace

int runBatch(std::FILE* in, std::FILE* out, std::FILE* err, const BatchOptions& options) {
    Batch batch(in, out, err, options);
    return batch.run();
}

} // namespace threadsheet
