// The LZH stream is the LZHUF scheme that the LHA family stores as "-lh1-". Our streams, wrapped in an LHA
// header, must extract with Debian's lhasa; streams that the jlha Java library writes must expand with our
// decoder. Both tools run as separate processes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <CLI/CLI.hpp>

#include "apps/setuppack/CodecCommands.h"
#include "support/InteropFiles.h"
#include "support/LhaArchive.h"
#include "support/RealFiles.h"
#include "support/TestStreams.h"
#include "unit/LzhTestCodec.h"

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

// Real files of the machine plus a few shapes that stress the start and end of a stream.
std::vector<NamedBytes> Inputs() {
    std::vector<NamedBytes> inputs;
    for (const auto& file : test::RealFileCorpus(kCorpusBytes, kMaxFileBytes))
        inputs.push_back({"f" + std::to_string(inputs.size()), file.bytes});
    inputs.push_back({"empty", {}});
    inputs.push_back({"one", test::Bytes({0x41})});
    inputs.push_back({"run", test::Concat(test::Bytes({0x41}), test::Repeat(0x58, 100))});
    inputs.push_back({"spaces", test::Repeat(' ', 5000)});
    inputs.push_back({"zeros", test::Repeat(0, 200000)});
    return inputs;
}

TEST(LzhInterop, LhasaExtractsOurStreams) {
    const fs::path dir = Scratch("lhasa");
    const auto inputs = Inputs();
    std::vector<uint8_t> archive;
    size_t total = 0;
    for (const auto& input : inputs) {
        auto member = test::MakeLevel0Archive("-lh1-", input.name, test::LzhEncode(input.bytes), input.bytes);
        member.pop_back();  // the end mark goes after the last member only
        archive.insert(archive.end(), member.begin(), member.end());
        total += input.bytes.size();
    }
    archive.push_back(0);
    ASSERT_GE(total, kCorpusBytes);
    WriteFile(dir / "ours.lzh", archive);

    const fs::path out = dir / "out";
    fs::create_directories(out);
    ASSERT_EQ(0, RunQuiet("lhasa -xfq2w=" + out.string() + " " + (dir / "ours.lzh").string()));
    for (const auto& input : inputs) EXPECT_EQ(input.bytes, ReadFile(out / input.name)) << input.name;
}

void RunSetuppack(const std::vector<std::string>& args) {
    CLI::App app;
    RegisterCodecCommands(app);
    std::vector<const char*> argv = {"setuppack"};
    for (const auto& a : args) argv.push_back(a.c_str());
    app.parse(static_cast<int>(argv.size()), argv.data());
}

// The command-line verbs write and read the same raw streams: lhasa extracts what `encode -m lzh` wrote,
// and `decode -m lzh -s N` restores the file.
TEST(LzhInterop, SetuppackVerbsWriteAndReadLh1Streams) {
    const fs::path dir = Scratch("verbs");
    const auto file = test::RealFileCorpus(600000, 700000).front();
    WriteFile(dir / "plain", file.bytes);
    RunSetuppack({"encode", "-m", "lzh", (dir / "plain").string(), (dir / "coded").string()});
    const auto coded = ReadFile(dir / "coded");
    EXPECT_EQ(test::LzhEncode(file.bytes), coded);
    WriteFile(dir / "verbs.lzh", test::MakeLevel0Archive("-lh1-", "member", coded, file.bytes));
    ASSERT_EQ(0, RunQuiet("lhasa -xfq2w=" + dir.string() + " " + (dir / "verbs.lzh").string()));
    EXPECT_EQ(file.bytes, ReadFile(dir / "member"));

    RunSetuppack({"decode", "-m", "lzh", "-s", std::to_string(file.bytes.size()), (dir / "coded").string(),
                  (dir / "back").string()});
    EXPECT_EQ(file.bytes, ReadFile(dir / "back"));
}

TEST(LzhInterop, OurDecoderExpandsJlhaStreams) {
    const fs::path dir = Scratch("jlha");
    const fs::path classes = dir / "classes";
    const fs::path source = fs::path(__FILE__).parent_path() / "java" / "Lh1Writer.java";
    const std::string classPath = "/usr/share/java/jlha.jar:" + classes.string();
    ASSERT_EQ(0, RunQuiet("javac -cp " + classPath + " -d " + classes.string() + " " + source.string()));

    const auto inputs = Inputs();
    std::string command = "java -cp " + classPath + " Lh1Writer " + (dir / "jlha.lzh").string();
    for (const auto& input : inputs) {
        WriteFile(dir / input.name, input.bytes);
        command += " " + (dir / input.name).string();
    }
    ASSERT_EQ(0, RunQuiet(command));

    // Members are named by the index of their input; what the library would store is left out.
    const auto members = test::ReadLhaArchive(ReadFile(dir / "jlha.lzh"));
    size_t expanded = 0;
    for (const auto& member : members) {
        const size_t index = std::stoul(member.name);
        ASSERT_LT(index, inputs.size());
        const auto& original = inputs[index].bytes;
        ASSERT_EQ("-lh1-", member.method) << inputs[index].name;
        ASSERT_EQ(original.size(), member.originalSize) << inputs[index].name;
        const auto out = test::LzhDecode(member.coded, static_cast<int32_t>(member.originalSize));
        EXPECT_EQ(original, out) << inputs[index].name;
        EXPECT_EQ(member.crc, test::LhaCrc16(out)) << inputs[index].name;
        expanded += original.size();
    }
    EXPECT_GE(expanded, kCorpusBytes * 3 / 4);
}

}  // namespace
}  // namespace sp
