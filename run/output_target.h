#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace fondix::run {

// Where a run's output goes: standard output, or the file named with -o. A regular file (or a
// new one) is written aside and put in place whole when the run succeeds, so that a failed or
// interrupted run leaves it as it was: through a symbolic link the real file is replaced, with
// its permissions. Anything else (a device, a FIFO, /dev/stdout) is written directly.
class OutputTarget {
public:
    OutputTarget() = default;
    ~OutputTarget();
    OutputTarget(const OutputTarget&) = delete;
    OutputTarget& operator=(const OutputTarget&) = delete;

    // Standard output.
    void OpenStandardOutput();
    // False with a reason when the target cannot be written. A resumable run writes aside
    // under a fixed name (the target's name and ".partial"), which its next start takes over,
    // so that runs killed outright leave one such file at most.
    bool Open(const std::string& path, std::string& error, bool fixedTemporaryName = false);

    // Writes; a failure is kept and reported by Commit.
    void Write(std::string_view text);
    std::FILE* Stream() const { return stream_; }

    // Finishes the output: flushes it, and puts a file written aside in place. False with a
    // reason when any write failed.
    bool Commit(std::string& error);
    // Removes a file written aside; the target stays as it was.
    void Abandon();

    // The name the user gave, for messages.
    const std::string& Name() const { return name_; }

private:
    // Takes the stream of an opened descriptor, with a buffer large enough that writing many
    // short solutions makes few system calls.
    bool Adopt(int fd);

    std::string name_;
    std::string finalPath_; // the file that is replaced, symbolic links followed
    std::string tempPath_;  // empty when written directly
    std::FILE* stream_ = nullptr;
    std::unique_ptr<char[]> buffer_; // the stream's, which it must outlive
    bool ownsStream_ = false;
    int signalSlot_ = -1;
    int writeError_ = 0;
};

// Flushes standard output at the end of the program: false, with a message on standard error,
// when something written there was lost (a full disk, a closed terminal).
bool FinishStandardOutput();

} // namespace fondix::run
