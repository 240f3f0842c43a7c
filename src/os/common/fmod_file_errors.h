// The sound library's result for a sound file that could not be opened or read, shared by
// the sound layer and the test backend's.
#pragma once

#include "os/data_file.h"
#include "os/fmod.h"

namespace oscommon {

inline FMOD_RESULT fmodFileError(DataFileFault fault) {
    switch (fault) {
    case DataFileFault::Missing: return FMOD_ERR_FILE_NOTFOUND;
    case DataFileFault::Denied: return FMOD_ERR_FILE_ACCESS;
    case DataFileFault::BadName: return FMOD_ERR_FILE_NAME;
    default: return FMOD_ERR_FILE_BAD;
    }
}

}  // namespace oscommon
