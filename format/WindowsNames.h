#pragma once
// Which names Windows holds as one file or folder name, as they stand. The setup creates what setuppack
// packs and the uninstaller removes what the install log lists, so both ask the same question.
#include <string_view>

namespace sp {

// What keeps a name from being one file or folder name on Windows.
enum class WindowsNameFault {
    None,
    Empty,               // "", "." or "..": no name of its own
    Character,           // a control character (below 32) or one of < > : " / \ | ? *
    TrailingDotOrBlank,  // the system drops them: "x." and "x " are the file "x"
    DeviceName,          // CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, with any extension
};

// The fault of name, a single name in UTF-8 or in a single-byte Windows code page (characters from 0x80
// up are letters either way).
WindowsNameFault WindowsNameFaultOf(std::string_view name);

// True when name is one file or folder name on Windows as it stands.
inline bool IsWindowsFileName(std::string_view name) { return WindowsNameFaultOf(name) == WindowsNameFault::None; }

}  // namespace sp
