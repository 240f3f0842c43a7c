// openDataFile on POSIX systems (Linux, the browser's file system).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/data_file_fault.h"

using oscommon::faultOf;
using oscommon::refuse;

// Opens first and then examines the descriptor, so the checks and the size belong to the very file
// that is read, even if the path changes meanwhile. On a refusal size is left untouched.
FILE* openDataFile(const char* path, uint64_t* size, DataFileFault* fault) {
    if (path == nullptr) return refuse(fault, DataFileFault::Missing);
    // Without O_NONBLOCK, opening a FIFO waits for a writer.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return refuse(fault, faultOf(errno));
    struct stat status;
    // POSIX lets a folder be opened for reading, so it is turned down here.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return refuse(fault, DataFileFault::NotAFile);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    FILE* file = ::fdopen(fd, "rb");
    if (file == nullptr) {
        // Saved first, as close may change errno.
        const int error = errno;
        ::close(fd);
        return refuse(fault, faultOf(error));
    }
    if (size != nullptr) *size = static_cast<uint64_t>(status.st_size);
    if (fault != nullptr) *fault = DataFileFault::None;
    return file;
}
