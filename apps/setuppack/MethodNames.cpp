/*
 * Translates between the method names that the tool takes in any case and shows in lower case, and
 * the archive's method ids.
 */
#include "apps/setuppack/MethodNames.h"

#include <algorithm>
#include <cctype>

#include "archive/ArchiveFormat.h"
#include "base/Exception.h"

namespace sp {

uint8_t MethodFromName(const std::string& name) {
    std::string upper = name;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    // The lookup can also give kMethodCus, which cannot be chosen here and is refused like an
    // unknown name.
    const auto method = BuiltInMethod(upper);
    if (!method || *method == kMethodCus)
        throw Exception("unknown method \"" + name + "\" (choose non, rle, lzh or lh5)");
    return *method;
}

std::string MethodName(uint8_t method) {
    // An id past the table still gets a printable name instead of an out-of-range read.
    if (method >= kMethodIds.size()) return "method " + std::to_string(method);
    std::string name(kMethodIds[method]);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name;
}

}  // namespace sp
