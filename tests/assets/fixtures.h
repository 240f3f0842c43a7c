// Files the asset tests write for themselves: JPEG pictures through libjpeg's compressor,
// mesh files byte by byte, and a scratch directory for them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include <jpeglib.h>

namespace fixtures {

// A directory of this process's own, made on first use and removed at exit.
inline std::string scratchPath(const std::string& name) {
    struct ScratchDir {
        std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("kinesis_assets_" + std::to_string(::getpid()));
        ScratchDir() { std::filesystem::create_directories(path); }
        ~ScratchDir() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static const ScratchDir dir;
    return (dir.path / name).string();
}

struct JpegWriteOptions {
    int quality = 100;
    bool progressive = false;
    bool subsampled = false;  // libjpeg's default 2 x 2 chroma subsampling
    bool arithmetic = false;
    unsigned restartRows = 0;
};

// Writes a baseline (or progressive) JPEG with 1 (grey), 3 (RGB) or 4 (CMYK) components.
inline void writeJpeg(FILE* out, int width, int height, int components,
                      const std::vector<uint8_t>& pixels, JpegWriteOptions options = {}) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 4 ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, options.quality, TRUE);
    // Without chroma subsampling flat colours come back close enough to compare.
    if (!options.subsampled)
        for (int c = 0; c < info.num_components; ++c)
            info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
    if (options.progressive) jpeg_simple_progression(&info);
    info.arith_code = options.arithmetic ? TRUE : FALSE;
    info.restart_in_rows = static_cast<int>(options.restartRows);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(width) * components);
    while (info.next_scanline < info.image_height) {
        std::memcpy(row.data(), pixels.data() + info.next_scanline * row.size(), row.size());
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
}

inline std::vector<uint8_t> encodeJpeg(int width, int height, int components,
                                       const std::vector<uint8_t>& pixels,
                                       JpegWriteOptions options = {}) {
    char* buffer = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&buffer, &size);
    writeJpeg(out, width, height, components, pixels, options);
    std::fclose(out);
    std::vector<uint8_t> bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

inline void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) throw std::runtime_error("cannot write " + path);
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
}

// Pixels of a picture whose rows are each one flat colour of `components` bytes.
inline std::vector<uint8_t> rowColours(int width, const std::vector<std::vector<uint8_t>>& rows) {
    std::vector<uint8_t> pixels;
    for (const auto& colour : rows)
        for (int x = 0; x < width; ++x) pixels.insert(pixels.end(), colour.begin(), colour.end());
    return pixels;
}

// Mesh file bytes, appended little-endian word by word.
struct MeshBytes {
    std::vector<uint8_t> bytes;

    MeshBytes& word(uint32_t value) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
        return *this;
    }
    MeshBytes& number(float value) {
        uint32_t bits;
        std::memcpy(&bits, &value, 4);
        return word(bits);
    }
    MeshBytes& header(int32_t groupCount, uint32_t first = 0, uint32_t third = 0,
                      uint32_t fourth = 0, uint32_t fifth = 0) {
        return word(first).word(static_cast<uint32_t>(groupCount)).word(third).word(fourth).word(fifth);
    }
    // A group record: the vertex count, then five further words.
    MeshBytes& group(int32_t vertexCount, uint32_t filler = 0) {
        word(static_cast<uint32_t>(vertexCount));
        for (int i = 0; i < 5; ++i) word(filler + static_cast<uint32_t>(i));
        return *this;
    }
    MeshBytes& auxRecord(uint32_t filler = 0) {
        for (int i = 0; i < 6; ++i) word(filler ^ static_cast<uint32_t>(i));
        return *this;
    }
    // Pads with words that each hold their own byte offset as a float, up to `size` bytes.
    MeshBytes& offsetTaggedUpTo(size_t size) {
        while (bytes.size() < size) number(static_cast<float>(bytes.size()));
        return *this;
    }
};

}  // namespace fixtures
