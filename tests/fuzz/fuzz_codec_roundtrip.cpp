// Round trips through the encoders: the fuzzer's bytes are compressed as `setuppack encode` and
// `setuppack create` compress them and expanded again as `test`, `extract` and the setup expand them.
// Any difference in the bytes, the sizes or the checksums aborts, and so does an expansion that the
// tool's size checks or its expansion guard would stop as damaged.
//
// Input: a first byte of switches, then (when keyed) four bytes of key, then (for an archive) a byte of
// cuts, then the data: the rest of the input as it stands, or a script that builds a long input from a
// short one.
//   bits 0-1  method: 0 stored, 1 RLE, 2 LZH, 3 LH5
//   bit 2     keyed: four key bytes follow (little-endian; 0 leaves the entry unlocked)
//   bit 3     raw pass: also under the archive's budget (give up unless the output is no larger)
//   bit 4     whole archive: entries cut from the data, written with ArchiveWriter and walked back
//   bit 5     the data is a script (see BuildFromScript)
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "archive/ArchiveErrors.h"
#include "archive/ArchiveFormat.h"
#include "archive/ArchiveWalk.h"
#include "archive/ArchiveWriter.h"
#include "archive/Compress.h"
#include "archive/EntrySizeBounds.h"
#include "archive/RunCodec.h"
#include "platform/sim/SimFileSystem.h"
#include "platform/sim/SimModuleResources.h"

