// Window classes, windows and the messages they send, the queue, default processing, the
// display mode, the cursor counter and message boxes, as the game relies on them.
#include "contract/contract.h"
#include "support/game_records.h"

namespace contract {
namespace {

using Classes = Contract;
using Windows = Contract;
using Messages = Contract;
using DisplayMode = Contract;
using Cursor = Contract;
using MessageBoxes = Contract;

// One class is registered, looked up and removed under four spellings that differ only in case,
// and each call must find the same class.
TEST_F(Classes, NamesAreUniqueWhateverTheirCase) {
    WNDCLASSEXA c = gameClass("Kinesis Contract Case");
    ASSERT_NE(RegisterClassExA(&c), 0);
    EXPECT_EQ(RegisterClassExA(&c), 0) << "the same name twice";
    WNDCLASSEXA upper = gameClass("KINESIS CONTRACT CASE");
    EXPECT_EQ(RegisterClassExA(&upper), 0) << "a name differing only in case is the same name";
    // Lookup ignores case too: a window of the class by another spelling.
    HWND w = CreateWindowExA(0, "kinesis contract case", "", WS_POPUP, 0, 0, 64, 64, nullptr,
                             nullptr, GetModuleHandleA(nullptr), nullptr);
    EXPECT_NE(w, nullptr);
    // A failed creation is already reported above; the guard keeps a null handle from adding a
    // second failure.
    if (w) {
        EXPECT_TRUE(DestroyWindow(w));
    }
    // Unregistering works only now that the class's window is gone.
    EXPECT_TRUE(UnregisterClassA("Kinesis Contract CASE", GetModuleHandleA(nullptr)));
    EXPECT_FALSE(UnregisterClassA("Kinesis Contract Case", GetModuleHandleA(nullptr)))
        << "already gone";
}

TEST_F(Classes, RecordsWithoutASizeOrNameAreRefused) {
    WNDCLASSEXA noSize = gameClass("Kinesis Contract Sizeless");
    // The same helper's record registers in the test above, so the zeroed size is the only reason
    // left for a refusal.
    noSize.cbSize = 0;
    EXPECT_EQ(RegisterClassExA(&noSize), 0);
    WNDCLASSEXA noName = gameClass(nullptr);
    EXPECT_EQ(RegisterClassExA(&noName), 0);
    EXPECT_EQ(CreateWindowExA(0, "Kinesis Contract Never Registered", "", WS_POPUP, 0, 0, 64, 64,
                              nullptr, nullptr, GetModuleHandleA(nullptr), nullptr),
              nullptr);
}

TEST_F(Classes, AClassStaysWhileOneOfItsWindowsLives) {
    HWND w = makeGameWindow();
    ASSERT_NE(w, nullptr);
    // The refused call must leave the class registered, because the same call has to succeed once
    // the window is destroyed.
    EXPECT_FALSE(UnregisterClassA(CLASS_NAME, GetModuleHandleA(nullptr)));
    ASSERT_TRUE(DestroyWindow(w));
    EXPECT_TRUE(UnregisterClassA(CLASS_NAME, GetModuleHandleA(nullptr)));
    // The test has removed the class itself, so the fixture's flag must stop claiming it.
    registered_ = false;
}

TEST_F(Classes, StockResourcesAndTheModuleHandle) {
    EXPECT_NE(GetModuleHandleA(nullptr), nullptr);
    EXPECT_NE(LoadIconA(nullptr, IDI_WINLOGO), nullptr);
    EXPECT_NE(LoadCursorA(nullptr, IDC_ARROW), nullptr);
    EXPECT_NE(GetSysColorBrush(COLOR_MENU), nullptr);
}

TEST_F(Windows, CreationSendsCreateThenTheSizeBeforeItReturns) {
    HWND w = makeGameWindow();
    ASSERT_NE(w, nullptr);
    // Stops on a short list, since the checks below index it and read its last entry.
    ASSERT_GE(received().size(), 2u);
    EXPECT_EQ(received()[0].message, WM_CREATE);
    EXPECT_EQ(received()[0].window, w);
    // Every size the window is given reaches the procedure; the last one is the real size.
    for (size_t i = 1; i < received().size(); ++i) EXPECT_EQ(received()[i].message, WM_SIZE);
    // WM_SIZE packs the client height into the high word and the width into the low word: 768 <<
    // 16 is 50331648, and with 1024 it makes 50332672.
    EXPECT_EQ(received().back().lParam, LPARAM{(768 << 16) | 1024});
}

TEST_F(Windows, ACreateAnswerOfMinusOneEndsTheWindow) {
    // WM_CREATE is sent from inside CreateWindowExA, so the answer has to be set before the call.
    procBehaviour().createResult = -1;
    WNDCLASSEXA c = gameClass(CLASS_NAME);
    ASSERT_NE(RegisterClassExA(&c), 0);
    // The class is registered here by hand, so the flag has to be set by hand too.
    registered_ = true;
    HWND w = CreateWindowExA(0, CLASS_NAME, "", WS_POPUP, 0, 0, 64, 64, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    EXPECT_EQ(w, nullptr);
    ASSERT_FALSE(received().empty());
    EXPECT_EQ(received().front().message, WM_CREATE);
    // Whether the procedure then hears WM_DESTROY is left open: Wine sends none.
}

TEST_F(Windows, DestroySendsDestroyOnceAndTheHandleDies) {
    HWND w = makeGameWindow();
    ASSERT_NE(w, nullptr);
    // Creation has already recorded WM_CREATE and WM_SIZE; without clearing, the count of one
    // below would fail.
    received().clear();
    ASSERT_TRUE(DestroyWindow(w));
    ASSERT_EQ(received().size(), 1u);
    EXPECT_EQ(received()[0].message, WM_DESTROY);
    EXPECT_EQ(received()[0].window, w);
    // The stale handle is used on purpose: each call must fail, and none may reach the procedure,
    // so the record stays at one entry.
    EXPECT_FALSE(DestroyWindow(w));
    EXPECT_EQ(GetDC(w), nullptr);
    EXPECT_FALSE(ShowWindow(w, SW_SHOWNORMAL));
    EXPECT_EQ(received().size(), 1u) << "a dead window hears nothing more";
}

TEST_F(Windows, ShowingAndFocusAnswerForLiveWindowsOnly) {
    HWND w = makeGameWindow();
    ASSERT_NE(w, nullptr);
    // ShowWindow returns whether the window was visible before the call, not whether the call
    // succeeded.
    EXPECT_TRUE(ShowWindow(w, SW_SHOWNORMAL)) << "it was visible already";
    EXPECT_TRUE(UpdateWindow(w));
    EXPECT_TRUE(SetForegroundWindow(w));
    // SetFocus returns the previous holder of the focus, which is not known here; only the second
    // call has a predictable answer.
    SetFocus(w);
    EXPECT_EQ(SetFocus(w), w) << "the focus was already there";
    ASSERT_TRUE(DestroyWindow(w));
    EXPECT_FALSE(SetForegroundWindow(w));
}

TEST_F(Messages, QuitComesAfterEveryOtherMessage) {
    HWND w = makeGameWindow();
    ASSERT_NE(w, nullptr);
    // Empties the queue of whatever creation left there, so that the exact comparison below sees
    // only what this test posts.
    takeMessages();
    // Quit is posted first on purpose. It is kept as a pending state and handed out only when no
    // posted message is left, so the later WM_CLOSE still overtakes it.
    PostQuitMessage(7);
    requestClose(w);
    EXPECT_EQ(takeMessages(), (Taken{{WM_CLOSE, 0}, {WM_QUIT, 7}}));
    EXPECT_EQ(takeMessages(), Taken{}) << "the quit message is taken once";
}

TEST_F(Messages, QuitPostedTwiceIsOneMessageWithTheLastCode) {
    PostQuitMessage(1);
    PostQuitMessage(2);
    // The second call overwrites the pending exit code, so 1 is lost and a single WM_QUIT carries
    // 2.
    EXPECT_EQ(takeMessages(), (Taken{{WM_QUIT, 2}}));
}

TEST_F(Messages, QuitPassesEveryWindowAndRangeFilter) {
    HWND w = makeGameWindow();
    ASSERT_NE(w, nullptr);
    takeMessages();
    PostQuitMessage(3);
    requestClose(w);
    MSG m{};
    // The range admits WM_SIZE alone, which hides the waiting WM_CLOSE, so the quit shows up ahead
    // of it. PM_NOREMOVE keeps it pending for the last peek.
    ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_SIZE, WM_SIZE, PM_NOREMOVE));
    EXPECT_EQ(m.message, WM_QUIT) << "a range without it";
    ASSERT_TRUE(PeekMessageA(&m, w, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_CLOSE);
    ASSERT_TRUE(PeekMessageA(&m, w, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_QUIT) << "a window filter";
    EXPECT_EQ(m.wParam, 3u);
}

TEST_F(Messages, PeekingWithoutRemovingLeavesTheQuitWaiting) {
    PostQuitMessage(4);
    MSG m{};
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, WM_QUIT);
    // A quit message belongs to the thread, so it names no window.
    EXPECT_EQ(m.hwnd, nullptr);
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 4u);
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(Messages, DispatchReachesTheProcedureOfTheMessagesWindow) {
    HWND w = makeGameWindow();
    ASSERT_NE(w, nullptr);
    takeMessages();
    requestClose(w);
    MSG m{};
    bool sawClose = false;
    received().clear();
    // The bound keeps the test from hanging on a message that comes back at each peek, as WM_PAINT
    // does while a window stays unpainted.
    for (int i = 0; i < 10000 && PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE); ++i) {
        if (m.message != WM_CLOSE) {
            DispatchMessageA(&m);
            continue;
        }
        sawClose = true;
        EXPECT_EQ(m.hwnd, w);
        TranslateMessage(&m);
        // DispatchMessageA hands back the procedure's own return value.
        EXPECT_EQ(DispatchMessageA(&m), 0);
    }
    ASSERT_TRUE(sawClose);
    // One entry also shows that the procedure did not pass the close on: default processing would
    // have added WM_DESTROY.
    ASSERT_EQ(received().size(), 1u);
    EXPECT_EQ(received()[0].message, WM_CLOSE);
    EXPECT_EQ(received()[0].window, w);
    // The quit message belongs to no window: dispatching it calls no procedure.
    PostQuitMessage(0);
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    ASSERT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(DispatchMessageA(&m), 0);
    EXPECT_EQ(received().size(), 1u);
}

TEST_F(Messages, DefaultProcessingOfCloseDestroysTheWindow) {
    HWND w = makeGameWindow();
    ASSERT_NE(w, nullptr);
    received().clear();
    // Called directly, so the window's procedure never sees this WM_CLOSE; it hears only the
    // WM_DESTROY that the destruction sends.
    EXPECT_EQ(DefWindowProcA(w, WM_CLOSE, 0, 0), 0);
    ASSERT_EQ(received().size(), 1u);
    EXPECT_EQ(received()[0].message, WM_DESTROY);
    EXPECT_FALSE(DestroyWindow(w)) << "already destroyed";
}

TEST_F(Messages, ACloseRequestPassedToDefaultProcessingDestroysTheWindow) {
    procBehaviour().closeToDefault = true;
    HWND w = makeGameWindow();
    ASSERT_NE(w, nullptr);
    takeMessages();
    received().clear();
    requestClose(w);
    // Taking the messages also dispatches them, which is how the posted close reaches the
    // procedure. WM_DESTROY is then sent from within that dispatch, not queued.
    takeMessages();
    std::vector<UINT> heard;
    for (const auto& r : received()) heard.push_back(r.message);
    EXPECT_EQ(heard, (std::vector<UINT>{WM_CLOSE, WM_DESTROY}));
    EXPECT_FALSE(DestroyWindow(w));
}

TEST_F(Messages, DefaultProcessingOfTheGamesOtherMessagesAnswersZero) {
    HWND w = makeGameWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(DefWindowProcA(w, WM_SIZE, 0, (768 << 16) | 1024), 0);
    EXPECT_EQ(DefWindowProcA(w, WM_NULL, 0, 0), 0);
    // Success here proves that neither message above destroyed the window.
    EXPECT_TRUE(DestroyWindow(w)) << "still alive";
}

using testsupport::fullScreenMode;

TEST_F(DisplayMode, TheGamesModeIsTakenAndRestored) {
    ASSERT_NE(makeGameWindow(), nullptr);
    DEVMODEA mode = fullScreenMode(1024, 768, 32);
    EXPECT_EQ(ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN), DISP_CHANGE_SUCCESSFUL);
    // A null mode with no flags returns to the default display mode stored in the registry.
    EXPECT_EQ(ChangeDisplaySettingsA(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
    EXPECT_EQ(ChangeDisplaySettingsA(nullptr, 0), DISP_CHANGE_SUCCESSFUL) << "nothing to restore";
}

TEST_F(DisplayMode, AModeNoScreenHasIsRefused) {
    ASSERT_NE(makeGameWindow(), nullptr);
    DEVMODEA mode = fullScreenMode(12345, 6789, 32);
    EXPECT_EQ(ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN), DISP_CHANGE_BADMODE);
    // Restoring must succeed even though the refused mode was never set.
    EXPECT_EQ(ChangeDisplaySettingsA(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
}

TEST_F(Cursor, ShowCountGoesDownAndUpByOne) {
    // ShowCursor returns the new count, so one step up minus one is the count before the test.
    // From 0 the calls below give 0, -1, -2, -1, 0, and the balance ends where it began.
    int start = ShowCursor(TRUE) - 1;
    EXPECT_EQ(ShowCursor(FALSE), start);
    EXPECT_EQ(ShowCursor(FALSE), start - 1);
    EXPECT_EQ(ShowCursor(FALSE), start - 2);
    EXPECT_EQ(ShowCursor(TRUE), start - 1);
    EXPECT_EQ(ShowCursor(TRUE), start);
}

TEST_F(MessageBoxes, AWarningAnsweredWithItsButtonGivesOk) {
    // MessageBoxA blocks until the box is closed, so the answer must be arranged first, under the
    // caption the box will carry.
    answerNextMessageBox("Kinesis contract box");
    EXPECT_EQ(MessageBoxA(nullptr, "Pencere Kayit edilemedi.", "Kinesis contract box",
                          MB_OK | MB_ICONWARNING),
              IDOK);
    EXPECT_TRUE(messageBoxWasAnswered());
}

TEST_F(MessageBoxes, ABoxOwnedByTheWindowGivesOk) {
    HWND w = makeGameWindow();
    ASSERT_NE(w, nullptr);
    answerNextMessageBox("Hata");
    EXPECT_EQ(MessageBoxA(w, "Tam Ekran acilamiyor program kapatilacak!", "Hata",
                          MB_OK | MB_ICONWARNING),
              IDOK);
    // Ties the IDOK to the arranged answer rather than to a box that closed some other way.
    EXPECT_TRUE(messageBoxWasAnswered());
    EXPECT_TRUE(DestroyWindow(w)) << "the box leaves its owner alive";
}

}  // namespace
}  // namespace contract
