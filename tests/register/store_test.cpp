// The register library on a real database, SQLite or PostgreSQL as the environment chooses: due
// dates, the wear trend, supersedes, the triggers, the import, hostile texts, the schema version.

#include "register/error.h"
#include "register/import.h"
#include "register_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace threadregister::test {
namespace {

// Finds one gauge by walking the whole list query, so the summary is the one the list gives for
// that today and withinDays; status and dueOnly keep their defaults, with which retired gauges are
// found too. The result is empty when no gauge has this exact id, so a caller that dereferences it
// without a check must have added the gauge first.
std::optional<GaugeSummary> summaryOf(Register& store, const std::string& id, Date today,
                                      int within = kDefaultWithinDays) {
    GaugeQuery query;
    query.today = today;
    query.withinDays = within;
    for (auto& summary : store.gauges(query))
        if (summary.gauge.id == id)
            return summary;
    return std::nullopt;
}

// Dereferences the parsed date unchecked, so it is meant for literals that are valid dates; a text
// that parseDate refuses must not come here.
Date day(std::string_view text) {
    return *parseDate(text);
}

// Runs the work and hands back the RegisterError it throws, so that a test can look at kind, field
// and item together. Work that throws nothing records a non-fatal failure and yields a Database
// error, which lets the caller's comparisons go on. An exception of another type is not caught
// here and ends the test through GoogleTest.
template <typename Work> RegisterError errorOf(Work&& work) {
    try {
        work();
    } catch (const RegisterError& error) {
        return error;
    }
    ADD_FAILURE() << "no RegisterError";
    return RegisterError(ErrorKind::Database, "none");
}

// Adds nothing to the fixture; it gives the suite its own name for TEST_P and for the
// instantiation at the end of the file. The tests share the fixture's store and location within
// one test, and some of them close and replace the store.
class Store : public RegisterTest {};

// Each case adds a gauge named after itself, so all cases live in one register without colliding.
// The next due date is the last inspection plus the interval in calendar months, held to the last
// day of a shorter month: 2025-01-31 plus 1 gives 2025-02-28.
TEST_P(Store, DueDatesAcrossMonthEnds) {
    struct Case {
        const char* name;
        const char* inspected;
        // Months as text; the empty text stands for the default of 12, so 2024-02-29 gives
        // 2025-02-28.
        const char* interval;
        const char* today;
        // The window counts its last day: 2026-01-15 is 30 days after 2025-12-16 and so due soon,
        // but 31 days after 2025-12-15 and so not yet.
        int within;
        const char* nextDue;
        // Empty when the date lies beyond the window. Overdue starts on the day after the due
        // date; on the day itself the gauge is still DueSoon, even with a window of 0.
        std::optional<Due> due;
    };
    constexpr auto kOverdue = Due::Overdue;
    constexpr auto kDueSoon = Due::DueSoon;
    const Case cases[] = {
        {"jan31-plus-1-clamps-to-feb28", "2025-01-31", "1", "2025-03-01", 30, "2025-02-28",
         kOverdue},
        {"jan31-plus-1-leap-year", "2024-01-31", "1", "2024-02-01", 30, "2024-02-29", kDueSoon},
        {"aug31-plus-6-clamps", "2025-08-31", "6", "2025-12-01", 30, "2026-02-28", std::nullopt},
        {"due-day-itself-is-not-passed", "2025-03-31", "12", "2026-03-31", 30, "2026-03-31",
         kDueSoon},
        {"day-after-due-is-overdue", "2025-03-31", "12", "2026-04-01", 30, "2026-03-31", kOverdue},
        {"exactly-within-days", "2025-12-15", "1", "2025-12-16", 30, "2026-01-15", kDueSoon},
        {"one-day-beyond-within", "2025-12-15", "1", "2025-12-15", 30, "2026-01-15", std::nullopt},
        {"within-zero-on-the-day", "2025-12-15", "1", "2026-01-15", 0, "2026-01-15", kDueSoon},
        {"default-interval-12", "2024-02-29", "", "2025-01-01", 30, "2025-02-28", std::nullopt},
    };
    for (const Case& c : cases) {
        addTestGauge(*store, c.name, "GO", c.interval);
        // 9.0400 lies between the GO limits 9.0325 and 9.0435, so the record passes. A failing
        // reading would make the gauge rejected, with no next date to compare.
        inspectOn(*store, c.name, c.inspected, "9.0400");
        const auto summary = summaryOf(*store, c.name, day(c.today), c.within);
        // The two ASSERT lines guard the dereferences below; a failure leaves the whole test, not
        // just this case.
        ASSERT_TRUE(summary) << c.name;
        ASSERT_TRUE(summary->nextDue) << c.name;
        EXPECT_EQ(dateText(*summary->nextDue), c.nextDue) << c.name;
        EXPECT_EQ(summary->due, c.due) << c.name;
        EXPECT_EQ(summary->lastInspection, c.inspected) << c.name;
    }
}

// A gauge without a record takes today itself as its next due date, which makes it DueSoon.
// Retirement removes both the date and the due state, even though the one inspection of "old"
// dates from 2020 and would otherwise be long overdue.
TEST_P(Store, NeverInspectedIsDueNowAndRetiredIsNeverDue) {
    addTestGauge(*store, "new");
    addTestGauge(*store, "old");
    inspectOn(*store, "old", "2020-01-01", "9.0400");
    store->retire("old", "2021-05-06", "磨损报废");
    // The day asked about is the date expected back below, since there is no inspection to count
    // from.
    const auto fresh = summaryOf(*store, "new", day("2026-12-24"));
    EXPECT_EQ(dateText(*fresh->nextDue), "2026-12-24");
    EXPECT_EQ(fresh->due, Due::DueSoon);
    const auto retired = summaryOf(*store, "old", day("2026-12-24"));
    EXPECT_FALSE(retired->nextDue);
    EXPECT_FALSE(retired->due);
    EXPECT_EQ(retired->gauge.retirement, (Retirement{"2021-05-06", "磨损报废"}));

    // The due list must take the same decision as the single summaries: the uninspected gauge is
    // in it, the retired one is not.
    GaugeQuery due;
    due.today = day("2026-12-24");
    due.dueOnly = true;
    const auto dueGauges = store->gauges(due);
    ASSERT_EQ(dueGauges.size(), 1u);
    EXPECT_EQ(dueGauges[0].gauge.id, "new");
    GaugeQuery retiredOnly;
    retiredOnly.today = due.today;
    retiredOnly.status = Status::Retired;
    // The size is asserted, not just expected, because the next line indexes the first element.
    ASSERT_EQ(store->gauges(retiredOnly).size(), 1u);
    EXPECT_EQ(store->gauges(retiredOnly)[0].gauge.id, "old");
}

// A gauge whose latest record in force rejects it is 不合格 and due at once, with no date,
// until a later passing record, a correction or its retirement clears it.
TEST_P(Store, RejectedGaugeStaysFlagged) {
    const Date today = day("2026-12-24");
    struct Case {
        const char* name;
        // An empty function chooses the NOT GO branch below. The first case therefore passes a
        // lambda that does nothing instead of nullptr: it needs the GO branch with no later step.
        std::function<void(const std::string&)> after; // what follows the rejecting record
        bool rejected;
    };
    // Which record is the latest goes by its date and not by when it was entered. The pass dated
    // 2026-10-01 is recorded after the rejection of 2026-11-01 and still leaves the gauge
    // rejected, while the pass of 2026-12-01 clears it.
    const Case cases[] = {
        {"worn-out", [](const std::string&) {}, true},
        {"oversize-not-go", nullptr, true},
        {"a-later-pass-clears-it",
         [&](const std::string& id) { inspectOn(*store, id, "2026-12-01", "9.0400"); }, false},
        {"a-correction-clears-it",
         [&](const std::string& id) {
             // The rejecting record is the one just written, so it stands last in the history; its
             // number as the last argument makes the new record its correction. The date stays the
             // same, so it is the correction and not a later date that clears the gauge.
             inspectOn(*store, id, "2026-11-01", "9.0400", store->history(id).back().number);
         },
         false},
        {"an-earlier-pass-does-not",
         [&](const std::string& id) { inspectOn(*store, id, "2026-10-01", "9.0400"); }, true},
        {"retired", [&](const std::string& id) { store->retire(id, "2026-12-02", "磨损报废"); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.after) {
            addTestGauge(*store, c.name);
            inspectOn(*store, c.name, "2026-11-01", "9.0100"); // below the wear limit 9.0205
            c.after(c.name);
        } else {
            // A NOT GO plug is rejected here for being too large, which shows that the flag covers
            // more than wear.
            addTestGauge(*store, c.name, "NOT GO");
            inspectOn(*store, c.name, "2026-11-01", "9.3000"); // above the largest size
        }
        const auto summary = summaryOf(*store, c.name, today);
        ASSERT_TRUE(summary);
        EXPECT_EQ(summary->rejected, c.rejected);
        // A rejected gauge has a due state but no date, so code that sorts or prints by nextDue
        // must cope with its absence.
        if (c.rejected) {
            EXPECT_EQ(statusText(*summary), kRejected);
            EXPECT_EQ(summary->due, Due::RejectedPending);
            EXPECT_FALSE(summary->nextDue);
        } else {
            // The cleared cases end in different states, one of them retired with none at all, so
            // the test rules out just the rejected one.
            EXPECT_NE(summary->due, Due::RejectedPending);
        }
    }
    // due lists the rejected gauges, not the ones cleared in time; the status filter finds them.
    GaugeQuery due;
    due.today = today;
    due.dueOnly = true;
    // With a window of 0, a gauge whose next date lies after today drops out. What remains in the
    // list is there because it was rejected, not because its interval is running out.
    due.withinDays = 0;
    std::vector<std::string> listed;
    for (const auto& summary : store->gauges(due))
        listed.push_back(summary.gauge.id);
    // Comparing whole vectors also fixes the order: by number, not by time of entry, since
    // "worn-out" was added first and comes last.
    EXPECT_EQ(listed, (std::vector<std::string>{"an-earlier-pass-does-not", "oversize-not-go",
                                                "worn-out"}));
    GaugeQuery rejected;
    // The status filter is asked without dueOnly and must find the same three gauges as the due
    // list.
    rejected.today = today;
    rejected.status = Status::Rejected;
    EXPECT_EQ(store->gauges(rejected).size(), 3u);
}

// A date is predicted from at least three inspections whose line falls towards the wear limit.
// Every other shape must give no date, not a date in the past or a division by zero.
TEST_P(Store, WearTrend) {
    // Points on one straight line: 0.0010 mm less every 100 days from 9.0400 on 2025-01-01, so
    // the line reaches the GO wear limit 9.0205 after 1950 days, on 2030-05-05.
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> inspections; // date, E
        // Empty when the records allow no prediction.
        std::optional<const char*> predicted;
    };
    // The negative cases fail for different reasons. The rising line would meet the limit only
    // backwards in time, the flat one has slope 0 and does not meet it at all, and points on a
    // single day have no spread in time, so their slope is undefined.
    const Case cases[] = {
        {"falling-line",
         {{"2025-01-01", "9.0400"}, {"2025-04-11", "9.0390"}, {"2025-07-20", "9.0380"}},
         "2030-05-05"},
        {"order-of-recording-does-not-matter",
         {{"2025-07-20", "9.0380"}, {"2025-01-01", "9.0400"}, {"2025-04-11", "9.0390"}},
         "2030-05-05"},
        {"two-inspections-give-no-trend",
         {{"2025-01-01", "9.0400"}, {"2025-04-11", "9.0390"}},
         std::nullopt},
        {"rising-line-runs-away-from-the-limit",
         {{"2025-01-01", "9.0380"}, {"2025-04-11", "9.0390"}, {"2025-07-20", "9.0400"}},
         std::nullopt},
        {"flat-line",
         {{"2025-01-01", "9.0400"}, {"2025-04-11", "9.0400"}, {"2025-07-20", "9.0400"}},
         std::nullopt},
        {"all-on-one-day",
         {{"2025-01-01", "9.0400"}, {"2025-01-01", "9.0390"}, {"2025-01-01", "9.0380"}},
         std::nullopt},
    };
    for (const Case& c : cases) {
        addTestGauge(*store, c.name);
        // The records go in as listed, so the second case enters the latest date first; the trend
        // must depend on the dates and not on the record numbers.
        for (const auto& [date, e] : c.inspections)
            inspectOn(*store, c.name, date, e);
        const auto summary = summaryOf(*store, c.name, day("2026-12-24"));
        ASSERT_TRUE(summary) << c.name;
        if (c.predicted) {
            ASSERT_TRUE(summary->predictedWearDate) << c.name;
            EXPECT_EQ(dateText(*summary->predictedWearDate), *c.predicted) << c.name;
        } else {
            EXPECT_FALSE(summary->predictedWearDate) << c.name;
        }
    }
}

// A correction is a new record that points at the old one. The old record stays readable in the
// history but no longer counts for the verdict or the trend, and one record can be corrected just
// once.
TEST_P(Store, SupersedesCorrectsWithoutRewriting) {
    addTestGauge(*store, "G-1");
    addTestGauge(*store, "G-2");
    const auto first = inspectOn(*store, "G-1", "2025-01-01", "9.0400");
    const auto second = inspectOn(*store, "G-1", "2025-04-11", "9.0390");
    // Record 3 is a slip of the pen; record 4 corrects it.
    const auto wrong = inspectOn(*store, "G-1", "2025-07-20", "9.0100");
    // The slip 9.0100 lies below the wear limit 9.0205, so until it is corrected the register
    // really does call the gauge worn out.
    EXPECT_EQ(summaryOf(*store, "G-1", day("2026-01-01"))->lastVerdict,
              threadcalc::verdictFromText("磨损报废"));
    // Same date, right value, and the number of the slip as the record it replaces.
    const auto right = inspectOn(*store, "G-1", "2025-07-20", "9.0380", wrong.number);
    EXPECT_EQ(right.supersedes, wrong.number);

    const auto summary = summaryOf(*store, "G-1", day("2026-01-01"));
    EXPECT_EQ(summary->lastVerdict, threadcalc::verdictFromText("新规合格"));
    ASSERT_TRUE(summary->predictedWearDate); // the corrected line, not the slip
    // 9.0380 after 200 days lies on the line of 0.0010 mm per 100 days, so the prediction matches
    // the one of the wear trend test. Had the slip still counted, the slope would be steeper and
    // the date earlier.
    EXPECT_EQ(dateText(*summary->predictedWearDate), "2030-05-05");

    // The slip and its correction share a date, so their places at index 2 and 3 rest on the order
    // of their record numbers.
    const auto history = store->history("G-1");
    ASSERT_EQ(history.size(), 4u);
    EXPECT_EQ(history[2].number, wrong.number);
    EXPECT_EQ(history[2].pitchDiameters, std::vector<std::string>{"9.0100"}); // still there
    // The link can be read from both ends: the new record names the old in supersedes, the old one
    // names the new in supersededBy.
    EXPECT_EQ(history[2].supersededBy, right.number);
    EXPECT_FALSE(history[3].supersededBy);
    EXPECT_EQ(history[0].number, first.number);
    EXPECT_EQ(history[1].number, second.number);

    struct Refusal {
        const char* name;
        std::string gauge;
        long long supersedes;
        ErrorKind kind;
    };
    // A second correction of the same record is a Conflict, because the register's state forbids
    // it. A number that belongs to another gauge or to no record is BadInput, because the input
    // itself is wrong; record 1 belongs to G-1 and is offered for G-2.
    const Refusal refusals[] = {
        {"already-corrected", "G-1", wrong.number, ErrorKind::Conflict},
        {"record-of-another-gauge", "G-2", first.number, ErrorKind::BadInput},
        {"no-such-record", "G-1", 999, ErrorKind::BadInput},
    };
    for (const Refusal& r : refusals) {
        const auto error =
            errorOf([&] { inspectOn(*store, r.gauge, "2025-08-01", "9.04", r.supersedes); });
        EXPECT_EQ(error.kind(), r.kind) << r.name << ": " << error.what();
        if (r.kind == ErrorKind::BadInput) {
            EXPECT_EQ(error.field(), "supersedes") << r.name;
        }
    }
    // Still the four records from before the loop: a refused correction leaves nothing behind.
    EXPECT_EQ(store->allInspections().size(), 4u);
}

// A wild typo, corrected: the trend is the one the register would give had it never been typed,
// and later records and corrections are taken as usual.
TEST_P(Store, CorrectedTypoLeavesTheTrendAsIfNeverTyped) {
    // Three points on the straight line of the wear trend test. The first two go in as they are
    // for each typo, and the third is the one mistyped and then corrected.
    const std::pair<const char*, const char*> line[] = {
        {"2025-01-01", "9.0400"}, {"2025-04-11", "9.0390"}, {"2025-07-20", "9.0380"}};
    addTestGauge(*store, "clean");
    for (const auto& [date, e] : line)
        inspectOn(*store, "clean", date, e);
    // The untouched gauge gives the reference date; the literal check below makes sure that the
    // reference itself is right, so that two equally wrong dates cannot pass.
    const auto clean = summaryOf(*store, "clean", day("2026-12-24"));
    ASSERT_TRUE(clean->predictedWearDate);
    EXPECT_EQ(dateText(*clean->predictedWearDate), "2030-05-05");
    // A slipped decimal point or a lost one lies so far off that the register refuses it.
    addTestGauge(*store, "far typo");
    // These readings must be refused on entry, before they become records. They are tried on a
    // gauge of their own, so that a refusal cannot depend on earlier records of it.
    for (const char* typo : {"90400", "9.04e10", "0.904", "-9040"})
        EXPECT_THROW(inspectOn(*store, "far typo", line[0].first, typo), RegisterError) << typo;
    // A wrong digit is stored, judged, and corrected.
    for (const char* typo : {"9.0830", "9.4038", "8.9380"}) {
        // Each typo gets its own gauge, named after it, so that one typo cannot affect the trend
        // of the next.
        SCOPED_TRACE(typo);
        const std::string id = std::string("typo ") + typo;
        addTestGauge(*store, id);
        inspectOn(*store, id, line[0].first, line[0].second);
        inspectOn(*store, id, line[1].first, line[1].second);
        const auto wrong = inspectOn(*store, id, line[2].first, typo);
        inspectOn(*store, id, line[2].first, line[2].second, wrong.number);
        const auto corrected = summaryOf(*store, id, day("2026-12-24"));
        // Compared with the clean gauge for exact equality: any remainder of the typo in the
        // derived state, such as a rounding error from adding a wild value and taking it out
        // again, could shift the date.
        EXPECT_EQ(corrected->predictedWearDate, clean->predictedWearDate);
        EXPECT_EQ(corrected->lastVerdict, threadcalc::verdictFromText("新规合格"));
        // The next reading continues the line and must be taken like any other; the corrected typo
        // must not make the register doubt it.
        EXPECT_NO_THROW(inspectOn(*store, id, "2025-10-01", "9.0370"));
    }
}

// The statements bypass the Register object and go straight to the database, so only the rules
// kept in the database itself can stop them. This is what protects the records from other programs
// that write to the same database.
TEST_P(Store, TriggersRefuseToRewriteHistory) {
    addTestGauge(*store, "G-1");
    addTestGauge(*store, "G-2");
    inspectOn(*store, "G-1", "2025-01-01", "9.0400");
    // Gives the retirement triggers a row to protect. An UPDATE or DELETE that touches no row
    // would fire no row trigger and seem to be allowed.
    store->retire("G-2", "2025-02-01", "丢失");
    struct Case {
        const char* statement;
        const char* message;
    };
    // Each message names the rule that must answer. The first statement writes a caption where a
    // code belongs, so the check on verdicts would refuse it as well; the expected text shows that
    // the rule against changing records speaks first.
    std::vector<Case> cases = {
        {"UPDATE inspections SET verdict = '超上限'", "检验记录只能追加"},
        {"UPDATE inspections SET note = 'x' WHERE number = 1", "检验记录只能追加"},
        {"DELETE FROM inspections", "检验记录不能删除"},
        {"DELETE FROM gauges WHERE id = 'G-2'", "量规不能删除"},
        {"UPDATE retirements SET reason = '找到了'", "停用记录不能修改"},
        {"DELETE FROM retirements", "停用记录不能删除"},
        // What the register derives cannot be set by hand to a false value.
        {"UPDATE gauges SET pitch = '1.25' WHERE id = 'G-1'", "量规的登记不能修改"},
        {"UPDATE gauge_states SET last_date = '2099-01-01'", "量规的状态须与其检验记录一致"},
        {"UPDATE gauge_states SET last_verdict = '新规合格', limit_wear = '0'",
         "量规的状态须与其检验记录一致"},
        {"INSERT INTO gauge_states (gauge_id, last_number, last_date, last_verdict, limit_max,"
         " limit_min, limit_wear) VALUES ('G-2', 1, '2025-01-01', '新规合格', '9', '9', '9')",
         "量规的状态须与其检验记录一致"},
        {"DELETE FROM gauge_states", "量规的状态不能删除"},
        {"UPDATE counters SET value = 0", "检验记录的编号只能增加"},
    };
    // TRUNCATE exists in PostgreSQL and not in SQLite. It does not fire the triggers for DELETE,
    // so the tables need a trigger of their own for it.
    if (store->backend() == Backend::Postgresql) {
        cases.push_back({"TRUNCATE inspections CASCADE", "检验记录不能删除"});
        cases.push_back({"TRUNCATE gauges CASCADE", "量规不能删除"});
        cases.push_back({"TRUNCATE retirements", "停用记录不能删除"});
    }
    for (const Case& c : cases) {
        // Stays empty when the statement goes through; the search below then finds nothing and the
        // case fails.
        std::string refusal;
        try {
            executeOutside(location, c.statement);
        } catch (const std::runtime_error& error) {
            refusal = error.what();
        }
        EXPECT_NE(refusal.find(c.message), std::string::npos) << c.statement << ": " << refusal;
    }
    // Beyond the refusals, the data must be as it was: one record with its verdict and empty note,
    // both gauges, and the retirement with its first reason.
    const auto history = store->history("G-1");
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(threadcalc::verdictText(history[0].verdict), "新规合格");
    EXPECT_EQ(history[0].note, "");
    EXPECT_EQ(store->allGauges().size(), 2u);
    EXPECT_EQ(store->gauge("G-2")->retirement, (Retirement{"2025-02-01", "丢失"}));
}

// What another program writes is held to the codes and to dates of the form YYYY-MM-DD in a
// plausible range; the check that refuses it names itself.
TEST_P(Store, ChecksHoldCodesAndDates) {
    addTestGauge(*store, "G-1");
    // G-2 has neither a record nor a retirement, so the retirement case can be refused for nothing
    // but its date.
    addTestGauge(*store, "G-2");
    // This record also gives G-1 its row of derived state. Without it, the case that updates
    // gauge_states would touch no row and no check would speak.
    inspectOn(*store, "G-1", "2025-01-01", "9.0400");
    // Builds a full record in which the date, verdict, rule, U and number can vary while the rest
    // holds acceptable values, so a refusal can be traced to the field under test. The day number
    // stays 20000 whatever the date is.
    const auto inspection = [](const char* date, const char* verdict, const char* rule,
                               const char* u, int number = 50) {
        return std::string("INSERT INTO inspections (number, gauge_id, date, day_number,"
                           " measured_as, readings, wire, pitch_diameters, smallest_e, verdict,"
                           " decision_rule, decision_u, uncertainty, limit_max, limit_min,"
                           " limit_wear, inspector, temperature, instrument, note, recorded_at)"
                           " VALUES (") +
               std::to_string(number) + ", 'G-1', '" + date +
               "', 20000, 'pitch', '9.04', '', '9.0400', 9.04, '" + verdict + "', '" + rule +
               "', '" + u +
               "', '', '9.0435', '9.0325', '9.0205', '', '', '', '', '2026-01-01T00:00:00Z')";
    };
    struct Case {
        const char* name;
        std::string statement;
        const char* check; // the constraint that refuses it; empty: taken
    };
    // The rule and its U are checked as a pair: simple needs an empty U, guarded needs one with
    // four decimals, so 0.0010 is taken and 0.001 is not. For inspections, 2199-12-31 is still a
    // plausible date and 9999-12-31 is not. The refused rows leave number 50 free for the first
    // accepted record; the second accepted one therefore needs 51.
    const Case cases[] = {
        {"caption-as-verdict", inspection("2025-02-01", "新规合格", "simple", ""),
         "inspections_verdict_code"},
        {"unknown-verdict", inspection("2025-02-01", "fine", "simple", ""),
         "inspections_verdict_code"},
        {"caption-as-rule", inspection("2025-02-01", "new", "简单判定", ""),
         "inspections_rule_code"},
        {"guarded-without-u", inspection("2025-02-01", "new", "guarded", ""),
         "inspections_rule_code"},
        {"u-of-three-decimals", inspection("2025-02-01", "new", "guarded", "0.001"),
         "inspections_rule_code"},
        {"simple-with-u", inspection("2025-02-01", "new", "simple", "0.0010"),
         "inspections_rule_code"},
        {"date-with-slashes", inspection("2025/02/01", "new", "simple", ""), "inspections_date"},
        {"date-with-a-blank", inspection("2025-02-01 ", "new", "simple", ""), "inspections_date"},
        {"month-13", inspection("2025-13-01", "new", "simple", ""), "inspections_date"},
        {"day-32", inspection("2025-01-32", "new", "simple", ""), "inspections_date"},
        {"year-1", inspection("0001-01-01", "new", "simple", ""), "inspections_date"},
        {"year-9999", inspection("9999-12-31", "new", "simple", ""), "inspections_date"},
        {"retired-in-2300",
         "INSERT INTO retirements (gauge_id, date, reason, recorded_at) VALUES ('G-2',"
         " '2300-01-01', 'x', '2026-01-01T00:00:00Z')",
         "retirements_date"},
        {"wear-date-not-a-date", "UPDATE gauge_states SET predicted_wear_date = 'soon'",
         "gauge_states_predicted_wear_date"},
        // What the register itself writes is taken.
        {"guarded-record", inspection("2025-02-01", "not_proven_upper", "guarded", "0.0010"), ""},
        {"non-binary-record",
         inspection("2199-12-31", "conditional_pass_wear", "non-binary", "0.1000", 51), ""},
    };
    for (const Case& c : cases) {
        std::string refusal;
        try {
            executeOutside(location, c.statement);
        } catch (const std::runtime_error& error) {
            refusal = error.what();
        }
        // An empty name means that the statement must succeed, so there the whole refusal has to
        // be empty; otherwise it has to contain the constraint's name.
        if (*c.check)
            EXPECT_NE(refusal.find(c.check), std::string::npos) << c.name << ": " << refusal;
        else
            EXPECT_EQ(refusal, "") << c.name;
    }
}

using NamedCells = std::vector<std::pair<std::string, std::string>>;

// Rows given by their cells' column names, as an import source: its header is every column that
// a row names, in the order first named.
class RowsSource : public ImportSource {
public:
    // Goes through all rows before the first is handed out, because the header must be complete by
    // then: a column that just the last row names still gives every earlier row an empty cell. The
    // linear search keeps the columns in the order first named.
    explicit RowsSource(std::vector<std::pair<long, NamedCells>> rows) : m_rows(std::move(rows)) {
        for (const auto& [line, cells] : m_rows)
            for (const auto& [name, text] : cells)
                if (std::ranges::find(m_header, name) == m_header.end())
                    m_header.push_back(name);
    }
    const std::vector<std::string>& header() const override { return m_header; }
    // Hands out the rows once, in order, and returns false at the end without touching the row. A
    // row has one cell for each header column; columns that it does not name stay empty, as in a
    // file with a blank cell.
    bool next(ImportRow& row) override {
        if (m_next == m_rows.size())
            return false;
        const auto& [line, cells] = m_rows[m_next++];
        row = ImportRow{line, std::vector<std::string>(m_header.size()), {}};
        // The lookup cannot miss, since the constructor put every cell name into the header. If a
        // row names a column twice, the later text wins.
        for (const auto& [name, text] : cells)
            row.cells[static_cast<std::size_t>(std::ranges::find(m_header, name) -
                                               m_header.begin())] = text;
        return true;
    }

private:
    std::vector<std::pair<long, NamedCells>> m_rows;
    std::vector<std::string> m_header;
    // Index of the next row to hand out. It is not reset, so a source serves a single import.
    std::size_t m_next = 0;
};

std::pair<long, NamedCells> row(long line, NamedCells cells) {
    return {line, std::move(cells)};
}

// Builds a fresh source for each import, since a source is used up by reading it. With skipBad
// false, one bad row refuses the whole import; with true, the good rows are stored and the bad
// ones reported.
ImportResult importRows(Register& store, std::vector<std::pair<long, NamedCells>> rows,
                        bool skipBad) {
    RowsSource source(std::move(rows));
    return store.importRows(source, skipBad);
}

// Three good rows among two bad ones. A comes twice with equal gauge cells, which means one gauge
// with two records; D has no date or reading, which means a gauge without a record. Skipping the
// bad rows therefore gives two gauges, A and D, and two inspections, both of A.
std::vector<std::pair<long, NamedCells>> importRowsWithTwoBad() {
    using Cells = std::vector<std::pair<std::string, std::string>>;
    const auto gauge = [](std::string id, std::string grade, std::string date, std::string e) {
        return Cells{{"id", id},        {"diameter", "10"},   {"pitch", "1.5"},  {"grade", grade},
                     {"position", "H"}, {"gauge", "GO"},      {"wire", "0.866"}, {"interval", "12"},
                     {"date", date},    {"pitch_diameter", e}};
    };
    return {
        row(2, gauge("A", "6", "2025-01-01", "9.0400")),
        row(3, gauge("B", "9", "", "")), // no grade 9
        row(4, gauge("A", "6", "2025-06-01", "9.0390")),
        row(5, gauge("C", "6", "2025-13-01", "9.0400")), // no month 13
        row(6, gauge("D", "6", "", "")),
    };
}

TEST_P(Store, ImportIsAllOrNothing) {
    // A gauge from before the import, to show that a refused import leaves the register as it was
    // and does not empty it.
    addTestGauge(*store, "existing");
    const auto refused = importRows(*store, importRowsWithTwoBad(), false);
    EXPECT_FALSE(refused.committed);
    // Both bad rows are reported at once: the import reads on after the first, so a user can
    // correct the file in one go.
    ASSERT_EQ(refused.badRows.size(), 2u);
    EXPECT_EQ(refused.badRows[0].line, 3);
    EXPECT_EQ(refused.badRows[0].field, "grade");
    EXPECT_EQ(refused.badRows[1].line, 5);
    EXPECT_EQ(refused.badRows[1].field, "date");
    EXPECT_EQ(store->allGauges().size(), 1u);
    EXPECT_TRUE(store->allInspections().empty());

    // The same rows again: the refused attempt must not have left an A behind that would now get
    // in the way.
    const auto skipped = importRows(*store, importRowsWithTwoBad(), true);
    EXPECT_TRUE(skipped.committed);
    EXPECT_EQ(skipped.badRows.size(), 2u);
    // B and C are missing as gauges too: C's gauge cells are fine, but a row with a bad date is
    // skipped as a whole.
    EXPECT_EQ(skipped.gauges, 2);
    EXPECT_EQ(skipped.inspections, 2);
    std::vector<std::string> ids;
    for (const auto& gauge : store->allGauges())
        ids.push_back(gauge.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"A", "D", "existing"}));
    EXPECT_EQ(store->history("A").size(), 2u);
}

