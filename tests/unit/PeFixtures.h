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
#include "pe/PeChecksum.h"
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

// The image as a signing tool leaves it: padded with zeros to 8 bytes, one WIN_CERTIFICATE (revision 2.0,
// PKCS#7 type) of certificateBytes made-up bytes appended and padded to 8, the security directory naming
// it, the checksum updated.
inline std::vector<uint8_t> WithCertificateTable(std::vector<uint8_t> image, uint32_t certificateBytes) {
    image.resize(pe::AlignUp(image.size(), 8), 0);
    const uint64_t offset = image.size();
    const uint32_t length = 8 + certificateBytes;
    image.resize(offset + pe::AlignUp(length, 8), 0);
    pe::PutU32(image, offset, length);
    pe::PutU16(image, offset + 4, 0x0200);
    pe::PutU16(image, offset + 6, 0x0002);
    for (uint32_t i = 0; i < certificateBytes; ++i) image[offset + 8 + i] = static_cast<uint8_t>(0x30 + i * 7);
    const pe::PeHeaders headers = pe::ParsePeHeaders(image);
    pe::PutU32(image, headers.DataDirectoryOffset(pe::kDirSecurity), static_cast<uint32_t>(offset));
    pe::PutU32(image, headers.DataDirectoryOffset(pe::kDirSecurity) + 4, static_cast<uint32_t>(image.size() - offset));
    pe::UpdatePeChecksum(image);
    return image;
}

}  // namespace sp::test
