#include "register/store.h"

#include "number_text/number_text.h"
#include "register/backends.h"
#include "register/checks.h"
#include "register/error.h"
#include "register/judge.h"
#include "register/libpq.h"
#include "register/schema.h"
#include "register/trend.h"
#include "register/write_transaction.h"
#include "tables/wire_choice.h"

#include <soci/soci.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <sys/stat.h>

namespace threadregister {

namespace {

constexpr std::size_t kMaxCauseBytes = 600;

[[noreturn]] void databaseFailure(std::string_view what, std::string_view cause) {
    std::string message(what);
    message += "：";
    // The drivers' causes come in several lines; the message is one.
    std::string text;
    for (char c : cause) {
        const bool blank = c == '\n' || c == '\t' || c == '\r' || c == ' ';
        if (!blank)
            text += c;
        else if (!text.empty() && text.back() != ' ')
            text += ' ';
    }
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    if (text.size() > kMaxCauseBytes)
        text = text.substr(0, kMaxCauseBytes) + "…";
    message += text;
    throw RegisterError(ErrorKind::Database, std::move(message));
}

// Runs a piece of database work and turns any failure of the driver into a RegisterError with
// its cause. RegisterErrors of the work itself pass unchanged.
template <typename Work> auto guarded(std::string_view what, Work&& work) {
    try {
        return work();
    } catch (const RegisterError&) {
        throw;
    } catch (const soci::soci_error& error) {
        databaseFailure(what, error.get_error_message());
    } catch (const std::exception& error) {
        databaseFailure(what, error.what());
    }
}

// A column of a result row as text, whatever type the database gave it; nothing for NULL.
std::optional<std::string> textAt(const soci::row& row, std::size_t i) {
    if (row.get_indicator(i) == soci::i_null)
        return std::nullopt;
    switch (row.get_properties(i).get_data_type()) {
    case soci::dt_string:
        return row.get<std::string>(i);
    case soci::dt_integer:
        return std::to_string(row.get<int>(i));
    case soci::dt_long_long:
        return std::to_string(row.get<long long>(i));
    case soci::dt_unsigned_long_long:
        return std::to_string(row.get<unsigned long long>(i));
    case soci::dt_double:
        return threadcalc::numberToText(row.get<double>(i));
    default:
        return std::string();
    }
}

std::string stringAt(const soci::row& row, std::size_t i) {
    return textAt(row, i).value_or(std::string());
}

double doubleAt(const soci::row& row, std::size_t i) {
    if (row.get_indicator(i) == soci::i_null)
        return 0;
    switch (row.get_properties(i).get_data_type()) {
    case soci::dt_double:
        return row.get<double>(i);
    case soci::dt_integer:
        return row.get<int>(i);
    case soci::dt_long_long:
        return static_cast<double>(row.get<long long>(i));
    case soci::dt_unsigned_long_long:
        return static_cast<double>(row.get<unsigned long long>(i));
    default:
        return threadcalc::textToNumber(stringAt(row, i)).value_or(0.0);
    }
}

std::optional<long long> integerAt(const soci::row& row, std::size_t i) {
    const auto text = textAt(row, i);
    if (!text)
        return std::nullopt;
    long long value = 0;
    std::from_chars(text->data(), text->data() + text->size(), value);
    return value;
}

} // namespace

void updateGaugeState(soci::session& session, const std::string& gaugeId, const TrendSums& change) {
    std::string id = gaugeId;
    long long points = change.count;
    double x = change.sumX, y = change.sumY, xx = change.sumXX, xy = change.sumXY;
    session << "INSERT INTO gauge_states (gauge_id, points, sum_x, sum_y, sum_xx, sum_xy)"
               " VALUES (:id, :points, :x, :y, :xx, :xy) ON CONFLICT (gauge_id) DO UPDATE SET"
               " points = gauge_states.points + excluded.points,"
               " sum_x = gauge_states.sum_x + excluded.sum_x,"
               " sum_y = gauge_states.sum_y + excluded.sum_y,"
               " sum_xx = gauge_states.sum_xx + excluded.sum_xx,"
               " sum_xy = gauge_states.sum_xy + excluded.sum_xy",
        soci::use(id), soci::use(points), soci::use(x), soci::use(y), soci::use(xx), soci::use(xy);
    // The latest record in force: the last by date, then by number, that no record supersedes.
    long long number = 0;
    std::string date, verdict, max, min, wear;
    session << "SELECT i.number, i.date, i.verdict, i.limit_max, i.limit_min, i.limit_wear"
               " FROM inspections i WHERE i.gauge_id = :id"
               " AND NOT EXISTS (SELECT 1 FROM inspections s WHERE s.supersedes = i.number)"
               " ORDER BY i.date DESC, i.number DESC LIMIT 1",
        soci::use(id), soci::into(number), soci::into(date), soci::into(verdict), soci::into(max),
        soci::into(min), soci::into(wear);
    session << "UPDATE gauge_states SET last_number = :number, last_date = :date,"
               " last_verdict = :verdict, limit_max = :max, limit_min = :min, limit_wear = :wear"
               " WHERE gauge_id = :id",
        soci::use(number), soci::use(date), soci::use(verdict), soci::use(max), soci::use(min),
        soci::use(wear), soci::use(id);
}

namespace {

constexpr const char* kGaugeColumns = "g.id, g.diameter, g.pitch, g.grade, g.position, g.kind, "
                                      "g.wire, g.interval_months, g.note, r.date, r.reason";

// Reads the columns of kGaugeColumns starting at column `first`.
GaugeRecord gaugeAt(const soci::row& row, std::size_t first = 0) {
    GaugeRecord gauge;
    gauge.id = stringAt(row, first);
    gauge.thread = {stringAt(row, first + 1), stringAt(row, first + 2), stringAt(row, first + 3),
                    stringAt(row, first + 4)};
    gauge.kind = gaugeKindFromText(stringAt(row, first + 5)).value_or(Gauge::Go);
    gauge.wire = stringAt(row, first + 6);
    gauge.intervalMonths = static_cast<int>(integerAt(row, first + 7).value_or(12));
    gauge.note = stringAt(row, first + 8);
    if (const auto date = textAt(row, first + 9))
        gauge.retirement = Retirement{*date, stringAt(row, first + 10)};
    return gauge;
}

constexpr const char* kInspectionColumns =
    "i.number, i.gauge_id, i.date, i.measured_as, i.readings, i.wire, i.pitch_diameters,"
    " i.smallest_e, i.verdict, i.decision_rule, i.uncertainty, i.limit_max, i.limit_min,"
    " i.limit_wear, i.inspector, i.temperature, i.instrument, i.note, i.supersedes, s.number,"
    " i.m_limit_max, i.m_limit_min, i.m_limit_wear";

InspectionRecord inspectionAt(const soci::row& row) {
    InspectionRecord record;
    record.number = integerAt(row, 0).value_or(0);
    record.gaugeId = stringAt(row, 1);
    record.date = stringAt(row, 2);
    record.as = measuredAsFromText(stringAt(row, 3)).value_or(MeasuredAs::ThreeWire);
    record.readings = splitTexts(stringAt(row, 4));
    record.wire = stringAt(row, 5);
    record.pitchDiameters = splitTexts(stringAt(row, 6));
    record.smallestE = doubleAt(row, 7);
    record.verdict = stringAt(row, 8);
    record.decisionRule = stringAt(row, 9);
    record.uncertainty = stringAt(row, 10);
    record.limits = {stringAt(row, 11), stringAt(row, 12), stringAt(row, 13)};
    record.inspector = stringAt(row, 14);
    record.temperature = stringAt(row, 15);
    record.instrument = stringAt(row, 16);
    record.note = stringAt(row, 17);
    record.supersedes = integerAt(row, 18);
    record.supersededBy = integerAt(row, 19);
    record.threeWireLimits = {stringAt(row, 20), stringAt(row, 21), stringAt(row, 22)};
    return record;
}

} // namespace

Location parseLocation(std::string_view text) {
    const auto startsWith = [&](std::string_view prefix) {
        return text.substr(0, prefix.size()) == prefix;
    };
    if (!startsWith("postgresql://") && !startsWith("postgres://")) {
        if (text.empty())
            throw RegisterError(ErrorKind::BadInput, "请给出台账文件或 postgresql:// 连接地址",
                                "register");
        if (text.find('\0') != std::string_view::npos)
            throw RegisterError(ErrorKind::BadInput, "文件路径中不能有 NUL 字符", "register");
        return {Backend::Sqlite, std::string(text)};
    }
    const std::string uri(text);
    const bool password = libpq::uriHasPassword(uri);
    if (password)
        throw RegisterError(ErrorKind::BadInput,
                            "连接地址中不能写口令，请把口令放在 ~/.pgpass 或服务文件中",
                            "register");
    return {Backend::Postgresql, uri};
}

std::string defaultRegisterPath() {
    std::string base;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/') {
        base = data;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home)
            throw RegisterError(ErrorKind::Database,
                                "找不到默认台账的位置：没有设置 HOME，请用 --register 指定");
        base = std::string(home) + "/.local/share";
    }
    return base + "/thread-calc/register.sqlite";
}

