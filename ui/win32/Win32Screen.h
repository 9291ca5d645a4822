#pragma once
// The primary screen as the window system reports it.
#include "platform/Screen.h"

namespace sp::ui::win32 {

class Win32Screen : public Screen {
public:
    int Width() override;
    int Height() override;
};

}  // namespace sp::ui::win32