// A row may repeat a gauge, but it must describe it as an earlier row or the register does. The
// row that gives both kinds of reading agrees about the gauge and is refused for the readings
// alone.
TEST_P(Store, ImportRefusesRowsThatDisagree) {
    addTestGauge(*store, "existing");
    using Cells = std::vector<std::pair<std::string, std::string>>;
    // The changes below address these cells by position: 0 is the id, 2 the pitch and 5 the kind.
    // Moving a cell here means changing those indices too.
    const Cells base{{"id", "X"},    {"diameter", "10"}, {"pitch", "1.5"},
                     {"grade", "6"}, {"position", "H"},  {"gauge", "GO"}};
    Cells otherPitch = base;
    otherPitch[2].second = "1.25";
    Cells existingOther = base;
    existingOther[0].second = "existing";
    existingOther[5].second = "NOT GO";
    Cells bothReadings = base;
    bothReadings.push_back({"date", "2025-01-01"});
    bothReadings.push_back({"m", "10.3421"});
    bothReadings.push_back({"pitch_diameter", "9.04"});
    const auto result = importRows(
        *store, {row(2, base), row(3, otherPitch), row(4, existingOther), row(5, bothReadings)},
        false);
    ASSERT_EQ(result.badRows.size(), 3u);
    EXPECT_EQ(result.badRows[0].line, 3);
    // For a disagreement within the file, the message names the row that was there first, here row
    // 2, so the user can compare the two.
    EXPECT_NE(result.badRows[0].message.find("第 2 行"), std::string::npos);
    EXPECT_EQ(result.badRows[1].line, 4);
    EXPECT_EQ(result.badRows[2].line, 5);
    // Row 2 is good in itself, yet X is not stored, because the import was run without skipping.
    EXPECT_FALSE(store->gauge("X"));
}

