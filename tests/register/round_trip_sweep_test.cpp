// Registers filled from a fixed seed with gauges across the thread table and inspections around
// every limit, under every kind of setup the register takes: whatever it stored, its CSV export
// imports into an empty register with nothing refused and exports again byte for byte.

#include "register_fixture.h"

#include "calc/inspection_messages.h"
#include "calc/three_wire.h"
#include "number_text/number_text.h"
#include "register/error.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace threadregister::test {
namespace {

using threadcalc::SetupInput;

// Small and large diameters, fine and coarse pitches.
const Thread kThreads[] = {
    {"1.6", "0.35", "", ""}, {"3", "0.5", "", ""},  {"6", "1", "", ""},   {"10", "1.5", "", ""},
    {"10", "1.25", "", ""},  {"16", "1.5", "", ""}, {"24", "3", "", ""},  {"48", "5", "", ""},
    {"64", "6", "", ""},     {"100", "3", "", ""},  {"180", "4", "", ""},
};

std::string fourDecimals(double value) {
    return threadcalc::applyPattern(value, threadcalc::Pattern::TenThousands);
}

double numberOf(const std::string& text) {
    return threadcalc::textToNumber(text).value_or(0.0);
}

class RoundTripSweep : public RegisterTest {
protected:
    std::mt19937 random{20270103};

    template <typename T, std::size_t N> const T& pick(const T (&list)[N]) {
        return list[random() % N];
    }
    bool chance(unsigned percent) { return random() % 100 < percent; }

    // A wire standard certified under the measuring force or at zero force, for wires of this
    // nominal size; its id.
    std::string wireStandard(const std::string& nominal, bool zeroForce) {
        const std::string id = "W-" + nominal + (zeroForce ? "-Z" : "-F");
        if (m_standards.insert(id).second) {
            // Certified up to the tolerance from the nominal size.
            const double offset = pick({-0.01, -0.0004, 0.0, 0.0003, 0.01});
            store->addStandard({id, "wire", nominal, fourDecimals(numberOf(nominal) + offset),
                                "0.0005", "", "", zeroForce ? "zero-force" : "functional",
                                zeroForce ? pick(kForces) : "", "C-" + id, "2025-06-01",
                                "2027-06-01", ""});
        }
        return id;
    }

    // The readings of one inspection near E of the gauge: pitch diameters themselves, or the M
    // over the gauge's wire that gives them.
    std::string readingsNear(double E, const GaugeRecord& gauge, MeasuredAs as) {
        const int count = 1 + static_cast<int>(random() % 3);
        std::string readings;
        for (int i = 0; i < count; ++i) {
            const double e = E + static_cast<double>(static_cast<int>(random() % 3) - 1) * 1e-4;
            const double value = as == MeasuredAs::PitchDiameter
                                     ? e
                                     : threadcalc::threeWireValue(e, numberOf(gauge.thread.pitch),
                                                                  numberOf(gauge.wire));
            readings += (i == 0 ? "" : ";") + fourDecimals(value);
        }
        return readings;
    }

    // Gauges and their inspections, retirements and approvals, from the seed.
    void fill();

