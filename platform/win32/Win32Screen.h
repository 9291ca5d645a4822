#pragma once
// The primary screen's size in pixels.
#include "platform/Screen.h"

namespace sp {

class Win32Screen : public Screen {
public:
    int Width() override;
    int Height() override;
};

}  // namespace sp
