#include "checkpoint_journal.h"

#include "count_totals.h"
#include "outcome_json.h"
#include "read_at.h"
#include "stored_fields.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fondix::run {

namespace {

constexpr const char* Format = "fondix-checkpoint";
constexpr int Version = 2;

std::string Reason(const std::string& path, const std::string& what) {
    return "checkpoint '" + path + "': " + what;
}

bool WriteAll(int fd, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// The rest of the file; false, with errno set, on a read error.
bool ReadToEnd(int fd, std::string& content) {
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) {
            return true;
        }
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        content.append(buffer, static_cast<std::size_t>(n));
    }
}

// Makes a new name in a folder durable.
void SyncFolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Why the first line is not the header of this run's checkpoint; empty when it is.
std::string HeaderProblem(const nlohmann::json& header, const RunIdentity& identity) {
    std::string format;
    if (!TextField(header, "format", format) || format != Format) {
        return "not a checkpoint of fondix-solve";
    }
    int version = 0;
    if (!WholeField(header, "version", version) || version != Version) {
        return "written in another checkpoint format";
    }
    RunIdentity stored;
    std::string why = "its identity is missing";
    const auto found = header.find("identity");
    if (found == header.end() || !IdentityFromJson(*found, stored, why)) {
        return "damaged at line 1: " + why;
    }
    const std::string difference = IdentityDifference(identity, stored);
    if (!difference.empty()) {
        return "belongs to another run (" + difference + ")";
    }
    return {};
}

} // namespace

std::string WithChecksum(const std::string& text) {
    return text + "\t" + Hex64(Fnv1a64(text));
}

bool WithoutChecksum(const std::string& line, std::string& text) {
    const std::size_t tab = line.rfind('\t');
    if (tab == std::string::npos || line.size() - tab - 1 != 16) {
        return false;
    }
    text = line.substr(0, tab);
    return Hex64(Fnv1a64(text)) == line.substr(tab + 1);
}

CheckpointJournal::~CheckpointJournal() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool CheckpointJournal::Open(const std::string& path, const RunIdentity& identity,
                             const SubtreeJob& job, std::string& error) {
    path_ = path;
    entries_.assign(identity.taskCount, Entry{});
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno != ENOENT) {
            error = Reason(path, std::strerror(errno));
            return false;
        }
        return Start(identity, error);
    }
    if (!S_ISREG(info.st_mode)) {
        error = Reason(path, "not a regular file");
        return false;
    }
    return ReadExisting(identity, job, error);
}

bool CheckpointJournal::Start(const RunIdentity& identity, std::string& error) {
    // The first line goes in whole or not at all: written aside, then renamed into place.
    const nlohmann::json header = {
        {"format", Format}, {"version", Version}, {"identity", IdentityToJson(identity)}};
    const std::string line = WithChecksum(header.dump()) + "\n";
    const std::string temp = path_ + ".new";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = Reason(path_, std::strerror(errno));
        return false;
    }
    const bool written = WriteAll(fd, line) && ::fsync(fd) == 0;
    const int code = errno;
    ::close(fd);
    if (!written || std::rename(temp.c_str(), path_.c_str()) != 0) {
        error = Reason(path_, std::strerror(written ? errno : code));
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolderOf(path_);
    fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd_ < 0) {
        error = Reason(path_, std::strerror(errno));
        return false;
    }
    fileSize_ = line.size();
    return true;
}

