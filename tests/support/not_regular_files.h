// Things a data file's name can point at that are not regular files, and a way to run a
// loader on them that comes back even when the loader blocks.
#pragma once

#ifndef _WIN32

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

enum class NotAFile { Fifo, Directory, EndlessDevice };

struct NotAFileCase {
    const char* what;
    NotAFile kind;
};

inline constexpr NotAFileCase NOT_A_FILE_CASES[] = {
    {"a FIFO nobody writes to", NotAFile::Fifo},
    {"a directory", NotAFile::Directory},
    {"a link to /dev/zero", NotAFile::EndlessDevice},
};

// Replaces whatever is at path with the given kind; false when it cannot be made.
inline bool makeNotAFile(const std::string& path, NotAFile kind) {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
    switch (kind) {
        case NotAFile::Fifo: return ::mkfifo(path.c_str(), 0600) == 0;
        case NotAFile::Directory: return std::filesystem::create_directory(path, ignored);
        case NotAFile::EndlessDevice: return ::symlink("/dev/zero", path.c_str()) == 0;
    }
    return false;
}

struct LoadOutcome {
    bool returned;  // false: still blocked after the wait, and freed by a writer
    bool result;
};

// Runs load on a thread of its own. A loader that waits on the FIFO at path is let go after
// a generous wait by opening and closing its write end, so the test ends either way.
inline LoadOutcome loadBesideFifo(const std::string& path, const std::function<bool()>& load) {
    std::future<bool> done = std::async(std::launch::async, load);
    const bool returned = done.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    while (done.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
        const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) ::close(writer);
    }
    return {returned, done.get()};
}

}  // namespace testsupport

#endif
