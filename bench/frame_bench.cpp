// Frame cost of the game's own screens at 1024 x 768 in the offscreen GL context of the test
// backend, against two baselines from the same run: an empty frame (clear, finish, swap) and
// one textured, lit quad covering the screen. Prints milliseconds per frame (median of the
// runs) and the ratios. With --groups it also times each draw group of a free-play frame.
#include <GL/gl.h>
#include <GL/glext.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/app.h"
#include "bench_system.h"
#include "game/free_play.h"
#include "game/overlay.h"
#include "game/physics.h"
#include "game/scene.h"
#include "game/table.h"
#include "os/cp1254.h"
#include "platform/gl_window.h"

namespace {

using Clock = std::chrono::steady_clock;

// Settings of one run. Two loop levels use them: each of `runs` calls a frame `warmup` times
// untimed and then `frames` times timed, so the defaults give 5 medians' inputs of 120 frames
// each. The group profile and `--only` instead use the product, 5 x 120 = 600 frames, in one
// stretch.
struct Options {
    int runs = 5;
    int frames = 120;
    int warmup = 15;
    bool groups = false;
    // Read only by profileGroups, so it changes nothing unless `groups` is set too.
    bool rollingGroups = false;  // the draw groups of a rolling frame (the overview) instead
    std::string only;  // run one scenario alone, for a profiler: menu, rest or rolling
    // Holds the last --data given; a single folder is run in this process, after a change of
    // directory into it.
    std::string dataDir = KINESIS_BUILD_DIR;
    std::vector<std::string> dataDirs;  // more than one: compared side by side
};

void usage() {
    std::fprintf(stderr,
                 "usage: bench_frame [--runs N] [--frames N] [--groups [--rolling]]\n"
                 "                   [--only menu|rest|rolling] [--data DIR]...\n"
                 "  --rolling: the draw groups of a frame with the balls rolling (the overview)\n"
                 "  DIR holds veri/ (default: the build directory); with two or more, each is\n"
                 "  run in a process of its own, in interleaved rounds, and shown side by side\n");
}

// Fills `o` from the command line and returns false on the first argument it can't use; main then
// prints the usage and exits with 2. An option that needs a value but comes last, such as a bare
// `--only`, fails its own test and falls through to the final else.
bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the following argument as a count and moves `i` past it. `v` keeps its old value
        // on failure.
        auto next = [&](int& v) {
            if (i + 1 >= argc) return false;
            char* end = nullptr;
            long n = std::strtol(argv[++i], &end, 10);
            // `*end` refuses trailing characters, as in "12x". An empty argument converts to 0 and
            // is refused by the lower bound. The lower bound also means that each scenario has at
            // least one run, so the min and max in the final table have something to point at.
            if (*end || n < 1 || n > 100000) return false;
            v = static_cast<int>(n);
            return true;
        };
        if (a == "--runs") {
            if (!next(o.runs)) return false;
        } else if (a == "--frames") {
            if (!next(o.frames)) return false;
        } else if (a == "--groups") {
            o.groups = true;
        } else if (a == "--rolling") {
            o.rollingGroups = true;
        } else if (a == "--only" && i + 1 < argc) {
            o.only = argv[++i];
            if (o.only != "menu" && o.only != "rest" && o.only != "rolling") return false;
        } else if (a == "--data" && i + 1 < argc) {
            o.dataDir = argv[++i];
            // Kept in command-line order: the first folder is the reference that compareData
            // divides by.
            o.dataDirs.push_back(o.dataDir);
        } else {
            return false;
        }
    }
    return true;
}

// Ends both baseline frames. glFinish blocks until the drawing is done, so the rendering cost
// falls inside the frame that caused it and not in a later one.
void present() {
    glFlush();
    glFinish();
    SwapBuffers(mainWindow.deviceContext);
}

// The floor for any frame: what clearing, finishing and swapping cost with nothing drawn.
void emptyFrame() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    present();
}

