// What the systems' openDataFile share: their C runtime's error numbers as faults.
#pragma once

#include <cerrno>

#include "os/data_file.h"

namespace oscommon {

inline DataFileFault faultOf(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return DataFileFault::Missing;
    case EACCES:
    case EPERM:
        return DataFileFault::Denied;
    case ENAMETOOLONG:
        return DataFileFault::BadName;
    default:
        return DataFileFault::Other;
    }
}

// No file, and why.
inline FILE* refuse(DataFileFault* fault, DataFileFault why) {
    if (fault != nullptr) *fault = why;
    return nullptr;
}

}  // namespace oscommon
