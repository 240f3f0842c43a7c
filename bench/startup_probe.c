/* Preloaded into the real game by bench_startup: notes the monotonic time of the first call
 * of each start-up landmark (main, window, first file of each asset kind, font lists, audio,
 * first clear, first buffer swap) and writes them to $KINESIS_PROBE_OUT once the first frame
 * is presented. Times are milliseconds since $KINESIS_PROBE_T0 (ns, taken before exec). */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdatomic.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include "data/data_files.h"

/* Puts hooks in front of functions from libc, SDL, SDL_mixer, libopenmpt, libjpeg, GLU and GL,
   each passing the call on to the real function found with dlsym. Some hooks call mark to keep the
   first time of a landmark, and some bracket the real call with nowNs and spent to add up its
   duration. The results sit in shared atomic arrays indexed by the two enums, so hooks on
   different threads can update them without a lock. The first SDL_GL_SwapWindow ends the
   measurement by calling report, which stops the sums and writes the file. */
enum {
    EV_MAIN,
    EV_SDL_INIT,
    EV_WINDOW,
    EV_CONTEXT,
    EV_TEXTURES,
    EV_MESHES,
    EV_FONT_LISTS,
    EV_FONT_IMAGE,
    EV_AUDIO,
    EV_MUSIC_FILE,
    EV_EFFECT_FILE,
    EV_FRAME_CLEAR,
    EV_SWAP_BEGIN,
    EV_SWAP_END,
    EV_COUNT
};

/* Indexed by the EV_ values, so the order has to follow that enum. A landmark added without a name
   would leave a null pointer here for report to print. */
static const char* const eventNames[EV_COUNT] = {
    "main",        "sdl_init",   "window",      "gl_context",  "first_texture",
    "first_mesh",  "font_lists", "font_image",  "audio_init",  "music_file",
    "effect_file", "frame_clear", "swap_begin", "swap_end",
};

/* Monotonic nanoseconds of the first occurrence. 0 means not reached yet, which is what static
   storage starts with, and report leaves such landmarks out. */
static _Atomic int64_t eventTime[EV_COUNT];
/* Becomes 1 as soon as report starts: one caller gets to write the results, and spent ignores
   calls that end later. */
static atomic_int reported;

/* Time spent inside the slow calls of start-up, summed per function until the first frame. */
enum {
    CALL_VIDEO_INIT,
    CALL_CREATE_WINDOW,
    CALL_DESTROY_WINDOW,
    CALL_SHOW_WINDOW,
    CALL_FULLSCREEN,
    CALL_GL_CONTEXT,
    CALL_JPEG_SCANLINES,
    CALL_MIPMAPS,
    CALL_AUDIO_INIT,
    CALL_AUDIO_QUIT,
    CALL_OPEN_AUDIO,
    CALL_MODULE_LOAD,
    CALL_MODULE_DURATION,
    CALL_LOAD_WAV,
    /* Sizes the three arrays below, so a new call goes above it, with its label at the same place
       in callNames. */
    CALL_COUNT
};

/* Labels for the output, not always the full symbol: openmpt_module_create stands for
   openmpt_module_create_from_memory2. None holds a space, so a call line splits into four fields. */
static const char* const callNames[CALL_COUNT] = {
    "SDL_InitSubSystem(video)", "SDL_CreateWindow", "SDL_DestroyWindow", "SDL_ShowWindow",
    "SDL_SetWindowFullscreen",  "SDL_GL_CreateContext", "jpeg_read_scanlines",
    "gluBuild2DMipmaps",        "SDL_InitSubSystem(audio)", "SDL_QuitSubSystem(audio)",
    "Mix_OpenAudio",
    "openmpt_module_create",    "openmpt_get_duration", "Mix_LoadWAV_RW",
};

/* Summed nanoseconds per CALL_ value; callCount holds how many calls went into each sum. */
static _Atomic int64_t callNs[CALL_COUNT];
static atomic_int callCount[CALL_COUNT];

/* The monotonic clock does not jump when the wall clock is set, so differences between two
   readings hold. The seconds are widened before the multiplication: 2 s and 5 ns give 2000000005. */
static int64_t nowNs(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (int64_t)ts.tv_sec * 1000000000 + ts.tv_nsec;
}

/* The exchange succeeds only while the entry is still 0, so the first time wins even when two
   threads arrive together. Later calls change nothing. */
