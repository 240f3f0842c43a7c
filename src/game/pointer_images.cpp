// The menu pointer: an arrow with its tip at the top-left corner. The mask cuts an
// arrow-shaped black hole into the screen, the image adds a white arrow with a soft grey
// rim into it, and the black band left between them is the pointer's outline.
#include "game/pointer_images.h"

#include <array>
#include <cstddef>

namespace {

// One character per pixel, top row first. Legend:
//   .  outside the pointer: white in the mask, black in the image
//   #  outline band: black in both
//   1 2 3 4  rim greys, dark to almost white (64, 128, 192, 232)
//   b  rim, faintly cool grey     y  rim, faintly warm grey
//   W  the white body
constexpr const char* pointerArt[POINTER_SIZE] = {
    "................................................................",
    ".#..............................................................",
    ".##.............................................................",
    ".####...........................................................",
    ".#####..........................................................",
    ".##21##.........................................................",
    ".##321##........................................................",
    ".##3421##.......................................................",
    ".##34421##......................................................",
    ".##3WW421##.....................................................",
    ".##3WWW421##....................................................",
    ".##3WWWW421##...................................................",
    ".##3WWWWW421##..................................................",
    ".##3WWWWWW421##.................................................",
    ".##3WWWWWWW421###...............................................",
    ".##3WWWWWWWW421###..............................................",
    ".##3WWWWWWWWW4321##.............................................",
    ".##3WWWWWWWWWWW421##............................................",
    ".##bWWWWWWWWWWWW421##...........................................",
    ".##bWWWWWWWWWWWWW421##..........................................",
    ".##bWWWWWWWWWWWWWW421##.........................................",
    ".##bWWWWWWWWWWWWWWW421##........................................",
    ".##bWWWWWWWWWWWWWWWW421##.......................................",
    ".##bWWWWWWWWWWWWWWWWW421##......................................",
    ".##3WWWWWWWWWWWWWWWWWW421###....................................",
    ".##3WWWWWWWWWWWWWWWWWWW421###...................................",
    ".##3WWWWWWWWWWWWWWWWWWWW4321##..................................",
    ".##3WWWWWWWWWWWWWWWWWWWWWW421##.................................",
    ".##3WWWWWWWWWWWWWWWWWWWWWWW421##................................",
    ".##3WWWWWWWWWWWWWWWWWWWWWWWW421##...............................",
    ".##3WWWWWWWWWWWWWWWWWWWWWWW43321##..............................",
    ".##3WWWWWWWWWWWWWWWW433333321######.............................",
    ".##3WWWWWWWWWWWWWWW421##############............................",
    ".##3WWWWWWWWWWWWWWW31########...................................",
    ".##3WWWWWWWWWWWWWWW3##..........................................",
    ".##3WWW4333334WWWWW3##..........................................",
    ".##3W4421###1234WWW31##.........................................",
    ".##34421######124WW421##........................................",
    ".##3421##...###13WWW42##........................................",
    ".##321##......##24WWW31##.......................................",
    ".##1###.......##124WW421##......................................",
    ".#####.........##124WW42##......................................",
    ".###............##13WWW31##.....................................",
    ".##..............##y4WW4y1##....................................",
    ".................##1y4WW4y##....................................",
    "..................##13WWW3##....................................",
    "...................##y4WW31##...................................",
    "...................##13WW4y##...................................",
    "....................##3WWW31##..................................",
    "....................##3WWW4y##..................................",
    "....................##24WW42##..................................",
    "....................##133331##..................................",
    ".....................########...................................",
    ".....................########...................................",
    "................................................................",
    "................................................................",
    "................................................................",
    "................................................................",
    "................................................................",
    "................................................................",
    "................................................................",
    "................................................................",
    "................................................................",
    "................................................................",
};

// One pixel, in the red, green, blue order in which toTexture writes its bytes.
struct Rgb {
    uint8_t r, g, b;
};

// Gives the colour a legend character adds to the screen. drawPointer blends this picture with
// GL_ONE, GL_ONE, so black adds nothing: '.' leaves the background as it was and '#' leaves the
// hole cut by the mask black.
constexpr Rgb imageColour(char c) {
    switch (c) {
        case '.':
        case '#': return {0, 0, 0};
        case '1': return {64, 64, 64};
        case '2': return {128, 128, 128};
        case '3': return {192, 192, 192};
        case '4': return {232, 232, 232};
        case 'b': return {184, 190, 204};
        case 'y': return {206, 200, 186};
        case 'W': return {255, 255, 255};
    }
    // Both pictures are constexpr, so reaching this throw while they are built stops the
    // compilation. A mistyped character in the art therefore never becomes a wrong pixel at run
    // time.
    throw "pointer art: character not in the legend";
}

// Gives the factor the screen is multiplied by. White keeps the background and black clears it.
// The rim and body characters are black here as well as '#', so the image is added onto zero and
// its greys appear unchanged by what lies behind.
constexpr Rgb maskColour(char c) {
    imageColour(c);  // same legend check
    return c == '.' ? Rgb{255, 255, 255} : Rgb{0, 0, 0};
}

using Picture = std::array<uint8_t, POINTER_SIZE * POINTER_SIZE * 3>;

// The texture upload takes the bottom row first.
constexpr Picture toTexture(Rgb (*colour)(char)) {
    // A variable in a constant expression needs an initial value before C++20; the loops then
    // overwrite every byte.
    Picture out{};
    for (int row = 0; row < POINTER_SIZE; ++row) {
        // Turns the art upside down: texture row 0 reads the last string, and row 63 reads
        // pointerArt[0], which holds the top of the arrow.
        const char* line = pointerArt[POINTER_SIZE - 1 - row];
        for (int col = 0; col < POINTER_SIZE; ++col) {
            // Tested before the character is used, so a short row stops at its terminator and the
            // loop never reads beyond the string. As with the legend check, the throw turns into a
            // compile error.
            if (line[col] == '\0') throw "pointer art: row too short";
            Rgb p = colour(line[col]);
            // Three bytes per pixel with no padding between rows. Row 1, column 2 starts at (64 +
            // 2) * 3 = 198, and the last pixel starts at 4095 * 3 = 12285.
            std::size_t at = (static_cast<std::size_t>(row) * POINTER_SIZE + col) * 3;
            out[at] = p.r;
            out[at + 1] = p.g;
            out[at + 2] = p.b;
        }
        // After 64 characters the next one has to be the terminator; without this test, extra
        // characters would be cut off silently.
        if (line[POINTER_SIZE] != '\0') throw "pointer art: row too long";
    }
    return out;
}

// Declaring the results constexpr forces toTexture to run in the compiler, which is what makes its
// throws act as checks on the art. Both pictures come from the same strings, so an edit to the art
// changes image and mask together and they stay aligned.
constexpr Picture imageBytes = toTexture(imageColour);
constexpr Picture maskBytes = toTexture(maskColour);

}  // namespace

