#include "tests/cli/run_converter.hpp"

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "tests/support/scratch_directory.hpp"

namespace rozuduzod::testing {

namespace {

// Pointers into `texts` ending in a null pointer, as execve takes them.
std::vector<char*> ArgumentVector(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

std::vector<std::string> CommandLine(const std::string& program, const ConverterRun& run) {
    std::vector<std::string> command = run.wrapper;
    if (std::string_view(ROZUDUZOD_CLI_LAUNCHER) != "") {
        command.emplace_back(ROZUDUZOD_CLI_LAUNCHER);
    }
    command.push_back(program);
    command.insert(command.end(), run.arguments.begin(), run.arguments.end());
    return command;
}

void Redirect(int fd, const char* path, int flags) {
    const int opened = open(path, flags, 0600);
    dup2(opened, fd);
    close(opened);
}

// The steps from the root to `directory`, one name each, so that a directory deeper than the
// system's limit on paths can be entered.
std::vector<std::string> StepsTo(const std::filesystem::path& directory) {
    std::vector<std::string> steps;
    for (const std::filesystem::path& step : directory) {
        steps.push_back(step.string());
    }
    return steps;
}

// Says on standard error why the run could not be staged, and ends the child.
[[noreturn]] void NotStaged(const char* what) {
    const char* const reason = strerror(errno);
    (void)!write(STDERR_FILENO, what, strlen(what));
    (void)!write(STDERR_FILENO, ": ", 2);
    (void)!write(STDERR_FILENO, reason, strlen(reason));
    (void)!write(STDERR_FILENO, "\n", 1);
    _exit(kNotStaged);
}

// A mount namespace of the child's own, whose mounts are not shared back with the test's.
void EnterOwnMountNamespace() {
    if (unshare(CLONE_NEWNS) != 0) {
        NotStaged("unshare(CLONE_NEWNS)");
    }
    if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        NotStaged("making the mounts private");
    }
}

// In the child, between fork and exec: only calls that are safe there.
[[noreturn]] void StartConverter(const std::vector<std::string>& steps, const ConverterRun& run,
                                 int pipe_end, const std::string& out_path,
                                 const std::string& err_path, char** argv, char** envp) {
    for (const std::string& step : steps) {
        if (chdir(step.c_str()) != 0) {
            _exit(126);
        }
    }
    Redirect(STDIN_FILENO, "/dev/null", O_RDONLY);
    switch (run.output) {
        case ConverterRun::Output::kFile:
            Redirect(STDOUT_FILENO, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC);
            break;
        case ConverterRun::Output::kFullDevice:
            Redirect(STDOUT_FILENO, "/dev/full", O_WRONLY);
            break;
        case ConverterRun::Output::kClosed:
            close(STDOUT_FILENO);
            break;
        case ConverterRun::Output::kPipeWithoutReader:
            dup2(pipe_end, STDOUT_FILENO);
            close(pipe_end);
            break;
    }
    Redirect(STDERR_FILENO, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC);
    signal(SIGPIPE, run.sigpipe_ignored ? SIG_IGN : SIG_DFL);
    signal(SIGXFSZ, SIG_DFL);
    if (run.own_mount_namespace) {
        EnterOwnMountNamespace();
    }
    if (run.memory_limit) {
        const struct rlimit limit = {*run.memory_limit, *run.memory_limit};
        setrlimit(RLIMIT_AS, &limit);
    }
    if (run.file_size_limit) {
        const struct rlimit limit = {*run.file_size_limit, *run.file_size_limit};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (run.time_limit) {
        alarm(*run.time_limit);  // kept across execve
    }
    if (run.group && (setgroups(0, nullptr) != 0 || setgid(*run.group) != 0)) {
        _exit(126);
    }
    if (run.user && setuid(*run.user) != 0) {
        _exit(126);
    }
    execve(argv[0], argv, envp);
    _exit(127);
}

}  // namespace

bool ConverterRunsOnNode() {
#if defined(ROZUDUZOD_CLI_ON_NODE)
    return true;
#else
    return false;
#endif
}

bool ConverterRunsOnWindows() {
#if defined(ROZUDUZOD_CLI_ON_WINDOWS)
    return true;
#else
    return false;
#endif
}

// Node runs in the host's own process, so what reaches the host's processes reaches it too.
bool ConverterIsEmulated() {
    return std::string_view(ROZUDUZOD_CLI_LAUNCHER) != "" && !ConverterRunsOnNode();
}

RunResult RunConverter(const std::filesystem::path& directory, const ConverterRun& run) {
    const ScratchDirectory outputs;
    const std::string out_path = outputs.PathOf("stdout");
    const std::string err_path = outputs.PathOf("stderr");
    std::string program = ROZUDUZOD_CLI_PATH;
    if (run.user) {
        // Another user may not reach the build tree (a checkout in the superuser's home, which
        // only its owner may enter): that user runs a copy from a directory anyone may enter.
        namespace fs = std::filesystem;
        constexpr fs::perms kAnyoneMayRun = fs::perms::owner_all | fs::perms::group_read |
                                            fs::perms::group_exec | fs::perms::others_read |
                                            fs::perms::others_exec;
        program = outputs.PathOf(fs::path(program).filename());
        fs::copy_file(ROZUDUZOD_CLI_PATH, program);
        fs::permissions(program, kAnyoneMayRun);
        fs::permissions(outputs.Path(), kAnyoneMayRun);
    }
    std::vector<std::string> command = CommandLine(program, run);
    std::vector<std::string> environment = {"LC_ALL=C", "LANG=C"};
    for (const std::string& entry : run.environment) {
        // A variable set by the test replaces the default of the same name: the C library takes
        // the first of two.
        const std::string name = entry.substr(0, entry.find('=') + 1);
        std::erase_if(environment, [&](const std::string& set) { return set.starts_with(name); });
        // An emulator is a program of this machine: a library preloaded into the converter is
        // one of the converter's processor, which only the emulated program may load.
        environment.push_back(ConverterIsEmulated() && entry.starts_with("LD_PRELOAD=")
                                  ? "QEMU_SET_ENV=" + entry
                                  : entry);
    }
    std::vector<char*> argv = ArgumentVector(command);
    std::vector<char*> envp = ArgumentVector(environment);
    const std::vector<std::string> steps = StepsTo(directory);

    int pipe_ends[2] = {-1, -1};
    if (run.output == ConverterRun::Output::kPipeWithoutReader && pipe(pipe_ends) == 0) {
        close(pipe_ends[0]);  // the reader is gone before the converter writes
    }
    const pid_t pid = fork();
    if (pid == 0) {
        StartConverter(steps, run, pipe_ends[1], out_path, err_path, argv.data(), envp.data());
    }
    if (pipe_ends[1] >= 0) {
        close(pipe_ends[1]);
    }
    RunResult result;
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid) {
        result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }
    result.out = ReadBytes(out_path);
    result.err = ReadBytes(err_path);
    return result;
}

}  // namespace rozuduzod::testing