Location configuredLocation(const std::optional<std::string>& given) {
    if (given)
        return parseLocation(*given);
    if (const char* fromEnvironment = std::getenv("THREAD_CALC_REGISTER");
        fromEnvironment && *fromEnvironment)
        return parseLocation(fromEnvironment);
    const std::filesystem::path path = defaultRegisterPath();
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error)
        throw RegisterError(ErrorKind::Database, "无法建立台账文件夹 " +
                                                     path.parent_path().string() + "：" +
                                                     error.message());
    return {Backend::Sqlite, path.string()};
}

Register::Register(Backend backend, std::unique_ptr<soci::session> session)
    : m_backend(backend), m_session(std::move(session)) {}

Register::~Register() = default;

std::unique_ptr<Register> Register::open(const Location& location, const OpenOptions& options) {
    auto session = std::make_unique<soci::session>();
    if (location.backend == Backend::Sqlite) {
        // SOCI reads key=value pairs from a text with '='; a path without one goes in as it is.
        std::string target = location.target;
        if (target.find('=') != std::string::npos) {
            if (target.find('"') != std::string::npos || target.find(' ') != std::string::npos)
                throw RegisterError(ErrorKind::BadInput,
                                    "台账文件路径中有 = 号时不能再有空格或引号", "register");
            target = "db=\"" + target + "\"";
        }
        guarded("无法打开台账文件 " + location.target, [&] {
            openBackendSession(*session, Backend::Sqlite, target);
            *session << "PRAGMA busy_timeout = " + std::to_string(options.busyTimeoutMs);
            *session << "PRAGMA foreign_keys = ON";
            std::string mode;
            *session << "PRAGMA journal_mode = WAL", soci::into(mode);
        });
    } else {
        guarded("无法连接台账数据库", [&] {
            openBackendSession(*session, Backend::Postgresql, location.target);
            // The server's notices (a table that already exists, and the like) are no concern
            // of the user's, and libpq would write them to standard error.
            *session << "SET client_min_messages = error";
        });
    }
    std::unique_ptr<Register> store(new Register(location.backend, std::move(session)));
    store->migrate();
    return store;
}

