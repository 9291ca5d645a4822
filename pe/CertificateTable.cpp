#include "pe/CertificateTable.h"

#include <algorithm>
#include <string>

#include "pe/PeBytes.h"
#include "pe/PeChecksum.h"
#include "pe/PeErrors.h"
#include "pe/PeImage.h"

namespace sp::pe {
namespace {

// WIN_CERTIFICATE: dwLength (header included), wRevision, wCertificateType, then the certificate; each
// entry starts on an 8-byte boundary.
constexpr uint32_t kCertificateHeaderSize = 8;
constexpr uint32_t kCertificateAlignment = 8;

// Where the bytes of the image itself end: the headers and every section's raw data.
uint64_t EndOfImageBytes(const PeHeaders& headers) {
    uint64_t end = headers.sizeOfHeaders;
    for (const SectionHeader& section : headers.sections) {
        if (section.sizeOfRawData != 0) end = std::max(end, uint64_t{section.pointerToRawData} + section.sizeOfRawData);
    }
    return end;
}

// The table is a run of entries that fills it; the last one may go without its padding.
bool HoldsCertificates(const std::vector<uint8_t>& image, const CertificateTable& table) {
    const uint64_t end = uint64_t{table.offset} + table.size;
    uint64_t at = table.offset;
    while (at < end) {
        if (end - at < kCertificateHeaderSize) return false;
        const uint32_t length = ReadU32(image, at, "certificate table");
        if (length < kCertificateHeaderSize || length > end - at) return false;
        at += AlignUp(length, kCertificateAlignment);
    }
    return true;
}

void CheckPlace(const std::vector<uint8_t>& image, const PeHeaders& headers, const CertificateTable& table) {
    if (table.size == 0) throw EPeFormatError("PE image damaged: its certificate table directory names an empty table");
    if (!RangeInside(table.offset, table.size, image.size())) {
        throw EPeFormatError("PE image damaged: its certificate table (Authenticode signature) lies outside the file");
    }
    const uint32_t symbols = ReadU32(image, headers.PointerToSymbolTableOffset(), "file header");
    if (table.offset < EndOfImageBytes(headers) || (symbols != 0 && table.offset <= symbols)) {
        throw EPeFormatError(
            "PE image damaged: its certificate table (Authenticode signature) lies over its headers, sections or "
            "symbol table");
    }
    // The table's last entry may be padded to 8 bytes without the directory counting the padding.
    const uint64_t end = uint64_t{table.offset} + table.size;
    const uint64_t paddedEnd = uint64_t{table.offset} + AlignUp(table.size, kCertificateAlignment);
    const bool onlyPadding = image.size() <= paddedEnd && std::all_of(image.begin() + static_cast<ptrdiff_t>(end),
                                                                      image.end(), [](uint8_t b) { return b == 0; });
    const uint64_t after = image.size() - end;
    if (!onlyPadding) {
        throw EPeUnsupportedImage("PE image has " + std::to_string(after) +
                                  " bytes after its certificate table (Authenticode signature); removing the "
                                  "signature would cut them");
    }
    if (!HoldsCertificates(image, table)) {
        throw EPeFormatError("PE image damaged: its certificate table directory points at no certificates");
    }
}

}  // namespace

std::optional<CertificateTable> FindCertificateTable(const std::vector<uint8_t>& image) {
    const PeHeaders headers = ParsePeHeaders(image);
    const DataDirectory directory = ReadDataDirectory(image, headers, kDirSecurity);
    if (directory.rva == 0 && directory.size == 0) return std::nullopt;
    const CertificateTable table{directory.rva, directory.size};
    CheckPlace(image, headers, table);
    return table;
}

bool RemoveCertificateTable(std::vector<uint8_t>& image) {
    const std::optional<CertificateTable> table = FindCertificateTable(image);
    if (!table) return false;
    const PeHeaders headers = ParsePeHeaders(image);
    image.resize(table->offset);
    PutU32(image, headers.DataDirectoryOffset(kDirSecurity), 0);
    PutU32(image, headers.DataDirectoryOffset(kDirSecurity) + 4, 0);
    UpdatePeChecksum(image);
    return true;
}

}  // namespace sp::pe
