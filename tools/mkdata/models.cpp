// The ten models: table, balls, cue, floor, room, cue rack and lamp, in world units (a
// ball has radius 10 and rests with its centre at y = 8, so the cloth lies at y = -2).
#include "models.h"

#include "atlas.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace mkdata {

namespace {

// Cushion noses in world coordinates: a ball of radius 10 drawn at (x, 8, -z) turns at
// table x -175..165 and z -95..90.
constexpr float NOSE_XLO = -185, NOSE_XHI = 175, NOSE_ZLO = -100, NOSE_ZHI = 105;
constexpr float CLOTH_Y = -2;
constexpr float CUSHION_BACK = 14;  // rubber depth behind the nose
constexpr float CUSHION_BASE = 6;   // where the rubber's undercut face meets the bed
constexpr float RAIL_OUT = 38;      // outer face of the wooden frame
constexpr float RAIL_TOP = 12;
constexpr float PLINTH_OUT = RAIL_OUT - 3;  // the cabinet's foot on the floor
constexpr float GROOVE_WIDTH = 1.5f, GROOVE_DEPTH = 2.5f;  // between cushion and rail

// Where the first free-play view stands (distance 400, height 50, pitch 30, yaw 0): faces
// are stored nearest to it first.
constexpr Vec3 DEFAULT_EYE{0, 243.3f, 321.4f};

// Texture atlas places (see textures.cpp).
constexpr float WOOD_T0 = 0.09f;   // masa.jpg: wood rows start here (t up to 0.97; above, the boxes' bevel)
constexpr float PEARL_T = 0.031f;  // masa.jpg: the light inlay stripe along the bottom edge
constexpr float PEARL_S = 0.5f;
constexpr float DARK_LINE_T = 0.068f;  // masa.jpg: the dark line above the inlay

// A profile swept around the playing area, measured outward from the cushion noses.
void sweepAroundTable(MeshBuilder& m, const std::vector<ProfilePoint>& profile, float k,
                      float tOffset, int pieces) {
    m.sweepRing(NOSE_XLO, NOSE_XHI, NOSE_ZLO, NOSE_ZHI, profile, true, k, tOffset, pieces);
}

}  // namespace

MeshBuilder makeCloth() {
    MeshBuilder m;
    // Bed: a grid at the cloth height reaching under the cushions, with the whole bed once
    // on mavi.jpg (its lamps' light baked in: the lights of the scene follow the camera).
    // The lights are far above the cloth, so its lighting varies slowly: a coarse grid
    // shows the same shading, and large triangles rasterize with fewer partial blocks.
    // The bed ends just under the cushions' bases: beyond, the rubber hides it from every
    // camera (the picture still spans the whole bed, see atlas.h).
    const int nx = 6, nz = 4;
    const float reach = CUSHION_BASE + 0.5f;
    const float x0 = NOSE_XLO - reach, x1 = NOSE_XHI + reach, z0 = NOSE_ZLO - reach, z1 = NOSE_ZHI + reach;
    auto bedS = [](float x) { return BED_S0 + (x - BED_X0) / (BED_X1 - BED_X0) * (BED_S1 - BED_S0); };
    auto bedT = [](float z) { return BED_T0 + (z - BED_Z0) / (BED_Z1 - BED_Z0) * (BED_T1 - BED_T0); };
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < nz; ++j) {
            float xa = x0 + (x1 - x0) * i / nx, xb = x0 + (x1 - x0) * (i + 1) / nx;
            float za = z0 + (z1 - z0) * j / nz, zb = z0 + (z1 - z0) * (j + 1) / nz;
            m.flatQuad({xa, CLOTH_Y, za}, {xb, CLOTH_Y, za}, {xb, CLOTH_Y, zb}, {xa, CLOTH_Y, zb},
                       {0, 1, 0}, bedS(xa), bedT(za), bedS(xb), bedT(zb));
        }
    // Cushion rubber, cloth covered: its back wall in the groove at the rail, the flat top,
    // rounded into the nose at the height of a ball's centre, undercut below to the bed.
    // Each point's t is its row in the picture's cushion strip (see makeFelt).
    std::vector<ProfilePoint> cushion = {
        {CUSHION_BACK, RAIL_TOP - GROOVE_DEPTH, 0.006f}, {CUSHION_BACK, RAIL_TOP, 0.016f},
        {3.5f, RAIL_TOP, 0.045f}, {0.9f, 11.0f, 0.062f}, {0.0f, 8.0f, 0.080f},
        {CUSHION_BASE, CLOTH_Y, 0.119f}};
    sweepAroundTable(m, cushion, 1.0f / 256, 0.0f, 4);
    m.sortNearFirst(DEFAULT_EYE);
    return m;
}