// An export names a status by its code; files written before name it by its caption. The import
// takes both, and nothing else. The list's 不合格 is a gauge in service that its latest record
// rejects, a state worked out again from the records: such a gauge comes in as in service.
TEST_P(Store, ImportTakesStatusCodesAndCaptions) {
    struct Case {
        const char* name;
        const char* status;
        bool retired; // the row carries a retirement
        bool taken;
    };
    // Codes must match exactly, so RETIRED is refused, while the kind of a gauge is taken in any
    // case. A rejected status next to a retirement contradicts itself, since rejected means in
    // service, and the row is refused on its status.
    const Case cases[] = {
        {"code-in-use", "in_use", false, true},
        {"caption-in-use", "在用", false, true},
        {"no-status", "", false, true},
        {"code-retired", "retired", true, true},
        {"caption-retired", "停用", true, true},
        {"rejected-is-in-service", "rejected", false, true},
        {"rejected-caption", "不合格", false, true},
        {"rejected-and-retired", "不合格", true, false},
        {"code-in-capitals", "RETIRED", true, false},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<std::string, std::string>> cells{
            {"id", c.name},    {"diameter", "10"}, {"pitch", "1.5"},    {"grade", "6"},
            {"position", "H"}, {"gauge", "GO"},    {"status", c.status}};
        if (c.retired) {
            cells.push_back({"retired_date", "2025-03-01"});
            cells.push_back({"retired_reason", "丢失"});
        }
        // One import for each case, so a refused status cannot hold back the gauges of the others.
        const auto result = importRows(*store, {row(2, cells)}, false);
        EXPECT_EQ(result.committed, c.taken) << c.name;
        const auto gauge = store->gauge(c.name);
        // Asserted because the branch for accepted rows dereferences the gauge.
        ASSERT_EQ(gauge.has_value(), c.taken) << c.name;
        if (c.taken)
            EXPECT_EQ(gauge->retirement.has_value(), c.retired) << c.name;
        else
            EXPECT_EQ(result.badRows.at(0).field, "status") << c.name;
    }
}

