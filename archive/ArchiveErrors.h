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

}  // namespace sp