MeshBuilder makeFrame() {
    MeshBuilder m;
    // The body stands on the floor as one cabinet: a plinth, recessed panels, a moulded
    // apron under the rail. Closed to the floor, nothing under the table can be seen, so
    // the bed has no underside and the floor no patch under it. The rail's inner edge
    // drops into a dark groove along the cushion's back.
    // About 1.3 texels a unit: magnified on screen in the usual views.
    const float k = 1.0f / 400;
    const float dark = DARK_LINE_T;
    // Each step of the profile is a strip along the whole table, thin on screen: a few
    // broad mouldings cost less to fill than many fine ones and read the same from afar.
    std::vector<ProfilePoint> rail = {
        {PLINTH_OUT, FLOOR_Y - 1},         {PLINTH_OUT, FLOOR_Y + 10},
        {RAIL_OUT - 7, FLOOR_Y + 12},      {RAIL_OUT - 7, -40},
        {RAIL_OUT - 3, -36},               {RAIL_OUT - 3, -27},
        {RAIL_OUT, -18},                   {RAIL_OUT, 9},
        {RAIL_OUT - 2, RAIL_TOP},
        {CUSHION_BACK + GROOVE_WIDTH, RAIL_TOP}, {CUSHION_BACK + GROOVE_WIDTH, RAIL_TOP, dark},
        {CUSHION_BACK + GROOVE_WIDTH, RAIL_TOP - GROOVE_DEPTH, dark},
        {CUSHION_BACK, RAIL_TOP - GROOVE_DEPTH, dark}};
    // Four pieces a side light the rail as evenly as more; fewer thin slivers to fill.
    sweepAroundTable(m, rail, k, WOOD_T0, 4);

    // Diamonds: seven along each long rail, three along each short rail, inlaid in the
    // middle of the rail top: oval pearl in a dark border.
    const float mid = (CUSHION_BACK + GROOVE_WIDTH + RAIL_OUT - 2.2f) * 0.5f;
    const float y = RAIL_TOP + 0.05f;
    const int segments = 10;
    auto diamond = [&](float cx, float cz, bool alongX) {
        // A point of the ellipse with half axes l (along the rail) and w; the pearl's points
        // spread a little over the inlay stripe, the border's all take the dark line.
        auto at = [&](float l, float w, int i, bool pearl) {
            float a = 2 * PI * i / segments;
            float u = l * std::cos(a), v = w * std::sin(a);
            Vertex p;
            p.p = alongX ? Vec3{cx + u, y, cz + v} : Vec3{cx + v, y, cz + u};
            p.n = {0, 1, 0};
            p.s = pearl ? PEARL_S + 0.004f * std::cos(a) : PEARL_S;
            p.t = pearl ? PEARL_T : dark;
            return p;
        };
        Vertex centre{{cx, y, cz}, {0, 1, 0}, PEARL_S, PEARL_T};
        for (int i = 0; i < segments; ++i) {
            m.tri(centre, at(2.3f, 1.25f, i, true), at(2.3f, 1.25f, i + 1, true));
            m.quad(at(2.3f, 1.25f, i, false), at(3.0f, 1.85f, i, false), at(3.0f, 1.85f, i + 1, false),
                   at(2.3f, 1.25f, i + 1, false));
        }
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
    m.sortNearFirst(DEFAULT_EYE);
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
const Placement RACKS[2] = {{0, {0, 0, -546}}, {-PI / 2, {546, 0, 0}}};  // against the walls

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
    // The sides turned to the wall (-z here) are behind the cue itself from every camera.
    auto& g = one.groups.back();
    std::vector<Vertex> kept;
    for (size_t i = 0; i + 2 < g.size(); i += 3)
        if (g[i].n.z + g[i + 1].n.z + g[i + 2].n.z > -1.8f)
            kept.insert(kept.end(), g.begin() + i, g.begin() + i + 3);
    g = kept;
    MeshBuilder m;
    for (const auto& where : RACKS) m.append(one, where);
    return m;
}

MeshBuilder makeRack() {
    // Dark wood from the sleeve band of bas.jpg (s 0.68..0.94), grain along s.
    MeshBuilder one;
    const float k = 0.26f / 130;
    auto board = [&](Vec3 lo, Vec3 hi, const char* faces = "xXyYzZ") {
        MeshBuilder b;
        b.box(lo, hi, k, faces, 0);
        for (auto& v : b.groups.back()) {
            v.s = 0.68f + std::fmod(std::fabs(v.s), 0.26f);
            v.t = std::fmod(std::fabs(v.t) * 4, 1.0f);
        }
        one.append(b, {});
    };
    // Base with the butt rest, two posts leaning with the cues, a top bar with the slots.
    // Without the faces no camera sees: on the floor, toward the wall, under the top board.
    board({-58, FLOOR_Y, -18}, {58, FLOOR_Y + 7, 12}, "xXYZ");
    board({-58, FLOOR_Y + 7, -18}, {-52, FLOOR_Y + 214, -12}, "xXzZ");
    board({52, FLOOR_Y + 7, -18}, {58, FLOOR_Y + 214, -12}, "xXzZ");
    board({-58, FLOOR_Y + 186, -20}, {58, FLOOR_Y + 196, -10});
    board({-58, FLOOR_Y + 80, -20}, {58, FLOOR_Y + 86, -14}, "xXYZ");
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
    // They start a little below the bar, which hides their tops from every camera.
    std::vector<ProfilePoint> outer = {{5.0f, barY - 6}, {7.5f, barY - 10},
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
        // A bulb hanging in the shade, seen from below.
        std::vector<ProfilePoint> bulb = {{3.2f, -(barY - 11), PEARL_T},
                                          {4.6f, -(barY - 14), PEARL_T}, {3.8f, -(barY - 17.5f), PEARL_T},
                                          {0, -(barY - 19), PEARL_T}};
        const size_t from = m.groups.back().size();
        m.lathe(bulb, 10, {x, 0, 0}, {0, -1, 0}, true, 0.01f, 1, 0, false, PEARL_S);
        // Its points face straight out, level with the lamp: the lights stand by the eye, and
        // an eye that sees the bulb is below it and off to a side, so the bulb is lit all over.
        for (size_t i = from; i < m.groups.back().size(); ++i) {
            Vertex& v = m.groups.back()[i];
            Vec3 out{v.p.x - x, 0, v.p.z};
            v.n = dot(out, out) > 1e-6f ? normalize(out) : Vec3{0, -1, 0};
        }
    }
    return m;
}

namespace {

// A convex polygon in the floor's plane (x, z) cut by the half plane dot(p, n) <= d.
std::vector<std::array<float, 2>> clip(const std::vector<std::array<float, 2>>& poly, float nx,
                                       float nz, float d) {
    std::vector<std::array<float, 2>> out;
    for (size_t i = 0; i < poly.size(); ++i) {
        auto a = poly[i], b = poly[(i + 1) % poly.size()];
        float da = a[0] * nx + a[1] * nz - d, db = b[0] * nx + b[1] * nz - d;
        if (da <= 0) out.push_back(a);
        if ((da < 0) != (db < 0) && da != db) {
            float f = da / (da - db);
            out.push_back({a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f});
        }
    }
    return out;
}

std::vector<float> breaks(float lo, float hi, float tile, std::initializer_list<float> extra) {
    std::vector<float> v(extra);
    for (float x = std::ceil(lo / tile) * tile; x < hi; x += tile) v.push_back(x);
    v.push_back(lo);
    v.push_back(hi);
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return v;
}

}  // namespace

MeshBuilder makeFloor() {
    // Boards from the cabinet's foot to the walls, and the panelled walls: both from
    // yer.jpg's atlas (see atlas.h). Each floor cell lies within one tile of the boards'
    // picture; under the cabinet there is no floor, as nothing can see it.
    MeshBuilder m;
    const float corner = WALL_APOTHEM / std::cos(PI / WALL_SIDES);
    // The hole stays a unit inside the cabinet's foot, which reaches a unit below the floor.
    const float hx0 = NOSE_XLO - PLINTH_OUT + 1, hx1 = NOSE_XHI + PLINTH_OUT - 1;
    const float hz0 = NOSE_ZLO - PLINTH_OUT + 1, hz1 = NOSE_ZHI + PLINTH_OUT - 1;
    const auto xs = breaks(-corner, corner, FLOOR_TILE_X, {hx0, hx1});
    const auto zs = breaks(-corner, corner, FLOOR_TILE_Z, {hz0, hz1});
    const float insetS = 1.0f / YER_W, insetT = 1.0f / YER_H;
    for (size_t i = 0; i + 1 < xs.size(); ++i)
        for (size_t j = 0; j + 1 < zs.size(); ++j) {
            float xa = xs[i], xb = xs[i + 1], za = zs[j], zb = zs[j + 1];
            float cx = (xa + xb) / 2, cz = (za + zb) / 2;
            if (cx > hx0 && cx < hx1 && cz > hz0 && cz < hz1) continue;
            std::vector<std::array<float, 2>> poly = {{xa, za}, {xb, za}, {xb, zb}, {xa, zb}};
            for (int s = 0; s < WALL_SIDES && poly.size() >= 3; ++s) {
                float a = 2 * PI * s / WALL_SIDES;
                poly = clip(poly, std::cos(a), std::sin(a), WALL_APOTHEM);
            }
            if (poly.size() < 3) continue;
            const float tx = std::floor(cx / FLOOR_TILE_X) * FLOOR_TILE_X;
            const float tz = std::floor(cz / FLOOR_TILE_Z) * FLOOR_TILE_Z;
            auto vertex = [&](const std::array<float, 2>& q) {
                Vertex v;
                v.p = {q[0], FLOOR_Y, q[1]};
                v.n = {0, 1, 0};
                v.s = insetS + (q[0] - tx) / FLOOR_TILE_X * (FLOOR_S1 - 2 * insetS);
                v.t = insetT + (q[1] - tz) / FLOOR_TILE_Z * (1 - 2 * insetT);
                return v;
            };
            for (size_t k = 1; k + 1 < poly.size(); ++k)
                m.tri(vertex(poly[0]), vertex(poly[k]), vertex(poly[k + 1]));
        }
    // The walls: each side in sections of the wall strip, facing in.
    const float half = WALL_APOTHEM * std::tan(PI / WALL_SIDES);
    for (int s = 0; s < WALL_SIDES; ++s) {
        float a = 2 * PI * s / WALL_SIDES;
        Vec3 out{std::cos(a), 0, std::sin(a)}, along{-std::sin(a), 0, std::cos(a)};
        Vec3 centre = out * WALL_APOTHEM;
        for (int k = 0; k < WALL_SECTIONS; ++k) {
            float u0 = -half + 2 * half * k / WALL_SECTIONS, u1 = -half + 2 * half * (k + 1) / WALL_SECTIONS;
            Vec3 a0 = centre + along * u0, a1 = centre + along * u1;
            const float s0 = FLOOR_S1 + insetS, s1 = 1 - insetS;
            m.flatQuad(a0 + Vec3{0, FLOOR_Y, 0}, a1 + Vec3{0, FLOOR_Y, 0}, a1 + Vec3{0, WALL_TOP, 0},
                       a0 + Vec3{0, WALL_TOP, 0}, out * -1, s0, insetT, s1, 1 - insetT);
        }
    }
    m.sortNearFirst(DEFAULT_EYE);
    return m;
}

MeshBuilder makeRoom() {
    // The roof above the walls, seen from inside, and the top of its own walls: drawn
    // sphere-mapped at full size and again at 0.8 size, it shows only above the floor mesh's
    // walls, as a ceiling. Even the smaller copy stays outside every camera position (up to
    // about 540 out and 560 up), and the larger one inside the far plane. Its bottom ring
    // lies below every line of sight over the walls' top at both sizes.
    MeshBuilder m;
    const int sides = 12;
    const float apothem = 760, radius = apothem / std::cos(PI / sides);
    // (radius scale, height) rings from the room's visible bottom to the apex.
    const float ring[][2] = {{1, 180}, {1, 480}, {0.72f, 650}, {0.42f, 790}, {0, 900}};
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
    return m;
}

}  // namespace mkdata
