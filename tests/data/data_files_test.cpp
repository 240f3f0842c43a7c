// The generated data directory read back by the game's own loaders, and held to the
// numbers the game draws and plays with.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <libopenmpt/libopenmpt.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "assets/jpeg_texture.h"
#include "assets/mesh.h"
#include "data/data_files.h"
#include "fake_control.h"

namespace {

const std::string DATA = KINESIS_DATA_DIR;
// An entry of the data file list in the build's data directory.
#define BUILT_FILE(name, extension, variable, writer) (DATA + "/" name extension)

struct V3 {
    double x, y, z;
};
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator*(V3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double len(V3 a) { return std::sqrt(dot(a, a)); }

struct Tri {
    V3 p[3];
    V3 n[3];
};

std::vector<Tri> triangles(const Mesh& m) {
    std::vector<Tri> out;
    for (const MeshGroup& g : m.groups)
        for (int v = 0; v + 2 < g.vertexCount; v += 3) {
            Tri t;
            for (int k = 0; k < 3; ++k) {
                const float* p = &g.positions[3 * (v + k)];
                const float* n = &g.normals[3 * (v + k)];
                t.p[k] = {p[0], p[1], p[2]};
                t.n[k] = {n[0], n[1], n[2]};
            }
            out.push_back(t);
        }
    return out;
}

std::vector<Tri> loadTriangles(const std::string& name) {
    Mesh m;
    EXPECT_TRUE(m.load((DATA + "/model/" + name).c_str())) << name;
    return triangles(m);
}

// Closest distance from a point to a triangle.
double distanceToTriangle(V3 p, const Tri& t) {
    V3 a = t.p[0], b = t.p[1], c = t.p[2];
    V3 ab = b - a, ac = c - a, ap = p - a;
    double d1 = dot(ab, ap), d2 = dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return len(ap);
    V3 bp = p - b;
    double d3 = dot(ab, bp), d4 = dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return len(bp);
    double vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return len(p - (a + ab * (d1 / (d1 - d3))));
    V3 cp = p - c;
    double d5 = dot(ab, cp), d6 = dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return len(cp);
    double vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return len(p - (a + ac * (d2 / (d2 - d6))));
    double va = d3 * d6 - d5 * d4;
    if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0)
        return len(p - (b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)))));
    double denom = 1 / (va + vb + vc);
    return len(p - (a + ab * (vb * denom) + ac * (vc * denom)));
}

// Distance along the ray to the triangle, or a negative value when it misses.
double rayHit(V3 origin, V3 dir, const Tri& t) {
    V3 e1 = t.p[1] - t.p[0], e2 = t.p[2] - t.p[0];
    V3 h = cross(dir, e2);
    double a = dot(e1, h);
    if (std::fabs(a) < 1e-12) return -1;
    double f = 1 / a;
    V3 s = origin - t.p[0];
    double u = f * dot(s, h);
    if (u < -1e-9 || u > 1 + 1e-9) return -1;
    V3 q = cross(s, e1);
    double v = f * dot(dir, q);
    if (v < -1e-9 || u + v > 1 + 1e-9) return -1;
    return f * dot(e2, q);
}

// Each entry of the data file list as "name.extension", below the data directory.
#define FILE_NAME(name, extension, variable, writer) name extension,
const char* const LISTED[] = {DATA_FILES(FILE_NAME)};
const char* const MESHES[] = {DATA_MESHES(FILE_NAME)};
#undef FILE_NAME
// Pictures without ".jpg", as the game's loaders take them.
#define FILE_STEM(name, extension, variable, writer) name,
const char* const PICTURES[] = {DATA_TEXTURES(FILE_STEM) DATA_FONT(FILE_STEM)};
#undef FILE_STEM

// ---- The list ----

TEST(DataFileList, NamesTheFilesTheGameReadsInTheOrderItLoadsThem) {
    EXPECT_STREQ(DATA_DIRECTORY, "veri/");
    const std::vector<std::string> expected = {
        "resim/masa.jpg",  "resim/mavi.jpg",   "resim/tavan.jpg",   "resim/beyaz.jpg",
        "resim/kirmizi.jpg", "resim/sari.jpg", "resim/yer.jpg",     "resim/orta.jpg",
        "resim/bas.jpg",   "model/masad.bin",  "model/masai.bin",   "model/tavan.bin",
        "model/top.bin",   "model/yer.bin",    "model/orta.bin",    "model/basi.bin",
        "model/takalar.bin", "model/takasi.bin", "model/aski.bin",  "arabirim/font.jpg",
        "fantasy.xm",      "shoot.wav"};
    EXPECT_EQ(std::vector<std::string>(std::begin(LISTED), std::end(LISTED)), expected);
}

