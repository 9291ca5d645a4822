#pragma once
// The installation run of the console checks of this folder: the installation engine over the real file
// system and registry, with an archive of the check's own entries.
#include <windows.h>
// Before any header of the platform interfaces: without the macros that would rename their methods.
#include "platform/win32/Win32Api.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "archive/ArchiveWriter.h"
#include "platform/win32/Win32Clock.h"
#include "platform/win32/Win32FileSystem.h"
#include "platform/win32/Win32ProcessEnvironment.h"
#include "platform/win32/Win32Processes.h"
#include "platform/win32/Win32Registry.h"
#include "platform/win32/Win32Screen.h"
#include "platform/win32/Win32ShellLinks.h"
#include "setup/AccountReport.h"
#include "setup/InstallEngine.h"

namespace sp::check {

inline constexpr uint32_t kEntryTime = 0x29683A6A;  // 8 November 2000

struct Entry {
    std::string name;
    std::string text;
};

// The archive resource of the run: the case's entries, stored as LZH.
class ArchiveResource : public sp::ModuleResources {
public:
    explicit ArchiveResource(const std::vector<Entry>& entries) {
        sp::MemoryStream out;
        sp::ArchiveWriter writer(out, "LZH");
        for (const auto& entry : entries) {
            sp::ReadOnlyMemoryStream source(reinterpret_cast<const uint8_t*>(entry.text.data()), static_cast<int64_t>(entry.text.size()));
            writer.Add({entry.name, &source, static_cast<int32_t>(entry.text.size()), kEntryTime,
                        sp::kFileAttributeArchive});
        }
        writer.Finish();
        bytes_ = out.Bytes();
    }
    std::unique_ptr<sp::Stream> Open(const std::string&, const std::string&, const std::string&) override {
        return std::make_unique<sp::ReadOnlyMemoryStream>(bytes_.data(), static_cast<int64_t>(bytes_.size()));
    }

private:
    std::vector<uint8_t> bytes_;
};

// What the run tells its driver that the checks need: the files it did not replace, the error it ended with.
struct Account : sp::QuietReport {
    Account() : QuietReport(false) {}
    std::vector<std::string> notReplaced;
    std::string failure;
    void FilesNotReplaced(const std::vector<std::string>& paths) override { notReplaced = paths; }
    void RunFailed(const std::string& message) override { failure = message; }
};

struct RunResult {
    std::string failure;  // the error the run ended with, or ""
    std::vector<std::string> notReplaced;
};

// Runs the engine into destination (a folder that exists), with winDir as the Windows folder.
inline RunResult Install(const std::string& destination, const std::vector<Entry>& entries, bool backup,
                  const std::string& winDir) {
    sp::Win32FileSystem files;
    sp::Win32Registry registry;
    ArchiveResource resources(entries);
    sp::Win32ShellLinks links;
    sp::Win32Processes processes;
    sp::Win32Clock clock;
    sp::Win32Screen screen;
    sp::Win32ProcessEnvironment environment;
    const sp::SetupServices services{files, registry, resources, links, processes, clock, screen, environment};
    const sp::TSetupControl settings;
    Account account;
    sp::InstallEngine engine(services, settings, winDir, account);
    sp::EntryList list;
    try {
        engine.RunInstall(destination, backup, list);
    } catch (const std::exception&) {
    }
    return {account.failure, account.notReplaced};
}

}  // namespace sp::check
