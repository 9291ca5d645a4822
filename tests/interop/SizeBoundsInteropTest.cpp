// The size checks that the tool applies to archives (each entry's expanded size against what its stored
// bytes can produce, and the guard that stops a decoder that has run out of stored data) must never
// refuse a valid archive: every file of the interop corpus, packed with each method, passes `test`.
#include <gtest/gtest.h>

#include <cstdio>

#include "apps/setuppack/ArchiveVerbs.h"
#include "archive/ArchiveWriter.h"
#include "archive/EntrySizeBounds.h"
#include "support/InteropFiles.h"
#include "support/RealFiles.h"
#include "support/TestStreams.h"
#include "unit/Lh5TestCodec.h"

namespace sp {
namespace {

std::vector<test::NamedBytes> Corpus() {
    std::vector<test::NamedBytes> inputs;
    for (const auto& file : test::RealFileCorpus(4u << 20, 1u << 20))
        inputs.push_back({"f" + std::to_string(inputs.size()), file.bytes});
    inputs.push_back({"zeros", test::Repeat(0, 3000000)});
    inputs.push_back({"run", test::Repeat(0x41, 300)});
    inputs.push_back({"mixed", test::MixedData(500000, 7)});
    return inputs;
}

TEST(SizeBounds, NoValidArchiveOfTheCorpusTripsTheSizeChecks) {
    const auto inputs = Corpus();
    const auto dir = test::Scratch("size-bounds");
    for (const char* method : {"RLE", "LZH", "LH5"}) {
        MemoryStream out;
        ArchiveWriter writer(out, method);
        for (const auto& input : inputs) {
            ReadOnlyMemoryStream source(input.bytes.data(), static_cast<int64_t>(input.bytes.size()));
            writer.Add({input.name, &source, static_cast<int32_t>(input.bytes.size()), 0x29683A6A, 0x20});
        }
        writer.Finish();
        const auto path = dir / (std::string(method) + ".arc");
        test::WriteFile(path, out.Bytes());
        std::FILE* report = std::tmpfile();
        EXPECT_NO_THROW(RunTest({path.string(), 0}, report)) << method;
        std::fclose(report);
    }
}

// The bounds hold with room to spare for the most compressible input there is.
TEST(SizeBounds, RunsOfOneByteStayWithinTheDerivedBounds) {
    const auto zeros = test::Repeat(0, 20000000);
    for (const char* method : {"RLE", "LZH", "LH5"}) {
        MemoryStream out;
        ArchiveWriter writer(out, method);
        ReadOnlyMemoryStream source(zeros.data(), static_cast<int64_t>(zeros.size()));
        writer.Add({"zeros", &source, static_cast<int32_t>(zeros.size()), 0x29683A6A, 0x20});
        writer.Finish();
        const int64_t stored = static_cast<int64_t>(out.Bytes().size()) - kArchiveHeaderSize - kEntryHeaderSize - 5;
        const uint8_t byte = *BuiltInMethod(method);
        EXPECT_LE(static_cast<int64_t>(zeros.size()), MaxExpandedSize(byte, stored)) << method << " " << stored;
    }
}

}  // namespace
}  // namespace sp
