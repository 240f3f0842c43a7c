// The nine scene pictures. Row 0 of an Image is the top of the picture, which the game
// shows at texture coordinate t = 1.
#include "textures.h"

#include "atlas.h"

#include <cmath>

namespace mkdata {

namespace {

float frac(float v) { return v - std::floor(v); }
float lerp(float a, float b, float f) { return a + (b - a) * f; }

// Long-grained wood along u; tiles in u and v over 0..1 (rings is a whole number). Thin
// dark growth lines, gently wavering, over fine fibres; 0 light .. 1 dark.
float grain(float u, float v, uint32_t seed, int rings, float waver = 1.1f) {
    float warp = tileFbm(u * 2, v * 3, 2, 3, 4, seed) - 0.5f;
    float r = v * rings + warp * waver;
    float line = std::pow(0.5f + 0.5f * std::sin(2 * PI * r), 5.0f);
    float band = 0.5f + 0.5f * std::sin(2 * PI * (v * rings * 0.5f + warp * 0.6f));
    float fibre = tileNoise(u * 12, v * 420, 12, 420, seed + 7);
    float fine = tileNoise(u * 40, v * 900, 40, 900, seed + 9);
    return clamp01(0.45f * line + 0.2f * band + 0.25f * fibre + 0.15f * fine);
}

}  // namespace

Image makeTableWood() {
    const int n = 512;
    Image img(n, n);
    const Rgb light{0.52f, 0.23f, 0.10f}, dark{0.25f, 0.085f, 0.04f};
    // Light inlay along the bottom edge (t below 1/16): diamonds and lamp shades. Tall
    // enough to keep its colour down to the small mipmaps. The top rows, which no model
    // uses, are a bevel for the screen's boxes, which show the whole picture.
    const int stripe = n / 16;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float u = (x + 0.5f) / n, v = (y + 0.5f) / n;
            // Straight, close grain under lacquer: little waver, no blotches.
            Rgb c = mix(light, dark, grain(u, v, 11, 14, 0.3f));
            float figure = tileFbm(u * 3, v * 2, 3, 2, 3, 5);
            c = c * (0.97f + 0.06f * figure);
            if (y < 10) {
                c = mix(c, Rgb{0.78f, 0.60f, 0.44f}, 0.75f);  // lit bevel along the top edge
            } else if (y < 14) {
                c = c * 0.45f;  // and its shadow
            } else if (y >= n - stripe) {
                float shimmer = tileFbm(u * 4, v * 4, 4, 4, 2, 9);
                c = Rgb{0.95f, 0.91f, 0.82f} + Rgb{-0.03f, 0.01f, 0.04f} * shimmer;
            } else if (y >= n - stripe - 6) {
                c = c * 0.3f;  // dark line above the inlay: diamonds' borders, the groove
            }
            img.at(x, y) = c;
        }
    return img;
}

namespace {

// The light that reaches the bed from the lamp's three shaded bulbs: a pool under each,
// 1 in the middle of the table, falling off toward the cushions and the corners.
float lampPool(float x, float z) {
    float sum = 0;
    for (float lx : LAMP_X) {
        float dx = (x - lx) / 150, dz = z / 105;
        sum += std::exp(-(dx * dx + dz * dz));
    }
    return sum / 2.3f;
}

// The cushion's shadow on the bed: from its base (6 units outward of the nose line) to a
// few units inward, where the nose's overhang lets the lamps' light back in.
float cushionShadow(float x, float z) {
    const float noses[4] = {x + 185, 175 - x, z + 100, 105 - z};  // inward of each nose line
    float shade = 1;
    for (float in : noses) shade *= 0.55f + 0.45f * smoothstep(-6, 7, in);
    return shade;
}

// Light across the cushion's profile at strip position t (see the cushion's profile in
// makeCloth): the groove dark, the top lit, the nose brightest, the undercut face shaded.
float cushionLight(float t) {
    if (t < 0.012f) return 0.22f;
    if (t < 0.045f) return lerp(0.5f, 0.92f, smoothstep(0.012f, 0.022f, t));
    if (t < 0.080f) return 0.92f + 0.26f * std::exp(-std::pow((t - 0.068f) / 0.008f, 2.0f));
    return lerp(0.78f, 0.46f, smoothstep(0.080f, 0.119f, t));
}

}  // namespace

