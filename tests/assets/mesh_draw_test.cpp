// What a loaded mesh sends to GL: whole triangles, every vertex's stored texture coordinate,
// normal and position, under the documented transform.
#include <gtest/gtest.h>

#include <cstring>

#include "assets/fixtures.h"
#include "assets/gl_capture.h"
#include "assets/mesh.h"

namespace {

using fixtures::MeshBytes;
using glcapture::Polygon;

// Tests lay out a mesh file in memory from lists of vertices, load it and draw it in feedback
// mode, then compare the captured polygons with the lists. The fixture's projection makes one
// model unit one pixel, so a captured position turns back into model units with simple arithmetic.
// Normals are not part of the captured data and are read from GL's current state instead. Tests of
// transforms compare positions, and one also compares the matrix and its stack depth before and
// after.
struct StoredVertex {
    float x, y, z, nx, ny, nz, s, t;
};

// A mesh file holding the given groups' vertices; every word the drawing ignores is
// filled from `noise`.
std::vector<uint8_t> meshFile(const std::vector<std::vector<StoredVertex>>& groups,
                              uint32_t noise = 0) {
    // Blocks run across all groups: the second group's positions follow the first group's
    // positions, not its normals. Two groups of three vertices give 18 position numbers, 18 normal
    // numbers, 12 texture coordinates and 18 trailing words.
    MeshBytes file;
    file.header(static_cast<int32_t>(groups.size()), noise, noise * 3, noise * 5, noise * 7);
    for (const auto& g : groups) file.group(static_cast<int32_t>(g.size()), noise);
    for (size_t i = 0; i < groups.size(); ++i) file.auxRecord(noise * 11);
    for (const auto& g : groups)
        for (const auto& v : g) file.number(v.x).number(v.y).number(v.z);
    for (const auto& g : groups)
        for (const auto& v : g) file.number(v.nx).number(v.ny).number(v.nz);
    for (const auto& g : groups)
        for (const auto& v : g) file.number(v.s).number(v.t);
    // Three extra words per vertex, numbered within the group: with noise 0, three vertices get 0
    // to 8. The arithmetic is unsigned, so a large noise value wraps round.
    for (const auto& g : groups)
        for (size_t i = 0; i < 3 * g.size(); ++i) file.word(noise * 13 + static_cast<uint32_t>(i));
    return file.bytes;
}

Mesh meshOf(const std::vector<std::vector<StoredVertex>>& groups, uint32_t noise = 0) {
    const auto bytes = meshFile(groups, noise);
    Mesh mesh;
    // A fatal assertion cannot be used in a function that returns a value, so a failed load is
    // recorded and the mesh is returned anyway. The bytes go away on return, so the mesh must hold
    // its own copy of what it draws.
    EXPECT_TRUE(mesh.loadFromMemory(bytes.data(), bytes.size()));
    return mesh;
}

// Model space (-100..100 on every axis) maps onto a 200 x 200 viewport.
class MeshDraw : public glcapture::GLTest {
protected:
    void SetUp() override {
        // Has to come first, because it makes the context current that the GL calls below need.
        // Its larger viewport is then replaced.
        GLTest::SetUp();
        glViewport(0, 0, 200, 200);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-100, 100, -100, 100, -100, 100);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_LIGHTING);
        // A culled polygon would be missing from the capture, so the winding of the test triangles
        // must not matter.
        glDisable(GL_CULL_FACE);
    }

    struct Point {
        float x, y, z;
    };
    // A captured vertex back in model units.
    static Point modelPoint(const glcapture::Vertex& v) {
        // Undoes the viewport and projection. A vertex at x = -50 lands on pixel 50, and 50 - 100
        // gives -50. Depth runs the other way: z = 10 is captured as 0.45, and (1 - 0.9) * 100
        // gives 10.
        return {v.x - 100, v.y - 100, (1 - 2 * v.z) * 100};
    }
    static void expectPoint(const glcapture::Vertex& v, Point want, const std::string& what) {
        const Point got = modelPoint(v);
        // Positions pass through matrices and the viewport, so they carry rounding.
        EXPECT_NEAR(got.x, want.x, 1e-3) << what;
        EXPECT_NEAR(got.y, want.y, 1e-3) << what;
        EXPECT_NEAR(got.z, want.z, 1e-3) << what;
    }
};

