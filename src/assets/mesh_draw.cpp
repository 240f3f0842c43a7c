// Immediate-mode drawing of a loaded mesh.
#include <GL/gl.h>

#include <algorithm>

#include "assets/mesh.h"

// One glBegin pair spans all groups, so they share whatever texture, material and matrix the
// caller has set.
void Mesh::emitVertices() {
    glBegin(GL_TRIANGLES);
    for (const MeshGroup& group : groups) {
        // Whole triangles only: a count that is not a multiple of three drops the remainder.
        const size_t vertices = std::min({group.positions.size() / 3, group.normals.size() / 3,
                                          group.texCoords.size() / 2});
        // The addition stays on the left because vertices is unsigned: vertices - 3 would wrap for
        // a group of fewer than three. With 7 vertices, j takes 0 and 3.
        for (size_t j = 0; j + 3 <= vertices; j += 3) {
            for (size_t k = j; k < j + 3; ++k) {
                // Texture coordinate and normal must precede glVertex3f, which emits the vertex
                // with the values current at that moment.
                glTexCoord2f(group.texCoords[2 * k], group.texCoords[2 * k + 1]);
                glNormal3f(group.normals[3 * k], group.normals[3 * k + 1], group.normals[3 * k + 2]);
                glVertex3f(group.positions[3 * k], group.positions[3 * k + 1],
                           group.positions[3 * k + 2]);
            }
        }
    }
    glEnd();
}

void Mesh::draw() { emitVertices(); }

void Mesh::drawTransformed(float x, float y, float z, float angle, float sx, float sy, float sz,
                           float ax, float ay, float az) {
    glPushMatrix();
    // OpenGL applies the last call to the vertices first: scale, then rotation about (ax, ay, az)
    // in degrees, then translation.
    glTranslatef(x, y, z);
    glRotatef(angle, ax, ay, az);
    glScalef(sx, sy, sz);
    emitVertices();
    glPopMatrix();
}