TEST(DataFileList, TheBuildRuleReadsEveryEntry) {
    // mkdata's outputs come from the list's X("name", "extension", ...) lines as CMake
    // reads them; an entry written another way would drop out of the rule.
    std::vector<std::string> read;
    std::istringstream names(KINESIS_DATA_FILE_NAMES);
    for (std::string name; names >> name;) read.push_back(name);
    EXPECT_EQ(read, std::vector<std::string>(std::begin(LISTED), std::end(LISTED)));
}

TEST(DataFileList, TheDataDirectoryHoldsTheListedFilesAndNothingElse) {
    std::set<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(DATA))
        if (entry.is_regular_file())
            found.insert(std::filesystem::relative(entry.path(), DATA).generic_string());
    EXPECT_EQ(found, std::set<std::string>(std::begin(LISTED), std::end(LISTED)));
}

// ---- Every mesh ----

class EveryMesh : public testing::TestWithParam<const char*> {};

TEST_P(EveryMesh, LoadsWithUnitNormalsAndClockwiseFrontFaces) {
    Mesh m;
    ASSERT_TRUE(m.load((DATA + "/" + GetParam()).c_str()));
    ASSERT_GE(m.groupCount, 1);
    size_t count = 0;
    for (const MeshGroup& g : m.groups) {
        ASSERT_GT(g.vertexCount, 0);
        ASSERT_EQ(g.vertexCount % 3, 0);
        for (float s : g.texCoords) ASSERT_TRUE(std::isfinite(s));
        for (float p : g.positions) ASSERT_TRUE(std::isfinite(p));
    }
    for (const Tri& t : triangles(m)) {
        for (const V3& n : t.n) ASSERT_NEAR(len(n), 1.0, 1e-3);
        V3 face = cross(t.p[1] - t.p[0], t.p[2] - t.p[0]);
        ASSERT_GT(len(face), 0.0) << "degenerate triangle";
        // Clockwise from the side the normals face: the counter-clockwise normal points away.
        EXPECT_LT(dot(face, t.n[0] + t.n[1] + t.n[2]), 0.0) << "triangle " << count;
        ++count;
    }
}

INSTANTIATE_TEST_SUITE_P(Models, EveryMesh, testing::ValuesIn(MESHES), [](const auto& info) {
    const std::string path = info.param;  // model/NAME.bin
    const size_t start = path.find('/') + 1;
    return path.substr(start, path.rfind('.') - start);
});

// ---- The table ----

bool insidePlayingArea(double x, double z) { return x > -185 && x < 175 && z > -100 && z < 105; }

TEST(Table, ClothIsTheTopSurfaceAtMinusTwoAllOverThePlayingArea) {
    std::vector<Tri> tris = loadTriangles("masai.bin");
    const std::vector<Tri> frame = loadTriangles("masad.bin");
    tris.insert(tris.end(), frame.begin(), frame.end());
    // Vertical rays from above on a grid reaching the cushion lines.
    for (double x = -184.5; x < 175; x += 7.1)
        for (double z = -99.5; z < 105; z += 6.3) {
            double top = -1e9;
            for (const Tri& t : tris) {
                double d = rayHit({x, 100, z}, {0, -1, 0}, t);
                if (d >= 0) top = std::max(top, 100 - d);
            }
            ASSERT_NEAR(top, -2.0, 1e-4) << "at x " << x << ", z " << z;
        }
}

