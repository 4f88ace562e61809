#pragma once

// The one way the tests run a program as a child process, the way a script would: arguments passed
// unchanged, standard input from a file, standard output to the caller, and the child's exit status
// and peak memory afterwards. The child starts with the default actions of SIGPIPE and SIGXFSZ, as
// from a shell, whatever this process does with them.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

struct ChildOptions {
    std::string stdinPath = "/dev/null";
    // Extra environment entries such as "LC_ALL=de_DE.UTF-8"; they replace inherited ones.
    std::vector<std::string> environment;
    // Receives standard output piece by piece; without it the output is collected in `out`.
    std::function<void(std::string_view)> onOutput;
    // Standard output into this file instead of the pipe to the caller, when given.
    std::string stdoutPath;
    // The child's standard output, the pipe to the caller, is non-blocking: a write to it fails
    // with EAGAIN whenever the pipe is full.
    bool nonBlockingOutput = false;
    // The largest file the child may write (RLIMIT_FSIZE, as `ulimit -f` sets it), when given.
    long fileSizeLimitBytes = -1;
};

struct ChildResult {
    int exitStatus = -1; // the exit status, or -1 when the child was ended by a signal
    int signal = 0;      // the signal that ended it, if one did
    long peakRssKib = 0; // the child's peak resident set size
    std::string out;     // standard output, unless onOutput took it
    std::string err;     // standard error
};

ChildResult runChild(const std::string& program, const std::vector<std::string>& arguments,
                     const ChildOptions& options = {});

// A fresh private directory under the system's temporary directory, removed with its contents
// when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string file(std::string_view name) const { return m_path + "/" + std::string(name); }

private:
    std::string m_path;
};

} // namespace testsupport
