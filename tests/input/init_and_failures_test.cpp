/*
 * Exercises the life of the input system on a fake platform: start, polling through lost devices,
 * and shutdown. Each test scripts failures or focus changes, runs the system, then compares its
 * public fields with the log of platform calls. A poll reads the keyboard, then the mouse, then
 * the joystick, and a failed read re-acquires that device and ends the poll with the read's error.
 * Recovery after losing focus therefore takes several polls, one for each lost device.
 */
#include <gtest/gtest.h>

#include "input_fixture.h"

namespace {

using Init = InputTest;

// The order matters to DirectInput: a device needs its data format before it can be acquired, and
// the axis properties are set before acquisition. Level 6 is nonexclusive (2) plus foreground (4).
// EnumDevices(4, 1) asks for attached joysticks. The joystick is created through the base
// interface, exchanged for the one that offers Poll, and the first reference is released straight
// away.
TEST_F(Init, CallsInOrderWithTheirArguments) {
    fake::setJoystickCount(1);
    ASSERT_EQ(start(), 0);
    std::vector<std::string> expected = {
        "DirectInputCreateA(0x700)",
        "CreateDevice(GUID_SysMouse)",
        "SetDataFormat(mouse, c_dfDIMouse)",
        "SetCooperativeLevel(mouse, window, 6)",
        "Acquire(mouse)",
        "GetCursorPos()",
        "CreateDevice(GUID_SysKeyboard)",
        "SetDataFormat(keyboard, c_dfDIKeyboard)",
        "SetCooperativeLevel(keyboard, window, 6)",
        "Acquire(keyboard)",
        "EnumDevices(4, 1)",
        "CreateDevice(joystick 0)",
        "QueryInterface(joystick, IDirectInputDevice2A)",
        "Release(joystick)",
        "SetDataFormat(joystick, c_dfDIJoystick)",
        "SetCooperativeLevel(joystick, window, 6)",
        "SetProperty(joystick, RANGE, 0, BYOFFSET, -1000, 1000)",
        "SetProperty(joystick, RANGE, 4, BYOFFSET, -1000, 1000)",
        "SetProperty(joystick, DEADZONE, 0, BYOFFSET, 1000)",
        "SetProperty(joystick, DEADZONE, 4, BYOFFSET, 1000)",
        "Acquire(joystick)",
        "GetDeviceInfo(joystick)",
    };
    EXPECT_EQ(fake::calls(), expected);
    EXPECT_EQ(input->windowHandle, window());
    EXPECT_TRUE(fake::inputDeviceAcquired("keyboard"));
    EXPECT_TRUE(fake::inputDeviceAcquired("mouse"));
    EXPECT_TRUE(fake::inputDeviceAcquired("joystick"));
}

// The three flags tell which device pointers are set when start returns. An acquisition is tried
// 51 times, so it has to be made to fail 51 times before its error comes back. A joystick that
// fails at QueryInterface is not stored, whereas one that fails at SetProperty or Acquire stays
// stored for the destructor to release.
TEST_F(Init, EarlyReturnsLeaveTheLaterDevicesNone) {
    struct Case {
        const char* failing;
        HRESULT result;
        int times;
        bool mouse, keyboard, joystick;
    };
    const Case cases[] = {
        {"DirectInputCreateA", DIERR_OLDDIRECTINPUTVERSION, 1, false, false, false},
        {"Acquire:mouse", DIERR_INVALIDPARAM, 51, true, false, false},
        {"Acquire:keyboard", DIERR_NOTINITIALIZED, 51, true, true, false},
        {"QueryInterface:joystick", E_NOINTERFACE, 1, true, true, false},
        {"SetProperty:joystick", DIERR_INVALIDPARAM, 1, true, true, true},
        {"Acquire:joystick", E_FAIL, 51, true, true, true},
    };
    for (const Case& c : cases) {
        fake::resetAll();
        fake::setJoystickCount(1);
        fake::failCall(c.failing, c.result, c.times);
        EXPECT_EQ(start(), c.result) << c.failing;
        EXPECT_EQ(input->mouseDevice != nullptr, c.mouse) << c.failing;
        EXPECT_EQ(input->keyboardDevice != nullptr, c.keyboard) << c.failing;
        EXPECT_EQ(input->joystickDevice != nullptr, c.joystick) << c.failing;
        // The global used during joystick creation must not keep a device once start has returned,
        // whichever step failed.
        EXPECT_EQ(pendingJoystick, nullptr) << c.failing;
        input.reset();
        // Reaching zero shows that a start abandoned halfway leaks no interface, including the
        // joystick's first one.
        EXPECT_EQ(fake::liveInputObjects(), 0) << c.failing;
    }
}

TEST_F(Init, PropertyFailureStopsBeforeTheOtherPropertiesAndAcquisition) {
    fake::setJoystickCount(1);
    fake::failCall("SetProperty:joystick", DIERR_INVALIDPARAM, 1);
    EXPECT_EQ(start(), DIERR_INVALIDPARAM);
    int properties = 0;
    // The comparison adds 1 for each matching name. A complete start sets four properties, so a
    // count of 1 proves that the first failure ended the sequence.
    for (const auto& name : fake::callNames()) properties += name == "SetProperty";
    EXPECT_EQ(properties, 1);
    EXPECT_EQ(count("Acquire(joystick)"), 0);
    EXPECT_EQ(input->joystickAcquired, 0);
}

TEST_F(Init, ToleratedFailures) {
    struct Case {
        const char* failing;
        HRESULT result;
        int times;
    };
    // Access denied is tolerated for all three devices, while the other acquisition errors in the
    // early return table end the start. SetCooperativeLevel names no device and fails three times,
    // once for each of them. GetCursorPos returns a BOOL, so 0 is its failure value.
    const Case cases[] = {
        {"CreateDevice:mouse", DIERR_DEVICENOTREG, 1},
        {"CreateDevice:keyboard", DIERR_DEVICENOTREG, 1},
        {"SetCooperativeLevel", DIERR_INVALIDPARAM, 3},
        {"EnumDevices", E_FAIL, 1},
        {"GetDeviceInfo", DIERR_INVALIDPARAM, 1},
        {"Acquire:mouse", E_ACCESSDENIED, 51},
        {"Acquire:keyboard", E_ACCESSDENIED, 51},
        {"Acquire:joystick", E_ACCESSDENIED, 51},
        {"GetCursorPos", 0, 1},
    };
    for (const Case& c : cases) {
        fake::resetAll();
        fake::setJoystickCount(1);
        fake::failCall(c.failing, c.result, c.times);
        EXPECT_EQ(start(), 0) << c.failing;
    }
}

TEST_F(Init, NoJoystickAttached) {
    ASSERT_EQ(start(), 0);
    EXPECT_EQ(input->joystickDevice, nullptr);
    EXPECT_EQ(input->joystickAcquired, 0);
    EXPECT_EQ(fake::callNames().back(), "EnumDevices");
    fake::clearCalls();
    EXPECT_EQ(input->poll(), 0);
    // One read for the keyboard and one for the mouse; without a joystick neither Poll nor a third
    // read is issued.
    EXPECT_EQ(fake::callNames(), (std::vector<std::string>{"GetDeviceState", "GetDeviceState"}));
}

TEST_F(Init, WithoutAKeyboardTheTablesStayEmptyAndTheMouseIsStillRead) {
    fake::setKeyboardAttached(false);
    ASSERT_EQ(start(), 0);
    EXPECT_EQ(input->keyboardDevice, nullptr);
    // The key tables are filled only when a keyboard exists; otherwise code 0 would be named
    // "NULL". Mouse buttons do not go through the scan table, so they still work.
    EXPECT_EQ(input->scanToKey[DIK_A], 0);
    EXPECT_EQ(input->keyName[0][0], '\0');
    fake::moveMouse(1, 1);
    fake::setMouseButton(0, true);
    EXPECT_EQ(input->poll(), 0);
    EXPECT_EQ(delta(), std::make_pair(1, 1));
    EXPECT_EQ(input->getKeyState(KEY_MOUSE_LEFT), KEY_STATE_PRESSED);
}

TEST_F(Init, MouseRefusedAtStartIsAcquiredAfterTheFirstFailedRead) {
    fake::setInputForeground(false);
    ASSERT_EQ(start(), 0);
    // Being denied access leaves the mouse marked as acquired. Later polls then keep trying to
    // read it, and the failed read is what triggers a new acquisition.
    EXPECT_EQ(input->mouseAcquired, 1);
    EXPECT_EQ(count("Acquire(mouse)"), 51);
    fake::setInputForeground(true);
    fake::moveMouse(2, 2);
    // The keyboard was refused too: its failed read re-acquires it and ends the poll.
    EXPECT_EQ(input->poll(), DIERR_NOTACQUIRED);
    EXPECT_EQ(input->poll(), DIERR_NOTACQUIRED);  // now the mouse read fails and re-acquires
    fake::moveMouse(2, 2);
    EXPECT_EQ(input->poll(), 0);
    // The earlier movement of (2, 2) happened while the mouse was not acquired and is not added.
    // Had it been, the sum of 4 would have been accelerated to 6.
    EXPECT_EQ(delta(), std::make_pair(2, 2));
}

using PollFailures = InputTest;

TEST_F(PollFailures, KeyboardReadFailureReacquiresAndUpdatesNothingElse) {
    fake::setJoystickCount(1);
    ASSERT_EQ(start(), 0);
    fake::setKeyDown(DIK_SPACE, true);
    fake::moveMouse(3, 3);
    input->poll();
    input->poll();
    // Two polls bring the space key to held, so the checks below can tell an unchanged state from
    // a cleared or released one.
    ASSERT_EQ(input->getKeyState(KEY_SPACE), KEY_STATE_HELD);
    fake::setMouseButton(0, true);
    fake::moveMouse(1, 2);
    input->poll();
    ASSERT_EQ(input->getKeyState(KEY_MOUSE_LEFT), KEY_STATE_PRESSED);
    auto pointer = position();

    fake::failCall("GetDeviceState:keyboard", DIERR_INPUTLOST, 1);
    // Acquisition has to fail as well, because a successful one would clear the keys and hide
    // whether the failed read had changed them.
    fake::failCall("Acquire:keyboard", E_ACCESSDENIED, 51);
    fake::setKeyDown(DIK_SPACE, false);
    fake::moveMouse(50, 50);
    fake::clearCalls();
    EXPECT_EQ(input->poll(), DIERR_INPUTLOST);
    EXPECT_EQ(fake::calls().front(), "GetDeviceState(keyboard, 256)");
    EXPECT_EQ(count("Acquire(keyboard)"), 51);
    EXPECT_EQ(count("GetDeviceState(mouse, 16)"), 0);
    EXPECT_EQ(count("GetDeviceState(joystick, 80)"), 0);
    EXPECT_EQ(input->getKeyState(KEY_SPACE), KEY_STATE_HELD);
    EXPECT_EQ(input->getKeyState(KEY_MOUSE_LEFT), KEY_STATE_PRESSED);
    EXPECT_EQ(position(), pointer);
    // Still the movement of the last complete poll; the (50, 50) made since then has not been
    // read.
    EXPECT_EQ(delta(), std::make_pair(1, 2));
}

TEST_F(PollFailures, BackgroundWindowKeepsEverythingAsItWas) {
    ASSERT_EQ(start(), 0);
    fake::setKeyDown(DIK_W, true);
    fake::moveMouse(-4, 1);
    input->poll();
    fake::setInputForeground(false);
    for (int i = 0; i < 3; ++i) {
        HRESULT result = input->poll();
        EXPECT_LT(result, 0);
        // The key does not even advance from pressed to held, since no keyboard read succeeds in
        // the background.
        EXPECT_EQ(input->getKeyState('w'), KEY_STATE_PRESSED);
        // A movement of -4 exceeds the low threshold of 2 and is multiplied by 1.5, giving -6. The
        // 1 is passed on unchanged.
        EXPECT_EQ(delta(), std::make_pair(-6, 1));
    }
    // Back in front: the re-acquisition cleared the keys, so a key still down is a new press.
    fake::setInputForeground(true);
    fake::setMillisecondClock(4242);
    EXPECT_LT(input->poll(), 0);  // keyboard re-acquired; the read itself had failed
    EXPECT_EQ(input->getKeyState('w'), 0);
    // This poll already reads the keyboard and records the new press at 4242, although it ends
    // with the mouse error. The next poll therefore finds the key held.
    input->poll();  // mouse read fails once more and re-acquires
    EXPECT_EQ(input->poll(), 0);
    EXPECT_EQ(input->getKeyState('w'), KEY_STATE_HELD);
    EXPECT_EQ(input->pressTime['w'], 4242u);
}

TEST_F(PollFailures, ClearKeysAfterEveryKeyboardAcquisition) {
    ASSERT_EQ(start(), 0);
    fake::setKeyDown(DIK_X, true);
    input->poll();
    input->poll();
    ASSERT_EQ(input->getKeyState('x'), KEY_STATE_HELD);
    fake::failCall("GetDeviceState:keyboard", DIERR_INPUTLOST, 1);
    EXPECT_EQ(input->poll(), DIERR_INPUTLOST);
    EXPECT_EQ(input->getKeyState('x'), 0);
    // The snapshot is cleared along with the states, so a key that stayed down is seen as a fresh
    // press at the next read.
    EXPECT_EQ(input->keyboardSnapshot[DIK_X], 0);
    input->poll();
    EXPECT_EQ(input->getKeyState('x'), KEY_STATE_PRESSED);
    // A failed acquisition clears nothing.
    fake::failCall("GetDeviceState:keyboard", DIERR_INPUTLOST, 1);
    fake::failCall("Acquire:keyboard", E_FAIL, 51);
    input->poll();
    // The state stays pressed: it was neither cleared by the acquisition nor advanced to held by
    // the failed read.
    EXPECT_EQ(input->getKeyState('x'), KEY_STATE_PRESSED);
}

TEST_F(PollFailures, AcquisitionRetriesFiftyOneTimesAtMost) {
    ASSERT_EQ(start(), 0);
    fake::failCall("Acquire:mouse", E_FAIL, 50);
    EXPECT_EQ(input->acquireMouse(), DI_NOEFFECT);  // already acquired: the 51st call succeeds
    // One call comes from start and 51 from here, 50 failures and the final success. DI_NOEFFECT
    // is not negative, so it ends the retries as a success.
    EXPECT_EQ(count("Acquire(mouse)"), 1 + 51);
    EXPECT_EQ(input->mouseAcquired, 1);
}

// A lasting error other than access denied takes the mouse out of polling. Later polls skip it and
// return 0 instead of repeating 51 attempts each time.
TEST_F(PollFailures, MouseGivenUpAfterFiftyOneFailuresOtherThanAccessDenied) {
    ASSERT_EQ(start(), 0);
    fake::failCall("GetDeviceState:mouse", DIERR_INPUTLOST, 1);
    fake::failCall("Acquire:mouse", DIERR_NOTINITIALIZED, 51);
    EXPECT_EQ(input->poll(), DIERR_INPUTLOST);
    EXPECT_EQ(input->mouseAcquired, 0);
    fake::clearCalls();
    fake::moveMouse(5, 5);
    EXPECT_EQ(input->poll(), 0);
    EXPECT_EQ(count("GetDeviceState(mouse, 16)"), 0);
    EXPECT_EQ(delta(), std::make_pair(0, 0));
}

// Access denied means that another window is in front, a temporary condition, so the mouse stays
// in polling.
TEST_F(PollFailures, MouseKeptWhileAccessIsDenied) {
    ASSERT_EQ(start(), 0);
    fake::failCall("GetDeviceState:mouse", DIERR_INPUTLOST, 1);
    fake::failCall("Acquire:mouse", E_ACCESSDENIED, 51);
    EXPECT_EQ(input->poll(), DIERR_INPUTLOST);
    EXPECT_EQ(input->mouseAcquired, 1);
    // 50 denials then a success: the 51st attempt counts.
    fake::failCall("GetDeviceState:mouse", DIERR_INPUTLOST, 1);
    // One more E_FAIL would have used up the attempts and dropped the mouse.
    fake::failCall("Acquire:mouse", E_FAIL, 50);
    input->poll();
    EXPECT_EQ(input->mouseAcquired, 1);
}

TEST_F(PollFailures, MouseReadFailureSkipsTheJoystick) {
    fake::setJoystickCount(1);
    ASSERT_EQ(start(), 0);
    fake::failCall("GetDeviceState:mouse", DIERR_INPUTLOST, 1);
    fake::clearCalls();
    EXPECT_EQ(input->poll(), DIERR_INPUTLOST);
    EXPECT_EQ(count("Poll(joystick)"), 0);
    EXPECT_EQ(count("GetDeviceState(joystick, 80)"), 0);
}

TEST_F(PollFailures, JoystickGivenUpAfterFiftyOneFailuresOfAnyKind) {
    // Unlike the mouse, the joystick is dropped even when the error is access denied.
    for (HRESULT result : {E_ACCESSDENIED, DIERR_INPUTLOST}) {
        fake::resetAll();
        fake::setJoystickCount(1);
        ASSERT_EQ(start(), 0);
        fake::failCall("GetDeviceState:joystick", DIERR_INPUTLOST, 1);
        fake::failCall("Acquire:joystick", result, 51);
        EXPECT_EQ(input->poll(), DIERR_INPUTLOST);
        EXPECT_EQ(input->joystickAcquired, 0);
        fake::clearCalls();
        EXPECT_EQ(input->poll(), 0);
        EXPECT_EQ(count("GetDeviceState(joystick, 80)"), 0);
    }
}

TEST_F(PollFailures, JoystickRefusedAtStartIsNeverRead) {
    fake::setJoystickCount(1);
    fake::failCall("Acquire:joystick", E_ACCESSDENIED, 51);
    ASSERT_EQ(start(), 0);
    EXPECT_EQ(input->joystickAcquired, 0);
    // The subtype is still recorded, because start goes on to query the device information after a
    // denied acquisition.
    EXPECT_EQ(input->joystickSubtype, DIDEVTYPEJOYSTICK_TRADITIONAL);
    fake::clearCalls();
    input->poll();
    EXPECT_EQ(count("Poll(joystick)"), 0);
}

TEST_F(PollFailures, AcquireWithoutADeviceChangesNothing) {
    InputSystem system;
    EXPECT_EQ(system.acquireKeyboard(), -1);
    EXPECT_EQ(system.acquireMouse(), -1);
    EXPECT_EQ(system.acquireJoystick(), -1);
    EXPECT_EQ(system.mouseAcquired, 0);
    EXPECT_EQ(system.joystickAcquired, 0);
    system.keyState[5] = 3;
    // Without a device the call reports -1 but still clears the key states, so no key can remain
    // held.
    EXPECT_EQ(system.unacquireKeyboard(), -1);
    EXPECT_EQ(system.keyState[5], 0);
}

using Shutdown = InputTest;

// Destroying the system does the whole shutdown. Each device is unacquired before its release, and
// the DirectInput object that created them goes last.
TEST_F(Shutdown, ReleasesEverythingInOrder) {
    fake::setJoystickCount(1);
    ASSERT_EQ(start(), 0);
    fake::setKeyDown(DIK_A, true);
    input->poll();
    fake::clearCalls();
    input.reset();
    EXPECT_EQ(fake::calls(), (std::vector<std::string>{
                                 "Unacquire(keyboard)", "Release(keyboard)", "Unacquire(mouse)",
                                 "Release(mouse)", "Unacquire(joystick)", "Release(joystick)",
                                 "Release(directinput)"}));
    EXPECT_EQ(fake::liveInputObjects(), 0);
}

// With no DirectInput object there is nothing to unacquire or release, so the destructor must cope
// with a start that failed at its first call.
TEST_F(Shutdown, WithoutDirectInputNothingIsCalled) {
    fake::failCall("DirectInputCreateA", DIERR_OLDDIRECTINPUTVERSION);
    start();
    fake::clearCalls();
    input.reset();
    EXPECT_TRUE(fake::calls().empty());
}

}  // namespace
