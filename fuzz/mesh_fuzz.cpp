// Mesh file contents of any shape: the loader either refuses them or builds a mesh whose
// arrays match its counts.
#include <cstdlib>

#include "assets/mesh.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Mesh mesh;
    if (!mesh.loadFromMemory(data, size)) {
        if (mesh.groupCount != 0 || !mesh.groups.empty()) std::abort();
        return 0;
    }
    if (mesh.groupCount < 0 || mesh.groups.size() != static_cast<size_t>(mesh.groupCount) ||
        mesh.auxGroups.size() != mesh.groups.size())
        std::abort();
    size_t vertices = 0;
    for (const MeshGroup& g : mesh.groups) {
        const size_t v = static_cast<size_t>(g.vertexCount);
        if (g.vertexCount < 0 || g.positions.size() != 3 * v || g.normals.size() != 3 * v ||
            g.texCoords.size() != 2 * v || g.extraVectors.size() != 3 * v)
            std::abort();
        vertices += v;
    }
    if (20 + 48 * mesh.groups.size() + 44 * vertices > size) std::abort();
    return 0;
}
