// The free-play overlay as the player sees it: power bar, result line, cleared power.
#include "game/overlay.h"

#include <gtest/gtest.h>

#include "game/free_play.h"
#include "os/cp1254.h"
#include "screen_test_support.h"

namespace {

using namespace screen_test;

class Overlay : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        prepareTextures();
        clearScreen();
    }

    // Right end of the bar on its middle row, 720 pixels below the top edge; 50 when empty.
    static int barEnd(const Frame& f) {
        int x = 50;
        while (x < 1024 && isBarRed(f.at(x, 720))) ++x;
        return x;
    }
};

TEST_F(Overlay, PowerBarIsDarkRedBandFrom700To740BelowTheTop) {
    ShotPower = 10.0f;
    drawFreePlayOverlay();
    Frame f;
    for (int x : {50, 200, 349}) {
        EXPECT_TRUE(isBarRed(f.at(x, 700))) << x;
        EXPECT_TRUE(isBarRed(f.at(x, 739))) << x;
        EXPECT_FALSE(isBarRed(f.at(x, 699))) << x;
        EXPECT_FALSE(isBarRed(f.at(x, 740))) << x;
    }
    EXPECT_FALSE(isBarRed(f.at(49, 720)));
    EXPECT_EQ(barEnd(f), 350);
}

struct BarCase {
    float power;
    int end;  // first x right of the bar
};

class PowerBarLength : public Overlay, public testing::WithParamInterface<BarCase> {};

TEST_P(PowerBarLength, ThirtyPixelsPerUnitOfPower) {
    ShotPower = GetParam().power;
    drawFreePlayOverlay();
    EXPECT_EQ(barEnd(Frame()), GetParam().end);
}

// 0: nothing shows; 30: the cap, 900 pixels; 30.9: the frame that crosses the cap.
INSTANTIATE_TEST_SUITE_P(Cases, PowerBarLength,
                         testing::Values(BarCase{0.0f, 50}, BarCase{1.0f, 80}, BarCase{30.0f, 950},
                                         BarCase{30.9f, 977}));

TEST_F(Overlay, OneSecondOfChargeGives300PixelsAndTheCap900) {
    setKey(KEY_MOUSE_RIGHT, KEY_STATE_HELD);
    mainWindow.timer.frameTime = 0.1f;
    for (int i = 0; i < 10; ++i) {
        clearScreen();
        freePlayFrame();
    }
    EXPECT_EQ(barEnd(Frame()), 350);
    for (int i = 0; i < 30; ++i) {
        clearScreen();
        freePlayFrame();
    }
    EXPECT_EQ(barEnd(Frame()), 950);
}

TEST_F(Overlay, RollingCueBallHidesTheBarAndClearsThePower) {
    ShotPower = 20.0f;
    cueBall.speed = 0.5f;
    drawFreePlayOverlay();
    EXPECT_EQ(ShotPower, 0.0f);
    Frame f;
    EXPECT_EQ(f.count(0, 690, 1024, 750, isBarRed), 0);
}

// The right box with one text printed into it as the overlay prints its result line.
Frame referenceResultLine(const char* text) {
    clearScreen();
    mainWindow.setOverlayMode(1);
    glColor3f(1, 1, 1);
    mainWindow.drawScreenRect(texMasa, 600, 10, 400, 100);
    font.print(0, 0, 610, 50, 1, 0.0f, text);
    mainWindow.setOverlayMode(0);
    return Frame();
}

TEST_F(Overlay, ResultLineNeedsBothHitFlags) {
    const char* miss = CP1254("Tekrar deneyin. :(");
    const char* point = CP1254("Tebrikler sayi. :)");
    const Frame missRef = referenceResultLine(miss), pointRef = referenceResultLine(point);
    // The line's glyph squares: 610 to about 1000 across, 50 - 16 x 1.8 to 50 down.
    const int x0 = 600, y0 = 20, x1 = 1000, y1 = 51;
    ASSERT_FALSE(missRef.sameRegion(pointRef, x0, y0, x1, y1)) << "the two lines must differ";

    const struct {
        uint8_t first, second;
        bool scored;
    } cases[] = {{1, 0, false}, {0, 1, false}, {1, 1, true}, {0, 0, false}};

    clearScreen();
    drawFreePlayOverlay();  // the table as the fixture reset it
    EXPECT_TRUE(Frame().sameRegion(missRef, x0, y0, x1, y1)) << "after a reset";
    for (const auto& c : cases) {
        objectBalls[0].hitByCue = c.first;
        objectBalls[1].hitByCue = c.second;
        clearScreen();
        drawFreePlayOverlay();
        Frame f;
        EXPECT_TRUE(f.sameRegion(c.scored ? pointRef : missRef, x0, y0, x1, y1))
            << "flags " << int(c.first) << int(c.second);
    }
}

}  // namespace
