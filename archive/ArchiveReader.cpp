// Reading an archive: its header, the entry headers, and the listing of its entries.
#include "archive/ArchiveErrors.h"
#include "archive/ArchiveWalk.h"
#include "archive/Compress.h"
#include "base/PlatformErrors.h"

namespace sp {
namespace {

// Reads up to count bytes, asking again after a short read; returns how many arrived.
int32_t ReadFully(Stream& stream, void* buffer, int32_t count) {
    int32_t total = 0;
    auto* bytes = static_cast<uint8_t*>(buffer);
    while (total < count) {
        const int32_t n = stream.Read(bytes + total, count - total);
        // Zero or a negative result ends the loop, so callers detect a cut-off stream by comparing
        // the returned total with count.
        if (n <= 0) break;
        total += n;
    }
    return total;
}

// 21 + 25 = 46 bytes. ListArchive returns on less before it looks at the signature, so a 30-byte
// stream of any content lists nothing and raises nothing.
constexpr int64_t kSmallestListableArchive = kArchiveHeaderSize + kEntryHeaderSize;

}  // namespace

ArchiveHeader TCompress::ReadArchiveHeader(Stream& stream, std::string& methodId) {
    // Too few bytes count as an empty archive, not an error: nothing is consumed, and methodId
    // comes back empty although the returned header keeps its default method.
    if (stream.Remaining() < kArchiveHeaderSize) {
        ArchiveHeader empty;
        empty.TotalExpandedSize = 0;
        methodId.clear();
        return empty;
    }
    uint8_t raw[kArchiveHeaderSize];
    if (ReadFully(stream, raw, kArchiveHeaderSize) != kArchiveHeaderSize) throw EReadError();
    ArchiveHeader header = ArchiveHeader::Decode(raw);
    if (!header.HasSignature()) throw EInvalidHeader();
    if (header.ArchiveType != kArchiveTypeMulti) throw EInvalidHeaderArchiveType();
    methodId = header.MethodId;
    // The method byte is dropped; the call is made for the exception it raises on an ID that is
    // neither built in nor accepted by OnRecognize.
    RecognizeMethod(methodId);
    return header;
}

bool TCompress::ReadEntryHeader(Stream& stream, EntryHeader& entry, std::string& name) {
    uint8_t raw[kEntryHeaderSize];
    if (ReadFully(stream, raw, kEntryHeaderSize) != kEntryHeaderSize) return false;
    entry = EntryHeader::Decode(raw);
    // Tested before the cast below, which would turn a negative length into an enormous size. A
    // length of 0 passes and yields an empty name.
    if (entry.NameLength < 0) return false;
    name.assign(static_cast<size_t>(entry.NameLength), '\0');
    return ReadFully(stream, name.data(), entry.NameLength) == entry.NameLength;
}

void TCompress::CheckStoredData(Stream& stream, const EntryHeader& entry, const std::string& name) {
    // The stream must stand just past the name here, so that Remaining counts from the data; a
    // StoredSize equal to it still passes.
    if (entry.StoredSize < 0 || entry.StoredSize > stream.Remaining()) throw EDamagedArchive(name);
}

void TCompress::ListArchive(Stream& stream, EntryList& list) {
    if (stream.Remaining() < kSmallestListableArchive) return;
    ArchiveWalk walk(*this, stream, WalkRules);
    while (walk.Next()) {
        const EntryHeader& entry = walk.Entry();
        // Not make_shared: without run-time type information its control block's type check pulls
        // the library's shared_ptr object, locks and hashing included, into every program (3.5 KB).
        std::shared_ptr<TCompressedFileInfo> info(new TCompressedFileInfo());
        info->DateTime = static_cast<int32_t>(entry.DateTime);
        info->Attributes = entry.Attributes;
        info->ExpandedSize = entry.ExpandedSize;
        info->StoredSize = entry.StoredSize;
        info->Method = entry.Method;
        info->Checksum = static_cast<int32_t>(entry.Checksum);
        info->HeaderPosition = static_cast<int32_t>(walk.HeaderPosition());
        info->Locked = entry.Lock > 0;
        list.Add(walk.Name(), std::move(info));
        walk.SkipData();
    }
    walk.CheckComplete();
}

bool TCompress::NameInList(const EntryList& list, const std::string& name, size_t& from) {
    const size_t count = list.Count();
    for (size_t step = 0; step < count; ++step) {
        const size_t index = (from + step) % count;
        if (!SameTextAscii(list[index].text, name)) continue;
        from = index + 1;
        return true;
    }
    return false;
}

}  // namespace sp
