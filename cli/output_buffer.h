#pragma once

// Output gathered in memory and written in large blocks.

#include <cstddef>
#include <cstdio>
#include <string>

namespace threadsheet {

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