void Register::beginWrite() {
    // SQLite takes the write lock at the start, so that a writer waits for another (up to the
    // busy timeout) instead of failing when it first writes.
    *m_session << (m_backend == Backend::Sqlite ? "BEGIN IMMEDIATE" : "BEGIN");
}

int Register::schemaVersion() {
    return guarded("读取台账版本失败", [&] {
        int version = 0;
        *m_session << "SELECT MAX(version) FROM schema_version", soci::into(version);
        return version;
    });
}

void Register::migrate() {
    // The usual case, a register of this version, needs no write lock.
    try {
        int version = 0;
        soci::indicator indicator = soci::i_null;
        *m_session << "SELECT MAX(version) FROM schema_version", soci::into(version, indicator);
        if (indicator == soci::i_ok && version == kSchemaVersion)
            return;
    } catch (const soci::soci_error&) {
        // No schema yet, or a file that is no database: the migration below says which.
    }
    guarded("无法建立或升级台账", [&] {
        WriteTransaction transaction(*m_session);
        beginWrite();
        if (m_backend == Backend::Postgresql)
            *m_session << "SELECT pg_advisory_xact_lock(2026122401)";
        *m_session << "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)";
        long long rows = 0;
        *m_session << "SELECT COUNT(*) FROM schema_version", soci::into(rows);
        int version = 0;
        if (rows == 0)
            *m_session << "INSERT INTO schema_version (version) VALUES (0)";
        else
            *m_session << "SELECT MAX(version) FROM schema_version", soci::into(version);
        if (version > kSchemaVersion)
            throw RegisterError(ErrorKind::Database, "台账的格式版本为 " + std::to_string(version) +
                                                         "，本程序只能读写版本 " +
                                                         std::to_string(kSchemaVersion) +
                                                         "，请换用新版程序");
        for (const Migration& migration : migrations(m_backend)) {
            if (migration.version <= version)
                continue;
            for (std::string_view statement : migration.statements)
                *m_session << std::string(statement);
            int next = migration.version;
            *m_session << "UPDATE schema_version SET version = :version", soci::use(next);
        }
        transaction.commit();
    });
}

