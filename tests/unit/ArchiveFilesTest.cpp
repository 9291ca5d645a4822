#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "apps/setuppack/ArchiveFiles.h"
#include "base/PlatformErrors.h"

namespace sp {
namespace {

namespace fs = std::filesystem;

// Limits small enough that the fixture's files take every path: pooled entries held back by the in-flight
// limit, and entries too large for the workers that the writing thread compresses itself.
constexpr CompressLimits kTinyLimits{20000, 30000};

class ArchiveFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("sp-files-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    void Add(const std::string& name, const std::string& contents) {
        const fs::path path = dir / name;
        std::ofstream(path, std::ios::binary) << contents;
        files.push_back({{path.string(), name, name}, static_cast<int32_t>(contents.size())});
    }

    // A mix: empty, short, long and repetitive, and noise that is stored because no method shrinks it.
    void AddMixedFiles() {
        std::string noise(9000, '\0');
        uint32_t x = 99;
        for (char& c : noise) c = static_cast<char>((x = x * 1103515245 + 12345) >> 24);
        std::string text;
        for (int i = 0; text.size() < 26000; ++i) text += "line " + std::to_string(i * 7 % 130) + " of the text\n";
        Add("EMPTY.TXT", "");
        Add("Docs\\TEXT.TXT", text);
        Add("NOISE.BIN", noise);
        Add("A.TXT", "a");
        Add("Docs\\HALF.TXT", text.substr(0, 13000));
        Add("RUNS.DAT", std::string(30000, 'r') + noise.substr(0, 500));
        Add("Z.TXT", text.substr(5000, 7000));
    }

    struct Result {
        std::vector<uint8_t> archive;
        std::vector<std::string> order;  // entry names as the callback saw them
    };
    Result Pack(const std::string& method, int32_t key, unsigned threads, const CompressLimits& limits) {
        MemoryStream out;
        ArchiveWriter writer(out, method, key);
        ProgressBar bar(0, "test");
        Result result;
        AddArchiveFiles(
            writer, files, threads, bar,
            [&](const EntryHeader&, const std::string& name) { result.order.push_back(name); }, limits);
        writer.Finish();
        result.archive = out.Bytes();
        return result;
    }

    fs::path dir;
    std::vector<ArchiveFile> files;
};

// The archive is the one that adding the entries one by one on the calling thread gives, byte for byte,
// whatever the threads and limits.
TEST_F(ArchiveFiles, EveryNumberOfThreadsWritesTheSameArchive) {
    AddMixedFiles();
    std::vector<std::string> names;
    for (const auto& file : files) names.push_back(file.file.entryName);
    for (const std::string method : {"LZH", "LH5", "RLE"}) {
        for (const int32_t key : {0, 0x1234567}) {
            const Result alone = Pack(method, key, 1, {});
            ASSERT_EQ(alone.order, names);
            for (const unsigned threads : {2u, 3u, 8u}) {
                for (const CompressLimits& limits : {CompressLimits{}, kTinyLimits}) {
                    SCOPED_TRACE(method + " key " + std::to_string(key) + ", " + std::to_string(threads) +
                                 " threads, largest pooled " + std::to_string(limits.largestPooled));
                    const Result parallel = Pack(method, key, threads, limits);
                    EXPECT_EQ(parallel.order, names);
                    EXPECT_TRUE(parallel.archive == alone.archive);
                }
            }
        }
    }
}

// A file that cannot be read stops the archive at that file, in file order, even when later files fail
// too or are already compressed; the workers are stopped and joined.
TEST_F(ArchiveFiles, TheFirstUnreadableFileInOrderIsTheFailure) {
    AddMixedFiles();
    files.insert(files.begin() + 3, ArchiveFile{{(dir / "gone-1").string(), "GONE1", "GONE1"}, 10});
    files.push_back({{(dir / "gone-2").string(), "GONE2", "GONE2"}, 10});
    for (const unsigned threads : {1u, 2u, 8u}) {
        for (const CompressLimits& limits : {CompressLimits{}, kTinyLimits}) {
            SCOPED_TRACE(std::to_string(threads) + " threads");
            std::vector<std::string> written;
            MemoryStream out;
            ArchiveWriter writer(out, "LH5");
            ProgressBar bar(0, "test");
            try {
                AddArchiveFiles(
                    writer, files, threads, bar,
                    [&](const EntryHeader&, const std::string& name) { written.push_back(name); }, limits);
                ADD_FAILURE() << "no failure raised";
            } catch (const EFCreateError& e) {
                EXPECT_NE(std::string(e.what()).find("gone-1"), std::string::npos) << e.what();
            }
            EXPECT_EQ(written, (std::vector<std::string>{"EMPTY.TXT", "Docs\\TEXT.TXT", "NOISE.BIN"}));
        }
    }
}

// A file whose size is not the one measured before packing (it grew or shrank meanwhile) stops the archive
// with its path named, whichever method, and whether a worker or the writing thread packed it.
TEST_F(ArchiveFiles, AFileThatChangedSizeSinceItWasMeasuredFailsNamingIt) {
    AddMixedFiles();
    const size_t changed = 1;  // Docs\TEXT.TXT: text that every method shrinks, too large for the tiny pool
    const int32_t actual = files[changed].size;
    struct Change {
        int32_t recorded;
        const char* message;
    };
    for (const Change& change : {Change{actual - 1, "grew past"}, Change{actual + 1, "shrank below"}}) {
        for (const std::string method : {"NON", "RLE", "LZH", "LH5"}) {
            for (const unsigned threads : {1u, 3u}) {
                for (const CompressLimits& limits : {CompressLimits{}, kTinyLimits}) {
                    SCOPED_TRACE(method + " " + change.message + ", " + std::to_string(threads) +
                                 " threads, largest pooled " + std::to_string(limits.largestPooled));
                    files[changed].size = change.recorded;
                    try {
                        Pack(method, 0, threads, limits);
                        ADD_FAILURE() << "no failure raised";
                    } catch (const Exception& e) {
                        const std::string expected = "\"" + files[changed].file.path + "\" changed while it was packed: it " +
                                                     change.message + " the " + std::to_string(change.recorded) +
                                                     " bytes it had when packing began";
                        EXPECT_EQ(e.Message(), expected);
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace sp
