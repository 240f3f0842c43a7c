/*
 * Checks the code page 1254 conversion both ways: literals through CP1254 against fixed bytes,
 * then each defined byte to UTF-8 and back.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/cp1254_utf8.h"
#include "os/cp1254.h"

TEST(Cp1254, EncodesTurkishLettersToTheirCodePageBytes) {
    EXPECT_EQ(std::string(CP1254("Çıkış (Exit)(F12)")), "\xC7\xFD\x6B\xFD\xFE (Exit)(F12)");
    EXPECT_EQ(std::string(CP1254("Pencere oluşturulamadi.")), "Pencere olu\xFEturulamadi.");
    EXPECT_EQ(std::string(CP1254("ĞğİÖöŞÜüç")), "\xD0\xF0\xDD\xD6\xF6\xDE\xDC\xFC\xE7");
    EXPECT_EQ(std::string(CP1254("€…")), "\x80\x85");
}

TEST(Cp1254, RoundTripsEveryDefinedByteThroughUtf8) {
    for (int b = 1; b < 256; ++b) {
        // A zero entry marks an undefined byte. Byte 0 is left out by the loop, as it would end
        // the string.
        if (cp1254::toUnicode[b] == 0) continue;
        const char text[2] = {static_cast<char>(b), 0};
        std::string utf8 = oscommon::cp1254ToUtf8(text);
        char32_t c = 0;
        auto u = reinterpret_cast<const unsigned char*>(utf8.data());
        // Decodes by length: E2 82 AC gives 0x20AC, the euro sign.
        if (utf8.size() == 1) c = u[0];
        else if (utf8.size() == 2) c = ((u[0] & 0x1F) << 6) | (u[1] & 0x3F);
        else c = ((u[0] & 0x0F) << 12) | ((u[1] & 0x3F) << 6) | (u[2] & 0x3F);
        EXPECT_EQ(cp1254::fromUnicode(c), b) << "byte " << b;
    }
}
