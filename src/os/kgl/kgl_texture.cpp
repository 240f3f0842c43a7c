// Texture objects, texture environment and generation, and GLU's image scaling and mipmaps.
// ES takes a texture only in the format it is given, so every image is converted here to RGBA
// bytes holding what the GL internal format keeps.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "kgl_internal.h"

namespace kgl::detail {

// Reduces a sized format, or the old plain component counts 1 to 4, to the base format that
// decides which channels survive in convertToRgba. 0 means the format is not known here, and the
// callers turn that into an error before any image is stored.
GLenum baseInternalFormat(GLint internalFormat) {
    switch (internalFormat) {
        case 1: case GL_LUMINANCE: case GL_LUMINANCE4: case GL_LUMINANCE8: return GL_LUMINANCE;
        case 2: case GL_LUMINANCE_ALPHA: case GL_LUMINANCE4_ALPHA4: case GL_LUMINANCE8_ALPHA8:
            return GL_LUMINANCE_ALPHA;
        case 3: case GL_RGB: case GL_R3_G3_B2: case GL_RGB4: case GL_RGB5: case GL_RGB8:
            return GL_RGB;
        case 4: case GL_RGBA: case GL_RGBA2: case GL_RGBA4: case GL_RGB5_A1: case GL_RGBA8:
            return GL_RGBA;
        case GL_ALPHA: case GL_ALPHA4: case GL_ALPHA8: return GL_ALPHA;
        case GL_INTENSITY: case GL_INTENSITY4: case GL_INTENSITY8: return GL_INTENSITY;
        default: return 0;
    }
}

// Counts the elements in one pixel of client data. The 0 for an unknown format doubles as the
// validity test in the callers, so a format added here must also be handled by the switch in
// convertToRgba.
int componentsOf(GLenum format) {
    switch (format) {
        case GL_RED: case GL_GREEN: case GL_BLUE: case GL_ALPHA: case GL_LUMINANCE: return 1;
        case GL_LUMINANCE_ALPHA: return 2;
        case GL_RGB: return 3;
        case GL_RGBA: return 4;
        default: return 0;
    }
}

namespace {

// Bytes and floats are the client types that can be read. 0 makes convertToRgba and glTexImage2D
// refuse the rest.
size_t elementSize(GLenum type) {
    switch (type) {
        case GL_UNSIGNED_BYTE: return 1;
        case GL_FLOAT: return 4;
        default: return 0;
    }
}

// Byte offset of each row start, as GL's unpack rules give it.
size_t rowStride(const Unpack& unpack, GLsizei width, int components, size_t size) {
    // A row length of 0 means the rows are as wide as the image itself. A larger one lets the
    // caller cut a sub-image out of a wider picture.
    const size_t pixelsPerRow = unpack.rowLength > 0 ? unpack.rowLength : width;
    const size_t bytes = pixelsPerRow * components * size;
    const size_t alignment = static_cast<size_t>(unpack.alignment);
    // Elements at least as large as the alignment need no padding. Smaller ones round the row up:
    // 5 RGB byte pixels take 15 bytes, so with alignment 4 the next row starts at 16.
    if (size >= alignment) return bytes;
    return (bytes + alignment - 1) / alignment * alignment;
}

}  // namespace

// Reads client pixels under the given unpack rules, expands them to RGBA floats, drops what
// baseFormat does not keep and writes tightly packed RGBA bytes. On an unsupported format or type
// it returns false and leaves out untouched.
bool convertToRgba(const Unpack& unpack, GLsizei width, GLsizei height, GLenum format, GLenum type,
                   const void* pixels, GLenum baseFormat, std::vector<uint8_t>& out) {
    const int components = componentsOf(format);
    const size_t size = elementSize(type);
    if (components == 0 || size == 0) return false;
    // Filled before the null test, so a null image still gives a full-sized block of zeros. The
    // level then counts as given, and restoreTextures uploads it again.
    out.assign(static_cast<size_t>(width) * height * 4, 0);
    if (!pixels) return true;
    const size_t stride = rowStride(unpack, width, components, size);
    const auto* base = static_cast<const uint8_t*>(pixels) + unpack.skipRows * stride +
                       static_cast<size_t>(unpack.skipPixels) * components * size;
    // Floats are copied out with memcpy because client data need not be aligned for a float.
    // Clamping to 0..1 here keeps the later conversion to a byte in range.
    auto element = [&](const uint8_t* p) {
        if (type == GL_UNSIGNED_BYTE) return *p / 255.0f;
        float f;
        std::memcpy(&f, p, sizeof f);
        return std::clamp(f, 0.0f, 1.0f);
    };
    for (GLsizei y = 0; y < height; ++y)
        for (GLsizei x = 0; x < width; ++x) {
            const uint8_t* p = base + y * stride + static_cast<size_t>(x) * components * size;
            // The source group expanded to RGBA: luminance copied into R, G and B, missing
            // colour 0 and missing alpha 1.
            float rgba[4] = {0, 0, 0, 1};
            switch (format) {
                case GL_RED: rgba[0] = element(p); break;
                case GL_GREEN: rgba[1] = element(p); break;
                case GL_BLUE: rgba[2] = element(p); break;
                case GL_ALPHA: rgba[3] = element(p); break;
                case GL_LUMINANCE: rgba[0] = rgba[1] = rgba[2] = element(p); break;
                case GL_LUMINANCE_ALPHA:
                    rgba[0] = rgba[1] = rgba[2] = element(p);
                    rgba[3] = element(p + size);
                    break;
                default:
                    // GL_RGB and GL_RGBA end up here. For GL_RGB the loop stops after three
                    // elements, so alpha keeps its starting value of 1.
                    for (int k = 0; k < components; ++k) rgba[k] = element(p + k * size);
            }
            // What the internal format keeps, as texturing reads it.
            float texel[4];
            // Luminance and intensity are taken from red alone, not from a mean of the colours: an
            // RGB pixel 200, 100, 50 stored as GL_LUMINANCE becomes 200, 200, 200, 255, and as
            // GL_INTENSITY it becomes 200 in all four bytes.
            switch (baseFormat) {
                case GL_ALPHA: texel[0] = texel[1] = texel[2] = 1; texel[3] = rgba[3]; break;
                case GL_LUMINANCE: texel[0] = texel[1] = texel[2] = rgba[0]; texel[3] = 1; break;
                case GL_LUMINANCE_ALPHA:
                    texel[0] = texel[1] = texel[2] = rgba[0];
                    texel[3] = rgba[3];
                    break;
                case GL_INTENSITY: texel[0] = texel[1] = texel[2] = texel[3] = rgba[0]; break;
                case GL_RGB: texel[0] = rgba[0]; texel[1] = rgba[1]; texel[2] = rgba[2]; texel[3] = 1; break;
                default: std::copy(rgba, rgba + 4, texel);
            }
            uint8_t* q = &out[(static_cast<size_t>(y) * width + x) * 4];
            // Rounded to nearest, so a source byte comes back unchanged after its trip through
            // 0..1, and a float of 0.5 (127.5) becomes 128.
            for (int k = 0; k < 4; ++k) q[k] = static_cast<uint8_t>(std::lround(texel[k] * 255.0f));
        }
    return true;
}

// Copies byte pixels into a tight block without changing their format. After this the skips, row
// length and alignment are spent, so the scalers can index with width * components alone.
std::vector<uint8_t> unpackBytes(const Unpack& unpack, GLsizei width, GLsizei height,
                                 int components, const void* pixels) {
    std::vector<uint8_t> out(static_cast<size_t>(width) * height * components);
    const size_t stride = rowStride(unpack, width, components, 1);
    const auto* base = static_cast<const uint8_t*>(pixels) + unpack.skipRows * stride +
                       static_cast<size_t>(unpack.skipPixels) * components;
    const size_t row = static_cast<size_t>(width) * components;
    for (GLsizei y = 0; y < height; ++y) std::memcpy(&out[y * row], base + y * stride, row);
    return out;
}

// Decides whether the kept levels are enough for the current minification filter, working from the
// CPU-side record and not asking ES.
bool textureComplete(const Texture& t) {
    if (t.levels.empty() || t.levels[0].width <= 0 || t.levels[0].height <= 0) return false;
    // Without a mipmap filter just level 0 is sampled, so the other levels may be absent or
    // inconsistent.
    if (t.minFilter == GL_NEAREST || t.minFilter == GL_LINEAR) return true;
    GLsizei w = t.levels[0].width, h = t.levels[0].height;
    // Walks down the chain until 1 x 1, where it succeeds; levels stored beyond that are not
    // looked at. An 8 x 2 texture needs 8 x 2, 4 x 1, 2 x 1 and 1 x 1, all with the base format of
    // level 0.
    for (size_t level = 0;; ++level) {
        if (level >= t.levels.size()) return false;
        const TextureLevel& l = t.levels[level];
        if (l.width != w || l.height != h || l.baseFormat != t.levels[0].baseFormat) return false;
        if (w == 1 && h == 1) return true;
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
    }
}

// Deletes the ES textures and forgets the CPU copies with them, so restoreTextures has nothing to
// rebuild from afterwards.
void releaseTextures(Context& c) {
    for (auto& [name, texture] : c.textures)
        if (texture.esName) ES(glDeleteTextures)(1, &texture.esName);
    c.textures.clear();
}

// Rebuilds the ES side from the kept levels and parameters. Old ES names are overwritten without
// being deleted, so it must run when they no longer exist, as in a new ES context. The program's
// own texture names stay the same.
void restoreTextures(Context& c) {
    for (auto& [name, t] : c.textures) {
        // A name never bound has no ES texture yet; the default texture is ES's own, name 0.
        if (name != 0 && t.esName == 0 && t.levels.empty()) continue;
        t.esName = 0;
        if (name != 0) ES(glGenTextures)(1, &t.esName);
        ES(glBindTexture)(GL_TEXTURE_2D, t.esName);
        for (size_t level = 0; level < t.levels.size(); ++level) {
            const TextureLevel& l = t.levels[level];
            if (l.rgba.empty()) continue;  // a level never given
            ES(glTexImage2D)(GL_TEXTURE_2D, static_cast<GLint>(level), GL_RGBA, l.width, l.height, 0,
                             GL_RGBA, GL_UNSIGNED_BYTE, l.rgba.data());
        }
        // Parameters belong to the ES texture object, so a newly generated one starts with ES
        // defaults until these four are set again.
        ES(glTexParameteri)(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, t.minFilter);
        ES(glTexParameteri)(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, t.magFilter);
        ES(glTexParameteri)(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, t.wrapS);
        ES(glTexParameteri)(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, t.wrapT);
    }
    // The loop leaves the last texture it visited bound, so the program's own binding has to be
    // put back. If the bound name has no entry, ES's default texture is used.
    auto bound = c.textures.find(c.boundTexture);
    ES(glBindTexture)(GL_TEXTURE_2D, bound != c.textures.end() ? bound->second.esName : 0);
}

// ---- GLU's image scaling ----

namespace {

// GLU rounds a size to the nearer power of two, the upper one from 1.5 times the lower on.
GLsizei nearestPower(GLsizei value) {
    // Halves until the top bits decide. 5 goes to 2 and then 1, giving 4; 6 goes to 3 with power
    // at 2, giving 8. Inputs of 1 or less give 1.
    GLsizei power = 1;
    while (value > 1) {
        if (value == 3) return power * 4;
        value >>= 1;
        power *= 2;
    }
    return power;
}

// One level from the one above it when both sizes halve or stay 1: the mean of each 2 x 2
// block (or pair), rounded half up.
std::vector<uint8_t> halve(int components, GLsizei w, GLsizei h, const std::vector<uint8_t>& in) {
    const GLsizei nw = std::max(1, w / 2), nh = std::max(1, h / 2);
    std::vector<uint8_t> out(static_cast<size_t>(nw) * nh * components);
    auto at = [&](GLsizei x, GLsizei y, int k) {
        // Widened to unsigned so that the sum of four bytes, up to 1020, fits.
        return static_cast<unsigned>(in[(static_cast<size_t>(y) * w + x) * components + k]);
    };
    for (GLsizei y = 0; y < nh; ++y)
        for (GLsizei x = 0; x < nw; ++x)
            for (int k = 0; k < components; ++k) {
                unsigned value;
                // A block adds 2 before dividing by 4, while a pair is simply truncated: 1, 2, 1,
                // 2 gives 2, but the pair 1, 2 gives 1. A 1 x 1 input must not come here, since
                // the last branch would read a second row; buildMipmapLevels stops before that.
                if (w > 1 && h > 1)
                    value = (at(2 * x, 2 * y, k) + at(2 * x + 1, 2 * y, k) + at(2 * x, 2 * y + 1, k) +
                             at(2 * x + 1, 2 * y + 1, k) + 2) / 4;
                else if (w > 1)
                    value = (at(2 * x, 0, k) + at(2 * x + 1, 0, k)) / 2;
                else
                    value = (at(0, 2 * y, k) + at(0, 2 * y + 1, k)) / 2;
                out[(static_cast<size_t>(y) * nw + x) * components + k] = static_cast<uint8_t>(value);
            }
    return out;
}

// The cells one output pixel covers along one axis, with their weights. GLU's mipmap scaler
// steps a box of exactly in/out input pixels along the axis, its ends kept as a cell and a
// fraction in single precision; a box that runs past the last cell is handled per axis as GLU
// does (see below).
struct Span {
    // Input cell that weights[0] belongs to; weights[n] goes with cell first + n. It may lie
    // outside the image, so scaleForMipmaps clamps the index.
    int first;
    std::vector<float> weights;
};

Span spanOf(int lowCell, float lowPart, int highCell, float highPart) {
    Span span{lowCell, {}};
    // A box that crosses cells takes the rest of its first cell, whole cells between, and highPart
    // of its last. One that stays inside a cell, which happens when enlarging, has a single
    // weight, the distance between its ends.
    if (highCell > lowCell) {
        span.weights.push_back(1 - lowPart);
        for (int cell = lowCell + 1; cell < highCell; ++cell) span.weights.push_back(1);
        span.weights.push_back(highPart);
    } else {
        span.weights.push_back(highPart - lowPart);
    }
    return span;
}

// The box ends of every output pixel along one axis. Rows: the far end is clamped to the last
// row when a row begins. Columns: a box past the last column is moved back whole.
std::vector<Span> spansOf(int in, int out, bool moveBack) {
    // Single precision is part of the result: the ends are found by repeated addition, so
    // computing them in double could shift a weight and change output bytes.
    const float scale = static_cast<float>(in) / static_cast<float>(out);
    const int scaleCells = static_cast<int>(std::floor(scale));
    const float scalePart = scale - static_cast<float>(scaleCells);
    int lowCell = 0, highCell = scaleCells;
    float lowPart = 0, highPart = scalePart;
    std::vector<Span> spans;
    // Each box starts where the previous one ended. For 5 cells into 4 the step is 1.25 and the
    // weights are 1, 0.25; then 0.75, 0.5; then 0.5, 0.75; then 0.25, 1.
    for (int i = 0; i < out; ++i) {
        if (!moveBack && highCell >= in) highCell = in - 1;
        spans.push_back(spanOf(lowCell, lowPart, highCell, highPart));
        lowCell = highCell;
        lowPart = highPart;
        highCell += scaleCells;
        highPart += scalePart;
        // A part of exactly 1 is kept as a full cell and not carried over. In the 5 into 4 case
        // this lets the last box end on cell 4, the last one, instead of on cell 5 with no weight.
        if (highPart > 1) {
            highPart -= 1;
            ++highCell;
        }
        // Both ends move by the same count, so the box keeps its width and its fractions. With 8
        // columns into 4, the last box would run from cell 6 to 8 and becomes 5 to 7.
        if (moveBack && highCell > in - 1) {
            const int delta = highCell - in + 1;
            lowCell -= delta;
            highCell -= delta;
        }
    }
    return spans;
}

// Level 0 of a mipmapped image that is not a power of two in size, scaled as GLU scales it:
// a weighted sum over the box, divided by the box area and truncated.
void scaleForMipmaps(int components, GLsizei wIn, GLsizei hIn, const uint8_t* in, GLsizei wOut,
                     GLsizei hOut, uint8_t* out) {
    // An exact halving on both axes goes through halve, which rounds where the general path
    // truncates. This happens when the size limit takes a power-of-two image down one step, such
    // as 2048 x 2048 to 1024 x 1024.
    if (wIn == wOut * 2 && hIn == hOut * 2) {
        const std::vector<uint8_t> source(in, in + static_cast<size_t>(wIn) * hIn * components);
        const auto halved = halve(components, wIn, hIn, source);
        std::copy(halved.begin(), halved.end(), out);
        return;
    }
    // The axes are independent, so the boxes are worked out once per row and once per column, and
    // a pixel's weight is the product of the two.
    const auto rows = spansOf(hIn, hOut, false), cols = spansOf(wIn, wOut, true);
    const float area = (static_cast<float>(wIn) / static_cast<float>(wOut)) *
                       (static_cast<float>(hIn) / static_cast<float>(hOut));
    for (GLsizei i = 0; i < hOut; ++i)
        for (GLsizei j = 0; j < wOut; ++j) {
            // Four totals suffice because componentsOf never gives more than 4 components.
            float totals[4] = {0, 0, 0, 0};
            const Span& r = rows[i];
            const Span& c = cols[j];
            for (size_t y = 0; y < r.weights.size(); ++y)
                for (size_t x = 0; x < c.weights.size(); ++x) {
                    // A box can name a cell past the edge with weight 0: one column scaled to one
                    // has weights 1 and 0 for cells 0 and 1. The clamp keeps that second read
                    // inside the image.
                    const int row = std::clamp(r.first + static_cast<int>(y), 0, hIn - 1);
                    const int col = std::clamp(c.first + static_cast<int>(x), 0, wIn - 1);
                    const uint8_t* p = in + (static_cast<size_t>(row) * wIn + col) * components;
                    const float weight = r.weights[y] * c.weights[x];
                    for (int k = 0; k < components; ++k) totals[k] += p[k] * weight;
                }
            uint8_t* q = out + (static_cast<size_t>(i) * wOut + j) * components;
            for (int k = 0; k < components; ++k)
                q[k] = static_cast<uint8_t>(std::clamp(totals[k] / area, 0.0f, 255.0f));
        }
}

}  // namespace

void scaleImageBytes(int components, GLsizei wIn, GLsizei hIn, const uint8_t* in, GLsizei wOut,
                     GLsizei hOut, uint8_t* out) {
    // A box filter: each output pixel averages the input area it covers (at least one input
    // pixel wide when enlarging), weighting partly covered pixels by the part covered.
    const double scaleX = static_cast<double>(wIn) / wOut, scaleY = static_cast<double>(hIn) / hOut;
    std::vector<double> totals(static_cast<size_t>(components));
    for (GLsizei i = 0; i < hOut; ++i) {
        // The box is centred on the output pixel's centre in input coordinates. Going from 4 to 2,
        // the centres are 1 and 3 and the boxes 0..2 and 2..4.
        const double cy = scaleY * (i + 0.5);
        // When not shrinking, the box stays one input pixel wide, so neighbouring boxes overlap
        // and blend. Going from 2 to 4, the first box is -0.25..0.75.
        const double halfY = hIn > hOut ? scaleY / 2 : 0.5;
        const double lowY = cy - halfY, highY = cy + halfY;
        for (GLsizei j = 0; j < wOut; ++j) {
            const double cx = scaleX * (j + 0.5);
            const double halfX = wIn > wOut ? scaleX / 2 : 0.5;
            const double lowX = cx - halfX, highX = cx + halfX;
            std::fill(totals.begin(), totals.end(), 0.0);
            double area = 0;
            for (double y = lowY; y < highY;) {
                const double yCell = std::floor(y);
                const double yPart = std::min(highY, yCell + 1) - y;
                // Cells outside the image wrap to the opposite edge. The remainder of a negative
                // number is negative in C++, hence the second step: cell -1 of 2 gives -1, then 1.
                // The box -0.25..0.75 thus takes a quarter of the last row and three quarters of
                // the first.
                const auto row = static_cast<GLsizei>((static_cast<long>(yCell) % hIn + hIn) % hIn);
                for (double x = lowX; x < highX;) {
                    const double xCell = std::floor(x);
                    const double xPart = std::min(highX, xCell + 1) - x;
                    const auto col =
                        static_cast<GLsizei>((static_cast<long>(xCell) % wIn + wIn) % wIn);
                    const double weight = xPart * yPart;
                    area += weight;
                    const uint8_t* p = in + (static_cast<size_t>(row) * wIn + col) * components;
                    for (int k = 0; k < components; ++k) totals[k] += p[k] * weight;
                    // Jumps to the next cell boundary, so after a partly covered first cell the
                    // following ones start whole. Passing highX ends the loop.
                    x = xCell + 1;
                }
                y = yCell + 1;
            }
            // The 0.5 is added to the weighted sum before the division, so it counts for less as
            // the area grows: a 2 x 2 block summing to 6 gives 6.5 / 4, stored as 1, where halve
            // gives 2. Swapping one scaler for the other would change images.
            uint8_t* q = out + (static_cast<size_t>(i) * wOut + j) * components;
            for (int k = 0; k < components; ++k)
                q[k] = static_cast<uint8_t>(std::min(255.0, (totals[k] + 0.5) / area));
        }
    }
}

// Produces the whole chain from a tightly packed image, still in the source's components. Width
// and height must be at least 1. The sizes follow the same halving that textureComplete checks.
std::vector<MipLevel> buildMipmapLevels(int components, GLsizei width, GLsizei height,
                                        const uint8_t* pixels, GLint maxSize) {
    GLsizei w = nearestPower(width), h = nearestPower(height);
    // Both sides are halved together to keep the proportions: 4096 x 1024 under a limit of 2048
    // becomes 2048 x 512. A limit of 0 or less switches the test off.
    while (maxSize > 0 && (w > maxSize || h > maxSize)) {
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
    }
    std::vector<MipLevel> levels;
    MipLevel first{w, h, {}};
    first.pixels.resize(static_cast<size_t>(w) * h * components);
    if (w == width && h == height)
        std::memcpy(first.pixels.data(), pixels, first.pixels.size());
    else
        scaleForMipmaps(components, width, height, pixels, w, h, first.pixels.data());
    levels.push_back(std::move(first));
    // Continues until both sides are 1, the shorter one waiting at 1 meanwhile. Each level is made
    // from the one just above it, so rounding carries down the chain.
    while (levels.back().width > 1 || levels.back().height > 1) {
        // This reference points into the vector, and push_back may move its elements. The next
        // level is therefore finished before it is added, and above is not used after that.
        const MipLevel& above = levels.back();
        MipLevel next{std::max(1, above.width / 2), std::max(1, above.height / 2),
                      halve(components, above.width, above.height, above.pixels)};
        levels.push_back(std::move(next));
    }
    return levels;
}

}  // namespace kgl::detail

