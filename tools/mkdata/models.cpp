// The ten models: table, balls, cue, floor, room, cue rack and lamp, in world units (a
// ball has radius 10 and rests with its centre at y = 8, so the cloth lies at y = -2).
#include "models.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace mkdata {

namespace {

// Cushion noses in world coordinates: a ball of radius 10 drawn at (x, 8, -z) turns at
// table x -175..165 and z -95..90.
constexpr float NOSE_XLO = -185, NOSE_XHI = 175, NOSE_ZLO = -100, NOSE_ZHI = 105;
constexpr float CLOTH_Y = -2;
constexpr float FLOOR_Y = -110;
constexpr float CUSHION_BACK = 14;  // rubber depth behind the nose
constexpr float RAIL_OUT = 38;      // outer face of the wooden frame
constexpr float RAIL_TOP = 12;
constexpr float FRAME_BOTTOM = -24;

// Texture atlas places (see textures.cpp).
constexpr float WOOD_T0 = 0.09f;   // masa.jpg: wood rows start here (t up to 0.98)
constexpr float PEARL_T = 0.031f;  // masa.jpg: the light inlay stripe along the bottom edge
constexpr float PEARL_S = 0.5f;

// A profile swept around the playing area, measured outward from the cushion noses.
void sweepAroundTable(MeshBuilder& m, const std::vector<ProfilePoint>& profile, float k,
                      float tOffset, int pieces) {
    m.sweepRing(NOSE_XLO, NOSE_XHI, NOSE_ZLO, NOSE_ZHI, profile, true, k, tOffset, pieces);
}

}  // namespace

MeshBuilder makeCloth() {
    MeshBuilder m;
    // Bed: a grid at the cloth height reaching under the cushions.
    const float x0 = NOSE_XLO - CUSHION_BACK, x1 = NOSE_XHI + CUSHION_BACK;
    const float z0 = NOSE_ZLO - CUSHION_BACK, z1 = NOSE_ZHI + CUSHION_BACK;
    // The lights are far above the cloth, so its lighting varies slowly: a coarse grid
    // shows the same shading, and large triangles rasterize with fewer partial blocks.
    const int nx = 6, nz = 4;
    // One felt tile per 192 units keeps the texture magnified on screen in the usual
    // views (cheaper than a trilinear lookup); the picture carries the finer grain.
    const float k = 1.0f / 192;
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < nz; ++j) {
            float xa = x0 + (x1 - x0) * i / nx, xb = x0 + (x1 - x0) * (i + 1) / nx;
            float za = z0 + (z1 - z0) * j / nz, zb = z0 + (z1 - z0) * (j + 1) / nz;
            m.flatQuad({xa, CLOTH_Y, za}, {xb, CLOTH_Y, za}, {xb, CLOTH_Y, zb}, {xa, CLOTH_Y, zb},
                       {0, 1, 0}, xa * k, za * k, xb * k, zb * k);
        }
    // Cushion rubber, cloth covered: nose line at its innermost point, at the height of a
    // ball's centre, undercut below and rounded into the flat top.
    std::vector<ProfilePoint> cushion = {
        {CUSHION_BACK, RAIL_TOP}, {3.5f, RAIL_TOP}, {1.6f, 11.6f}, {0.5f, 10.3f},
        {0.0f, 8.0f},             {1.2f, 6.0f},     {6.0f, CLOTH_Y}};
    sweepAroundTable(m, cushion, k, 0.0f, 4);
    return m;
}

