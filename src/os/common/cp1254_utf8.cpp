/*
 * Turns a NUL-terminated code page 1254 string into UTF-8 by looking up each byte's Unicode value
 * and writing it as one to three bytes; a null pointer gives an empty string.
 */
#include "common/cp1254_utf8.h"

#include "os/cp1254.h"

namespace oscommon {

std::string cp1254ToUtf8(const char* text) {
    std::string out;
    if (!text) return out;
    // Read as unsigned, since a negative char would index before the table.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        char32_t c = cp1254::toUnicode[*p];
        if (c == 0) c = 0xFFFD;  // undefined in the code page
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            // Byte 0xFD is U+0131, which becomes 0xC4 0xB1.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

}  // namespace oscommon