// The exported pictures are plain C arrays, so their initialisers are spelled out from
// the tables above: 3 x 4096 elements each.
#define PICTURE_BYTES_1(t, i) t[i],
// Each macro expands the one before it twice, the second time moved on by half its own count.
// PICTURE_BYTES_4(t, 8) yields t[8], t[8 + 1], t[8 + 2] and t[8 + 2 + 1]. The index needs no
// parentheses because only additions are chained onto it.
#define PICTURE_BYTES_2(t, i) PICTURE_BYTES_1(t, i) PICTURE_BYTES_1(t, i + 1)
#define PICTURE_BYTES_4(t, i) PICTURE_BYTES_2(t, i) PICTURE_BYTES_2(t, i + 2)
#define PICTURE_BYTES_8(t, i) PICTURE_BYTES_4(t, i) PICTURE_BYTES_4(t, i + 4)
#define PICTURE_BYTES_16(t, i) PICTURE_BYTES_8(t, i) PICTURE_BYTES_8(t, i + 8)
#define PICTURE_BYTES_32(t, i) PICTURE_BYTES_16(t, i) PICTURE_BYTES_16(t, i + 16)
#define PICTURE_BYTES_64(t, i) PICTURE_BYTES_32(t, i) PICTURE_BYTES_32(t, i + 32)
#define PICTURE_BYTES_128(t, i) PICTURE_BYTES_64(t, i) PICTURE_BYTES_64(t, i + 64)
#define PICTURE_BYTES_256(t, i) PICTURE_BYTES_128(t, i) PICTURE_BYTES_128(t, i + 128)
#define PICTURE_BYTES_512(t, i) PICTURE_BYTES_256(t, i) PICTURE_BYTES_256(t, i + 256)
#define PICTURE_BYTES_1024(t, i) PICTURE_BYTES_512(t, i) PICTURE_BYTES_512(t, i + 512)
#define PICTURE_BYTES_2048(t, i) PICTURE_BYTES_1024(t, i) PICTURE_BYTES_1024(t, i + 1024)
#define PICTURE_BYTES_4096(t, i) PICTURE_BYTES_2048(t, i) PICTURE_BYTES_2048(t, i + 2048)
// Three blocks of 4096 starting at 0, 4096 and 8192 cover indices 0 to 12287 without gap or
// overlap. The comma after the last element is allowed in a braced initialiser.
#define PICTURE_BYTES(t) {PICTURE_BYTES_4096(t, 0) PICTURE_BYTES_4096(t, 4096) PICTURE_BYTES_4096(t, 8192)}

// Ties the fixed count in PICTURE_BYTES to POINTER_SIZE: 64 * 64 * 3 = 12288 = 3 * 4096. With
// another size the macro would read past the table or leave the tail of the exported arrays zero,
// so the macros have to change along with the size.
static_assert(imageBytes.size() == 3 * 4096);

// A const object at namespace scope is private to its source file by default. The extern
// declaration in pointer_images.h gives both arrays external linkage, so that include has to stay.
const uint8_t pointerImage[POINTER_SIZE * POINTER_SIZE * 3] = PICTURE_BYTES(imageBytes);
const uint8_t pointerMask[POINTER_SIZE * POINTER_SIZE * 3] = PICTURE_BYTES(maskBytes);
