#pragma once
// Writes a multi-file archive to a stream: the archive header, then one entry after another, each
// compressed with the archive's method, or stored (method "NON") when the method's output would not be
// smaller than the file. The header's TotalExpandedSize is filled in by Finish. The output stream must
// allow seeking back (each entry header is written once its stored size is known); each source must
// allow seeking back to where it started (for the stored fallback) and must end exactly `size` bytes
// after it: a source that ends sooner or goes on (a file that shrank or grew while it was read) fails
// the entry with ESourceSizeChanged whatever the method, since the entry would hold other bytes than
// its header says.
#include <cstdint>
#include <string>
#include <vector>

#include "archive/ArchiveFormat.h"
#include "archive/Compress.h"

namespace sp {

// An entry's source did not hold the size recorded for it when it was read.
class ESourceSizeChanged : public Exception {
public:
    ESourceSizeChanged(const std::string& entryName, int32_t size, bool grew);
    int32_t RecordedSize() const { return size_; }
    bool Grew() const { return grew_; }  // more bytes than recorded; false: fewer

private:
    int32_t size_;
    bool grew_;
};

struct ArchiveEntrySource {
    std::string name;          // relative name with backslashes, as the archive stores it
    Stream* source = nullptr;  // the file's bytes from its current position to its end
    int32_t size = 0;          // how many bytes of source make up the file
    uint32_t dosDateTime = 0;  // last-write time, local, packed DOS format
    int16_t attributes = kFileAttributeArchive;
};

// An entry compressed apart from any archive (on a worker thread, say), to be added with AddEncoded.
struct EncodedEntry {
    std::string name;
    EntryHeader header;          // complete: method, sizes and checksum included
    std::vector<uint8_t> data;   // the stored bytes, header.StoredSize of them
};

// Compresses entries the way an ArchiveWriter of the same method and key does. Each thread needs its own.
class EntryEncoder {
public:
    EntryEncoder(uint8_t method, int32_t key);

    // Reads the entry's source and returns its header and stored bytes. Raises Exception as Add does.
    EncodedEntry Encode(const ArchiveEntrySource& entry);

private:
    uint8_t method_;
    TCompress codec_;
};

class ArchiveWriter {
public:
    // Writes the header of a new archive of method methodId ("NON", "RLE", "LZH" or "LH5") at out's
    // position. A non-zero key locks every entry and scrambles its stored bytes with the key.
    ArchiveWriter(Stream& out, const std::string& methodId, int32_t key = 0);

    // Adds one entry and returns the header that was written for it. Raises Exception for a name that is
    // empty, too long or climbs out of the target directory.
    EntryHeader Add(const ArchiveEntrySource& entry);
    // Adds an entry that an encoder made by MakeEncoder compressed, and returns its header.
    EntryHeader AddEncoded(const EncodedEntry& entry);
    // An encoder with this archive's method and key.
    EntryEncoder MakeEncoder() const { return EntryEncoder(method_, codec_.Key); }
    // Writes TotalExpandedSize into the archive header and leaves out at the archive's end.
    void Finish();

    // Progress of the entry being compressed, as the component reports it.
    TShowProgressEvent OnShowProgress;

    const ArchiveHeader& Header() const { return header_; }

private:
    // Adds size to the archive's total, which the format keeps under 2 GB.
    void CountExpanded(int32_t size);

    Stream& out_;
    int64_t start_;
    ArchiveHeader header_;
    uint8_t method_;
    int64_t totalExpanded_ = 0;
    TCompress codec_;
};

}  // namespace sp
