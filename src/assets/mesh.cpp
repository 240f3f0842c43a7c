// Reading of the binary mesh format. No GL here, so the fuzzer can run it alone.
#include <cstdio>
#include <cstring>

#include "assets/mesh.h"
#include "os/data_file.h"

namespace {

// Turns a mesh file into per-group vertex arrays by way of one byte buffer: load reads the whole
// file, and loadFromMemory checks and parses it. The layout is a header, a table of group records,
// an equally long table of aux records, then the vertex data. Parsing fills local vectors and
// assigns the members last, so rejected input leaves the mesh untouched.
constexpr size_t HEADER_BYTES = 20;
constexpr size_t GROUP_RECORD_BYTES = 24;
constexpr size_t AUX_RECORD_BYTES = 24;
// Position, normal, texture coordinates and extra vector: 44 bytes a vertex, which must match what
// the four passes in loadFromMemory consume.
constexpr size_t VERTEX_BYTES = 12 + 12 + 8 + 12;

uint32_t wordAt(const uint8_t* p) {
    // Assembled byte by byte, so neither the alignment of p nor the host's byte order matters.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

int32_t intAt(const uint8_t* p) { return static_cast<int32_t>(wordAt(p)); }

// Reads count little-endian 32-bit values from p into out (float or uint32_t).
template <typename T>
const uint8_t* readWords(const uint8_t* p, size_t count, std::vector<T>& out) {
    out.resize(count);
    for (size_t i = 0; i < count; ++i, p += 4) {
        const uint32_t word = wordAt(p);
        // Copies the bits unchanged, so T must be a 4-byte type.
        std::memcpy(&out[i], &word, 4);
    }
    return p;
}

bool readWholeFile(const char* path, std::vector<uint8_t>& contents) {
    uint64_t size = 0;
    FILE* file = openDataFile(path, &size);
    if (file == nullptr) return false;
    if (size > MAX_MESH_FILE_BYTES) {
        std::fclose(file);
        return false;
    }
    contents.resize(static_cast<size_t>(size));
    const size_t got = std::fread(contents.data(), 1, contents.size(), file);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    contents.resize(got);  // a file that shrank since it was measured reads as the shorter one
    return !failed;
}

}  // namespace

Mesh::Mesh() = default;
Mesh::~Mesh() = default;

bool Mesh::load(const char* path) {
    if (path == nullptr) return false;
    std::vector<uint8_t> contents;
    if (!readWholeFile(path, contents)) return false;
    return loadFromMemory(contents.data(), contents.size());
}

bool Mesh::loadFromMemory(const uint8_t* data, size_t size) {
    if (data == nullptr || size < HEADER_BYTES) return false;
    const int32_t count = intAt(data + 4);
    if (count < 0) return false;

    // Every count is checked against the bytes present before anything is allocated.
    const size_t groupTotal = static_cast<size_t>(count);
    // Can wrap where size_t has 32 bits, but is used only after the division below has bounded
    // groupTotal.
    const size_t tableBytes = (GROUP_RECORD_BYTES + AUX_RECORD_BYTES) * groupTotal;
    if (groupTotal > (size - HEADER_BYTES) / (GROUP_RECORD_BYTES + AUX_RECORD_BYTES))
        return false;
    const uint8_t* const groupTable = data + HEADER_BYTES;
    const uint8_t* const auxTable = groupTable + GROUP_RECORD_BYTES * groupTotal;
    // Rounds down: 100 bytes after the tables hold 2 vertices, and the 12 left over are ignored.
    const size_t vertexCapacity = (size - HEADER_BYTES - tableBytes) / VERTEX_BYTES;
    size_t vertexTotal = 0;
    for (size_t g = 0; g < groupTotal; ++g) {
        const int32_t vertices = intAt(groupTable + g * GROUP_RECORD_BYTES);
        // vertexTotal never exceeds vertexCapacity here, so the subtraction cannot wrap.
        if (vertices < 0 || static_cast<size_t>(vertices) > vertexCapacity - vertexTotal)
            return false;
        vertexTotal += static_cast<size_t>(vertices);
    }

    std::vector<MeshGroup> newGroups(groupTotal);
    for (size_t g = 0; g < groupTotal; ++g) {
        newGroups[g].vertexCount = intAt(groupTable + g * GROUP_RECORD_BYTES);
        newGroups[g].secondWord = intAt(groupTable + g * GROUP_RECORD_BYTES + 4);
    }
    std::vector<MeshAuxRecord> newAux(groupTotal);
    for (size_t g = 0; g < groupTotal; ++g)
        std::memcpy(newAux[g].bytes, auxTable + g * AUX_RECORD_BYTES, AUX_RECORD_BYTES);

    // Four passes, each over all groups in table order.
    const uint8_t* p = data + HEADER_BYTES + tableBytes;
    // Each call returns where the next array starts. With groups of 1 and 2 vertices, positions
    // take 12 + 24 bytes and the normals begin at byte 36 of the vertex data.
    for (MeshGroup& group : newGroups) p = readWords(p, 3 * size_t(group.vertexCount), group.positions);
    for (MeshGroup& group : newGroups) p = readWords(p, 3 * size_t(group.vertexCount), group.normals);
    for (MeshGroup& group : newGroups) p = readWords(p, 2 * size_t(group.vertexCount), group.texCoords);
    for (MeshGroup& group : newGroups)
        p = readWords(p, 3 * size_t(group.vertexCount), group.extraVectors);

    firstWord = intAt(data);
    groupCount = count;
    thirdWord = intAt(data + 8);
    groups = std::move(newGroups);
    auxGroups = std::move(newAux);
    return true;
}
