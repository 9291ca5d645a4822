#include "archive/ArchiveWriter.h"

#include <limits>

#include "archive/ArchiveErrors.h"
#include "archive/EntryNames.h"
#include "base/PlatformErrors.h"

namespace sp {
namespace {

void WriteEntryHeader(Stream& out, const EntryHeader& entry) {
    const auto bytes = entry.Encode();
    out.WriteBuffer(bytes.data(), kEntryHeaderSize);
}

void CheckEntryName(const std::string& name) {
    if (name.empty()) throw Exception("An archive entry needs a name");
    if (name.size() > static_cast<size_t>(std::numeric_limits<int16_t>::max()))
        throw Exception("Entry name too long: " + PrintableEntryName(name.substr(0, 60)) + "...");
    if (EntryNameClimbsOut(name) || EntryNameIsRooted(name)) throw EUnsafeEntryName(name);
}

}  // namespace

ArchiveWriter::ArchiveWriter(Stream& out, const std::string& methodId, int32_t key)
    : out_(out), start_(out.Position()), header_(ArchiveHeader::ForNewArchive(methodId, key)) {
    const auto method = BuiltInMethod(methodId);
    if (!method || *method == kMethodCus) throw EUnrecognizedCompressionMethod(methodId);
    method_ = *method;
    codec_.Key = key;
    const auto bytes = header_.Encode();
    out_.WriteBuffer(bytes.data(), kArchiveHeaderSize);
}

EntryHeader ArchiveWriter::Add(const ArchiveEntrySource& entry) {
    CheckEntryName(entry.name);
    if (entry.size < 0) throw Exception("Negative size for entry " + PrintableEntryName(entry.name));
    if (totalExpanded_ + entry.size > std::numeric_limits<int32_t>::max())
        throw Exception("The archive would hold more than 2 GB of files");

    EntryHeader header;
    header.NameLength = static_cast<int16_t>(entry.name.size());
    header.DateTime = entry.dosDateTime;
    header.Attributes = entry.attributes;
    header.ExpandedSize = entry.size;
    header.Lock = codec_.Key != 0 ? 2 : 0;

    const int64_t headerPosition = out_.Position();
    WriteEntryHeader(out_, header);  // written again below, once the stored size is known
    out_.WriteBuffer(entry.name.data(), header.NameLength);
    const int64_t sourceStart = entry.source->Position();

    uint32_t checksum = 0;
    int32_t storedSize = 0;
    header.Method = method_;
    if (!TryCompress(entry, method_, sourceStart, checksum, storedSize)) {
        header.Method = kMethodNon;
        TryCompress(entry, kMethodNon, sourceStart, checksum, storedSize);
    }
    header.StoredSize = storedSize;
    header.Checksum = checksum + static_cast<uint32_t>(codec_.Key);

    const int64_t end = out_.Position();
    out_.SetPosition(headerPosition);
    WriteEntryHeader(out_, header);
    out_.SetPosition(end);
    totalExpanded_ += entry.size;
    return header;
}

bool ArchiveWriter::TryCompress(const ArchiveEntrySource& entry, uint8_t method, int64_t sourceStart,
                                uint32_t& checksum, int32_t& storedSize) {
    const int64_t dataStart = out_.Position();
    entry.source->SetPosition(sourceStart);
    codec_.OnShowProgress = OnShowProgress;
    try {
        const int32_t written = codec_.RunCodec(out_, *entry.source, entry.size, 0, method, checksum, false, false);
        storedSize = written;
    } catch (const EUnableToCompress&) {
        out_.SetPosition(dataStart);
        return false;
    }
    // The stored copy never runs out of budget; an entry shorter than announced is an error of the source.
    if (method == kMethodNon && storedSize != entry.size) throw EReadError();
    return true;
}

void ArchiveWriter::Finish() {
    header_.TotalExpandedSize = static_cast<int32_t>(totalExpanded_);
    const int64_t end = out_.Position();
    out_.SetPosition(start_);
    const auto bytes = header_.Encode();
    out_.WriteBuffer(bytes.data(), kArchiveHeaderSize);
    out_.SetPosition(end);
}

}  // namespace sp