TEST(Table, BallsAtTheBoundsTouchTheCushionNoses) {
    std::vector<Tri> cushions;
    for (const Tri& t : loadTriangles("masai.bin"))
        if (std::max({t.p[0].y, t.p[1].y, t.p[2].y}) > -1.99) cushions.push_back(t);
    ASSERT_FALSE(cushions.empty());
    auto gap = [&](double tableX, double tableZ) {
        double d = 1e9;
        for (const Tri& t : cushions) d = std::min(d, distanceToTriangle({tableX, 8, -tableZ}, t));
        return d - 10;  // a ball's radius
    };
    // The physics turns a ball of radius 10 at table x -175 and 165, z -95 and 90.
    const double along[] = {-150, -60, 0, 70, 140};
    for (double x : along) {
        EXPECT_NEAR(gap(x, -95), 0.0, 0.05) << "x " << x;
        EXPECT_NEAR(gap(x, 90), 0.0, 0.05) << "x " << x;
    }
    for (double z : {-80.0, -20.0, 0.0, 40.0, 80.0}) {
        EXPECT_NEAR(gap(-175, z), 0.0, 0.05) << "z " << z;
        EXPECT_NEAR(gap(165, z), 0.0, 0.05) << "z " << z;
    }
    // In a corner the ball touches both cushions; in the middle neither.
    EXPECT_NEAR(gap(165, 90), 0.0, 0.05);
    EXPECT_GT(gap(-5, -2.5), 80.0);
}

TEST(Table, NothingOfTheTableOrRoomStandsInsideThePlayingArea) {
    // Above the cloth over the playing area only the balls, the cue and the lamp may be.
    for (const char* name : {"masai.bin", "masad.bin", "takalar.bin", "takasi.bin", "yer.bin"})
        for (const Tri& t : loadTriangles(name))
            for (const V3& p : t.p)
                if (insidePlayingArea(p.x, p.z)) {
                    ASSERT_LE(p.y, -2.0 + 1e-4) << name;
                }
    for (const Tri& t : loadTriangles("aski.bin"))
        for (const V3& p : t.p) ASSERT_GT(p.y, 200.0) << "the lamp hangs well above the balls";
}

TEST(Table, WoodSamplesTheWoodAndInlaysTheLightStripe) {
    // masa.jpg holds wood for t from 0.08 up, a light inlay below t 1/16 (the diamonds,
    // the lamp shades) and a dark line just above it (the diamonds' borders, the groove
    // along the cushions). No triangle may stretch across two: that paints bands over
    // the wood. Coordinates are taken as stored, since a triangle crossing a whole number
    // passes through the stripe under GL_REPEAT.
    for (const char* name : {"masad.bin", "aski.bin"}) {
        Mesh m;
        ASSERT_TRUE(m.load((DATA + "/model/" + name).c_str()));
        for (const MeshGroup& g : m.groups)
            for (int v = 0; v + 2 < g.vertexCount; v += 3) {
                double lo = 1e9, hi = -1e9;
                for (int k = 0; k < 3; ++k) {
                    lo = std::min(lo, double(g.texCoords[2 * (v + k) + 1]));
                    hi = std::max(hi, double(g.texCoords[2 * (v + k) + 1]));
                }
                const bool wood = lo >= 0.08 && hi <= 0.99, inlay = lo >= 0.0 && hi <= 0.0625;
                const bool dark = lo >= 0.0625 && hi <= 0.074;
                ASSERT_TRUE(wood || inlay || dark) << name << " triangle " << v / 3 << ": t " << lo << " .. " << hi;
            }
    }
}

// ---- Ball ----

TEST(Ball, IsARoundBallOfRadiusTenAroundItsOrigin) {
    double worstSag = 0;
    for (const Tri& t : loadTriangles("top.bin")) {
        for (int k = 0; k < 3; ++k) {
            ASSERT_NEAR(len(t.p[k]), 10.0, 1e-3);
            EXPECT_GT(dot(t.n[k], t.p[k] * 0.1), 0.999) << "normals point straight out";
            // Flat facets fall inside the sphere; at the closest camera (40 away, a ball of
            // about 230 pixels radius, 23 pixels a unit) a sag of 0.065 is a pixel and a half.
            V3 mid = (t.p[k] + t.p[(k + 1) % 3]) * 0.5;
            worstSag = std::max(worstSag, 10 - len(mid));
        }
    }
    EXPECT_LT(worstSag, 0.065);
}

// ---- Cue ----

// The scene's cue transform: translate to the cue ball, turn by aimAngle - 90 about y,
// tilt by -15 about x.
V3 placeCue(V3 p, double aimDegrees, V3 ball) {
    const double h = (aimDegrees - 90) * M_PI / 180, tilt = -15 * M_PI / 180;
    V3 q{p.x, p.y * std::cos(tilt) - p.z * std::sin(tilt), p.y * std::sin(tilt) + p.z * std::cos(tilt)};
    V3 r{q.x * std::cos(h) + q.z * std::sin(h), q.y, -q.x * std::sin(h) + q.z * std::cos(h)};
    return r + ball;
}

