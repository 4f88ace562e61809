// The list of gauges as the database filters, sorts and pages it, on both databases: the due
// filters against the register's own rule for every kind of month end, the search, the sort
// columns with their empty values last, the page and its counts, and the register's threads;
// and the command line's list, due, history and export as they stream it.

#include "register/error.h"
#include "register_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace threadregister::test {
namespace {

Date day(std::string_view text) {
    return *parseDate(text);
}

std::vector<std::string> idsOf(Register& store, const GaugeQuery& query) {
    std::vector<std::string> ids;
    store.forEachGauge(query,
                       [&ids](const GaugeSummary& summary) { ids.push_back(summary.gauge.id); });
    return ids;
}

class List : public RegisterTest {};

// The database's due filters and its sort by next due date give what the register's own rule
// gives each gauge (addMonths, the interval, the days within), across month ends, leap years,
// the due day itself and a gauge never inspected.
TEST_P(List, DueFiltersAgreeWithTheRule) {
    struct Case {
        const char* name;
        const char* inspected; // empty: never inspected
        const char* interval;
    };
    const Case cases[] = {
        {"jan31-plus-1", "2025-01-31", "1"},
        {"jan31-plus-1-leap", "2024-01-31", "1"},
        {"aug31-plus-6", "2025-08-31", "6"},
        {"mar31-plus-12", "2025-03-31", "12"},
        {"dec15-plus-1", "2025-12-15", "1"},
        {"feb29-plus-12", "2024-02-29", ""},
        {"feb29-plus-48", "2024-02-29", "48"},
        {"may31-plus-120", "2016-05-31", "120"},
        {"never", "", "3"},
        {"oct31-plus-4", "2025-10-31", "4"},
    };
    for (const Case& c : cases) {
        addTestGauge(*store, c.name, "GO", c.interval);
        if (*c.inspected)
            inspectOn(*store, c.name, c.inspected, "9.0400");
    }
    for (const char* today : {"2024-02-01", "2025-02-28", "2025-03-01", "2026-01-15", "2026-02-28",
                              "2026-03-31", "2026-04-01", "2026-05-31"}) {
        for (int within : {0, 1, 30}) {
            GaugeQuery all;
            all.today = day(today);
            all.withinDays = within;
            const auto summaries = store->gauges(all);
            const auto wanted = [&](std::optional<Due> due) {
                std::vector<std::string> ids;
                for (const auto& summary : summaries)
                    if (summary.due == due)
                        ids.push_back(summary.gauge.id);
                return ids;
            };
            const std::string where = std::string(today) + " within " + std::to_string(within);
            for (const Due due : {Due::Overdue, Due::DueSoon}) {
                GaugeQuery filtered = all;
                filtered.due = due;
                EXPECT_EQ(idsOf(*store, filtered), wanted(due)) << where << " " << dueCode(due);
            }
            GaugeQuery dueOnly = all;
            dueOnly.dueOnly = true;
            std::vector<std::string> due = wanted(Due::Overdue);
            const auto soon = wanted(Due::DueSoon);
            due.insert(due.end(), soon.begin(), soon.end());
            std::ranges::sort(due);
            auto found = idsOf(*store, dueOnly);
            std::ranges::sort(found);
            EXPECT_EQ(found, due) << where;
            // By next due date, then number, as the rule dates them.
            std::vector<std::pair<Date, std::string>> byDate;
            for (const auto& summary : summaries)
                byDate.emplace_back(*summary.nextDue, summary.gauge.id);
            std::ranges::sort(byDate);
            std::vector<std::string> expected;
            for (const auto& [date, id] : byDate)
                expected.push_back(id);
            GaugeQuery sorted = all;
            sorted.sort = GaugeSort::NextDue;
            EXPECT_EQ(idsOf(*store, sorted), expected) << where;
        }
    }
}

// The filters, the search and the sort columns, a page of the result and its counts.
TEST_P(List, FiltersSearchesSortsAndPages) {
    store->addGauge({"b-small", {"3", "0.5", "6", "H"}, "GO", "auto", "", "Spare 50%_off"});
    store->addGauge({"A-big", {"24", "3", "6", "H"}, "NOT GO", "auto", "", ""});
    store->addGauge({"C-fine", {"10", "1.25", "6", "H"}, "GO", "0.724", "", "备用"});
    addTestGauge(*store, "D-coarse");
    addTestGauge(*store, "E-gone");
    addTestGauge(*store, "F-worn");
    inspectOn(*store, "D-coarse", "2026-06-01", "9.0400");
    inspectOn(*store, "F-worn", "2026-06-01", "9.0100"); // 磨损报废
    for (const char* date : {"2023-01-01", "2024-01-01", "2025-01-01"})
        inspectOn(*store, "E-gone", date, "9.0420");
    inspectOn(*store, "C-fine", "2024-01-01", "9.1950");
    store->retire("E-gone", "2025-06-01", "丢失");

    struct Case {
        const char* name;
        GaugeQuery query;
        std::vector<std::string> ids;
    };
    const Date today = day("2026-07-01");
    const auto query = [today](auto&& change) {
        GaugeQuery q;
        q.today = today;
        change(q);
        return q;
    };
    const Case cases[] = {
        {"by number, byte by byte",
         query([](GaugeQuery&) {}),
         {"A-big", "C-fine", "D-coarse", "E-gone", "F-worn", "b-small"}},
        {"descending",
         query([](GaugeQuery& q) { q.descending = true; }),
         {"b-small", "F-worn", "E-gone", "D-coarse", "C-fine", "A-big"}},
        {"thread by d then P",
         query([](GaugeQuery& q) { q.sort = GaugeSort::Thread; }),
         {"b-small", "C-fine", "D-coarse", "E-gone", "F-worn", "A-big"}},
        {"thread descending, ties by number",
         query([](GaugeQuery& q) {
             q.sort = GaugeSort::Thread;
             q.descending = true;
         }),
         {"A-big", "D-coarse", "E-gone", "F-worn", "C-fine", "b-small"}},
        {"kind",
         query([](GaugeQuery& q) { q.sort = GaugeSort::Kind; }),
         {"C-fine", "D-coarse", "E-gone", "F-worn", "b-small", "A-big"}},
        {"status: in service, rejected, retired",
         query([](GaugeQuery& q) { q.sort = GaugeSort::Status; }),
         {"A-big", "C-fine", "D-coarse", "b-small", "F-worn", "E-gone"}},
        {"last inspection, none last",
         query([](GaugeQuery& q) { q.sort = GaugeSort::LastInspection; }),
         {"C-fine", "E-gone", "D-coarse", "F-worn", "A-big", "b-small"}},
        {"last inspection descending, none still last",
         query([](GaugeQuery& q) {
             q.sort = GaugeSort::LastInspection;
             q.descending = true;
         }),
         {"D-coarse", "F-worn", "E-gone", "C-fine", "A-big", "b-small"}},
        {"due: rejected, then by due date, retired last",
         query([](GaugeQuery& q) { q.sort = GaugeSort::Due; }),
         {"F-worn", "C-fine", "A-big", "b-small", "D-coarse", "E-gone"}},
        {"predicted wear, none last",
         query([](GaugeQuery& q) { q.sort = GaugeSort::PredictedWear; }),
         {"A-big", "C-fine", "D-coarse", "E-gone", "F-worn", "b-small"}},
        {"search the number in any case",
         query([](GaugeQuery& q) { q.search = "b-SM"; }),
         {"b-small"}},
        {"search the designation", query([](GaugeQuery& q) { q.search = "m10×1.25"; }), {"C-fine"}},
        {"search the note", query([](GaugeQuery& q) { q.search = "备用"; }), {"C-fine"}},
        {"% and _ as typed", query([](GaugeQuery& q) { q.search = "50%_"; }), {"b-small"}},
        {"_ is no wildcard", query([](GaugeQuery& q) { q.search = "a_big"; }), {}},
        {"thread",
         query([](GaugeQuery& q) {
             q.thread = Thread{"10", "1.5", "6", "H"};
         }),
         {"D-coarse", "E-gone", "F-worn"}},
        {"in service",
         query([](GaugeQuery& q) { q.status = Status::InService; }),
         {"A-big", "C-fine", "D-coarse", "b-small"}},
        {"rejected", query([](GaugeQuery& q) { q.status = Status::Rejected; }), {"F-worn"}},
        {"retired", query([](GaugeQuery& q) { q.status = Status::Retired; }), {"E-gone"}},
        {"overdue", query([](GaugeQuery& q) { q.due = Due::Overdue; }), {"C-fine"}},
        {"due soon, never inspected",
         query([](GaugeQuery& q) { q.due = Due::DueSoon; }),
         {"A-big", "b-small"}},
        {"never inspected",
         query([](GaugeQuery& q) { q.neverInspected = true; }),
         {"A-big", "b-small"}},
        {"a page",
         query([](GaugeQuery& q) {
             q.offset = 2;
             q.limit = 3;
         }),
         {"D-coarse", "E-gone", "F-worn"}},
        {"an offset alone", query([](GaugeQuery& q) { q.offset = 4; }), {"F-worn", "b-small"}},
        {"a page beyond the end",
         query([](GaugeQuery& q) {
             q.offset = 10;
             q.limit = 3;
         }),
         {}},
        {"a filtered page",
         query([](GaugeQuery& q) {
             q.thread = Thread{"10", "1.5", "6", "H"};
             q.sort = GaugeSort::Id;
             q.descending = true;
             q.offset = 1;
             q.limit = 1;
         }),
         {"E-gone"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(idsOf(*store, c.query), c.ids) << c.name;
        GaugeQuery unpaged = c.query;
        unpaged.offset = 0;
        unpaged.limit.reset();
        const GaugeCounts counts = store->countGauges(c.query);
        EXPECT_EQ(counts.total, 6) << c.name;
        EXPECT_EQ(counts.matching, static_cast<long long>(idsOf(*store, unpaged).size())) << c.name;
    }
    const std::vector<Thread> threads = store->threads();
    std::vector<std::string> designations;
    for (const Thread& thread : threads)
        designations.push_back(designationOf(thread));
    EXPECT_EQ(designations,
              (std::vector<std::string>{"M3×0.5-6H", "M10×1.25-6H", "M10×1.5-6H", "M24×3-6H"}));
}

// The command line's new cells and options: the state cells of list and due in CSV, the page
// with its counts in JSON, the export's byte-order mark, and the refusals in its own words.
TEST_P(List, CommandLineCellsPagesAndByteOrderMark) {
    addTestGauge(*store, "G-1");
    addTestGauge(*store, "G-2");
    inspectOn(*store, "G-1", "2001-01-31", "9.0400");
    for (const char* command : {"list", "due"}) {
        const auto csv = runRegister({command, "--format", "csv"});
        ASSERT_EQ(csv.status, 0) << csv.err;
        const std::string header = csv.out.substr(0, csv.out.find('\n'));
        // The gauge's state after the columns of an export, and the codes after it; due puts
        // each row's kind and a standard's columns before them.
        const std::string before =
            std::string_view(command) == "due" ? ",standard_retired_reason," : ",m_limit_wear,";
        EXPECT_TRUE(header.ends_with(before +
                                     "last_inspection,last_verdict,next_due,due,"
                                     "predicted_wear_date,status_code,last_verdict_code,due_code"))
            << header;
        EXPECT_NE(csv.out.find("\nG-1,"), std::string::npos) << csv.out;
        EXPECT_NE(csv.out.find(",2001-01-31,新规合格,2002-01-31,超期,,in_use,new,overdue\n"),
                  std::string::npos)
            << csv.out;
    }
    // The list's CSV still imports: its state cells are worked out again.
    {
        const auto csv = runRegister({"list", "--format", "csv"});
        const std::string file = folder.path() + "/list.csv";
        std::ofstream(file) << csv.out;
        const std::string other = folder.path() + "/other.sqlite";
        const auto imported = runThreadSheet({"register", "--register", other, "import", file});
        EXPECT_EQ(imported.status, 0) << imported.err;
        const auto listed = runThreadSheet({"register", "--register", other, "list"});
        EXPECT_NE(listed.out.find("G-2"), std::string::npos) << listed.out;
    }
    const auto page = runRegister({"list", "--format", "json", "--limit", "1", "--offset", "1",
                                   "--search", "g-", "--sort", "id", "--descending"});
    ASSERT_EQ(page.status, 0) << page.err;
    for (const char* wanted : {"\"total\": 2", "\"matching\": 2", "\"offset\": 1",
                               "\"designation\": \"M10×1.5-6H\"", "\"id\": \"G-1\""})
        EXPECT_NE(page.out.find(wanted), std::string::npos) << wanted << "\n" << page.out;
    EXPECT_EQ(page.out.find("\"id\": \"G-2\""), std::string::npos) << page.out;
    // --locate gives the page that holds the gauge, in the list's own order.
    struct Locate {
        std::vector<std::string> arguments;
        const char* offset;
    };
    const Locate locates[] = {
        {{"--locate", "G-2"}, "\"offset\": 1"},
        {{"--locate", "G-2", "--descending"}, "\"offset\": 0"},
        {{"--locate", "G-2", "--sort", "due"}, "\"offset\": 1"},
        {{"--locate", "G-1", "--sort", "due", "--descending"}, "\"offset\": 1"},
        {{"--locate", "G-9"}, "\"offset\": 0"},
        {{"--locate", "G-2", "--due", "超期"}, "\"offset\": 0"},
    };
    for (const Locate& locate : locates) {
        std::vector<std::string> arguments = {"list", "--format", "json", "--limit", "1"};
        arguments.insert(arguments.end(), locate.arguments.begin(), locate.arguments.end());
        const auto located = runRegister(arguments);
        EXPECT_NE(located.out.find(locate.offset), std::string::npos) << locate.arguments[1] << "\n"
                                                                      << located.out;
    }
    const auto byThread = runRegister({"list", "--thread", "M10x1.5-6H", "--due", "到期"});
    ASSERT_EQ(byThread.status, 0) << byThread.err;
    EXPECT_NE(byThread.out.find("G-2"), std::string::npos) << byThread.out;
    EXPECT_EQ(byThread.out.find("G-1"), std::string::npos) << byThread.out;

    const auto plain = runRegister({"export"});
    const auto marked = runRegister({"export", "--bom"});
    ASSERT_EQ(marked.status, 0) << marked.err;
    EXPECT_EQ(marked.out, "\xEF\xBB\xBF" + plain.out);
    EXPECT_TRUE(plain.out.starts_with("id,")) << plain.out;

    struct Refusal {
        std::vector<std::string> arguments;
        std::string message;
    };
    const Refusal refusals[] = {
        {{"list", "--thread", "10x1.5"}, "--thread：螺纹应写作 M10×1.5-6H 的样子"},
        {{"list", "--limit", "-1"}, "--limit：应为 0 或正整数"},
        {{"list", "--offset", "x"}, "--offset：应为 0 或正整数"},
        {{"list", "--sort", "colour"}, "--sort"},
        {{"export", "--bom", "--format", "json"}, "--bom：只能用于 CSV 导出"},
        // An empty value is a value: it takes no other argument for itself.
        {{"retire", "--id=G-2", "--reason=", "--date=2026-01-01"}, "--reason："},
    };
    for (const Refusal& refusal : refusals) {
        const auto run = runRegister(refusal.arguments);
        EXPECT_EQ(run.status, 2) << refusal.message;
        EXPECT_NE(run.err.find(refusal.message), std::string::npos) << run.err;
    }
    EXPECT_FALSE(store->gauge("G-2")->retirement);
}

// A list far longer than one block of output, to a stream that takes nothing: the reading stops
// with the one message, and the register (on PostgreSQL, its cursor's transaction too) is left as
// it was for the next reader.
TEST_P(List, StreamsInBlocksAndStopsWhenTheOutputFails) {
    const std::string file = folder.path() + "/gauges.csv";
    {
        std::ofstream csv(file);
        csv << "id,diameter,pitch,grade,position,gauge,wire,interval\n";
        for (int i = 0; i < 1500; ++i)
            csv << "S-" << 10000 + i << ",10,1.5,6,H,GO,0.866,12\n";
    }
    ASSERT_EQ(runRegister({"import", file}).status, 0);
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"list"}, {"list", "--format", "json"}, {"due"}, {"export"}}) {
        RunOptions full;
        full.stdoutPath = "/dev/full";
        const auto failed = runRegister(command, full);
        EXPECT_EQ(failed.status, 4) << command[0];
        EXPECT_EQ(failed.err, "thread-sheet register: 写入输出失败\n") << command[0];
        const auto listed = runRegister(command);
        EXPECT_EQ(listed.status, 0) << listed.err;
        EXPECT_NE(listed.out.find("S-11499"), std::string::npos) << command[0];
    }
}

