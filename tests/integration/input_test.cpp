// The input system on the real backend under a private Xvfb server: X input events made
// with xdotool must reach the key states, the mouse delta and the mouse position.
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "input/input_system.h"
#include "support/xvfb_environment.h"
#include "os/dinput.h"

extern char** environ;

namespace {

// The private server of the shared environment, with SDL held to its X11 driver.
class XvfbEnvironment : public testsupport::XvfbEnvironment {
public:
    void SetUp() override {
        testsupport::XvfbEnvironment::SetUp();
        if (std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "x11", 1);
    }
};

const auto* environment = ::testing::AddGlobalTestEnvironment(new XvfbEnvironment);

int xdotool(const std::string& args) { return std::system(("xdotool " + args + " >/dev/null 2>&1").c_str()); }

struct RealInput : ::testing::Test {
    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "no private Xvfb";
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // Connecting can fail for a moment while the server is still closing earlier clients.
        int attempts = 0;
        while (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 && ++attempts < 50) SDL_Delay(20);
        ASSERT_LT(attempts, 50) << SDL_GetError();
        ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
        // The pointer starts where the test puts it, away from the window's edges.
        xdotool("mousemove 300 200");
        window = SDL_CreateWindow("input test", 0, 0, 1024, 768, SDL_WINDOW_SHOWN | SDL_WINDOW_BORDERLESS);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        ASSERT_TRUE(focus()) << "the window never got the keyboard focus";
        beforeInit();
        input = std::make_unique<InputSystem>();
        // Any non-null handle: the cooperative level only needs one.
        ASSERT_EQ(input->init(nullptr, reinterpret_cast<HWND>(uintptr_t{1})), 0);
        input->setMouseRect(0, 0, 1024 - 10, 768 - 5);
        settle();
    }

    // Lets the server finish what the start-up set going (focus, pointer grab) before the
    // test sends its own events.
    void settle() {
        for (int i = 0; i < 20; ++i) {
            SDL_PumpEvents();
            SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
            pollOnce();
        }
    }

    virtual void beforeInit() {}

