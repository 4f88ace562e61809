#include "cli/output_buffer.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace threadsheet {

bool writeFully(std::FILE* out, std::string_view data) {
    // Whatever the C library still holds for the stream goes first.
    if (std::fflush(out) != 0)
        return false;
    const int fd = fileno(out);
    if (fd < 0)
        return std::fwrite(data.data(), 1, data.size(), out) == data.size() &&
               std::fflush(out) == 0;
    while (!data.empty()) {
        const ssize_t written = ::write(fd, data.data(), data.size());
        if (written > 0) {
            data.remove_prefix(static_cast<std::size_t>(written));
            continue;
        }
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // Sleeps until the output can take more; a reader that goes away wakes it too, and
            // the next write then fails for good.
            pollfd writable{fd, POLLOUT, 0};
            if (poll(&writable, 1, -1) < 0 && errno != EINTR)
                return false;
            continue;
        }
        return false;
    }
    return true;
}

bool OutputBuffer::flush() {
    if (!m_data.empty() && !m_failed && !writeFully(m_out, m_data))
        m_failed = true;
    m_data.clear();
    return !m_failed;
}

} // namespace threadsheet