class CueBehindTheBall : public testing::TestWithParam<double> {};

TEST_P(CueBehindTheBall, LiesOppositeTheStrokeOutsideTheBallAlongTheLine) {
    const double aim = GetParam(), a = aim * M_PI / 180;
    const V3 ball{-100, 8, 0};  // the cue ball's start, drawn at (x, 8, -z)
    const V3 stroke{std::cos(a), 0, -std::sin(a)};
    double nearest = 1e9, farthest = 0;
    for (const char* name : {"orta.bin", "basi.bin"})
        for (const Tri& t : loadTriangles(name))
            for (const V3& p : t.p) {
                V3 w = placeCue(p, aim, ball) - ball;
                ASSERT_LT(dot(w, stroke), 0.0) << name << ": on the stroke side";
                ASSERT_GT(len(w), 10.0) << name << ": inside the ball";
                // Sideways off the stroke line by no more than the cue's thickness.
                V3 side = cross(stroke, V3{0, 1, 0});
                ASSERT_LT(std::fabs(dot(w, side)), 5.0) << name;
                nearest = std::min(nearest, len(w));
                farthest = std::max(farthest, len(w));
            }
    EXPECT_LT(nearest, 12.0) << "the tip stands just behind the ball";
    EXPECT_GT(farthest, 150.0) << "a cue, not a stub";
}

INSTANTIATE_TEST_SUITE_P(AimAngles, CueBehindTheBall, testing::Values(0.0, 90.0, 180.0, 270.0));

// ---- Room ----

// Where the free-play orbit camera stands: the view is translate (0, -h, -d), then
// pitch about x, then yaw about y, so the eye is Ry(-yaw) Rx(-pitch) (0, h, d).
// A point or direction of the orbit camera's eye space in the world.
V3 fromOrbit(V3 v, double pitch, double yaw) {
    const double p = pitch * M_PI / 180, y = yaw * M_PI / 180;
    V3 e{v.x, v.y * std::cos(p) + v.z * std::sin(p), -v.y * std::sin(p) + v.z * std::cos(p)};
    return {e.x * std::cos(y) - e.z * std::sin(y), e.y, e.x * std::sin(y) + e.z * std::cos(y)};
}

struct Pose {
    V3 eye, forward, up, right;
};

Pose orbitPose(double distance, double height, double pitch, double yaw) {
    return {fromOrbit({0, height, distance}, pitch, yaw), fromOrbit({0, 0, -1}, pitch, yaw),
            fromOrbit({0, 1, 0}, pitch, yaw), fromOrbit({1, 0, 0}, pitch, yaw)};
}

std::vector<Pose> cameraPoses() {
    std::vector<Pose> poses;
    for (double d : {40.0, 150.0, 300.0, 400.0, 500.0})
        for (double h : {0.0, 50.0, 125.0, 250.0})
            for (double pitch : {-10.0, 0.0, 20.0, 40.0, 60.0})
                for (double yaw = 0; yaw < 360; yaw += 45) poses.push_back(orbitPose(d, h, pitch, yaw));
    // The overview, and the menu turning (its view is the overview's, turned).
    for (double yaw = 0; yaw < 360; yaw += 45) poses.push_back(orbitPose(400, 60, 40, yaw));
    return poses;
}

// Directions over the sphere within what a camera of that pose sees: 45 degrees high, 4:3.
std::vector<V3> directions(const Pose& pose) {
    std::vector<V3> dirs;
    const int n = 1200;
    for (int i = 0; i < n; ++i) {  // a spiral over the sphere
        double y = 1 - 2 * (i + 0.5) / n, r = std::sqrt(1 - y * y), a = i * 2.399963;
        V3 d{r * std::cos(a), y, r * std::sin(a)};
        const double ahead = dot(d, pose.forward), tanHalf = std::tan(22.5 * M_PI / 180);
        if (ahead > 0 && std::fabs(dot(d, pose.up)) <= ahead * tanHalf &&
            std::fabs(dot(d, pose.right)) <= ahead * tanHalf * 4 / 3)
            dirs.push_back(d);
    }
    return dirs;
}

