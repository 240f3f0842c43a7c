// Triangle models in the game's own binary mesh format, drawn in immediate mode.
#pragma once

#include <cstdint>
#include <vector>

struct MeshGroup {
    int32_t vertexCount = 0;
    int32_t secondWord = 0;
    std::vector<float> positions;
    std::vector<float> normals;
    std::vector<float> texCoords;
    std::vector<uint32_t> extraVectors;
};

struct MeshAuxRecord {
    uint8_t bytes[24];
};

class Mesh {
public:
    Mesh();
    virtual ~Mesh();

    bool load(const char* path);
    void draw();
    void drawTransformed(float x, float y, float z, float angle, float sx, float sy, float sz,
                         float ax, float ay, float az);

    int32_t firstWord = 0;
    int32_t groupCount = 0;
    int32_t thirdWord = 0;
    std::vector<MeshGroup> groups;
    std::vector<MeshAuxRecord> auxGroups;
};
