#pragma once
// Text between the system's ANSI code page, in which every "A" function takes its strings, and UTF-16,
// in which the system and std::filesystem hold names.
#include <optional>
#include <string>

namespace sp {

// The number of the system's ANSI code page (1252 on a Western European system).
unsigned AnsiCodePage();
// Has the process read path text in the system's ANSI code page: gives platform/AnsiCharacters.h the
// code page's lead bytes (none on a single-byte one). A program calls it once, before any path is read.
void UseSystemLeadBytes();
std::wstring WideFromAnsi(const std::string& text);
// Nothing when a character has no byte in the ANSI code page (no "best fit" stand-in is taken).
std::optional<std::string> AnsiFromWide(const std::wstring& text);

}  // namespace sp