TEST(Room, WithTheFloorEnclosesEveryCameraPositionAtBothCeilingSizesWithinTheFarPlane) {
    const std::vector<Tri> room = loadTriangles("tavan.bin");
    // The floor with its walls, and the table (its body stands on the floor where the floor
    // has no boards): drawn before the room, together they hide all but the ceiling.
    const std::vector<Tri> floor = loadTriangles("yer.bin");
    std::vector<Tri> hiders = floor;
    for (const char* table : {"masad.bin", "masai.bin"}) {
        const std::vector<Tri> part = loadTriangles(table);
        hiders.insert(hiders.end(), part.begin(), part.end());
    }
    ASSERT_FALSE(room.empty());
    const double nearPlane = 15, farPlane = 2000;
    for (const Pose& pose : cameraPoses()) {
        const V3& eye = pose.eye;
        for (const V3& dir : directions(pose)) {
            // The smaller pass is drawn at 0.8 about the origin: test against the eye
            // scaled the other way. The passes turn about y; the eyes go all around.
            double nearest = 1e9;
            for (const Tri& t : room) {
                double d = rayHit(eye * (1 / 0.8), dir, t);
                if (d > 0) nearest = std::min(nearest, d * 0.8);
            }
            // The floor, its walls and the table are drawn before the room and hide what lies
            // behind them: the room only has to close the view above the walls.
            double floorHit = 1e9;
            for (const Tri& t : hiders) {
                double d = rayHit(eye, dir, t);
                if (d > 0) floorHit = std::min(floorHit, d);
            }
            ASSERT_LT(std::min(nearest, floorHit), 1e8)
                << "a camera sees out of the room at (" << eye.x << ", " << eye.y << ", " << eye.z
                << ") towards (" << dir.x << ", " << dir.y << ", " << dir.z << ")";
            ASSERT_GT(nearest, nearPlane) << "the near plane cuts the room open";
        }
        for (const Tri& t : room)
            for (const V3& p : t.p) ASSERT_LT(len(p - eye), farPlane) << "beyond the far plane";
        for (const Tri& t : floor) {
            double d = rayHit(eye, {0, -1, 0}, t);
            if (d > 0) {
                ASSERT_GT(d, nearPlane) << "camera at the floor";
            }
        }
    }
}

// ---- Pictures ----

// Every picture is at most 512 texels on a side.
constexpr int MAX_PICTURE_SIDE = 512;

bool powerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

TEST(Pictures, EachIsAThreeComponentJpegOfModestPowerOfTwoSizeThatTheGameLoads) {
    ASSERT_TRUE(fake::makeGLCurrent());
    for (const char* picture : PICTURES) {
        const std::string name = DATA + "/" + picture;
        auto image = loadJpegImage(name.c_str());
        ASSERT_TRUE(image) << picture;
        EXPECT_EQ(image->components, 3) << picture;
        EXPECT_TRUE(powerOfTwo(image->width) && powerOfTwo(image->height)) << picture;
        EXPECT_LE(std::max(image->width, image->height), MAX_PICTURE_SIDE) << picture;
        GLuint texture = 0;
        ASSERT_TRUE(loadJpegTexture(&texture, name.c_str())) << picture;
        EXPECT_NE(texture, 0u);
    }
}

// ---- Font ----

#define FONT_NAME(name, extension, variable, writer) name

class FontImage : public testing::Test {
protected:
    void SetUp() override {
        image_ = loadJpegImage((DATA + "/" + DATA_FONT(FONT_NAME)).c_str());
        ASSERT_TRUE(image_);
        ASSERT_EQ(image_->width, image_->height);
        cell_ = image_->width / 16;
    }
    // Brightness at (x, y) of the cell of `code`, y down from the cell's top edge.
    int at(int code, int x, int y) const {
        int px = (code % 16) * cell_ + x, py = (code / 16) * cell_ + y;
        const uint8_t* p = &image_->pixels[(size_t(py) * image_->width + px) * 3];
        return (p[0] + p[1] + p[2]) / 3;
    }
    struct Ink {
        int pixels = 0, left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
    };
    Ink ink(int code) const {
        Ink k;
        for (int y = 0; y < cell_; ++y)
            for (int x = 0; x < cell_; ++x)
                if (at(code, x, y) > 80) {
                    ++k.pixels;
                    k.left = std::min(k.left, x);
                    k.right = std::max(k.right, x);
                    k.top = std::min(k.top, y);
                    k.bottom = std::max(k.bottom, y);
                }
        return k;
    }
    static bool printable(int code) {
        if (code < 0x20 || code == 0x7F) return false;
        // The five codes code page 1254 leaves undefined.
        return code != 0x81 && code != 0x8D && code != 0x8E && code != 0x8F && code != 0x90 &&
               code != 0x9D && code != 0x9E;
    }

