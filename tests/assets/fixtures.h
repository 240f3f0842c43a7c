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
    // A temporary file rather than a memory stream, which not every C library has.
    FILE* out = std::tmpfile();
    if (out == nullptr) throw std::runtime_error("no temporary file for the JPEG");
    writeJpeg(out, width, height, components, pixels, options);
    std::vector<uint8_t> bytes(static_cast<size_t>(std::ftell(out)));
    std::rewind(out);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), out));
    std::fclose(out);
    return bytes;
}

inline void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) throw std::runtime_error("cannot write " + path);
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
}

// Pixels of a picture whose rows are each one flat colour of `components` bytes.
inline std::vector<uint8_t> rowColours(int width, const std::vector<std::vector<uint8_t>>& rows) {
    std::vector<uint8_t> pixels;
    for (const auto& colour : rows)
        for (int x = 0; x < width; ++x) pixels.insert(pixels.end(), colour.begin(), colour.end());
    return pixels;
}

// Byte position of the first marker 0xFF `code`, or npos.
inline size_t findMarker(const std::vector<uint8_t>& bytes, uint8_t code, size_t from = 2) {
    for (size_t i = from; i + 1 < bytes.size(); ++i)
        if (bytes[i] == 0xFF && bytes[i + 1] == code) return i;
    return std::string::npos;
}

struct BrokenFile {
    const char* what;
    std::vector<uint8_t> bytes;
};

// Files libjpeg gives up on, each for a different reason.
inline std::vector<BrokenFile> brokenJpegFiles() {
    const std::vector<uint8_t> red = {255, 0, 0}, blue = {0, 0, 255};
    const std::vector<uint8_t> good =
        encodeJpeg(32, 32, 3, rowColours(32, std::vector<std::vector<uint8_t>>(32, red)));
    const size_t sof = findMarker(good, 0xC0);
    const size_t sos = findMarker(good, 0xDA);

    std::vector<uint8_t> headerCut(good.begin(), good.begin() + static_cast<long>(sof + 6));

    std::vector<uint8_t> badPrecision = good;
    badPrecision[sof + 4] = 7;

    // A second frame header in the middle of the scan: found only at the end of decoding,
    // after the pixels are allocated.
    const size_t sofLength = 2 + (size_t(good[sof + 2]) << 8 | good[sof + 3]);
    std::vector<uint8_t> secondFrame(good.begin(), good.begin() + static_cast<long>(sos + 20));
    secondFrame.insert(secondFrame.end(), good.begin() + static_cast<long>(sof),
                       good.begin() + static_cast<long>(sof + sofLength));
    secondFrame.push_back(0xFF);
    secondFrame.push_back(0xD9);

    // Progressive scan with an impossible spectral range, met while decoding starts.
    std::vector<uint8_t> badScan =
        encodeJpeg(16, 16, 3, rowColours(16, std::vector<std::vector<uint8_t>>(16, blue)),
                   {.progressive = true});
    const size_t secondScan = findMarker(badScan, 0xDA, findMarker(badScan, 0xDA) + 2);
    const size_t scanLength = size_t(badScan[secondScan + 2]) << 8 | badScan[secondScan + 3];
    badScan[secondScan + 2 + scanLength - 3] = 63;  // Ss
    badScan[secondScan + 2 + scanLength - 2] = 1;   // Se < Ss

    std::vector<uint8_t> garbage(600);
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<uint8_t>(i * 37 + 11);

    return {
        {"empty file", {}},
        {"garbage", garbage},
        {"JPEG signature then garbage", [&] {
             std::vector<uint8_t> v = {0xFF, 0xD8};
             v.insert(v.end(), garbage.begin(), garbage.end());
             return v;
         }()},
        {"cut inside the frame header", headerCut},
        {"unsupported precision", badPrecision},
        {"second frame header inside the scan", secondFrame},
        {"impossible progressive scan", badScan},
    };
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
