#pragma once

// Writing a whole file or nothing: the data goes into a new file beside the target, which takes
// the target's name only once every byte is on the disk. A failure leaves no partial file, and an
// existing target as it was.

#include <QByteArray>
#include <QString>

namespace threadcalc {

// Writes `data` as the file `path`. Gives 0, or the errno of the step that failed.
int writeWholeFile(const QString& path, const QByteArray& data);

// Why a file could not be written, in words: "磁盘已满", "只读文件系统", "没有权限",
// "目录不存在" and a few more.
QString writeFailureReason(int error);

} // namespace threadcalc
