#pragma once
// Writes a multi-file archive to a stream: the archive header, then one entry after another, each
// compressed with the archive's method, or stored (method "NON") when the method's output would not be
// smaller than the file. The header's TotalExpandedSize is filled in by Finish. The output stream must
// allow seeking back (each entry header is written once its stored size is known); each source must
// allow seeking back to where it started (for the stored fallback).
#include <cstdint>
#include <string>

#include "archive/ArchiveFormat.h"
#include "archive/Compress.h"

namespace sp {

struct ArchiveEntrySource {
    std::string name;          // relative name with backslashes, as the archive stores it
    Stream* source = nullptr;  // the file's bytes from its current position
    int32_t size = 0;          // how many bytes of source make up the file
    uint32_t dosDateTime = 0;  // last-write time, local, packed DOS format
    int16_t attributes = kFileAttributeArchive;
};

class ArchiveWriter {
public:
    // Writes the header of a new archive of method methodId ("NON", "RLE", "LZH" or "LH5") at out's
    // position. A non-zero key locks every entry and scrambles its stored bytes with the key.
    ArchiveWriter(Stream& out, const std::string& methodId, int32_t key = 0);

    // Adds one entry and returns the header that was written for it. Raises Exception for a name that is
    // empty, too long or climbs out of the target directory.
    EntryHeader Add(const ArchiveEntrySource& entry);
    // Writes TotalExpandedSize into the archive header and leaves out at the archive's end.
    void Finish();

    // Progress of the entry being compressed, as the component reports it.
    TShowProgressEvent OnShowProgress;

    const ArchiveHeader& Header() const { return header_; }

private:
    // Runs the codec of method from the entry's source into out; false when the output budget ran out.
    bool TryCompress(const ArchiveEntrySource& entry, uint8_t method, int64_t sourceStart, uint32_t& checksum,
                     int32_t& storedSize);

    Stream& out_;
    int64_t start_;
    ArchiveHeader header_;
    uint8_t method_;
    int64_t totalExpanded_ = 0;
    TCompress codec_;
};

}  // namespace sp
