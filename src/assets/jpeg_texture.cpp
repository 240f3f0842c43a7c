// Decoded JPEG pictures uploaded as mipmapped textures.
#include <GL/glu.h>

#include <algorithm>
#include <vector>

#include "assets/jpeg_texture.h"

namespace {

// Upload format by bytes per pixel; 0 for counts GL has no format for.
GLenum pixelFormat(int32_t components) {
    switch (components) {
        case 1: return GL_LUMINANCE;
        case 2: return GL_LUMINANCE_ALPHA;
        case 3: return GL_RGB;
        case 4: return GL_RGBA;
        default: return 0;
    }
}

// The power of two GLU would choose: down, unless the two leading bits are both set.
int32_t nearestPowerOfTwo(int32_t n) {
    int32_t power = 1;
    for (uint32_t v = static_cast<uint32_t>(n); v > 1; v >>= 1) {
        if (v == 3) return power * 4;
        power *= 2;
    }
    return power;
}

// Area-weighted resampling. GLU's own scaling leaves the last row black when only the width
// changes (3 x 2 to 4 x 2), so a picture reaches gluBuild2DMipmaps already a power of two.
std::vector<uint8_t> resample(const JpegImage& image, int32_t width, int32_t height) {
    const size_t components = static_cast<size_t>(image.components);
    const double scaleX = static_cast<double>(image.width) / width;
    const double scaleY = static_cast<double>(image.height) / height;
    std::vector<uint8_t> out(static_cast<size_t>(width) * height * components);
    std::vector<double> sum(components);
    for (int32_t y = 0; y < height; ++y) {
        const double y0 = y * scaleY, y1 = (y + 1) * scaleY;
        for (int32_t x = 0; x < width; ++x) {
            const double x0 = x * scaleX, x1 = (x + 1) * scaleX;
            std::fill(sum.begin(), sum.end(), 0.0);
            double area = 0;
            for (int32_t sy = static_cast<int32_t>(y0); sy < image.height && sy < y1; ++sy) {
                const double wy = std::min<double>(sy + 1, y1) - std::max<double>(sy, y0);
                for (int32_t sx = static_cast<int32_t>(x0); sx < image.width && sx < x1; ++sx) {
                    const double w = wy * (std::min<double>(sx + 1, x1) - std::max<double>(sx, x0));
                    const uint8_t* p =
                        &image.pixels[(static_cast<size_t>(sy) * image.width + sx) * components];
                    for (size_t c = 0; c < components; ++c) sum[c] += w * p[c];
                    area += w;
                }
            }
            uint8_t* q = &out[(static_cast<size_t>(y) * width + x) * components];
            for (size_t c = 0; c < components; ++c)
                q[c] = static_cast<uint8_t>(sum[c] / area + 0.5);
        }
    }
    return out;
}

}  // namespace

bool loadJpegTexture(GLuint* textureOut, const char* name) {
    if (textureOut == nullptr || name == nullptr) return false;
    const std::unique_ptr<JpegImage> image = loadJpegImage(name);
    if (!image) return false;
    const GLenum format = pixelFormat(image->components);
    if (format == 0) return false;

    flipImageRows(image->width, image->height, image->components, image->pixels.get());
    // A side longer than GL takes is halved until it fits, as GLU does: any size loads.
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    int32_t width = nearestPowerOfTwo(image->width), height = nearestPowerOfTwo(image->height);
    while (maxSize > 0 && (width > maxSize || height > maxSize)) {
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
    }
    std::vector<uint8_t> resampled;
    if (width != image->width || height != image->height)
        resampled = resample(*image, width, height);
    const uint8_t* pixels = resampled.empty() ? image->pixels.get() : resampled.data();

    glGenTextures(1, textureOut);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glBindTexture(GL_TEXTURE_2D, *textureOut);
    gluBuild2DMipmaps(GL_TEXTURE_2D, image->components, width, height, format, GL_UNSIGNED_BYTE,
                      pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    return true;
}