Image makeFelt() {
    // mavi.jpg: the whole bed once, then the cushions' strip (atlas.h). About 1.3 texels a
    // unit across the bed, as the tiled felt had; the bed is seen foreshortened along z.
    Image img(FELT_W, FELT_H);
    const Rgb base{0.11f, 0.30f, 0.68f};
    for (int y = 0; y < FELT_H; ++y)
        for (int x = 0; x < FELT_W; ++x) {
            float u = (x + 0.5f) / FELT_W, v = (y + 0.5f) / FELT_H;
            float felt = tileFbm(u * 128, v * 64, 128, 64, 3, 21);
            float broad = tileFbm(u * 16, v * 8, 16, 8, 2, 23);
            float weave = 0.5f + 0.25f * std::sin(x * PI) * std::sin(y * PI * 0.5f);
            float k = 0.88f + 0.14f * felt + 0.05f * broad + 0.03f * weave;
            float t = 1 - v;
            float light;
            if (t < CUSHION_STRIP_T) {
                light = cushionLight(t);
            } else {
                float wx = BED_X0 + (u - BED_S0) / (BED_S1 - BED_S0) * (BED_X1 - BED_X0);
                float wz = BED_Z0 + (t - BED_T0) / (BED_T1 - BED_T0) * (BED_Z1 - BED_Z0);
                light = (0.62f + 0.5f * lampPool(wx, wz)) * cushionShadow(wx, wz);
            }
            img.at(x, y) = base * (k * light);
        }
    return img;
}

Image makeCeiling() {
    // An environment picture for sphere mapping: a dim hall of dark panels with warm lamp
    // glows and two cool windows; its two additive passes stay well below white.
    const int n = 256;
    Image img(n, n);
    struct Glow {
        float x, y, size;
        Rgb colour;
    };
    const Glow glows[] = {
        {-0.35f, 0.42f, 0.05f, {0.42f, 0.33f, 0.20f}}, {0.30f, 0.50f, 0.05f, {0.42f, 0.33f, 0.20f}},
        {0.05f, -0.38f, 0.06f, {0.36f, 0.28f, 0.18f}}, {-0.62f, -0.20f, 0.07f, {0.30f, 0.24f, 0.15f}},
        {0.62f, -0.05f, 0.07f, {0.30f, 0.24f, 0.15f}}, {0.0f, 0.78f, 0.08f, {0.25f, 0.21f, 0.15f}},
    };
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float px = 2 * (x + 0.5f) / n - 1, py = 1 - 2 * (y + 0.5f) / n;
            float r = std::sqrt(px * px + py * py);
            float a = std::atan2(py, px);
            // Panels: vertical boards of dark wood, lighter in the middle of the picture.
            float boards = 0.5f + 0.5f * std::cos(a * 18);
            float wood = tileFbm((a / (2 * PI) + 0.5f) * 24, r * 6, 24, 1000, 3, 31);
            Rgb c = mix(Rgb{0.11f, 0.07f, 0.045f}, Rgb{0.035f, 0.025f, 0.02f}, smoothstep(0.1f, 1.0f, r));
            c = c * (0.75f + 0.25f * boards * wood + 0.2f * wood);
            for (const Glow& g : glows) {
                float d2 = (px - g.x) * (px - g.x) + (py - g.y) * (py - g.y);
                c = c + g.colour * std::exp(-d2 / (2 * g.size * g.size));
                c = c + g.colour * 0.25f * std::exp(-d2 / (2 * 16 * g.size * g.size));
            }
            // Two tall windows with cool light.
            for (float wx : {-0.15f, 0.18f}) {
                float inside = smoothstep(0.07f, 0.05f, std::fabs(px - wx)) *
                               smoothstep(0.2f, 0.17f, std::fabs(py + 0.02f));
                c = c + Rgb{0.10f, 0.13f, 0.18f} * inside;
            }
            img.at(x, y) = c;
        }
    return img;
}