// The second baseline: two triangles' worth of geometry but a fragment for every pixel, so its
// time is nearly all fill. It uses the game's own table texture handle `texMasa`, which main
// checks before any frame is timed.
void quadFrame() {
    const float w = static_cast<float>(mainWindow.width);
    const float h = static_cast<float>(mainWindow.height);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // One unit is one pixel with y upwards, so the corners below can be given straight from the
    // window size. The quad lies at z = 0, inside the -10..10 depth range.
    glOrtho(0, w, 0, h, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glBindTexture(GL_TEXTURE_2D, texMasa);
    glColor3f(1, 1, 1);
    glBegin(GL_QUADS);
    glNormal3f(0, 0, 1);
    glTexCoord2f(0, 1);
    glVertex3f(0, h, 0);
    glTexCoord2f(1, 1);
    glVertex3f(w, h, 0);
    glTexCoord2f(1, 0);
    glVertex3f(w, 0, 0);
    glTexCoord2f(0, 0);
    glVertex3f(0, 0, 0);
    glEnd();
    // Puts back the projection pushed above, so the game frames that follow in the interleaved
    // runs find the one they left. The modelview matrix is not restored; it stays at identity.
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    present();
}

// Keeps all three balls rolling at a steady pace so that every timed frame runs the physics
// and the moving-ball view, whatever the fake clock's frame time is.
void keepRolling() {
    // The headings below are in radians and differ per ball, so the three set off in different
    // directions.
    Ball* balls[3] = {&cueBall, &objectBalls[0], &objectBalls[1]};
    const float headings[3] = {0.6f, 2.3f, 4.1f};
    for (int i = 0; i < 3; ++i) {
        Ball& b = *balls[i];
        float len = std::sqrt(b.dirX * b.dirX + b.dirZ * b.dirZ);
        // A direction should have a length near 1. One far from it, such as the zero vector of a
        // ball that has not been hit, is replaced by a unit vector from the heading; a usable one
        // is kept, so bounces during the run still count.
        if (len < 0.5f || len > 1.5f) {
            b.dirX = std::cos(headings[i]);
            b.dirZ = std::sin(headings[i]);
        }
        // Tops up only below 4, so a ball slows from 8 towards 4 over several frames before it is
        // pushed again.
        if (b.speed < 4.0f) b.speed = 8.0f;
    }
}

// Each scenario frame sets the mode itself, because the runs interleave and the previous scenario
// left its own mode behind.
void menuGameFrame() {
    currentMode = MODE_MENU;
    runFrame();
}

// Resets the table before every frame, since the rolling scenario runs in the same process and
// would otherwise leave its balls in motion. The reset is part of the timed frame.
void restFrame() {
    resetTable();
    currentMode = MODE_FREE_PLAY;
    runFrame();
}

// keepRolling comes before runFrame, so the physics and the camera of this very frame already see
// moving balls.
void rollingFrame() {
    currentMode = MODE_FREE_PLAY;
    keepRolling();
    runFrame();
}

// CPU time of the whole process (the game's thread and llvmpipe's), which other load on the
// same cores stretches far less than the wall clock.
double cpuMs() {
    // Seconds and nanoseconds both become milliseconds: 2 s and 500,000,000 ns give 2000 + 500 =
    // 2500. Only differences between two readings are used.
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec * 1e-6;
}

double lastCpuMs = 0;  // CPU ms per frame of the last timeFrames

// Returns wall-clock milliseconds per frame and leaves the CPU figure in `lastCpuMs`, which the
// next call overwrites. With 120 frames taking 600 ms the result is 5.0. `frames` must be above
// zero, as it is the divisor.
double timeFrames(const std::function<void()>& frame, int warmup, int frames) {
    // Warm-up frames run before either clock is read, so first-use costs stay out of the result.
    for (int i = 0; i < warmup; ++i) frame();
    auto start = Clock::now();
    double cpuStart = cpuMs();
    for (int i = 0; i < frames; ++i) frame();
    // Both clocks are read before the call log is cleared, so the clearing is not counted.
    std::chrono::duration<double, std::milli> spent = Clock::now() - start;
    lastCpuMs = (cpuMs() - cpuStart) / frames;
    benchsystem::clearCallLog();  // the call log would otherwise grow for the whole run
    return spent.count() / frames;
}

// Takes its argument by value because it sorts it; the caller's samples keep their order. An even
// count averages the two middle values: 1, 2, 3, 10 gives 2.5. An empty list gives NaN, which the
// tables print as such.
double median(std::vector<double> v) {
    if (v.empty()) return std::nan("");
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// `ms` and `cpu` grow together, one entry per run, so equal indices belong to the same run.
struct Scenario {
    const char* name;
    std::function<void()> frame;
    std::vector<double> ms;
    std::vector<double> cpu;
};

// ---- per-group profile of one free-play frame ----

PFNGLGENQUERIESPROC genQueries;
PFNGLBEGINQUERYPROC beginQuery;
PFNGLENDQUERYPROC endQuery;
PFNGLGETQUERYOBJECTUIVPROC getQueryUiv;

// One stage of a frame, with its measurements. The draw functions are not independent: some leave
// GL state or a pushed matrix for a later one, so the list must be run whole and in order.
struct Group {
    // The default of 0 triangles serves the stages that draw no single mesh; it lets them be
    // written as a name and a function in braces.
    Group(std::string n, std::function<void()> d, int t = 0)
        : name(std::move(n)), draw(std::move(d)), triangles(t) {}
    std::string name;
    std::function<void()> draw;
    int triangles;
    std::vector<double> ms;
    // Samples that passed the depth test in one timed frame; stays 0 when queries are unavailable.
    double samples = 0;
    double rasterized = 0;  // fragments before the depth test
    std::vector<double> geometryMs;  // the same with all fill scissored away
};

// Counts three vertices per triangle, which holds for meshes stored as plain triangle lists.
int triangleCount(const Mesh& mesh) {
    int n = 0;
    for (const auto& g : mesh.groups) n += g.vertexCount / 3;
    return n;
}

// Asks GL for the size of level 0, and leaves `tex` bound as a side effect. Handle 0 means no
// texture and is answered without touching GL.
std::string textureSize(GLuint tex) {
    if (!tex) return "none";
    GLint w = 0, h = 0;
    glBindTexture(GL_TEXTURE_2D, tex);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    return std::to_string(w) + "x" + std::to_string(h);
}

// Captures the texture handle by value but the mesh by reference. The mesh must therefore outlive
// the group, as the global scene meshes do, and the texture must already be loaded when the group
// is built.
Group meshGroup(const char* name, GLuint tex, Mesh& mesh) {
    return Group(
        std::string(name) + " (" + textureSize(tex) + ")",
        [tex, &mesh] {
            glBindTexture(GL_TEXTURE_2D, tex);
            mesh.drawTransformed(0, 0, 0, 0, 1, 1, 1, 0, 0, 0);
        },
        triangleCount(mesh));
}

// One draw, finished before and after, so that its own cost can be read off.
double finishedMs(const std::function<void()>& draw) {
    // The first finish drains whatever was queued earlier, so that it isn't charged to `draw`; the
    // second waits for the work `draw` itself queued.
    glFinish();
    auto start = Clock::now();
    draw();
    glFinish();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The draw groups of a free-play frame with the balls at rest, in the order the scene draws
// them, each finished on its own so that its cost can be read off.
void profileGroups(const Options& o) {
    // These pointers are looked up at run time, which needs the current GL context that start-up
    // made.
    genQueries = reinterpret_cast<PFNGLGENQUERIESPROC>(benchsystem::glProcAddress("glGenQueries"));
    beginQuery = reinterpret_cast<PFNGLBEGINQUERYPROC>(benchsystem::glProcAddress("glBeginQuery"));
    endQuery = reinterpret_cast<PFNGLENDQUERYPROC>(benchsystem::glProcAddress("glEndQuery"));
    getQueryUiv =
        reinterpret_cast<PFNGLGETQUERYOBJECTUIVPROC>(benchsystem::glProcAddress("glGetQueryObjectuiv"));
    GLuint query = 0;
    // If the lookup gives null, `query` stays 0, the counting below is skipped, and the two
    // fragment columns print 0.00 while the times are still measured.
    if (genQueries) genQueries(1, &query);

    resetTable();
    currentMode = MODE_FREE_PLAY;
    // The angle is read once and captured by both ceiling passes, so every profiled frame draws
    // the ceiling in the same position, turned by -spin in one pass and by +spin in the other.
    const float spin = spinAngle;
    const bool rollingView = o.rollingGroups;
    std::vector<Group> groups;
    groups.push_back({"clear + input poll", [] { mainWindow.beginFrame(true); }});
    // Opens the scene: the matrix pushed here is popped by the overlay group, and the enabled
    // states serve the mesh groups in between. Moving or skipping either end would unbalance the
    // matrix stack.
    groups.push_back({"camera", [rollingView] {
                          // Must come before updateCamera, because the view depends on whether the
                          // cue ball is rolling.
                          if (rollingView) keepRolling();
                          mainWindow.setPerspective();
                          updateCamera();
                          glPushMatrix();
                          glEnable(GL_TEXTURE_2D);
                          glEnable(GL_LIGHTING);
                          glEnable(GL_COLOR_MATERIAL);
                      }});
    groups.push_back(meshGroup("masai", texMavi, meshMasai));
    groups.push_back(meshGroup("masad", texMasa, meshMasad));
    groups.push_back(meshGroup("takalar", texOrta, meshTakalar));
    groups.push_back(meshGroup("takasi", texBas, meshTakasi));
    groups.push_back(meshGroup("aski", texMasa, meshAski));
    groups.push_back(meshGroup("yer", texYer, meshYer));
    // Turns sphere mapping on and binds the ceiling texture; the second pass relies on both and is
    // the one that turns the mapping off again.
    Group ceilingA{"tavan pass 1 (" + textureSize(texTavan) + ", sphere map)", [spin] {
                       mainWindow.setSphereMapping(1);
                       glBindTexture(GL_TEXTURE_2D, texTavan);
                       meshTavan.drawTransformed(0, 0, 0, -spin, 1, 1, 1, 0, 1, 0);
                   }};
    ceilingA.triangles = triangleCount(meshTavan);
    groups.push_back(ceilingA);
    Group ceilingB{"tavan pass 2 (additive, 0.8)", [spin] {
                       glEnable(GL_BLEND);
                       // Source and destination are both weighted by one, so this pass is added to
                       // the first instead of covering it.
                       glBlendFunc(GL_ONE, GL_ONE);
                       meshTavan.drawTransformed(0, 0, 0, spin, 0.8f, 0.8f, 0.8f, 0, 1, 0);
                       glDisable(GL_BLEND);
                       mainWindow.setSphereMapping(0);
                   }};
    ceilingB.triangles = triangleCount(meshTavan);
    groups.push_back(ceilingB);
    Group balls{"balls (3 x top)", [] { drawBalls(); }};
    // The same mesh is drawn once for each of the three balls.
    balls.triangles = 3 * triangleCount(meshTop);
    groups.push_back(balls);
    Group cue{"cue (orta + basi)", [] { drawCue(cueBall.aimAngle - 90); }};
    cue.triangles = triangleCount(meshOrta) + triangleCount(meshBasi);
    if (!rollingView) groups.push_back(cue);  // no cue while the cue ball rolls
    groups.push_back({"overlay", [] {
                          // Matches the push in the camera group; the overlay is drawn after the
                          // scene's matrix is gone. The physics step runs here as well, so its
                          // time is part of this row.
                          glPopMatrix();
                          stepBalls();
                          drawFreePlayOverlay();
                      }});
    groups.push_back({"swap + timer", [] {
                          SwapBuffers(mainWindow.deviceContext);
                          mainWindow.timer.tick();
                      }});

    // Fragments each group rasterizes whatever lies in front: counted in one frame drawn with
    // the depth test passing everything; the gap to the samples passed is hidden work.
    if (query) {
        for (auto& g : groups) {
            // Set anew around every group and put back to GL_LEQUAL after it, so the timed passes
            // below see the normal depth test.
            glDepthFunc(GL_ALWAYS);
            beginQuery(GL_SAMPLES_PASSED, query);
            g.draw();
            endQuery(GL_SAMPLES_PASSED);
            glDepthFunc(GL_LEQUAL);
            GLuint n = 0;
            // Asking for the result waits until the count is ready. That stall does no harm here,
            // as this pass is not timed.
            getQueryUiv(query, GL_QUERY_RESULT, &n);
            g.rasterized = n;
        }
        benchsystem::clearCallLog();
    }
    // One flat sequence replaces the separate runs: 5 runs of 120 frames give 600 timed passes,
    // after 15 warm-up passes.
    const int frames = o.runs * o.frames;
    for (int f = 0; f < frames + o.warmup; ++f) {
        bool timed = f >= o.warmup;
        // Samples are counted in the first timed pass only, so at most one entry in each group's
        // `ms` was taken with a query open; the median hardly feels it.
        bool sample = timed && query && f == o.warmup;
        for (auto& g : groups) {
            if (sample) beginQuery(GL_SAMPLES_PASSED, query);
            const double spent = finishedMs(g.draw);
            if (sample) {
                endQuery(GL_SAMPLES_PASSED);
                GLuint n = 0;
                getQueryUiv(query, GL_QUERY_RESULT, &n);
                g.samples = n;
            }
            if (timed) g.ms.push_back(spent);
        }
        benchsystem::clearCallLog();
    }
    // Each group again with every fragment scissored away: its vertex, clipping and setup work.
    glScissor(0, 0, 1, 1);
    // From here only one corner pixel can be written, so fill work all but vanishes while the
    // vertices are still processed. Clears obey the scissor too.
    glEnable(GL_SCISSOR_TEST);
    // Half as many timed passes as above, 300 with the defaults.
    for (int f = 0; f < frames / 2 + o.warmup; ++f) {
        for (auto& g : groups) {
            const double spent = finishedMs(g.draw);
            if (f >= o.warmup) g.geometryMs.push_back(spent);
        }
        benchsystem::clearCallLog();
    }
    // Switched off again before the report, so that it doesn't carry over into later drawing.
    glDisable(GL_SCISSOR_TEST);
    // Turns samples into screenfuls: at 1024 x 768 there are 786,432 pixels, so 1,179,648 samples
    // print as 1.50. Values above 1 mean that pixels were drawn more than once.
    const double screen = static_cast<double>(mainWindow.width) * mainWindow.height;
    double total = 0;
    // The sum of the medians, not the median of whole frames; each row's share is taken from it,
    // so the shares add up to 100%. The extra finishes between groups make it differ from the time
    // of a normal frame.
    for (auto& g : groups) total += median(g.ms);
    std::printf("\nDraw groups of one free-play frame (balls %s), median of %d frames,\n"
                "each group finished on its own; fragments = samples passed / screen pixels\n",
                rollingView ? "rolling" : "at rest", frames);
    std::printf("(rasterized = fragments with the depth test passing all)\n");
    std::printf("(no-fill ms = the group with a 1x1 scissor: vertex and set-up work)\n");
    std::printf("%-40s %9s %7s %10s %10s %10s %11s\n", "group", "ms", "share", "triangles",
                "fragments", "rasterized", "no-fill ms");
    // compareData reads these rows back by column: the name fills 40 characters and the numbers
    // follow. A change to this format must be made there as well.
    for (auto& g : groups) {
        double m = median(g.ms);
        std::printf("%-40s %9.3f %6.1f%% %10d %10.2f %10.2f %11.3f\n", g.name.c_str(), m,
                    100 * m / total, g.triangles, g.samples / screen, g.rasterized / screen,
                    median(g.geometryMs));
    }
    std::printf("%-40s %9.3f\n", "sum", total);

    // The same frames with every fragment scissored away: what is left is the geometry work
    // (vertex processing, clipping, binning) plus the fixed cost of a frame.
    glScissor(0, 0, 1, 1);
    glEnable(GL_SCISSOR_TEST);
    std::vector<double> rolling, rest;
    for (int r = 0; r < o.runs; ++r) {
        // Unlike the passes above, these are complete frames through runFrame, with no finish
        // between groups. The two kinds alternate so that a drift in load touches both.
        rolling.push_back(timeFrames(rollingFrame, o.warmup, o.frames));
        rest.push_back(timeFrames(restFrame, o.warmup, o.frames));
    }
    glDisable(GL_SCISSOR_TEST);
    std::printf("\nWithout fill (1x1 scissor): rolling frame %.3f ms, resting frame %.3f ms\n",
                median(rolling), median(rest));

    // The overlay in steps, each timed on its own: its state (with the depth clear it
    // makes), its two boxes, then all of it (power bar and the texts' glyphs as well).
    struct Step {
        const char* name;
        std::function<void()> draw;
        std::vector<double> ms;
    };
    // Each entry repeats the work of the one before and adds to it, so the cost of a step is the
    // difference between rows: 0.2 ms and then 0.5 ms would put the boxes at 0.3 ms.
    std::vector<Step> steps = {
        {"overlay state on and off (clears depth)", [] {
             mainWindow.setOverlayMode(1);
             mainWindow.setOverlayMode(0);
         }, {}},
        {"  + the two boxes", [] {
             mainWindow.setOverlayMode(1);
             glColor3f(1, 1, 1);
             mainWindow.drawScreenRect(texMasa, 40, 10, 250, 100);
             mainWindow.drawScreenRect(texMasa, 600, 10, 400, 100);
             mainWindow.setOverlayMode(0);
         }, {}},
        {"  + power bar and texts (the whole overlay)", [] { drawFreePlayOverlay(); }, {}},
    };
    resetTable();
    for (int f = 0; f < frames + o.warmup; ++f)
        for (auto& st : steps) {
            const double spent = finishedMs(st.draw);
            if (f >= o.warmup) st.ms.push_back(spent);
        }
    std::printf("\nThe overlay in steps (ms, median of %d)\n", frames);
    for (auto& st : steps) std::printf("%-48s %8.3f\n", st.name, median(st.ms));
}

// ---- two or more data folders side by side ----

struct Row {
    // The key by which a row is found again in the output of every later child process.
    std::string name;
    std::vector<std::vector<double>> values;  // per data folder: ms of each round
    // One number per folder, overwritten in each round, so the last round's count is what gets
    // printed.
    std::vector<double> fragments, rasterized;
    std::vector<std::vector<double>> cpu;  // per data folder: CPU ms of each round (frames)
};

// Removes the spaces that the fixed-width name columns add on the right.
std::string trim(std::string v) {
    while (!v.empty() && v.back() == ' ') v.pop_back();
    return v;
}

// Runs this program once per folder and round (rounds interleave the folders, so drift in
// the machine's load spreads over all of them) and gathers the lines of its tables.
int compareData(const Options& o, int argc, char** argv) {
#ifdef _WIN32
    (void)o, (void)argc, (void)argv;
    std::fprintf(stderr, "bench_frame: comparing data folders runs on Linux only\n");
    return 2;
#else
    // Arguments for the children: everything but --data and --runs, each skipped together with its
    // value. The command built below supplies both itself, and its single folder is what keeps a
    // child from starting a comparison of its own.
    std::vector<std::string> passOn;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--data") {
            ++i;
        } else if (a == "--runs") {
            ++i;
        } else {
            passOn.push_back(a);
        }
    }
    std::vector<Row> frames, groups;
    // Finds the row by name or appends an empty one with a slot for each folder. Appending may
    // move the vector's contents, so the reference is good only until the next new row.
    auto row = [](std::vector<Row>& rows, const std::string& name, size_t folders) -> Row& {
        for (auto& r : rows)
            if (r.name == name) return r;
        rows.push_back({name, std::vector<std::vector<double>>(folders), std::vector<double>(folders),
                        std::vector<double>(folders), std::vector<std::vector<double>>(folders)});
        return rows.back();
    };
    char self[4096] = {};
    // readlink writes no terminator; the zeroed buffer and the size less one guarantee it.
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return 1;
    const size_t n = o.dataDirs.size();
    for (int round = 0; round < o.runs; ++round)
        for (size_t d = 0; d < n; ++d) {
            // One run per child: the rounds here take the place of the runs, and each round adds
            // one value per folder to the medians.
            std::string cmd = std::string("'") + self + "' --runs 1 --data '" + o.dataDirs[d] + "'";
            for (const auto& a : passOn) cmd += " " + a;
            FILE* p = popen(cmd.c_str(), "r");
            if (!p) return 1;
            char line[512];
            bool inGroups = false;
            while (std::fgets(line, sizeof line, p)) {
                std::string l = line;
                // The header of the group table starts with "group " and switches the parser over;
                // all lines before it are tried as rows of the frame table.
                if (l.rfind("group ", 0) == 0) inGroups = true;
                if (!inGroups && l.size() > 30) {
                    double ms = 0, lo, hi, xEmpty, xQuad, cpu = 0;
                    // The name takes 28 columns, so the numbers start at offset 28. Only a line
                    // that yields all six values is a row, which drops the headers and notes. The
                    // seventh column, the CPU ratio, is not read.
                    if (std::sscanf(l.c_str() + 28, "%lf %lf..%lf %lf %lf %lf", &ms, &lo, &hi, &xEmpty,
                                    &xQuad, &cpu) == 6) {
                        Row& r = row(frames, trim(l.substr(0, 28)), n);
                        r.values[d].push_back(ms);
                        r.cpu[d].push_back(cpu);
                    }
                } else if (inGroups && l.size() > 42 && l.rfind("group ", 0) != 0) {
                    double ms, share, fr, ra;
                    int tris;
                    // The numbers start after a 40-column name. The percent sign and all five
                    // values must match, so the "sum" line, with a single number, is passed over,
                    // and so are the tables printed after it.
                    if (std::sscanf(l.c_str() + 40, "%lf %lf%% %d %lf %lf", &ms, &share, &tris, &fr, &ra) == 5) {
                        // The same group whatever its texture's size (in brackets).
                        std::string name = trim(l.substr(0, 40));
                        // Cuts at the first " (", so "masai (512x512)" and "masai (256x256)" share
                        // the row "masai". A name without a bracket is kept whole, as the search
                        // then returns the largest position.
                        Row& r = row(groups, name.substr(0, name.find(" (")), n);
                        r.values[d].push_back(ms);
                        r.fragments[d] = fr;
                        r.rasterized[d] = ra;
                    }
                }
            }
            // A child that fails ends the comparison before any table is printed, since its folder
            // would lack a round.
            if (pclose(p) != 0) {
                std::fprintf(stderr, "bench_frame: the run with %s failed\n", o.dataDirs[d].c_str());
                return 1;
            }
        }
    std::printf("%d interleaved rounds, one process per folder and round; median ms per frame\n",
                o.runs);
    for (size_t d = 0; d < n; ++d) std::printf("  [%zu] %s\n", d, o.dataDirs[d].c_str());
    std::printf("(cpu ms: CPU time of all the process's threads per frame, which other load on the\n"
                "same cores stretches less than the wall clock)\n");
    std::printf("%-28s", "frame");
    for (size_t d = 0; d < n; ++d) std::printf(" %9s[%zu]", "ms", d);
    for (size_t d = 0; d < n; ++d) std::printf(" %6s[%zu]", "cpu ms", d);
    std::printf(" %8s %8s\n", "ms last", "cpu last");
    std::printf("%-28s", "");
    for (size_t d = 0; d < 2 * n; ++d) std::printf(" %9s", "");
    std::printf(" %8s %8s\n", "/ first", "/ first");
    for (auto& r : frames) {
        std::printf("%-28s", r.name.c_str());
        for (size_t d = 0; d < n; ++d) std::printf(" %12.3f", median(r.values[d]));
        for (size_t d = 0; d < n; ++d) std::printf(" %9.3f", median(r.cpu[d]));
        // Last folder over first: medians of 3.0 and 4.0 ms print 0.75, so a value below 1 means
        // the last folder is faster. Folders in between show only their own columns.
        std::printf(" %8.2f %8.2f\n", median(r.values[n - 1]) / median(r.values[0]),
                    median(r.cpu[n - 1]) / median(r.cpu[0]));
    }
    // No group rows were read unless the children were run with --groups.
    if (groups.empty()) return 0;
    std::printf("\n%-40s", "group: ms / fragments / rasterized");
    for (size_t d = 0; d < n; ++d) std::printf("   %19s[%zu]", "", d);
    std::printf("\n");
    double failed[16] = {};
    for (auto& r : groups) {
        std::printf("%-40s", r.name.c_str());
        for (size_t d = 0; d < n; ++d) {
            std::printf("   %7.3f %6.2f %6.2f", median(r.values[d]), r.fragments[d], r.rasterized[d]);
            // Rasterized less passed is the work hidden behind nearer surfaces: 1.80 and 1.20
            // screens add 0.60. The array has room for 16 folders, and the bound here and in the
            // print below keeps to it.
            if (d < 16) failed[d] += r.rasterized[d] - r.fragments[d];
        }
        std::printf("\n");
    }
    std::printf("%-40s", "failing the depth test (screens)");
    for (size_t d = 0; d < n && d < 16; ++d) std::printf("   %21.2f", failed[d]);
    std::printf("\n");
    return 0;
#endif
}

}  // namespace

