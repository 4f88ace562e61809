/*
 * Maps an errno value to its cause through one switch; numbers without a case get a text built
 * around the number itself.
 */
#include "report/file_messages.h"

#include <array>
#include <cerrno>
#include <charconv>

namespace threadreport {

std::string fileErrorCause(int errorNumber, FileAccess access) {
    const bool reading = access == FileAccess::Read;
    switch (errorNumber) {
    case ENOSPC:
    case EDQUOT:
        return "磁盘已满";
    case EROFS:
        return "只读文件系统";
    case EACCES:
    case EPERM:
        return "没有权限";
    case ENOENT:
    case ENOTDIR:
        return reading ? "没有这个文件" : "目录不存在";
    case EISDIR:
        return "是一个目录";
    case EFBIG:
        return "文件过大";
    case ENAMETOOLONG:
        return "文件名过长";
    default:
        break;
    }
    // A 32-bit int takes at most 11 characters, sign included, so to_chars always fits; it writes
    // no terminator, so the append must stop at end.
    std::array<char, 16> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), errorNumber).ptr;
    std::string cause = reading ? "读取失败（错误号 " : "写入失败（错误号 ";
    cause.append(digits.data(), end);
    cause += "）";
    return cause;
}

} // namespace threadreport