    std::unique_ptr<JpegImage> image_;
    int cell_ = 0;
};

TEST_F(FontImage, EveryPrintableCodeHasAGlyphWithinItsCellAndThePenAdvance) {
    for (int code = 0; code < 256; ++code) {
        const Ink k = ink(code);
        if (!printable(code) || code == 0x20 || code == 0xA0) {
            EXPECT_EQ(k.pixels, 0) << "code " << code << " is blank";
            continue;
        }
        ASSERT_GT(k.pixels, 0) << "code " << code << " has no glyph";
        // The pen advances 9/16 of the cell. The ink starts a little in from the cell's left
        // edge, so that a text clears the edge of the box it starts at, and ends before the
        // next glyph's ink can start, centred like a typewriter's letters.
        const double advance = cell_ * 9.0 / 16, centre = (k.left + k.right) / 2.0;
        const int margin = cell_ * 3 / 32;
        EXPECT_GE(k.left, margin) << "code " << code << " touches the edge its text starts at";
        EXPECT_LT(k.right, advance + margin - 1) << "code " << code << " runs into the next glyph";
        EXPECT_NEAR(centre, (advance + margin) / 2, cell_ / 8.0) << "code " << code;
        EXPECT_GT(k.top, 0) << "code " << code;
        EXPECT_LT(k.bottom, cell_ - 1) << "code " << code << " reaches into the next row";
    }
    // One baseline for all: the bottom of x and of the digits.
    EXPECT_EQ(ink('x').bottom, ink('0').bottom);
    EXPECT_GT(ink('p').bottom, ink('x').bottom) << "descenders below the baseline";
}

TEST_F(FontImage, TurkishLettersCarryTheirMarks) {
    struct Letter {
        int code, base;
        enum { BELOW, ABOVE, FEWER } mark;
    };
    const Letter letters[] = {
        {0xC7, 'C', Letter::BELOW}, {0xE7, 'c', Letter::BELOW}, {0xDE, 'S', Letter::BELOW},
        {0xFE, 's', Letter::BELOW}, {0xD0, 'G', Letter::ABOVE}, {0xF0, 'g', Letter::ABOVE},
        {0xDD, 'I', Letter::ABOVE}, {0xD6, 'O', Letter::ABOVE}, {0xF6, 'o', Letter::ABOVE},
        {0xDC, 'U', Letter::ABOVE}, {0xFC, 'u', Letter::ABOVE}, {0xFD, 'i', Letter::FEWER}};
    for (const Letter& l : letters) {
        const Ink k = ink(l.code), b = ink(l.base);
        switch (l.mark) {
        case Letter::BELOW: EXPECT_GT(k.bottom, b.bottom) << "cedilla of " << l.code; break;
        case Letter::ABOVE: EXPECT_LT(k.top, b.top) << "mark over " << l.code; break;
        case Letter::FEWER:
            EXPECT_LT(k.pixels, b.pixels) << "dotless i";
            EXPECT_GT(k.top, b.top) << "dotless i has no dot";
            break;
        }
    }
}

// ---- Music ----

std::vector<char> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Module {
    openmpt_module* mod = nullptr;
    explicit Module(const std::vector<char>& bytes) {
        mod = openmpt_module_create_from_memory2(bytes.data(), bytes.size(), nullptr, nullptr, nullptr,
                                                 nullptr, nullptr, nullptr, nullptr);
    }
    ~Module() {
        if (mod) openmpt_module_destroy(mod);
    }
    std::vector<float> render(int rate) {
        std::vector<float> all, buf(2 * 4096);
        for (;;) {
            size_t n = openmpt_module_read_interleaved_float_stereo(mod, rate, 4096, buf.data());
            if (n == 0) break;
            all.insert(all.end(), buf.begin(), buf.begin() + 2 * n);
        }
        return all;
    }
};

