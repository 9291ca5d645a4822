#pragma once
// The archive component's failures, each with its fixed message.
#include <string>

#include "base/Exception.h"

namespace sp {

SP_FIXED_MESSAGE_EXCEPTION(EInvalidHeader, "Can't recognize compressed file header");
SP_FIXED_MESSAGE_EXCEPTION(EInvalidHeaderArchiveType, "Archive type must be caMulti");
SP_FIXED_MESSAGE_EXCEPTION(EBadChecksum, "Bad checksum during expansion -- data may be invalid");
SP_FIXED_MESSAGE_EXCEPTION(EInvalidKey, "File locked -- valid key required");
SP_FIXED_MESSAGE_EXCEPTION(EUnableToCompress, "Could not compress data, will store instead");
SP_FIXED_MESSAGE_EXCEPTION(ELZHBadDecodeTable, "Bad decode table in archive!");

class EUnrecognizedCompressionMethod : public Exception {
public:
    explicit EUnrecognizedCompressionMethod(const std::string& id)
        : Exception("Unrecognized compression method: \"" + id + "\" in header") {}
};

class EInsufficientDiskSpace : public Exception {
public:
    explicit EInsufficientDiskSpace(const std::string& path)
        : Exception("Not enough disk space to expand " + path) {}
};

// Printable form of an entry name for a one-line message: control characters become '?'.
std::string PrintableEntryName(const std::string& name);

// The walk met an entry whose stored data cannot be where the header says (a negative StoredSize, or
// one that reaches past the end of the archive): the archive is damaged from that entry on.
class EDamagedArchive : public Exception {
public:
    explicit EDamagedArchive(const std::string& name)
        : EDamagedArchive(name, "its stored data does not fit in the archive") {}
    // An entry whose header cannot be true for another reason (sizes that its data cannot produce).
    EDamagedArchive(const std::string& name, const std::string& reason)
        : Exception("Archive damaged at entry \"" + PrintableEntryName(name) + "\": " + reason) {}
    // The entries end before the archive header's total size: the archive is cut after `lastGood` (a
    // header or an entry's data is missing).
    static EDamagedArchive CutAfter(const std::string& lastGood, bool anyEntry) {
        return EDamagedArchive(anyEntry ? "Archive damaged after entry \"" + PrintableEntryName(lastGood) +
                                              "\": the archive ends before its total size is reached"
                                        : std::string("Archive damaged: it ends before its first entry"),
                               0);
    }

private:
    EDamagedArchive(std::string message, int) : Exception(std::move(message)) {}
};

// An entry name that would put its file outside the target directory (a ".." component, a drive
// letter, a UNC name). Such entries are refused and nothing is written for them.
class EUnsafeEntryName : public Exception {
public:
    explicit EUnsafeEntryName(const std::string& name)
        : Exception("Entry name \"" + PrintableEntryName(name) + "\" would leave the target directory") {}
};

}  // namespace sp