// The lines of a text, each without its line end.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// A table of more gauges than the command line holds at once is measured in a reading of its own:
// its columns are as wide as the rows it lists make them, exactly as in a short table, and a gauge
// that the filter or the page leaves out widens nothing.
TEST_P(List, LongTableIsLaidOutAsAShortOne) {
    addTestGauge(*store, "S-10000");
    addTestGauge(*store, "A-RETIRED-GAUGE-WITH-A-LONG-NUMBER");
    store->retire("A-RETIRED-GAUGE-WITH-A-LONG-NUMBER", "2025-06-01", "丢失");
    using Command = std::vector<std::string>;
    const struct Case {
        const char* name;
        Command command;
        Command reference; // the command whose short table the long one is laid out as
    } cases[] = {
        {"due", {"due"}, {"due"}},
        {"list", {"list"}, {"list"}},
        {"filtered", {"list", "--status", "在用"}, {"list", "--status", "在用"}},
        {"sorted",
         {"list", "--sort", "due", "--descending"},
         {"list", "--sort", "due", "--descending"}},
        // The retired gauge comes last and is left off the page, though it has the first number.
        {"long page",
         {"list", "--sort", "due", "--descending", "--limit", "20001"},
         {"list", "--status", "在用"}},
    };
    std::vector<std::vector<std::string>> shortTables;
    for (const Case& c : cases) {
        const auto run = runRegister(c.reference);
        ASSERT_EQ(run.status, 0) << run.err;
        shortTables.push_back(linesOf(run.out));
    }
    // Every gauge added is never inspected, due now, and laid out as S-10000 is.
    constexpr int kAdded = 20000;
    const std::string file = folder.path() + "/gauges.csv";
    {
        std::ofstream csv(file);
        csv << "id,diameter,pitch,grade,position,gauge,wire,interval\n";
        for (int i = 1; i <= kAdded; ++i)
            csv << "S-" << 10000 + i << ",10,1.5,6,H,GO,0.866,12\n";
    }
    ASSERT_EQ(runRegister({"import", file}).status, 0);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const auto run = runRegister(cases[i].command);
        ASSERT_EQ(run.status, 0) << run.err;
        const auto lines = linesOf(run.out);
        const auto& before = shortTables[i];
        ASSERT_EQ(lines.size(), before.size() + kAdded);
        // The heading, and the rows of the short table where the long one has them.
        EXPECT_EQ(lines.front(), before.front());
        for (const std::string& row : before)
            EXPECT_TRUE(std::ranges::find(lines, row) != lines.end()) << row;
        const std::string added = "  S-20000 ";
        const auto found = std::ranges::find_if(
            lines, [&](const std::string& line) { return line.starts_with(added); });
        ASSERT_NE(found, lines.end());
        const auto model = std::ranges::find_if(
            before, [](const std::string& line) { return line.starts_with("  S-10000 "); });
        ASSERT_NE(model, before.end());
        EXPECT_EQ(found->substr(added.size()), model->substr(added.size()));
    }
}

REGISTER_TEST_ON_BOTH_DATABASES(List);

} // namespace
} // namespace threadregister::test
