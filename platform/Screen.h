#pragma once
// The primary screen.
namespace sp {

class Screen {
public:
    virtual ~Screen() = default;
    virtual int Width() = 0;   // pixels
    virtual int Height() = 0;  // pixels
};

}  // namespace sp
