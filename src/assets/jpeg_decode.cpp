// JPEG decoding through libjpeg's 6b interface, without GL, so the fuzzer can run it alone.
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>

#include "assets/jpeg_texture.h"
#include "os/data_file.h"

namespace {

constexpr size_t NAME_BUFFER_SIZE = 250;
constexpr char SUFFIX[] = ".jpg";

// libjpeg's standard manager, except that a fatal error returns to the loader instead of
// ending the process.
struct LoaderErrorManager {
    jpeg_error_mgr standard;
    std::jmp_buf returnPoint;
};

[[noreturn]] void returnToLoader(j_common_ptr info) {
    (*info->err->output_message)(info);
    std::longjmp(reinterpret_cast<LoaderErrorManager*>(info->err)->returnPoint, 1);
}

void discardMessage(j_common_ptr) {}

}  // namespace

bool decodeJpeg(jpeg_decompress_struct* decompressor, JpegImage& image, size_t maxPixelBytes) {
    jpeg_read_header(decompressor, TRUE);
    jpeg_calc_output_dimensions(decompressor);

    // Size the buffer by what libjpeg will write, in size_t: width and height reach 65500.
    const size_t width = decompressor->output_width;
    const size_t height = decompressor->output_height;
    const size_t components = static_cast<size_t>(decompressor->output_components);
    const size_t rowBytes = width * components;
    if (rowBytes == 0 || height == 0 || rowBytes > maxPixelBytes / height) {
        jpeg_abort_decompress(decompressor);
        return false;
    }

    jpeg_start_decompress(decompressor);
    image.components = decompressor->output_components;
    image.width = static_cast<int32_t>(decompressor->output_width);
    image.height = static_cast<int32_t>(decompressor->output_height);
    image.pixels.reset(new uint8_t[rowBytes * height]);

    // The row table lives in libjpeg's image pool, so a fatal error cannot leak it.
    auto rows = static_cast<JSAMPARRAY>((*decompressor->mem->alloc_large)(
        reinterpret_cast<j_common_ptr>(decompressor), JPOOL_IMAGE, height * sizeof(JSAMPROW)));
    for (size_t i = 0; i < height; ++i) rows[i] = image.pixels.get() + i * rowBytes;

    while (decompressor->output_scanline < decompressor->output_height) {
        const JDIMENSION first = decompressor->output_scanline;
        const JDIMENSION read =
            jpeg_read_scanlines(decompressor, rows + first, decompressor->output_height - first);
        if (read == 0) {  // a suspending source; ours never does, but never spin
            jpeg_abort_decompress(decompressor);
            return false;
        }
    }
    jpeg_finish_decompress(decompressor);
    return true;
}

std::unique_ptr<JpegImage> readJpegStream(FILE* file, const JpegReadOptions& options) {
    if (file == nullptr) return nullptr;
    // Made before setjmp and never reassigned: the error path below frees it normally.
    std::unique_ptr<JpegImage> image = std::make_unique<JpegImage>();

    jpeg_decompress_struct decompressor;
    LoaderErrorManager errors;
    decompressor.err = jpeg_std_error(&errors.standard);
    errors.standard.error_exit = returnToLoader;
    if (options.quiet) errors.standard.output_message = discardMessage;

    if (setjmp(errors.returnPoint) != 0) {
        jpeg_destroy_decompress(&decompressor);
        return nullptr;
    }
    jpeg_create_decompress(&decompressor);
    jpeg_stdio_src(&decompressor, file);
    const bool decoded =
        decodeJpeg(&decompressor, *image, options.maxPixelBytes);
    jpeg_destroy_decompress(&decompressor);
    if (!decoded) return nullptr;
    return image;
}

std::unique_ptr<JpegImage> loadJpegImage(const char* name, const JpegReadOptions& options) {
    if (name == nullptr) return nullptr;
    const size_t length = std::strlen(name);
    if (length > NAME_BUFFER_SIZE - sizeof(SUFFIX)) return nullptr;

    char fileName[NAME_BUFFER_SIZE] = {};
    std::memcpy(fileName, name, length);
    std::memcpy(fileName + length, SUFFIX, sizeof(SUFFIX));

    FILE* file = openDataFile(fileName);
    if (file == nullptr) return nullptr;
    std::unique_ptr<JpegImage> image = readJpegStream(file, options);
    std::fclose(file);
    return image;
}

void flipImageRows(int32_t width, int32_t height, int32_t components, uint8_t* pixels) {
    if (pixels == nullptr || width <= 0 || height <= 0 || components <= 0) return;
    const size_t rowBytes = static_cast<size_t>(width) * static_cast<size_t>(components);
    const size_t rows = static_cast<size_t>(height);
    const std::vector<uint8_t> copy(pixels, pixels + rowBytes * rows);
    for (size_t r = 0; r < rows; ++r)
        std::memcpy(pixels + (rows - 1 - r) * rowBytes, copy.data() + r * rowBytes, rowBytes);
}
