#pragma once

#include <string>

namespace oscommon {
// Code page 1254 bytes to UTF-8, for the host's message boxes and terminals.
std::string cp1254ToUtf8(const char* text);
}