static void mark(int ev) {
    int64_t expected = 0;
    atomic_compare_exchange_strong(&eventTime[ev], &expected, nowNs());
}

static int seen(int ev) { return atomic_load(&eventTime[ev]) != 0; }

/* start is a nowNs value taken just before the real call. Calls that finish after report has begun
   are dropped, which keeps the work of later frames out of the sums. */
static void spent(int call, int64_t start) {
    if (atomic_load(&reported)) return;
    atomic_fetch_add(&callNs[call], nowNs() - start);
    atomic_fetch_add(&callCount[call], 1);
}

/* Which landmark the opening of each file of the data file list is. */
#define TEXTURE(name, extension, variable, writer) {DATA_PATH(name, extension, variable, writer), EV_TEXTURES},
#define MESH(name, extension, variable, writer) {DATA_PATH(name, extension, variable, writer), EV_MESHES},
#define FONT(name, extension, variable, writer) {DATA_PATH(name, extension, variable, writer), EV_FONT_IMAGE},
#define MUSIC(name, extension, variable, writer) {DATA_PATH(name, extension, variable, writer), EV_MUSIC_FILE},
#define EFFECT(name, extension, variable, writer) {DATA_PATH(name, extension, variable, writer), EV_EFFECT_FILE},
/* Expanding the shared lists with the wrappers above means a file added to one of them is
   recognised here without an edit. Several files can share an event; the first one opened sets its
   time. */
static const struct {
    const char* path;
    int event;
} dataFiles[] = {DATA_TEXTURES(TEXTURE) DATA_MESHES(MESH) DATA_FONT(FONT) DATA_MUSIC(MUSIC)
                     DATA_HIT_SOUND(EFFECT)};

static void notePath(const char* path) {
    if (!path) return;
    /* The directory may stand anywhere in the path, so relative and absolute paths both match. The
       comparison runs from there to the end and is exact, so the table's paths have to begin with
       DATA_DIRECTORY. */
    const char* v = strstr(path, DATA_DIRECTORY);
    if (!v) return;
    for (size_t i = 0; i < sizeof dataFiles / sizeof dataFiles[0]; ++i)
        if (!strcmp(v, dataFiles[i].path)) mark(dataFiles[i].event);
}

/* The exchange returns 0 to one caller only, and a second call leaves at once. If either
   environment variable is missing nothing is written, but reported stays set and spent has stopped
   counting. */
