#pragma once

// Why a file could not be read or written, in the words that every program shows after its own
// head ("无法读取批量文件 a.csv：", "保存失败：a.pdf："): one text for each error number, so that
// the same failure reads the same in the window, in thread-sheet and in the register.

#include <string>

namespace threadreport {

// Whether the file was being read or written. A missing path means a missing file to a reader,
// but a missing folder to a writer, which creates the file; and a failure without words of its
// own names the step with its error number.
enum class FileAccess { Read, Write };

// "磁盘已满", "只读文件系统", "没有权限", "是一个目录", "文件过大", "文件名过长"; for a missing
// path "没有这个文件" (reading) or "目录不存在" (writing); any other error "读取失败（错误号 5）"
// or "写入失败（错误号 5）".
std::string fileErrorCause(int errorNumber, FileAccess access);

} // namespace threadreport
