// visibility [--data DIR] [--step N]: draws the face numbers of the scene's fixed meshes
// (table, rack, lamp, floor and the room's two passes) offscreen at 1024 x 768 from a dense
// sample of every camera the game allows: the menu's turning view, the free-play orbit over
// its whole range of distance, height, pitch and yaw, and the overview while the balls roll.
// It lists, per mesh, the faces that never show and where they lie.
//
// visibility --look [--data DIR]: the first free-play view's cloth luminance spread (5th to
// 95th percentile over the bed) and how many wall pixels change within 0.5 s at rest.
#include <GL/gl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/app.h"
#include "fake_control.h"
#include "game/free_play.h"
#include "game/scene.h"
#include "game/table.h"
#include "os/cp1254.h"
#include "platform/gl_window.h"

namespace {

constexpr int W = 1024, H = 768;

struct Part {
    const char* name;
    Mesh* mesh;
    float scale;  // the room's second pass is drawn at 0.8
    int spinSign;  // the room turns by -spin, its second pass by +spin
};

// In the scene's drawing order; index + 1 is the part number in the face-number picture.
const Part parts[] = {
    {"masai (cloth)", &meshMasai, 1, 0},   {"masad (frame)", &meshMasad, 1, 0},
    {"takalar (rack cues)", &meshTakalar, 1, 0}, {"takasi (rack)", &meshTakasi, 1, 0},
    {"aski (lamp)", &meshAski, 1, 0},      {"yer (floor, walls)", &meshYer, 1, 0},
    {"tavan pass 1", &meshTavan, 1, -1},   {"tavan pass 2 (0.8)", &meshTavan, 0.8f, 1},
};
constexpr int PARTS = sizeof(parts) / sizeof(parts[0]);
constexpr int ROOM_PASS_1 = 6, ROOM_PASS_2 = 7;

struct Triangle {
    float p[3][3];
    float n[3];  // the first vertex's normal
};

std::vector<Triangle> triangles(const Mesh& mesh) {
    std::vector<Triangle> out;
    for (const auto& g : mesh.groups)
        for (int v = 0; v + 2 < g.vertexCount; v += 3) {
            Triangle t{};
            for (int k = 0; k < 3; ++k)
                for (int c = 0; c < 3; ++c) t.p[k][c] = g.positions[3 * (v + k) + c];
            for (int c = 0; c < 3; ++c) t.n[c] = g.normals[3 * v + c];
            out.push_back(t);
        }
    return out;
}

std::vector<Triangle> faces[PARTS];

// Face numbers as colours: 3 bits of part (1..8, 0 = nothing), 21 bits of face.
void drawIds(int part, float spin) {
    const Part& p = parts[part];
    glPushMatrix();
    if (p.spinSign) glRotatef(p.spinSign * spin, 0, 1, 0);
    glScalef(p.scale, p.scale, p.scale);
    glBegin(GL_TRIANGLES);
    const auto& fs = faces[part];
    for (size_t i = 0; i < fs.size(); ++i) {
        uint32_t id = (uint32_t(part) << 21) | uint32_t(i + 1);
        glColor3ub(GLubyte(id >> 16), GLubyte(id >> 8), GLubyte(id));
        for (const auto& v : fs[i].p) glVertex3fv(v);
    }
    glEnd();
    glPopMatrix();
}

std::vector<uint32_t> readIds() {
    std::vector<uint8_t> rgb(size_t(W) * H * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, W, H, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    std::vector<uint32_t> ids(size_t(W) * H);
    for (size_t i = 0; i < ids.size(); ++i)
        ids[i] = (uint32_t(rgb[3 * i]) << 16) | (uint32_t(rgb[3 * i + 1]) << 8) | rgb[3 * i + 2];
    return ids;
}

void idState() {
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glDisable(GL_DITHER);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glClearColor(0, 0, 0, 0);
}

// The face-number picture of one camera: the fixed meshes in the scene's order, then each
// room pass on its own over them (the second pass adds to the first, so both show).
// `camera` sets the model-view matrix as the game does.
std::vector<uint32_t> seen[2];
void drawCamera(const std::function<void()>& camera, float spin) {
    for (int pass = 0; pass < 2; ++pass) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        mainWindow.setPerspective();
        camera();
        for (int i = 0; i < ROOM_PASS_1; ++i) drawIds(i, spin);
        drawIds(pass == 0 ? ROOM_PASS_1 : ROOM_PASS_2, spin);
        seen[pass] = readIds();
    }
}

std::vector<std::vector<uint32_t>> shownCount;  // per part, per face: pixels over all cameras

void tally() {
    for (int pass = 0; pass < 2; ++pass)
        for (uint32_t id : seen[pass]) {
            if (!id) continue;
            int part = int(id >> 21), face = int(id & 0x1fffff) - 1;
            if (part < PARTS && face >= 0 && face < int(shownCount[part].size()))
                ++shownCount[part][face];
        }
}

void orbitCamera(float distance, float height, float pitch, float yaw) {
    Camera.offsetX = 0;
    Camera.distance = distance;
    Camera.height = height;
    Camera.pitch = pitch;
    Camera.yaw = yaw;
    cueBall.speed = 0;
    updateCamera();  // the game's own view; no key is down, so it changes nothing
}

void overviewCamera() {
    cueBall.speed = 1;
    updateCamera();
    cueBall.speed = 0;
}

void menuCamera(float spin) {
    // As the menu sets its view (it is not a function of its own in the game).
    glTranslatef(0.0f, -60.0f, -400.0f);
    glRotatef(40.0f, 1.0f, 0.0f, 0.0f);
    glRotatef(spin, 0.0f, 1.0f, 0.0f);
}

int sweep(int step) {
    for (int i = 0; i < PARTS; ++i) {
        faces[i] = triangles(*parts[i].mesh);
        shownCount[i].assign(faces[i].size(), 0);
    }
    idState();
    long cameras = 0;
    // The room turns with the spin whatever the camera: a few turns per view, and the
    // twelve-sided room repeats every 30 degrees.
    const float spins[] = {0, 7.5f, 15, 22.5f};
    for (int a = 0; a < 360; a += std::max(1, step / 2)) {
        drawCamera([a] { menuCamera(float(a)); }, float(a));
        tally();
        ++cameras;
    }
    for (float s : spins) {
        drawCamera(overviewCamera, s);
        tally();
        ++cameras;
    }
    const float distances[] = {40, 55, 75, 100, 140, 200, 280, 380, 500};
    const float heights[] = {0, 25, 60, 100, 150, 200, 250};
    const float pitches[] = {-10, 0, 10, 20, 30, 40, 50, 60};
    int k = 0;
    for (float d : distances)
        for (float h : heights)
            for (float p : pitches)
                for (int y = 0; y < 360; y += step) {
                    float s = spins[k++ % 4];
                    drawCamera([=] { orbitCamera(d, h, p, float(y)); }, s);
                    tally();
                    ++cameras;
                }
    std::printf("%ld cameras (menu every %d degrees, the overview, the orbit: %zu distances x %zu "
                "heights x %zu pitches x yaw every %d degrees)\n\n",
                cameras, std::max(1, step / 2), std::size(distances), std::size(heights),
                std::size(pitches), step);
    std::printf("%-22s %9s %9s %9s   %s\n", "mesh", "faces", "shown", "hidden",
                "where the hidden faces lie (bounds x, y, z)");
    long hiddenAll = 0, facesAll = 0;
    for (int i = 0; i < PARTS; ++i) {
        if (i == ROOM_PASS_2) continue;  // the same mesh as pass 1: counted together
        long hidden = 0;
        float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
        for (size_t f = 0; f < faces[i].size(); ++f) {
            uint32_t count = shownCount[i][f];
            if (i == ROOM_PASS_1) count += shownCount[ROOM_PASS_2][f];
            if (count) continue;
            ++hidden;
            for (const auto& v : faces[i][f].p)
                for (int c = 0; c < 3; ++c) lo[c] = std::min(lo[c], v[c]), hi[c] = std::max(hi[c], v[c]);
        }
        hiddenAll += hidden;
        facesAll += long(faces[i].size());
        std::printf("%-22s %9zu %9ld %9ld", i == ROOM_PASS_1 ? "tavan (room)" : parts[i].name,
                    faces[i].size(), long(faces[i].size()) - hidden, hidden);
        if (hidden)
            std::printf("   %.0f..%.0f, %.0f..%.0f, %.0f..%.0f", lo[0], hi[0], lo[1], hi[1], lo[2],
                        hi[2]);
        std::printf("\n");
        // Each hidden face on its own line for the closer look (VISIBILITY_LIST=1).
        if (std::getenv("VISIBILITY_LIST"))
            for (size_t f = 0; f < faces[i].size(); ++f)
                if (!shownCount[i][f] && (i != ROOM_PASS_1 || !shownCount[ROOM_PASS_2][f])) {
                    const auto& t = faces[i][f];
                    std::printf("    face %zu: (%.1f %.1f %.1f) (%.1f %.1f %.1f) (%.1f %.1f %.1f) n "
                                "(%.2f %.2f %.2f)\n",
                                f, t.p[0][0], t.p[0][1], t.p[0][2], t.p[1][0], t.p[1][1], t.p[1][2],
                                t.p[2][0], t.p[2][1], t.p[2][2], t.n[0], t.n[1], t.n[2]);
                }
    }
    std::printf("%-22s %9ld %9ld %9ld\n", "all", facesAll, facesAll - hiddenAll, hiddenAll);
    return 0;
}

// ---- the look ----

struct Picture {
    std::vector<uint8_t> rgb;  // bottom row first
};

Picture frame() {
    Picture p;
    p.rgb.resize(size_t(W) * H * 3);
    fake::setSwapHook([&p](int) {
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, W, H, GL_RGB, GL_UNSIGNED_BYTE, p.rgb.data());
    });
    runFrame();
    fake::setSwapHook(nullptr);
    return p;
}