bool CheckpointJournal::ReadExisting(const RunIdentity& identity, const SubtreeJob& job,
                                     std::string& error) {
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = Reason(path_, std::strerror(errno));
        return false;
    }
    std::string content;
    const bool read = ReadToEnd(fd, content);
    const int code = errno;
    ::close(fd);
    if (!read) {
        // Never taken for the end of the file: what follows would be cut off as a crash's.
        error = Reason(path_, std::string("cannot be read: ") + std::strerror(code) +
                                  "; it was not changed");
        return false;
    }

    std::size_t at = 0;
    int lineNumber = 0;
    std::uint64_t goodEnd = 0;
    CountTotals totals;
    while (at < content.size()) {
        const std::size_t end = content.find('\n', at);
        const bool lastLine = end == std::string::npos || end + 1 == content.size();
        const std::string line =
            content.substr(at, end == std::string::npos ? std::string::npos : end - at);
        ++lineNumber;
        std::string text;
        const bool intact = end != std::string::npos && WithoutChecksum(line, text);
        if (!intact) {
            if (lastLine && lineNumber > 1) {
                // What a crash in the middle of an append leaves: the task is searched again.
                note_ = "the checkpoint's last record was cut short and is dropped";
                break;
            }
            error = Reason(path_, "damaged at line " + std::to_string(lineNumber) +
                                      "; it was not changed, and the run did not start over");
            return false;
        }
        const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
        if (lineNumber == 1) {
            const std::string problem = HeaderProblem(json, identity);
            if (!problem.empty()) {
                error = Reason(path_, problem);
                return false;
            }
        } else {
            std::size_t task = 0;
            TaskOutcome outcome;
            std::string why;
            if (json.is_discarded() || !OutcomeFromJson(json, task, outcome, why)) {
                error = Reason(path_, "damaged at line " + std::to_string(lineNumber) +
                                          (why.empty() ? std::string() : ": " + why));
                return false;
            }
            why = task >= entries_.size() ? "no such task" : job.OutcomeDamage(task, outcome);
            if (why.empty() && entries_[task].finished) {
                why = "it is recorded twice"; // a journal records a task once
            }
            if (why.empty() && !totals.Add(outcome)) {
                why = "the counts add up to more than 2^64 - 1";
            }
            if (!why.empty()) {
                error = Reason(path_, "damaged at line " + std::to_string(lineNumber) + ": task " +
                                          std::to_string(task) + ": " + why);
                return false;
            }
            Entry& entry = entries_[task];
            if (!entry.finished) {
                entry = {at, static_cast<std::uint32_t>(line.size()), Fnv1a64(line), outcome.trials,
                         true};
                ++finishedCount_;
            }
        }
        at = end + 1;
        goodEnd = at;
    }
    if (lineNumber == 0) {
        error = Reason(path_, "empty");
        return false;
    }
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd_ < 0 ||
        (goodEnd < content.size() && ::ftruncate(fd_, static_cast<off_t>(goodEnd)) != 0) ||
        ::lseek(fd_, 0, SEEK_END) < 0) {
        error = Reason(path_, std::strerror(errno));
        return false;
    }
    fileSize_ = goodEnd;
    resumed_ = true;
    return true;
}

bool CheckpointJournal::IsFinished(std::size_t task) const {
    return task < entries_.size() && entries_[task].finished;
}

std::uint64_t CheckpointJournal::FinishedTrials(std::size_t task) const {
    return IsFinished(task) ? entries_[task].trials : 0;
}

bool CheckpointJournal::Load(std::size_t task, TaskOutcome& outcome, std::string& error) const {
    if (!IsFinished(task)) {
        error = Reason(path_, "task " + std::to_string(task) + " is not recorded");
        return false;
    }
    const Entry& entry = entries_[task];
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = Reason(path_, std::strerror(errno));
        return false;
    }
    std::string line(entry.length, '\0');
    const bool read = ReadAt(fd, line, entry.offset);
    const int code = errno;
    ::close(fd);
    if (!read && code != 0) {
        error = Reason(path_, std::string("cannot be read: ") + std::strerror(code));
        return false;
    }
    std::string text;
    std::size_t stored = 0;
    std::string why;
    if (!read || Fnv1a64(line) != entry.hash || !WithoutChecksum(line, text)) {
        error = Reason(path_, "changed while the run read it");
        return false;
    }
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !OutcomeFromJson(json, stored, outcome, why) || stored != task) {
        error = Reason(path_, "changed while the run read it");
        return false;
    }
    return true;
}

void CheckpointJournal::Record(std::size_t task, const TaskOutcome& outcome) {
    if (task >= entries_.size() || entries_[task].finished) {
        return;
    }
    const std::string line = WithChecksum(OutcomeToJson(task, outcome).dump());
    Entry entry{fileSize_ + pending_.size(), static_cast<std::uint32_t>(line.size()), Fnv1a64(line),
                outcome.trials, true};
    pending_ += line + "\n";
    pendingEntries_.push_back({task, entry});
    // Written at once, so that records do not pile up in memory between flushes; the next Flush
    // makes them durable. After a failed write they wait for the Flush to try again.
    if (!writeFailed_) {
        writeFailed_ = !WritePending();
    }
}

bool CheckpointJournal::WritePending() {
    if (pending_.empty()) {
        return true;
    }
    if (fd_ < 0 || !WriteAll(fd_, pending_)) {
        const int code = errno;
        // Back to the last whole record (a full disk may have taken part of one): the records
        // stay queued, and a later write, once there is room, appends them after it.
        if (fd_ >= 0 && ::ftruncate(fd_, static_cast<off_t>(fileSize_)) == 0) {
            ::lseek(fd_, static_cast<off_t>(fileSize_), SEEK_SET);
        }
        errno = code;
        return false;
    }
    fileSize_ += pending_.size();
    pending_.clear();
    return true;
}

bool CheckpointJournal::Flush(std::string& error) {
    if (pendingEntries_.empty()) {
        return true;
    }
    // Records written but not yet made durable stay unfinished until a Flush succeeds.
    if (!WritePending() || ::fdatasync(fd_) != 0) {
        writeFailed_ = true;
        error = Reason(path_, std::strerror(errno));
        return false;
    }
    writeFailed_ = false;
    for (const auto& [task, entry] : pendingEntries_) {
        if (!entries_[task].finished) {
            entries_[task] = entry;
            ++finishedCount_;
        }
    }
    pendingEntries_.clear();
    return true;
}

} // namespace fondix::run