namespace {

// Enough for several LH5 blocks, many turns of both windows and the LZH model's rescaling, and small
// enough to keep a run quick under the sanitizers.
constexpr size_t kMostPlainBytes = size_t{1} << 17;

constexpr uint8_t kMethods[4] = {sp::kMethodNon, sp::kMethodRle, sp::kMethodLzh, sp::kMethodLh5};

[[noreturn]] void Fail(const char* what, uint8_t method, size_t size) {
    std::fprintf(stderr, "round trip failed: %s (method %s, %zu bytes)\n", what,
                 std::string(sp::kMethodIds[method]).c_str(), size);
    std::abort();
}

uint32_t ByteSum(const uint8_t* data, size_t size) {
    uint32_t sum = 0;
    for (size_t i = 0; i < size; ++i) sum += data[i];
    return sum;
}

class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool Done() const { return pos_ >= size_; }
    uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    uint32_t Word() { return static_cast<uint32_t>(Byte()) << 8 | Byte(); }
    const uint8_t* Rest() const { return data_ + std::min(pos_, size_); }
    size_t RestSize() const { return size_ - std::min(pos_, size_); }
    void Skip(size_t n) { pos_ = std::min(size_, pos_ + n); }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

// A script of steps, each appended to what the steps before built (up to kMostPlainBytes):
//   0x00-0x7F n, then n + 1 bytes, then r: those bytes r + 1 times
//   0x80-0xBF  length (2 bytes), distance (2 bytes): a copy of length bytes from distance bytes back
//              (overlapping as an LZ copy; distance 0 or past the start copies from the start), done
//              (op & 0x3F) + 1 times
//   0xC0-0xFF  length (2 bytes): pseudo-random bytes from an alphabet of ((op & 0x3F) + 1) * 4 values
std::vector<uint8_t> BuildFromScript(Reader& in) {
    std::vector<uint8_t> out;
    uint32_t random = 0x9E3779B9u;
    const auto full = [&] { return out.size() >= kMostPlainBytes; };
    while (!in.Done() && !full()) {
        const uint8_t op = in.Byte();
        if (op < 0x80) {
            const size_t n = std::min<size_t>(size_t{op} + 1, in.RestSize());
            const uint8_t* chunk = in.Rest();
            in.Skip(n);
            const int repeats = in.Byte() + 1;
            for (int i = 0; i < repeats && !full(); ++i) out.insert(out.end(), chunk, chunk + n);
        } else if (op < 0xC0) {
            const uint32_t length = in.Word();
            const uint32_t distance = in.Word();
            const int repeats = (op & 0x3F) + 1;
            for (int i = 0; i < repeats && !full(); ++i) {
                if (out.empty()) break;
                const size_t back = distance == 0 || distance > out.size() ? out.size() : distance;
                size_t from = out.size() - back;
                for (uint32_t k = 0; k < length && !full(); ++k) out.push_back(out[from++]);
            }
        } else {
            const uint32_t length = in.Word();
            const uint32_t alphabet = std::min<uint32_t>(((op & 0x3Fu) + 1) * 4, 256);
            for (uint32_t k = 0; k < length && !full(); ++k) {
                random ^= random << 13;
                random ^= random >> 17;
                random ^= random << 5;
                out.push_back(static_cast<uint8_t>(random % alphabet));
            }
        }
    }
    if (out.size() > kMostPlainBytes) out.resize(kMostPlainBytes);
    return out;
}

// The expanded bytes, kept; each write is checked as the tool's expansion guard checks it: once the
// decoder has fetched all of the stored data, the rest of the expanded size must be codable from what it
// may still hold.
class GuardedSink : public sp::Stream {
public:
    GuardedSink(sp::Stream& stored, int64_t storedEnd, uint8_t method, int32_t storedSize, int32_t expandedSize)
        : stored_(stored), storedEnd_(storedEnd), method_(method), expanded_(expandedSize),
          slack_(sp::OutputStillCodable(method, storedSize)) {}
    int32_t Read(void*, int32_t) override { return 0; }
    int32_t Write(const void* buffer, int32_t count) override {
        if (count <= 0) return 0;
        const auto* bytes = static_cast<const uint8_t*>(buffer);
        bytes_.insert(bytes_.end(), bytes, bytes + count);
        if (expanded_ - static_cast<int64_t>(bytes_.size()) > slack_ &&
            stored_.Position() >= storedEnd_)
            Fail("the expansion guard would stop a good entry", method_, static_cast<size_t>(expanded_));
        return count;
    }
    // Written only from front to back: the position is always the end.
    int64_t Seek(int64_t, sp::SeekOrigin) override { return static_cast<int64_t>(bytes_.size()); }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    sp::Stream& stored_;
    int64_t storedEnd_;
    uint8_t method_;
    int64_t expanded_;
    int64_t slack_;
    std::vector<uint8_t> bytes_;
};

// Expands coded as an entry of method and checks it against plain.
void ExpandAndCompare(const std::vector<uint8_t>& coded, const std::vector<uint8_t>& plain, uint8_t method,
                      int32_t key, uint32_t expectedChecksum) {
    const size_t size = plain.size();
    if (sp::MaxExpandedSize(method, static_cast<int64_t>(coded.size())) < static_cast<int64_t>(size))
        Fail("the stored bytes exceed what the size checks allow", method, size);
    sp::TCompress comp;
    comp.Key = key;
    sp::MemoryStream source(coded);
    GuardedSink sink(source, static_cast<int64_t>(coded.size()), method, static_cast<int32_t>(coded.size()),
                     static_cast<int32_t>(size));
    uint32_t checksum = 0;
    try {
        comp.RunDecoder(sink, source, static_cast<int32_t>(coded.size()), static_cast<int32_t>(size), method, checksum,
                        key != 0);
    } catch (const sp::Exception&) {
        Fail("the decoder refused the encoder's output", method, size);
    }
    if (sink.Bytes() != plain) Fail("the bytes differ", method, size);
    if (checksum != expectedChecksum) Fail("the decoder's checksum differs", method, size);
}

// One raw pass each way, as `setuppack encode` runs it (no budget) and, with budget, as the archive
// writer runs it (output no larger than the input, else EUnableToCompress).
void RawRoundTrip(const std::vector<uint8_t>& plain, uint8_t method, int32_t key, bool budget) {
    const size_t size = plain.size();
    const uint32_t sum = ByteSum(plain.data(), size);
    std::vector<uint8_t> coded;
    {
        sp::MemoryStream source(plain);
        sp::MemoryStream destination;
        sp::CodecPass pass;
        pass.source = &source;
        pass.destination = &destination;
        pass.sourceSize = static_cast<int32_t>(size);
        pass.method = method;
        pass.expand = false;
        pass.key = key;
        pass.compressBudget = sp::kUnlimitedBudget;
        sp::TCompThreadSafety state;
        uint32_t checksum = 0;
        int32_t written = 0;
        try {
            written = sp::RunCodecPass(state, pass, checksum);
        } catch (const sp::Exception&) {
            Fail("the encoder raised without a budget", method, size);
        }
        coded = std::move(destination.Bytes());
        if (checksum != sum) Fail("the encoder's checksum is not the input's", method, size);
        if (written != static_cast<int32_t>(coded.size())) Fail("the encoder's count is not its output's", method, size);
        if (state.InputRemaining != 0) Fail("the encoder left input unread", method, size);
        if (method == sp::kMethodNon && key == 0 && coded != plain) Fail("storing changed the bytes", method, size);
    }
    ExpandAndCompare(coded, plain, method, key, sum);

    if (!budget) return;
    sp::TCompress comp;
    comp.Key = key;
    sp::MemoryStream source(plain);
    sp::MemoryStream destination;
    uint32_t checksum = 0;
    bool gaveUp = false;
    try {
        comp.RunCodec(destination, source, static_cast<int32_t>(size), 0, method, checksum, false, false);
    } catch (const sp::EUnableToCompress&) {
        gaveUp = true;
    }
    // The budget decides only whether the output is kept, never what it is.
    if (gaveUp != (coded.size() > size)) Fail("the budget disagrees with the output's size", method, size);
    if (!gaveUp && destination.Bytes() != coded) Fail("the budget changed the output", method, size);
}

// Entries cut from plain at the fractions in `cuts`, written as `setuppack create` writes them (one after
// another through Add, and compressed apart through an encoder and added with AddEncoded), then walked,
// tested and expanded back.
void ArchiveRoundTrip(const std::vector<uint8_t>& plain, uint8_t method, int32_t key, uint8_t cuts) {
    const int entries = 1 + (cuts & 3);
    std::vector<size_t> bounds = {0};
    for (int i = 1; i < entries; ++i) {
        const unsigned fraction = (cuts >> (2 + 2 * (i - 1))) & 3;  // quarters
        bounds.push_back(std::max(bounds.back(), plain.size() * (fraction + i) / (entries + 3)));
    }
    bounds.push_back(plain.size());
    std::vector<std::vector<uint8_t>> pieces;
    for (int i = 0; i < entries; ++i) pieces.emplace_back(plain.begin() + bounds[i], plain.begin() + bounds[i + 1]);

    sp::MemoryStream archive;
    {
        sp::ArchiveWriter writer(archive, std::string(sp::kMethodIds[method]), key);
        for (int i = 0; i < entries; ++i) {
            const auto& piece = pieces[i];
            sp::ReadOnlyMemoryStream source(piece.data(), static_cast<int64_t>(piece.size()));
            sp::ArchiveEntrySource entry;
            entry.name = "dir\\file" + std::to_string(i) + ".bin";
            entry.source = &source;
            entry.size = static_cast<int32_t>(piece.size());
            entry.dosDateTime = 0x5A211234;
            sp::EntryHeader header;
            try {
                header = (i & 1) ? writer.AddEncoded(writer.MakeEncoder().Encode(entry)) : writer.Add(entry);
            } catch (const sp::Exception&) {
                Fail("the writer raised", method, piece.size());
            }
            if (header.ExpandedSize != entry.size) Fail("the entry's expanded size is wrong", method, piece.size());
            if (header.Method != method && header.Method != sp::kMethodNon)
                Fail("the entry has another method", method, piece.size());
            if (header.Method == sp::kMethodNon && header.StoredSize != entry.size)
                Fail("a stored entry's size is wrong", method, piece.size());
            if (header.StoredSize > entry.size) Fail("the entry is stored larger than the file", method, piece.size());
            if (header.Checksum != ByteSum(piece.data(), piece.size()) + static_cast<uint32_t>(key))
                Fail("the entry's checksum is wrong", method, piece.size());
            if (header.Lock != (key != 0 ? 2 : 0)) Fail("the entry's lock is wrong", method, piece.size());
        }
        writer.Finish();
    }
    const std::vector<uint8_t>& bytes = archive.Bytes();

    // As `setuppack test` reads it: the size checks, then each entry expanded and checked.
    {
        sp::TCompress comp;
        comp.Key = key;
        sp::ReadOnlyMemoryStream stream(bytes.data(), static_cast<int64_t>(bytes.size()));
        int seen = 0;
        try {
            sp::ArchiveWalk walk(comp, stream, {.checkSizes = true});
            while (walk.Next()) {
                if (seen >= entries) Fail("the walk found more entries than were written", method, plain.size());
                const sp::EntryHeader& entry = walk.Entry();
                const auto& piece = pieces[seen];
                if (walk.Name() != "dir\\file" + std::to_string(seen) + ".bin")
                    Fail("an entry's name differs", method, piece.size());
                GuardedSink sink(stream, stream.Position() + entry.StoredSize, entry.Method, entry.StoredSize,
                                 entry.ExpandedSize);
                const int64_t end = stream.Position() + entry.StoredSize;
                comp.ExpandEntry(sink, stream, entry.Lock, walk.MethodId(), entry.Method, entry.Checksum,
                                 entry.ExpandedSize, entry.StoredSize);
                if (sink.Bytes() != piece) Fail("an entry's bytes differ", entry.Method, piece.size());
                stream.SetPosition(end);
                ++seen;
            }
            walk.CheckComplete();
        } catch (const sp::Exception& e) {
            std::fprintf(stderr, "%s\n", e.Message().c_str());
            Fail("reading the archive back raised", method, plain.size());
        }
        if (seen != entries) Fail("the walk found fewer entries than were written", method, plain.size());
    }

    // As the setup expands it: into files.
    sp::SimFileSystem files;
    sp::SimModuleResources resources;
    sp::TCompress comp(files, resources);
    comp.TargetPath = "C:\\Target";
    comp.MakeDirectories = true;
    comp.ExceptionOnFileError = true;
    comp.Key = key;
    try {
        sp::ReadOnlyMemoryStream stream(bytes.data(), static_cast<int64_t>(bytes.size()));
        comp.ExpandArchive(stream, nullptr);
    } catch (const sp::Exception& e) {
        std::fprintf(stderr, "%s\n", e.Message().c_str());
        Fail("expanding the archive raised", method, plain.size());
    }
    // The walk stops at the header's total, so empty entries after the last full one are not written.
    int lastFull = -1;
    for (int i = 0; i < entries; ++i)
        if (!pieces[i].empty()) lastFull = i;
    for (int i = 0; i <= lastFull; ++i) {
        const auto file = files.FileBytes("C:\\Target\\dir\\file" + std::to_string(i) + ".bin");
        if (!file || *file != pieces[i]) Fail("an expanded file differs", method, pieces[i].size());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    Reader in(data, size);
    const uint8_t switches = in.Byte();
    const uint8_t method = kMethods[switches & 3];
    int32_t key = 0;
    if (switches & 4) {
        const uint32_t k = in.Byte() | in.Byte() << 8 | in.Byte() << 16 | static_cast<uint32_t>(in.Byte()) << 24;
        key = static_cast<int32_t>(k);
    }
    const bool archive = (switches & 0x10) != 0;
    const uint8_t cuts = archive ? in.Byte() : 0;
    std::vector<uint8_t> plain;
    if (switches & 0x20) {
        plain = BuildFromScript(in);
    } else {
        plain.assign(in.Rest(), in.Rest() + std::min(in.RestSize(), kMostPlainBytes));
    }
    if (archive)
        ArchiveRoundTrip(plain, method, key, cuts);
    else
        RawRoundTrip(plain, method, key, (switches & 8) != 0);
    return 0;
}
