#pragma once
// A screen of a set size for tests (1024 by 768 unless told otherwise).
#include "platform/Screen.h"

namespace sp::sim {

class SimScreen : public Screen {
public:
    SimScreen() = default;
    SimScreen(int width, int height) : width_(width), height_(height) {}
    int Width() override { return width_; }
    int Height() override { return height_; }
    void Resize(int width, int height) {
        width_ = width;
        height_ = height;
    }

private:
    int width_ = 1024;
    int height_ = 768;
};

}  // namespace sp::sim
