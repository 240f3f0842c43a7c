// Reading a sound file whole (opened as every data file is, os/data_file.h), with what went
// wrong as the library's codes.
#include <cerrno>
#include <cstdio>

#include "common/data_file_fault.h"
#include "common/fmod_file_errors.h"
#include "sound/sound_internal.h"

namespace {

// Far above the game's music and effect; a larger file is refused before it is read.
constexpr size_t MAX_SOUND_FILE_BYTES = size_t(64) << 20;

}  // namespace

namespace sound {

FMOD_RESULT readFile(const char* name, std::vector<uint8_t>& data) {
    DataFileFault fault = DataFileFault::None;
    std::FILE* file = openDataFile(name, nullptr, &fault);
    if (!file) return oscommon::fmodFileError(fault);
    uint8_t buffer[65536];
    size_t got;
    bool tooLarge = false;
    while ((got = std::fread(buffer, 1, sizeof(buffer), file)) > 0) {
        if (got > MAX_SOUND_FILE_BYTES - data.size()) {
            tooLarge = true;
            break;
        }
        data.insert(data.end(), buffer, buffer + got);
    }
    bool failed = std::ferror(file) != 0;
    int error = errno;
    std::fclose(file);
    if (tooLarge) return FMOD_ERR_FILE_BAD;
    if (failed) return oscommon::fmodFileError(oscommon::faultOf(error == ENOENT ? EIO : error));
    if (data.empty()) return FMOD_ERR_FILE_EOF;
    return FMOD_OK;
}

}  // namespace sound
