#pragma once
// Files and processes for the interoperability tests, which run independent tools as separate programs.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace sp::test {

std::vector<uint8_t> ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
// Runs a shell command with its output discarded; returns std::system's status.
int RunQuiet(const std::string& command);
// A scratch directory next to the test executable, emptied for each test.
std::filesystem::path Scratch(const std::string& name);

struct NamedBytes {
    std::string name;
    std::vector<uint8_t> bytes;
};

}  // namespace sp::test
