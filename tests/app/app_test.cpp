// Start-up, the message loop, the frame dispatch and the window procedure, run as the
// process would run them, on the fake backend.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <new>
#include <set>

#include "app/app.h"
#include "fake_control.h"
#include "game/pointer_images.h"
#include "game/scene.h"
#include "game/table.h"
#include "os/cp1254.h"
#include "platform/gl_window.h"
#include "support/fresh_game.h"

namespace {

// Expected title of the start-up boxes below, and the caption Frames hands to startGame.
const char* const CAPTION = "Kinesis 0.01";

// Each test starts as a fresh process would: a newly constructed window object.
class App : public ::testing::Test {
protected:
    // The log is cleared last, so the calls freshGame makes do not count: callNames() then begins
    // with the first call of the test itself.
    void SetUp() override {
        testsupport::freshGame();
        currentMode = MODE_MENU;
        fake::clearCalls();
    }
    // The hook goes first. One test's hook holds a reference to a local vector that no longer
    // exists by now, so no later swap may reach it.
    void TearDown() override {
        fake::setSwapHook(nullptr);
        fake::resetAll();
    }

    // Goes in through WinMain, so it returns when start-up fails or the loop meets WM_QUIT. A test
    // whose start-up succeeds must queue that message beforehand or from a swap hook, or the call
    // does not come back.
    static int runGame() {
        return WinMain(fake::moduleHandle(), nullptr, const_cast<LPSTR>(""), SW_SHOWNORMAL);
    }
    // The handle is the one mainWindow holds at the time of the call. Built inside a swap hook the
    // message carries the live window; built before runGame it carries whatever was there before
    // start-up.
    static MSG message(UINT id, WPARAM wParam = 0) {
        MSG m{};
        m.hwnd = mainWindow.window;
        m.message = id;
        m.wParam = wParam;
        return m;
    }
    // Stops the loop after the given frame by queueing a quit message from inside its swap.
    static void quitAfterFrame(int frame) {
        // The frame number is captured by value because the hook runs long after this function has
        // returned. Swaps count from 1, and the message is met at the next peek, so
        // quitAfterFrame(3) lets three whole frames run.
        fake::setSwapHook([frame](int swap) {
            if (swap == frame) fake::queueMessage(message(WM_QUIT));
        });
    }
    // Keeps order and repeats, so a test can compare the sequence of the calls it cares about
    // without listing everything logged between them.
    static std::vector<std::string> namesAmong(const std::set<std::string>& keep) {
        std::vector<std::string> names;
        for (const auto& name : fake::callNames())
            if (keep.count(name)) names.push_back(name);
        return names;
    }
};

// ---- Failed start-up ----

struct StartFailure {
    // Name of the call made to fail; it also becomes the suffix of the test's name, so it must be
    // unique in the table and hold just letters and digits.
    const char* call;
    // What the failing call returns. Zero or a null handle means failure for most of these
    // functions, but ChangeDisplaySettingsA reports success as zero and so needs its own code.
    int64_t result;
    const char* firstBox;
    const char* firstTitle;
    bool ownedByWindow;  // the step's own box and the two that follow
    bool contextBox;     // a context step: "Giris degerleri girilemedi." comes second
};

// GoogleTest finds this by argument-dependent lookup and prints the failing call's name in place
// of the raw bytes of the struct.
void PrintTo(const StartFailure& f, std::ostream* os) { *os << f.call << " fails"; }

class FailedStart : public App, public ::testing::WithParamInterface<StartFailure> {};

TEST_P(FailedStart, ShowsTheStepsBoxThenTheTwoStartUpBoxesAndExitsWithZero) {
    const StartFailure& f = GetParam();
    // Must come before runGame, since the whole of start-up happens inside that one call.
    fake::failCall(f.call, f.result);
    EXPECT_EQ(runGame(), 0);

    // Boxes pile up from the inside out as each caller reports the failure in turn. A failed GetDC
    // gives four: its own, the context one, the window one and the program one. A failed
    // RegisterClassExA skips the context one and gives three.
    std::vector<std::string> expected = {f.firstBox};
    if (f.contextBox) expected.push_back("Giris degerleri girilemedi.");
    expected.push_back("Pencere Olusturulamadi!");
    expected.push_back("Program acilamadi!");
    std::vector<std::string> texts;
    for (const auto& box : fake::messageBoxes()) texts.push_back(box.text);
    // An ASSERT, because the code below indexes boxes[0] and calls back(), which need the list to
    // be as long as expected.
    ASSERT_EQ(texts, expected);

    const auto& boxes = fake::messageBoxes();
    EXPECT_EQ(boxes[0].caption, f.firstTitle);
    // Just the icon bits are compared for the step's own box, leaving its other flags open. The
    // boxes after it must match exactly.
    EXPECT_EQ(boxes[0].type & MB_ICONWARNING, MB_ICONWARNING);
    for (size_t i = 1; i < boxes.size(); ++i) {
        EXPECT_EQ(boxes[i].caption, CAPTION) << boxes[i].text;
        EXPECT_EQ(boxes[i].type, MB_OK | MB_ICONWARNING) << boxes[i].text;
    }
    // The first three table rows fail before the window can own a box, so their first box has no
    // owner. The context steps run with a window in place.
    void* owner = f.ownedByWindow ? static_cast<void*>(mainWindow.window) : nullptr;
    if (f.ownedByWindow) {
        EXPECT_NE(owner, nullptr);
    }
    EXPECT_EQ(boxes[0].owner, owner);
    EXPECT_EQ(boxes.back().owner, static_cast<void*>(mainWindow.window));

    // Nothing is torn down on this path, and no frame runs.
    EXPECT_EQ(fake::swapCount(), 0);
    // The exact text with a null mode is the call that restores the display, so switching to full
    // screen is still allowed. rfind(name, 0) yields 0 when the entry starts with that name,
    // whatever its arguments.
    for (const auto& c : fake::calls()) {
        EXPECT_NE(c, "ChangeDisplaySettingsA(null, 0x0)");
        EXPECT_NE(c.rfind("UnregisterClassA", 0), 0u) << c;
        EXPECT_NE(c.rfind("PeekMessageA", 0), 0u) << c;
    }
}

// One row for each start-up call that can fail. The lambda at the end names each test after its
// call.
INSTANTIATE_TEST_SUITE_P(
    EachStep, FailedStart,
    ::testing::Values(
        StartFailure{"RegisterClassExA", 0, "Pencere Kayit edilemedi.", CAPTION, false, false},
        StartFailure{"CreateWindowExA", 0, CP1254("Pencere oluşturulamadi."), CAPTION, false,
                     false},
        StartFailure{"ChangeDisplaySettingsA", DISP_CHANGE_FAILED,
                     "Tam Ekran acilamiyor program kapatilacak!", "Hata", false, false},
        StartFailure{"GetDC", 0, "OpenGL hatasi Opengl Context aygiti olusuturulamadi.", CAPTION,
                     true, true},
        StartFailure{"ChoosePixelFormat", 0, "Suitable PikselFormat bulunamadi!", CAPTION, true,
                     true},
        StartFailure{"SetPixelFormat", 0, "PikselFormat ayarlanamadi!", CAPTION, true, true},
        StartFailure{"wglCreateContext", 0, "OpenGL rendering context olusturulamadi!", CAPTION,
                     true, true},
        StartFailure{"wglMakeCurrent", 0, "OpenGL rendering context aktif hale getirilemedi.",
                     CAPTION, true, true}),
    [](const auto& info) { return std::string(info.param.call); });

TEST_F(App, WindowFailureTextIsInTheGamesCodePage) {
    fake::failCall("CreateWindowExA", 0);
    runGame();
    ASSERT_FALSE(fake::messageBoxes().empty());
    // The expected byte is written out instead of going through CP1254, so a wrong conversion
    // cannot hide by being the same on both sides. The escape ends at the t, which is not a hex
    // digit.
    EXPECT_EQ(fake::messageBoxes()[0].text, "Pencere olu\xFEturulamadi.");
    EXPECT_EQ(fake::messageBoxes()[0].owner, nullptr);
}

// ---- Start-up and shutdown ----

TEST_F(App, StartsWithTheGamesNamesAndShutsDownOnQuit) {
    // The 5 is the message's exit code, there to show that WinMain does not pass it on.
    fake::queueMessage(message(WM_QUIT, 5));
    // SetUp has already chosen the menu, so another mode is set here; otherwise the later check
    // for MODE_MENU would hold without start-up doing anything.
    currentMode = MODE_FREE_PLAY;
    EXPECT_EQ(runGame(), 0) << "not the quit message's exit code";
    EXPECT_STREQ(mainWindow.caption, "Kinesis 0.01");
    EXPECT_STREQ(mainWindow.className, "Vantor Engine Game Maker");
    EXPECT_EQ(mainWindow.width, 1024);
    EXPECT_EQ(mainWindow.height, 768);
    EXPECT_EQ(currentMode, MODE_MENU);
    EXPECT_EQ(fake::swapCount(), 0) << "the quit was waiting before the first frame";
    // Shut down: display back, cursor shown, class gone.
    EXPECT_FALSE(fake::displayModeChanged());
    EXPECT_EQ(fake::cursorShowCount(), -1);
    EXPECT_FALSE(fake::registeredClass("Vantor Engine Game Maker").has_value());
    EXPECT_FALSE(fake::windowRecord(mainWindow.window)->alive);
}

TEST_F(App, StartUpEndsWithTheTimerTick) {
    fake::queueMessage(message(WM_QUIT));
    runGame();
    // The last start-up call is the tick's counter read; the loop's first peek follows it.
    const auto names = fake::callNames();
    // Ends as the index of the first peek, or as names.size() if there is none. The two asserts
    // rule out both ends, so that firstPeek - 1 is a valid index.
    size_t firstPeek = 0;
    while (firstPeek < names.size() && names[firstPeek] != "PeekMessageA") ++firstPeek;
    ASSERT_GT(firstPeek, 0u);
    ASSERT_LT(firstPeek, names.size());
    EXPECT_EQ(names[firstPeek - 1], "QueryPerformanceCounter");
}

TEST_F(App, PointerTexturesHoldThePointerImages) {
    // The check runs inside the first swap because the GL context is current there; once runGame
    // returns, the shutdown has deleted it.
    fake::setSwapHook([](int swap) {
        if (swap != 1) return;
        std::vector<uint8_t> back(POINTER_SIZE * POINTER_SIZE * 3);
        // With the default alignment of 4, GL could pad each row, while the buffer has room for
        // exactly three bytes a pixel.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        for (auto [texture, image] : {std::pair{texPointerImage, pointerImage},
                                      std::pair{texPointerMask, pointerMask}}) {
            ASSERT_NE(texture, 0u);
            glBindTexture(GL_TEXTURE_2D, texture);
            glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, back.data());
            EXPECT_TRUE(std::equal(back.begin(), back.end(), image));
        }
        // Distinct names show that the second upload did not reuse the first texture.
        EXPECT_NE(texPointerImage, texPointerMask);
        fake::queueMessage(message(WM_QUIT));
    });
    runGame();
    EXPECT_EQ(fake::swapCount(), 1);
}

