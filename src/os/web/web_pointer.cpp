/*
 * Turns page pointer positions into mouse counts by inverting the game's acceleration, then
 * replays those counts on a modelled position that the next call starts from.
 */
#include "web/web_pointer.h"

#include <algorithm>
#include <cstdlib>

namespace web {

namespace {

// A count that the game pins at its top-left edge, whatever its pointer's place.
constexpr int PIN = -100000;

int along(int at, int counts, int size) {
    return std::clamp(at + PointerFollower::accelerated(counts), 0, size - 1);
}

}  // namespace

int PointerFollower::accelerated(int counts) {
    const int a = std::abs(counts);
    const int travel = a > 6 ? a * 2 : a > 2 ? static_cast<int>(a * 1.5) : a;
    return counts < 0 ? -travel : travel;
}

int PointerFollower::countsFor(int pixels) {
    const int a = std::abs(pixels);
    // For 13 pixels this gives 6 counts, which travel 9, since 7 would travel 14 and overshoot;
    // the next call covers the remaining 4 with 3.
    int c = a >= 14 ? a / 2 : a >= 9 ? 6 : a >= 7 ? 5 : a == 6 ? 4 : a >= 4 ? 3 : std::min(a, 2);
    return pixels < 0 ? -c : c;
}

void PointerFollower::follow(int x, int y, int* dx, int* dy) {
    if (!known_) {
        known_ = true;
        // This call ignores x and y; the next one starts from the corner.
        x_ = y_ = 0;
        *dx = *dy = PIN;
        return;
    }
    *dx = countsFor(std::clamp(x, 0, width_ - 1) - x_);
    *dy = countsFor(std::clamp(y, 0, height_ - 1) - y_);
    // Advances by the travel, not to the target, so any remainder carries over.
    moved(*dx, *dy);
}

void PointerFollower::moved(int dx, int dy) {
    x_ = along(x_, dx, width_);
    y_ = along(y_, dy, height_);
}

}  // namespace web
