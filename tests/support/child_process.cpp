/*
 * Starts a program, feeds it a file as standard input, drains its standard output through a pipe
 * and then reaps it. Standard error goes to a file in a scratch directory, so one read loop is
 * enough and the child cannot block on a second full pipe. The order matters: limits and
 * descriptors are prepared before the spawn, then the parent drops its write end, reads to the end
 * of the output, waits, and reads the error file while the scratch directory still exists.
 */
#include "tests/support/child_process.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testsupport {

namespace {

std::string readWhole(const std::string& path) {
    std::string text;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[65536];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            text.append(buffer, n);
        std::fclose(f);
    }
    return text;
}

// Copies the inherited entries except those whose name, the part before "=", also occurs in
// `extra`, then appends `extra`. With LC_ALL=C inherited and LC_ALL=de_DE.UTF-8 given, just the
// second is passed on, so the child never sees two values for one name.
std::vector<std::string> environmentWith(const std::vector<std::string>& extra) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string_view entry(*e);
        const std::string_view name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const std::string& x : extra)
            replaced = replaced || std::string_view(x).substr(0, x.find('=')) == name;
        if (!replaced)
            env.emplace_back(entry);
    }
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

// The pointers borrow the strings' own buffers, so `texts` must outlive the result and stay
// unchanged until the spawn. The closing null marks the end of the list for posix_spawn.
std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> p;
    for (std::string& t : texts)
        p.push_back(t.data());
    p.push_back(nullptr);
    return p;
}

} // namespace

ChildResult runChild(const std::string& program, const std::vector<std::string>& arguments,
                     const ChildOptions& options) {
    TempDir scratch;
    const std::string errPath = scratch.file("stderr");
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        throw std::runtime_error("pipe failed");

    // The flag belongs to the pipe's open end, which the child shares.
    if (options.nonBlockingOutput)
        fcntl(pipeFds[1], F_SETFL, fcntl(pipeFds[1], F_GETFL) | O_NONBLOCK);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, options.stdinPath.c_str(), O_RDONLY, 0);
    if (options.stdoutPath.empty())
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, options.stdoutPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    // The file actions run in the order they were added, so these closes must follow the dup2 that
    // still needs the write end.
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);

    std::vector<std::string> argv{program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> env = environmentWith(options.environment);
    auto argvPointers = pointers(argv);
    auto envPointers = pointers(env);

    // A signal this process ignores (SIGPIPE while it feeds a pipe) would stay ignored in the
    // child and hide how the program itself deals with it.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGXFSZ);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    // The limit is inherited: set it here for the spawn and restore it at once.
    rlimit ownLimit{};
    getrlimit(RLIMIT_FSIZE, &ownLimit);
    if (options.fileSizeLimitBytes >= 0) {
        // Lowers just the soft limit; the untouched hard limit lets this process raise its own
        // back after the spawn.
        rlimit childLimit = ownLimit;
        childLimit.rlim_cur = static_cast<rlim_t>(options.fileSizeLimitBytes);
        setrlimit(RLIMIT_FSIZE, &childLimit);
    }
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, &attributes,
                                    argvPointers.data(), envPointers.data());
    if (options.fileSizeLimitBytes >= 0)
        setrlimit(RLIMIT_FSIZE, &ownLimit);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held this write end, the read loop below would never see the end of the
    // output.
    close(pipeFds[1]);
    // posix_spawn returns the error number itself, so the message is built from `spawned` and not
    // from errno.
    if (spawned != 0) {
        close(pipeFds[0]);
        throw std::runtime_error("cannot start " + program + ": " + std::strerror(spawned));
    }

    ChildResult result;
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        const std::string_view piece(buffer, static_cast<std::size_t>(n));
        if (options.onOutput)
            options.onOutput(piece);
        else
            result.out.append(piece);
    }
    close(pipeFds[0]);

    int status = 0;
    rusage usage{};
    // Waiting before the output is drained could hang, as a child blocked on a full pipe never
    // exits. wait4 also reports the resource usage of this one child.
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status))
        result.exitStatus = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        result.signal = WTERMSIG(status);
    result.peakRssKib = usage.ru_maxrss;
    result.err = readWhole(errPath);
    return result;
}

TempDir::TempDir() {
    // mkdtemp replaces the six X in place, so `pattern` holds the real path afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "hostile-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

TempDir::~TempDir() {
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

} // namespace testsupport
