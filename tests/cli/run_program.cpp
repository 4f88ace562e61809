/*
 * Runs the built program with its standard input taken from a temporary file, which TemporaryFile
 * creates, fills and removes again.
 */
#include "run_program.h"

#include "tests/support/child_process.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

namespace threadsheet::test {

TemporaryFile::TemporaryFile(std::string_view content) {
    std::string name =
        (std::filesystem::temp_directory_path() / "thread-sheet-test-XXXXXX").string();
    // mkstemp writes the unique name over the six X characters in place, so m_path can only be
    // taken afterwards.
    const int fd = mkstemp(name.data());
    if (fd < 0)
        throw std::runtime_error("cannot create a temporary file");
    m_path = name;
    std::size_t written = 0;
    while (written < content.size()) {
        // A write may take fewer bytes than asked for, so each turn continues behind those already
        // written.
        const ssize_t n = write(fd, content.data() + written, content.size() - written);
        if (n <= 0)
            break;
        written += static_cast<std::size_t>(n);
    }
    close(fd);
}

TemporaryFile::~TemporaryFile() {
    std::remove(m_path.c_str());
}

ProgramRun runThreadSheet(const std::vector<std::string>& arguments, std::string_view input) {
    // Must stay alive until runChild returns, since its destructor removes the file.
    const TemporaryFile in(input);
    testsupport::ChildOptions options;
    options.stdinPath = in.path();
    const testsupport::ChildResult child =
        testsupport::runChild(THREAD_SHEET_PATH, arguments, options);
    return {child.exitStatus, child.out, child.err};
}

} // namespace threadsheet::test
