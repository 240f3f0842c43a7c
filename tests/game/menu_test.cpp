// The main menu: button hover and clicks, the quit key, the pointer.
#include "game/menu.h"

#include <gtest/gtest.h>

#include "game/pointer_images.h"
#include "screen_test_support.h"

namespace {

using namespace screen_test;

class Menu : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        prepareTextures();
        mainWindow.makeRawTexture(&texPointerImage, POINTER_SIZE, POINTER_SIZE, pointerImage);
        mainWindow.makeRawTexture(&texPointerMask, POINTER_SIZE, POINTER_SIZE, pointerMask);
        pointerX = pointerY = 0;
        clearScreen();
    }

    // The hit tests read the pointer left by the previous frame; the pointer itself is then
    // drawn at the mouse position, kept here in the far corner away from the buttons.
    void frameWithPointerAt(int32_t x, int32_t y) {
        pointerX = x;
        pointerY = y;
        setMousePosition(1000, 740);
        menuFrame();
    }
};

bool isRedText(Pixel p) { return p.r == 255 && p.g == BOX_COLOUR.g && p.b == BOX_COLOUR.b; }

struct HoverCase {
    int32_t x, y;
    bool inside;
};

class Hover : public Menu, public testing::WithParamInterface<HoverCase> {};

TEST_P(Hover, FreePlayTextTurnsRedOnlyStrictlyInsideTheBox) {
    frameWithPointerAt(GetParam().x, GetParam().y);
    Frame f;
    const int red = f.count(350, 220, 800, 280, isRedText);
    const int white = f.count(350, 220, 800, 280, isWhite);
    if (GetParam().inside) {
        EXPECT_GT(red, 200);
        EXPECT_EQ(white, 0);
    } else {
        EXPECT_EQ(red, 0);
        EXPECT_GT(white, 200);
    }
    // The exit button is not under the pointer in any case.
    EXPECT_EQ(f.count(350, 380, 800, 440, isRedText), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, Hover,
                         testing::Values(HoverCase{500, 250, true}, HoverCase{351, 221, true},
                                         HoverCase{799, 279, true}, HoverCase{350, 250, false},
                                         HoverCase{800, 250, false}, HoverCase{500, 220, false},
                                         HoverCase{500, 280, false}, HoverCase{0, 0, false}));

TEST_F(Menu, HoveredTextMovesFiveRightAndFiveDown) {
    frameWithPointerAt(360, 300);  // outside: at rest
    const Frame rest;
    clearScreen();
    frameWithPointerAt(360, 230);
    const Frame hover;
    for (int y = 225; y < 262; ++y)
        for (int x = 350; x < 790; ++x)
            ASSERT_EQ(isWhite(rest.at(x, y)), isRedText(hover.at(x + 5, y + 5))) << x << "," << y;
}

struct ClickCase {
    int32_t x, y;
    KeyState left;
    bool startsFreePlay, quits;
};

class Click : public Menu, public testing::WithParamInterface<ClickCase> {};

TEST_P(Click, LeftButtonActiveOverAButtonTriggersIt) {
    const ClickCase& c = GetParam();
    setKey(KEY_MOUSE_LEFT, c.left);
    frameWithPointerAt(c.x, c.y);
    EXPECT_EQ(currentMode, c.startsFreePlay ? MODE_FREE_PLAY : MODE_MENU);
    EXPECT_EQ(quitPosted(), c.quits);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Click,
    testing::Values(ClickCase{500, 250, KEY_STATE_PRESSED, true, false},
                    ClickCase{500, 250, KEY_STATE_HELD, true, false},
                    ClickCase{500, 250, KEY_STATE_RELEASED, true, false},
                    ClickCase{500, 250, KEY_STATE_IDLE, false, false},
                    ClickCase{350, 250, KEY_STATE_PRESSED, false, false},  // on the edge
                    ClickCase{0, 0, KEY_STATE_HELD, false, false},         // first frame
                    ClickCase{500, 410, KEY_STATE_PRESSED, false, true},
                    ClickCase{500, 410, KEY_STATE_IDLE, false, false},
                    ClickCase{500, 440, KEY_STATE_PRESSED, false, false}));  // on the edge

TEST_F(Menu, F12QuitsAndTheFrameStillRunsToItsEnd) {
    setKey(KEY_F12, KEY_STATE_PRESSED);
    const float spinBefore = spinAngle;
    mainWindow.timer.frameTime = 0.2f;
    setMousePosition(123, 45);
    menuFrame();
    EXPECT_TRUE(quitPosted());
    EXPECT_EQ(pointerX, 123);
    EXPECT_EQ(pointerY, 45);
    EXPECT_NEAR(spinAngle, spinBefore + 3.0f, 1e-4) << "the scene turned";
}

TEST_F(Menu, PointerIsAWhiteArrowWithItsTipOnTheMouse) {
    glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    setMousePosition(100, 100);
    mainWindow.setOverlayMode(1);
    drawPointer(25, 35);
    mainWindow.setOverlayMode(0);
    EXPECT_EQ(pointerX, 100);
    EXPECT_EQ(pointerY, 100);
    Frame f;
    const Pixel grey = f.at(300, 300);
    // Picture column 8, row 19: inside the white body.
    EXPECT_TRUE(isWhite(f.at(103, 110)));
    // Right of the head and below the stem: the screen shows through unchanged.
    for (auto [x, y] : {std::pair{118, 103}, {102, 130}, {124, 100}}) {
        Pixel p = f.at(x, y);
        EXPECT_TRUE(p.r == grey.r && p.g == grey.g && p.b == grey.b) << x << "," << y;
    }
    // The outline darkens the screen along the arrow's left edge.
    EXPECT_LT(f.at(100, 120).r, grey.r);
}

}  // namespace