TEST_F(App, RunsWithoutTheDataDirectory) {
    const auto here = std::filesystem::current_path();
    // The process id keeps test programs running side by side out of each other's directory.
    const auto empty = std::filesystem::temp_directory_path() / ("kinesis-empty-" + std::to_string(getpid()));
    std::filesystem::create_directories(empty);
    std::filesystem::current_path(empty);
    // Cleared beforehand, so that a zero afterwards means the missing picture left no texture from
    // an earlier test behind.
    texMasa = 0;
    quitAfterFrame(3);
    const int result = runGame();
    // The old directory is restored before any check and before the removal, so later tests find
    // their data even when an expectation here fails.
    std::filesystem::current_path(here);
    std::filesystem::remove_all(empty);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(fake::swapCount(), 3) << "frames run with nothing loaded";
    EXPECT_EQ(texMasa, 0u);
    EXPECT_EQ(meshMasad.groupCount, 0);
    // Boxes about missing files are allowed; they are told apart from the window's own by their
    // title.
    for (const auto& box : fake::messageBoxes())
        EXPECT_NE(box.caption, CAPTION) << "no window box: " << box.text;
}

// ---- The loop ----

TEST_F(App, HandlesEveryWaitingMessageBeforeTheNextFrame) {
    // All three messages are queued during the first swap. A loop that took one message a frame
    // would put a swap between the dispatches, and the list below would differ.
    fake::setSwapHook([](int swap) {
        if (swap == 1)
            for (int i = 0; i < 3; ++i) fake::queueMessage(message(WM_NULL));
        if (swap == 2) fake::queueMessage(message(WM_QUIT));
    });
    runGame();
    EXPECT_EQ(namesAmong({"SwapBuffers", "DispatchMessageA"}),
              (std::vector<std::string>{"SwapBuffers", "DispatchMessageA", "DispatchMessageA",
                                        "DispatchMessageA", "SwapBuffers"}));
    // Three and not four: the quit ends the loop without being translated or dispatched.
    EXPECT_EQ(namesAmong({"TranslateMessage"}).size(), 3u);
}

