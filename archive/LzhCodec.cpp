// Placeholder until the LZH codec lands.
#include "archive/Codecs.h"

namespace sp {

void LzhExpand(TCompThreadSafety&, int32_t count) {
    if (count != 0) throw Exception("The LZH method is not available in this build");
}
void LzhCompress(TCompThreadSafety&) { throw Exception("The LZH method is not available in this build"); }

}  // namespace sp
