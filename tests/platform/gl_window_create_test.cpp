// Creating and tearing down the window: the calls made, their arguments, and the box shown
// for each failing step.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "fake_control.h"
#include "os/cp1254.h"
#include "platform/gl_window.h"
#include "support/game_records.h"

namespace {

// Runs GLWindow's create and destroy against a fake window system that logs each call, and checks
// call order, arguments, stored fields and message boxes. A test may first make a named call fail,
// then runs create or destroy and reads the log and the fake's window and class records. Creation
// stops at the first failing step and leaves earlier results in place, while tear-down reports a
// failure and carries on. The log and records are shared state, so they are reset around each
// test, and the tear-down fixture also clears the log after creating its window.
const char* const CAPTION = CP1254("Kinesis 0.01");
const char* const CLASS_NAME = "Vantor Engine Game Maker";

// The window-system calls of creation and tear-down, without the messages, clocks and input.
std::vector<std::string> windowCalls() {
    // Names absent from this set are dropped without notice, so a comparison with windowCalls()
    // says nothing about them. A new window call in create or destroy has to be added here before
    // the order checks can see it.
    static const std::set<std::string> keep = {
        "GetModuleHandleA", "LoadIconA",        "LoadCursorA",        "GetSysColorBrush",
        "RegisterClassExA", "UnregisterClassA", "ShowCursor",         "CreateWindowExA",
        "DestroyWindow",    "ShowWindow",       "UpdateWindow",       "SetForegroundWindow",
        "SetFocus",         "ChangeDisplaySettingsA", "GetDC",        "ReleaseDC",
        "ChoosePixelFormat", "SetPixelFormat",  "wglCreateContext",   "wglMakeCurrent",
        "wglDeleteContext", "MessageBoxA"};
    std::vector<std::string> names;
    // The log is walked in call order and repeats are kept, so the result still shows a call made
    // twice, such as LoadIconA or ShowCursor.
    for (const auto& name : fake::callNames())
        if (keep.count(name)) names.push_back(name);
    return names;
}

class WindowCreation : public ::testing::Test {
protected:
    // The window member is constructed before SetUp runs, so this reset comes after its
    // constructor and before any create call.
    void SetUp() override { fake::resetAll(); }
    void TearDown() override { fake::resetAll(); }
    GLWindow window;
};

TEST_F(WindowCreation, ConstructedWindowHasDefaultSizeAndNoHandles) {
    EXPECT_EQ(window.width, 1024);
    EXPECT_EQ(window.height, 768);
    // These are the values before create. A successful create replaces the field of view with 45
    // and the far plane with 2500, and leaves the near plane at 10.
    EXPECT_EQ(window.fieldOfView, 55.0f);
    EXPECT_EQ(window.nearPlane, 10.0f);
    EXPECT_EQ(window.farPlane, 10000.0f);
    EXPECT_EQ(window.instance, nullptr);
    EXPECT_EQ(window.window, nullptr);
    EXPECT_EQ(window.deviceContext, nullptr);
    EXPECT_EQ(window.renderContext, nullptr);
    EXPECT_STREQ(window.className, "");
    EXPECT_STREQ(window.caption, "");
}

TEST_F(WindowCreation, SucceedsWithCallsInOrder) {
    ASSERT_EQ(window.create(nullptr, 1024, 768, 32, CAPTION, CLASS_NAME), 1);
    // LoadIconA appears twice because the class takes a large and a small icon. The window is
    // created before the display mode changes, so a failed mode change leaves a window behind. The
    // device context, pixel format, render context and making it current follow in that order, as
    // each needs the one before.
    const std::vector<std::string> expected = {
        "GetModuleHandleA", "LoadIconA",   "LoadCursorA",   "GetSysColorBrush",
        "LoadIconA",        "RegisterClassExA", "ShowCursor", "CreateWindowExA",
        "ChangeDisplaySettingsA", "GetDC", "ChoosePixelFormat", "SetPixelFormat",
        "wglCreateContext", "wglMakeCurrent", "ShowCursor", "ShowWindow",
        "UpdateWindow",     "SetForegroundWindow", "SetFocus"};
    EXPECT_EQ(windowCalls(), expected);
    EXPECT_TRUE(fake::messageBoxes().empty());

    EXPECT_EQ(window.instance, fake::moduleHandle());
    EXPECT_EQ(window.fieldOfView, 45.0f);
    EXPECT_EQ(window.nearPlane, 10.0f);
    EXPECT_EQ(window.farPlane, 2500.0f);
    EXPECT_NE(window.deviceContext, nullptr);
    EXPECT_NE(window.renderContext, nullptr);
    EXPECT_TRUE(fake::glContextCurrent());
    EXPECT_EQ(fake::cursorShowCount(), -2) << "hidden before the window and again after";
    EXPECT_TRUE(fake::displayModeChanged());
    // The pointer may roam the screen but for a margin at the right and bottom.
    EXPECT_EQ(window.input.mouseMinX, 0);
    EXPECT_EQ(window.input.mouseMinY, 0);
    // The margins differ: 1024 - 10 = 1014 across and 768 - 5 = 763 down.
    EXPECT_EQ(window.input.mouseMaxX, 1014);
    EXPECT_EQ(window.input.mouseMaxY, 763);
    bool inputReady = false;
    // DirectInputCreateA is not among the names windowCalls() keeps, so the full log is searched.
    // Its place in the order is left open.
    for (const auto& c : fake::callNames()) inputReady |= c == "DirectInputCreateA";
    EXPECT_TRUE(inputReady);
}

TEST_F(WindowCreation, RegistersTheClassAsRequired) {
    ASSERT_EQ(window.create(nullptr, 1024, 768, 32, CAPTION, CLASS_NAME), 1);
    auto cls = fake::registeredClass(CLASS_NAME);
    ASSERT_TRUE(cls.has_value());
    const WNDCLASSEXA& wc = cls->record;
    EXPECT_EQ(wc.cbSize, sizeof(WNDCLASSEXA));
    EXPECT_EQ(wc.style, CS_HREDRAW | CS_VREDRAW | CS_OWNDC);
    EXPECT_EQ(wc.lpfnWndProc, &windowProc);
    EXPECT_EQ(wc.cbClsExtra, 0);
    EXPECT_EQ(wc.cbWndExtra, 0);
    EXPECT_EQ(wc.hInstance, fake::moduleHandle());
    // The handles are compared by loading the same resources again, which relies on the fake
    // giving equal handles for equal ids. These extra calls enter the log too, so the search below
    // looks only at RegisterClassExA entries.
    EXPECT_EQ(wc.hIcon, LoadIconA(nullptr, IDI_WINLOGO));
    EXPECT_EQ(wc.hIconSm, LoadIconA(nullptr, IDI_WINLOGO));
    EXPECT_EQ(wc.hCursor, LoadCursorA(nullptr, IDC_ARROW));
    EXPECT_EQ(wc.hbrBackground, GetSysColorBrush(COLOR_MENU));
    // The menu name is checked in the log: the backend does not keep the caller's pointer.
    bool noMenu = false;
    // rfind with position 0 is a prefix test. The flag starts false, so a log without a
    // registration fails as well; the null must stand directly before the class name.
    for (const auto& c : fake::calls())
        if (c.rfind("RegisterClassExA(", 0) == 0)
            noMenu = c.find(", null, \"Vantor Engine Game Maker\"") != std::string::npos;
    EXPECT_TRUE(noMenu);
}

TEST_F(WindowCreation, MakesATopMostFullScreenPopup) {
    ASSERT_EQ(window.create(nullptr, 1024, 768, 32, CAPTION, CLASS_NAME), 1);
    // The record is looked up by the handle kept in the window, so this also shows that create
    // stored the handle the system returned.
    auto w = fake::windowRecord(window.window);
    ASSERT_TRUE(w.has_value());
    EXPECT_EQ(w->exStyle, WS_EX_TOPMOST);
    EXPECT_EQ(w->style, WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    EXPECT_EQ(w->className, CLASS_NAME);
    EXPECT_EQ(w->caption, CAPTION);
    EXPECT_EQ(w->x, 0);
    EXPECT_EQ(w->y, 0);
    EXPECT_EQ(w->width, 1024);
    EXPECT_EQ(w->height, 768);
    EXPECT_EQ(w->parent, nullptr);
    EXPECT_EQ(w->menu, nullptr);
    EXPECT_EQ(w->instance, fake::moduleHandle());
    EXPECT_TRUE(w->visible);
    EXPECT_TRUE(w->foreground);
    EXPECT_TRUE(w->focused);
}

TEST_F(WindowCreation, AsksForTheDisplayModeWithOnlySizeAndDepth) {
    // 800 by 600 at 16 bits differs from the constructor's 1024 by 768, so the size checks at the
    // end prove that create stored its arguments.
    ASSERT_EQ(window.create(nullptr, 800, 600, 16, CAPTION, CLASS_NAME), 1);
    auto mode = fake::lastDisplayMode();
    ASSERT_TRUE(mode.has_value());
    const DEVMODEA expected = testsupport::fullScreenMode(800, 600, 16);
    EXPECT_EQ(mode->dmSize, 156);
    // Comparing all the bytes catches a member set by mistake as well as a wrong one. It needs
    // both structures to be zeroed before they are filled.
    EXPECT_EQ(std::memcmp(&*mode, &expected, sizeof expected), 0)
        << "every other member, the refresh rate included, stays zero";
    bool fullScreen = false;
    for (const auto& c : fake::calls())
        if (c.rfind("ChangeDisplaySettingsA(", 0) == 0)
            fullScreen = c.ends_with(", 0x4)");
    EXPECT_TRUE(fullScreen) << "CDS_FULLSCREEN";
    EXPECT_EQ(window.width, 800);
    EXPECT_EQ(window.height, 600);
}

TEST_F(WindowCreation, NullClassNameWarnsWithEmptyTitleAndRegistersNothing) {
    EXPECT_EQ(window.create(nullptr, 1024, 768, 32, CAPTION, nullptr), 0);
    ASSERT_EQ(fake::messageBoxes().size(), 1u);
    const auto& box = fake::messageBoxes()[0];
    EXPECT_EQ(box.text, "Pencere sinifi girilmemis.");
    // A caption was passed, yet the title is empty: the class name is checked before the caption
    // is stored. The lone MessageBoxA shows that nothing was registered, hidden or created before
    // the return.
    EXPECT_EQ(box.caption, "");
    EXPECT_EQ(box.owner, nullptr);
    EXPECT_EQ(box.type, MB_OK | MB_ICONWARNING);
    EXPECT_EQ(windowCalls(), (std::vector<std::string>{"MessageBoxA"}));
}

TEST_F(WindowCreation, NullCaptionWarnsAfterStoringTheClassName) {
    EXPECT_EQ(window.create(nullptr, 1024, 768, 32, nullptr, CLASS_NAME), 0);
    ASSERT_EQ(fake::messageBoxes().size(), 1u);
    EXPECT_EQ(fake::messageBoxes()[0].text, "Pencere adi girilmemis.");
    EXPECT_EQ(fake::messageBoxes()[0].caption, "");
    // The class name is stored before the caption is checked, so a failed create can leave the
    // object partly filled.
    EXPECT_STREQ(window.className, CLASS_NAME);
    EXPECT_EQ(windowCalls(), (std::vector<std::string>{"MessageBoxA"}));
}

TEST_F(WindowCreation, OverlongNamesAreCutTo149Characters) {
    const std::string longClass(200, 'c');
    // The caption is just one character over the limit and the class name well over it.
    // Registration and window creation must both use the cut names, since the fake is searched
    // with the 149-character forms.
    const std::string longCaption(150, 't');
    ASSERT_EQ(window.create(nullptr, 1024, 768, 32, longCaption.c_str(), longClass.c_str()), 1);
    EXPECT_EQ(std::string(window.className), longClass.substr(0, 149));
    EXPECT_EQ(std::string(window.caption), longCaption.substr(0, 149));
    EXPECT_TRUE(fake::registeredClass(longClass.substr(0, 149)).has_value());
    EXPECT_EQ(fake::windowRecord(window.window)->caption, longCaption.substr(0, 149));
}

TEST_F(WindowCreation, NamesOf149CharactersAreKeptWhole) {
    const std::string name(149, 'n');
    ASSERT_EQ(window.create(nullptr, 1024, 768, 32, name.c_str(), name.c_str()), 1);
    EXPECT_EQ(std::string(window.className), name);
    EXPECT_EQ(std::string(window.caption), name);
}

TEST_F(WindowCreation, DisplayModeFailureLeavesTheVisibleWindow) {
    fake::failCall("ChangeDisplaySettingsA", DISP_CHANGE_FAILED);
    EXPECT_EQ(window.create(nullptr, 1024, 768, 32, CAPTION, CLASS_NAME), 0);
    auto w = fake::windowRecord(window.window);
    ASSERT_TRUE(w.has_value());
    EXPECT_TRUE(w->alive);
    // ShowWindow comes later in create, so the window is visible here through its WS_VISIBLE style
    // alone. Create returns 0 but does not destroy it, which leaves the caller with a live window.
    EXPECT_TRUE(w->visible);
    EXPECT_EQ(w->exStyle, WS_EX_TOPMOST);
    EXPECT_EQ(window.renderContext, nullptr);
    EXPECT_EQ(fake::callNames().back(), "MessageBoxA") << "nothing after the box";
}

TEST_F(WindowCreation, PixelFormatFailureKeepsTheDeviceContextOnly) {
    fake::failCall("SetPixelFormat", FALSE);
    EXPECT_EQ(window.create(nullptr, 1024, 768, 32, CAPTION, CLASS_NAME), 0);
    // GetDC succeeded before the failing step and its result is not released. The one failure
    // brings up two boxes, the specific message first and the general one after it.
    EXPECT_NE(window.deviceContext, nullptr);
    EXPECT_EQ(window.renderContext, nullptr);
    ASSERT_EQ(fake::messageBoxes().size(), 2u);
    EXPECT_EQ(fake::messageBoxes()[0].text, "PikselFormat ayarlanamadi!");
    EXPECT_EQ(fake::messageBoxes()[1].text, "Giris degerleri girilemedi.");
}

// ---- Tear-down ----

class WindowTearDown : public WindowCreation {
protected:
    void SetUp() override {
        WindowCreation::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so tear-down is not tested on
        // a half-made window.
        ASSERT_EQ(window.create(nullptr, 1024, 768, 32, CAPTION, CLASS_NAME), 1);
        // The handle is copied so that the log and the window record can still be checked against
        // it after destroy.
        created = window.window;
        fake::clearCalls();
    }
    HWND created = nullptr;
};

std::string hexPtr(const void* p) {
    char buf[32];
    // Matches the way the log prints handles that are not null. A null pointer would come out as
    // 0x0 here, while the log writes null, so pass only real handles. Sixteen digits, the prefix
    // and the terminator fit easily in 32 bytes.
    std::snprintf(buf, sizeof buf, "0x%llx",
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(p)));
    return buf;
}

TEST_F(WindowTearDown, ReleasesEverythingInOrder) {
    // Both handles are copied first because destroy sets renderContext to null, and the expected
    // text needs the old values.
    const HDC dc = window.deviceContext;
    const HGLRC rc = window.renderContext;
    window.destroy();
    std::vector<std::string> teardown;
    // DefWindowProcA and PostQuitMessage come from the window procedure handling messages, not
    // from destroy's own steps, so they are left out. Full entries are compared here, which checks
    // arguments as well as names.
    for (const auto& c : fake::calls())
        if (c.rfind("DefWindowProcA", 0) != 0 && c.rfind("PostQuitMessage", 0) != 0)
            teardown.push_back(c);
    // The order matters: the render context is made not current before it is deleted, the device
    // context is released while its window exists, and the class goes last because Windows will
    // not unregister a class that still has windows.
    const std::vector<std::string> expected = {
        "ChangeDisplaySettingsA(null, 0x0)",
        "ShowCursor(TRUE)",
        "wglMakeCurrent(null, null)",
        "wglDeleteContext(" + hexPtr(rc) + ")",
        "ReleaseDC(" + hexPtr(created) + ", " + hexPtr(dc) + ")",
        "DestroyWindow(" + hexPtr(created) + ")",
        "UnregisterClassA(\"Vantor Engine Game Maker\", " + hexPtr(fake::moduleHandle()) + ")"};
    EXPECT_EQ(teardown, expected);
    EXPECT_TRUE(fake::messageBoxes().empty());
    EXPECT_EQ(window.renderContext, nullptr);
    EXPECT_FALSE(fake::displayModeChanged());
    EXPECT_EQ(fake::cursorShowCount(), -1) << "hidden twice, shown once";
    EXPECT_FALSE(fake::glContextCurrent());
    EXPECT_FALSE(fake::windowRecord(created)->alive);
    EXPECT_FALSE(fake::registeredClass(CLASS_NAME).has_value());
    // Destroying the window made the procedure post a quit message nobody reads.
    EXPECT_TRUE(fake::pendingMessages().empty());
    EXPECT_EQ(fake::quitPosted(), 0);
}

TEST_F(WindowTearDown, GoesOnPastEveryFailingStep) {
    for (const char* call :
         {"wglMakeCurrent", "wglDeleteContext", "ReleaseDC", "DestroyWindow", "UnregisterClassA"})
        fake::failCall(call, 0);
    window.destroy();
    // Each box stands right after the call that failed, and the next step follows regardless, so
    // one failure does not hide the others.
    EXPECT_EQ(windowCalls(),
              (std::vector<std::string>{"ChangeDisplaySettingsA", "ShowCursor", "wglMakeCurrent",
                                        "MessageBoxA", "wglDeleteContext", "MessageBoxA",
                                        "ReleaseDC", "MessageBoxA", "DestroyWindow",
                                        "MessageBoxA", "UnregisterClassA", "MessageBoxA"}));
    struct Expected {
        const char* text;
        HWND owner;
    };
    // The last box has no owner even though DestroyWindow failed in this test.
    const Expected expected[] = {{"DC ve RC kaldirilamadi!", created},
                                 {"RC context kaldirilamadi!", created},
                                 {"DC kaldirilamadi!", created},
                                 {"Pencere Kaldirilamadi!", created},
                                 {"Pencere Kayittan kaldirilamadi!", nullptr}};
    ASSERT_EQ(fake::messageBoxes().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const auto& box = fake::messageBoxes()[i];
        EXPECT_EQ(box.text, expected[i].text);
        EXPECT_EQ(box.owner, static_cast<void*>(expected[i].owner)) << box.text;
        EXPECT_EQ(box.caption, CAPTION) << box.text;
        EXPECT_EQ(box.type, MB_OK | MB_ICONWARNING) << box.text;
    }
    // The field is cleared although wglDeleteContext failed, so a null renderContext does not
    // prove that the context was deleted.
    EXPECT_EQ(window.renderContext, nullptr);
}

TEST(WindowTearDownWithoutWindow, RestoresDisplayAndCursorAnyway) {
    fake::resetAll();
    GLWindow window;
    window.destroy();
    // Steps that need a window, device or render context are skipped when there is none.
    // Unregistering is still tried, and it fails with a box because no class was registered.
    EXPECT_EQ(windowCalls(), (std::vector<std::string>{"ChangeDisplaySettingsA", "ShowCursor",
                                                       "UnregisterClassA", "MessageBoxA"}));
    // No create hid the pointer first, so the single ShowCursor(TRUE) takes the count from 0 to 1.
    EXPECT_EQ(fake::cursorShowCount(), 1);
    ASSERT_EQ(fake::messageBoxes().size(), 1u);
    EXPECT_EQ(fake::messageBoxes()[0].text, "Pencere Kayittan kaldirilamadi!");
    fake::resetAll();
}

}  // namespace
