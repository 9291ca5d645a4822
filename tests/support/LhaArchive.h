#pragma once
// Minimal LHA archive handling for interoperability tests with independent LHA tools: wrapping one of our
// raw coded streams in a level-0 header, and reading the members (header levels 0, 1, 2) of an archive that
// another tool wrote.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sp::test {

// CRC-16 as LHA stores it (polynomial 0xA001 reflected, start 0).
uint16_t LhaCrc16(const uint8_t* data, size_t size);
inline uint16_t LhaCrc16(const std::vector<uint8_t>& data) { return LhaCrc16(data.data(), data.size()); }

// A level-0 archive holding one member whose data `coded` is `original` coded with `method` ("-lh1-",
// "-lh5-"), followed by the end mark.
std::vector<uint8_t> MakeLevel0Archive(std::string_view method, const std::string& name,
                                       const std::vector<uint8_t>& coded, const std::vector<uint8_t>& original);

struct LhaMember {
    std::string method;  // "-lh1-", "-lh5-", ...
    std::string name;
    uint32_t originalSize = 0;
    uint16_t crc = 0;
    std::vector<uint8_t> coded;
};

// Members of an archive; raises std::runtime_error on a header it cannot read.
std::vector<LhaMember> ReadLhaArchive(const std::vector<uint8_t>& archive);

}  // namespace sp::test
