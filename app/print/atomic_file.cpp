#include "app/print/atomic_file.h"

#include "app/common/qt_text.h"
#include "calc/captions.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace threadcalc {

namespace {

// Closes and removes the unfinished file, keeping the errno of the step that failed.
int discard(int descriptor, const QByteArray& temporary, int error) {
    if (descriptor >= 0)
        ::close(descriptor);
    ::unlink(temporary.constData());
    return error;
}

} // namespace

int writeWholeFile(const QString& path, const QByteArray& data) {
    const QFileInfo target(path);
    const QByteArray finalName = QFile::encodeName(target.absoluteFilePath());
    // A short name of its own, so that a target name near the longest a folder takes still
    // leaves room for it; the leading dot keeps it out of file lists while it is written.
    QByteArray temporary = QFile::encodeName(target.absolutePath()) + "/.thread-calc-XXXXXX";
    const int descriptor = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor < 0)
        return errno;

    // mkstemp makes the file private; a new file gets the usual permissions instead, and a
    // replaced one keeps its own.
    struct stat existing {};
    mode_t mode = 0;
    if (::stat(finalName.constData(), &existing) == 0) {
        mode = existing.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(descriptor, mode) != 0)
        return discard(descriptor, temporary, errno);

    const char* next = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t written = ::write(descriptor, next, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return discard(descriptor, temporary, written < 0 ? errno : EIO);
        next += written;
        left -= written;
    }
    // A full disk may only show when the data is flushed.
    if (::fsync(descriptor) != 0)
        return discard(descriptor, temporary, errno);
    if (::close(descriptor) != 0)
        return discard(-1, temporary, errno);
    if (::rename(temporary.constData(), finalName.constData()) != 0)
        return discard(-1, temporary, errno);
    return 0;
}

QString writeFailureReason(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return qtText(caption::kDiskFull);
    case EROFS:
        return qtText(caption::kReadOnlyFileSystem);
    case EACCES:
    case EPERM:
        return qtText(caption::kNoPermission);
    case ENOENT:
    case ENOTDIR:
        return qtText(caption::kNoSuchFolder);
    case EFBIG:
        return qtText(caption::kFileTooLarge);
    case ENAMETOOLONG:
        return qtText(caption::kNameTooLong);
    case EISDIR:
        return qtText(caption::kIsAFolder);
    default:
        return qtText(caption::kWriteError).arg(error);
    }
}

} // namespace threadcalc
