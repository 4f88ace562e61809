/*
 * Judges both ends of a plug gauge against the limits of a completed run. The typed text of each
 * end is split into readings, each reading is inspected on its own, and the results are reduced to
 * a mean, the two extremes and one verdict. A reading that cannot be judged withholds all of these
 * for its gauge, while the other gauge is still judged.
 */
#include "app/gauge_judgement.h"

#include "number_text/number_text.h"

#include <algorithm>

namespace threadcalc {

namespace {

// The readings of a box: its lines, each of which may hold several readings separated by ';'.
std::vector<std::string> readingTexts(std::string_view text) {
    std::vector<std::string> readings;
    std::size_t start = 0;
    // Equality lets a start at the very end through, where substr gives an empty view that is
    // dropped: "9.1;;9.2" with a final line break gives two readings.
    while (start <= text.size()) {
        std::size_t end = text.find_first_of(";\n", start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view reading = trimBlanks(text.substr(start, end - start));
        if (!reading.empty())
            readings.emplace_back(reading);
        start = end + 1;
    }
    return readings;
}

// Lower is worse; judgeGauge keeps the verdict with the lowest rank.
constexpr int severity(Verdict verdict) {
    switch (verdict) {
    case Verdict::Oversize:
        return 0;
    case Verdict::WornOut:
        return 1;
    case Verdict::WornUsable:
        return 2;
    case Verdict::New:
        return 3;
    }
    return 3;
}

GaugeJudgement judgeGauge(const CompletedRun& run, Gauge gauge, const GaugeEntry& entry) {
    GaugeJudgement judgement;
    const auto limits = gaugeLimits(run.sheet, gauge);
    // Without limits the judgement stays empty and carries no message.
    if (!limits)
        return judgement;
    judgement.pitchDiameterLimits = LimitRow{limits->max, limits->min, limits->wear};
    const std::vector<std::string> texts = readingTexts(entry.readings);
    if (texts.empty()) {
        judgement.message = std::string(kEnterMeasurement);
        return judgement;
    }
    std::optional<Verdict> verdict;
    double sum = 0;
    for (const std::string& text : texts) {
        const auto inspection =
            inspectGauge(run.sheet, {gauge, entry.as, text}, run.warning.has_value());
        if (!inspection || !inspection->verdict) {
            // The rows gathered so far give way to all the typed texts without pitch diameters, so
            // no partial result stands beside the message. The limits set above remain.
            judgement.readings.clear();
            for (const std::string& t : texts)
                judgement.readings.push_back({t, {}});
            judgement.message = std::string(kEnterMeasurement);
            return judgement;
        }
        judgement.readings.push_back({text, inspection->pitchDiameter});
        sum += textToNumber(inspection->pitchDiameter).value_or(0);
        // The worst reading decides: New, WornOut and WornUsable rank 3, 1 and 2, so the gauge
        // ends as WornOut.
        if (!verdict || severity(*inspection->verdict) < severity(*verdict))
            verdict = inspection->verdict;
    }
    const auto byValue = [](const ReadingRow& a, const ReadingRow& b) {
        return textToNumber(a.pitchDiameter) < textToNumber(b.pitchDiameter);
    };
    // Here texts is not empty and each text has added one row, so the division has a divisor and
    // the searches below have an element to return.
    judgement.mean = applyPattern(sum / static_cast<double>(texts.size()), Pattern::TenThousands);
    judgement.smallest =
        std::min_element(judgement.readings.begin(), judgement.readings.end(), byValue)
            ->pitchDiameter;
    judgement.largest =
        std::max_element(judgement.readings.begin(), judgement.readings.end(), byValue)
            ->pitchDiameter;
    judgement.verdict = verdict;
    return judgement;
}

} // namespace

Judgement judgeRun(const CompletedRun& run, const GaugeEntry& go, const GaugeEntry& notGo,
                   std::string_view uncertainty) {
    Judgement judgement;
    judgement.go = judgeGauge(run, Gauge::Go, go);
    judgement.notGo = judgeGauge(run, Gauge::NotGo, notGo);
    judgement.rule = trimBlanks(uncertainty).empty() ? "简单判定" : "保护带判定";
    return judgement;
}

} // namespace threadcalc
