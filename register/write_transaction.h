#pragma once

// Pieces the register's queries share: the writing transaction and the texts every record
// carries.

#include <soci/soci.h>

#include <string>
#include <vector>

namespace threadregister {

// Ends a writing transaction: commits when told, rolls back otherwise (also when the work threw).
class WriteTransaction {
public:
    explicit WriteTransaction(soci::session& session) : m_session(session) {}
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;
    void commit();

private:
    soci::session& m_session;
    bool m_done = false;
};

// The time of a change in UTC, as YYYY-MM-DDTHH:MM:SSZ.
std::string nowText();

// Readings and their pitch diameters are stored as one text, separated by ';', which no number
// text holds.
std::string joinTexts(const std::vector<std::string>& texts);
std::vector<std::string> splitTexts(const std::string& text);

} // namespace threadregister