Image makeBallMatcap(Rgb base, float pitchDegrees) {
    // What a glossy ball shows at each normal (nx, ny) when seen from the front: sphere
    // mapping picks the texel at (nx / 2 + 1/2, ny / 2 + 1/2).
    const int n = 256;
    Image img(n, n);
    const float p = pitchDegrees * PI / 180;
    const Vec3 up{0, std::cos(p), std::sin(p)};  // world up in eye space, looking down
    const Vec3 lamp = normalize({-0.22f, std::cos(p), std::sin(p) + 0.15f});
    const Vec3 view{0, 0, 1};
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float nx = 2 * (x + 0.5f) / n - 1, ny = 1 - 2 * (y + 0.5f) / n;
            float r2 = nx * nx + ny * ny;
            if (r2 > 0.995f) {  // outside the ball: continue the rim
                float s = std::sqrt(0.995f / r2);
                nx *= s;
                ny *= s;
                r2 = 0.995f;
            }
            Vec3 N{nx, ny, std::sqrt(1 - r2)};
            Vec3 R = N * (2 * dot(N, view)) - view;
            float e = dot(R, up);
            // Reflected surroundings: the cloth below, a dim room above, a bright lamp.
            Rgb env = e < 0 ? mix(Rgb{0.30f, 0.28f, 0.26f}, Rgb{0.12f, 0.30f, 0.68f}, smoothstep(0, -0.3f, e))
                            : mix(Rgb{0.36f, 0.30f, 0.24f}, Rgb{0.16f, 0.12f, 0.09f}, smoothstep(0, 0.6f, e));
            float diffuse = 0.78f + 0.22f * std::max(0.0f, dot(N, lamp));
            float facing = std::max(0.0f, N.z);
            float fresnel = 0.05f + 0.5f * std::pow(1 - facing, 3.0f);
            Rgb c = base * (diffuse * (1 - fresnel)) + env * fresnel;
            // Lamp highlight: a sharp core with a soft halo, and a faint window glint.
            float hl = std::max(0.0f, dot(R, lamp));
            c = c + Rgb{1, 0.97f, 0.9f} * (std::pow(hl, 900.0f) * 1.4f + std::pow(hl, 60.0f) * 0.25f);
            Vec3 window = normalize({0.55f, 0.35f, 0.76f});
            float wl = std::max(0.0f, dot(R, window));
            c = c + Rgb{0.8f, 0.85f, 0.95f} * (std::pow(wl, 400.0f) * 0.5f);
            // Soft darkening right at the silhouette.
            c = c * (0.65f + 0.35f * smoothstep(0.0f, 0.3f, facing));
            img.at(x, y) = c;
        }
    return img;
}

Image makeWhiteBall() { return makeBallMatcap({0.98f, 0.97f, 0.93f}, 35); }

Image makeYellowBall() { return makeBallMatcap({0.95f, 0.74f, 0.10f}, 35); }

Image makeRedBall() {
    // Seen through the ball's own longitude/latitude coordinates while it spins: an even,
    // deep lacquer red with a faint cloudiness, lit by the scene's lights.
    const int n = 256;
    Image img(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float u = (x + 0.5f) / n, v = (y + 0.5f) / n;
            float cloud = tileFbm(u * 6, v * 3, 6, 3, 3, 41);
            float lat = std::fabs(v - 0.5f) * 2;
            Rgb c = mix(Rgb{0.78f, 0.06f, 0.05f}, Rgb{0.92f, 0.16f, 0.10f}, cloud * 0.6f);
            c = c * (1.0f - 0.12f * lat * lat);
            img.at(x, y) = c;
        }
    return img;
}

