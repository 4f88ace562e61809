#include "cli/output_buffer.h"

namespace threadsheet {

bool OutputBuffer::flush() {
    if (!m_data.empty() && !m_failed) {
        if (std::fwrite(m_data.data(), 1, m_data.size(), m_out) != m_data.size())
            m_failed = true;
    }
    m_data.clear();
    if (!m_failed && std::fflush(m_out) != 0)
        m_failed = true;
    return !m_failed;
}

} // namespace threadsheet
