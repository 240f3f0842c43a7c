// The font image: 16 x 16 cells in code page 1254 order, white anti-aliased glyphs on
// black. The game's pen advances 9 of 16 units per character, so each glyph keeps to a
// window as wide as that advance less a gap: drawn a little wider than the face's own
// shapes, so that text fills its advance, and centred in the window.
#include "font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>

#include "os/cp1254.h"

namespace mkdata {

namespace {

constexpr int CELL = 32;
constexpr int MARGIN = 1;                   // black border inside every cell: no bleeding
// The ink of a glyph: 15 of the advance's 18 columns, three columns in from the cell's left
// edge, so that a text's first letter stands clear of the box edge it starts at; the gap
// between letters stays three columns.
constexpr int INK_FROM = MARGIN + 3;        // leftmost ink column
constexpr int MAX_INK = INK_FROM + 15;      // rightmost ink column (exclusive)

bool printable(int code) {
    if (code < 0x20 || code == 0x7F) return false;
    return code < 0x80 || cp1254::toUnicode[code] != 0;
}

struct Faces {
    FT_Library lib = nullptr;
    FT_Face main = nullptr;
    FT_Face fallback = nullptr;
    ~Faces() {
        if (main) FT_Done_Face(main);
        if (fallback) FT_Done_Face(fallback);
        if (lib) FT_Done_FreeType(lib);
    }
};

// The face that has the character, rendered, or null.
FT_Face renderGlyph(Faces& f, char32_t c) {
    for (FT_Face face : {f.main, f.fallback}) {
        if (!face) continue;
        FT_UInt index = FT_Get_Char_Index(face, c);
        if (index == 0) continue;
        if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_LIGHT) != 0) continue;
        if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) continue;
        return face;
    }
    return nullptr;
}

}  // namespace

bool makeFontImage(const char* fontPath, const char* fallbackPath, Image& out, std::string& error) {
    Faces f;
    if (FT_Init_FreeType(&f.lib) != 0) {
        error = "FreeType did not start";
        return false;
    }
    if (FT_New_Face(f.lib, fontPath, 0, &f.main) != 0) {
        error = std::string("cannot open font ") + fontPath;
        return false;
    }
    if (fallbackPath && FT_New_Face(f.lib, fallbackPath, 0, &f.fallback) != 0) f.fallback = nullptr;

    // The largest size at which every glyph fits its cell from the baseline up and down
    // inside the margins. Each glyph is then drawn a fifth wider than the face has it, or
    // as wide as stays within the pen advance (the few widest signs).
    int size = 27, baseline = 0;
    for (; size >= 12; --size) {
        FT_Set_Pixel_Sizes(f.main, 0, size);
        if (f.fallback) FT_Set_Pixel_Sizes(f.fallback, 0, size);
        int above = 0, below = 0;
        for (int code = 0; code < 256; ++code) {
            if (!printable(code)) continue;
            FT_Face face = renderGlyph(f, cp1254::toUnicode[code] ? cp1254::toUnicode[code] : code);
            if (!face || face->glyph->bitmap.rows == 0) continue;
            above = std::max(above, face->glyph->bitmap_top);
            below = std::max(below, int(face->glyph->bitmap.rows) - face->glyph->bitmap_top);
        }
        if (above + below <= CELL - 2 * MARGIN) {
            baseline = MARGIN + above + (CELL - 2 * MARGIN - above - below) / 2;
            std::printf("  font: DejaVu at %d pixels, baseline %d\n", size, baseline);
            break;
        }
    }
    if (size < 12) {
        error = "font does not fit the cells";
        return false;
    }
    // The glyph of c at the widest drawing that fits the advance.
    auto fitted = [&](char32_t c) -> FT_Face {
        for (int width = size * 6 / 5; width >= size / 2; --width) {
            FT_Set_Pixel_Sizes(f.main, width, size);
            if (f.fallback) FT_Set_Pixel_Sizes(f.fallback, width, size);
            FT_Face face = renderGlyph(f, c);
            if (!face) return nullptr;
            if (INK_FROM + int(face->glyph->bitmap.width) <= MAX_INK) return face;
        }
        return nullptr;
    };

    out = Image(16 * CELL, 16 * CELL);
    for (int code = 0; code < 256; ++code) {
        if (!printable(code)) continue;
        char32_t c = cp1254::toUnicode[code] ? cp1254::toUnicode[code] : char32_t(code);
        FT_Face face = fitted(c);
        if (!face) continue;
        const FT_GlyphSlot g = face->glyph;
        const int cellX = (code % 16) * CELL, cellY = (code / 16) * CELL;
        // Centred in the advance, like a typewriter's letters.
        const int left = INK_FROM + (MAX_INK - INK_FROM - int(g->bitmap.width)) / 2;
        const int top = baseline - g->bitmap_top;
        for (unsigned row = 0; row < g->bitmap.rows; ++row)
            for (unsigned col = 0; col < g->bitmap.width; ++col) {
                int x = left + int(col), y = top + int(row);
                if (x < MARGIN || x >= MAX_INK || y < MARGIN || y >= CELL - MARGIN) continue;
                float v = g->bitmap.buffer[row * g->bitmap.pitch + col] / 255.0f;
                out.at(cellX + x, cellY + y) = Rgb{v, v, v};
            }
    }
    return true;
}

}  // namespace mkdata