std::optional<GaugeRecord> Register::gauge(const std::string& id) {
    return guarded("读取台账失败", [&]() -> std::optional<GaugeRecord> {
        soci::rowset<soci::row> rows =
            (m_session->prepare << std::string("SELECT ") + kGaugeColumns +
                                       " FROM gauges g LEFT JOIN retirements r ON r.gauge_id = "
                                       "g.id WHERE g.id = :id",
             soci::use(id));
        for (const soci::row& row : rows)
            return gaugeAt(row);
        return std::nullopt;
    });
}

GaugeRecord Register::addGauge(const NewGauge& input) {
    checkId(input.id);
    for (const auto& [field, text] :
         {std::pair<std::string_view, const std::string&>{"diameter", input.thread.diameter},
          {"pitch", input.thread.pitch},
          {"grade", input.thread.grade},
          {"position", input.thread.position},
          {"wire", input.wire},
          {"note", input.note}})
        checkText(field, text);
    GaugeRecord gauge;
    gauge.id = input.id;
    gauge.thread = input.thread;
    const auto kind = gaugeKindFromText(input.kind);
    if (!kind)
        throw RegisterError(ErrorKind::BadInput, "量规种类应为 GO 或 NOT GO", "gauge");
    gauge.kind = *kind;
    gauge.wire = input.wire;
    if (threadcalc::trimBlanks(gauge.wire) == "auto") {
        const auto chosen = threadcalc::automaticWire(gauge.thread.pitch);
        if (!chosen)
            throw RegisterError(ErrorKind::BadInput, "没有适合该螺距的三针", "wire");
        gauge.wire = std::string(*chosen);
    }
    gauge.intervalMonths = checkedInterval("interval", input.interval);
    gauge.note = input.note;
    // The thread must calculate, so that every inspection of the gauge can be judged.
    checkedLimits(gauge.thread, gauge.kind, gauge.wire);

    const auto exists = [&] {
        long long count = 0;
        *m_session << "SELECT COUNT(*) FROM gauges WHERE id = :id", soci::use(gauge.id),
            soci::into(count);
        return count > 0;
    };
    const auto taken = [&] {
        return RegisterError(ErrorKind::Conflict, "量规编号 " + gauge.id + " 已在台账中", "id");
    };
    try {
        guarded("保存量规失败", [&] {
            WriteTransaction transaction(*m_session);
            beginWrite();
            if (exists())
                throw taken();
            std::string kindText(gaugeKindText(gauge.kind));
            const std::string now = nowText();
            *m_session << "INSERT INTO gauges (id, diameter, pitch, grade, position, kind, wire,"
                          " interval_months, note, recorded_at) VALUES (:id, :diameter, :pitch,"
                          " :grade, :position, :kind, :wire, :interval, :note, :at)",
                soci::use(gauge.id), soci::use(gauge.thread.diameter),
                soci::use(gauge.thread.pitch), soci::use(gauge.thread.grade),
                soci::use(gauge.thread.position), soci::use(kindText), soci::use(gauge.wire),
                soci::use(gauge.intervalMonths), soci::use(gauge.note), soci::use(now);
            transaction.commit();
        });
    } catch (const RegisterError& error) {
        // Another station may have added the same number in the meantime.
        if (error.kind() == ErrorKind::Database) {
            bool nowTaken = false;
            try {
                nowTaken = exists();
            } catch (...) {
            }
            if (nowTaken)
                throw taken();
        }
        throw;
    }
    return gauge;
}