namespace kgl {

using namespace detail;

namespace {

// Gives null when the bound name has no entry, in which case the callers quietly do nothing.
Texture* boundTexture() {
    Context& c = context();
    auto it = c.textures.find(c.boundTexture);
    return it == c.textures.end() ? nullptr : &it->second;
}

// Uploads a level to ES and keeps a copy, which textureComplete and restoreTextures rely on. The
// texture is looked up when this runs, so a replayed list fills whichever texture is bound at that
// moment. The level must already be known not to be negative.
void storeLevel(GLint level, GLenum baseFormat, GLsizei w, GLsizei h,
                const std::vector<uint8_t>& rgba) {
    Texture* t = boundTexture();
    if (!t) return;
    ES(glBindTexture)(GL_TEXTURE_2D, t->esName);
    // Rows are w * 4 bytes, which fits ES's default unpack alignment of 4 without padding.
    ES(glTexImage2D)(GL_TEXTURE_2D, level, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // Levels may arrive in any order. Giving level 3 first creates empty entries for 0 to 2, which
    // restoreTextures passes over.
    if (t->levels.size() <= static_cast<size_t>(level)) t->levels.resize(level + 1);
    t->levels[level] = {w, h, baseFormat, rgba};
    if (level == 0) t->baseFormat = baseFormat;
}

// If the query writes nothing the result is 0, which glTexImage2D takes as no room for a non-empty
// image and buildMipmapLevels as no limit.
GLint maxTextureSize() {
    GLint size = 0;
    ES(glGetIntegerv)(GL_MAX_TEXTURE_SIZE, &size);
    return size;
}

// The values are listed in the order of Unpack's fields: alignment, row length, skipped rows,
// skipped pixels.
Unpack unpackState() {
    const Context& c = context();
    return {c.unpackAlignment, c.unpackRowLength, c.unpackSkipRows, c.unpackSkipPixels};
}

}  // namespace

void glGenTextures(GLsizei n, GLuint* textures) {
    if (refusedInsideBegin()) return;
    if (n < 0) return setError(GL_INVALID_VALUE);
    Context& c = context();
    // Names come from the context's own counter, not from ES, whose texture is made at the first
    // bind. Names the program bound without asking for them are stepped over. The counter stays on
    // the name just given, and the new entry makes the next search move on.
    for (GLsizei i = 0; i < n; ++i) {
        while (c.textures.count(c.nextTextureName)) ++c.nextTextureName;
        textures[i] = c.nextTextureName;
        c.textures[c.nextTextureName];  // the name is taken from now on
    }
}

// Like glGenTextures, this acts at once and is not put in a list. Name 0 and unknown names are
// passed over without an error.
void glDeleteTextures(GLsizei n, const GLuint* textures) {
    if (refusedInsideBegin()) return;
    if (n < 0) return setError(GL_INVALID_VALUE);
    Context& c = context();
    for (GLsizei i = 0; i < n; ++i) {
        if (textures[i] == 0) continue;
        auto it = c.textures.find(textures[i]);
        if (it == c.textures.end()) continue;
        if (it->second.esName) ES(glDeleteTextures)(1, &it->second.esName);
        c.textures.erase(it);
        // Deleting the bound texture falls back to the default one, so the context does not go on
        // naming an entry that is gone.
        if (c.boundTexture == textures[i]) {
            c.boundTexture = 0;
            ES(glBindTexture)(GL_TEXTURE_2D, 0);
        }
    }
}

void glBindTexture(GLenum target, GLuint texture) {
    // The list is offered the call before any test, so a recorded call has its arguments checked
    // when it is replayed through this same function.
    if (compiled([=] { glBindTexture(target, texture); }) || refusedInsideBegin()) return;
    if (target != GL_TEXTURE_2D) return setError(GL_INVALID_ENUM);  // 1D textures: not used
    Context& c = context();
    // Creates the entry if the name is new, so a program may bind names it never got from
    // glGenTextures.
    Texture& t = c.textures[texture];
    if (texture != 0 && t.esName == 0) ES(glGenTextures)(1, &t.esName);
    c.boundTexture = texture;
    ES(glBindTexture)(GL_TEXTURE_2D, t.esName);
}

GLboolean glIsTexture(GLuint texture) {
    if (refusedInsideBegin()) return GL_FALSE;
    const Context& c = context();
    auto it = c.textures.find(texture);
    // A name that was generated but never bound has no ES texture yet and so is not a texture, as
    // GL defines it.
    return texture != 0 && it != c.textures.end() && it->second.esName != 0 ? GL_TRUE : GL_FALSE;
}

void glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei w, GLsizei h,
                  GLint border, GLenum format, GLenum type, const GLvoid* pixels) {
    if (refusedInsideBegin()) return;
    if (target != GL_TEXTURE_2D) return setError(GL_INVALID_ENUM);
    const GLenum base = baseInternalFormat(internalFormat);
    const GLint maxSize = maxTextureSize();
    if (base == 0 || level < 0 || w < 0 || h < 0 || w > maxSize || h > maxSize ||
        (border != 0 && border != 1))
        return setError(GL_INVALID_VALUE);
    // The same tests as convertToRgba makes, done first so that they raise a GL error; its result
    // can then be ignored below.
    if (componentsOf(format) == 0 || elementSize(type) == 0) return setError(GL_INVALID_ENUM);
    if (border != 0) return setError(GL_INVALID_VALUE);  // ES textures have no border
    std::vector<uint8_t> rgba;
    // The client's pixels are read now even when a list is being made, because the caller may
    // change or free them once this returns. That is why the list records storeLevel and not this
    // function.
    convertToRgba(unpackState(), w, h, format, type, pixels, base, rgba);
    // In a list the image is kept as unpacked when the list was made.
    if (compiled([=] { storeLevel(level, base, w, h, rgba); })) return;
    storeLevel(level, base, w, h, rgba);
}

void glTexParameteri(GLenum target, GLenum pname, GLint param) {
    if (compiled([=] { glTexParameteri(target, pname, param); }) || refusedInsideBegin()) return;
    if (target != GL_TEXTURE_2D) return setError(GL_INVALID_ENUM);
    Texture* t = boundTexture();
    if (!t) return;
    // Values are checked before anything is stored, so a refused call changes neither the record
    // nor ES. What is recorded here is what restoreTextures sets again.
    switch (pname) {
        case GL_TEXTURE_MIN_FILTER:
            if (param != GL_NEAREST && param != GL_LINEAR && param != GL_NEAREST_MIPMAP_NEAREST &&
                param != GL_LINEAR_MIPMAP_NEAREST && param != GL_NEAREST_MIPMAP_LINEAR &&
                param != GL_LINEAR_MIPMAP_LINEAR)
                return setError(GL_INVALID_ENUM);
            t->minFilter = param;
            break;
        case GL_TEXTURE_MAG_FILTER:
            if (param != GL_NEAREST && param != GL_LINEAR) return setError(GL_INVALID_ENUM);
            t->magFilter = param;
            break;
        case GL_TEXTURE_WRAP_S:
        case GL_TEXTURE_WRAP_T:
            if (param != GL_CLAMP && param != GL_REPEAT && param != GL_CLAMP_TO_EDGE)
                return setError(GL_INVALID_ENUM);
            // ES has no border colour to clamp towards; GL_CLAMP samples the edge texels, as
            // the common Windows drivers do by default.
            if (param == GL_CLAMP) param = GL_CLAMP_TO_EDGE;
            (pname == GL_TEXTURE_WRAP_S ? t->wrapS : t->wrapT) = param;
            break;
        default: return setError(GL_INVALID_ENUM);
    }
    ES(glBindTexture)(GL_TEXTURE_2D, t->esName);
    ES(glTexParameteri)(GL_TEXTURE_2D, pname, param);
}

void glTexParameterf(GLenum target, GLenum pname, GLfloat param) {
    // The parameters accepted here are enum values, small enough for a float to hold exactly, so
    // the cast loses nothing.
    glTexParameteri(target, pname, static_cast<GLint>(param));
}

void glTexEnvfv(GLenum target, GLenum pname, const GLfloat* params) {
    std::array<float, 4> v{};
    // Four floats are read for the colour and one otherwise, since glTexEnvf passes the address of
    // a single float. The copy also lets a list keep the values instead of the caller's pointer.
    std::copy(params, params + (pname == GL_TEXTURE_ENV_COLOR ? 4 : 1), v.begin());
    if (compiled([=] { glTexEnvfv(target, pname, v.data()); }) || refusedInsideBegin()) return;
    if (target != GL_TEXTURE_ENV) return setError(GL_INVALID_ENUM);
    Context& c = context();
    if (pname == GL_TEXTURE_ENV_COLOR) {
        for (int k = 0; k < 4; ++k) c.texEnvColour[k] = std::clamp(v[k], 0.0f, 1.0f);
        return;
    }
    if (pname != GL_TEXTURE_ENV_MODE) return setError(GL_INVALID_ENUM);
    const auto mode = static_cast<GLenum>(v[0]);
    if (mode != GL_MODULATE && mode != GL_DECAL && mode != GL_BLEND && mode != GL_REPLACE)
        return setError(GL_INVALID_ENUM);
    c.texEnvMode = mode;
}

void glTexEnvf(GLenum target, GLenum pname, GLfloat param) {
    // Refused before forwarding, because glTexEnvfv would read four floats where there is one.
    if (pname == GL_TEXTURE_ENV_COLOR) return setError(GL_INVALID_ENUM);
    glTexEnvfv(target, pname, &param);
}

void glTexEnvi(GLenum target, GLenum pname, GLint param) {
    glTexEnvf(target, pname, static_cast<float>(param));
}

void glTexGeni(GLenum coord, GLenum pname, GLint param) {
    if (compiled([=] { glTexGeni(coord, pname, param); }) || refusedInsideBegin()) return;
    if (pname != GL_TEXTURE_GEN_MODE) return setError(GL_INVALID_ENUM);
    if (coord != GL_S && coord != GL_T && coord != GL_R && coord != GL_Q)
        return setError(GL_INVALID_ENUM);
    const auto mode = static_cast<GLenum>(param);
    if (mode != GL_EYE_LINEAR && mode != GL_OBJECT_LINEAR && mode != GL_SPHERE_MAP)
        return setError(GL_INVALID_ENUM);
    // Sphere mapping yields just two coordinates, so GL has no such mode for R and Q. This test
    // comes first to give them GL_INVALID_ENUM, not the GL_INVALID_OPERATION used for the linear
    // modes.
    if (mode == GL_SPHERE_MAP && (coord == GL_R || coord == GL_Q)) return setError(GL_INVALID_ENUM);
    // Only sphere mapping is generated (the game's one mode); the linear modes are refused
    // rather than drawn wrong.
    if (mode != GL_SPHERE_MAP || (coord != GL_S && coord != GL_T))
        return setError(GL_INVALID_OPERATION);
    Context& c = context();
    (coord == GL_S ? c.texGenModeS : c.texGenModeT) = mode;
}

// ---- GLU ----

GLint gluScaleImage(GLenum format, GLsizei wIn, GLsizei hIn, GLenum typeIn, const void* dataIn,
                    GLsizei wOut, GLsizei hOut, GLenum typeOut, GLvoid* dataOut) {
    // Errors go back as GLU codes in the return value and are not recorded with setError.
    if (wIn < 0 || hIn < 0 || wOut < 0 || hOut < 0) return GLU_INVALID_VALUE;
    const int components = componentsOf(format);
    if (components == 0 || typeIn != GL_UNSIGNED_BYTE || typeOut != GL_UNSIGNED_BYTE)
        return GLU_INVALID_ENUM;  // bytes are what the game's images hold
    // An empty image counts as success and leaves dataOut alone. It also keeps zero sizes from
    // being divisors in scaleImageBytes.
    if (wIn == 0 || hIn == 0 || wOut == 0 || hOut == 0) return 0;
    const std::vector<uint8_t> in = unpackBytes(unpackState(), wIn, hIn, components, dataIn);
    std::vector<uint8_t> out(static_cast<size_t>(wOut) * hOut * components);
    scaleImageBytes(components, wIn, hIn, in.data(), wOut, hOut, out.data());
    // Written with the pack alignment, as GLU does.
    GLint alignment = 4;
    ES(glGetIntegerv)(GL_PACK_ALIGNMENT, &alignment);
    const size_t row = static_cast<size_t>(wOut) * components;
    // Rounds the row up to the pack alignment: 5 RGB pixels are 15 bytes, and with alignment 4 the
    // rows start 16 apart. The padding bytes themselves are not written.
    const size_t stride = (row + alignment - 1) / alignment * alignment;
    for (GLsizei y = 0; y < hOut; ++y)
        std::memcpy(static_cast<uint8_t*>(dataOut) + y * stride, &out[y * row], row);
    return 0;
}

// Unpacks the image, builds the chain in the source's own components, then converts and stores
// level by level into the bound texture. A 300 x 200 image becomes 256 x 256 and is followed by
// eight smaller levels, if the size limit allows.
GLint gluBuild2DMipmaps(GLenum target, GLint internalFormat, GLsizei w, GLsizei h, GLenum format,
                        GLenum type, const void* data) {
    if (w < 1 || h < 1) return GLU_INVALID_VALUE;
    const int components = componentsOf(format);
    const GLenum base = baseInternalFormat(internalFormat);
    if (target != GL_TEXTURE_2D || components == 0 || type != GL_UNSIGNED_BYTE || base == 0)
        return GLU_INVALID_ENUM;
    const std::vector<uint8_t> packed = unpackBytes(unpackState(), w, h, components, data);
    const auto levels = buildMipmapLevels(components, w, h, packed.data(), maxTextureSize());
    // The levels are packed without gaps, so the program's unpack state, already applied in
    // unpackBytes, must not be applied a second time.
    const Unpack tight{1, 0, 0, 0};
    std::vector<uint8_t> rgba;
    for (size_t level = 0; level < levels.size(); ++level) {
        const MipLevel& l = levels[level];
        convertToRgba(tight, l.width, l.height, format, GL_UNSIGNED_BYTE, l.pixels.data(), base, rgba);
        const auto index = static_cast<GLint>(level);
        // Each level is recorded as a command of its own. The closure copies the converted pixels,
        // so the list does not depend on levels or rgba, which is refilled on the next pass.
        if (!compiled([=] { storeLevel(index, base, l.width, l.height, rgba); }))
            storeLevel(index, base, l.width, l.height, rgba);
    }
    return 0;
}

}  // namespace kgl
