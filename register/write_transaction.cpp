#include "register/write_transaction.h"

#include <ctime>

namespace threadregister {

WriteTransaction::~WriteTransaction() {
    if (m_done)
        return;
    try {
        m_session << "ROLLBACK";
    } catch (...) {
        // A connection that is gone has rolled back by itself.
    }
}

void WriteTransaction::commit() {
    m_session << "COMMIT";
    m_done = true;
}

std::string nowText() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return buffer;
}

std::string joinTexts(const std::vector<std::string>& texts) {
    std::string out;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0)
            out += ';';
        out += texts[i];
    }
    return out;
}

std::vector<std::string> splitTexts(const std::string& text) {
    std::vector<std::string> parts;
    if (text.empty())
        return parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(';', start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return parts;
}

} // namespace threadregister
