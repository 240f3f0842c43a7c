// Decoded JPEG pictures uploaded as mipmapped textures.
#include <GL/glu.h>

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

}  // namespace

bool loadJpegTexture(GLuint* textureOut, const char* name) {
    if (textureOut == nullptr || name == nullptr) return false;
    const std::unique_ptr<JpegImage> image = loadJpegImage(name);
    if (!image) return false;
    const GLenum format = pixelFormat(image->components);
    if (format == 0) return false;

    flipImageRows(image->width, image->height, image->components, image->pixels.get());
    glGenTextures(1, textureOut);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glBindTexture(GL_TEXTURE_2D, *textureOut);
    gluBuild2DMipmaps(GL_TEXTURE_2D, image->components, image->width, image->height, format,
                      GL_UNSIGNED_BYTE, image->pixels.get());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    return true;
}
