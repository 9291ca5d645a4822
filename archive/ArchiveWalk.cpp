/*
 * Steps through an archive by stream position: the constructor consumes the archive header, each
 * Next reads one entry header and name, and the caller must get past the data, by reading it or
 * through SkipData, before the following Next.
 */
#include "archive/ArchiveWalk.h"

#include "archive/ArchiveErrors.h"
#include "archive/Compress.h"
#include "archive/EntrySizeBounds.h"

namespace sp {

ArchiveWalk::ArchiveWalk(TCompress& comp, Stream& stream, Rules rules) : stream_(stream), rules_(rules) {
    header_ = comp.ReadArchiveHeader(stream_, methodId_);
}

bool ArchiveWalk::Next() {
    headerPosition_ = stream_.Position();
    if (!TCompress::ReadEntryHeader(stream_, entry_, name_)) return false;
    dataStart_ = stream_.Position();
    TCompress::CheckStoredData(stream_, entry_, name_);
    if (rules_.checkSizes) CheckSizes();
    ++entries_;
    lastGood_ = name_;
    return true;
}

void ArchiveWalk::CheckSizes() {
    if (entry_.ExpandedSize < 0) throw EDamagedArchive(name_, "its expanded size is negative");
    if (entry_.ExpandedSize > MaxExpandedSize(entry_.Method, entry_.StoredSize))
        throw EDamagedArchive(name_, std::to_string(entry_.StoredSize) + " stored bytes cannot expand to " +
                                         std::to_string(entry_.ExpandedSize));
    // Summed in 64 bits, so that adding int32_t sizes cannot wrap and slip under the comparison.
    expandedTotal_ += entry_.ExpandedSize;
    if (expandedTotal_ > header_.TotalExpandedSize)
        throw EDamagedArchive(name_, "the entries add up to more than the archive's total size");
}

// Counts from dataStart_, so it lands correctly whether the data was read wholly, partly or not at
// all.
void ArchiveWalk::SkipData() { stream_.SetPosition(dataStart_ + entry_.StoredSize); }

void ArchiveWalk::CheckComplete() const {
    // Only a shortfall is left to test, since CheckSizes has already refused an excess.
    if (rules_.checkSizes && expandedTotal_ < header_.TotalExpandedSize)
        throw EDamagedArchive::CutAfter(lastGood_, entries_ > 0);
}

}  // namespace sp