TEST_F(App, QuitEndsTheLoopAtOnce) {
    fake::setSwapHook([](int swap) {
        if (swap != 1) return;
        // One message before the quit and one behind it. The paint is dispatched, the quit is
        // taken off the queue, and the size message must still be waiting there.
        fake::queueMessage(message(WM_PAINT));
        fake::queueMessage(message(WM_QUIT));
        fake::queueMessage(message(WM_SIZE));
    });
    runGame();
    EXPECT_EQ(fake::swapCount(), 1) << "no frame after the quit";
    EXPECT_EQ(namesAmong({"DispatchMessageA"}).size(), 1u);
    ASSERT_FALSE(fake::pendingMessages().empty());
    EXPECT_EQ(fake::pendingMessages().front().message, WM_SIZE) << "left unhandled";
}

TEST_F(App, CloseRequestPostsQuitAndTheShutdownDestroysTheWindow) {
    fake::setSwapHook([](int swap) {
        if (swap == 1) fake::queueMessage(message(WM_CLOSE));
    });
    EXPECT_EQ(runGame(), 0);
    EXPECT_EQ(fake::swapCount(), 1);
    // After the close: the quit, then the shutdown's calls; the window is destroyed once,
    // by the shutdown.
    const auto names = fake::callNames();
    // The close request is the one message dispatched in this run before the shutdown, so the
    // first dispatch marks where the sequence begins.
    auto close = std::find(names.begin(), names.end(), "DispatchMessageA");
    ASSERT_NE(close, names.end());
    std::vector<std::string> after(close, names.end());
    std::vector<std::string> relevant;
    for (const auto& n : after)
        if (n != "DefWindowProcA" && n != "MessageBoxA") relevant.push_back(n);
    // The first PostQuitMessage answers WM_CLOSE, the second the WM_DESTROY that DestroyWindow
    // sends. The context is made not current before it is deleted, the device context is released
    // while its window exists, and the class goes last because Windows refuses to unregister one
    // that still has a window.
    EXPECT_EQ(relevant, (std::vector<std::string>{
                            "DispatchMessageA", "PostQuitMessage", "PeekMessageA",
                            "ChangeDisplaySettingsA", "ShowCursor", "wglMakeCurrent",
                            "wglDeleteContext", "ReleaseDC", "DestroyWindow", "PostQuitMessage",
                            "UnregisterClassA"}));
    EXPECT_FALSE(fake::windowRecord(mainWindow.window)->alive);
}

