/*
 * Encodes float RGB pictures as JPEG files and makes repeatable noise. The writer converts one row
 * at a time, so no full 8-bit copy is held. For the noise, tileFbm sums octaves of tileNoise,
 * which blends hash01 values from the four corners of a lattice cell.
 */
#include "image.h"

#include <cstdio>

#include <jpeglib.h>

namespace mkdata {

bool writeJpeg(const std::string& path, const Image& image, int quality) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, f);
    c.image_width = image.width;
    c.image_height = image.height;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, quality, TRUE);
    // Full-resolution colour: the small glyphs and the thin inlays would bleed otherwise.
    for (int i = 0; i < c.num_components; ++i) {
        c.comp_info[i].h_samp_factor = 1;
        c.comp_info[i].v_samp_factor = 1;
    }
    jpeg_start_compress(&c, TRUE);
    std::vector<uint8_t> row(size_t(image.width) * 3);
    while (c.next_scanline < c.image_height) {
        for (int x = 0; x < image.width; ++x) {
            const Rgb& p = image.at(x, int(c.next_scanline));
            row[3 * x + 0] = uint8_t(std::lround(clamp01(p.r) * 255));
            row[3 * x + 1] = uint8_t(std::lround(clamp01(p.g) * 255));
            row[3 * x + 2] = uint8_t(std::lround(clamp01(p.b) * 255));
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&c, rows, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    // The stream's error flag has to be read before fclose releases f; fclose counts too, since it
    // flushes the last buffered bytes.
    bool ok = !std::ferror(f);
    return std::fclose(f) == 0 && ok;
}

float hash01(uint32_t a, uint32_t b, uint32_t seed) {
    uint32_t h = a * 0x8da6b343u ^ b * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return (h & 0xFFFFFF) / float(0xFFFFFF);
}

float tileNoise(float x, float y, int px, int py, uint32_t seed) {
    float fx = std::floor(x), fy = std::floor(y);
    int ix = int(fx), iy = int(fy);
    float tx = x - fx, ty = y - fy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    // % keeps the sign of v, so the period is added back: with p = 4, -1 becomes 3 and 4 becomes
    // 0, which joins the last cell to the first.
    auto wrap = [](int v, int p) { return uint32_t(((v % p) + p) % p); };
    float a = hash01(wrap(ix, px), wrap(iy, py), seed);
    float b = hash01(wrap(ix + 1, px), wrap(iy, py), seed);
    float c = hash01(wrap(ix, px), wrap(iy + 1, py), seed);
    float d = hash01(wrap(ix + 1, px), wrap(iy + 1, py), seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float tileFbm(float x, float y, int px, int py, int octaves, uint32_t seed) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * tileNoise(x, y, px, py, seed + o * 101);
        norm += amp;
        amp *= 0.5f;
        // The periods double with the coordinates, so every octave still repeats over the original
        // span.
        x *= 2;
        y *= 2;
        px *= 2;
        py *= 2;
    }
    // Three octaves weigh 0.5 + 0.25 + 0.125 = 0.875; dividing by that restores the 0..1 range.
    // With octaves = 0, norm would stay 0.
    return sum / norm;
}

}  // namespace mkdata