TEST_P(Store, HostileTextIsStoredExactlyOrRefused) {
    // Exactly 65536 bytes: 65530 letters and two characters of three bytes each in UTF-8. The
    // limit counts bytes, so one more letter, as in the refused cases below, is one too many.
    const std::string big = std::string(65536 - 6, 'x') + "螺纹";
    struct Stored {
        const char* name;
        std::string text;
    };
    // Each text must come back byte for byte. Escaping, trimming, rewriting line ends or dropping
    // invisible characters on the way in or out would show as a difference.
    const Stored stored[] = {
        {"quotes", "it's \"quoted\" ''"},
        {"sql", "'); DROP TABLE inspections; --"},
        {"sql-in-double-quotes", "\"; DELETE FROM gauges; --"},
        {"placeholders", ":id ? $1 %s %n {}"},
        {"backslashes", "\\0 \\' \\\\"},
        {"line-breaks-and-tab", "a\nb\r\nc\td"},
        {"wide-and-emoji", "检验员 张三 🔧 \u202e\ufeff"},
        {"64-kib", big},
    };
    int n = 0;
    for (const Stored& s : stored) {
        // The gauge number carries quotes and comment marks as well, so the texts by which rows
        // are looked up are tested along with those that are merely stored. The counter keeps the
        // numbers distinct.
        const std::string id = "G'" + std::to_string(n++) + "\"; --";
        store->addGauge({id, {"10", "1.5", "6", "H"}, "GO", "0.866", "", s.text});
        NewInspection inspection;
        inspection.gaugeId = id;
        inspection.date = "2025-01-01";
        inspection.as = MeasuredAs::PitchDiameter;
        inspection.readings = "9.0400";
        // The same text goes through the three free text fields of the record; the gauge's note
        // and the reason of the retirement, above and below, cover two more columns.
        inspection.inspector = s.text;
        inspection.instrument = s.text;
        inspection.note = s.text;
        store->addInspection(inspection);
        const auto gauge = store->gauge(id);
        ASSERT_TRUE(gauge) << s.name;
        EXPECT_EQ(gauge->note, s.text) << s.name;
        const auto history = store->history(id);
        ASSERT_EQ(history.size(), 1u) << s.name;
        EXPECT_EQ(history[0].inspector, s.text) << s.name;
        EXPECT_EQ(history[0].instrument, s.text) << s.name;
        EXPECT_EQ(history[0].note, s.text) << s.name;
        store->retire(id, "2025-02-01", s.text);
        EXPECT_EQ(store->gauge(id)->retirement->reason, s.text) << s.name;
    }

    struct Refused {
        const char* name;
        std::string id;
        std::string note;
        const char* field;
    };
    // The cut note holds the first two of a character's three bytes, and the last number contains
    // an overlong form that UTF-8 forbids. The text with a NUL is built with its length, because a
    // plain literal would end at the NUL and test nothing but "a".
    const Refused refused[] = {
        {"invalid-utf8-note", "R1", "\xff\xfe bad", "note"},
        {"cut-utf8-note", "R2", "\xe8\x9e", "note"},
        {"nul-in-note", "R3", std::string("a\0b", 3), "note"},
        {"note-over-64-kib", "R4", big + "x", "note"},
        {"id-over-64-characters", std::string(65, 'x'), "", "id"},
        {"id-with-line-break", "G\n1", "", "id"},
        {"empty-id", "", "", "id"},
        {"invalid-utf8-id", "G\xc0\xaf", "", "id"},
    };
    for (const Refused& r : refused) {
        // The other fields are valid and equal in all cases, so the number or the note is what the
        // register must object to.
        const auto error = errorOf([&] {
            store->addGauge({r.id, {"10", "1.5", "6", "H"}, "GO", "0.866", "", r.note});
        });
        EXPECT_EQ(error.kind(), ErrorKind::BadInput) << r.name;
        EXPECT_EQ(error.field(), r.field) << r.name;
    }
    // 64 characters of three bytes each is still a number.
    std::string longest;
    for (int i = 0; i < 64; ++i)
        longest += "规";
    EXPECT_NO_THROW(addTestGauge(*store, longest));
    // One gauge for each stored text and the longest number; none of the refused ones got in.
    EXPECT_EQ(store->allGauges().size(), std::size(stored) + 1);
}

