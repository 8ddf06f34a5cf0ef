#pragma once

#include "run_identity.h"
#include "subtree_run.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fondix::run {

// A run's finished tasks, recorded as it goes so that an interrupted run can go on where it
// stood. The file is a line for the run's identity, then a line for each finished task, each
// line with a checksum of its own. Records are appended as they come and made durable (fsync) at
// each Flush; a task counts as recorded only then. A crash can only cut the last line short, and
// that line is dropped when the file is opened.
class CheckpointJournal {
public:
    CheckpointJournal() = default;
    ~CheckpointJournal();
    CheckpointJournal(const CheckpointJournal&) = delete;
    CheckpointJournal& operator=(const CheckpointJournal&) = delete;

    // Opens the checkpoint of this run: an existing file must be this run's and undamaged, each
    // of its outcomes one that the job's tasks can give; a missing one is started. False with a
    // reason otherwise; nothing is overwritten then.
    bool Open(const std::string& path, const RunIdentity& identity, const SubtreeJob& job,
              std::string& error);

    bool Resumed() const { return resumed_; }
    // Something the user should hear about the file as it was found, or empty.
    const std::string& Note() const { return note_; }
    std::size_t FinishedCount() const { return finishedCount_; }
    bool IsFinished(std::size_t task) const;
    std::uint64_t FinishedTrials(std::size_t task) const;
    // Reads a finished task's outcome back from the file: the very line checked when it was
    // opened or written.
    bool Load(std::size_t task, TaskOutcome& outcome, std::string& error) const;

    // Appends a finished task's outcome, to be made durable by the next Flush. A record that
    // cannot be written (a full disk) stays queued, and the file ends at the last whole record.
    void Record(std::size_t task, const TaskOutcome& outcome);
    // Appends the queued records and waits until every record is on the disk. On a failure the
    // file keeps only whole records and the rest stay queued for the next Flush.
    bool Flush(std::string& error);

private:
    struct Entry {
        std::uint64_t offset = 0; // of its line in the file
        std::uint32_t length = 0; // the line without its newline
        std::uint64_t hash = 0;   // of the line
        std::uint64_t trials = 0;
        bool finished = false;
    };
    bool Start(const RunIdentity& identity, std::string& error);
    bool ReadExisting(const RunIdentity& identity, const SubtreeJob& job, std::string& error);
    // Appends the queued records; false, with errno set, when they cannot all be written.
    bool WritePending();

    std::string path_;
    int fd_ = -1;
    bool resumed_ = false;
    std::string note_;
    std::vector<Entry> entries_;
    std::size_t finishedCount_ = 0;
    std::uint64_t fileSize_ = 0; // whole records written, durable or not
    std::string pending_;        // records not yet written
    bool writeFailed_ = false;
    std::vector<std::pair<std::size_t, Entry>> pendingEntries_;
};

// A line of text with its checksum appended, as the run's own files hold them, and back.
std::string WithChecksum(const std::string& text);
// False when the checksum is missing or wrong.
bool WithoutChecksum(const std::string& line, std::string& text);

} // namespace fondix::run
