// Targets near the system's limit of 259 characters to a path (MAX_PATH less its terminator), which the
// simulated drives keep as Windows does. A target of 252 to 259 characters fits, but the target's name
// with ".partial" added does not: the expansion must still write it through a temporary file, and the
// backup, whose path is longer than its file's, must not stop the run half-way.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "archive/Compress.h"
#include "archive/ReplacingFile.h"
#include "format/WindowsNames.h"
#include "support/SimWindows.h"
#include "unit/ArchiveTestBuilder.h"

namespace sp::test {
namespace {

const std::string kDest = "C:\\Program Files\\Norvane\\";

// A file name of the given length.
std::string NameOfLength(size_t length) { return std::string(length - 4, 'L') + ".txt"; }

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

struct LongTarget {
    const char* what;
    std::string folder;     // the expansion's target path, with its trailing backslash
    std::string subfolder;  // in the entry's name, made by the run
    size_t length;          // of the target's path
    bool fileThere;         // a file is in the target's place before
};

// Expands one entry to the case's target: it is written, and the one other file on the drive while it is
// written, its temporary file, is beside it and within the system's limits.
void ExpectWrittenThroughATemporaryFileBesideIt(const LongTarget& c) {
    SimFileSystem files;
    SimModuleResources resources;
    TCompress comp(files, resources);
    comp.TargetPath = c.folder;
    comp.MakeDirectories = true;
    std::vector<std::string> notWritten;
    comp.OnFileError = [&](const std::string& target) { notWritten.push_back(target); };
    const std::string name = c.subfolder + NameOfLength(c.length - c.folder.size() - c.subfolder.size());
    const std::string target = c.folder + name;
    ASSERT_EQ(target.size(), c.length);
    files.MakeDirectories(c.folder + ".");
    if (c.fileThere) files.PutFile(target, std::string("old"));
    std::set<std::string> beside;
    comp.OnShowProgress = [&](int32_t&) {
        for (const auto& path : files.AllFiles())
            if (path != target) beside.insert(path);
    };

    MemoryStream archive(ArchiveBuilder("NON").Add(name, std::string(3000, 'n')).Bytes());
    comp.ExpandArchive(archive, nullptr);

    EXPECT_EQ(notWritten, std::vector<std::string>());
    EXPECT_EQ(files.FileText(target), std::string(3000, 'n'));
    EXPECT_EQ(files.AllFiles(), std::vector<std::string>{target});
    ASSERT_EQ(beside.size(), 1u);
    const std::string temporary = *beside.begin();
    EXPECT_EQ(ExtractFilePath(temporary), ExtractFilePath(target)) << temporary;
    EXPECT_TRUE(temporary.ends_with(ReplacingFile::kTemporarySuffix)) << temporary;
    EXPECT_LE(temporary.size(), kMaxPathLength) << temporary;
    EXPECT_LE(ExtractFileName(temporary).size(), kMaxNameLength) << temporary;
}

TEST(NearThePathLimit, EachTargetThatFitsIsWrittenThroughATemporaryFileThatFitsBesideIt) {
    const std::string folderOf248 = kDest + std::string(222, 'F') + "\\";
    const LongTarget cases[] = {
        {"251 characters", kDest, "", 251, false},
        {"252 characters, in a folder the run makes", kDest, "docs\\", 252, false},
        {"259 characters, in place of a file", kDest, "", 259, true},
        {"259 characters, in a folder of 248", folderOf248, "", 259, true},
        {"a name of 248 characters in the root", "C:\\", "", 251, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectWrittenThroughATemporaryFileBesideIt(c);
    }
}

// The demo product with two more files: one whose path reaches the limit, in a folder the run makes, and
// one of 252 characters, the shortest for which the target's name with ".partial" would not fit.
std::vector<DemoFile> ProductWithLongNames() {
    auto files = DemoFiles();
    files.push_back({"docs\\" + NameOfLength(259 - kDest.size() - 5), Bytes("the longest path")});
    files.push_back({NameOfLength(252 - kDest.size()), Bytes("a long path")});
    return files;
}

TEST(NearThePathLimit, TheSetupInstallsAndLogsFilesUpToTheLimitWithoutANotice) {
    SimWindows windows;
    windows.fs.MakeDirectories(kDest + ".");
    const auto files = ProductWithLongNames();
    windows.resources.Add("TCOMPRESS", "DATA", MakeArchive(files));
    windows.StartSetup();
    windows.Install({ModalAnswer::No, ModalAnswer::Yes});  // no box after the shortcut question
    EXPECT_EQ(windows.Main().WizardState, 3);
    const auto log = windows.Lines(kDest + "install.log");
    for (const auto& file : {files[6], files[7]}) {
        EXPECT_EQ(windows.fs.FileBytes(kDest + file.name), file.bytes) << file.name;
        EXPECT_NE(std::find(log.begin(), log.end(), "Copy: " + kDest + file.name), log.end()) << file.name;
    }
}

// A backup's path is longer than its file's by "Backup\": one that would pass the limit is refused while
// the run makes its plan, before any file has moved; without the backup the same file is replaced.
TEST(NearThePathLimit, AFileWhoseBackupWouldPassTheLimitStopsTheRunBeforeAnyFileMoves) {
    const auto files = ProductWithLongNames();
    const std::string longest = kDest + files[6].name;
    for (const bool backup : {true, false}) {
        SCOPED_TRACE(backup ? "backup" : "no backup");
        SimWindows windows;
        windows.resources.Add("TCOMPRESS", "DATA", MakeArchive(files));
        windows.fs.PutFile(kDest + "README.TXT", std::string("old readme"));
        windows.fs.PutFile(longest, std::string("old longest"));
        windows.StartSetup();
        if (backup) {
            windows.Install({ModalAnswer::Yes, ModalAnswer::Ok});
            ASSERT_EQ(windows.dialogs.Shown().size(), 2u);
            EXPECT_EQ(windows.dialogs.Shown()[1].request.text,
                      longest + ": cannot be backed up: its backup's path would be longer than the 259 characters a "
                                "path may have");
            EXPECT_EQ(windows.Text(kDest + "README.TXT"), "old readme");
            EXPECT_EQ(windows.Text(longest), "old longest");
            for (const auto& path : windows.fs.AllFiles()) EXPECT_NE(path.rfind(kDest + "Backup\\", 0), 0u) << path;
        } else {
            windows.Install({ModalAnswer::No, ModalAnswer::Yes});
            EXPECT_EQ(windows.Main().WizardState, 3);
            EXPECT_EQ(windows.fs.FileBytes(longest), files[6].bytes);
        }
    }
}

}  // namespace
}  // namespace sp::test
