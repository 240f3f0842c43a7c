// Contract adapter of the test backend: a fresh platform for every case, boxes answered by
// their record, the front and the clocks moved by its controls.
#include <string>

#include "contract/adapter.h"
#include "fake_control.h"

namespace contract {
namespace {

std::string expectedBox;
size_t boxesBefore = 0;

}  // namespace

const char* backendName() { return "fake"; }

bool runsUnderWine() { return false; }

void beginCase() { fake::resetAll(); }
void endCase() { fake::resetAll(); }

// The fake answers every box with its OK button; what is checked is that the box came.
void answerNextMessageBox(const char* title) {
    expectedBox = title;
    boxesBefore = fake::messageBoxes().size();
}

bool messageBoxWasAnswered() {
    const auto& boxes = fake::messageBoxes();
    return boxes.size() == boxesBefore + 1 && boxes.back().caption == expectedBox;
}

void requestClose(HWND window) {
    MSG close{};
    close.hwnd = window;
    close.message = WM_CLOSE;
    fake::queueMessage(close);
}

bool otherWindowToFront() {
    fake::setInputForeground(false);
    return true;
}

bool windowToFront(HWND window) {
    fake::setInputForeground(true);
    return SetForegroundWindow(window) == TRUE;
}

void letTimePass(unsigned ms) {
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    fake::queueCounterReadings({fake::counterValue() + frequency.QuadPart * ms / 1000});
    fake::setMillisecondClock(timeGetTime() + ms);
}

bool attachJoystick() {
    fake::setJoystickCount(1);
    return true;
}

void detachJoystick() { fake::setJoystickCount(0); }

}  // namespace contract
