#pragma once

#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// A FIFO at a path, watched for readers while the object lives. Code that opens the FIFO for
// reading waits there for a writer: the watcher is that writer, so the reader gets an empty file
// at once, and ReaderSeen tells the test, which then fails instead of hanging.
class FifoWatch {
public:
    explicit FifoWatch(const QString& path)
        : Path(QFile::encodeName(path).toStdString()), Created(::mkfifo(Path.c_str(), 0600) == 0),
          Watcher([this] { Watch(); }) {}
    ~FifoWatch() {
        Done = true;
        Watcher.join();
    }
    FifoWatch(const FifoWatch&) = delete;
    FifoWatch& operator=(const FifoWatch&) = delete;

    bool Made() const { return Created; }
    bool ReaderSeen() const { return Reader; }

private:
    void Watch() {
        while (!Done) {
            // Opening for writing without blocking succeeds only while a reader has it open.
            const int fd = ::open(Path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                Reader = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // In this order: the watcher starts last.
    std::string Path;
    bool Created;
    std::atomic<bool> Done{false};
    std::atomic<bool> Reader{false};
    std::thread Watcher;
};