// Each refusal is checked for its kind, which tells a wrong input from a state that forbids the
// step, and for the field it names. The field is the input's name, so a bad E reading is reported
// as pitch_diameter.
TEST_P(Store, RefusalsNameWhatIsWrong) {
    addTestGauge(*store, "G-1");
    // The order gives one retired gauge and one in service; the cases need both.
    store->retire("G-1", "2025-01-01", "磨损报废");
    addTestGauge(*store, "G-2");
    struct Case {
        const char* name;
        std::function<void()> work;
        ErrorKind kind;
        const char* field;
    };
    // G-3 is used again and again because none of these attempts may store it. If one did, the
    // next would fail as a Conflict over the number and give itself away. An interval of 0 is
    // refused, unlike the empty one, which means the default.
    const Case cases[] = {
        {"taken-number", [&] { addTestGauge(*store, "G-2"); }, ErrorKind::Conflict, "id"},
        {"unknown-gauge", [&] { inspectOn(*store, "G-9", "2025-01-01", "9.04"); },
         ErrorKind::UnknownGauge, "id"},
        {"retired-gauge", [&] { inspectOn(*store, "G-1", "2025-02-01", "9.04"); },
         ErrorKind::Conflict, "id"},
        {"retired-twice", [&] { store->retire("G-1", "2025-02-01", "再次"); }, ErrorKind::Conflict,
         "id"},
        {"retire-unknown", [&] { store->retire("G-9", "2025-02-01", "x"); },
         ErrorKind::UnknownGauge, "id"},
        {"retire-without-reason", [&] { store->retire("G-2", "2025-02-01", ""); },
         ErrorKind::BadInput, "reason"},
        {"bad-date", [&] { inspectOn(*store, "G-2", "2025-02-30", "9.04"); }, ErrorKind::BadInput,
         "date"},
        {"reading-no-number", [&] { inspectOn(*store, "G-2", "2025-02-01", "9,04"); },
         ErrorKind::BadInput, "pitch_diameter"},
        {"absurd-reading", [&] { inspectOn(*store, "G-2", "2025-02-01", "1e305"); },
         ErrorKind::BadInput, "pitch_diameter"},
        // Its limits beyond what a reading may be: it could never be inspected.
        {"diameter-beyond-readings",
         [&] {
             store->addGauge({"G-3", {"1e300", "1.5", "6", "H"}, "GO", "", "", ""});
         },
         ErrorKind::BadInput, "diameter"},
        {"no-tolerance-for-grade",
         [&] {
             store->addGauge({"G-3", {"10", "0.2", "8", "H"}, "GO", "", "", ""});
         },
         ErrorKind::BadInput, "grade"},
        {"bad-position",
         [&] {
             store->addGauge({"G-3", {"10", "1.5", "6", "h"}, "GO", "", "", ""});
         },
         ErrorKind::BadInput, "position"},
        {"bad-kind",
         [&] {
             store->addGauge({"G-3", {"10", "1.5", "6", "H"}, "NOTGO", "", "", ""});
         },
         ErrorKind::BadInput, "gauge"},
        {"interval-zero",
         [&] {
             store->addGauge({"G-3", {"10", "1.5", "6", "H"}, "GO", "", "0", ""});
         },
         ErrorKind::BadInput, "interval"},
    };
    for (const Case& c : cases) {
        const auto error = errorOf(c.work);
        EXPECT_EQ(error.kind(), c.kind) << c.name << ": " << error.what();
        EXPECT_EQ(error.field(), c.field) << c.name;
    }
    // None of the attempts left a record or a gauge behind.
    EXPECT_TRUE(store->allInspections().empty());
    EXPECT_EQ(store->allGauges().size(), 2u);
}

