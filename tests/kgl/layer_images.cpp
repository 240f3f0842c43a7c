/*
 * Copies the layer's internal mipmap levels into ImageLevel, moving the pixels, so that callers
 * need not include kgl_internal.h.
 */
#include "layer_images.h"

#include "kgl_internal.h"

std::vector<ImageLevel> layerMipmaps(int components, int width, int height, const uint8_t* pixels,
                                     int maxSize) {
    std::vector<ImageLevel> out;
    for (auto& level : kgl::detail::buildMipmapLevels(components, width, height, pixels, maxSize))
        out.push_back({level.width, level.height, std::move(level.pixels)});
    return out;
}
