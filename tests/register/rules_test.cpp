// The register's rules that need no database: calendar dates, months added with the day clamped,
// the wear trend's line, the rules for stored texts, the register's location, and the judgement
// of an inspection by the core.

#include "register/checks.h"
#include "register/dates.h"
#include "register/error.h"
#include "register/judge.h"
#include "register/register_messages.h"
#include "register/store.h"
#include "register/trend.h"

#include <gtest/gtest.h>

#include <limits>

namespace threadregister {
namespace {

// The register judges by the core: several readings, the decision rule, and each refusal naming
// its field. M10 x 1.5-6H over 0.866 mm: GO M limits 10.3443 / 10.3333 / 10.3213.
TEST(Judge, ReadingsRuleAndRefusals) {
    const Thread m10{"10", "1.5", "6", "H"};
    JudgeRequest request{m10, Gauge::Go, MeasuredAs::ThreeWire, "10.3430; 10.3436", "0.866", ""};
    Judgement judgement = judgeInspection(request);
    EXPECT_EQ(judgement.readings, (std::vector<std::string>{"10.3430", "10.3436"}));
    EXPECT_EQ(judgement.pitchDiameters, (std::vector<std::string>{"9.0422", "9.0428"}));
    EXPECT_DOUBLE_EQ(judgement.smallestE, 9.0422);
    EXPECT_EQ(threadcalc::verdictText(judgement.verdict), "新规合格");
    EXPECT_EQ(threadcalc::decisionRuleText(judgement.rule), "简单判定");
    EXPECT_EQ(judgement.limits.max, "9.0435");

    // Under U = 0.001 the second reading lies inside, but its E + U passes the largest size: not
    // proven conformant, which takes the gauge out of service.
    request.uncertainty = "0.001";
    judgement = judgeInspection(request);
    EXPECT_EQ(threadcalc::verdictText(judgement.verdict), "未能证实合格（接近上限）");
    EXPECT_TRUE(judgement.rejected);
    EXPECT_EQ(threadcalc::decisionRuleText(judgement.rule), "保护带判定 U=0.0010");

    struct Case {
        const char* name;
        JudgeRequest request;
        const char* message;
        const char* field;
    };
    const Case cases[] = {
        {"an uncertainty out of range",
         {m10, Gauge::Go, MeasuredAs::PitchDiameter, "9.04", "", "0.2"},
         "不确定度应在 0 到 0.1 毫米之间",
         "uncertainty"},
        {"a reading that is no number",
         {m10, Gauge::Go, MeasuredAs::PitchDiameter, "9.04;x", "", ""},
         "第 2 个读数：请输入实测值",
         "pitch_diameter"},
        {"M over a wire that cannot measure",
         {m10, Gauge::NotGo, MeasuredAs::ThreeWire, "8.1", "0.118", ""},
         "三针直径不适合该螺距，不能由M值判定",
         "wire"},
        {"a thread without gauge tolerances",
         {{"300", "8", "8", "H"}, Gauge::Go, MeasuredAs::PitchDiameter, "294.8039", "", ""},
         "该螺纹没有量规公差，不能检验",
         "grade"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            judgeInspection(c.request);
            ADD_FAILURE() << "judged";
        } catch (const RegisterError& error) {
            EXPECT_STREQ(error.what(), c.message);
            EXPECT_EQ(error.field(), c.field);
        }
    }
}

TEST(Dates, ParseOnlyRealDaysInTheOneForm) {
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"2026-12-24", true},      {"2024-02-29", true},   {"2000-02-29", true},
        {"1900-02-29", false},     {"2025-02-29", false},  {"2026-04-31", false},
        {"2026-13-01", false},     {"2026-00-10", false},  {"2026-01-00", false},
        {"0000-01-01", false},     {"2026-1-01", false},   {"2026/01/01", false},
        {" 2026-01-01", false},    {"2026-01-01 ", false}, {"", false},
        {"２０２６-01-01", false}, {"+026-01-01", false},  {"9999-12-31", true},
    };
    for (const Case& c : cases) {
        const auto date = parseDate(c.text);
        EXPECT_EQ(date.has_value(), c.valid) << c.text;
        if (date) {
            EXPECT_EQ(dateText(*date), c.text);
        }
    }
}