// A GO and a NOT GO plug measured together: both records, and any new gauge, in one transaction.
TEST_P(Store, SeveralInspectionsTogetherOrNotAtAll) {
    addTestGauge(*store, "G-1");
    addTestGauge(*store, "R-1", "NOT GO");
    store->retire("R-1", "2025-01-01", "磨损报废");
    // Leaves the wire and the other optional fields at their defaults; an empty id is given when
    // the request brings its own new gauge.
    const auto inspection = [](std::string id, std::string reading) {
        NewInspection input;
        input.gaugeId = std::move(id);
        input.date = "2025-02-01";
        input.as = MeasuredAs::PitchDiameter;
        input.readings = std::move(reading);
        return input;
    };
    // The new gauge travels in the request and its inspection carries no gauge number, as the
    // number stands in the gauge itself.
    const auto newNotGo = [&](std::string id, std::string reading) {
        return InspectionRequest{
            inspection("", std::move(reading)),
            NewGauge{std::move(id), {"10", "1.5", "6", "H"}, "NOT GO", "0.866", "", ""}};
    };
    // Without a new gauge, the request refers to one that must already be in the register.
    const InspectionRequest go{inspection("G-1", "9.0400"), std::nullopt};
    struct Case {
        const char* name;
        InspectionRequest second;
        ErrorKind kind;
        const char* field;
    };
    // The number of the taken-number case is a full-width, lower-case form of G-1. It counts as
    // the same number, since width and case are ignored in the comparison.
    const Case cases[] = {
        {"bad-reading", newNotGo("N-1", "9,21"), ErrorKind::BadInput, "pitch_diameter"},
        {"implausible-reading", newNotGo("N-1", "12.5"), ErrorKind::BadInput, "pitch_diameter"},
        {"unknown-gauge", {inspection("N-9", "9.21"), std::nullopt}, ErrorKind::UnknownGauge, "id"},
        {"retired-gauge", {inspection("R-1", "9.21"), std::nullopt}, ErrorKind::Conflict, "id"},
        {"taken-number", newNotGo("ｇ-1", "9.21"), ErrorKind::Conflict, "id"},
        {"bad-thread",
         {inspection("", "9.21"), NewGauge{"N-1", {"10", "1.5", "6", "X"}, "NOT GO", "", "", ""}},
         ErrorKind::BadInput,
         "position"},
    };
    for (const Case& c : cases) {
        // The good inspection goes first each time, so the test shows that it is given up when the
        // second one fails.
        const auto error = errorOf([&] { store->addInspections({go, c.second}); });
        EXPECT_EQ(error.kind(), c.kind) << c.name << ": " << error.what();
        EXPECT_EQ(error.field(), c.field) << c.name;
        // Places count from 1, so the second request is item 2. A single request gives 0, as there
        // is no place to tell apart.
        EXPECT_EQ(error.item(), 2u) << c.name;
        EXPECT_TRUE(store->history("G-1").empty()) << c.name;
        EXPECT_FALSE(store->gauge("N-1")) << c.name;
    }
    // The same new number twice passes every check and is refused inside the transaction, after
    // the first gauge and its record were written: neither stays.
    const auto twice = errorOf([&] {
        // n-1 and N-1 are one number apart from case. The request between them is a good one, so
        // the refusal must name place 3, the repeat, and not place 1, where the number was still
        // free.
        store->addInspections({newNotGo("N-1", "9.21"), go, newNotGo("n-1", "9.2150")});
    });
    EXPECT_EQ(twice.kind(), ErrorKind::Conflict) << twice.what();
    EXPECT_EQ(twice.item(), 3u);
    EXPECT_FALSE(store->gauge("N-1"));
    EXPECT_TRUE(store->allInspections().empty());
    // One inspection alone is refused as before, without a place.
    EXPECT_EQ(errorOf([&] { store->addInspections({newNotGo("N-1", "9,21")}); }).item(), 0u);

    // The same requests without the fault go through, which also shows that the refused saves did
    // not keep N-1 occupied.
    const auto saved = store->addInspections({go, newNotGo("N-1", "9.2150")});
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0].gauge.id, "G-1");
    EXPECT_EQ(saved[0].record.gaugeId, "G-1");
    EXPECT_EQ(saved[1].gauge.id, "N-1");
    EXPECT_EQ(saved[1].gauge.kind, Gauge::NotGo);
    EXPECT_EQ(saved[1].record.gaugeId, "N-1");
    // The records are numbered one after the other in the order of the requests, and the results
    // come back in that order too.
    EXPECT_EQ(saved[1].record.number, saved[0].record.number + 1);
    EXPECT_EQ(threadcalc::verdictText(saved[1].record.verdict), "新规合格");
    // The derived state was written in the same save: both gauges already show the inspection in
    // the list.
    for (const char* id : {"G-1", "N-1"}) {
        const auto summary = summaryOf(*store, id, day("2025-03-01"));
        ASSERT_TRUE(summary) << id;
        EXPECT_EQ(summary->lastInspection, std::optional<std::string>("2025-02-01")) << id;
    }
    // Two corrections of one record in one save: the second names the first, not a record
    // number that the refused save never kept.
    const auto correcting = [&](std::string reading) {
        InspectionRequest request{inspection("G-1", std::move(reading)), std::nullopt};
        // Both requests aim at the same record, which is still uncorrected before the save. The
        // first one is valid, and the second fails because of the first.
        request.inspection.supersedes = saved[0].record.number;
        return request;
    };
    const auto corrected = errorOf([&] {
        store->addInspections({correcting("9.0390"), correcting("9.0380")});
    });
    EXPECT_EQ(corrected.kind(), ErrorKind::Conflict) << corrected.what();
    EXPECT_EQ(corrected.field(), "supersedes");
    EXPECT_EQ(corrected.item(), 2u);
    EXPECT_EQ(std::string(corrected.what()),
              "记录 " + std::to_string(saved[0].record.number) + " 已由第 1 组更正");
    // The first correction was taken back together with the second, so the original record stands
    // alone again.
    EXPECT_EQ(store->history("G-1").size(), 1u);
}

// Numbers, dates and kinds go through one check for add, inspect, retire and import.
TEST_P(Store, NumbersDatesAndKindsCheckedAlike) {
    addTestGauge(*store, "X1");
    // Blanks at both ends are removed before the number is stored, so the gauge is found as X3.
    addTestGauge(*store, "  X3 ");
    EXPECT_TRUE(store->gauge("X3"));
    EXPECT_EQ(inspectOn(*store, "X3", "2025-01-01", "9.04").gaugeId, "X3");
    // Taken from the clock, because the rule compares with the real today; going through the day
    // number gives the right date at the end of a month or year too.
    const std::string tomorrow = dateText(dateOfDayNumber(dayNumber(today()) + 1));
    struct Case {
        const char* name;
        std::function<void()> work;
        ErrorKind kind;
        const char* field;
        // Left empty where just the kind and the field are checked.
        std::string message;
    };
    // Returns a function that keeps its own copy of the number: the parameter is gone by the time
    // the case runs. The date helper below does the same.
    const auto add = [&](std::string id) { return [&, id] { addTestGauge(*store, id); }; };
    const auto inspectAt = [&](std::string date) {
        return [&, date] { inspectOn(*store, "X1", date, "9.04"); };
    };
    // A number that matches X1 exactly after trimming gets one message; one that matches after
    // ignoring case or width gets another, which shows both spellings. Invisible and control
    // characters are refused and not removed, so that two numbers that look alike cannot differ
    // unseen.
    const Case cases[] = {
        {"blank-number", add(" "), ErrorKind::BadInput, "id", "请输入量规编号"},
        {"other-case", add("x1"), ErrorKind::Conflict, "id", "编号 x1 已存在（X1）"},
        {"full-width", add("Ｘ１"), ErrorKind::Conflict, "id", "编号 Ｘ１ 已存在（X1）"},
        {"zero-width-space", add("G-\u200bSP"), ErrorKind::BadInput, "id", ""},
        {"byte-order-mark", add("\ufeffG-SP"), ErrorKind::BadInput, "id", ""},
        {"bidi-override", add("G\u202eRTL"), ErrorKind::BadInput, "id", ""},
        {"c1-control", add("G\u0085SP"), ErrorKind::BadInput, "id", ""},
        // A Chinese input method's space, or a no-break space, at an end is trimmed as a space
        // is; inside a number it counts as a space.
        {"ideographic-space-before", add("\u3000X1"), ErrorKind::Conflict, "id",
         "量规编号 X1 已在台账中"},
        {"no-break-space-after", add("X1\u00a0"), ErrorKind::Conflict, "id",
         "量规编号 X1 已在台账中"},
        {"thin-spaces-around", add("\u2009 X1 \u202f"), ErrorKind::Conflict, "id",
         "量规编号 X1 已在台账中"},
        {"no-such-day", inspectAt("2027-02-30"), ErrorKind::BadInput, "date",
         "2027-02-30 不是有效日期"},
        {"before-1900", inspectAt("1899-12-31"), ErrorKind::BadInput, "date",
         "日期不能早于 1900-01-01"},
        {"year-one", inspectAt("0001-01-01"), ErrorKind::BadInput, "date", ""},
        {"tomorrow", inspectAt(tomorrow), ErrorKind::BadInput, "date", "日期不能晚于今天"},
        {"last-day-of-the-calendar", inspectAt("9999-12-31"), ErrorKind::BadInput, "date", ""},
        {"retired-tomorrow", [&] { store->retire("X1", tomorrow, "丢失"); }, ErrorKind::BadInput,
         "date", "日期不能晚于今天"},
        {"retired-before-its-record", [&] { store->retire("X3", "2024-12-31", "丢失"); },
         ErrorKind::BadInput, "date", "停用日期 2024-12-31 早于检验日期 2025-01-01"},
        {"not-a-date-form", inspectAt("2025-1-1"), ErrorKind::BadInput, "date",
         "日期应为 YYYY-MM-DD，例如 2026-12-24"},
    };
    for (const Case& c : cases) {
        const auto error = errorOf(c.work);
        EXPECT_EQ(error.kind(), c.kind) << c.name << ": " << error.what();
        EXPECT_EQ(error.field(), c.field) << c.name;
        if (!c.message.empty()) {
            EXPECT_EQ(error.what(), c.message) << c.name;
        }
    }
    // Just X1, X3 and the one record of X3 remain.
    EXPECT_EQ(store->allGauges().size(), 2u);
    EXPECT_EQ(store->allInspections().size(), 1u);
    EXPECT_FALSE(store->gauge("X3")->retirement);
    // The retirement of an import comes after the register's records of the gauge too.
    const auto imported = importRows(*store,
                                     {row(2, {{"id", "X3"},
                                              {"diameter", "10"},
                                              {"pitch", "1.5"},
                                              {"grade", "6"},
                                              {"position", "H"},
                                              {"gauge", "GO"},
                                              {"wire", "0.866"},
                                              {"status", "retired"},
                                              {"retired_date", "2024-12-31"},
                                              {"retired_reason", "丢失"}})},
                                     false);
    // The other cells agree with X3 as it is stored, so the date of the retirement is the one
    // thing wrong. The import names its own column, retired_date, where the direct call names
    // date.
    ASSERT_EQ(imported.badRows.size(), 1u);
    EXPECT_EQ(imported.badRows[0].field, "retired_date");
    EXPECT_EQ(imported.badRows[0].message, "停用日期 2024-12-31 早于检验日期 2025-01-01");
    EXPECT_FALSE(store->gauge("X3")->retirement);
    // And after the records of the file's earlier rows of a gauge.
    const auto ofNew = [](const std::string& date, const std::string& e,
                          const std::string& retired) {
        // An empty retired text gives a row with an inspection; empty date and reading give one
        // that only retires. The gauge's own cells stay equal, so the rows agree about it.
        NamedCells cells{{"id", "N1"},      {"diameter", "10"}, {"pitch", "1.5"},
                         {"grade", "6"},    {"position", "H"},  {"gauge", "GO"},
                         {"wire", "0.866"}, {"date", date},     {"pitch_diameter", e}};
        if (!retired.empty()) {
            cells.push_back({"status", "retired"});
            cells.push_back({"retired_date", retired});
            cells.push_back({"retired_reason", "丢失"});
        }
        return cells;
    };
    // N1 is not in the register yet, so the inspection of 2025-05-01 is known from row 2 alone,
    // and row 3 must be checked against it.
    const auto late = importRows(
        *store, {row(2, ofNew("2025-05-01", "9.0400", "")), row(3, ofNew("", "", "2025-01-01"))},
        false);
    ASSERT_EQ(late.badRows.size(), 1u);
    EXPECT_EQ(late.badRows[0].line, 3);
    EXPECT_EQ(late.badRows[0].message, "停用日期 2025-01-01 早于检验日期 2025-05-01");
    EXPECT_FALSE(store->gauge("N1"));
    // The same day is no earlier.
    EXPECT_NO_THROW(store->retire("X3", "2025-01-01", "丢失"));
    // The kind in any case, or as its caption.
    int n = 0;
    for (const char* kind : {"go", "Not Go", "通规", "止规", " GO ", "\tnot go"}) {
        const auto gauge = store->addGauge(
            {"K" + std::to_string(n++), {"10", "1.5", "6", "H"}, kind, "0.866", "", ""});
        // The counter was raised in the call above, so it is odd after the first, third and fifth
        // kind, which are the GO spellings, and even after the NOT GO ones. A new spelling has to
        // keep this alternation.
        EXPECT_EQ(gauge.kind, n % 2 == 1 ? Gauge::Go : Gauge::NotGo) << kind;
    }
}