MeshBuilder makeFrame() {
    MeshBuilder m;
    const float k = 1.0f / 170;
    std::vector<ProfilePoint> rail = {
        {CUSHION_BACK + 2, FRAME_BOTTOM}, {RAIL_OUT - 8, FRAME_BOTTOM}, {RAIL_OUT, FRAME_BOTTOM + 4},
        {RAIL_OUT, 8.5f},                 {RAIL_OUT - 0.6f, 10.8f},      {RAIL_OUT - 2.2f, RAIL_TOP},
        {CUSHION_BACK, RAIL_TOP}};
    // Four pieces a side light the rail as evenly as more; fewer thin slivers to fill.
    sweepAroundTable(m, rail, k, WOOD_T0, 4);
    // Underside of the bed.
    const float ux0 = NOSE_XLO - CUSHION_BACK - 2, ux1 = NOSE_XHI + CUSHION_BACK + 2;
    const float uz0 = NOSE_ZLO - CUSHION_BACK - 2, uz1 = NOSE_ZHI + CUSHION_BACK + 2;
    m.flatQuad({ux0, FRAME_BOTTOM, uz0}, {ux1, FRAME_BOTTOM, uz0}, {ux1, FRAME_BOTTOM, uz1},
               {ux0, FRAME_BOTTOM, uz1}, {0, -1, 0}, 0.1f, WOOD_T0 + 0.05f, 0.9f, 0.9f);

    // Diamonds: seven along each long rail, three along each short rail, inlaid in the
    // middle of the rail top.
    const float mid = (CUSHION_BACK + RAIL_OUT) * 0.5f;
    const float y = RAIL_TOP + 0.05f;
    auto diamond = [&](float cx, float cz, bool alongX) {
        float l = 2.6f, w = 1.5f;
        Vec3 a{cx - (alongX ? l : w), y, cz}, b{cx, y, cz - (alongX ? w : l)},
            c{cx + (alongX ? l : w), y, cz}, d{cx, y, cz + (alongX ? w : l)};
        const float ds = 0.004f;
        m.quad({a, {0, 1, 0}, PEARL_S - ds, PEARL_T}, {b, {0, 1, 0}, PEARL_S, PEARL_T - 0.004f},
               {c, {0, 1, 0}, PEARL_S + ds, PEARL_T}, {d, {0, 1, 0}, PEARL_S, PEARL_T + 0.004f});
    };
    for (int i = 1; i < 8; ++i) {
        float x = NOSE_XLO + (NOSE_XHI - NOSE_XLO) * i / 8;
        diamond(x, NOSE_ZLO - mid, true);
        diamond(x, NOSE_ZHI + mid, true);
    }
    for (int i = 1; i < 4; ++i) {
        float z = NOSE_ZLO + (NOSE_ZHI - NOSE_ZLO) * i / 4;
        diamond(NOSE_XLO - mid, z, false);
        diamond(NOSE_XHI + mid, z, false);
    }

    // Six turned legs under the frame.
    // Mostly hidden under the frame, so kept light on triangles.
    std::vector<ProfilePoint> leg = {
        {0, FLOOR_Y},   {8.5f, FLOOR_Y}, {8.5f, -106}, {5.8f, -98},  {6.2f, -86},
        {11.3f, -64},   {10.4f, -51},    {7.4f, -44},  {10.0f, -37}, {10.0f, -30},
        {8.0f, FRAME_BOTTOM - 0.5f},     {0, FRAME_BOTTOM - 0.5f}};
    const float lx[3] = {NOSE_XLO - 24, (NOSE_XLO + NOSE_XHI) * 0.5f, NOSE_XHI + 24};
    const float lz[2] = {NOSE_ZLO - 24, NOSE_ZHI + 24};
    for (float x : lx)
        for (float z : lz)
            m.lathe(leg, 10, {x, 0, z}, {0, 1, 0}, true, 0.5f, 1.0f / 150, WOOD_T0 + 0.05f);
    return m;
}

