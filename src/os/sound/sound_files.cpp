// Reading a sound file whole, with the platform's answers turned into the library's codes.
#include <cerrno>
#include <cstdio>
#include <filesystem>

#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include "sound/sound_internal.h"

namespace {

FMOD_RESULT fileError(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return FMOD_ERR_FILE_NOTFOUND;
        case EACCES:
        case EPERM:
            return FMOD_ERR_FILE_ACCESS;
        case ENAMETOOLONG:
            return FMOD_ERR_FILE_NAME;
        default:
            return FMOD_ERR_FILE_BAD;
    }
}

// Far above the game's music and effect; a larger file is refused before it is read.
constexpr size_t MAX_SOUND_FILE_BYTES = size_t(64) << 20;

// Opens name for binary reading when it is a regular file. A FIFO, device or folder in its
// place is a bad file at once: opening a FIFO for reading would wait for a writer.
FMOD_RESULT openRegularFile(const char* name, std::FILE** out) {
    *out = nullptr;
#ifdef _WIN32
    std::FILE* file = std::fopen(name, "rb");
    if (!file) {
        int error = errno;
        // Windows refuses to open a folder at all (access denied); it is a bad file either way.
        std::error_code ignored;
        if (std::filesystem::is_directory(name, ignored)) return FMOD_ERR_FILE_BAD;
        return fileError(error);
    }
    struct _stat64 status;
    if (_fstat64(_fileno(file), &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG) {
        std::fclose(file);
        return FMOD_ERR_FILE_BAD;
    }
#else
    const int fd = ::open(name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return fileError(errno);
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return FMOD_ERR_FILE_BAD;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* file = ::fdopen(fd, "rb");
    if (!file) {
        int error = errno;
        ::close(fd);
        return fileError(error);
    }
#endif
    *out = file;
    return FMOD_OK;
}

}  // namespace

namespace sound {

FMOD_RESULT readFile(const char* name, std::vector<uint8_t>& data) {
    std::FILE* file = nullptr;
    if (FMOD_RESULT r = openRegularFile(name, &file); r != FMOD_OK) return r;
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
    if (failed) return fileError(error == ENOENT ? EIO : error);
    if (data.empty()) return FMOD_ERR_FILE_EOF;
    return FMOD_OK;
}

}  // namespace sound
