// Where the setup syncs to the disk itself (a sync costs milliseconds): an expanded file before it takes
// the place of an existing one, never a file that is new (and in a folder the expansion made, it does not
// even look for one), and the install log once, when it is closed, each line being handed to the file
// system as it is written.
#include <gtest/gtest.h>

#include <vector>

#include "archive/Compress.h"
#include "archive/ReplacingFile.h"
#include "platform/sim/SimFileSystem.h"
#include "platform/sim/SimModuleResources.h"
#include "unit/ArchiveTestBuilder.h"
#include "setup/InstallLog.h"

namespace sp {
namespace {

// Records each sync with the file's path, and whether the file held its data by then.
class SyncRecordingFileSystem : public SimFileSystem {
public:
    struct SyncCall {
        std::string path;
        std::string textThen;
    };
    std::vector<SyncCall> syncs;
    std::vector<std::string> looks;  // paths whose attributes were asked for

    std::unique_ptr<FileStream> Open(const std::string& path, FileOpenMode mode) override {
        return std::make_unique<Recording>(SimFileSystem::Open(path, mode), *this, path);
    }
    std::optional<int32_t> GetAttributes(const std::string& path) override {
        looks.push_back(path);
        return SimFileSystem::GetAttributes(path);
    }

private:
    class Recording : public FileStream {
    public:
        Recording(std::unique_ptr<FileStream> inner, SyncRecordingFileSystem& files, std::string path)
            : inner_(std::move(inner)), files_(files), path_(std::move(path)) {}
        int32_t Read(void* buffer, int32_t count) override { return inner_->Read(buffer, count); }
        int32_t Write(const void* buffer, int32_t count) override { return inner_->Write(buffer, count); }
        int64_t Seek(int64_t offset, SeekOrigin origin) override { return inner_->Seek(offset, origin); }
        bool SetDosDateTime(uint32_t dosDateTime) override { return inner_->SetDosDateTime(dosDateTime); }
        void Flush() override { inner_->Flush(); }
        void Sync() override {
            inner_->Sync();
            files_.syncs.push_back({path_, files_.FileText(path_).value_or("(none)")});
        }

    private:
        std::unique_ptr<FileStream> inner_;
        SyncRecordingFileSystem& files_;
        std::string path_;
    };
};

void Expand(FileSystem& files, const std::string& target, const std::string& text) {
    ReplacingFile file(files, target);
    file.File().WriteBuffer(text.data(), static_cast<int32_t>(text.size()));
    ASSERT_TRUE(file.Commit(0x2C8A5A6E));
}

TEST(DiskSync, OnlyAFileThatReplacesAnotherIsSyncedAndBeforeItTakesThePlace) {
    SyncRecordingFileSystem files;
    files.MakeDirectories("C:\\Dest");
    Expand(files, "C:\\Dest\\NEW.TXT", "new file");
    EXPECT_TRUE(files.syncs.empty());
    EXPECT_EQ(files.FileText("C:\\Dest\\NEW.TXT"), "new file");

    files.PutFile("C:\\Dest\\OLD.TXT", std::string("the user's version"));
    Expand(files, "C:\\Dest\\OLD.TXT", "version 2");
    ASSERT_EQ(files.syncs.size(), 1u);
    EXPECT_EQ(files.syncs[0].path, "C:\\Dest\\OLD.TXT.partial");
    EXPECT_EQ(files.syncs[0].textThen, "version 2");
    EXPECT_EQ(files.FileText("C:\\Dest\\OLD.TXT"), "version 2");
}

TEST(DiskSync, AnExpansionSyncsOnlyTheFileThatReplacesOneAndLooksForNoneInAFolderItMade) {
    SyncRecordingFileSystem files;
    files.PutFile("C:\\Dest\\OLD.TXT", std::string("the user's version"));
    SimModuleResources resources;
    TCompress comp(files, resources);
    comp.TargetPath = "C:\\Dest";
    comp.MakeDirectories = true;
    MemoryStream archive(test::ArchiveBuilder("LZH")
                             .Add("OLD.TXT", "version 2")
                             .Add("NEW\\A.TXT", "new file")
                             .Add("NEW\\B.TXT", "another")
                             .Bytes());
    comp.ExpandArchive(archive, nullptr);
    EXPECT_EQ(files.FileText("C:\\Dest\\NEW\\B.TXT"), "another");
    ASSERT_EQ(files.syncs.size(), 1u);
    EXPECT_EQ(files.syncs[0].path, "C:\\Dest\\OLD.TXT.partial");
    for (const std::string& path : files.looks) EXPECT_FALSE(path.starts_with("C:\\Dest\\NEW\\")) << path;
}

// A file whose predecessor the setup moved into a backup before the expansion takes that file's place as
// one that replaces it: synced first, though nothing is at its target any more.
TEST(DiskSync, AFileWhoseTargetWasMovedIntoABackupIsSyncedBeforeItTakesThePlace) {
    SyncRecordingFileSystem files;
    files.MakeDirectories("C:\\Dest");
    SimModuleResources resources;
    TCompress comp(files, resources);
    comp.TargetPath = "C:\\Dest";
    comp.TargetsMovedAway = {"C:\\DEST\\DOCS\\MOVED.TXT"};
    MemoryStream archive(test::ArchiveBuilder("LZH").Add("docs\\moved.txt", "version 2").Add("NEW.TXT", "new").Bytes());
    files.MakeDirectories("C:\\Dest\\docs");
    comp.ExpandArchive(archive, nullptr);
    ASSERT_EQ(files.syncs.size(), 1u);
    EXPECT_EQ(files.syncs[0].path, "C:\\Dest\\docs\\moved.txt.partial");
    EXPECT_EQ(files.syncs[0].textThen, "version 2");
    EXPECT_EQ(files.FileText("C:\\Dest\\docs\\moved.txt"), "version 2");
}

TEST(DiskSync, TheInstallLogIsSyncedOnceWhenClosedWithEveryLineInIt) {
    SyncRecordingFileSystem files;
    files.MakeDirectories("C:\\Dest");
    InstallLog log(files, "C:\\Dest\\install.log");
    log.WriteLine(kLogAppName, "Norvane");
    log.WriteLine(kLogCopy, "C:\\Dest\\A.TXT");
    EXPECT_TRUE(files.syncs.empty());
    EXPECT_EQ(files.FileText("C:\\Dest\\install.log"), "AppName: Norvane\r\nCopy: C:\\Dest\\A.TXT\r\n");
    log.Close();
    ASSERT_EQ(files.syncs.size(), 1u);
    EXPECT_EQ(files.syncs[0].textThen, "AppName: Norvane\r\nCopy: C:\\Dest\\A.TXT\r\n");
    log.Close();  // closing again does nothing
    EXPECT_EQ(files.syncs.size(), 1u);
}

}  // namespace
}  // namespace sp
