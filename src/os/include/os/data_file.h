// Opening the game's data files without waiting on what is not a file: what the loaders and
// the sound layer share. Every backend gives it (src/os/common, one file per system).
#pragma once

#include <cstdint>
#include <cstdio>

// Why no file was opened.
enum class DataFileFault {
    None,
    Missing,   // no such file, or a part of the path is no folder
    Denied,    // no permission
    BadName,   // the name is too long
    NotAFile,  // a FIFO, device or folder stands in its place
    Other,
};

// Opens path for binary reading when it is a regular file. A FIFO, device or folder in its
// place is refused at once, as a missing file is, so a reader never blocks on it. size, when
// given, receives the file's length; fault, when given, why there is no file (None when
// there is one).
FILE* openDataFile(const char* path, uint64_t* size = nullptr, DataFileFault* fault = nullptr);
