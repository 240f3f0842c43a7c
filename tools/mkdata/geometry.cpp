/*
 * Turns boxes, swept profiles and turned profiles into triangle lists, then serialises them. Each
 * shape builder computes corner vertices and hands them to quad and so to tri, which drops empty
 * triangles and fixes the winding before adding to the newest group. sweepRing and lathe share
 * profileNormals and profileTex, so shading and texture along a profile follow the same rules in
 * both. append and sortNearFirst work on finished lists without going through tri, so they must
 * keep each run of three vertices together. writeMesh lays the result out in memory first and
 * writes it in one go.
 */
#include "geometry.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace mkdata {

// The cross product's length is twice the triangle's area, so the cutoff removes slivers as well
// as collapsed triangles. The three normals are summed, so they decide the front side together;
// they must point roughly to the side that is to be seen.
void MeshBuilder::tri(const Vertex& a, const Vertex& b, const Vertex& c) {
    Vec3 face = cross(b.p - a.p, c.p - a.p);
    if (length(face) < 1e-6f) return;  // degenerate (e.g. at a lathe's axis)
    Vec3 front = a.n + b.n + c.n;
    auto& g = groups.back();
    if (dot(face, front) > 0) {  // counter-clockwise from the front: reverse
        g.push_back(a);
        g.push_back(c);
        g.push_back(b);
    } else {
        g.push_back(a);
        g.push_back(b);
        g.push_back(c);
    }
}

// The corners must run around the outline: a gets (s0, t0), b (s1, t0), c (s1, t1) and d (s0, t1),
// and quad splits along a-c. Either direction of travel works, since tri settles the winding from
// n.
void MeshBuilder::flatQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n, float s0, float t0, float s1,
                           float t1) {
    quad({a, n, s0, t0}, {b, n, s1, t0}, {c, n, s1, t1}, {d, n, s0, t1});
}

// Texture coordinates come from the position times k, not from the box's own corner, so they can
// be negative or above 1; with k = 1/170, x from -112 to 112 gives s from about -0.66 to 0.66. t0
// shifts only t. Letters other than the six are skipped.
void MeshBuilder::box(Vec3 lo, Vec3 hi, float k, const char* faces, float t0) {
    for (const char* f = faces; *f; ++f) {
        switch (*f) {
        case 'x':
            flatQuad({lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z},
                     {-1, 0, 0}, lo.z * k, t0 + lo.y * k, hi.z * k, t0 + hi.y * k);
            break;
        case 'X':
            flatQuad({hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z},
                     {1, 0, 0}, lo.z * k, t0 + lo.y * k, hi.z * k, t0 + hi.y * k);
            break;
        case 'y':
            flatQuad({lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z},
                     {0, -1, 0}, lo.x * k, t0 + lo.z * k, hi.x * k, t0 + hi.z * k);
            break;
        case 'Y':
            flatQuad({lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z},
                     {0, 1, 0}, lo.x * k, t0 + lo.z * k, hi.x * k, t0 + hi.z * k);
            break;
        case 'z':
            flatQuad({lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                     {0, 0, -1}, lo.x * k, t0 + lo.y * k, hi.x * k, t0 + hi.y * k);
            break;
        case 'Z':
            flatQuad({lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z},
                     {0, 0, 1}, lo.x * k, t0 + lo.y * k, hi.x * k, t0 + hi.y * k);
            break;
        }
    }
}

namespace {

// Per segment: the normal at its start and at its end in profile space. A profile is
// walked with the outside of the surface on its right-hand side; corners sharper than
// about 50 degrees stay creased even when smoothing.
struct SegmentNormals {
    float a0, b0, a1, b1;
};

std::vector<SegmentNormals> profileNormals(const std::vector<ProfilePoint>& p, bool smooth) {
    // The test for fewer than two points keeps the unsigned subtraction from wrapping on an empty
    // profile.
    size_t n = p.size() < 2 ? 0 : p.size() - 1;
    std::vector<float> na(n), nb(n);
    for (size_t i = 0; i < n; ++i) {
        float da = p[i + 1].a - p[i].a, db = p[i + 1].b - p[i].b;
        float l = std::sqrt(da * da + db * db);
        // The step (da, db) turned a quarter to the right: a profile going straight up, (0, 1),
        // gets the normal (1, 0), outward. A zero-length step gets a zero normal, which fails the
        // smoothing test below, so a repeated point makes a crease.
        na[i] = l > 0 ? db / l : 0;
        nb[i] = l > 0 ? -da / l : 0;
    }
    std::vector<SegmentNormals> out(n);
    for (size_t i = 0; i < n; ++i) {
        SegmentNormals s{na[i], nb[i], na[i], nb[i]};
        // Both normals have unit length, so the dot product is the cosine of the bend. Above 0.64
        // their sum is at least 1.8 long, so the division by l cannot meet zero.
        if (smooth && i > 0 && na[i] * na[i - 1] + nb[i] * nb[i - 1] > 0.64f) {
            float a = na[i] + na[i - 1], b = nb[i] + nb[i - 1], l = std::sqrt(a * a + b * b);
            s.a0 = a / l;
            s.b0 = b / l;
        }
        if (smooth && i + 1 < n && na[i] * na[i + 1] + nb[i] * nb[i + 1] > 0.64f) {
            float a = na[i] + na[i + 1], b = nb[i] + nb[i + 1], l = std::sqrt(a * a + b * b);
            s.a1 = a / l;
            s.b1 = b / l;
        }
        out[i] = s;
    }
    return out;
}

std::vector<float> profileTex(const std::vector<ProfilePoint>& p, float scale, float offset) {
    std::vector<float> t(p.size());
    float run = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        // The length keeps growing past points with an explicit tex, so a later point without one
        // continues from the whole distance walked. Explicit values ignore scale and offset.
        if (i > 0) run += std::hypot(p[i].a - p[i - 1].a, p[i].b - p[i - 1].b);
        t[i] = p[i].tex >= 0 ? p[i].tex : offset + run * scale;
    }
    return t;
}

}  // namespace