// ---- Frames ----

TEST_F(App, FirstFrameSeesTheLoadingTimeThenEachFrameThePrevious) {
    // At this frequency a counter reading is in microseconds, so 2250000 is 2.25 s.
    fake::setPerformanceFrequency(1000000);
    // These are queued for the renewed window's timer, which then starts from zero. That makes the
    // start-up tick's reading the whole loading time.
    fake::queueCounterReadings({0, 0});
    testsupport::renewMainWindow();
    ASSERT_EQ(mainWindow.timer.frameTime, 0.0f);
    // Start-up tick at 2 s, frame ends at 2.25 s and 2.26 s.
    fake::queueCounterReadings({2000000, 2250000, 2260000});
    std::vector<float> seen;
    fake::setSwapHook([&seen](int swap) {
        // The hook runs in the swap, before that frame's own tick, so it sees the time set by the
        // tick before: 2.0 - 0 in frame one and 2.25 - 2.0 in frame two. The last tick, 2.26 -
        // 2.25, shows up after the loop.
        seen.push_back(mainWindow.timer.frameTime);
        if (swap == 2) fake::queueMessage(message(WM_QUIT));
    });
    runGame();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FLOAT_EQ(seen[0], 2.0f) << "the whole loading time";
    EXPECT_FLOAT_EQ(seen[1], 0.25f);
    EXPECT_FLOAT_EQ(mainWindow.timer.frameTime, 0.01f);
}

// Starts the game without entering the loop, so a test can call runFrame itself and look at the
// state between frames.
class Frames : public App {
protected:
    void SetUp() override {
        App::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no frame runs on a
        // half-started game.
        ASSERT_EQ(startGame(fake::moduleHandle(), 1024, 768, 32, CAPTION, "frames"), 1);
        fake::clearCalls();
    }
};

TEST_F(Frames, RunInOrderSoundInputClearDrawSwapTick) {
    runFrame();
    const auto names = namesAmong({"System::update", "GetDeviceState", "SwapBuffers",
                                   "QueryPerformanceCounter"});
    // Four entries are needed for the fixed positions below, two at each end. What lies between
    // them is left open.
    ASSERT_GE(names.size(), 4u);
    EXPECT_EQ(names.front(), "System::update");
    EXPECT_EQ(names[1], "GetDeviceState") << "the input poll opens the frame";
    EXPECT_EQ(names[names.size() - 2], "SwapBuffers");
    EXPECT_EQ(names.back(), "QueryPerformanceCounter");
}