TEST(Music, IsACalmMinuteThatNeitherClipsNorFallsSilent) {
    Module m(fileBytes(DATA_MUSIC(BUILT_FILE)));
    ASSERT_NE(m.mod, nullptr);
    const double seconds = openmpt_module_get_duration_seconds(m.mod);
    EXPECT_GE(seconds, 30.0);
    EXPECT_LE(seconds, 120.0);
    openmpt_module_set_repeat_count(m.mod, 0);
    const int rate = 48000;
    const std::vector<float> pcm = m.render(rate);
    ASSERT_NEAR(pcm.size() / 2.0 / rate, seconds, 0.5);
    double peak = 0, sum = 0;
    for (float s : pcm) {
        peak = std::max(peak, double(std::fabs(s)));
        sum += double(s) * s;
    }
    const double rms = std::sqrt(sum / pcm.size());
    EXPECT_LT(peak, 1.0);
    EXPECT_GT(rms, 0.03);
    // Never silent for long: every second carries sound.
    for (size_t sec = 0; sec + 1 < pcm.size() / 2 / rate; ++sec) {
        double e = 0;
        for (size_t i = sec * rate * 2; i < (sec + 1) * rate * 2; ++i) e += double(pcm[i]) * pcm[i];
        EXPECT_GT(std::sqrt(e / (2.0 * rate)), 0.01) << "second " << sec;
    }
}

TEST(Music, EndsWithAJumpBackAndLoopsWithoutAGapOrClick) {
    Module m(fileBytes(DATA_MUSIC(BUILT_FILE)));
    ASSERT_NE(m.mod, nullptr);
    // The last row of the last position jumps to position 0.
    const int last = openmpt_module_get_num_orders(m.mod) - 1;
    const int pattern = openmpt_module_get_order_pattern(m.mod, last);
    const int row = openmpt_module_get_pattern_num_rows(m.mod, pattern) - 1;
    bool jump = false;
    for (int ch = 0; ch < openmpt_module_get_num_channels(m.mod); ++ch) {
        const char* effect =
            openmpt_module_format_pattern_row_channel_command(m.mod, pattern, row, ch, OPENMPT_MODULE_COMMAND_EFFECT);
        if (effect && std::string(effect) == "B" &&
            openmpt_module_get_pattern_row_channel_command(m.mod, pattern, row, ch, OPENMPT_MODULE_COMMAND_PARAMETER) == 0)
            jump = true;
        openmpt_free_string(effect);
    }
    EXPECT_TRUE(jump);

    // Played twice through, the second pass follows the first at once.
    const double seconds = openmpt_module_get_duration_seconds(m.mod);
    openmpt_module_set_repeat_count(m.mod, 1);
    const int rate = 48000;
    const std::vector<float> pcm = m.render(rate);
    ASSERT_NEAR(pcm.size() / 2.0 / rate, 2 * seconds, 0.5);
    const size_t seam = size_t(seconds * rate);
    auto windowRms = [&](size_t from, size_t frames) {
        double e = 0;
        for (size_t i = from * 2; i < (from + frames) * 2; ++i) e += double(pcm[i]) * pcm[i];
        return std::sqrt(e / (2.0 * frames));
    };
    EXPECT_GT(windowRms(seam - rate / 10, rate / 10), 0.005) << "sound up to the seam";
    EXPECT_GT(windowRms(seam, rate / 10), 0.005) << "sound right after it";
    // No step at the seam larger than the music makes anywhere else.
    auto largestStep = [&](size_t from, size_t to) {
        double step = 0;
        for (size_t i = from; i + 1 < to; ++i)
            for (int c = 0; c < 2; ++c) step = std::max(step, double(std::fabs(pcm[2 * (i + 1) + c] - pcm[2 * i + c])));
        return step;
    };
    EXPECT_LE(largestStep(seam - 256, seam + 256), largestStep(0, seam - 256));
    // The second pass sounds like the first: nothing held over from the end (a note left
    // sounding would drone through the quiet intro).
    for (size_t sec = 2; sec + 1 < size_t(seconds); ++sec) {
        const double first = windowRms(sec * rate, rate), second = windowRms(seam + sec * rate, rate);
        EXPECT_NEAR(second / first, 1.0, 0.25) << "second " << sec;
    }
}