InspectionRecord Register::addInspection(const NewInspection& input) {
    checkId(input.gaugeId);
    const Date date = checkedDate("date", input.date);
    for (const auto& [field, text] :
         {std::pair<std::string_view, const std::string&>{"wire", input.wire},
          {"inspector", input.inspector},
          {"temperature", input.temperature},
          {"instrument", input.instrument},
          {"note", input.note},
          {input.as == MeasuredAs::ThreeWire ? "m" : "pitch_diameter", input.readings},
          {"uncertainty", input.uncertainty}})
        checkText(field, text);
    checkNumberOrEmpty("temperature", input.temperature, "温度应为数字，单位 °C");

    const auto gauge = this->gauge(input.gaugeId);
    if (!gauge)
        throw RegisterError(ErrorKind::UnknownGauge, "台账中没有量规 " + input.gaugeId, "id");
    if (gauge->retirement)
        throw RegisterError(ErrorKind::Conflict,
                            "量规 " + gauge->id + " 已于 " + gauge->retirement->date + " 停用",
                            "id");

    InspectionRecord record;
    record.gaugeId = gauge->id;
    record.date = dateText(date);
    record.as = input.as;
    if (input.as == MeasuredAs::ThreeWire) {
        record.wire = input.wire.empty() ? gauge->wire : input.wire;
        if (threadcalc::trimBlanks(record.wire) == "auto")
            record.wire = std::string(threadcalc::automaticWire(gauge->thread.pitch).value_or(""));
    }
    const Judgement judgement = judgeInspection(
        {gauge->thread, gauge->kind, input.as, input.readings, record.wire, input.uncertainty});
    record.readings = judgement.readings;
    record.pitchDiameters = judgement.pitchDiameters;
    record.smallestE = judgement.smallestE;
    record.verdict = judgement.verdict;
    record.decisionRule = judgement.decisionRule;
    record.uncertainty = input.uncertainty;
    record.limits = judgement.limits;
    record.threeWireLimits = judgement.threeWireLimits;
    record.inspector = input.inspector;
    record.temperature = input.temperature;
    record.instrument = input.instrument;
    record.note = input.note;
    record.supersedes = input.supersedes;

    guarded("保存检验记录失败", [&] {
        WriteTransaction transaction(*m_session);
        beginWrite();
        {
            // Checked again inside the transaction: another station may have retired it.
            long long retired = 0;
            *m_session << "SELECT COUNT(*) FROM retirements WHERE gauge_id = :id",
                soci::use(record.gaugeId), soci::into(retired);
            if (retired > 0)
                throw RegisterError(ErrorKind::Conflict, "量规 " + record.gaugeId + " 已停用",
                                    "id");
        }
        if (record.supersedes) {
            long long number = *record.supersedes;
            std::string owner;
            soci::indicator found = soci::i_null;
            *m_session << "SELECT gauge_id FROM inspections WHERE number = :number",
                soci::use(number), soci::into(owner, found);
            if (!m_session->got_data() || found != soci::i_ok)
                throw RegisterError(ErrorKind::BadInput,
                                    "没有编号为 " + std::to_string(number) + " 的检验记录",
                                    "supersedes");
            if (owner != record.gaugeId)
                throw RegisterError(ErrorKind::BadInput,
                                    "记录 " + std::to_string(number) + " 不是量规 " +
                                        record.gaugeId + " 的记录",
                                    "supersedes");
            long long later = 0;
            soci::indicator laterFound = soci::i_null;
            *m_session << "SELECT number FROM inspections WHERE supersedes = :number",
                soci::use(number), soci::into(later, laterFound);
            if (m_session->got_data() && laterFound == soci::i_ok)
                throw RegisterError(ErrorKind::Conflict,
                                    "记录 " + std::to_string(number) + " 已由记录 " +
                                        std::to_string(later) + " 更正，请更正记录 " +
                                        std::to_string(later),
                                    "supersedes");
        }
        *m_session << "UPDATE counters SET value = value + 1 WHERE name = 'inspection'"
                      " RETURNING value",
            soci::into(record.number);
        double day = static_cast<double>(dayNumber(date));
        std::string measuredAs(measuredAsText(record.as));
        std::string readings = threadcalc::joinReadings(record.readings);
        std::string pitchDiameters = threadcalc::joinReadings(record.pitchDiameters);
        long long supersedes = record.supersedes.value_or(0);
        soci::indicator supersedesIndicator = record.supersedes ? soci::i_ok : soci::i_null;
        const std::string now = nowText();
        *m_session << "INSERT INTO inspections (number, gauge_id, date, day_number, measured_as,"
                      " readings, wire, pitch_diameters, smallest_e, verdict, decision_rule,"
                      " uncertainty, limit_max, limit_min, limit_wear, inspector, temperature,"
                      " instrument, note, supersedes, recorded_at, m_limit_max, m_limit_min,"
                      " m_limit_wear) VALUES (:number, :gauge,"
                      " :date, :day, :measured_as, :readings, :wire, :pitch_diameters,"
                      " :smallest_e, :verdict, :rule, :uncertainty, :max, :min, :wear,"
                      " :inspector, :temperature, :instrument, :note, :supersedes, :at, :m_max,"
                      " :m_min, :m_wear)",
            soci::use(record.number), soci::use(record.gaugeId), soci::use(record.date),
            soci::use(day), soci::use(measuredAs), soci::use(readings), soci::use(record.wire),
            soci::use(pitchDiameters), soci::use(record.smallestE), soci::use(record.verdict),
            soci::use(record.decisionRule), soci::use(record.uncertainty),
            soci::use(record.limits.max), soci::use(record.limits.min),
            soci::use(record.limits.wear), soci::use(record.inspector),
            soci::use(record.temperature), soci::use(record.instrument), soci::use(record.note),
            soci::use(supersedes, supersedesIndicator), soci::use(now),
            soci::use(record.threeWireLimits.max), soci::use(record.threeWireLimits.min),
            soci::use(record.threeWireLimits.wear);
        TrendSums change;
        change.add(day, record.smallestE);
        if (record.supersedes) {
            // The corrected record leaves the trend.
            double oldDay = 0;
            double oldE = 0;
            *m_session << "SELECT day_number, smallest_e FROM inspections WHERE number = :number",
                soci::use(supersedes), soci::into(oldDay), soci::into(oldE);
            change.count -= 1;
            change.sumX -= oldDay;
            change.sumY -= oldE;
            change.sumXX -= oldDay * oldDay;
            change.sumXY -= oldDay * oldE;
        }
        updateGaugeState(*m_session, record.gaugeId, change);
        transaction.commit();
    });
    return record;
}

