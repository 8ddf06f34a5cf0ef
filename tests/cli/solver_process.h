#pragma once

// Runs the fondix-solve executable as a user would, without a shell: arguments as given, standard
// output and error into files of a test folder.

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace fondix::cli::testing {

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A folder of the test's own, removed afterwards.
class TestFolder {
public:
    TestFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name) {
            if (c == '/') {
                c = '-';
            }
        }
        path_ = std::filesystem::temp_directory_path() /
                ("fondix-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TestFolder() {
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

struct SolverRun {
    int exitCode = -1; // -1 when ended by a signal
    int signal = 0;
    std::string out;
    std::string err;
};

// The solver started in the background; its output goes to files in a folder, or standard output
// to a path of the caller's, which is then not read back.
class SolverProcess {
public:
    SolverProcess(const std::vector<std::string>& args, const std::filesystem::path& folder,
                  const std::string& stdoutPath = "")
        : out_(stdoutPath.empty() ? (folder / "stdout").string() : stdoutPath),
          err_((folder / "stderr").string()), readOut_(stdoutPath.empty()) {
        std::vector<std::string> all{FONDIX_SOLVE_PATH};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& arg : all) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out_.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err_.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
    }

    pid_t Pid() const { return pid_; }

    void Signal(int signal) const {
        if (pid_ > 0) {
            ::kill(pid_, signal);
        }
    }

    // False once the process has ended (it is then waited for).
    bool Running() {
        if (pid_ > 0 && !ended_ && ::waitpid(pid_, &status_, WNOHANG) == pid_) {
            ended_ = true;
        }
        return pid_ > 0 && !ended_;
    }

    SolverRun Wait() {
        SolverRun run;
        int status = status_;
        if (pid_ > 0 && (ended_ || ::waitpid(pid_, &status, 0) == pid_)) {
            if (WIFEXITED(status)) {
                run.exitCode = WEXITSTATUS(status);
            } else if (WIFSIGNALED(status)) {
                run.signal = WTERMSIG(status);
            }
        }
        pid_ = -1;
        ended_ = false;
        if (readOut_) {
            run.out = ReadFile(out_);
        }
        run.err = ReadFile(err_);
        return run;
    }

    ~SolverProcess() {
        if (pid_ > 0 && !ended_) {
            Signal(SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }

private:
    pid_t pid_ = -1;
    bool ended_ = false; // waited for by Running
    int status_ = 0;
    std::string out_;
    std::string err_;
    bool readOut_; // not when standard output went elsewhere (a device, a pipe)
};

inline SolverRun RunSolver(const std::vector<std::string>& args,
                           const std::filesystem::path& folder) {
    return SolverProcess(args, folder).Wait();
}

// A puzzle file of examples/.
inline std::string Example(const std::string& name) {
    return std::string(FONDIX_EXAMPLES_DIR) + "/" + name;
}

// A summary without its time line, which differs from run to run.
inline std::string WithoutTime(const std::string& summary) {
    std::string kept;
    std::size_t at = 0;
    while (at < summary.size()) {
        const std::size_t end = summary.find('\n', at);
        const std::string line = summary.substr(at, end == std::string::npos ? end : end - at + 1);
        if (line.rfind("time ", 0) != 0) {
            kept += line;
        }
        at = end == std::string::npos ? summary.size() : end + 1;
    }
    return kept;
}

} // namespace fondix::cli::testing
