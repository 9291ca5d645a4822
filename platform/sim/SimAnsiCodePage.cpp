/*
 * Builds the lead-byte set for a code page from ranges; an unlisted page leaves the set as
 * constructed.
 */
#include "platform/sim/SimAnsiCodePage.h"

namespace sp {

LeadBytes LeadBytesOfCodePage(unsigned codePage) {
    LeadBytes leadBytes;
    if (codePage == 932) {
        leadBytes.Add(0x81, 0x9F);
        leadBytes.Add(0xE0, 0xFC);
    } else if (codePage == 936 || codePage == 949 || codePage == 950) {
        leadBytes.Add(0x81, 0xFE);
    }
    return leadBytes;
}

}  // namespace sp