TEST_F(Frames, ResetFrameShowsOnlyTheClearedScreenAndReturnsToTheMenu) {
    const Ball startCue = cueBall;
    const CameraState startCamera = Camera;
    // Ball, shot power and camera are all moved off their starting values, so each comparison with
    // the copies proves a reset.
    cueBall.x += 77;
    cueBall.speed = 3;
    ShotPower = 20;
    Camera.distance += 50;
    currentMode = MODE_RESET;
    // The buffer is painted white first and the clear colour then set back to black. A frame that
    // failed to clear would leave white pixels for the count to find.
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0, 0, 0, 1);
    runFrame();
    EXPECT_EQ(currentMode, MODE_MENU);
    EXPECT_EQ(cueBall.x, startCue.x);
    EXPECT_EQ(cueBall.speed, startCue.speed);
    EXPECT_EQ(ShotPower, 0.0f);
    EXPECT_EQ(Camera.distance, startCamera.distance);
    // Nothing drawn: the whole frame is the clear colour.
    const auto frame = fake::readPixels(0, 0, 1024, 768);
    ASSERT_EQ(frame.size(), 1024u * 768u * 4u);
    size_t lit = 0;
    // Pixels are four bytes each. One counts as lit when red, green or blue is non-zero; alpha is
    // ignored.
    for (size_t i = 0; i < frame.size(); i += 4) lit += (frame[i] | frame[i + 1] | frame[i + 2]) != 0;
    EXPECT_EQ(lit, 0u);
    EXPECT_EQ(fake::swapCount(), 1);

    // The next frame draws the menu.
    runFrame();
    // The mode was already the menu at the end of the reset frame, but its drawing starts one
    // frame later.
    const auto menu = fake::readPixels(0, 0, 1024, 768);
    lit = 0;
    for (size_t i = 0; i < menu.size(); i += 4) lit += (menu[i] | menu[i + 1] | menu[i + 2]) != 0;
    EXPECT_GT(lit, 0u);
}

TEST_F(Frames, UnknownModeIsClearedSwappedAndTimedOnly) {
    // A value the frame dispatch has no branch for; it must pass through unchanged instead of
    // falling back to the menu.
    currentMode = 7;
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0, 0, 0, 1);
    const int64_t before = mainWindow.timer.now;
    runFrame();
    EXPECT_EQ(currentMode, 7);
    EXPECT_EQ(fake::pixelAt(10, 10)[1], 0);
    EXPECT_EQ(fake::swapCount(), 1);
    EXPECT_NE(mainWindow.timer.now, before);
    EXPECT_EQ(fake::callNames().back(), "QueryPerformanceCounter");
}

// ---- The window procedure ----

struct ProcCase {
    UINT message;
    // The complete list in order, so an extra call fails the test as much as a missing one.
    std::vector<std::string> calls;
};

void PrintTo(const ProcCase& c, std::ostream* os) { *os << "message 0x" << std::hex << c.message; }

class WindowProcedure : public App, public ::testing::WithParamInterface<ProcCase> {};

TEST_P(WindowProcedure, HandlesItsMessages) {
    // Called directly instead of through the queue, so the log holds just what the procedure
    // itself does. GL calls do not appear in it, which is why WM_SIZE lists DefWindowProcA alone.
    windowProc(nullptr, GetParam().message, 0, 0);
    EXPECT_EQ(fake::callNames(), GetParam().calls);
}

// WM_CLOSE has no DefWindowProcA because the default handling would destroy the window at once,
// and that is left to the shutdown.
INSTANTIATE_TEST_SUITE_P(
    Messages, WindowProcedure,
    ::testing::Values(ProcCase{WM_DESTROY, {"PostQuitMessage", "DefWindowProcA"}},
                      ProcCase{WM_SIZE, {"DefWindowProcA"}},
                      ProcCase{WM_CLOSE, {"PostQuitMessage"}},
                      ProcCase{WM_PAINT, {"DefWindowProcA"}}));

TEST_F(App, SizeMessageResetsTheProjection) {
    // No window is created in this test, so a context has to be made current for the GL calls to
    // have any effect.
    ASSERT_TRUE(fake::makeGLCurrent());
    // A height of zero must come back as 1. The message's lParam is 0 as well, so the 1024 read
    // below comes from mainWindow and not from the message.
    mainWindow.height = 0;
    glViewport(0, 0, 5, 5);
    windowProc(nullptr, WM_SIZE, 0, 0);
    EXPECT_EQ(mainWindow.height, 1);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 1024);
    EXPECT_EQ(windowProc(nullptr, WM_CLOSE, 0, 0), 0);
}

}  // namespace
