#pragma once
// Settings files allow spaces and tabs around sections, keys and values.
#include <string>

namespace sp {

inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The text without the spaces and tabs at either end.
inline std::string TrimBlanks(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

}  // namespace sp
