// What the expansion finds under an entry's temporary name ("<target>.partial"): a file left by a killed
// run, which has the temporary file's mark and is deleted, or anything else, a file or folder of the
// user's, which is kept as it is while the entry is written through the second name.
#include <gtest/gtest.h>

#include <map>

#include "archive/Compress.h"
#include "archive/ReplacingFile.h"
#include "base/PlatformErrors.h"
#include "platform/sim/SimFileSystem.h"
#include "platform/sim/SimModuleResources.h"
#include "unit/ArchiveTestBuilder.h"

namespace sp::test {
namespace {

const std::string kTarget = "C:\\Dest\\readme.txt";
const std::string kFirst = ReplacingFile::TemporaryName(kTarget);
const std::string kSecond = ReplacingFile::TemporaryName(kTarget, true);

// What is in the way under a temporary name.
enum class InTheWay {
    Nothing,
    HalfWritten,    // a run's temporary file, killed half-way
    Complete,       // a run's temporary file, complete, killed before its rename
    UsersFile,      // a file of the user's
    UsersLookalike, // the user's, of the entry's size but another time
    UsersFolder,
};

void Put(SimFileSystem& files, const std::string& path, InTheWay what) {
    switch (what) {
        case InTheWay::Nothing: break;
        case InTheWay::HalfWritten: files.Open(path, FileOpenMode::CreateNew)->WriteBuffer("half", 4); break;
        case InTheWay::Complete: {
            auto file = files.Open(path, FileOpenMode::CreateNew);
            file->WriteBuffer("product", 7);
            file->SetDosDateTime(kEntryDate);
            break;
        }
        case InTheWay::UsersFile: files.PutFile(path, std::string("mine")); break;
        case InTheWay::UsersLookalike:
            files.SetNow(kEntryDate + 1);
            files.PutFile(path, std::string("mine..."));
            break;
        case InTheWay::UsersFolder: files.MakeDirectories(path + "\\."); break;
    }
}

struct Expanded {
    std::vector<std::string> notWritten;
    std::map<std::string, std::string> files;  // every file of the drive afterwards, with its text
};

Expanded ExpandOver(SimFileSystem& files) {
    SimModuleResources resources;
    TCompress comp(files, resources);
    comp.TargetPath = "C:\\Dest\\";
    Expanded result;
    comp.OnFileError = [&](const std::string& target) { result.notWritten.push_back(target); };
    MemoryStream archive(ArchiveBuilder("NON").Add("readme.txt", "product").Bytes());
    comp.ExpandArchive(archive, nullptr);
    for (const auto& path : files.AllFiles()) result.files[path] = files.FileText(path).value_or("");
    return result;
}

TEST(TemporaryFileInTheWay, OnlyOneLeftByAKilledRunIsDeletedAndTheUsersAreKept) {
    ASSERT_EQ(kFirst, "C:\\Dest\\readme.txt.partial");
    ASSERT_TRUE(kSecond.starts_with("C:\\Dest\\~~")) << kSecond;
    using enum InTheWay;
    const struct {
        const char* what;
        InTheWay first, second;
        std::map<std::string, std::string> after;
    } cases[] = {
        {"a file left half-written by a killed run", HalfWritten, Nothing, {{kTarget, "product"}}},
        {"a complete file left before its rename", Complete, Nothing, {{kTarget, "product"}}},
        {"a file of the user's", UsersFile, Nothing, {{kTarget, "product"}, {kFirst, "mine"}}},
        {"a file of the user's of the entry's size", UsersLookalike, Nothing,
         {{kTarget, "product"}, {kFirst, "mine..."}}},
        {"a folder of the user's", UsersFolder, Nothing, {{kTarget, "product"}}},
        {"the user's file, and a run's under the second name", UsersFile, HalfWritten,
         {{kTarget, "product"}, {kFirst, "mine"}}},
        {"the user's files under both names", UsersFile, UsersFile,
         {{kTarget, "theirs"}, {kFirst, "mine"}, {kSecond, "mine"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SimFileSystem files;
        files.PutFile(kTarget, std::string("theirs"));
        Put(files, kFirst, c.first);
        Put(files, kSecond, c.second);

        const auto expanded = ExpandOver(files);
        EXPECT_EQ(expanded.files, c.after);
        EXPECT_EQ(expanded.notWritten, c.after.at(kTarget) == "product" ? std::vector<std::string>{}
                                                                         : std::vector<std::string>{kTarget});
        EXPECT_EQ(files.DirectoryExists(kFirst), c.first == UsersFolder);
        // The written file has lost the temporary file's mark; the user's have what they had.
        EXPECT_EQ(files.GetAttributes(kTarget), kFileAttributeArchive);
        if (c.first == UsersFile) {
            EXPECT_EQ(files.GetAttributes(kFirst), kFileAttributeArchive);
        }
    }
}

// A file written into a folder the run made is renamed while open: it loses the mark all the same.
TEST(TemporaryFileInTheWay, AFileWrittenIntoANewFolderHasNoMarkLeft) {
    SimFileSystem files;
    SimModuleResources resources;
    TCompress comp(files, resources);
    comp.TargetPath = "C:\\Dest\\";
    comp.MakeDirectories = true;
    MemoryStream archive(ArchiveBuilder("NON").Add("docs\\guide.txt", "guide").Bytes());
    comp.ExpandArchive(archive, nullptr);
    EXPECT_EQ(files.FileText("C:\\Dest\\docs\\guide.txt"), "guide");
    EXPECT_EQ(files.GetAttributes("C:\\Dest\\docs\\guide.txt"), kFileAttributeArchive);
}

// A folder that cannot take the file is named in the error with the first temporary name, not the second.
TEST(TemporaryFileInTheWay, AFolderThatCannotTakeTheFileIsTheFirstNamesError) {
    SimFileSystem files;
    try {
        ReplacingFile file(files, "C:\\Missing\\readme.txt");
        ADD_FAILURE() << "created";
    } catch (const EFCreateError& error) {
        EXPECT_NE(error.Message().find("C:\\Missing\\readme.txt.partial"), std::string::npos) << error.Message();
    }
}

}  // namespace
}  // namespace sp::test
