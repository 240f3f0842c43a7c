// openDataFile on Windows: the C runtime opens the path, then it must prove a regular file.
#include <filesystem>

#include <io.h>
#include <sys/stat.h>

#include "common/data_file_fault.h"

using oscommon::faultOf;
using oscommon::refuse;

FILE* openDataFile(const char* path, uint64_t* size, DataFileFault* fault) {
    if (path == nullptr) return refuse(fault, DataFileFault::Missing);
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        const int error = errno;
        // A folder is refused as "access denied"; it is no file either way.
        std::error_code ignored;
        if (std::filesystem::is_directory(path, ignored)) return refuse(fault, DataFileFault::NotAFile);
        return refuse(fault, faultOf(error));
    }
    struct _stat64 status;
    if (_fstat64(_fileno(file), &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG) {
        std::fclose(file);
        return refuse(fault, DataFileFault::NotAFile);
    }
    if (size != nullptr) *size = static_cast<uint64_t>(status.st_size);
    if (fault != nullptr) *fault = DataFileFault::None;
    return file;
}
