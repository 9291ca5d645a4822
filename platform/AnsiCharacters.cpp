#include "platform/AnsiCharacters.h"

namespace sp {
namespace {

LeadBytes processLeadBytes;

}  // namespace

const LeadBytes& AnsiLeadBytes() { return processLeadBytes; }

void SetAnsiLeadBytes(const LeadBytes& leadBytes) { processLeadBytes = leadBytes; }

size_t FindCharacter(std::string_view text, char c, size_t from) {
    for (size_t at = from; at < text.size(); at = NextCharacter(text, at))
        if (text[at] == c) return at;
    return std::string_view::npos;
}

}  // namespace sp
