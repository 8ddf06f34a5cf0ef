#pragma once

#include <string>

namespace fondix::run {

// Keeps a second run off a file that a run is using (a checkpoint, a shard's result file) for as
// long as it is held. The lock is taken on a companion file, the file's name and ".lock", not on
// the file itself: a checkpoint is started by renaming a new file into place, and a result file
// only appears at the end. The companion names the holder's process and is removed on release;
// one left behind by a killed run holds nothing and is taken over.
class FileLock {
public:
    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // False with a reason when another run holds the file or the lock cannot be made; `what`
    // names the file's role in the reason ("checkpoint"). On a file system without locks the
    // run goes on unlocked, with a note.
    bool Acquire(const std::string& path, const std::string& what, std::string& error);
    void Release();

    // Something the user should hear about the lock, or empty.
    const std::string& Note() const { return note_; }

private:
    std::string lockPath_;
    int fd_ = -1;
    std::string note_;
};

} // namespace fondix::run