static void report(void) {
    if (atomic_exchange(&reported, 1)) return;
    const char* out = getenv("KINESIS_PROBE_OUT");
    const char* t0s = getenv("KINESIS_PROBE_T0");
    if (!out || !t0s) return;
    /* The start value must come from the same monotonic clock as nowNs. With 5000000000 here, a
       landmark at 5012345678 is printed as 12.346. */
    int64_t t0 = strtoll(t0s, NULL, 10);
    /* The 28 possible lines and the closing one stay far below this size. snprintf returns the
       length it wanted to write, so len is only valid as an offset while everything fits. */
    char buf[4096];
    int len = 0;
    for (int i = 0; i < EV_COUNT; ++i) {
        int64_t t = atomic_load(&eventTime[i]);
        if (!t) continue;
        len += snprintf(buf + len, sizeof buf - len, "%s %.3f\n", eventNames[i], (t - t0) / 1e6);
    }
    for (int i = 0; i < CALL_COUNT; ++i) {
        int n = atomic_load(&callCount[i]);
        if (!n) continue;
        len += snprintf(buf + len, sizeof buf - len, "call %s %d %.3f\n", callNames[i], n,
                        atomic_load(&callNs[i]) / 1e6);
    }
    /* Comes last, so a file that contains it also contains all the results. */
    len += snprintf(buf + len, sizeof buf - len, "done\n");
    /* Written with raw system calls so that our own open hooks stay out of it. */
    char tmp[4096];
    /* The text goes to a side file first, and the rename puts it in place in one step, so a
       process waiting for the output name does not see half a file. A failed or short write leaves
       that name untouched. */
    snprintf(tmp, sizeof tmp, "%s.part", out);
    int fd = (int)syscall(SYS_openat, AT_FDCWD, tmp, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    if (write(fd, buf, len) != len) {
        close(fd);
        return;
    }
    close(fd);
    rename(tmp, out);
}

/* ---- process entry ---- */

typedef int (*MainFn)(int, char**, char**);
/* Kept in a static because probeMain must have main's signature and has no parameter to carry it. */
static MainFn realMain;

/* Runs in place of main, after the constructors of the program's static objects, so their time
   falls before this landmark. */
static int probeMain(int argc, char** argv, char** envp) {
    mark(EV_MAIN);
    return realMain(argc, argv, envp);
}

/* The C runtime's entry code calls this with the address of main. Handing probeMain to the real
   function instead is what gets the first landmark in before main's own code. */
int __libc_start_main(MainFn main, int argc, char** argv, void (*init)(void),
                      void (*fini)(void), void (*rtldFini)(void), void* stackEnd) {
    typedef int (*StartFn)(MainFn, int, char**, void (*)(void), void (*)(void), void (*)(void),
                           void*);
    /* RTLD_NEXT looks past this library to the next definition of the name; an ordinary call by
       name would come back to this hook. The other hooks keep the pointer in a static, but this
       one runs once. */
    StartFn real = (StartFn)dlsym(RTLD_NEXT, "__libc_start_main");
    /* Has to be stored before the real function is called, because that call runs probeMain and
       does not return here. */
    realMain = main;
    return real(probeMain, argc, argv, init, fini, rtldFini, stackEnd);
}

/* ---- files ---- */

/* Each hook notes the path and passes the call on unchanged. */
#define FOPEN_HOOK(name)                                                                \
    FILE* name(const char* path, const char* mode) {                                   \
        static FILE* (*real)(const char*, const char*);                                \
        if (!real) real = (FILE * (*)(const char*, const char*)) dlsym(RTLD_NEXT, #name); \
        notePath(path);                                                                 \
        return real(path, mode);                                                        \
    }
/* The macro's argument is both the hook's name and the symbol looked up. glibc exports both
   spellings, and code built for large files calls the 64 one. */
FOPEN_HOOK(fopen)
FOPEN_HOOK(fopen64)

static mode_t modeArgument(int flags, va_list ap) {
    return (flags & (O_CREAT | O_TMPFILE)) ? va_arg(ap, mode_t) : 0;
}

#define OPEN_HOOK(name)                                                           \
    int name(const char* path, int flags, ...) {                                  \
        static int (*real)(const char*, int, ...);                                \
        if (!real) real = (int (*)(const char*, int, ...))dlsym(RTLD_NEXT, #name); \
        va_list ap;                                                               \
        va_start(ap, flags);                                                      \
        mode_t mode = modeArgument(flags, ap);                                    \
        va_end(ap);                                                               \
        notePath(path);                                                           \
        return real(path, flags, mode);                                           \
    }
/* The real function gets a mode argument in either case; it ignores the value when the flags
   cannot create a file. */
OPEN_HOOK(open)
OPEN_HOOK(open64)

int openat(int dir, const char* path, int flags, ...) {
    static int (*real)(int, const char*, int, ...);
    if (!real) real = (int (*)(int, const char*, int, ...))dlsym(RTLD_NEXT, "openat");
    va_list ap;
    va_start(ap, flags);
    mode_t mode = modeArgument(flags, ap);
    va_end(ap);
    /* Only the path is examined, not dir, so a name given relative to an open data directory is
       not recognised. */
    notePath(path);
    return real(dir, path, flags, mode);
}

/* ---- SDL (declared here: the probe needs no SDL headers) ---- */

typedef struct SDL_Window SDL_Window;
/* These must equal SDL's own flag bits, since the hooks test them against the flags the game
   passes. */
enum { PROBE_SDL_INIT_AUDIO = 0x10, PROBE_SDL_INIT_VIDEO = 0x20 };

/* Sets landmarks only; time spent in this call is not added to any sum. */
int SDL_Init(uint32_t flags) {
    static int (*real)(uint32_t);
    if (!real) real = (int (*)(uint32_t))dlsym(RTLD_NEXT, "SDL_Init");
    mark(EV_SDL_INIT);
    if (flags & PROBE_SDL_INIT_AUDIO) mark(EV_AUDIO);
    return real(flags);
}

/* The landmark for SDL goes to whichever of SDL_Init and this function is called first. */
int SDL_InitSubSystem(uint32_t flags) {
    static int (*real)(uint32_t);
    if (!real) real = (int (*)(uint32_t))dlsym(RTLD_NEXT, "SDL_InitSubSystem");
    mark(EV_SDL_INIT);
    if (flags & PROBE_SDL_INIT_AUDIO) mark(EV_AUDIO);
    int64_t start = nowNs();
    int r = real(flags);
    /* One call may start both subsystems. With flags 0x30 the same duration goes into both sums,
       so they cannot simply be added together. */
    if (flags & PROBE_SDL_INIT_AUDIO) spent(CALL_AUDIO_INIT, start);
    if (flags & PROBE_SDL_INIT_VIDEO) spent(CALL_VIDEO_INIT, start);
    return r;
}

void SDL_QuitSubSystem(uint32_t flags) {
    static void (*real)(uint32_t);
    if (!real) real = (void (*)(uint32_t))dlsym(RTLD_NEXT, "SDL_QuitSubSystem");
    int64_t start = nowNs();
    real(flags);
    /* Only shutting down audio is recorded; other subsystems pass through uncounted. */
    if (flags & PROBE_SDL_INIT_AUDIO) spent(CALL_AUDIO_QUIT, start);
}

SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h, uint32_t flags) {
    static SDL_Window* (*real)(const char*, int, int, int, int, uint32_t);
    if (!real)
        real = (SDL_Window * (*)(const char*, int, int, int, int, uint32_t))
            dlsym(RTLD_NEXT, "SDL_CreateWindow");
    /* Taken before the real call, so the landmark is the start of the window's creation. Another
       window later adds to the sum and count but leaves the landmark alone. */
    mark(EV_WINDOW);
    int64_t start = nowNs();
    SDL_Window* r = real(title, x, y, w, h, flags);
    spent(CALL_CREATE_WINDOW, start);
    return r;
}

void SDL_DestroyWindow(SDL_Window* window) {
    static void (*real)(SDL_Window*);
    if (!real) real = (void (*)(SDL_Window*))dlsym(RTLD_NEXT, "SDL_DestroyWindow");
    int64_t start = nowNs();
    real(window);
    spent(CALL_DESTROY_WINDOW, start);
}

void SDL_ShowWindow(SDL_Window* window) {
    static void (*real)(SDL_Window*);
    if (!real) real = (void (*)(SDL_Window*))dlsym(RTLD_NEXT, "SDL_ShowWindow");
    int64_t start = nowNs();
    real(window);
    spent(CALL_SHOW_WINDOW, start);
}

int SDL_SetWindowFullscreen(SDL_Window* window, uint32_t flags) {
    static int (*real)(SDL_Window*, uint32_t);
    if (!real) real = (int (*)(SDL_Window*, uint32_t))dlsym(RTLD_NEXT, "SDL_SetWindowFullscreen");
    int64_t start = nowNs();
    int r = real(window, flags);
    spent(CALL_FULLSCREEN, start);
    return r;
}

void* SDL_GL_CreateContext(SDL_Window* window) {
    static void* (*real)(SDL_Window*);
    if (!real) real = (void* (*)(SDL_Window*))dlsym(RTLD_NEXT, "SDL_GL_CreateContext");
    mark(EV_CONTEXT);
    int64_t start = nowNs();
    void* r = real(window);
    spent(CALL_GL_CONTEXT, start);
    return r;
}

int Mix_OpenAudio(int frequency, uint16_t format, int channels, int chunk) {
    static int (*real)(int, uint16_t, int, int);
    if (!real) real = (int (*)(int, uint16_t, int, int))dlsym(RTLD_NEXT, "Mix_OpenAudio");
    /* Shared with the SDL audio hooks, so the landmark is the earliest of them; glClear also
       relies on it. */
    mark(EV_AUDIO);
    int64_t start = nowNs();
    int r = real(frequency, format, channels, chunk);
    spent(CALL_OPEN_AUDIO, start);
    return r;
}

/* Left incomplete because the hook only hands the pointer on. */
typedef struct SDL_RWops SDL_RWops;
void* Mix_LoadWAV_RW(SDL_RWops* src, int freesrc) {
    static void* (*real)(SDL_RWops*, int);
    if (!real) real = (void* (*)(SDL_RWops*, int))dlsym(RTLD_NEXT, "Mix_LoadWAV_RW");
    int64_t start = nowNs();
    void* r = real(src, freesrc);
    spent(CALL_LOAD_WAV, start);
    return r;
}

/* ---- libopenmpt ---- */

typedef void* (*ModuleCreateFn)(const void*, size_t, void*, void*, void*, void*, int*,
                                const char**, const void*);
/* The pointer parameters are plain void pointers because they are passed through unread, but their
   number and order must match the library's function. */
void* openmpt_module_create_from_memory2(const void* data, size_t size, void* log, void* logUser,
                                         void* err, void* errUser, int* error,
                                         const char** message, const void* ctls) {
    static ModuleCreateFn real;
    if (!real) real = (ModuleCreateFn)dlsym(RTLD_NEXT, "openmpt_module_create_from_memory2");
    int64_t start = nowNs();
    void* r = real(data, size, log, logUser, err, errUser, error, message, ctls);
    spent(CALL_MODULE_LOAD, start);
    return r;
}

/* The return type has to be double here and in the pointer, because floating-point results come
   back differently from integers or pointers. */
double openmpt_module_get_duration_seconds(void* module) {
    static double (*real)(void*);
    if (!real) real = (double (*)(void*))dlsym(RTLD_NEXT, "openmpt_module_get_duration_seconds");
    int64_t start = nowNs();
    double r = real(module);
    spent(CALL_MODULE_DURATION, start);
    return r;
}

/* ---- libjpeg and GLU ---- */

unsigned int jpeg_read_scanlines(void* info, unsigned char** lines, unsigned int maxLines) {
    static unsigned int (*real)(void*, unsigned char**, unsigned int);
    if (!real)
        real = (unsigned int (*)(void*, unsigned char**, unsigned int))dlsym(RTLD_NEXT,
                                                                             "jpeg_read_scanlines");
    /* The clock is read twice per call, and a decoder may call this for every row, so the sum
       includes a little of the probe's own cost. */
    int64_t start = nowNs();
    unsigned int r = real(info, lines, maxLines);
    spent(CALL_JPEG_SCANLINES, start);
    return r;
}

int gluBuild2DMipmaps(unsigned int target, int internalFormat, int width, int height,
                      unsigned int format, unsigned int type, const void* data) {
    static int (*real)(unsigned int, int, int, int, unsigned int, unsigned int, const void*);
    if (!real)
        real = (int (*)(unsigned int, int, int, int, unsigned int, unsigned int, const void*))
            dlsym(RTLD_NEXT, "gluBuild2DMipmaps");
    int64_t start = nowNs();
    int r = real(target, internalFormat, width, height, format, type, data);
    spent(CALL_MIPMAPS, start);
    return r;
}

int Mix_OpenAudioDevice(int frequency, uint16_t format, int channels, int chunk,
                        const char* device, int changes) {
    static int (*real)(int, uint16_t, int, int, const char*, int);
    if (!real)
        real = (int (*)(int, uint16_t, int, int, const char*, int))dlsym(RTLD_NEXT,
                                                                        "Mix_OpenAudioDevice");
    /* Sets the landmark only; CALL_OPEN_AUDIO counts Mix_OpenAudio alone. */
    mark(EV_AUDIO);
    return real(frequency, format, channels, chunk, device, changes);
}

void SDL_GL_SwapWindow(SDL_Window* window) {
    static void (*real)(SDL_Window*);
    if (!real) real = (void (*)(SDL_Window*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    /* Decided once before the swap, so the begin and end marks belong to the same call. From the
       second swap on, the hook only does this check and passes the call along. */
    int first = !seen(EV_SWAP_END);
    if (first) mark(EV_SWAP_BEGIN);
    real(window);
    if (first) {
        mark(EV_SWAP_END);
        report();
    }
}

/* ---- GL ---- */

typedef unsigned int GLbitfield_;
typedef int GLsizei_;

/* The first list allocation counts, whoever asks for it; BitmapFont::build makes one for its 256
   glyphs. */
unsigned int glGenLists(GLsizei_ range) {
    static unsigned int (*real)(GLsizei_);
    if (!real) real = (unsigned int (*)(GLsizei_))dlsym(RTLD_NEXT, "glGenLists");
    mark(EV_FONT_LISTS);
    return real(range);
}

/* Clears made before any audio landmark are passed on unmarked, so a clear during window set-up is
   not taken for a frame. */
void glClear(GLbitfield_ mask) {
    static void (*real)(GLbitfield_);
    if (!real) real = (void (*)(GLbitfield_))dlsym(RTLD_NEXT, "glClear");
    /* The first clear after the sound is up starts the first frame. */
    if (seen(EV_AUDIO) || seen(EV_MUSIC_FILE)) mark(EV_FRAME_CLEAR);
    real(mask);
}