namespace {

// One tile of oiled oak boards, u across the boards (24 of them), v along them; joints
// staggered, each board a little lighter or darker than its neighbours. Tiles both ways.
Rgb floorBoards(float u, float v, int width, int height) {
    const int boards = 24;
    float across = u * boards;
    int row = int(std::floor(across));
    float inRow = frac(across);
    float shift = hash01(row, 1, 51);
    float along = v * 2 + shift;
    int board = int(std::floor(along)) % 2;
    float w = frac(along);
    float tone = 0.85f + 0.25f * hash01(row, board, 53);
    float g = grain(frac(v + shift), frac(u), 57 + board, boards * 3);
    Rgb c = mix(Rgb{0.46f, 0.32f, 0.19f}, Rgb{0.31f, 0.20f, 0.12f}, g) * tone;
    float gapAcross = std::min(inRow, 1 - inRow) * width / boards;
    float gapAlong = std::min(w, 1 - w) * height / 2;
    float edge = smoothstep(0.0f, 1.2f, std::min(gapAcross, gapAlong));
    return c * (0.35f + 0.65f * edge);
}

// One section of wall, u across it, h its height above the floor: a dark wainscot with a
// raised panel, a chair rail, a framed panel of warm cloth, a cornice under the ceiling.
// The light of the room's lamps is baked in: brighter toward the middle of the height.
Rgb wallSection(float u, float h, uint32_t seed) {
    const float height = WALL_TOP - FLOOR_Y;
    const Rgb wood{0.30f, 0.15f, 0.07f}, woodDark{0.16f, 0.08f, 0.04f};
    const Rgb cloth{0.42f, 0.30f, 0.20f};
    float wgrain = grain(u, h / height, seed, 9);
    Rgb woodHere = mix(wood, woodDark, wgrain * 0.7f);
    Rgb c;
    // Distance from the section's sides in units (a section is about 155 wide).
    const float sectionWidth = 2 * WALL_APOTHEM * std::tan(PI / WALL_SIDES) / WALL_SECTIONS;
    float side = std::min(u, 1 - u) * sectionWidth;
    auto frame = [&](float d, float width) {  // a moulding: lit top edge, shaded lower edge
        return d < 0 ? 1.0f : d < width * 0.4f ? 1.25f : d < width ? 0.7f : 1.0f;
    };
    if (h < 12) {  // skirting board
        c = woodDark * (h < 1.5f ? 0.5f : 1.0f);
    } else if (h < WAINSCOT_TOP) {
        // Raised panel inset from the section's sides and the skirting and the rail.
        float d = std::min({side - 10, h - 22, WAINSCOT_TOP - 10 - h});
        c = woodHere * (d > 0 ? (d < 3 ? 1.2f : 1.0f) : 0.82f);
        if (d > -2 && d < 0) c = c * 0.6f;  // the panel's shadowed edge
    } else if (h < CHAIR_RAIL) {
        c = woodHere * (h < WAINSCOT_TOP + 2 ? 0.55f : h > CHAIR_RAIL - 3 ? 1.3f : 1.05f);
    } else if (h < CORNICE) {
        float fabric = tileFbm(u * 16, h / height * 64, 16, 64, 3, seed + 3);
        c = cloth * (0.9f + 0.2f * fabric);
        // A thin gilt frame a little inside the section and below the cornice.
        float d = std::min({side - 9, h - CHAIR_RAIL - 14, CORNICE - 18 - h});
        if (d > -3 && d < 0) c = Rgb{0.55f, 0.42f, 0.22f} * frame(d + 3, 3);
        else if (d > 0 && d < 2) c = c * 0.75f;
    } else {
        float d = h - CORNICE;
        c = wood * (d < 4 ? 0.6f : d < 10 ? 1.2f : d < 16 ? 0.8f : 1.05f);
    }
    // The lamps light the middle of the walls; toward floor and ceiling they are darker.
    float y = h / height;
    float light = 0.72f + 0.38f * std::exp(-std::pow((y - 0.42f) / 0.35f, 2.0f));
    return c * light;
}

}  // namespace

Image makeFloorBoards() {
    // yer.jpg: the floor's tile and the wall strip side by side (atlas.h).
    Image img(YER_W, YER_H);
    const int floorW = int(FLOOR_S1 * YER_W);
    for (int y = 0; y < YER_H; ++y)
        for (int x = 0; x < YER_W; ++x) {
            float t = 1 - (y + 0.5f) / YER_H;
            if (x < floorW) {
                img.at(x, y) = floorBoards((x + 0.5f) / floorW, t, floorW, YER_H);
            } else {
                float u = (x - floorW + 0.5f) / (YER_W - floorW);
                img.at(x, y) = wallSection(u, t * (WALL_TOP - FLOOR_Y), 81);
            }
        }
    return img;
}