// Checks the arguments, hands over to compareData when there are several folders, and otherwise
// starts the game once and times everything in that one context. Exit status 2 means bad usage, 1
// a failed start.
int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        usage();
        return 2;
    }
    // Decided before the game starts: the parent only launches children and needs no GL context.
    if (o.dataDirs.size() > 1) {
        int status = compareData(o, argc, argv);
        std::fflush(stdout);
        return status;
    }
    // The folder must be current before start-up, because veri/ is looked for by a relative path.
    if (chdir(o.dataDir.c_str()) != 0) {
        std::perror(o.dataDir.c_str());
        return 1;
    }
    if (access("veri", R_OK) != 0) {
        std::fprintf(stderr, "bench_frame: no veri/ in %s\n", o.dataDir.c_str());
        return 1;
    }
    if (!startGame(GetModuleHandleA(nullptr), 1024, 768, 32, CP1254("Kinesis 0.01"),
                   "Vantor Engine Game Maker")) {
        std::fprintf(stderr, "bench_frame: start-up failed\n");
        return 1;
    }
    // A start that succeeded does not prove that the data arrived. One texture and one mesh stand
    // for the rest; without them the frames would be cheap and the figures meaningless.
    if (!texMasa || meshMasad.groups.empty()) {
        std::fprintf(stderr, "bench_frame: the data did not load (texMasa %u, masad %zu groups)\n",
                     texMasa, meshMasad.groups.size());
        return 1;
    }
    // The renderer, the allowed CPUs and llvmpipe's thread count all sway the times, so they are
    // printed with them; a CPU count of 0 means it could not be read.
    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf("renderer: %s | %dx%d | cpus allowed: %d | LP_NUM_THREADS: %s\n",
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)), mainWindow.width,
                mainWindow.height, benchsystem::allowedCpus(), threads ? threads : "(default)");

    if (!o.only.empty()) {
        // parse let through only the three names, so whatever is neither menu nor rest is rolling.
        auto frame = o.only == "menu" ? menuGameFrame : o.only == "rest" ? restFrame : rollingFrame;
        std::printf("%s: %.3f ms per frame\n", o.only.c_str(),
                    timeFrames(frame, o.warmup, o.runs * o.frames));
        // _Exit does not flush stdio, so without this, output sent to a pipe or a file could be
        // lost.
        std::fflush(stdout);
        std::_Exit(0);
    }
    std::vector<Scenario> scenarios = {
        {"empty frame", emptyFrame, {}, {}},
        {"full-screen quad", quadFrame, {}, {}},
        {"menu", menuGameFrame, {}, {}},
        {"free play, balls at rest", restFrame, {}, {}},
        {"free play, balls rolling", rollingFrame, {}, {}},
    };
    // Runs interleave the scenarios so that drift in machine load spreads over all of them.
    for (int r = 0; r < o.runs; ++r)
        for (auto& s : scenarios) {
            s.ms.push_back(timeFrames(s.frame, o.warmup, o.frames));
            // Must follow its timeFrames call directly, before the next one overwrites the value.
            s.cpu.push_back(lastCpuMs);
        }

    // The baselines are taken by position, so the empty frame and the quad must stay first in the
    // list.
    const double empty = median(scenarios[0].ms);
    const double quad = median(scenarios[1].ms);
    const double quadCpu = median(scenarios[1].cpu);
    std::printf("%d runs of %d frames; ms per frame: median (min..max) of the runs; cpu ms = CPU\n"
                "time of all the process's threads per frame\n",
                o.runs, o.frames);
    std::printf("%-28s %8s %17s %9s %9s %9s %9s\n", "frame", "ms", "range", "x empty", "x quad",
                "cpu ms", "cpu x quad");
    for (auto& s : scenarios) {
        double m = median(s.ms);
        auto [lo, hi] = std::minmax_element(s.ms.begin(), s.ms.end());
        // A scenario at 6 ms against an empty frame of 2 ms and a quad of 4 ms prints 3.00 and
        // 1.50. compareData reads these columns back, so widths and order must agree with it.
        std::printf("%-28s %8.3f %8.3f..%-8.3f %9.2f %9.2f %9.3f %9.2f\n", s.name, m, *lo, *hi,
                    m / empty, m / quad, median(s.cpu), median(s.cpu) / quadCpu);
    }
    if (o.groups) profileGroups(o);
    std::fflush(stdout);
    // Leave without tearing down: the process exit reclaims the context.
    std::_Exit(0);
}