// The record keeps the limits and the verdict as they were when it was judged, and the history
// must read back what the save returned.
TEST_P(Store, StoresTheLimitsAndTheJudgementOfTheCore) {
    addTestGauge(*store, "GO-1", "GO");
    addTestGauge(*store, "NG-1", "NOT GO");
    NewInspection m;
    m.gaugeId = "GO-1";
    m.date = "2025-01-01";
    // Blanks around the reading are removed. It is an M value over the wires: each M limit below
    // lies 1.3008 above its E limit, so 10.3421 corresponds to an E of about 9.0413, between
    // 9.0325 and 9.0435.
    m.readings = " 10.3421 ";
    m.inspector = "张三";
    m.temperature = "20.1";
    const auto record = store->addInspection(m);
    EXPECT_EQ(record.readings, std::vector<std::string>{"10.3421"});
    // The inspection names no wire; the one stored with the gauge is used and written into the
    // record.
    EXPECT_EQ(record.wire, "0.866");
    EXPECT_EQ(threadcalc::verdictText(record.verdict), "新规合格");
    EXPECT_EQ(record.limits.max, "9.0435");
    EXPECT_EQ(record.limits.wear, "9.0205");
    // The M limits over the wire 0.866 of the corrected three-wire formula.
    EXPECT_EQ(record.threeWireLimits, (threadcalc::LimitTexts{"10.3443", "10.3333", "10.3213"}));
    // Measured as E directly, without wires, so this record must have no M limits; the last line
    // of the test checks that they are empty.
    const auto notGo = inspectOn(*store, "NG-1", "2025-01-01", "9.3000");
    EXPECT_EQ(threadcalc::verdictText(notGo.verdict), "超上限");
    const auto back = store->history("GO-1");
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].limits.min, record.limits.min);
    EXPECT_EQ(back[0].pitchDiameters, record.pitchDiameters);
    EXPECT_EQ(back[0].temperature, "20.1");
    EXPECT_EQ(back[0].threeWireLimits, record.threeWireLimits);
    EXPECT_EQ(store->history("NG-1")[0].threeWireLimits, threadcalc::LimitTexts{});
}

TEST_P(Store, SchemaVersionAndReopening) {
    EXPECT_EQ(store->schemaVersion(), kSchemaVersion);
    addTestGauge(*store, "G-1");
    // The register is closed before it is opened again, so what is read afterwards comes from the
    // database and not from memory.
    store.reset();
    store = openRegister();
    EXPECT_EQ(store->schemaVersion(), kSchemaVersion);
    EXPECT_TRUE(store->gauge("G-1"));
    // A register written by a later program is not touched.
    // A version beyond 32 bits is no version 4 (PostgreSQL's INTEGER cannot hold one).
    std::vector<const char*> versions{"99"};
    if (backend() == Backend::Sqlite)
        versions.push_back("4294967300");
    for (const char* version : versions) {
        executeOutside(location, std::string("UPDATE schema_version SET version = ") + version);
        store.reset();
        const auto error = errorOf([&] { openRegister(); });
        EXPECT_EQ(error.kind(), ErrorKind::Database);
        // The message must carry the full number, which shows that it was not shortened on the
        // way.
        EXPECT_NE(std::string(error.what()).find(std::string("版本为 ") + version),
                  std::string::npos)
            << error.what();
    }
}

