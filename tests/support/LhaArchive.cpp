/*
 * Builds and parses LHA archives in memory, so that raw codec streams can be passed to and from
 * external tools. MakeLevel0Archive puts one coded stream behind a level 0 header, with the CRC of
 * the plain bytes, and closes it with an end mark. ReadLhaArchive walks the members of header
 * levels 0, 1 and 2 and returns their data still coded, taking names from the base header or from
 * extended headers. Numbers are stored low byte first.
 */
#include "support/LhaArchive.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace sp::test {
namespace {

// The top byte is widened to unsigned before its shift, since 0x80 or more shifted by 24 does not
// fit in an int.
uint32_t Le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

// `end` is one past the last byte needed, so an end equal to the archive's size passes.
void Need(const std::vector<uint8_t>& a, size_t end) {
    if (end > a.size()) throw std::runtime_error("LHA archive truncated");
}

// Walks the extended headers that start at `at` with first size `next`; returns where they end.
size_t ReadExtendedHeaders(const std::vector<uint8_t>& a, size_t at, uint16_t next, LhaMember& member,
                           size_t sizeFieldBytes) {
    std::string directory;
    while (next != 0) {
        Need(a, at + next);
        const uint8_t type = a[at];
        const uint8_t* data = &a[at + 1];
        // A header's size counts its type byte, its data and the size field of the next header.
        // With next = 8 and a 2-byte field, 5 bytes are data and the next size sits at at + 6.
        const size_t dataSize = next - 1 - sizeFieldBytes;
        if (type == 0x01) member.name.assign(reinterpret_cast<const char*>(data), dataSize);
        if (type == 0x02) directory.assign(reinterpret_cast<const char*>(data), dataSize);
        const size_t following = at + next - sizeFieldBytes;
        at += next;
        next = Le16(&a[following]);
    }
    for (char& c : directory)
        if (static_cast<uint8_t>(c) == 0xFF) c = '/';
    // Joined only after the loop, because the name and directory headers may come in either order.
    if (!directory.empty()) member.name = directory + member.name;
    return at;
}

}  // namespace

uint16_t LhaCrc16(const uint8_t* data, size_t size) {
    static const auto table = [] {
        std::array<uint16_t, 256> t{};
        for (unsigned i = 0; i < 256; ++i) {
            uint16_t c = static_cast<uint16_t>(i);
            for (int k = 0; k < 8; ++k) c = (c & 1) ? static_cast<uint16_t>((c >> 1) ^ 0xA001) : (c >> 1);
            t[i] = c;
        }
        return t;
    }();
    // Starting from 0, empty input gives 0 and the text "123456789" gives 0xBB3D.
    uint16_t crc = 0;
    for (size_t i = 0; i < size; ++i) crc = static_cast<uint16_t>(table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8));
    return crc;
}

std::vector<uint8_t> MakeLevel0Archive(std::string_view method, const std::string& name,
                                       const std::vector<uint8_t>& coded, const std::vector<uint8_t>& original) {
    std::vector<uint8_t> header;  // from the method on; the size and checksum bytes go in front
    header.insert(header.end(), method.begin(), method.end());
    Put32(header, static_cast<uint32_t>(coded.size()));
    Put32(header, static_cast<uint32_t>(original.size()));
    Put32(header, 0x5A210000);  // 2025-01-01 00:00:00, DOS time then date
    header.push_back(0x20);     // archive attribute
    header.push_back(0);        // header level
    header.push_back(static_cast<uint8_t>(name.size()));
    header.insert(header.end(), name.begin(), name.end());
    Put16(header, LhaCrc16(original));
    uint8_t sum = 0;
    for (uint8_t b : header) sum = static_cast<uint8_t>(sum + b);

    std::vector<uint8_t> out(2 + header.size() + coded.size() + 1);
    // Counts from the method to the CRC, 22 bytes plus the name: "one" gives 25. As this is a
    // single byte, a name may have at most 233 bytes.
    out[0] = static_cast<uint8_t>(header.size());
    out[1] = sum;
    std::copy(header.begin(), header.end(), out.begin() + 2);
    // Shrinking keeps the capacity, so the coded bytes and the end mark go in without a
    // reallocation.
    out.resize(2 + header.size());
    out.insert(out.end(), coded.begin(), coded.end());
    out.push_back(0);
    return out;
}

std::vector<LhaMember> ReadLhaArchive(const std::vector<uint8_t>& a) {
    std::vector<LhaMember> members;
    size_t at = 0;
    while (at < a.size() && a[at] != 0) {
        Need(a, at + 24);
        LhaMember member;
        member.method.assign(reinterpret_cast<const char*>(&a[at + 2]), 5);
        const uint32_t packed = Le32(&a[at + 7]);
        member.originalSize = Le32(&a[at + 11]);
        const uint8_t level = a[at + 20];
        size_t dataStart = 0;
        uint32_t dataSize = packed;
        if (level == 0 || level == 1) {
            // The size byte leaves out itself and the checksum byte, hence the 2.
            const size_t headerEnd = at + 2 + a[at];
            const uint8_t nameLength = a[at + 21];
            Need(a, headerEnd);
            member.name.assign(reinterpret_cast<const char*>(&a[at + 22]), nameLength);
            member.crc = Le16(&a[at + 22 + nameLength]);
            dataStart = headerEnd;
            if (level == 1) {
                dataStart = ReadExtendedHeaders(a, headerEnd, Le16(&a[headerEnd - 2]), member, 2);
                // The packed size of level 1 includes the extended headers: 110 with 10 bytes of
                // headers leaves 100 bytes of data.
                dataSize = packed - static_cast<uint32_t>(dataStart - headerEnd);
            }
        } else if (level == 2) {
            const size_t headerEnd = at + Le16(&a[at]);
            member.crc = Le16(&a[at + 21]);
            // The level 2 base header has no name field, so the name comes from here. The data
            // position comes from the total header size, not from where this walk ends.
            ReadExtendedHeaders(a, at + 26, Le16(&a[at + 24]), member, 2);
            dataStart = headerEnd;
        } else {
            throw std::runtime_error("LHA header level " + std::to_string(level) + " not handled");
        }
        Need(a, dataStart + dataSize);
        member.coded.assign(a.begin() + static_cast<long>(dataStart),
                            a.begin() + static_cast<long>(dataStart + dataSize));
        members.push_back(std::move(member));
        at = dataStart + dataSize;
    }
    return members;
}

}  // namespace sp::test
