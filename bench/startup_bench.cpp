// Start-up of the real game, from process start to the first presented frame, split by step.
// Each run starts the binary with the probe preloaded (it notes the landmarks and writes them
// out after the first buffer swap), then ends it. Needs a display (run under Xvfb).
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Options {
    int runs = 7;
    std::string game;
    std::string probe;
    std::string dir;
    bool verbose = false;
};

// The monotonic clock is not moved by changes to the system time. Widening the seconds before the
// multiplication keeps the product in 64 bits.
int64_t nowNs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// nanosleep wants fewer than 1000000000 nanoseconds, so 1500 ms is split into 1 s and 500000000
// ns.
void sleepMs(int ms) {
    timespec ts{ms / 1000, (ms % 1000) * 1000000L};
    nanosleep(&ts, nullptr);
}

// Landmark times since exec, and the time spent in the slow calls ("call:NAME" keys; their
// counts under "count:NAME"), all in milliseconds.
using Events = std::map<std::string, double>;

// Gives a result only once the word "done" has been read. A missing or half-written file yields
// nothing, which lets runOnce call this repeatedly while the game is still writing.
std::optional<Events> readEvents(const std::string& path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    Events events;
    std::string name;
    double ms;
    while (in >> name) {
        if (name == "done") return events;
        if (name == "call") {
            // Here name is reused for the function's own name, followed by count and time: "call
            // load 9 41.5" stores 41.5 under call:load and 9 under count:load.
            int count;
            if (!(in >> name >> count >> ms)) return std::nullopt;
            events["call:" + name] = ms;
            events["count:" + name] = count;
            continue;
        }
        if (!(in >> ms)) return std::nullopt;
        events[name] = ms;
    }
    return std::nullopt;
}

// One start of the game; the landmarks it reached, or nothing when it never presented a frame.
std::optional<Events> runOnce(const Options& o, int index) {
    // The process id and run index keep the files of parallel benchmarks and successive runs
    // apart. An old file of the same name is removed first, because its "done" would pass for this
    // run's result.
    std::string out = "/tmp/kinesis-probe-" + std::to_string(getpid()) + "-" +
                      std::to_string(index);
    unlink(out.c_str());
    std::string log = out + ".log";
    pid_t pid = fork();
    if (pid < 0) return std::nullopt;
    if (pid == 0) {
        // The child changes directory before execv, so a relative --game path is looked up from
        // o.dir. Failures leave through _exit, which does not flush the stdio buffers copied from
        // the parent.
        if (chdir(o.dir.c_str()) != 0) _exit(127);
        int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
            close(fd);
        }
        setenv("LD_PRELOAD", o.probe.c_str(), 1);
        setenv("KINESIS_PROBE_OUT", out.c_str(), 1);
        // Taken last before execv, so the fork, the directory change and the log set-up are not
        // counted as start-up time.
        setenv("KINESIS_PROBE_T0", std::to_string(nowNs()).c_str(), 1);
        char* argv[] = {const_cast<char*>(o.game.c_str()), nullptr};
        execv(o.game.c_str(), argv);
        _exit(127);
    }
    std::optional<Events> events;
    bool exited = false;
    // Polls every 2 ms for about 30 s of sleeping. The step does not blur the results, because the
    // times come from the file and not from when it is noticed.
    for (int waited = 0; waited < 30000; waited += 2) {
        if ((events = readEvents(out))) break;
        int status;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            exited = true;
            break;
        }
        sleepMs(2);
    }
    if (!exited) {
        kill(pid, SIGTERM);
        for (int i = 0; i < 250 && waitpid(pid, nullptr, WNOHANG) != pid; ++i) sleepMs(20);
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    // The log is kept only for a failed run, where it is the evidence; the event file is removed
    // either way.
    if (!events) std::fprintf(stderr, "run %d: no frame presented; game output in %s\n", index,
                              log.c_str());
    else
        unlink(log.c_str());
    unlink(out.c_str());
    return events;
}

struct Phase {
    const char* label;
    std::vector<const char*> from;  // first landmark present wins
    std::vector<const char*> to;
};

