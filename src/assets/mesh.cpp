// Reading of the binary mesh format. No GL here, so the fuzzer can run it alone.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "assets/mesh.h"
#include "os/data_file.h"

namespace {

constexpr size_t HEADER_BYTES = 20;
constexpr size_t GROUP_RECORD_BYTES = 24;
constexpr size_t AUX_RECORD_BYTES = 24;
constexpr size_t VERTEX_BYTES = 12 + 12 + 8 + 12;

uint32_t wordAt(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

int32_t intAt(const uint8_t* p) { return static_cast<int32_t>(wordAt(p)); }

// Reads count little-endian 32-bit values from p into out (float or uint32_t).
template <typename T>
const uint8_t* readWords(const uint8_t* p, size_t count, std::vector<T>& out) {
    out.resize(count);
    for (size_t i = 0; i < count; ++i, p += 4) {
        const uint32_t word = wordAt(p);
        std::memcpy(&out[i], &word, 4);
    }
    return p;
}

// The length of the header and both tables that a header announces, or 0 when its group
// count is negative or its tables alone would run past fileSize.
uint64_t announcedTableEnd(const uint8_t* header, uint64_t fileSize) {
    const int32_t count = intAt(header + 4);
    if (count < 0 || fileSize < HEADER_BYTES ||
        uint64_t(count) > (fileSize - HEADER_BYTES) / (GROUP_RECORD_BYTES + AUX_RECORD_BYTES))
        return 0;
    return HEADER_BYTES + (GROUP_RECORD_BYTES + AUX_RECORD_BYTES) * uint64_t(count);
}

// The whole length announced by a header and its tables (tableEnd bytes from data), or 0
// when a vertex count is negative or the vertices would run past fileSize.
uint64_t announcedFileEnd(const uint8_t* data, uint64_t tableEnd, uint64_t fileSize) {
    const size_t groupTotal = static_cast<size_t>(intAt(data + 4));
    const uint64_t vertexCapacity = (fileSize - tableEnd) / VERTEX_BYTES;
    uint64_t vertexTotal = 0;
    for (size_t g = 0; g < groupTotal; ++g) {
        const int32_t vertices = intAt(data + HEADER_BYTES + g * GROUP_RECORD_BYTES);
        if (vertices < 0 || uint64_t(vertices) > vertexCapacity - vertexTotal) return 0;
        vertexTotal += uint64_t(vertices);
    }
    return tableEnd + VERTEX_BYTES * vertexTotal;
}

// Appends up to count bytes of file to contents; false when fewer arrive.
bool readMore(FILE* file, size_t count, std::vector<uint8_t>& contents) {
    const size_t had = contents.size();
    contents.resize(had + count);
    const size_t got = std::fread(contents.data() + had, 1, count, file);
    contents.resize(had + got);
    return got == count;
}

// The header, then exactly what it announces, each part checked against the file's size
// before it is read: no count makes the loader allocate more than the file holds, and
// whatever follows the announced data is never read.
bool readAnnounced(const char* path, std::vector<uint8_t>& contents) {
    uint64_t size = 0;
    FILE* file = openDataFile(path, &size);
    if (file == nullptr) return false;
    size = std::min<uint64_t>(size, SIZE_MAX);  // more than memory can hold reads as shorter
    bool complete = size >= HEADER_BYTES && readMore(file, HEADER_BYTES, contents);
    const uint64_t tableEnd = complete ? announcedTableEnd(contents.data(), size) : 0;
    complete = tableEnd != 0 && readMore(file, size_t(tableEnd - HEADER_BYTES), contents);
    const uint64_t fileEnd = complete ? announcedFileEnd(contents.data(), tableEnd, size) : 0;
    complete = fileEnd != 0 && readMore(file, size_t(fileEnd - tableEnd), contents);
    std::fclose(file);
    return complete;
}

}  // namespace

Mesh::Mesh() = default;
Mesh::~Mesh() = default;

bool Mesh::load(const char* path) {
    if (path == nullptr) return false;
    std::vector<uint8_t> contents;
    if (!readAnnounced(path, contents)) return false;
    return loadFromMemory(contents.data(), contents.size());
}

bool Mesh::loadFromMemory(const uint8_t* data, size_t size) {
    if (data == nullptr || size < HEADER_BYTES) return false;
    // Every count is checked against the bytes present before anything is allocated.
    const uint64_t tableEnd = announcedTableEnd(data, size);
    if (tableEnd == 0 || announcedFileEnd(data, tableEnd, size) == 0) return false;
    const int32_t count = intAt(data + 4);
    const size_t groupTotal = static_cast<size_t>(count);
    const size_t tableBytes = static_cast<size_t>(tableEnd) - HEADER_BYTES;
    const uint8_t* const groupTable = data + HEADER_BYTES;
    const uint8_t* const auxTable = groupTable + GROUP_RECORD_BYTES * groupTotal;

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
