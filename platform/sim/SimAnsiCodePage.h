#pragma once
// The simulated machine's ANSI code page. The machine starts with a single-byte one; while a
// SimAnsiCodePage lives, the process reads path text in the code page it names (platform/AnsiCharacters.h),
// and when it goes, the code page before it comes back. Tests set it as Windows has it, for the process.
#include "platform/AnsiCharacters.h"

namespace sp {

// The lead bytes of a Windows code page: 932 (Japanese) 0x81 to 0x9F and 0xE0 to 0xFC; 936, 949 and 950
// (Chinese, Korean) 0x81 to 0xFE; none for any other.
LeadBytes LeadBytesOfCodePage(unsigned codePage);

class SimAnsiCodePage {
public:
    explicit SimAnsiCodePage(unsigned codePage) : before_(AnsiLeadBytes()) {
        SetAnsiLeadBytes(LeadBytesOfCodePage(codePage));
    }
    ~SimAnsiCodePage() { SetAnsiLeadBytes(before_); }
    SimAnsiCodePage(const SimAnsiCodePage&) = delete;
    SimAnsiCodePage& operator=(const SimAnsiCodePage&) = delete;

private:
    LeadBytes before_;
};

}  // namespace sp
