#pragma once
#include <cstdint>
#include <functional>

namespace sp {

// Progress of the current entry in percent; the handler may answer -1 to end the entry's input.
using TShowProgressEvent = std::function<void(int32_t& PercentageDone)>;

}  // namespace sp