void MeshBuilder::sweepRing(float xlo, float xhi, float zlo, float zhi,
                            const std::vector<ProfilePoint>& profile, bool smooth, float k,
                            float tOffset, int pieces) {
    // One side of the rectangle: outward direction (ox, oz), distance of the side from the origin
    // that way, direction of travel (dx, dz), and the range s0..s1 along that travel. Ranges are
    // negated where travel runs towards smaller x or z.
    struct Side {
        float ox, oz, dist, dx, dz, s0, s1;
    };
    const Side sides[4] = {
        {1, 0, xhi, 0, 1, zlo, zhi},
        {0, 1, zhi, -1, 0, -xhi, -xlo},
        {-1, 0, -xlo, 0, -1, -zhi, -zlo},
        {0, -1, -zlo, 1, 0, xlo, xhi},
    };
    auto normals = profileNormals(profile, smooth);
    auto tex = profileTex(profile, k, tOffset);
    for (const Side& sd : sides) {
        auto at = [&](size_t i, int piece, float na, float nb) {
            const ProfilePoint& q = profile[i];
            // Lengthening both ends by the outward offset makes the mitre. With xhi = 175, zhi =
            // 105 and a = 14, the +x side ends at (189, 119), just where the +z side starts.
            float from = sd.s0 - q.a, to = sd.s1 + q.a;
            float along = from + (to - from) * piece / pieces;
            Vertex v;
            v.p = {sd.ox * (sd.dist + q.a) + sd.dx * along, q.b,
                   sd.oz * (sd.dist + q.a) + sd.dz * along};
            v.n = normalize({sd.ox * na, nb, sd.oz * na});
            v.s = along * k;
            v.t = tex[i];
            return v;
        };
        for (size_t i = 0; i < normals.size(); ++i) {
            const auto& n = normals[i];
            for (int p = 0; p < pieces; ++p)
                quad(at(i, p, n.a0, n.b0), at(i, p + 1, n.a0, n.b0), at(i + 1, p + 1, n.a1, n.b1),
                     at(i + 1, p, n.a1, n.b1));
        }
    }
}

