/*
 * Opens a path for binary reading and hands back the stream only if what was opened is a regular
 * file. Type and size are taken from the open descriptor, not from the path, so they describe the
 * very file that will be read. The caller closes the returned stream.
 */
#include "assets/data_file.h"

#include <sys/stat.h>

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

FILE* openDataFile(const char* path, uint64_t* size) {
    if (path == nullptr) return nullptr;
#ifdef _WIN32
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return nullptr;
    struct _stat64 status;
    if (_fstat64(_fileno(file), &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG) {
        std::fclose(file);
        return nullptr;
    }
#else
    // Without O_NONBLOCK, opening a FIFO waits for a writer.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    FILE* file = ::fdopen(fd, "rb");
    if (file == nullptr) {
        ::close(fd);
        return nullptr;
    }
#endif
    // Reached only on success, so a refused path leaves the caller's value untouched.
    if (size != nullptr) *size = static_cast<uint64_t>(status.st_size);
    return file;
}
