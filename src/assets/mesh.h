// Triangle models in the game's own binary mesh format, drawn in immediate mode.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct MeshGroup {
    int32_t vertexCount = 0;
    int32_t secondWord = 0;
    std::vector<float> positions;        // 3 per vertex
    std::vector<float> normals;          // 3 per vertex
    std::vector<float> texCoords;        // 2 per vertex, s then t
    std::vector<uint32_t> extraVectors;  // 3 per vertex, never drawn
};

struct MeshAuxRecord {
    uint8_t bytes[24];
};

class Mesh {
public:
    Mesh();
    virtual ~Mesh();

    // path is used unchanged. A file that cannot be opened, is not a regular file, is shorter
    // than its counts announce or holds a negative count gives false and leaves the mesh as it
    // was. Only the announced bytes are read; what follows them is ignored.
    bool load(const char* path);
    // The same on file contents in memory.
    bool loadFromMemory(const uint8_t* data, size_t size);

    void draw();
    void drawTransformed(float x, float y, float z, float angle, float sx, float sy, float sz,
                         float ax, float ay, float az);

    int32_t firstWord = 0;
    int32_t groupCount = 0;
    int32_t thirdWord = 0;
    std::vector<MeshGroup> groups;
    std::vector<MeshAuxRecord> auxGroups;

private:
    void emitVertices();
};