// Texture coordinates such as 3.5 and -2.25 lie outside 0 to 1, so clamping or wrapping would
// show. They are exact in binary, which permits comparing them with EXPECT_EQ.
const std::vector<StoredVertex> GROUP_A = {
    {-50, -40, 10, 0, 0, 1, 0.125f, 0.875f},
    {60, -40, 10, 0, 1, 0, 3.5f, -2.25f},
    {0, 70, -20, 1, 0, 0, 0.5f, 0.0625f},
};
const std::vector<StoredVertex> GROUP_B = {
    {-90, -90, 0, 0.6f, 0.8f, 0, 1, 0},
    {-10, -90, 0, 0, 0.6f, 0.8f, 0, 1},
    {-50, -10, 50, 0.8f, 0, 0.6f, 0.75f, 0.25f},
};

TEST_F(MeshDraw, EveryVertexReachesGLAsStoredGroupByGroup) {
    Mesh mesh = meshOf({GROUP_A, GROUP_B});
    const auto polygons = glcapture::capture([&] { mesh.draw(); });
    ASSERT_EQ(polygons.size(), 2u);
    const std::vector<StoredVertex>* groups[] = {&GROUP_A, &GROUP_B};
    for (size_t g = 0; g < 2; ++g) {
        // The vertices lie inside the viewing volume, so clipping neither adds corners nor removes
        // any.
        ASSERT_EQ(polygons[g].size(), 3u);
        for (size_t k = 0; k < 3; ++k) {
            const StoredVertex& want = (*groups[g])[k];
            const auto& got = polygons[g][k];
            const std::string what = "group " + std::to_string(g) + " vertex " + std::to_string(k);
            expectPoint(got, {want.x, want.y, want.z}, what);
            // s first, t second, nothing flipped or clamped.
            EXPECT_EQ(got.s, want.s) << what;
            EXPECT_EQ(got.t, want.t) << what;
        }
    }
    // The normal goes with its vertex: the last one sent is group B's last.
    GLfloat normal[3];
    glGetFloatv(GL_CURRENT_NORMAL, normal);
    EXPECT_FLOAT_EQ(normal[0], 0.8f);
    EXPECT_FLOAT_EQ(normal[1], 0.0f);
    EXPECT_FLOAT_EQ(normal[2], 0.6f);
}

TEST_F(MeshDraw, IgnoredWordsTablesAndExtraVectorsChangeNothingDrawn) {
    // The two meshes differ only in the words filled from noise, so a difference in the captures
    // would mean that drawing had read one of those.
    Mesh plain = meshOf({GROUP_A, GROUP_B}, 0);
    Mesh noisy = meshOf({GROUP_A, GROUP_B}, 0x9E3779B9);
    const auto a = glcapture::capture([&] { plain.draw(); });
    const auto b = glcapture::capture([&] { noisy.draw(); });
    ASSERT_EQ(a.size(), b.size());
    // Without this, two empty captures would agree and the test would pass.
    ASSERT_EQ(a.size(), 2u);
    for (size_t p = 0; p < a.size(); ++p)
        for (size_t k = 0; k < a[p].size(); ++k)
            EXPECT_EQ(0, std::memcmp(&a[p][k], &b[p][k], sizeof(glcapture::Vertex)));
}

TEST_F(MeshDraw, OnlyWholeTrianglesAndNothingForEmptyGroups) {
    // Three vertices make one triangle and two are left over. If the leftovers were kept, they
    // would join with the first vertex of the next group.
    std::vector<StoredVertex> fiveVertices = GROUP_A;
    fiveVertices.push_back(GROUP_B[0]);
    fiveVertices.push_back(GROUP_B[1]);
    Mesh mesh = meshOf({{}, fiveVertices, {}, GROUP_B});
    const auto polygons = glcapture::capture([&] { mesh.draw(); });
    ASSERT_EQ(polygons.size(), 2u);  // one from the five, one from GROUP_B
    expectPoint(polygons[0][0], {-50, -40, 10}, "first triangle");
    // The third vertex shows where the group's data starts. Skipping only the three drawn vertices
    // instead of all five would put GROUP_B[0], at (-90, -90, 0), here.
    expectPoint(polygons[1][2], {-50, -10, 50}, "GROUP_B after the dropped pair");
}

