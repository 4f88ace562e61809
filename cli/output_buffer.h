#pragma once

// Output gathered in memory and written in large blocks.

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace threadsheet {

// Writes all of the data to the stream; false when that failed. A stream on a file descriptor is
// written with write(2) itself: an interrupting signal is retried, and a non-blocking output that
// cannot take more for the moment (EAGAIN) is waited for until it can, so that only a real error,
// such as a full disk or a reader that went away, is a failure. A stream without a descriptor (in
// memory) is written through the C library.
bool writeFully(std::FILE* out, std::string_view data);

class OutputBuffer {
public:
    explicit OutputBuffer(std::FILE* out) : m_out(out) { m_data.reserve(kBlock * 2); }
    ~OutputBuffer() { flush(); }
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;

    std::string& data() { return m_data; }
    // Writes out when a block has gathered; false once the stream has failed.
    bool flushIfFull() {
        if (m_data.size() >= kBlock)
            return flush();
        return !m_failed;
    }
    // Writes everything gathered; false when the stream failed, now or before. After a failure
    // nothing more is written.
    bool flush();

private:
    static constexpr std::size_t kBlock = 64 * 1024;
    std::FILE* m_out;
    std::string m_data;
    bool m_failed = false;
};

} // namespace threadsheet
