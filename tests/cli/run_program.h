#pragma once

// Runs the thread-sheet program the build made, as a script would: with arguments and a standard
// input, collecting its standard output, its standard error and its exit status.

#include <string>
#include <string_view>
#include <vector>

namespace threadsheet::test {

struct ProgramRun {
    int status = -1; // exit status, or -1 when the program did not exit normally
    std::string out;
    std::string err;
};

ProgramRun runThreadSheet(const std::vector<std::string>& arguments, std::string_view input = {});

// A file of the given content that is removed again when the object goes.
class TemporaryFile {
public:
    explicit TemporaryFile(std::string_view content);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

} // namespace threadsheet::test