namespace {

Rgb maple(float u, float v) {
    float streak = tileNoise(u * 6, v * 60, 6, 60, 61);
    return mix(Rgb{0.90f, 0.76f, 0.53f}, Rgb{0.78f, 0.62f, 0.40f}, streak * 0.7f);
}
Rgb ebony(float u, float v) {
    float streak = tileNoise(u * 8, v * 40, 8, 40, 63);
    return mix(Rgb{0.09f, 0.055f, 0.045f}, Rgb{0.03f, 0.02f, 0.02f}, streak);
}
Rgb rosewood(float u, float v) {
    float g = grain(u, v, 65, 12);
    return mix(Rgb{0.36f, 0.13f, 0.07f}, Rgb{0.14f, 0.05f, 0.03f}, g);
}
Rgb pearl(float u, float v) {
    float s = tileFbm(u * 24, v * 24, 24, 24, 2, 67);
    return Rgb{0.90f, 0.88f, 0.80f} + Rgb{-0.06f, 0.02f, 0.07f} * s;
}

// Four points of `inlay` rising into `field` from position `from` to `to` along the cue;
// a thin veneer line borders them.
Rgb points(float s, float t, float from, float to, Rgb field, Rgb inlay) {
    float along = (s - from) / (to - from);  // 0 at the points' base, 1 at their tips
    float across = std::fabs(frac(t * 4) - 0.5f) * 2;  // 0 in a point's middle
    float edge = along - (1 - across);
    if (edge < -0.03f) return inlay;
    if (edge < 0.0f) return Rgb{0.85f, 0.80f, 0.65f};
    return field;
}

}  // namespace

Image makeCueWoods() {
    // orta.jpg: s along the cue. tip | ferrule | maple shaft | joint ring | butt.
    const int n = 256;
    Image img(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float s = (x + 0.5f) / n, t = 1 - (y + 0.5f) / n, u = s, v = t;
            Rgb c;
            if (s < 0.055f) {
                float chalk = tileFbm(u * 40, v * 40, 40, 40, 2, 71);
                c = mix(Rgb{0.16f, 0.32f, 0.62f}, Rgb{0.30f, 0.45f, 0.70f}, chalk);
            } else if (s < 0.06f) {
                c = Rgb{0.2f, 0.15f, 0.1f};
            } else if (s < 0.145f) {
                c = Rgb{0.94f, 0.93f, 0.87f};
            } else if (s < 0.69f) {
                c = maple(u, v);
            } else if (s < 0.74f) {
                c = (s < 0.695f || s > 0.735f) ? Rgb{0.05f, 0.04f, 0.03f} : pearl(u, v);
            } else if (s < 0.96f) {
                c = points(s, t, 0.96f, 0.80f, maple(u, v), ebony(u, v));
            } else {
                c = Rgb{0.04f, 0.035f, 0.03f};
            }
            img.at(x, y) = c;
        }
    return img;
}

Image makeButtWoods() {
    // bas.jpg: s along the cue's back piece. forearm with points | wrap | ring | sleeve |
    // bumper. The rack is cut from the sleeve's rosewood.
    const int n = 256;
    Image img(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float s = (x + 0.5f) / n, t = 1 - (y + 0.5f) / n;
            Rgb c;
            if (s < 0.46f) {
                c = points(s, t, 0.46f, 0.08f, maple(s, t), ebony(s, t));
            } else if (s < 0.61f) {
                float cross1 = std::sin((s * 260 + t * 60) * PI), cross2 = std::sin((s * 260 - t * 60) * PI);
                float weave = 0.5f + 0.25f * (cross1 * cross2);
                c = Rgb{0.10f, 0.10f, 0.11f} * (0.6f + 0.8f * weave);
            } else if (s < 0.65f) {
                c = (s < 0.615f || s > 0.645f) ? Rgb{0.05f, 0.04f, 0.03f} : pearl(s, t);
            } else if (s < 0.955f) {
                c = rosewood(s, t);
            } else {
                c = Rgb{0.03f, 0.03f, 0.03f};
            }
            img.at(x, y) = c;
        }
    return img;
}

}  // namespace mkdata