    static constexpr const char* kForces[] = {"0.5", "1.5", "3", "10", "50"};
    std::set<std::string> m_standards;
};

void RoundTripSweep::fill() {
    store->addStandard({"LMM-01", "instrument", "", "", "0.0006", "", "0.0001", "", "", "C-9",
                        "2025-12-01", "2027-12-01", ""});
    // Past its date for the inspections from March on.
    store->addStandard({"LMM-02", "instrument", "", "", "0.0008", "", "0.0001", "", "", "C-10",
                        "2025-03-01", "2026-03-01", ""});

    const char* const grades[] = {"4", "5", "6", "7", "8"};
    const char* const positions[] = {"H", "G"};
    const char* const kinds[] = {"GO", "NOT GO"};
    const char* const rules[] = {"simple", "guarded", "non-binary", "non-binary"};
    const char* const materials[] = {"steel", "carbide"};
    // Steps from a limit, mm: on it, a digit either side, and further.
    const double steps[] = {0.0, 1e-4, -1e-4, 6e-4, -6e-4, 0.003, -0.003, 0.02, -0.02};
    const double near[] = {1e-4, -1e-4, 3e-4, -3e-4};

    std::set<std::string_view> verdicts;
    std::vector<std::string> certificates;
    for (int g = 0; g < 60; ++g) {
        // The lab gives certificate numbers from the second third of the gauges on, first
        // without a prefix, then with one.
        if (g == 20)
            store->setLab({"某市计量检定站", "", "", false});
        if (g == 40)
            store->setLab({"某市计量检定站", "某市某路 1 号", "TC", false});
        Thread thread = pick(kThreads);
        thread.grade = pick(grades);
        thread.position = pick(positions);
        const std::string id = "S-" + std::to_string(g);
        GaugeRecord gauge;
        try {
            // The wire chosen for the pitch, none, or one given, which may not fit the pitch.
            const std::string wire = pick({"auto", "auto", "auto", "", "0.866", "1.732", "0.572"});
            gauge = store->addGauge({id, thread, pick(kinds), wire, chance(50) ? "6" : "", ""});
        } catch (const RegisterError&) {
            continue; // a grade the tables hold no tolerance for at this pitch
        }
        // The gauge's E limits, from an inspection by pitch diameter near its nominal E.
        const double d2 = numberOf(thread.diameter) - 0.649519 * numberOf(thread.pitch);
        NewInspection probe;
        probe.gaugeId = id;
        probe.date = "2026-01-05";
        probe.as = MeasuredAs::PitchDiameter;
        probe.readings = fourDecimals(d2);
        const InspectionRecord first = store->addInspection(probe);
        verdicts.insert(threadcalc::verdictCode(first.verdict));
        const std::array<double, 3> limits = {
            numberOf(first.limits.max), numberOf(first.limits.min), numberOf(first.limits.wear)};
        std::vector<InspectionRecord> kept{first};

        const int inspections = 3 + static_cast<int>(random() % 5);
        for (int n = 0; n < inspections; ++n) {
            NewInspection inspection;
            inspection.gaugeId = id;
            inspection.date = "2026-" + std::string(n < 9 ? "0" : "") + std::to_string(n + 1) +
                              "-1" + std::to_string(random() % 10);
            const bool byM = !gauge.wire.empty() && chance(70);
            inspection.as = byM ? MeasuredAs::ThreeWire : MeasuredAs::PitchDiameter;
            const unsigned given = random() % 7;
            // Under the user's U, within it of a limit, where the verdicts of an uncertainty lie.
            const double E = limits[random() % 3] + (given == 1 ? pick(near) : pick(steps));
            if (byM && chance(15)) {
                // Another wire than the gauge's, or one that cannot measure this thread.
                inspection.wire = chance(50) ? "auto" : "0.5";
            }
            inspection.readings = readingsNear(E, gauge, inspection.as);
            auto setup = [&](SetupInput input, std::string text) {
                inspection.setup[static_cast<std::size_t>(input)] = std::move(text);
            };
            switch (given) {
            case 0: // as the register judges by itself
                break;
            case 1: // the user's U under a rule
                inspection.uncertainty = pick({"0.0005", "0.001", "0.0021"});
                if (chance(70))
                    setup(SetupInput::Decision, pick(rules));
                break;
            case 2: { // a wire of its own, up to 0.01 mm from the nominal one
                const double w = numberOf(gauge.wire);
                if (byM)
                    setup(SetupInput::WireDiameter,
                          fourDecimals(w + pick({-0.01, 0.01, 0.0004, -0.0003})));
                break;
            }
            case 3: // wires certified at zero force, under a force up to 50 N
                setup(SetupInput::WireConvention, "zero-force");
                setup(SetupInput::Force, pick(kForces));
                setup(SetupInput::WireMaterial, pick(materials));
                setup(SetupInput::GaugeMaterial, pick(materials));
                break;
            case 4: // a budget
                setup(SetupInput::InstrumentU, "0.0006");
                if (chance(50))
                    setup(SetupInput::PitchU, "0.002");
                if (chance(50))
                    setup(SetupInput::Decision, pick(rules));
                break;
            default: { // standards, one of them perhaps past its date
                if (byM)
                    inspection.standards.push_back(wireStandard(gauge.wire, chance(50)));
                inspection.standards.push_back(chance(70) ? "LMM-01" : "LMM-02");
                if (chance(40))
                    setup(SetupInput::Decision, pick(rules));
                break;
            }
            }
            if (chance(20)) // the user's U beside whatever else was given
                inspection.uncertainty = pick({"0.0004", "0.0013"});
            if (chance(15) && kept.size() > 1) {
                // A correction of a record in force, on its date.
                const InspectionRecord& corrected = kept[random() % kept.size()];
                if (!corrected.supersededBy) {
                    inspection.supersedes = corrected.number;
                    inspection.date = corrected.date;
                    inspection.note = "更正";
                }
            }
            if (chance(30))
                inspection.certificate = {"某机械厂", "量具厂", "S-" + std::to_string(n),
                                          "完好",     "50",     "李四"};
            try {
                InspectionRecord record = store->addInspection(inspection);
                verdicts.insert(threadcalc::verdictCode(record.verdict));
                if (record.certificateNumber)
                    certificates.push_back(*record.certificateNumber);
                if (inspection.supersedes)
                    for (InspectionRecord& earlier : kept)
                        if (earlier.number == *inspection.supersedes)
                            earlier.supersededBy = record.number;
                kept.push_back(std::move(record));
            } catch (const RegisterError& e) {
                // Inputs the register refuses are no part of what it exports.
            }
        }
        if (chance(20))
            store->retire(id, "2026-12-20", "磨损报废");
    }
    for (std::size_t i = 0; i < certificates.size(); i += 2)
        store->approve(certificates[i], "王五", "2026-12-28");

    // The sweep reaches every verdict, and certificates.
    for (const threadcalc::Verdict verdict : threadcalc::kVerdicts)
        EXPECT_TRUE(verdicts.contains(threadcalc::verdictCode(verdict)))
            << threadcalc::verdictCode(verdict);
    EXPECT_FALSE(certificates.empty());
}

TEST_P(RoundTripSweep, WhatTheRegisterStoredExportsAndImportsBackByteForByte) {
    fill();

    for (const bool bom : {false, true}) {
        SCOPED_TRACE(bom ? "with --bom" : "without --bom");
        std::vector<std::string> arguments{"export", "--format", "csv"};
        if (bom)
            arguments.push_back("--bom");
        const ProgramRun exported = runRegister(arguments);

        ASSERT_EQ(exported.status, 0) << exported.err;
        const std::string file = folder.path() + "/sweep.csv";
        std::ofstream(file, std::ios::binary) << exported.out;

        const TemporaryFolder otherFolder;
        const Location other = freshRegister(otherFolder, backend());
        const ProgramRun imported =
            runThreadSheet({"register", "import", file, "--register", other.target});
        ASSERT_EQ(imported.status, 0) << imported.err;
        arguments.insert(arguments.begin(), "register");
        arguments.insert(arguments.end(), {"--register", other.target});
        const ProgramRun again = runThreadSheet(arguments);
        EXPECT_EQ(again.out, exported.out);
    }
}

// What a record keeps but its certificate, with the register's numbers replaced by the record's
// place in its gauge's history: what a history's CSV, which carries no certificate, brings back.
struct Kept {
    std::size_t place;
    std::optional<std::size_t> supersedes;
    std::string date;
    MeasuredAs as;
    std::vector<std::string> readings;
    std::string wire;
    std::vector<std::string> pitchDiameters;
    std::string_view verdict;
    threadcalc::DecisionRule rule;
    std::string uncertainty;
    threadcalc::LimitTexts limits;
    threadcalc::LimitTexts threeWireLimits;
    std::string inspector, temperature, instrument, note;
    bool operator==(const Kept&) const = default;
};

std::vector<Kept> keptOf(const std::vector<InspectionRecord>& history) {
    const auto placeOf = [&](long long number) {
        for (std::size_t i = 0; i < history.size(); ++i)
            if (history[i].number == number)
                return i;
        return history.size();
    };
    std::vector<Kept> kept;
    for (std::size_t i = 0; i < history.size(); ++i) {
        const InspectionRecord& r = history[i];
        kept.push_back({i, r.supersedes ? std::optional(placeOf(*r.supersedes)) : std::nullopt,
                        r.date, r.as, r.readings, r.wire, r.pitchDiameters,
                        threadcalc::verdictCode(r.verdict), r.rule, r.uncertainty, r.limits,
                        r.threeWireLimits, r.inspector, r.temperature, r.instrument, r.note});
    }
    return kept;
}

// Each gauge's history in CSV, with captions in place of codes, imports into an empty register
// with nothing refused and keeps every record's judgement.
TEST_P(RoundTripSweep, HistoriesInCsvImportBackWithTheirJudgements) {
    fill();
    std::string histories;
    const std::vector<GaugeRecord> gauges = store->allGauges();
    for (const GaugeRecord& gauge : gauges) {
        const ProgramRun history = runRegister({"history", "--id", gauge.id, "--format", "csv"});
        ASSERT_EQ(history.status, 0) << history.err;
        histories +=
            histories.empty() ? history.out : history.out.substr(history.out.find('\n') + 1);
    }
    const std::string file = folder.path() + "/histories.csv";
    std::ofstream(file, std::ios::binary) << histories;
    const TemporaryFolder otherFolder;
    const Location other = freshRegister(otherFolder, backend());
    const ProgramRun imported =
        runThreadSheet({"register", "import", file, "--register", other.target});
    ASSERT_EQ(imported.status, 0) << imported.err;

    const auto again = Register::open(other);
    for (const GaugeRecord& gauge : gauges) {
        const auto back = again->gauge(gauge.id);
        ASSERT_TRUE(back) << gauge.id;
        EXPECT_EQ(back->retirement, gauge.retirement) << gauge.id;
        const std::vector<Kept> was = keptOf(store->history(gauge.id));
        const std::vector<Kept> is = keptOf(again->history(gauge.id));
        ASSERT_EQ(is.size(), was.size()) << gauge.id;
        for (std::size_t i = 0; i < was.size(); ++i)
            EXPECT_TRUE(is[i] == was[i])
                << gauge.id << ", record " << i << " (" << was[i].date << ", " << was[i].verdict
                << " came back as " << is[i].verdict << ")";
    }
}

REGISTER_TEST_ON_BOTH_DATABASES(RoundTripSweep);

} // namespace
} // namespace threadregister::test
