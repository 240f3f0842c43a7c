// The page's pointer without a pointer lock (web_pointer.cpp) through the game's own poll:
// the counts it hands over bring the game's accelerated, clamped pointer onto the page
// pointer and keep it there, slow moves and fast ones alike.
#include <algorithm>
#include <cstdlib>

#include "input_fixture.h"
#include "web/web_pointer.h"

namespace {

using PagePointer = InputTest;

struct Path {
    const char* name;
    int fromX, fromY, toX, toY;
    int step;  // page pixels between two reads
};

TEST_F(PagePointer, TheGamesPointerLandsOnThePagePointerAndStays) {
    fake::setCursorPos(300, 200);
    ASSERT_EQ(start(), DI_OK);
    input->setMouseRect(0, 0, 1024 - 10, 768 - 5);  // as the game's window sets it
    web::PointerFollower follower(1024, 768);
    auto read = [&](int x, int y) {
        int dx = 0, dy = 0;
        follower.follow(x, y, &dx, &dy);
        fake::queueMouseState(dx, dy, 0);
        input->poll();
    };
    // The first read pins the pointer top-left, where the model starts.
    read(500, 400);
    EXPECT_EQ(position(), std::make_pair(0, 0));
    const Path paths[] = {
        {"slow, to the bottom right", 500, 400, 1000, 740, 1},
        {"slow, back over the buttons", 1000, 740, 575, 410, 2},
        {"at a frame's pace", 575, 410, 575, 250, 5},
        {"fast", 575, 250, 20, 30, 60},
        {"one jump", 20, 30, 900, 700, 10000},
        {"slow, up to the top edge", 900, 700, 900, 0, 3},
    };
    for (const Path& p : paths) {
        const int n = std::max(1, std::max(std::abs(p.toX - p.fromX), std::abs(p.toY - p.fromY)) / p.step);
        for (int i = 1; i <= n; ++i) {
            const int x = p.fromX + (p.toX - p.fromX) * i / n;
            const int y = p.fromY + (p.toY - p.fromY) * i / n;
            // A few reads at most to get there (the acceleration skips some distances), then
            // it stays put.
            for (int r = 0; r < 4; ++r) read(x, y);
            ASSERT_EQ(position(), std::make_pair(x, y)) << p.name << ", step " << i;
            read(x, y);
            ASSERT_EQ(delta(), std::make_pair(0, 0)) << p.name << ": it moves on at rest";
        }
    }
}

TEST_F(PagePointer, CountsNeverCarryThePointerPastThePagePointer) {
    for (int pixels = -400; pixels <= 400; ++pixels) {
        const int counts = web::PointerFollower::countsFor(pixels);
        const int travel = web::PointerFollower::accelerated(counts);
        ASSERT_LE(std::abs(travel), std::abs(pixels)) << pixels;
        ASSERT_TRUE(travel == 0 ? pixels == 0 : (travel > 0) == (pixels > 0)) << pixels;
        // At least half the way, so the pointer gets there within a few reads.
        ASSERT_GE(2 * std::abs(travel), std::abs(pixels)) << pixels;
    }
}

}  // namespace