// Energy of a mono signal in a narrow band around f (Hann-windowed DFT, +-1.5 Hz).
double bandEnergy(const std::vector<double>& x, int rate, double f) {
    double e = 0;
    for (double g = f - 1.5; g <= f + 1.5; g += 0.25) {
        double re = 0, im = 0;
        for (size_t i = 0; i < x.size(); ++i) {
            double w = 0.5 - 0.5 * std::cos(2 * M_PI * i / (x.size() - 1));
            double a = 2 * M_PI * g * i / rate;
            re += w * x[i] * std::cos(a);
            im += w * x[i] * std::sin(a);
        }
        e += re * re + im * im;
    }
    return e;
}

TEST(Music, SoundsAtTheWrittenPitches) {
    // The intro's first bar holds an F major seventh on the pad, F3 A3 C4 E4, and nothing
    // lower; the music box plays two octaves above.
    Module m(fileBytes(DATA_MUSIC(BUILT_FILE)));
    ASSERT_NE(m.mod, nullptr);
    const int rate = 8000;
    std::vector<float> pcm(2 * rate * 2);
    ASSERT_EQ(openmpt_module_read_interleaved_float_stereo(m.mod, rate, rate * 2, pcm.data()), size_t(rate * 2));
    std::vector<double> mono;
    for (size_t i = rate / 2; i < size_t(rate) * 2; ++i) mono.push_back(pcm[2 * i] + pcm[2 * i + 1]);
    auto hz = [](int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); };
    const double quarterTone = std::pow(2.0, 0.5 / 12);
    for (int midi : {53, 57, 60, 64}) {
        const double f = hz(midi), e = bandEnergy(mono, rate, f);
        EXPECT_GT(e, 5 * bandEnergy(mono, rate, f * quarterTone)) << "midi " << midi << " in tune";
        EXPECT_GT(e, 5 * bandEnergy(mono, rate, f / quarterTone)) << "midi " << midi << " in tune";
    }
    EXPECT_LT(bandEnergy(mono, rate, hz(41)), 0.1 * bandEnergy(mono, rate, hz(53))) << "no octave below";
}

// ---- Hit sound ----

TEST(HitSound, IsAShortSharpClickInPlainPcm) {
    const std::vector<char> b = fileBytes(DATA_HIT_SOUND(BUILT_FILE));
    ASSERT_GE(b.size(), 44u);
    auto u32 = [&](size_t o) { uint32_t v; std::memcpy(&v, &b[o], 4); return v; };
    auto u16 = [&](size_t o) { uint16_t v; std::memcpy(&v, &b[o], 2); return v; };
    ASSERT_EQ(std::string(&b[0], 4), "RIFF");
    ASSERT_EQ(std::string(&b[8], 4), "WAVE");
    ASSERT_EQ(std::string(&b[12], 4), "fmt ");
    EXPECT_EQ(u16(20), 1) << "PCM";
    const int channels = u16(22), rate = int(u32(24)), bits = u16(34);
    EXPECT_EQ(bits, 16);
    ASSERT_EQ(std::string(&b[36], 4), "data");
    const size_t bytes = u32(40);
    ASSERT_EQ(b.size(), 44 + bytes);
    const size_t frames = bytes / 2 / channels;
    const double ms = 1000.0 * frames / rate;
    EXPECT_GE(ms, 20.0);
    EXPECT_LE(ms, 150.0);
    std::vector<double> s(frames);
    for (size_t i = 0; i < frames; ++i) s[i] = int16_t(u16(44 + 2 * channels * i)) / 32768.0;
    double peak = 0;
    size_t peakAt = 0;
    for (size_t i = 0; i < frames; ++i)
        if (std::fabs(s[i]) > peak) peak = std::fabs(s[i]), peakAt = i;
    EXPECT_GT(peak, 0.3);
    EXPECT_LT(peak, 0.99) << "no clipping";
    EXPECT_LT(1000.0 * peakAt / rate, 3.0) << "sharp attack";
    auto rms = [&](size_t from, size_t to) {
        double e = 0;
        for (size_t i = from; i < to; ++i) e += s[i] * s[i];
        return std::sqrt(e / (to - from));
    };
    EXPECT_LT(rms(frames * 3 / 4, frames), 0.05 * rms(0, frames / 4)) << "fast decay";
}

}  // namespace
