// The game's font image, rendered with FreeType.
#pragma once

#include <string>

#include "image.h"

namespace mkdata {

// fallbackPath (may be null) supplies characters the main face lacks.
bool makeFontImage(const char* fontPath, const char* fallbackPath, Image& out, std::string& error);

}  // namespace mkdata
