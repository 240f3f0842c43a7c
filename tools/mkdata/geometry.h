// Triangle meshes built from code and written in the game's .bin mesh format.
#pragma once

#include <cmath>
#include <string>
#include <vector>

namespace mkdata {

constexpr float PI = 3.14159265358979f;

struct Vec3 {
    float x = 0, y = 0, z = 0;
};
inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float length(Vec3 a) { return std::sqrt(dot(a, a)); }
inline Vec3 normalize(Vec3 a) {
    float l = length(a);
    return l > 0 ? a * (1.0f / l) : Vec3{0, 1, 0};
}

struct Vertex {
    Vec3 p;
    Vec3 n;
    float s = 0, t = 0;
};

// Rotation about y by a (radians), then translation.
struct Placement {
    float angle = 0;
    Vec3 offset;
    Vec3 apply(Vec3 v) const {
        float c = std::cos(angle), s = std::sin(angle);
        return Vec3{c * v.x + s * v.z, v.y, -s * v.x + c * v.z} + offset;
    }
    Vec3 turn(Vec3 v) const {
        float c = std::cos(angle), s = std::sin(angle);
        return Vec3{c * v.x + s * v.z, v.y, -s * v.x + c * v.z};
    }
};

// A point of a 2D cross-section: (a, b) is (outward offset, height) for sweeps and
// (radius, position along the axis) for lathes; tex is the running texture coordinate.
struct ProfilePoint {
    float a, b;
    float tex = -1;  // explicit texture coordinate along the profile; < 0: running length
};

class MeshBuilder {
public:
    // One triangle list per group; the game draws all groups alike.
    std::vector<std::vector<Vertex>> groups{1};

    void newGroup() { groups.emplace_back(); }

    // The render state treats clockwise triangles as front faces, so every triangle is
    // stored clockwise as seen from the side its normals point to, whatever order the
    // caller gives.
    void tri(const Vertex& a, const Vertex& b, const Vertex& c);
    void quad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d) {
        tri(a, b, c);
        tri(a, c, d);
    }
    // Flat quad with one normal for all four corners.
    void flatQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n, float s0, float t0, float s1, float t1);
    // Axis-aligned box, texture scaled by texScale per unit, faces listed in `faces`
    // ("xXyYzZ": -x, +x, -y, +y, -z, +z).
    void box(Vec3 lo, Vec3 hi, float texScale, const char* faces = "xXyYzZ", float t0 = 0);

    // A profile swept around a rectangle with mitred corners: the profile's a is the
    // outward distance from the rectangle's sides (x = xlo..xhi, z = zlo..zhi). Each side
    // is split into `pieces` along its length so per-vertex lighting can vary.
    void sweepRing(float xlo, float xhi, float zlo, float zhi,
                   const std::vector<ProfilePoint>& profile, bool smooth, float texScale,
                   float tOffset, int pieces = 1);
    // A profile (radius, axial position) turned about an axis through `origin` along
    // `axis` (unit), `segments` around; s runs around, t along the profile (scaled by
    // tScale and shifted by tOffset), or the reverse when swapST.
    void lathe(const std::vector<ProfilePoint>& profile, int segments, Vec3 origin, Vec3 axis,
               bool smooth, float sScale, float tScale, float tOffset, bool swapST = false,
               float sOffset = 0);

    void append(const MeshBuilder& other, const Placement& where);
    // Orders each group's triangles by the distance of their centres from `eye`, nearest
    // first: a software renderer then rejects more of the hidden ones before shading them.
    void sortNearFirst(Vec3 eye);
    size_t triangleCount() const;
};

// Writes the mesh in the game's format; returns false on an I/O error.
bool writeMesh(const std::string& path, const MeshBuilder& mesh);

}  // namespace mkdata
