#pragma once
// How large a built setup program can be and still start. Windows maps a program whole, its resources
// and so the archive with them, into the address space of its process. A 32-bit process has 2 GB of it,
// shared with the system's DLLs: under the 32-bit Wine a setup program of 1,000 MiB starts and one of
// 1,100 MiB does not ("not enough memory", or DLLs that no longer find room). A 64-bit one has room.
#include <cstdint>
#include <string>

namespace sp {

// The largest 32-bit setup program that is sure to start.
inline constexpr uint64_t kLargestSureWin32Setup = uint64_t{1} << 30;
// The largest setup program the tool writes: its sizes are 32-bit signed numbers, as the archive's are.
inline constexpr uint64_t kLargestSetup = 0x7FFFFFFF;

// What to tell the user of a setup program of `size` bytes, a 64-bit program or a 32-bit one, that may
// not start; "" when it will.
std::string SetupSizeWarning(uint64_t size, bool is64);

// Raises Exception for a setup program larger than kLargestSetup, naming its size.
void CheckSetupSize(uint64_t size);

}  // namespace sp