// A register of each earlier version, made by taking back from a current one what the later
// versions added, is brought up to date when it is opened and keeps every record.
TEST_P(Store, MigratesFromEveryEarlierVersion) {
    struct Case {
        int version;
        // Run one by one on a current register, in this order; the version number is lowered
        // afterwards.
        std::vector<std::string> takeBack; // undoes the versions after it
    };
    const std::vector<std::string> withoutMLimits = {
        "ALTER TABLE inspections DROP COLUMN m_limit_max",
        "ALTER TABLE inspections DROP COLUMN m_limit_min",
        "ALTER TABLE inspections DROP COLUMN m_limit_wear"};
    // Version 3 had no guards of its derived state, and kept running sums of the trend, here
    // all 0: the date comes from the records.
    std::vector<std::string> withoutGuards;
    // SQLite drops a trigger by its name alone, while PostgreSQL needs the table as well. There
    // the functions go last, because a function that a trigger still uses cannot be dropped.
    if (backend() == Backend::Sqlite) {
        for (const char* trigger :
             {"gauges_kept", "gauge_states_not_deleted", "counters_not_lowered",
              "gauge_states_true", "gauge_states_true_on_insert"})
            withoutGuards.push_back(std::string("DROP TRIGGER ") + trigger);
    } else {
        withoutGuards = {"DROP TRIGGER gauges_kept ON gauges",
                         "DROP TRIGGER gauge_states_not_deleted ON gauge_states",
                         "DROP TRIGGER counters_not_lowered ON counters",
                         "DROP TRIGGER gauge_states_true ON gauge_states",
                         "DROP FUNCTION counter_not_lowered",
                         "DROP FUNCTION gauge_state_true"};
    }
    // Version 4 stored captions instead of codes, had no checks of them and of the dates, and no
    // column for the rule's U. SQLite's tables are copied without their checks.
    std::string captions;
    // Collects one WHEN for each verdict, from code to caption, to be put behind "CASE verdict".
    // Building it from the library's own list covers a verdict added later; there is no ELSE, so
    // an unknown code would become NULL.
    for (const threadcalc::Verdict verdict : threadcalc::kVerdicts)
        captions += std::string(" WHEN '") + std::string(threadcalc::verdictCode(verdict)) +
                    "' THEN '" + std::string(threadcalc::verdictText(verdict)) + "'";
    captions += " END";
    std::vector<std::string> withoutCodes;
    if (backend() == Backend::Sqlite) {
        // In SQLite, CREATE TABLE AS copies columns and rows but no checks, and dropping the
        // original takes its triggers and indexes along. That clears the way for the captions
        // below, and it is why the index has to be made again afterwards.
        for (const char* table : {"gauge_states", "inspections", "retirements"})
            withoutCodes.push_back(std::string("CREATE TABLE old AS SELECT * FROM ") + table +
                                   "; DROP TABLE " + table + "; ALTER TABLE old RENAME TO " +
                                   table);
        withoutCodes.push_back(
            "CREATE INDEX inspections_by_gauge ON inspections (gauge_id, date, number)");
    } else {
        // Switches the ordinary triggers off for this session; without it, the updates below would
        // be refused by the rule that records cannot be changed.
        withoutCodes.push_back("SET session_replication_role = replica");
        for (const char* constraint :
             {"inspections_verdict_code", "inspections_rule_code", "inspections_date"})
            withoutCodes.push_back(std::string("ALTER TABLE inspections DROP CONSTRAINT ") +
                                   constraint);
        for (const char* constraint : {"gauge_states_verdict_code", "gauge_states_last_date",
                                       "gauge_states_predicted_wear_date"})
            withoutCodes.push_back(std::string("ALTER TABLE gauge_states DROP CONSTRAINT ") +
                                   constraint);
        withoutCodes.push_back("ALTER TABLE retirements DROP CONSTRAINT retirements_date");
    }
    // Must follow the removal of the checks, which would refuse the captions.
    withoutCodes.push_back("UPDATE inspections SET verdict = CASE verdict" + captions +
                           ", decision_rule = '简单判定'");
    withoutCodes.push_back("UPDATE gauge_states SET last_verdict = CASE last_verdict" + captions);
    withoutCodes.push_back("ALTER TABLE inspections DROP COLUMN decision_u");
    // PostgreSQL's triggers are off only in the session that says so.
    if (backend() == Backend::Postgresql) {
        std::string all;
        for (const std::string& statement : withoutCodes)
            all += statement + "; ";
        withoutCodes = {all};
    }
    // Each column is added by a statement of its own, as SQLite's ALTER TABLE takes one at a time.
    // The rows that are already there need the defaults, because the columns may not be NULL.
    const std::vector<std::string> sumsInsteadOfDate = {
        "ALTER TABLE gauge_states DROP COLUMN predicted_wear_date",
        "ALTER TABLE gauge_states ADD COLUMN points BIGINT NOT NULL DEFAULT 0",
        "ALTER TABLE gauge_states ADD COLUMN sum_x DOUBLE PRECISION NOT NULL DEFAULT 0",
        "ALTER TABLE gauge_states ADD COLUMN sum_y DOUBLE PRECISION NOT NULL DEFAULT 0",
        "ALTER TABLE gauge_states ADD COLUMN sum_xx DOUBLE PRECISION NOT NULL DEFAULT 0",
        "ALTER TABLE gauge_states ADD COLUMN sum_xy DOUBLE PRECISION NOT NULL DEFAULT 0"};
    // Joins the lists in the order given, which is the order in which they run.
    const auto joinedLists = [](std::initializer_list<std::vector<std::string>> lists) {
        std::vector<std::string> all;
        for (const auto& list : lists)
            all.insert(all.end(), list.begin(), list.end());
        return all;
    };
    // Version 6 had no checks of the dates of its own tables (SQLite's are copied without them,
    // and their triggers go with them), and no function to refresh the statistics.
    std::vector<std::string> withoutDateChecks;
    if (backend() == Backend::Sqlite) {
        for (const char* table : {"standards", "standard_retirements", "approvals"})
            withoutDateChecks.push_back(std::string("CREATE TABLE old AS SELECT * FROM ") + table +
                                        "; DROP TABLE " + table + "; ALTER TABLE old RENAME TO " +
                                        table);
    } else {
        withoutDateChecks = {"ALTER TABLE standards DROP CONSTRAINT standards_calibrated",
                             "ALTER TABLE standards DROP CONSTRAINT standards_due",
                             "ALTER TABLE standard_retirements"
                             " DROP CONSTRAINT standard_retirements_date",
                             "ALTER TABLE approvals DROP CONSTRAINT approvals_date",
                             "DROP FUNCTION analyze_register"};
    }
    // Version 5 had no lab, standards or certificates; their triggers go with their tables.
    std::vector<std::string> withoutCertificates;
    if (backend() == Backend::Postgresql)
        withoutCertificates.emplace_back("DROP FUNCTION analyze_register");
    for (const char* table :
         {"approvals", "certificates", "standard_retirements", "standards", "lab_settings"})
        withoutCertificates.push_back(std::string("DROP TABLE ") + table);
    // Each list goes straight from the current schema to the old one. Version 5 does not need the
    // removal of the date checks, because the tables that carry them are dropped altogether.
    const auto version6 = withoutDateChecks;
    const auto version5 = withoutCertificates;
    const auto version4 = joinedLists({withoutCertificates, withoutCodes});
    // The guards must go before the codes. In SQLite the second step replaces gauge_states, and
    // its triggers vanish with the old table, so dropping them by name afterwards would fail.
    const auto version3 =
        joinedLists({withoutCertificates, withoutGuards, withoutCodes, sumsInsteadOfDate});
    const auto version2 = joinedLists({version3, withoutMLimits});
    // The captions are written into gauge_states before it is dropped, so the shared list can be
    // used unchanged. The running sums are left out, as they would change a table that version 1
    // did not have.
    const auto version1 = joinedLists({withoutCertificates,
                                       withoutGuards,
                                       withoutCodes,
                                       {"DROP TABLE gauge_states"},
                                       withoutMLimits});
    const Case cases[] = {{1, version1}, {2, version2}, {3, version3},
                          {4, version4}, {5, version5}, {6, version6}};
    static_assert(kSchemaVersion == 7, "add the version before the new one to the cases");
    for (const Case& c : cases) {
        SCOPED_TRACE("version " + std::to_string(c.version));
        // Declared inside the loop so that each version starts from an empty register. The store
        // must be closed before this folder goes out of scope, which is why the loop ends with a
        // reset.
        TemporaryFolder own;
        location = freshRegister(own, backend());
        store = openRegister();
        addTestGauge(*store, "G-1");
        addTestGauge(*store, "G-2");
        for (const auto& [date, e] : {std::pair{"2025-01-01", "9.0400"},
                                      {"2025-04-11", "9.0390"},
                                      {"2025-07-20", "9.0100"}})
            inspectOn(*store, "G-1", date, e);
        // Record 3 is the slip 9.0100 just entered. The fixed number holds because a fresh
        // register counts from 1.
        const auto corrected = inspectOn(*store, "G-1", "2025-07-20", "9.0380", 3);
        // G-2 is measured over wires, so its record carries the M limits that the lists for
        // versions 1 and 2 take away.
        NewInspection m;
        m.gaugeId = "G-2";
        m.date = "2025-02-03";
        m.readings = "10.3421";
        store->addInspection(m);
        for (const std::string& statement : c.takeBack)
            executeOutside(location, statement);
        // Lowering the number last makes the register look like an old one; opening it then starts
        // the migration from that version.
        executeOutside(location,
                       "UPDATE schema_version SET version = " + std::to_string(c.version));
        store.reset();

        store = openRegister();
        EXPECT_EQ(store->schemaVersion(), kSchemaVersion);
        // The state must match the records again whatever the old version held: the corrected
        // reading gives the verdict, and the line without the slip gives the date. For version 1
        // the whole table of states has to be built from the records.
        const auto after = summaryOf(*store, "G-1", day("2026-12-24"));
        ASSERT_TRUE(after);
        EXPECT_EQ(after->lastInspection, "2025-07-20");
        EXPECT_EQ(after->lastVerdict, threadcalc::verdictFromText("新规合格"));
        ASSERT_TRUE(after->limits);
        EXPECT_EQ(after->limits->wear, "9.0205");
        ASSERT_TRUE(after->predictedWearDate);
        EXPECT_EQ(dateText(*after->predictedWearDate), "2030-05-05");
        EXPECT_EQ(summaryOf(*store, "G-2", day("2026-12-24"))->lastInspection, "2025-02-03");
        const auto history = store->history("G-1");
        ASSERT_EQ(history.size(), 4u);
        // The link from the correction to record 3 must survive, or the slip would count again.
        EXPECT_EQ(history.back().supersedes, corrected.supersedes);
        // The records written before the M limits were kept (version 3) have none; new ones
        // have them.
        ASSERT_EQ(store->history("G-2").size(), 1u);
        if (c.version < 3) {
            EXPECT_EQ(store->history("G-2")[0].threeWireLimits, threadcalc::LimitTexts{});
        }
        // The same inspection a year later. Once migrated, a register of any earlier version must
        // store M limits with new records.
        m.date = "2026-02-03";
        EXPECT_EQ(store->addInspection(m).threeWireLimits,
                  (threadcalc::LimitTexts{"10.3443", "10.3333", "10.3213"}));
        // Opened a second time, now at the current version, to show that the migration left a
        // register that opens as usual and still holds the record added after it.
        store.reset();
        store = openRegister();
        EXPECT_EQ(store->history("G-2").size(), 2u);
        store.reset();
    }
}

// Instantiates the suite with its parameters; without this, the TEST_P bodies above would not run.
REGISTER_TEST_ON_BOTH_DATABASES(Store);

} // namespace
} // namespace threadregister::test
