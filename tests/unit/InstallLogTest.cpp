// The install log file: CR LF lines on disk as soon as they are written (also when the file system keeps
// writes in a buffer until they are flushed), a new file for every run, readers allowed while it is open,
// and input/output errors when it cannot be created or written.
#include <gtest/gtest.h>

#include "base/PlatformErrors.h"
#include "platform/sim/SimFileSystem.h"
#include "setup/InstallLog.h"

namespace sp {
namespace {

// A file system whose streams keep what is written in memory until Flush, as an operating system's
// buffers do: what was not flushed is lost when the program ends without closing the file.
class BufferingFileSystem : public SimFileSystem {
public:
    std::unique_ptr<FileStream> Open(const std::string& path, FileOpenMode mode) override {
        return std::make_unique<Buffered>(SimFileSystem::Open(path, mode));
    }

private:
    class Buffered : public FileStream {
    public:
        explicit Buffered(std::unique_ptr<FileStream> inner) : inner_(std::move(inner)) {}
        ~Buffered() override { pending_.clear(); }  // an unflushed ending loses the buffer
        int32_t Read(void* buffer, int32_t count) override { return inner_->Read(buffer, count); }
        int32_t Write(const void* buffer, int32_t count) override {
            pending_.append(static_cast<const char*>(buffer), static_cast<size_t>(count));
            return count;
        }
        int64_t Seek(int64_t offset, SeekOrigin origin) override { return inner_->Seek(offset, origin); }
        bool SetDosDateTime(uint32_t dosDateTime) override { return inner_->SetDosDateTime(dosDateTime); }
        void Flush() override {
            inner_->WriteBuffer(pending_.data(), static_cast<int32_t>(pending_.size()));
            pending_.clear();
            inner_->Flush();
        }

    private:
        std::unique_ptr<FileStream> inner_;
        std::string pending_;
    };
};

const std::string kLog = "C:\\Dest\\install.log";

TEST(InstallLog, EveryLineIsOnDiskAsSoonAsItIsWritten) {
    BufferingFileSystem fs;
    fs.MakeDirectories("C:\\Dest");
    auto log = std::make_unique<InstallLog>(fs, kLog);
    log->WriteLine(kLogInstallStarted, "11/8/2000 10:13:48 AM");
    EXPECT_EQ(fs.FileText(kLog), "*** Install started: 11/8/2000 10:13:48 AM\r\n");
    log->WriteLine(kLogCopy, "C:\\Dest\\A B.TXT");
    log.reset();  // the run ended early: nothing closes the log properly
    EXPECT_EQ(fs.FileText(kLog), "*** Install started: 11/8/2000 10:13:48 AM\r\nCopy: C:\\Dest\\A B.TXT\r\n");
}

TEST(InstallLog, ReplacesTheLogOfAnEarlierRunAndLetsOthersRead) {
    SimFileSystem fs;
    fs.PutFile(kLog, std::string("AppName: Old\r\nCopy: C:\\Dest\\OLD.TXT\r\n"));
    InstallLog log(fs, kLog);
    log.WriteLine(kLogAppName, "Norvane");
    EXPECT_NO_THROW(fs.Open(kLog, FileOpenMode::Read));
    log.Close();
    EXPECT_EQ(fs.FileText(kLog), "AppName: Norvane\r\n");
    EXPECT_EQ(fs.OpenStreams(), 0);
    EXPECT_THROW(log.WriteLine(kLogCopy, "x"), EInOutError);
}

TEST(InstallLog, FailuresAreInputOutputErrors) {
    SimFileSystem fs;
    EXPECT_THROW(InstallLog(fs, "C:\\Missing\\install.log"), EInOutError);
    fs.PutFile(kLog, std::string("old"), kFileAttributeReadOnly);
    EXPECT_THROW(InstallLog(fs, kLog), EInOutError);
    EXPECT_EQ(fs.FileText(kLog), "old");

    fs.MakeDirectories("C:\\Full");
    InstallLog log(fs, "C:\\Full\\install.log");
    fs.SetFreeSpace('C', 10);
    EXPECT_THROW(log.WriteLine(kLogCopy, "C:\\Full\\A_LONG_NAME.TXT"), EInOutError);
}

}  // namespace
}  // namespace sp