MeshBuilder makeBall() {
    // A geodesic sphere: the icosahedron's faces cut into 36 each and pushed out onto the
    // sphere. Its edges are all of about the same length, so it is as round as the finest
    // part of a latitude-longitude sphere with well under half the triangles (720).
    MeshBuilder m;
    const float r = 10;
    const int n = 6;
    // The icosahedron with a vertex at each pole.
    std::vector<Vec3> ico;
    ico.push_back({0, 1, 0});
    const float ringY = 1 / std::sqrt(5.0f), ringR = 2 / std::sqrt(5.0f);
    for (int i = 0; i < 5; ++i) {
        float a = 2 * PI * i / 5;
        ico.push_back({ringR * std::cos(a), ringY, ringR * std::sin(a)});
    }
    for (int i = 0; i < 5; ++i) {
        float a = 2 * PI * (i + 0.5f) / 5;
        ico.push_back({ringR * std::cos(a), -ringY, ringR * std::sin(a)});
    }
    ico.push_back({0, -1, 0});
    std::vector<std::array<int, 3>> faces;
    for (int i = 0; i < 5; ++i) {
        int u = 1 + i, u2 = 1 + (i + 1) % 5, l = 6 + i, l2 = 6 + (i + 1) % 5;
        faces.push_back({0, u, u2});
        faces.push_back({u, l, u2});
        faces.push_back({u2, l, l2});
        faces.push_back({11, l2, l});
    }
    // Texture coordinates as a latitude-longitude sphere has them: s the longitude (from
    // +x towards -z), t the latitude from the south pole (0) to the north pole (1).
    auto vertex = [&](Vec3 dir) {
        Vertex v;
        v.n = normalize(dir);
        v.p = v.n * r;
        float lon = std::atan2(-v.n.z, v.n.x);
        if (lon < 0) lon += 2 * PI;
        v.s = lon / (2 * PI);
        v.t = std::asin(std::clamp(v.n.y, -1.0f, 1.0f)) / PI + 0.5f;
        return v;
    };
    auto emit = [&](Vertex a, Vertex b, Vertex c) {
        Vertex* vs[3] = {&a, &b, &c};
        auto pole = [](const Vertex* v) { return std::fabs(v->n.y) > 0.9999f; };
        // A triangle across the seam at s = 0 takes its small s values one turn on.
        float lo = 1, hi = 0;
        for (Vertex* v : vs)
            if (!pole(v)) lo = std::min(lo, v->s), hi = std::max(hi, v->s);
        if (hi - lo > 0.5f)
            for (Vertex* v : vs)
                if (!pole(v) && v->s < 0.5f) v->s += 1;
        // A pole vertex takes the middle of the other two.
        for (Vertex* v : vs) {
            if (!pole(v)) continue;
            float sum = 0;
            for (Vertex* w : vs)
                if (w != v) sum += w->s;
            v->s = sum * 0.5f;
        }
        m.tri(a, b, c);
    };
    for (const auto& f : faces) {
        Vec3 A = ico[f[0]], B = ico[f[1]], C = ico[f[2]];
        auto at = [&](int i, int j) {  // i steps towards B, j towards C
            return vertex(A * float(n - i - j) + B * float(i) + C * float(j));
        };
        for (int i = 0; i < n; ++i)
            for (int j = 0; i + j < n; ++j) {
                emit(at(i, j), at(i + 1, j), at(i, j + 1));
                if (i + j + 1 < n) emit(at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
            }
    }
    return m;
}

namespace {

// The cue runs along +z from just behind the ball's surface; the two pieces meet at the
// joint. Texture s follows the length (atlas bands), t goes around.
constexpr float TIP_Z = 10.6f;
constexpr float JOINT_Z = 128;
constexpr float BUTT_Z = 262;

std::vector<ProfilePoint> cueFront() {
    // (radius, z, s in orta.jpg)
    return {
        {0.0f, TIP_Z, 0.012f},        {1.2f, TIP_Z + 0.12f, 0.02f}, {1.85f, TIP_Z + 0.45f, 0.03f},
        {1.9f, TIP_Z + 1.4f, 0.05f},  {2.0f, TIP_Z + 1.4f, 0.07f},  {2.0f, TIP_Z + 5.5f, 0.13f},
        {2.0f, TIP_Z + 5.5f, 0.15f},  {2.35f, 60, 0.40f},           {2.8f, JOINT_Z - 2, 0.68f},
        {3.05f, JOINT_Z - 2, 0.70f},  {3.05f, JOINT_Z, 0.72f},      {0.0f, JOINT_Z, 0.73f}};
}

std::vector<ProfilePoint> cueBack() {
    // (radius, z, s in bas.jpg)
    return {
        {0.0f, JOINT_Z, 0.005f},       {3.05f, JOINT_Z, 0.01f},       {3.1f, 196, 0.45f},
        {3.55f, 196, 0.47f},           {3.75f, 232, 0.60f},           {3.85f, 232, 0.62f},
        {3.9f, 236, 0.64f},            {3.95f, 236, 0.66f},           {4.3f, BUTT_Z - 4, 0.95f},
        {4.0f, BUTT_Z - 1, 0.97f},     {2.8f, BUTT_Z, 0.985f},        {0.0f, BUTT_Z, 0.995f}};
}

}  // namespace

MeshBuilder makeCueFront() {
    MeshBuilder m;
    m.lathe(cueFront(), 18, {0, 0, 0}, {0, 0, 1}, true, 1.0f, 1, 0, true);
    return m;
}

MeshBuilder makeCueBack() {
    MeshBuilder m;
    m.lathe(cueBack(), 18, {0, 0, 0}, {0, 0, 1}, true, 1.0f, 1, 0, true);
    return m;
}

namespace {

constexpr float RACK_LEAN = 0.07f;  // radians back towards the wall
const Placement RACKS[2] = {{0, {0, 0, -572}}, {-PI / 2, {572, 0, 0}}};

}  // namespace

MeshBuilder makeRackCues() {
    // Whole cues standing in the rack, drawn with orta.jpg alone: its last band holds a
    // butt of dark wood.
    // Seen from afar only (a few pixels wide): six sides and the fewest rings.
    std::vector<ProfilePoint> cue = {
        {0.0f, 0, 0.012f},   {2.0f, 1.4f, 0.07f}, {2.0f, 5.5f, 0.13f},  {2.8f, 118, 0.68f},
        {3.05f, 120, 0.72f}, {4.3f, 247, 0.985f}, {0.0f, 251, 0.995f}};
    MeshBuilder one;
    const int count = 6;
    for (int i = 0; i < count; ++i) {
        float x = -40 + 16.0f * i;
        Vec3 axis{0, -std::cos(RACK_LEAN), std::sin(RACK_LEAN)};
        // Axis points down from the tip; the butt rests on the base board.
        Vec3 butt{x, FLOOR_Y + 7, 0};
        Vec3 tip = butt - axis * 251;
        one.lathe(cue, 6, tip, axis, true, 1.0f, 1, 0, true, 0.13f * i);
    }
    MeshBuilder m;
    for (const auto& where : RACKS) m.append(one, where);
    return m;
}

MeshBuilder makeRack() {
    // Dark wood from the sleeve band of bas.jpg (s 0.68..0.94), grain along s.
    MeshBuilder one;
    const float k = 0.26f / 130;
    auto board = [&](Vec3 lo, Vec3 hi) {
        MeshBuilder b;
        b.box(lo, hi, k, "xXyYzZ", 0);
        for (auto& v : b.groups.back()) {
            v.s = 0.68f + std::fmod(std::fabs(v.s), 0.26f);
            v.t = std::fmod(std::fabs(v.t) * 4, 1.0f);
        }
        one.append(b, {});
    };
    // Base with the butt rest, two posts leaning with the cues, a top bar with the slots.
    board({-58, FLOOR_Y, -18}, {58, FLOOR_Y + 7, 12});
    board({-58, FLOOR_Y + 7, -18}, {-52, FLOOR_Y + 214, -12});
    board({52, FLOOR_Y + 7, -18}, {58, FLOOR_Y + 214, -12});
    board({-58, FLOOR_Y + 186, -20}, {58, FLOOR_Y + 196, -10});
    board({-58, FLOOR_Y + 80, -20}, {58, FLOOR_Y + 86, -14});
    board({-62, FLOOR_Y + 214, -22}, {62, FLOOR_Y + 219, -8});
    MeshBuilder m;
    for (const auto& where : RACKS) m.append(one, where);
    return m;
}

MeshBuilder makeLamp() {
    MeshBuilder m;
    const float k = 1.0f / 170;
    const float barY = 300;
    // Wooden bar with two rods up into the ceiling.
    MeshBuilder bar;
    bar.box({-112, barY - 4, -5}, {112, barY + 4, 5}, k, "xXyYzZ", WOOD_T0 + 0.1f);
    bar.box({-92, barY + 4, -1.2f}, {-89.6f, 1000, 1.2f}, k, "xXzZ", WOOD_T0 + 0.2f);
    bar.box({89.6f, barY + 4, -1.2f}, {92, 1000, 1.2f}, k, "xXzZ", WOOD_T0 + 0.2f);
    for (auto& v : bar.groups.back()) v.t = WOOD_T0 + std::fmod(std::fabs(v.t - WOOD_T0), 0.85f);
    m.append(bar, {});
    // Three shades in the inlay's cream colour, inside and out, and a bulb disc.
    std::vector<ProfilePoint> outer = {{1.5f, barY - 4}, {5.0f, barY - 6}, {7.5f, barY - 10},
                                       {12.5f, barY - 18}, {16.0f, barY - 23}, {16.5f, barY - 24}};
    for (float x : {-78.0f, 0.0f, 78.0f}) {
        // Outside: walked from the top down with the outside on the right.
        std::vector<ProfilePoint> o = outer;
        for (auto& p : o) p.b = -p.b;  // lathe along -y keeps the walk direction
        // Cream parchment outside (the inlay colour, lit by the scene's lights).
        for (auto& p : o) p.tex = PEARL_T;
        m.lathe(o, 16, {x, 0, 0}, {0, -1, 0}, true, 0.3f, 1, 0, false, PEARL_S - 0.15f);
        // Inside: the same surface walked the other way, glowing.
        // A thin shell: the inside sits a little within the outside, so the two never
        // fight over the same depth.
        std::vector<ProfilePoint> in(o.rbegin(), o.rend());
        for (auto& p : in) {
            p.tex = PEARL_T;
            p.a = std::max(0.0f, p.a - 0.5f);
        }
        m.lathe(in, 16, {x, 0, 0}, {0, -1, 0}, true, 0.3f, 1, 0, false, PEARL_S - 0.15f);
        // Bulb disc facing down.
        std::vector<ProfilePoint> bulb = {{7, -(barY - 13), PEARL_T}, {0, -(barY - 13), PEARL_T}};
        m.lathe(bulb, 16, {x, 0, 0}, {0, -1, 0}, false, 0.3f, 1, 0, false, PEARL_S - 0.15f);
    }
    return m;
}

MeshBuilder makeFloor() {
    MeshBuilder m;
    const float r = 600;
    // Three rings light the boards as smoothly as more: the lights are far above them.
    const int segs = 48, rings = 3;
    const float k = 1.0f / 160;
    auto at = [&](int i, int j) {
        float a = 2 * PI * i / segs, rr = r * j / rings;
        Vertex v;
        v.p = {rr * std::cos(a), FLOOR_Y, rr * std::sin(a)};
        v.n = {0, 1, 0};
        v.s = v.p.x * k;
        v.t = v.p.z * k;
        return v;
    };
    for (int j = 0; j < rings; ++j)
        for (int i = 0; i < segs; ++i) m.quad(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
    return m;
}

MeshBuilder makeRoom() {
    // Twelve panelled walls and a faceted roof, seen from inside. Drawn sphere-mapped at
    // full size and again at 0.8 size: even the smaller copy stays outside every camera
    // position (up to about 540 out and 560 up), and the larger one inside the far plane.
    MeshBuilder m;
    const int sides = 12;
    const float apothem = 760, radius = apothem / std::cos(PI / sides);
    // (radius scale, height) rings from the room's bottom to the apex.
    const float ring[][2] = {{1, -260}, {1, -20}, {1, 230}, {1, 480}, {0.72f, 650}, {0.42f, 790},
                             {0, 900}};
    const int n = sizeof(ring) / sizeof(ring[0]);
    auto corner = [&](int i, int j) {
        float a = 2 * PI * (i + 0.5f) / sides;
        return Vec3{radius * ring[j][0] * std::cos(a), ring[j][1], radius * ring[j][0] * std::sin(a)};
    };
    for (int j = 0; j + 1 < n; ++j)
        for (int i = 0; i < sides; ++i) {
            Vec3 a = corner(i, j), b = corner(i + 1, j), c = corner(i + 1, j + 1), d = corner(i, j + 1);
            Vec3 inward = normalize(cross(b - a, d - a));
            Vec3 mid = (a + b) * 0.5f;
            if (dot(inward, mid) > 0) inward = inward * -1;
            m.flatQuad(a, b, c, d, inward, 0, ring[j][1] / 1000, 1, ring[j + 1][1] / 1000);
        }
    // Bottom, below the floor, so nothing shows under the floor's edge. Only the ring that
    // the floor does not cover: every camera is above the floor, so a line from it to a
    // point of the bottom right under the floor (at either size) meets the floor first.
    // The ring's inner edge stays inside the floor's polygon (inradius 598.7).
    const float inner = 590.0f / radius;  // of the way from the centre to a corner
    for (int i = 0; i < sides; ++i) {
        Vec3 a = corner(i, 0), b = corner(i + 1, 0), c{0, ring[0][1], 0};
        Vec3 ai = c + (a - c) * inner, bi = c + (b - c) * inner;
        const float ti = 1 - inner;  // t runs from the corners (0) to the centre (1)
        m.quad({a, {0, 1, 0}, 0, 0}, {b, {0, 1, 0}, 1, 0},
               {bi, {0, 1, 0}, 0.5f + 0.5f * inner, ti}, {ai, {0, 1, 0}, 0.5f - 0.5f * inner, ti});
    }
    return m;
}

}  // namespace mkdata
