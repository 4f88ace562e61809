/*
 * Selects rows of kSeries by diameter, classifies a thread against them and lists the threads of a
 * run. seriesRows returns a view into the table, which seriesThreads can expand into one entry per
 * chosen pitch. The searches depend on the rows rising by diameter, without duplicates.
 */
#include "tables/iso261_series.h"

#include <algorithm>

namespace threadcalc {

std::span<const SeriesRow> seriesRows(double minD, double maxD) {
    const auto first = std::find_if(kSeries.begin(), kSeries.end(),
                                    [minD](const SeriesRow& row) { return row.d >= minD; });
    // Searching on from first keeps the range valid: with minD above maxD both iterators meet and
    // the span is empty.
    const auto last =
        std::find_if(first, kSeries.end(), [maxD](const SeriesRow& row) { return row.d > maxD; });
    return {first, last};
}

StandardKind standardKind(double d, double P) {
    for (const SeriesRow& row : kSeries) {
        if (row.d != d)
            continue;
        if (row.coarse && *row.coarse == P)
            return StandardKind::Coarse;
        for (const FinePitch& fine : row.fine) {
            if (fine.P == P)
                return StandardKind::Fine;
        }
        // The diameter occurs once, so the search can stop: 30 x 3 has already returned Fine,
        // while 30 x 2.5 ends here.
        return StandardKind::None;
    }
    return StandardKind::None;
}

std::string_view standardText(StandardKind kind) {
    switch (kind) {
    case StandardKind::Coarse:
        return "coarse";
    case StandardKind::Fine:
        return "fine";
    case StandardKind::None:
        return "";
    }
    return "";
}

std::vector<SeriesThread> seriesThreads(std::span<const SeriesRow> rows, Series series) {
    std::vector<SeriesThread> threads;
    for (const SeriesRow& row : rows) {
        if (series != Series::Fine && row.coarse)
            threads.push_back({row.d, *row.coarse, StandardKind::Coarse});
        if (series != Series::Coarse) {
            for (const FinePitch& fine : row.fine)
                threads.push_back({row.d, fine.P, StandardKind::Fine});
        }
    }
    return threads;
}

} // namespace threadcalc