void MeshBuilder::lathe(const std::vector<ProfilePoint>& profile, int segments, Vec3 origin,
                        Vec3 axis, bool smooth, float sScale, float tScale, float tOffset,
                        bool swapST, float sOffset) {
    axis = normalize(axis);
    // Any direction not nearly parallel to the axis will do; crossing with a parallel one would
    // give no usable u.
    Vec3 helper = std::fabs(axis.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
    Vec3 u = normalize(cross(helper, axis));
    Vec3 w = cross(axis, u);
    auto normals = profileNormals(profile, smooth);
    auto tex = profileTex(profile, tScale, tOffset);
    // Seg may equal segments: the last column lies on the first in space but has its own texture
    // coordinate, a full sScale further on, so the picture does not run backwards across the seam.
    // With swapST, sScale and sOffset still apply to the way around, which then goes into t.
    // Points of radius 0 collapse one triangle of each quad, which tri drops.
    auto at = [&](size_t i, int seg, float na, float nb) {
        float th = 2 * PI * seg / segments;
        Vec3 radial = u * std::cos(th) + w * std::sin(th);
        Vertex v;
        v.p = origin + axis * profile[i].b + radial * profile[i].a;
        v.n = normalize(axis * nb + radial * na);
        float around = sOffset + sScale * seg / segments;
        v.s = swapST ? tex[i] : around;
        v.t = swapST ? around : tex[i];
        return v;
    };
    for (size_t i = 0; i < normals.size(); ++i) {
        const auto& n = normals[i];
        for (int k = 0; k < segments; ++k)
            quad(at(i, k, n.a0, n.b0), at(i, k + 1, n.a0, n.b0), at(i + 1, k + 1, n.a1, n.b1),
                 at(i + 1, k, n.a1, n.b1));
    }
}

// All groups of the other mesh end up in this mesh's last group. Normals are only turned, not
// shifted, and a rotation keeps the winding, so tri is not needed again.
void MeshBuilder::append(const MeshBuilder& other, const Placement& where) {
    for (const auto& g : other.groups)
        for (Vertex v : g) {
            v.p = where.apply(v.p);
            v.n = where.turn(v.n);
            groups.back().push_back(v);
        }
}

void MeshBuilder::sortNearFirst(Vec3 eye) {
    for (auto& g : groups) {
        struct Face {
            float d;
            Vertex v[3];
        };
        std::vector<Face> faces;
        for (size_t i = 0; i + 2 < g.size(); i += 3) {
            Vec3 c = (g[i].p + g[i + 1].p + g[i + 2].p) * (1.0f / 3);
            faces.push_back({length(c - eye), {g[i], g[i + 1], g[i + 2]}});
        }
        // Whole triangles are moved, so their winding survives, and the stable sort keeps equally
        // distant ones in the order they were built. Triangles added afterwards are not in order
        // until this is called again.
        std::stable_sort(faces.begin(), faces.end(),
                         [](const Face& a, const Face& b) { return a.d < b.d; });
        g.clear();
        for (const Face& f : faces) g.insert(g.end(), f.v, f.v + 3);
    }
}

size_t MeshBuilder::triangleCount() const {
    size_t n = 0;
    for (const auto& g : groups) n += g.size() / 3;
    return n;
}

namespace {

// Shifting the bytes out lowest first gives little-endian output on any host.
void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void putFloat(std::vector<uint8_t>& out, float f) {
    uint32_t v;
    std::memcpy(&v, &f, 4);
    put32(out, v);
}

}  // namespace

// The order is five header words, six words per group starting with its vertex count, six zero
// words per group, then positions, normals, texture coordinates and the zeroed vectors, each as
// one block over all groups. A vertex takes 44 bytes in all, so one group with one triangle makes
// 20 + 24 + 24 + 132 = 200 bytes.
bool writeMesh(const std::string& path, const MeshBuilder& mesh) {
    std::vector<uint8_t> out;
    uint32_t total = 0;
    for (const auto& g : mesh.groups) total += static_cast<uint32_t>(g.size());
    put32(out, 1);
    put32(out, static_cast<uint32_t>(mesh.groups.size()));
    put32(out, total);
    put32(out, 0);
    put32(out, 0);
    for (const auto& g : mesh.groups) {
        put32(out, static_cast<uint32_t>(g.size()));
        for (int i = 0; i < 5; ++i) put32(out, 0);
    }
    for (size_t i = 0; i < mesh.groups.size() * 6; ++i) put32(out, 0);
    for (const auto& g : mesh.groups)
        for (const auto& v : g) {
            putFloat(out, v.p.x);
            putFloat(out, v.p.y);
            putFloat(out, v.p.z);
        }
    for (const auto& g : mesh.groups)
        for (const auto& v : g) {
            putFloat(out, v.n.x);
            putFloat(out, v.n.y);
            putFloat(out, v.n.z);
        }
    for (const auto& g : mesh.groups)
        for (const auto& v : g) {
            putFloat(out, v.s);
            putFloat(out, v.t);
        }
    // The extra vectors are never drawn; store zeros.
    for (uint32_t i = 0; i < total * 3; ++i) put32(out, 0);

    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    // fclose stands first so that the file is closed even after a short write; it also reports
    // errors from flushing buffered data.
    return std::fclose(f) == 0 && ok;
}

}  // namespace mkdata