// Each phase ends on the landmarks that begin the next, so within one run that has them all the
// phases add up to swap_end. The printed medians are taken phase by phase and need not add up to
// the total.
const std::vector<Phase> phases = {
    {"exec, libraries, static objects", {}, {"main"}},
    {"window, GL context, input", {"main"}, {"first_texture"}},
    {"textures (9 JPEG files)", {"first_texture"}, {"first_mesh"}},
    {"meshes (10 files)", {"first_mesh"}, {"font_lists", "font_image"}},
    {"font, pointer textures, reset", {"font_lists", "font_image"}, {"audio_init", "music_file"}},
    {"sound (device, music, effect)", {"audio_init", "music_file"}, {"frame_clear"}},
    {"first frame (menu, finish, swap)", {"frame_clear"}, {"swap_end"}},
};

// An empty list stands for time zero, just before the exec. Otherwise the order of the names
// decides, not the earliest time: font_lists is used even if font_image is also there.
std::optional<double> landmark(const Events& e, const std::vector<const char*>& names) {
    if (names.empty()) return 0.0;
    for (const char* n : names) {
        auto it = e.find(n);
        if (it != e.end()) return it->second;
    }
    return std::nullopt;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Text that is not a number gives 0 from atoi and is raised to 1, as is a negative count.
        if (a == "--runs" && i + 1 < argc) o.runs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--game" && i + 1 < argc) o.game = argv[++i];
        else if (a == "--probe" && i + 1 < argc) o.probe = argv[++i];
        else if (a == "--dir" && i + 1 < argc) o.dir = argv[++i];
        else if (a == "--verbose") o.verbose = true;
        else {
            std::fprintf(stderr, "usage: bench_startup --game BIN --probe LIB.so --dir DATADIR "
                                 "[--runs N] [--verbose]\n");
            return 2;
        }
    }
    if (o.game.empty() || o.probe.empty() || o.dir.empty()) {
        std::fprintf(stderr, "bench_startup: --game, --probe and --dir are needed\n");
        return 2;
    }
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "bench_startup: no DISPLAY; run it under Xvfb\n");
        return 2;
    }
    std::vector<Events> runs;
    for (int i = 0; i < o.runs; ++i) {
        auto e = runOnce(o, i);
        // A failed run is left out, so the medians below may rest on fewer runs than asked for.
        if (!e) continue;
        if (o.verbose) {
            std::printf("run %d:", i);
            for (auto& [k, v] : *e) std::printf(" %s=%.1f", k.c_str(), v);
            std::printf("\n");
        }
        runs.push_back(*e);
    }
    if (runs.empty()) {
        std::fprintf(stderr, "bench_startup: no run presented a frame\n");
        return 1;
    }
    std::printf("start-up to the first presented frame, median of %zu runs (ms)\n", runs.size());
    for (const Phase& p : phases) {
        std::vector<double> v;
        for (const Events& e : runs) {
            // A run counts towards a phase only if it reached both ends. A phase that no run
            // completed prints a dash.
            auto a = landmark(e, p.from), b = landmark(e, p.to);
            if (a && b) v.push_back(*b - *a);
        }
        if (v.empty()) std::printf("  %-36s %8s\n", p.label, "-");
        else std::printf("  %-36s %8.1f\n", p.label, median(v));
    }
    std::map<std::string, std::vector<double>> calls;
    std::map<std::string, double> counts;
    for (const Events& e : runs)
        for (auto& [k, v] : e) {
            // Times are gathered from every run for the median, while the count is overwritten
            // each time and so comes from the last run that has the call. The offsets 5 and 6 are
            // the lengths of the two prefixes.
            if (k.rfind("call:", 0) == 0) calls[k.substr(5)].push_back(v);
            if (k.rfind("count:", 0) == 0) counts[k.substr(6)] = v;
        }
    if (!calls.empty()) {
        std::printf("time inside the slow calls until then (median ms, calls per run)\n");
        for (auto& [name, v] : calls)
            std::printf("  %-36s %8.1f   x%.0f\n", name.c_str(), median(v), counts[name]);
    }
    std::vector<double> total;
    for (const Events& e : runs)
        if (e.count("swap_end")) total.push_back(e.at("swap_end"));
    // lo and hi point into total, which stays unchanged because median sorts a copy.
    auto [lo, hi] = std::minmax_element(total.begin(), total.end());
    std::printf("  %-36s %8.1f   (min %.1f, max %.1f)\n", "total", median(total), *lo, *hi);
    return 0;
}