TEST(Dates, AddMonthsClampsTheDay) {
    struct Case {
        const char* from;
        int months;
        const char* to;
    };
    const Case cases[] = {
        {"2025-01-31", 1, "2025-02-28"},   {"2024-01-31", 1, "2024-02-29"},
        {"2024-02-29", 12, "2025-02-28"},  {"2024-02-29", 48, "2028-02-29"},
        {"2025-03-31", 1, "2025-04-30"},   {"2025-08-31", 6, "2026-02-28"},
        {"2025-12-15", 1, "2026-01-15"},   {"2025-11-30", 3, "2026-02-28"},
        {"2025-05-31", 120, "2035-05-31"}, {"9999-06-30", 12, "9999-12-31"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dateText(addMonths(*parseDate(c.from), c.months)), c.to) << c.from;
}

TEST(Dates, DayNumbersRoundTrip) {
    EXPECT_EQ(dayNumber(*parseDate("1970-01-01")), 0);
    EXPECT_EQ(dayNumber(*parseDate("2000-03-01")) - dayNumber(*parseDate("2000-02-28")), 2);
    for (long long day = dayNumber(Date{1, 1, 1}); day < dayNumber(Date{9999, 12, 31});
         day += 997) {
        const Date date = dateOfDayNumber(day);
        EXPECT_EQ(dayNumber(date), day);
        EXPECT_TRUE(parseDate(dateText(date))) << dateText(date);
    }
}

TEST(Trend, LineReachesTheWearLimit) {
    const auto pointsOf = [](std::initializer_list<std::pair<const char*, double>> points) {
        std::vector<TrendPoint> line;
        for (const auto& [date, e] : points)
            line.push_back({static_cast<double>(dayNumber(*parseDate(date))), e});
        return line;
    };
    // 0.001 mm per 100 days from 9.040 on 2025-01-01; the limit 9.0205 comes 1950 days later.
    const auto falling =
        pointsOf({{"2025-01-01", 9.040}, {"2025-04-11", 9.039}, {"2025-07-20", 9.038}});
    EXPECT_EQ(dateText(*predictedWearDate(falling, 9.0205)), "2030-05-05");
    // A line that already lies below the limit reached it in the past.
    EXPECT_EQ(dateText(*predictedWearDate(falling, 9.0395)), "2025-02-20");
    // Scattered points: the least-squares line through (0, 3), (10, 1), (20, 2) falls 0.05 a
    // day from 2 at day 10, so it reaches 0 at day 50.
    EXPECT_EQ(dateText(*predictedWearDate({{0, 3}, {10, 1}, {20, 2}}, 0)), "1970-02-20");
    const auto rising =
        pointsOf({{"2025-01-01", 9.038}, {"2025-04-11", 9.039}, {"2025-07-20", 9.040}});
    EXPECT_FALSE(predictedWearDate(rising, 9.0205));
    const auto two = pointsOf({{"2025-01-01", 9.040}, {"2025-04-11", 9.039}});
    EXPECT_FALSE(predictedWearDate(two, 9.0205));
    // So slow that the line meets the limit beyond the calendar.
    const auto crawl = pointsOf(
        {{"2025-01-01", 9.040}, {"2025-04-11", 9.040 - 1e-12}, {"2025-07-20", 9.040 - 2e-12}});
    EXPECT_FALSE(predictedWearDate(crawl, 9.0205));
    // A wild value gives no date rather than one made of overflowed sums.
    auto wild = falling;
    wild.push_back({static_cast<double>(dayNumber(Date{2025, 9, 1})), 1e305});
    EXPECT_FALSE(predictedWearDate(wild, 9.0205));
    wild.back().y = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(predictedWearDate(wild, 9.0205));
    EXPECT_FALSE(predictedWearDate(falling, std::numeric_limits<double>::quiet_NaN()));
}

// A database's failure is named in Chinese by what the engine says, with the engine's words kept.
TEST(Messages, DatabaseCausesInChinese) {
    const std::string socket = "connection to server on socket \"/tmp/s/.s.PGSQL.5432\" failed: ";
    const std::pair<std::string, std::string> cases[] = {
        {"database disk image is malformed", "台账文件已损坏"},
        {socket + "FATAL: role \"station_9\" does not exist",
         "台账服务器上没有该用户，或该用户不能登录"},
        {socket + "FATAL: role \"station_9\" is not permitted to log in",
         "台账服务器上没有该用户，或该用户不能登录"},
        {socket + "FATAL: database \"rooms\" does not exist",
         "台账中缺少所需的内容，或数据库不存在"},
        {socket + "FATAL: password authentication failed for user \"station_9\"", "口令错误"},
        {"canceling statement due to lock timeout", "等待其他连接释放记录超时"},
        {"unable to open database: /no/such/folder/copy.sqlite", "无法打开该文件"},
        {"something new", "数据库出错"},
    };
    for (const auto& [engine, cause] : cases)
        EXPECT_EQ(messages::databaseCause(engine), cause + "（" + engine + "）") << engine;
}

TEST(Location, UrisAndPaths) {
    struct Case {
        const char* text;
        std::optional<Backend> backend; // nothing: refused
    };
    const Case cases[] = {
        {"/var/lib/gauges/register.sqlite", Backend::Sqlite},
        {"relative name with spaces.sqlite", Backend::Sqlite},
        {"postgresql:///gauges?host=/run/postgresql", Backend::Postgresql},
        {"postgres://gauge-room.example/gauges?sslmode=verify-full", Backend::Postgresql},
        {"postgresql://inspector@gauge-room/gauges?service=room", Backend::Postgresql},
        {"postgresql://inspector:secret@gauge-room/gauges", std::nullopt},
        {"postgresql://gauge-room/gauges?password=secret", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        if (c.backend) {
            EXPECT_EQ(parseLocation(c.text).backend, *c.backend) << c.text;
            EXPECT_EQ(parseLocation(c.text).target, c.text);
        } else {
            try {
                parseLocation(c.text);
                ADD_FAILURE() << "accepted " << c.text;
            } catch (const RegisterError& error) {
                EXPECT_EQ(error.field(), "register") << c.text;
                // The refusal never repeats a password.
                EXPECT_EQ(std::string(error.what()).find("secret"), std::string::npos);
            }
        }
    }
}

TEST(Location, DefaultFollowsXdg) {
    const char* savedData = std::getenv("XDG_DATA_HOME");
    const std::string saved = savedData ? savedData : "";
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(defaultRegisterPath(), "/data/home/thread-calc/register.sqlite");
    setenv("XDG_DATA_HOME", "relative", 1); // not absolute: ignored, as the XDG rules say
    setenv("HOME", "/home/inspector", 1);
    EXPECT_EQ(defaultRegisterPath(), "/home/inspector/.local/share/thread-calc/register.sqlite");
    setenv("HOME", savedHome.c_str(), 1);
    if (savedData)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

} // namespace
} // namespace threadregister