TEST_F(MeshDraw, MeshThatDidNotLoadDrawsNothing) {
    Mesh never;
    Mesh failed;
    EXPECT_FALSE(failed.load(fixtures::scratchPath("missing.bin").c_str()));
    Mesh truncated;
    auto bytes = meshFile({GROUP_A});
    // The missing byte belongs to the trailing words that drawing ignores, and the load must fail
    // all the same.
    bytes.pop_back();
    EXPECT_FALSE(truncated.loadFromMemory(bytes.data(), bytes.size()));
    for (Mesh* mesh : {&never, &failed, &truncated}) {
        EXPECT_TRUE(glcapture::capture([&] { mesh->draw(); }).empty());
        EXPECT_TRUE(glcapture::capture([&] {
                        mesh->drawTransformed(1, 2, 3, 45, 1, 1, 1, 0, 1, 0);
                    }).empty());
    }
    // Covers all six draws, since GL holds an error until it is read.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(MeshDraw, TransformScalesThenRotatesThenMoves) {
    // A triangle with model point (1, 0, 0) first.
    Mesh mesh = meshOf({{{1, 0, 0, 0, 0, 1, 0, 0}, {0, 1, 0, 0, 0, 1, 0, 0}, {0, 0, 1, 0, 0, 1, 0, 0}}});
    struct Case {
        const char* what;
        float x, y, z, angle, sx, sy, sz, ax, ay, az;
        // Where (1, 0, 0) must end up. In the first case scaling gives (2, 0, 0), 90 degrees about
        // y gives (0, 0, -2), and the move gives (10, 0, -2); moving before rotating would give
        // (0, 0, -12). The second case has an axis of length zero, which must leave the point
        // alone at angle 0.
        Point first;
    } cases[] = {
        {"documented example", 10, 0, 0, 90, 2, 1, 1, 0, 1, 0, {10, 0, -2}},
        {"angle 0 about no axis", 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, {1, 0, 0}},
        {"scale only", 0, 0, 0, 0, 3, 1, 1, 0, 1, 0, {3, 0, 0}},
        {"move only", -5, 7, 9, 0, 1, 1, 1, 0, 1, 0, {-4, 7, 9}},
        {"rotation about z", 0, 0, 0, 90, 1, 1, 1, 0, 0, 1, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        const auto polygons = glcapture::capture([&] {
            mesh.drawTransformed(c.x, c.y, c.z, c.angle, c.sx, c.sy, c.sz, c.ax, c.ay, c.az);
        });
        ASSERT_EQ(polygons.size(), 1u) << c.what;
        expectPoint(polygons[0][0], c.first, c.what);
    }
}

TEST_F(MeshDraw, TransformedDrawRestoresTheMatrixAndPlainDrawUsesTheCurrentOne) {
    Mesh mesh = meshOf({GROUP_A});
    // Moves the matrix away from identity, so a draw that ended by resetting it would be caught.
    glTranslatef(5, -3, 0);
    GLfloat before[16], after[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, before);
    GLint depthBefore, depthAfter;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);

    const auto moved = glcapture::capture([&] { mesh.drawTransformed(20, 0, 0, 30, 0.5f, 0.5f, 0.5f, 1, 0, 0); });
    ASSERT_EQ(moved.size(), 1u);
    glGetFloatv(GL_MODELVIEW_MATRIX, after);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
    // Compared bit for bit: undoing the transform by inverse steps could leave rounding behind,
    // while a saved matrix comes back unchanged.
    EXPECT_EQ(0, std::memcmp(before, after, sizeof before));
    EXPECT_EQ(depthBefore, depthAfter);

    const auto plain = glcapture::capture([&] { mesh.draw(); });
    ASSERT_EQ(plain.size(), 1u);
    // The stored (-50, -40, 10) plus the caller's (5, -3, 0). It also shows that nothing of the
    // earlier shift by 20 or scale by 0.5 remains.
    expectPoint(plain[0][0], {-45, -43, 10}, "draw in the caller's matrix");
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
    EXPECT_EQ(depthBefore, depthAfter);
}

}  // namespace
