#pragma once
#include <cstdint>
#include <string>

namespace sp {

// Method byte for a method name of the command line (non, rle, lzh, lh5; any case).
// Raises Exception naming the valid choices otherwise.
uint8_t MethodFromName(const std::string& name);
std::string MethodName(uint8_t method);

}  // namespace sp
