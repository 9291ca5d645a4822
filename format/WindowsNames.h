#pragma once
// Which names Windows holds as one file or folder name, as they stand. The setup creates what setuppack
// packs and the uninstaller removes what the install log lists, so both ask the same question.
#include <cstddef>
#include <string_view>

namespace sp {

// The longest path the system's ANSI file functions take: MAX_PATH less its terminator. A longer one
// cannot be created, opened or moved into. The programs pass paths as they stand, without "\\?\".
inline constexpr std::size_t kMaxPathLength = 259;
// The longest name of one file or folder (NTFS, the long names of FAT; Linux counts bytes to the same).
inline constexpr std::size_t kMaxNameLength = 255;

// What keeps a name from being one file or folder name on Windows.
enum class WindowsNameFault {
    None,
    Empty,               // "", "." or "..": no name of its own
    Character,           // a control character (below 32) or one of < > : " / \ | ? *
    TrailingDotOrBlank,  // the system drops them: "x." and "x " are the file "x"
    DeviceName,          // CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, with any extension
};

// The fault of name, a single name in UTF-8 or in the process's ANSI code page (characters from 0x80 up
// are letters either way; the second byte of a double-byte character is none of the characters above:
// platform/AnsiCharacters.h).
WindowsNameFault WindowsNameFaultOf(std::string_view name);

// True when name is one file or folder name on Windows as it stands.
inline bool IsWindowsFileName(std::string_view name) { return WindowsNameFaultOf(name) == WindowsNameFault::None; }

}  // namespace sp
