#pragma once
// One walk over the entries of an archive, which listing, expanding and testing share: the archive
// header, then entry after entry, each header with its name read and its stored data checked to lie
// within the archive. The walk ends quietly where a header is cut short, as the format has it; a reader
// that wants more (the command-line tool) asks for the size checks, which refuse an entry whose sizes are
// negative, larger than its stored data can produce, or beyond the header's total, and for the
// completeness check at the end.
#include <cstdint>
#include <string>

#include "archive/ArchiveFormat.h"
#include "base/Stream.h"

namespace sp {

class TCompress;

struct ArchiveWalkRules {
    bool checkSizes = false;
};

class ArchiveWalk {
public:
    using Rules = ArchiveWalkRules;

    // Reads the archive header through comp (which recognises the method); see TCompress::ReadArchiveHeader.
    ArchiveWalk(TCompress& comp, Stream& stream, Rules rules = {});

    const ArchiveHeader& Header() const { return header_; }
    const std::string& MethodId() const { return methodId_; }

    // Reads the next entry's header and name at the stream's position; false when they are cut short.
    // Raises EDamagedArchive for stored data that does not fit (and, with the size checks, for sizes
    // that cannot be).
    bool Next();
    const EntryHeader& Entry() const { return entry_; }
    const std::string& Name() const { return name_; }
    int64_t HeaderPosition() const { return headerPosition_; }
    int64_t DataStart() const { return dataStart_; }
    // Puts the stream after the current entry's stored data.
    void SkipData();
    // With the size checks: raises EDamagedArchive, naming the last good entry, when the entries walked
    // so far do not add up to the header's total (the archive is cut in a header or in an entry's data).
    void CheckComplete() const;

private:
    void CheckSizes();

    Stream& stream_;
    Rules rules_;
    ArchiveHeader header_;
    std::string methodId_;
    EntryHeader entry_;
    std::string name_;
    std::string lastGood_;
    int64_t headerPosition_ = 0;
    int64_t dataStart_ = 0;
    int64_t expandedTotal_ = 0;
    int entries_ = 0;
};

}  // namespace sp
