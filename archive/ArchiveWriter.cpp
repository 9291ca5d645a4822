#include "archive/ArchiveWriter.h"

#include <limits>

#include "archive/ArchiveErrors.h"
#include "archive/EntryNames.h"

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

void CheckEntry(const ArchiveEntrySource& entry) {
    CheckEntryName(entry.name);
    if (entry.size < 0) throw Exception("Negative size for entry " + PrintableEntryName(entry.name));
}

EntryHeader NewEntryHeader(const ArchiveEntrySource& entry, int32_t key) {
    EntryHeader header;
    header.NameLength = static_cast<int16_t>(entry.name.size());
    header.DateTime = entry.dosDateTime;
    header.Attributes = entry.attributes;
    header.ExpandedSize = entry.size;
    header.Lock = key != 0 ? 2 : 0;
    return header;
}

// The pass read the whole source: every byte of the recorded size came, and no further byte follows.
// One look per entry, after the codec, so the codecs' byte loops stay as they are.
void CheckSourceEnded(TCompress& codec, const ArchiveEntrySource& entry) {
    if (codec.CodecState().InputRemaining != 0) throw ESourceSizeChanged(entry.name, entry.size, false);
    uint8_t after = 0;
    if (entry.source->Read(&after, 1) != 0) throw ESourceSizeChanged(entry.name, entry.size, true);
}

// Runs the codec of method from the entry's source into out; false when the output budget ran out.
bool TryCompress(TCompress& codec, Stream& out, const ArchiveEntrySource& entry, uint8_t method,
                 int64_t sourceStart, uint32_t& checksum, int32_t& storedSize) {
    const int64_t dataStart = out.Position();
    entry.source->SetPosition(sourceStart);
    try {
        storedSize = codec.RunCodec(out, *entry.source, entry.size, 0, method, checksum, false, false);
    } catch (const EUnableToCompress&) {
        out.SetPosition(dataStart);
        return false;
    }
    CheckSourceEnded(codec, entry);
    return true;
}

// Writes the entry's data at out's position with method, or stored when the method's output would not be
// smaller, and fills in the header's method, stored size and checksum.
void CompressEntryData(TCompress& codec, Stream& out, const ArchiveEntrySource& entry, uint8_t method,
                       EntryHeader& header) {
    const int64_t sourceStart = entry.source->Position();
    uint32_t checksum = 0;
    int32_t storedSize = 0;
    header.Method = method;
    if (!TryCompress(codec, out, entry, method, sourceStart, checksum, storedSize)) {
        header.Method = kMethodNon;
        TryCompress(codec, out, entry, kMethodNon, sourceStart, checksum, storedSize);
    }
    header.StoredSize = storedSize;
    header.Checksum = checksum + static_cast<uint32_t>(codec.Key);
}

}  // namespace

ESourceSizeChanged::ESourceSizeChanged(const std::string& entryName, int32_t size, bool grew)
    : Exception("The source of entry \"" + PrintableEntryName(entryName) + "\" " +
                (grew ? "holds more than" : "ends before") + " the " + std::to_string(size) +
                " bytes recorded for it"),
      size_(size),
      grew_(grew) {}

EntryEncoder::EntryEncoder(uint8_t method, int32_t key) : method_(method) { codec_.Key = key; }

EncodedEntry EntryEncoder::Encode(const ArchiveEntrySource& entry) {
    CheckEntry(entry);
    EncodedEntry encoded{entry.name, NewEntryHeader(entry, codec_.Key), {}};
    MemoryStream data;
    CompressEntryData(codec_, data, entry, method_, encoded.header);
    // After a fallback to storing, the stored copy may be shorter than what the method had written.
    data.Bytes().resize(static_cast<size_t>(encoded.header.StoredSize));
    encoded.data = std::move(data.Bytes());
    return encoded;
}

ArchiveWriter::ArchiveWriter(Stream& out, const std::string& methodId, int32_t key)
    : out_(out), start_(out.Position()), header_(ArchiveHeader::ForNewArchive(methodId, key)) {
    const auto method = BuiltInMethod(methodId);
    if (!method || *method == kMethodCus) throw EUnrecognizedCompressionMethod(methodId);
    method_ = *method;
    codec_.Key = key;
    const auto bytes = header_.Encode();
    out_.WriteBuffer(bytes.data(), kArchiveHeaderSize);
}

void ArchiveWriter::CountExpanded(int32_t size) {
    if (totalExpanded_ + size > std::numeric_limits<int32_t>::max())
        throw Exception("The archive would hold more than 2 GB of files");
    totalExpanded_ += size;
}

EntryHeader ArchiveWriter::Add(const ArchiveEntrySource& entry) {
    CheckEntry(entry);
    CountExpanded(entry.size);
    EntryHeader header = NewEntryHeader(entry, codec_.Key);
    const int64_t headerPosition = out_.Position();
    WriteEntryHeader(out_, header);  // written again below, once the stored size is known
    out_.WriteBuffer(entry.name.data(), header.NameLength);
    codec_.OnShowProgress = OnShowProgress;
    CompressEntryData(codec_, out_, entry, method_, header);

    const int64_t end = out_.Position();
    out_.SetPosition(headerPosition);
    WriteEntryHeader(out_, header);
    out_.SetPosition(end);
    return header;
}

EntryHeader ArchiveWriter::AddEncoded(const EncodedEntry& entry) {
    CountExpanded(entry.header.ExpandedSize);
    WriteEntryHeader(out_, entry.header);
    out_.WriteBuffer(entry.name.data(), entry.header.NameLength);
    out_.WriteBuffer(entry.data.data(), static_cast<int32_t>(entry.data.size()));
    return entry.header;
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
