#pragma once
// The probe executables in tests/fixtures/pe (built by make-fixtures.sh from probe.c and probe.rc) and
// helpers to locate and patch structures inside an image.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pe/PeBytes.h"
#include "pe/PeImage.h"

namespace sp::test {

inline std::filesystem::path PeFixtureDir() {
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "fixtures" / "pe";
}

inline std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path.string());
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::vector<uint8_t> PeFixture(const std::string& name) { return ReadFileBytes(PeFixtureDir() / name); }

// The contents of the probe's TCOMPRESS/DATA resource.
inline std::vector<uint8_t> ProbeData() { return PeFixture("data.bin"); }

// File offset of the resource directory's root table.
inline uint64_t ResourceRootOffset(const std::vector<uint8_t>& image) {
    pe::PeHeaders headers = pe::ParsePeHeaders(image);
    pe::DataDirectory directory = pe::ReadDataDirectory(image, headers, pe::kDirResource);
    return pe::RvaToFileOffset(image, headers, directory.rva, 16, "test");
}

inline std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

}  // namespace sp::test
