/*
 * Builds the Chinese texts of the register's messages and puts a Chinese cause to the English
 * errors of the database engines. A message function sets its arguments, unchanged and unchecked,
 * between fixed phrases by way of joined, and returns a string of its own, so the arguments need
 * to live only for the call. The causes come from a constant table that databaseCause searches
 * from the top. Nothing here decides whether an error occurred; the callers do, and they must pass
 * values in the order and numbering the sentence expects.
 */
#include "register/register_messages.h"

#include <array>

namespace threadregister::messages {

namespace {

// The parts are only views, so they must outlive the call. A std::to_string temporary written in
// the list does, as it lives to the end of the caller's return statement, by which time its text
// has been copied.
std::string joined(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (std::string_view part : parts)
        out += part;
    return out;
}

// The causes that the databases give in English, by a phrase of their text, first match wins.
struct Cause {
    // Looked for anywhere in the engine's text, with case significant.
    std::string_view phrase;
    std::string_view cause;
};

// Order matters where one text holds two phrases: FATAL: role "x" does not exist must meet the
// role row before the general "does not exist" row, or the user would be told that content or a
// database is missing. Put a narrower phrase above a wider one. SQLite and PostgreSQL word the
// same failure differently, hence the rows that share a cause.
constexpr std::array kCauses = {
    Cause{"database disk image is malformed", "台账文件已损坏"},
    Cause{"file is not a database", "不是 SQLite 数据库文件"},
    Cause{"database is locked", "台账正被其他程序写入，等待超时"},
    Cause{"database table is locked", "台账正被其他程序写入，等待超时"},
    Cause{"readonly database", "台账是只读的，不能写入"},
    // "unable to open database file", and a backup's "unable to open database: PATH".
    Cause{"unable to open database", "无法打开该文件"},
    Cause{"database or disk is full", "磁盘已满"},
    Cause{"disk I/O error", "读写磁盘出错"},
    Cause{"lock timeout", "等待其他连接释放记录超时"},
    Cause{"statement timeout", "台账服务器执行超时"},
    Cause{"timeout expired", "台账服务器没有响应"},
    Cause{"password authentication failed", "口令错误"},
    Cause{"no password supplied", "需要口令（请放在 ~/.pgpass 或服务文件中）"},
    Cause{"Connection refused", "台账服务器拒绝连接"},
    Cause{"could not translate host name", "找不到台账服务器的主机"},
    Cause{"No such file or directory", "找不到台账服务器"},
    Cause{"terminating connection", "与台账服务器的连接已断开"},
    Cause{"server closed the connection", "与台账服务器的连接已断开"},
    Cause{"no connection to the server", "与台账服务器的连接已断开"},
    Cause{"UNIQUE constraint failed", "该记录已存在"},
    Cause{"duplicate key", "该记录已存在"},
    Cause{"NOT NULL constraint failed", "记录不完整"},
    Cause{"violates not-null constraint", "记录不完整"},
    Cause{"CHECK constraint failed", "记录不符合台账的规则"},
    Cause{"violates check constraint", "记录不符合台账的规则"},
    Cause{"FOREIGN KEY constraint failed", "记录所属的量规不在台账中"},
    Cause{"violates foreign key constraint", "记录所属的量规不在台账中"},
    Cause{"permission denied", "没有权限"},
    // The server knows no such login role, or the role may not log in.
    Cause{"FATAL: role \"", "台账服务器上没有该用户，或该用户不能登录"},
    Cause{"does not exist", "台账中缺少所需的内容，或数据库不存在"},
    Cause{"no such table", "台账中缺少所需的表"},
};

// The cast is needed where plain char is signed: a byte of 0x80 or above would be negative there
// and never pass the comparison.
bool isAscii(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

} // namespace

// A text with any non-ASCII byte is returned as it is, with no cause looked up, since the table
// knows only English phrases. Otherwise the cause comes first and the engine's own words stay in
// brackets: "UNIQUE constraint failed: t.id" gives "该记录已存在（UNIQUE constraint failed: t.id）".
std::string databaseCause(std::string_view engineText, std::string_view detail) {
    if (!isAscii(engineText))
        return std::string(engineText);
    // Stays when no phrase matches, so an unknown error still gets a Chinese lead before the
    // engine's text.
    std::string_view cause = "数据库出错";
    for (const Cause& known : kCauses) {
        if (engineText.find(known.phrase) != std::string_view::npos) {
            cause = known.cause;
            break;
        }
    }
    // The detail is only shown, never searched for a phrase, and its label is left out when there
    // is none.
    if (detail.empty())
        return joined({cause, "（", engineText, "）"});
    return joined({cause, "（", engineText, " DETAIL: ", detail, "）"});
}

std::string serverNotAnswering(std::string_view host, std::string_view port) {
    return joined({"台账服务器 ", host, ":", port, " 没有响应"});
}

std::string unknownGauge(std::string_view id) {
    return joined({"台账中没有量规 ", id});
}

std::string idTaken(std::string_view id) {
    return joined({"量规编号 ", id, " 已在台账中"});
}

std::string idTakenAs(std::string_view id, std::string_view taken) {
    return joined({"编号 ", id, " 已存在（", taken, "）"});
}

std::string notADate(std::string_view text) {
    return joined({text, " 不是有效日期"});
}

std::string retiredOn(std::string_view id, std::string_view date) {
    return joined({"量规 ", id, " 已于 ", date, " 停用"});
}

std::string retired(std::string_view id) {
    return joined({"量规 ", id, " 已停用"});
}

std::string noSuchRecord(long long number) {
    return joined({"没有编号为 ", std::to_string(number), " 的检验记录"});
}

std::string recordOfAnotherGauge(long long number, std::string_view id) {
    return joined({"记录 ", std::to_string(number), " 不是量规 ", id, " 的记录"});
}

// The later record is named twice, as the one that made the correction and as the one to correct
// instead: 12 and 15 give "记录 12 已由记录 15 更正，请更正记录 15". It names just the record it is given and
// follows no chain of corrections.
std::string alreadyCorrected(long long number, long long later) {
    const std::string laterText = std::to_string(later);
    return joined({"记录 ", std::to_string(number), " 已由记录 ", laterText, " 更正，请更正记录 ",
                   laterText});
}

// A prefix ending in a colon, meant to have another message appended. The item is printed as
// passed, so a caller counting from 0 must add 1 first.
std::string ofItem(std::size_t item) {
    return joined({"第 ", std::to_string(item), " 组："});
}

std::string correctedByItem(long long number, std::size_t item) {
    return joined({"记录 ", std::to_string(number), " 已由第 ", std::to_string(item), " 组更正"});
}

std::string unknownColumn(std::string_view name) {
    return joined({"未知的列 ", name});
}

std::string repeatedColumn(std::string_view name) {
    return joined({"列 ", name, " 出现了两次"});
}

std::string missingColumn(std::string_view name) {
    return joined({"缺少列 ", name});
}

// The line is printed as passed and must be the number the user sees in the imported file.
std::string differsFromLine(long line) {
    return joined({"与第 ", std::to_string(line), " 行的同一量规不一致"});
}

std::string idTakenDifferently(std::string_view id) {
    return joined({"量规编号 ", id, " 已在台账中，且与该行不同"});
}

std::string retirementDiffersFromLine(long line) {
    return joined({"与第 ", std::to_string(line), " 行的停用记录不一致"});
}

std::string retiredOnLine(long line) {
    return joined({"第 ", std::to_string(line), " 行已把该量规停用"});
}

// Takes the number as text, unlike the messages on stored records, so it shows what the file says:
// "007" stays "007".
std::string repeatedRecordNumber(std::string_view number) {
    return joined({"记录编号 ", number, " 出现了两次"});
}

// Speaks of the rows before this one only, so a record that stands further down in the file counts
// as not found.
std::string noEarlierRecord(std::string_view number) {
    return joined({"前面的行中没有编号为 ", number, " 的记录"});
}

std::string recordOfAnotherGaugeInFile(std::string_view number) {
    return joined({"记录 ", number, " 不是该量规的记录"});
}

std::string correctedInFile(std::string_view number) {
    return joined({"记录 ", number, " 已被更正过"});
}

// The arguments follow the sentence, inspection date first; retiredBeforeInspection takes the same
// two dates the other way round. All are string views, so a swapped pair compiles and gives a
// wrong message.
std::string inspectedAfterRetirement(std::string_view date, std::string_view retired) {
    return joined({"检验日期 ", date, " 晚于停用日期 ", retired});
}

std::string retiredBeforeInspection(std::string_view retired, std::string_view date) {
    return joined({"停用日期 ", retired, " 早于检验日期 ", date});
}

std::string missingTrigger(std::string_view name) {
    return joined({"台账的保护触发器缺失：", name});
}

// The version found comes first, the expected one second. This wording fits any mismatch, while
// laterVersion also tells the user to get a newer program.
std::string wrongVersion(long long version, long long ours) {
    return joined({"台账的格式版本为 ", std::to_string(version), "，应为 ", std::to_string(ours)});
}

std::string backupExists(std::string_view path) {
    return joined({"文件 ", path, " 已存在，备份不会覆盖它"});
}

std::string noRegister(std::string_view path) {
    return joined({"台账 ", path, " 不存在"});
}

std::string notARegister(std::string_view name) {
    return joined({name, " 不是台账文件"});
}

// Kept apart from noRegister because the path itself is there, as a symbolic link, and only its
// target is missing.
std::string danglingLink(std::string_view path) {
    return joined({"台账 ", path, " 是指向不存在文件的符号链接"});
}

// The cause follows kCauseSeparator, as in the other messages here that carry one, so the seam
// reads the same everywhere.
std::string cannotMakeFolder(std::string_view folder, std::string_view cause) {
    return joined({"无法建立台账文件夹 ", folder, kCauseSeparator, cause});
}

std::string invalidUri(std::string_view cause) {
    return joined({"连接地址无效", kCauseSeparator, cause});
}

// The library name is put together for display: "sqlite3" gives "libsoci_sqlite3.so.4.0". The
// suffix is fixed text, so a move to another SOCI version has to be made here too. The package
// differs by backend and so comes from the caller.
std::string cannotLoadDriver(std::string_view backend, std::string_view cause,
                             std::string_view package) {
    return joined({"无法加载数据库驱动 libsoci_", backend, ".so.4.0", kCauseSeparator, cause,
                   "（请安装软件包 ", package, "）"});
}

std::string cannotLoadLibpq(std::string_view library, std::string_view cause) {
    return joined({"无法加载 PostgreSQL 客户端库 ", library, kCauseSeparator, cause,
                   "（请安装软件包 libpq5）"});
}

std::string cannotOpenFile(std::string_view path) {
    return joined({"无法打开台账文件 ", path});
}

std::string laterVersion(long long version, long long ours) {
    return joined({"台账的格式版本为 ", std::to_string(version), "，本程序只能读写版本 ",
                   std::to_string(ours), "，请换用新版程序"});
}

// The field decides what the key names: an inspection record's number, a gauge, a measurement
// standard or a certificate. The value stands in quotation marks, so an empty one still shows. The
// bounds first and last appear only in the date messages; for a verdict or a rule they are
// ignored.
std::string cannotUpgrade(UpgradeField field, std::string_view key, std::string_view value,
                          std::string_view first, std::string_view last) {
    switch (field) {
    case UpgradeField::Verdict:
        return joined({"台账不能升级：检验记录 ", key, " 的结论“", value, "”无法识别"});
    case UpgradeField::Rule:
        return joined({"台账不能升级：检验记录 ", key, " 的判定方式“", value, "”无法识别"});
    case UpgradeField::Date:
        return joined({"台账不能升级：检验记录 ", key, " 的日期“", value, "”不在 ", first, " 至 ",
                       last, " 之间"});
    case UpgradeField::RetirementDate:
        return joined({"台账不能升级：量规 ", key, " 的停用日期“", value, "”不在 ", first, " 至 ",
                       last, " 之间"});
    case UpgradeField::StandardCalibrated:
        return joined({"台账不能升级：测量标准 ", key, " 的校准日期“", value, "”不在 ", first,
                       " 至 ", last, " 之间"});
    // A due date has only a lower bound, so last goes unused here.
    case UpgradeField::StandardDue:
        return joined({"台账不能升级：测量标准 ", key, " 的有效期至“", value, "”不是 ", first,
                       " 以后的日期"});
    case UpgradeField::StandardRetirementDate:
        return joined({"台账不能升级：测量标准 ", key, " 的停用日期“", value, "”不在 ", first,
                       " 至 ", last, " 之间"});
    case UpgradeField::ApprovalDate:
        return joined({"台账不能升级：证书 ", key, " 的批准日期“", value, "”不在 ", first, " 至 ",
                       last, " 之间"});
    }
    // Reached only by a value outside the enumerators, which gives an empty message; a new field
    // needs its own case above.
    return {};
}

std::string unknownRole(std::string_view role) {
    return joined({"数据库服务器上没有角色 ", role});
}

// The quotation marks keep an empty or blank code visible in the message.
std::string unknownStoredCode(std::string_view code) {
    return joined({"台账中的代码“", code, "”无法识别"});
}

std::string unknownStandard(std::string_view id) {
    return joined({"台账中没有测量标准 ", id});
}

// The wording asks for a strictly later date, so a calibration on the same day as the latest one
// falls under it too.
std::string calibrationNotLater(std::string_view id, std::string_view latest) {
    return joined({"测量标准 ", id, " 已有 ", latest, " 的校准记录，新的校准日期应晚于它"});
}

std::string standardRetiredOn(std::string_view id, std::string_view date) {
    return joined({"测量标准 ", id, " 已于 ", date, " 停用"});
}

// The notice becomes the first half of the sentence and a comma follows it, so it should come
// without a closing full stop.
std::string overdueRefused(std::string_view notice) {
    return joined({notice, "，本实验室设置超期标准不得出证"});
}

std::string wireDiffersFromStandard(std::string_view wire, std::string_view id,
                                    std::string_view nominal) {
    return joined({"三针 ", wire, " 与测量标准 ", id, " 的公称直径 ", nominal, " 不同"});
}

std::string noSuchCertificate(std::string_view number) {
    return joined({"台账中没有编号为 ", number, " 的证书"});
}

// The number clashes with another record in the register; certificateNumberRepeated is for a clash
// inside the imported file and gives the line where the number already stood.
std::string certificateNumberTaken(std::string_view number) {
    return joined({"证书编号 ", number, " 已属于台账中的另一条记录"});
}

std::string certificateNumberRepeated(std::string_view number, long line) {
    return joined({"证书编号 ", number, " 已在第 ", std::to_string(line), " 行出现"});
}

std::string unknownVerdict(std::string_view text) {
    return joined({"判定结果“", text, "”无法识别"});
}

std::string ruleUDiffers(std::string_view u, std::string_view uncertainty) {
    return joined({"判定规则的 U ", u, " 与 uncertainty ", uncertainty, " 不符"});
}

std::string limitDiffers(std::string_view expected) {
    return joined({"按该量规的螺纹，界限应为 ", expected});
}

// The count is the number expected, one for each reading, not the number found: three readings
// give "共 3 个".
std::string pitchDiameterCount(std::size_t count) {
    return joined({"每个读数应有一个中径，共 ", std::to_string(count), " 个"});
}

// The place is printed as passed, so the first pitch diameter must come as 1.
std::string pitchDiameterDiffers(std::size_t place, std::string_view expected) {
    return joined({"第 ", std::to_string(place), " 个中径应为 ", expected});
}

// The unit is part of the sentence, so the three values come as bare numbers in millimetres, the
// lower bound before the upper.
std::string offsetBeyondSetup(std::string_view offset, std::string_view low,
                              std::string_view high) {
    return joined({"中径相对按名义三针计算的值偏移 ", offset,
                   " 毫米，超出所用三针和测力可能造成的 ", low, " 至 ", high, " 毫米"});
}

std::string verdictDoesNotFollow(std::string_view expected) {
    return joined({"按读数、界限和判定规则，结论应为“", expected, "”"});
}

std::string certificateDiffersFromRecord(std::string_view what) {
    return joined({"证书与检验记录不符：", what});
}

std::string badCertificateContent(std::string_view problem) {
    return joined({"证书内容无法读取：", problem});
}

std::string certificateNumberDiffers(std::string_view number, std::string_view inContent) {
    return joined({"证书编号 ", number, " 与证书内容中的编号 ", inContent, " 不符"});
}

// The arguments don't follow the sentence here: the approver is passed before the date, but the
// date is printed first. Both are string views, so the compiler won't notice a swap.
std::string alreadyApproved(std::string_view number, std::string_view by, std::string_view date) {
    return joined({"证书 ", number, " 已于 ", date, " 由 ", by, " 批准"});
}

// Only an earlier date is ruled out by the wording; approval on the day of calibration is allowed.
std::string approvalBeforeCalibration(std::string_view date) {
    return joined({"批准日期不能早于校准日期 ", date});
}

std::string overriddenInput(std::string_view option) {
    return joined({option, " 由检验时给出，未用测量标准的值"});
}

} // namespace threadregister::messages
