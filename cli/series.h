#pragma once

// The series mode of thread-sheet: one calculation for every thread of the ISO 261 table in a
// range of nominal diameters, each on a fresh sheet, in the table's order.

#include "calc/fields.h"
#include "cli/formats.h"
#include "tables/iso261_series.h"

#include <array>
#include <cstdio>
#include <optional>
#include <string_view>
#include <utility>

namespace threadsheet {

// The series by their names on the command line.
inline constexpr std::array<std::pair<std::string_view, threadcalc::Series>, 3> kSeriesNames = {{
    {"coarse", threadcalc::Series::Coarse},
    {"fine", threadcalc::Series::Fine},
    {"all", threadcalc::Series::All},
}};

// The series named "coarse", "fine" or "all"; nothing for any other text.
std::optional<threadcalc::Series> seriesFromText(std::string_view text);

struct SeriesRequest {
    threadcalc::Series series = threadcalc::Series::All;
    double minD = 0.0; // the range of nominal diameters in mm, both ends included
    double maxD = 0.0;
    std::string_view grade;
    threadcalc::Position position = threadcalc::Position::H;
    std::string_view wire; // a wire text, or "auto" for the automatic choice of each pitch
    OutputFormat format = OutputFormat::Text;
};

// Calculates the series and writes it: CSV in the batch layout, a JSON array of the single-run
// objects, or a summary table as text. Gives the exit status (ExitStatus): kCompleted when every
// run completed (also when the range holds no thread), kStopped when any run stopped with a
// message, kIoFailure when writing failed, which ends the series at once.
int runSeries(const SeriesRequest& request, std::FILE* out, std::FILE* err);

} // namespace threadsheet
