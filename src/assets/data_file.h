// Opening the game's data files without waiting on what is not a file.
#pragma once

#include <cstdint>
#include <cstdio>

// Opens path for binary reading when it is a regular file. A FIFO, device or directory in
// its place is refused at once, as a missing file is, so a loader never blocks on it.
// size, when given, receives the file's length.
FILE* openDataFile(const char* path, uint64_t* size = nullptr);
