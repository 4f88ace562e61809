#include "report/atomic_file.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace threadreport {

namespace {

// The folder of `path`, where the temporary file goes so that the rename stays on one file system.
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// Creates a new file with a name of its own in `folder`: ".thread-calc-" and 16 hex digits, 29
// bytes. The leading dot keeps it out of file lists while it is written. It is opened with 0666
// so that the kernel applies the umask, as for any new file.
int createTemporary(const std::string& folder, std::string& name) {
    static std::atomic<unsigned long long> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto now = static_cast<unsigned long long>(
            std::chrono::steady_clock::now().time_since_epoch().count());
        const unsigned long long tag = now ^ (static_cast<unsigned long long>(::getpid()) << 40) ^
                                       (counter++ * 0x9e3779b97f4a7c15ULL);
        std::array<char, 16> hex{};
        const auto end = std::to_chars(hex.data(), hex.data() + hex.size(), tag, 16).ptr;
        name = folder + "/.thread-calc-";
        name.append(static_cast<std::size_t>(hex.data() + hex.size() - end), '0');
        name.append(hex.data(), end);
        const int descriptor = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0 || errno != EEXIST)
            return descriptor;
    }
    return -1;
}

// Closes and removes the unfinished file, keeping the errno of the step that failed.
int discard(int descriptor, const std::string& temporary, int error) {
    if (descriptor >= 0)
        ::close(descriptor);
    ::unlink(temporary.c_str());
    return error;
}

} // namespace

int writeWholeFile(const std::string& path, std::string_view data) {
    const std::string folder = folderOf(path);
    std::string temporary;
    const int descriptor = createTemporary(folder, temporary);
    if (descriptor < 0)
        return errno;

    // A replaced file keeps its own permissions.
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode) &&
        ::fchmod(descriptor, existing.st_mode & 07777) != 0)
        return discard(descriptor, temporary, errno);

    const char* next = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        const ssize_t written = ::write(descriptor, next, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return discard(descriptor, temporary, written < 0 ? errno : EIO);
        next += written;
        left -= static_cast<std::size_t>(written);
    }
    // A full disk may only show when the data is flushed.
    if (::fsync(descriptor) != 0)
        return discard(descriptor, temporary, errno);
    if (::close(descriptor) != 0)
        return discard(-1, temporary, errno);
    if (::rename(temporary.c_str(), path.c_str()) != 0)
        return discard(-1, temporary, errno);
    // The new name on the disk too; a folder that cannot be flushed still holds the whole file.
    if (const int folderDescriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        folderDescriptor >= 0) {
        ::fsync(folderDescriptor);
        ::close(folderDescriptor);
    }
    return 0;
}

} // namespace threadreport