bool underOverlayBox(int x, int yUp) {
    int y = H - 1 - yUp;  // the overlay's boxes are placed from the top
    return y >= 10 && y < 110 && ((x >= 40 && x < 290) || (x >= 600 && x < 1000));
}

int look() {
    mainWindow.timer.frameTime = 0;  // nothing moves unless the measure moves it
    std::memset(mainWindow.input.keyState, 0, sizeof mainWindow.input.keyState);
    currentMode = MODE_FREE_PLAY;
    runFrame();  // the offscreen context's colour material settles after one frame
    resetTable();
    spinAngle = 20;
    Picture a = frame();
    resetTable();
    spinAngle = 20 + 15 * 0.5f;  // half a second later
    Picture b = frame();

    // What each pixel shows, from the face numbers of the same view.
    for (int i = 0; i < PARTS; ++i) faces[i] = triangles(*parts[i].mesh);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    idState();
    resetTable();
    drawCamera([] { orbitCamera(Camera.distance, Camera.height, Camera.pitch, Camera.yaw); }, 20);
    glPopAttrib();
    resetTable();

    std::vector<int> bed;
    long walls = 0, changed = 0;
    for (int yUp = 0; yUp < H; ++yUp)
        for (int x = 0; x < W; ++x) {
            size_t i = size_t(yUp) * W + x;
            uint32_t id = seen[0][i];
            if (!id) continue;
            int part = int(id >> 21), face = int(id & 0x1fffff) - 1;
            const Triangle& t = faces[part][face];
            const uint8_t* pa = &a.rgb[3 * i];
            const uint8_t* pb = &b.rgb[3 * i];
            // The bed: the cloth's flat faces at the cloth's height.
            if (part == 0 && t.n[1] > 0.99f && std::fabs(t.p[0][1] + 2) < 0.01f)
                bed.push_back(int(std::lround(0.299 * pa[0] + 0.587 * pa[1] + 0.114 * pa[2])));
            // The walls: the room, and any upright face of the floor mesh.
            bool wall = part == ROOM_PASS_1 || (part == 5 && std::fabs(t.n[1]) < 0.7f);
            if (wall && !underOverlayBox(x, yUp)) {
                ++walls;
                int d = 0;
                for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(pa[c]) - int(pb[c])));
                if (d > 8) ++changed;
            }
        }
    std::sort(bed.begin(), bed.end());
    auto pct = [&](double q) { return bed.empty() ? 0 : bed[size_t(q * (bed.size() - 1))]; };
    std::printf("first free-play view, 1024 x 768:\n");
    std::printf("  cloth bed: %zu pixels, luminance 5th %d, median %d, 95th %d: spread %d\n",
                bed.size(), pct(0.05), pct(0.5), pct(0.95), pct(0.95) - pct(0.05));
    std::printf("  walls: %ld pixels (outside the overlay's boxes), %ld change by more than 8 "
                "levels in 0.5 s at rest: %.2f %%\n",
                walls, changed, walls ? 100.0 * changed / walls : 0.0);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string data = KINESIS_BUILD_DIR;
    bool measureLook = false;
    int step = 10;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--data" && i + 1 < argc) {
            data = argv[++i];
        } else if (a == "--look") {
            measureLook = true;
        } else if (a == "--step" && i + 1 < argc) {
            step = std::atoi(argv[++i]);
            if (step < 1 || step > 90) step = 10;
        } else {
            std::fprintf(stderr, "usage: visibility [--data DIR] [--step DEGREES] [--look]\n"
                                 "  DIR holds veri/ (default: the build directory)\n");
            return 2;
        }
    }
    if (chdir(data.c_str()) != 0) {
        std::perror(data.c_str());
        return 1;
    }
    if (!startGame(GetModuleHandleA(nullptr), W, H, 32, CP1254("Kinesis 0.01"), "visibility") ||
        !texMavi) {
        std::fprintf(stderr, "visibility: start-up or data load failed in %s\n", data.c_str());
        return 1;
    }
    shownCount.resize(PARTS);
    int status = measureLook ? look() : sweep(step);
    std::fflush(stdout);
    std::_Exit(status);
}
