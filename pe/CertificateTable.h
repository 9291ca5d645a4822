#pragma once
// The certificate table of an image: the Authenticode signature that signing tools append after the
// sections. Its data directory (IMAGE_DIRECTORY_ENTRY_SECURITY) holds a file offset, not an RVA; the
// table is never mapped into memory and lies outside the bytes that its signature covers.
#include <cstdint>
#include <optional>
#include <vector>

namespace sp::pe {

struct CertificateTable {
    uint32_t offset = 0;  // file offset of the first WIN_CERTIFICATE
    uint32_t size = 0;    // bytes of the table as its directory counts them
};

// Where the image's certificate table lies, or nullopt when it is unsigned. The table must be a run of
// WIN_CERTIFICATE entries that begins after the headers, the sections and any symbol table, and ends at
// the end of the file (up to the zeros that pad its last entry to 8 bytes). Raises EPeFormatError for a
// directory that points outside the file, over the image's own bytes, or at something that is not a
// certificate table, and EPeUnsupportedImage when other bytes follow the table (removing it would have to
// cut them).
std::optional<CertificateTable> FindCertificateTable(const std::vector<uint8_t>& image);

// Removes the certificate table: the file ends where the table began, the directory entry is zeroed and
// the checksum recomputed, so that the image can be rewritten and signed again. Bytes between the
// sections and the table (a signing tool's alignment padding, say) stay. False, with the image
// unchanged, when it was not signed; raises as FindCertificateTable does, with the image unchanged.
bool RemoveCertificateTable(std::vector<uint8_t>& image);

}  // namespace sp::pe
