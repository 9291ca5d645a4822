// The LH5 stream is the block format that the LHA family stores as "-lh5-". Our streams, wrapped in an LHA
// header, must extract with Debian's lhasa; the streams that Debian's jlha writes must expand with our
// decoder. Both tools run as separate processes.
#include <gtest/gtest.h>

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "apps/setuppack/CodecCommands.h"
#include "support/InteropFiles.h"
#include "support/LhaArchive.h"
#include "support/RealFiles.h"
#include "support/TestStreams.h"
#include "unit/Lh5TestCodec.h"

namespace sp {
namespace {

namespace fs = std::filesystem;

constexpr size_t kCorpusBytes = 4u << 20;
constexpr size_t kMaxFileBytes = 1u << 20;

using test::NamedBytes;
using test::ReadFile;
using test::RunQuiet;
using test::Scratch;
using test::WriteFile;

// Real files of the machine plus shapes that stress the codes and the window.
std::vector<NamedBytes> Inputs() {
    std::vector<NamedBytes> inputs;
    for (const auto& file : test::RealFileCorpus(kCorpusBytes, kMaxFileBytes))
        inputs.push_back({"f" + std::to_string(inputs.size()), file.bytes});
    inputs.push_back({"one", test::Bytes({0x41})});
    inputs.push_back({"run", test::Repeat(0x41, 300)});
    inputs.push_back({"abc", test::Bytes({'a', 'b', 'c', 'a', 'b', 'c', 'a', 'b', 'c'})});
    inputs.push_back({"spaces", test::Repeat(' ', 5000)});
    inputs.push_back({"zeros", test::Repeat(0, 300000)});
    inputs.push_back({"mixed", test::MixedData(500000, 7)});
    return inputs;
}

// Extracts every member of `archive` with lhasa into a new directory and returns that directory.
fs::path ExtractWithLhasa(const fs::path& dir, const std::vector<uint8_t>& archive) {
    WriteFile(dir / "ours.lzh", archive);
    const fs::path out = dir / "out";
    fs::create_directories(out);
    EXPECT_EQ(0, RunQuiet("lhasa -xfq2w=" + out.string() + " " + (dir / "ours.lzh").string()));
    return out;
}

// Runs a setuppack verb in this process.
void RunVerb(std::vector<std::string> args) {
    CLI::App app;
    RegisterCodecCommands(app);
    std::vector<const char*> argv = {"setuppack"};
    for (const auto& a : args) argv.push_back(a.c_str());
    app.parse(static_cast<int>(argv.size()), argv.data());
}

TEST(Lh5Interop, LhasaExtractsOurStreams) {
    const fs::path dir = Scratch("lh5-lhasa");
    const auto inputs = Inputs();
    std::vector<uint8_t> archive;
    size_t total = 0;
    for (const auto& input : inputs) {
        auto member = test::MakeLevel0Archive("-lh5-", input.name, test::Lh5Encode(input.bytes), input.bytes);
        member.pop_back();  // the end mark goes after the last member only
        archive.insert(archive.end(), member.begin(), member.end());
        total += input.bytes.size();
    }
    archive.push_back(0);
    ASSERT_GE(total, kCorpusBytes);
    const fs::path out = ExtractWithLhasa(dir, archive);
    for (const auto& input : inputs) EXPECT_EQ(input.bytes, ReadFile(out / input.name)) << input.name;
}

TEST(Lh5Interop, TheCodecVerbsWriteAndReadTheSameStreams) {
    const fs::path dir = Scratch("lh5-verbs");
    const auto corpus = test::RealFileCorpus(1u << 20, kMaxFileBytes);
    ASSERT_FALSE(corpus.empty());
    const auto& original = corpus.front().bytes;
    WriteFile(dir / "in.bin", original);
    RunVerb({"encode", "-m", "lh5", (dir / "in.bin").string(), (dir / "in.lh5").string()});
    const auto coded = ReadFile(dir / "in.lh5");
    EXPECT_EQ(coded, test::Lh5Encode(original));

    const fs::path out = ExtractWithLhasa(dir, test::MakeLevel0Archive("-lh5-", "in.bin", coded, original));
    EXPECT_EQ(original, ReadFile(out / "in.bin"));

    RunVerb({"decode", "-m", "lh5", "-s", std::to_string(original.size()), (dir / "in.lh5").string(),
             (dir / "back.bin").string()});
    EXPECT_EQ(original, ReadFile(dir / "back.bin"));
}

TEST(Lh5Interop, OurDecoderExpandsJlhaStreams) {
    const fs::path dir = Scratch("lh5-jlha");
    const auto inputs = Inputs();
    std::string command = "cd " + dir.string() + " && jlha aq jlha.lzh";
    std::map<std::string, const std::vector<uint8_t>*> byName;
    for (const auto& input : inputs) {
        WriteFile(dir / input.name, input.bytes);
        command += " " + input.name;
        byName[input.name] = &input.bytes;
    }
    ASSERT_EQ(0, RunQuiet(command));

    const auto members = test::ReadLhaArchive(ReadFile(dir / "jlha.lzh"));
    ASSERT_EQ(inputs.size(), members.size());
    size_t expanded = 0;
    for (const auto& member : members) {
        ASSERT_EQ(1u, byName.count(member.name)) << member.name;
        const auto& original = *byName[member.name];
        ASSERT_EQ(original.size(), member.originalSize) << member.name;
        if (member.method != "-lh5-") continue;  // jlha stores what does not shrink
        const auto out = test::Lh5Decode(member.coded, static_cast<int32_t>(member.originalSize));
        EXPECT_EQ(original, out) << member.name;
        EXPECT_EQ(member.crc, test::LhaCrc16(out)) << member.name;
        expanded += original.size();
    }
    EXPECT_GE(expanded, kCorpusBytes * 3 / 4);
}

}  // namespace
}  // namespace sp
