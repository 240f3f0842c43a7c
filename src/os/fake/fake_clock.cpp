// Test backend for the performance counter and the millisecond clock. Both answer from
// scripted values and work during static construction (the frame timer reads them there).
#include "fake_control.h"
#include "fake_window_internal.h"

namespace fake {
namespace {

// Answers the performance counter and the millisecond clock from scripted numbers, so time
// advances with each read and not with the real clock. The setters and the Win32 functions share
// one State. Counter readings queued by a test are given out first; after them the counter goes on
// by a fixed step from the last value it gave.
constexpr int64_t DEFAULT_FREQUENCY = 1000000;
constexpr int64_t DEFAULT_COUNTER_START = 5000000000;
// At the default frequency one step is 16.667 ms, about 60 reads to a second.
constexpr int64_t DEFAULT_COUNTER_STEP = 16667;

struct State {
    int64_t frequency = DEFAULT_FREQUENCY;
    std::deque<int64_t> readings;
    int64_t counter = DEFAULT_COUNTER_START;
    int64_t step = DEFAULT_COUNTER_STEP;
    bool started = false;  // the first default reading is the start value itself
    DWORD milliseconds = 1000;
    DWORD millisecondStep = 0;
};

State& state() { return detail::area<State>(); }

}  // namespace

void setPerformanceFrequency(int64_t frequency) { state().frequency = frequency; }

void queueCounterReadings(const std::vector<int64_t>& readings) {
    state().readings.insert(state().readings.end(), readings.begin(), readings.end());
}

void setCounterStep(int64_t step) { state().step = step; }

int64_t counterValue() { return state().counter; }

void setMillisecondClock(DWORD value, DWORD stepPerRead) {
    state().milliseconds = value;
    state().millisecondStep = stepPerRead;
}

}  // namespace fake

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    fake::logCall("QueryPerformanceFrequency()");
    if (!frequency) return FALSE;
    if (auto f = fake::takeFailure("QueryPerformanceFrequency")) {
        frequency->QuadPart = 0;  // no high-resolution counter
        return static_cast<BOOL>(*f);
    }
    frequency->QuadPart = fake::state().frequency;
    return TRUE;
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
    auto& s = fake::state();
    fake::logCall("QueryPerformanceCounter()");
    if (!count) return FALSE;
    // An injected failure leaves the script alone: no queued reading is used up and the counter
    // does not step.
    if (auto f = fake::takeFailure("QueryPerformanceCounter")) {
        count->QuadPart = 0;
        return static_cast<BOOL>(*f);
    }
    // With the defaults, reads give 5000000000, 5000016667, 5000033334; if 100 is then queued, the
    // next two give 100 and 16767.
    if (!s.readings.empty()) {
        s.counter = s.readings.front();
        s.readings.pop_front();
    } else if (s.started) {
        s.counter += s.step;
    }
    // Set after a queued reading too, so that the following default read steps on from it and does
    // not repeat it.
    s.started = true;
    count->QuadPart = s.counter;
    return TRUE;
}

DWORD timeGetTime() {
    auto& s = fake::state();
    fake::logCall("timeGetTime()");
    // Taken before the step is added: a clock set to 1000 with step 16 reads 1000, 1016, 1032.
    DWORD value = s.milliseconds;
    s.milliseconds += s.millisecondStep;
    return value;
}