    void TearDown() override {
        input.reset();
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // No window manager runs, so the test hands the focus over itself.
    bool focus() {
        SDL_RaiseWindow(window);
        SDL_SetWindowInputFocus(window);
        return waitFor([&] { return SDL_GetKeyboardFocus() == window; });
    }

    // Pumps (and polls, once the system exists) until `done` holds, for up to 30 seconds
    // (a loaded machine can be that slow to deliver the X events).
    bool waitFor(const std::function<bool()>& done) {
        for (int i = 0; i < 3000; ++i) {
            SDL_PumpEvents();
            SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
            if (input) lastPoll = input->poll();
            if (done()) return true;
            SDL_Delay(10);
        }
        return false;
    }

    void pollOnce() {
        SDL_Delay(20);
        lastPoll = input->poll();
    }

    int state(int code) { return input->getKeyState(static_cast<uint16_t>(code)); }

    SDL_Window* window = nullptr;
    std::unique_ptr<InputSystem> input;
    HRESULT lastPoll = 0;
};

TEST_F(RealInput, DevicesAreSetUpWithoutAJoystick) {
    EXPECT_NE(input->keyboardDevice, nullptr);
    EXPECT_NE(input->mouseDevice, nullptr);
    EXPECT_EQ(input->mouseAcquired, 1);
    EXPECT_EQ(input->scanToKey[DIK_A], 'a');
    EXPECT_EQ(input->poll(), 0);
}

TEST_F(RealInput, KeyPressesGoThroughTheStates) {
    struct Case {
        const char* key;
        int code;
    };
    const Case cases[] = {{"a", 'a'},
                          {"Escape", KEY_ESC},
                          {"F12", KEY_F12},
                          {"Delete", KEY_DEL},
                          {"Right", KEY_RIGHT_ARROW},
                          {"KP_Enter", KEY_NUM_ENTER},
                          {"Return", KEY_ENTER},
                          {"space", KEY_SPACE},
                          {"bracketleft", '['},
                          {"minus", '-'},
                          {"grave", '`'},
                          {"Control_R", KEY_RIGHT_CTRL},
                          {"Alt_L", KEY_LEFT_ALT},
                          {"KP_Subtract", KEY_NUM_MINUS},
                          {"Print", KEY_PRINT_SCRN}};
    for (const Case& c : cases) {
        ASSERT_EQ(xdotool(std::string("keydown ") + c.key), 0);
        ASSERT_TRUE(waitFor([&] { return state(c.code) != 0; })) << c.key;
        EXPECT_EQ(state(c.code), KEY_STATE_PRESSED) << c.key;
        pollOnce();
        EXPECT_EQ(state(c.code), KEY_STATE_HELD) << c.key;
        ASSERT_EQ(xdotool(std::string("keyup ") + c.key), 0);
        ASSERT_TRUE(waitFor([&] { return state(c.code) != KEY_STATE_HELD; })) << c.key;
        EXPECT_EQ(state(c.code), KEY_STATE_RELEASED) << c.key;
        pollOnce();
        EXPECT_EQ(state(c.code), KEY_STATE_IDLE) << c.key;
    }
}

TEST_F(RealInput, KeysWithoutACodeChangeNothing) {
    uint8_t before[KEY_CODE_COUNT];
    std::memcpy(before, input->keyState, sizeof(before));
    for (const char* key : {"Super_L", "Super_R", "Menu", "Pause"}) {
        ASSERT_EQ(xdotool(std::string("keydown ") + key), 0);
        for (int i = 0; i < 5; ++i) pollOnce();
        xdotool(std::string("keyup ") + key);
        for (int i = 0; i < 5; ++i) pollOnce();
        EXPECT_EQ(std::memcmp(before, input->keyState, sizeof(before)), 0) << key;
    }
    // The same polls do see a key that has a code (pressed, or held once a poll has passed).
    ASSERT_EQ(xdotool("keydown z"), 0);
    EXPECT_TRUE(waitFor([&] { return state('z') != 0; }));
    xdotool("keyup z");
}

TEST_F(RealInput, ShiftAndTwoGiveTheirOwnCodes) {
    ASSERT_EQ(xdotool("keydown shift keydown 2"), 0);
    ASSERT_TRUE(waitFor([&] { return state('2') != 0 && state(KEY_LEFT_SHIFT) != 0; }));
    EXPECT_EQ(state('@'), 0);
    xdotool("keyup 2 keyup shift");
    ASSERT_TRUE(waitFor([&] { return state('2') == 0 && state(KEY_LEFT_SHIFT) == 0; }));
}

TEST_F(RealInput, PointerStartsAtTheCursorAndFollowsRelativeMotion) {
    // The position taken at start-up is the screen cursor's.
    InputSystem fresh;
    xdotool("mousemove 300 200");
    POINT cursor{};
    ASSERT_TRUE(GetCursorPos(&cursor));
    EXPECT_EQ(cursor.x, 300);
    EXPECT_EQ(cursor.y, 200);

    int32_t x0 = 0, y0 = 0;
    input->getMousePosition(x0, y0);
    int32_t travelX = input->mouseTravelX, travelY = input->mouseTravelY;
    ASSERT_EQ(xdotool("mousemove_relative -- 40 0"), 0);
    ASSERT_TRUE(waitFor([&] { return input->mouseTravelX != travelX; }));
    int32_t dx = 0, dy = 0;
    input->getMouseDelta(dx, dy);
    EXPECT_GT(dx, 0);
    EXPECT_EQ(dy, 0);
    // Let the rest of the motion arrive, then check where the pointer went.
    for (int i = 0; i < 10; ++i) pollOnce();
    int32_t x1 = 0, y1 = 0;
    input->getMousePosition(x1, y1);
    EXPECT_GE(input->mouseTravelX - travelX, 40);  // accelerated, never less than the counts
    EXPECT_EQ(input->mouseTravelY, travelY);
    EXPECT_EQ(x1 - x0, input->mouseTravelX - travelX);
    EXPECT_EQ(y1, y0);

    ASSERT_EQ(xdotool("mousemove_relative -- 0 -25"), 0);
    ASSERT_TRUE(waitFor([&] { return input->mouseTravelY != travelY; }));
    input->getMouseDelta(dx, dy);
    EXPECT_LT(dy, 0);
}

TEST_F(RealInput, PointerStaysInsideTheRectangle) {
    for (int i = 0; i < 30; ++i) xdotool("mousemove_relative -- 200 200");
    // Polled until the pointer has come to rest in the corner (or the wait ends): a loaded
    // machine delivers the motion late.
    int32_t x = 0, y = 0;
    waitFor([&] {
        input->getMousePosition(x, y);
        return x == 1024 - 11 && y == 768 - 6;
    });
    for (int i = 0; i < 5; ++i) pollOnce();  // and it stays there
    input->getMousePosition(x, y);
    EXPECT_EQ(x, 1024 - 11);
    EXPECT_EQ(y, 768 - 6);
}

TEST_F(RealInput, MouseButtonsAndWheel) {
    struct Case {
        int button;
        int code;
    };
    for (const Case& c : {Case{1, KEY_MOUSE_LEFT}, Case{3, KEY_MOUSE_RIGHT}, Case{2, KEY_MOUSE_MIDDLE}}) {
        ASSERT_EQ(xdotool("mousedown " + std::to_string(c.button)), 0);
        ASSERT_TRUE(waitFor([&] { return state(c.code) != 0; })) << c.button;
        EXPECT_EQ(state(c.code), KEY_STATE_PRESSED);
        pollOnce();
        EXPECT_EQ(state(c.code), KEY_STATE_HELD);
        ASSERT_EQ(xdotool("mouseup " + std::to_string(c.button)), 0);
        ASSERT_TRUE(waitFor([&] { return state(c.code) == KEY_STATE_RELEASED; })) << c.button;
    }
    ASSERT_EQ(xdotool("click 4"), 0);
    ASSERT_TRUE(waitFor([&] { return input->wheelUp == 1; }));
    EXPECT_EQ(input->wheelUpSteps, 1);
    ASSERT_EQ(xdotool("click 5"), 0);
    ASSERT_TRUE(waitFor([&] { return input->wheelDown == 1; }));
    EXPECT_EQ(input->wheelDownSteps, 1);
    EXPECT_EQ(input->wheelUp, 0);
}

TEST_F(RealInput, BackgroundStopsTheReadsUntilTheWindowIsBack) {
    ASSERT_EQ(xdotool("keydown w"), 0);
    ASSERT_TRUE(waitFor([&] { return state('w') == KEY_STATE_HELD; }));
    // Focus to the root window: our window is no longer in front.
    ASSERT_EQ(std::system("xdotool windowfocus $(xwininfo -root | awk '/Window id/ {print $4}') "
                          ">/dev/null 2>&1"),
              0);
    ASSERT_TRUE(waitFor([&] { return SDL_GetKeyboardFocus() == nullptr; }));
    pollOnce();
    EXPECT_LT(lastPoll, 0);
    EXPECT_EQ(state('w'), KEY_STATE_HELD);  // nothing moves while in the background
    EXPECT_EQ(input->mouseAcquired, 1);
    xdotool("keyup w");

    ASSERT_TRUE(focus());
    ASSERT_TRUE(waitFor([&] { return lastPoll == 0; }));
    ASSERT_EQ(xdotool("keydown e"), 0);
    EXPECT_TRUE(waitFor([&] { return state('e') == KEY_STATE_PRESSED; }));
    xdotool("keyup e");
    EXPECT_TRUE(waitFor([&] { return state('e') == KEY_STATE_RELEASED; }));
    EXPECT_EQ(state('w'), 0);
}

// Another program's window, for as long as the object lives.
struct OtherWindow {
    OtherWindow() {
        const char* argv[] = {"xmessage", "-geometry", "400x200+300+250", "another program", nullptr};
        if (posix_spawnp(&pid, "xmessage", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
            pid = -1;
        FILE* search = popen("xdotool search --sync --onlyvisible --name '^xmessage$' 2>/dev/null", "r");
        char line[64] = {};
        if (search && std::fgets(line, sizeof line, search)) id = std::strtoul(line, nullptr, 10);
        if (search) pclose(search);
    }
    ~OtherWindow() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    pid_t pid = -1;
    unsigned long id = 0;
};

// A button and a key held in our window and let go over another program's window, which had
// the focus then: when our window is back in front they read as up, as the devices are, and
// stay so until pressed again.
TEST_F(RealInput, ButtonAndKeyLetGoInAnotherWindowAreUpWhenTheFocusIsBack) {
    OtherWindow other;
    ASSERT_NE(other.id, 0u) << "the other window did not appear";
    ASSERT_TRUE(focus());
    ASSERT_TRUE(waitFor([&] { return lastPoll == 0; }));
    ASSERT_EQ(xdotool("mousedown 3 keydown w"), 0);
    ASSERT_TRUE(waitFor([&] { return state(KEY_MOUSE_RIGHT) == KEY_STATE_HELD && state('w') == KEY_STATE_HELD; }));

    const std::string id = std::to_string(other.id);
    ASSERT_EQ(xdotool("windowraise " + id + " windowfocus --sync " + id), 0);
    ASSERT_TRUE(waitFor([&] { return SDL_GetKeyboardFocus() == nullptr; }));
    ASSERT_EQ(xdotool("mousemove 500 350 sleep 0.1 mouseup 3 keyup w"), 0);
    for (int i = 0; i < 5; ++i) pollOnce();

    ASSERT_TRUE(focus());
    ASSERT_TRUE(waitFor([&] { return lastPoll == 0; }));
    for (int i = 0; i < 10; ++i) {
        pollOnce();
        EXPECT_EQ(state(KEY_MOUSE_RIGHT), KEY_STATE_IDLE) << "poll " << i;
        EXPECT_EQ(state('w'), KEY_STATE_IDLE) << "poll " << i;
    }
    // A fresh press is seen as one.
    ASSERT_EQ(xdotool("mousedown 3"), 0);
    EXPECT_TRUE(waitFor([&] { return state(KEY_MOUSE_RIGHT) == KEY_STATE_PRESSED; }));
    xdotool("mouseup 3");
    EXPECT_TRUE(waitFor([&] { return state(KEY_MOUSE_RIGHT) == KEY_STATE_RELEASED; }));
}

// Without a display to read from the system must still start, poll and shut down.
TEST(RealInputWithoutDisplay, StartsPollsAndStopsWithNothingToRead) {
    std::string display = getenv("DISPLAY") ? getenv("DISPLAY") : "";
    unsetenv("DISPLAY");
    struct Case {
        const char* driver;
        HRESULT init;
    };
    // A driver that draws nowhere has no focus to give; one that does not exist gives no video.
    for (const Case& c : {Case{"offscreen", 0}, Case{"no-such-driver", DIERR_NOTINITIALIZED}}) {
        setenv("SDL_VIDEODRIVER", c.driver, 1);
        auto input = std::make_unique<InputSystem>();
        EXPECT_EQ(input->init(nullptr, reinterpret_cast<HWND>(uintptr_t{1})), c.init) << c.driver;
        for (int i = 0; i < 3; ++i) EXPECT_LE(input->poll(), 0) << c.driver;
        EXPECT_EQ(input->getKeyState(KEY_ESC), 0);
        input.reset();
        EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << c.driver;
    }
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("DISPLAY", display.c_str(), 1);
}

// SDL's virtual joystick stands in for a real one.
struct RealJoystick : RealInput {
    void beforeInit() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
        int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 12, 0);
        ASSERT_GE(index, 0) << SDL_GetError();
        virtualIndex = index;
        stick = SDL_JoystickOpen(index);
        ASSERT_NE(stick, nullptr) << SDL_GetError();
    }

