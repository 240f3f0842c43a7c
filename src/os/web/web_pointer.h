// The game's pointer in the page without a pointer lock: it moves by the mouse's counts, which
// the game accelerates (three counts go four pixels, seven go fourteen), and stops at its
// edges. To keep it under the page pointer, the counts handed over are chosen so that the
// accelerated pointer lands on it, from a model of where the game's pointer is.
#pragma once

namespace web {

class PointerFollower {
public:
    // The picture's size: the game's pointer stays inside it.
    PointerFollower(int width, int height) : width_(width), height_(height) {}

    // Counts that bring the game's pointer towards (x, y), the page pointer on the canvas;
    // once there, it stays. The first call pins it in the top-left corner, where the model
    // starts.
    void follow(int x, int y, int* dx, int* dy);
    // Counts that came as motion (a pointer lock, a finger): the model moves with them.
    void moved(int dx, int dy);

    // What the game makes of `counts` along one axis.
    static int accelerated(int counts);
    // The largest count whose accelerated travel does not pass `pixels`.
    static int countsFor(int pixels);

private:
    int width_, height_;
    bool known_ = false;
    int x_ = 0, y_ = 0;
};

}  // namespace web