Retirement Register::retire(const std::string& id, const std::string& date,
                            const std::string& reason) {
    checkId(id);
    Retirement retirement{dateText(checkedDate("date", date)), reason};
    checkText("reason", reason);
    if (reason.empty())
        throw RegisterError(ErrorKind::BadInput, "请给出停用原因", "reason");
    guarded("保存停用记录失败", [&] {
        WriteTransaction transaction(*m_session);
        beginWrite();
        long long gauges = 0;
        *m_session << "SELECT COUNT(*) FROM gauges WHERE id = :id", soci::use(id),
            soci::into(gauges);
        if (gauges == 0)
            throw RegisterError(ErrorKind::UnknownGauge, "台账中没有量规 " + id, "id");
        std::string earlier;
        soci::indicator found = soci::i_null;
        *m_session << "SELECT date FROM retirements WHERE gauge_id = :id", soci::use(id),
            soci::into(earlier, found);
        if (m_session->got_data() && found == soci::i_ok)
            throw RegisterError(ErrorKind::Conflict, "量规 " + id + " 已于 " + earlier + " 停用",
                                "id");
        const std::string now = nowText();
        *m_session << "INSERT INTO retirements (gauge_id, date, reason, recorded_at)"
                      " VALUES (:id, :date, :reason, :at)",
            soci::use(id), soci::use(retirement.date), soci::use(retirement.reason), soci::use(now);
        transaction.commit();
    });
    return retirement;
}

namespace {

// A query's rows, bound to one gauge's number when the query names one.
soci::rowset<soci::row> rowsOf(soci::session& session, const std::string& sql,
                               const std::optional<std::string>& id) {
    if (id)
        return (session.prepare << sql, soci::use(*id));
    return (session.prepare << sql);
}

TrendSums trendSumsAt(const soci::row& row, std::size_t first) {
    TrendSums sums;
    sums.count = integerAt(row, first).value_or(0);
    sums.sumX = doubleAt(row, first + 1);
    sums.sumY = doubleAt(row, first + 2);
    sums.sumXX = doubleAt(row, first + 3);
    sums.sumXY = doubleAt(row, first + 4);
    return sums;
}

} // namespace