    void TearDown() override {
        input.reset();
        if (stick) SDL_JoystickClose(stick);
        if (virtualIndex >= 0 && SDL_JoystickIsVirtual(virtualIndex)) SDL_JoystickDetachVirtual(virtualIndex);
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        RealInput::TearDown();
    }

    void setAxes(Sint16 x, Sint16 y) {
        SDL_JoystickSetVirtualAxis(stick, 0, x);
        SDL_JoystickSetVirtualAxis(stick, 1, y);
    }

    SDL_Joystick* stick = nullptr;
    int virtualIndex = -1;
};

TEST_F(RealJoystick, AxesComeThroughTheRangeAndDeadZone) {
    ASSERT_NE(input->joystickDevice, nullptr);
    EXPECT_EQ(input->joystickAcquired, 1);
    EXPECT_EQ(input->joystickSubtype, DIDEVTYPEJOYSTICK_GAMEPAD);
    struct Case {
        Sint16 x, y;
        int32_t deltaX, deltaY;
    };
    const Case cases[] = {
        {32767, 0, 1000, 0},
        {-32768, 32767, -1000, 1000},
        {3000, -3000, 0, 0},
        {16384, 0, 444, 0},
    };
    for (const Case& c : cases) {
        setAxes(c.x, c.y);
        int32_t x = input->joystickX;
        EXPECT_EQ(input->poll(), 0);
        EXPECT_EQ(input->joystickDeltaX, c.deltaX) << c.x;
        EXPECT_EQ(input->joystickDeltaY, c.deltaY) << c.y;
        EXPECT_EQ(input->joystickX, x + c.deltaX);
    }
}

TEST_F(RealJoystick, ButtonsFeedTheirCodes) {
    SDL_JoystickSetVirtualButton(stick, 9, SDL_PRESSED);
    SDL_JoystickSetVirtualButton(stick, 10, SDL_PRESSED);  // beyond the ten the game reads
    EXPECT_EQ(input->poll(), 0);
    EXPECT_EQ(state(KEY_JOY_BUTTON9), KEY_STATE_PRESSED);
    EXPECT_EQ(state(KEY_JOY_BUTTON0), 0);
    SDL_JoystickSetVirtualButton(stick, 9, SDL_RELEASED);
    input->poll();
    EXPECT_EQ(state(KEY_JOY_BUTTON9), KEY_STATE_RELEASED);
}

TEST_F(RealJoystick, UnpluggedJoystickIsGivenUp) {
    setAxes(32767, 0);
    ASSERT_EQ(input->poll(), 0);
    SDL_JoystickDetachVirtual(virtualIndex);
    virtualIndex = -1;
    EXPECT_EQ(input->poll(), DIERR_INPUTLOST);
    EXPECT_EQ(input->joystickAcquired, 0);
    int32_t x = input->joystickX;
    EXPECT_EQ(input->poll(), 0);
    EXPECT_EQ(input->joystickX, x);
}

}  // namespace
