// Placeholder until the LH5 codec lands.
#include "archive/Codecs.h"

namespace sp {

void Lh5Expand(TCompThreadSafety&, int32_t count) {
    if (count != 0) throw Exception("The LH5 method is not available in this build");
}
void Lh5Compress(TCompThreadSafety&) { throw Exception("The LH5 method is not available in this build"); }

}  // namespace sp