std::vector<GaugeSummary> Register::gauges(const GaugeQuery& query) {
    return guarded("读取台账失败", [&] {
        std::vector<GaugeSummary> summaries;
        // Each gauge with its state: its latest record in force and its trend's sums.
        soci::rowset<soci::row> rows =
            rowsOf(*m_session,
                   std::string("SELECT ") + kGaugeColumns +
                       ", t.last_date, t.last_verdict, t.limit_max, t.limit_min, t.limit_wear,"
                       " t.points, t.sum_x, t.sum_y, t.sum_xx, t.sum_xy"
                       " FROM gauges g LEFT JOIN retirements r ON r.gauge_id = g.id"
                       " LEFT JOIN gauge_states t ON t.gauge_id = g.id" +
                       (query.id ? " WHERE g.id = :id" : ""),
                   query.id);
        for (const soci::row& row : rows) {
            GaugeSummary summary;
            summary.gauge = gaugeAt(row);
            if (query.thread && summary.gauge.thread != *query.thread)
                continue;
            const bool retired = summary.gauge.retirement.has_value();
            if (query.status && *query.status != (retired ? kRetired : kInService))
                continue;
            summary.lastInspection = textAt(row, 11);
            summary.lastVerdict = textAt(row, 12);
            if (summary.lastInspection)
                summary.limits =
                    threadcalc::LimitTexts{stringAt(row, 13), stringAt(row, 14), stringAt(row, 15)};
            if (row.get_indicator(16) != soci::i_null)
                summary.trend = trendSumsAt(row, 16);
            if (!retired) {
                const auto last =
                    summary.lastInspection ? parseDate(*summary.lastInspection) : std::nullopt;
                // A gauge never inspected is due now.
                const Date next =
                    last ? addMonths(*last, summary.gauge.intervalMonths) : query.today;
                summary.nextDue = next;
                const long long days = dayNumber(next) - dayNumber(query.today);
                if (days < 0)
                    summary.due = kOverdue;
                else if (days <= query.withinDays)
                    summary.due = kDueSoon;
            }
            if (query.dueOnly && !summary.due)
                continue;
            summaries.push_back(std::move(summary));
        }
        std::ranges::sort(summaries, {}, [](const GaugeSummary& s) { return s.gauge.id; });

        for (GaugeSummary& summary : summaries) {
            if (summary.limits && summary.trend.count >= kTrendInspections) {
                if (const auto wear = threadcalc::textToNumber(summary.limits->wear))
                    summary.predictedWearDate = predictedWearDate(summary.trend, *wear);
            }
        }
        return summaries;
    });
}

std::vector<InspectionRecord> Register::readInspections(const std::string& where,
                                                        const std::string* gaugeId) {
    std::vector<InspectionRecord> records;
    const std::string sql = std::string("SELECT ") + kInspectionColumns +
                            " FROM inspections i LEFT JOIN inspections s ON s.supersedes ="
                            " i.number " +
                            where + " ORDER BY i.number";
    if (gaugeId) {
        soci::rowset<soci::row> rows = (m_session->prepare << sql, soci::use(*gaugeId));
        for (const soci::row& row : rows)
            records.push_back(inspectionAt(row));
    } else {
        soci::rowset<soci::row> rows = (m_session->prepare << sql);
        for (const soci::row& row : rows)
            records.push_back(inspectionAt(row));
    }
    return records;
}

std::vector<InspectionRecord> Register::history(const std::string& id) {
    if (!gauge(id))
        throw RegisterError(ErrorKind::UnknownGauge, "台账中没有量规 " + id, "id");
    return guarded("读取检验记录失败",
                   [&] { return readInspections("WHERE i.gauge_id = :id", &id); });
}

std::vector<GaugeRecord> Register::allGauges() {
    return guarded("读取台账失败", [&] {
        std::vector<GaugeRecord> gauges;
        soci::rowset<soci::row> rows =
            (m_session->prepare << std::string("SELECT ") + kGaugeColumns +
                                       " FROM gauges g LEFT JOIN retirements r ON r.gauge_id ="
                                       " g.id");
        for (const soci::row& row : rows)
            gauges.push_back(gaugeAt(row));
        std::ranges::sort(gauges, {}, &GaugeRecord::id);
        return gauges;
    });
}

std::vector<InspectionRecord> Register::allInspections() {
    return guarded("读取检验记录失败", [&] { return readInspections("", nullptr); });
}

void Register::executeForTest(const std::string& sql) {
    guarded("执行失败", [&] { *m_session << sql; });
}

} // namespace threadregister
