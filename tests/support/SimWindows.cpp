#include "support/SimWindows.h"

#include <gtest/gtest.h>

#include "archive/ArchiveWriter.h"
#include "format/SetupSettingsIni.h"

namespace sp::test {
namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// A program-like file: some structure, some repetition, every byte value.
std::vector<uint8_t> ProgramBytes(size_t size) {
    std::vector<uint8_t> bytes(size);
    uint32_t state = 0x12345678;
    for (size_t i = 0; i < size; ++i) {
        state = state * 1103515245u + 12345u;
        // Each 64-byte block starts with 40 copies of its block number's low byte, followed by 24
        // bytes of noise from the generator's top bits. Fixed seed and formula give the same bytes
        // on each run. Byte 64, for example, is 1, as it opens block 1.
        bytes[i] = (i % 64 < 40) ? static_cast<uint8_t>(i / 64) : static_cast<uint8_t>(state >> 24);
    }
    // Needs a size of at least 2.
    bytes[0] = 'M', bytes[1] = 'Z';
    return bytes;
}

}  // namespace

const std::vector<DemoFile>& DemoFiles() {
    static const std::vector<DemoFile> files = {
        {"Norvane.exe", ProgramBytes(40000)},
        {"Norvane.hlp", Bytes("Norvane help\r\nConnecting to a site, transferring files.\r\n")},
        {"README.TXT", Bytes("Norvane 2.70\r\nThe FTP client.\r\n")},
        {"SITES.INI", Bytes("[Kelmar]\r\nHost=ftp.kelmar.example\r\n")},
        {"unnorv.exe", ProgramBytes(3000)},
        {"whatsnew.txt", Bytes("2.70: transfers resume where they stopped.\r\n")},
    };
    return files;
}

std::vector<uint8_t> MakeArchive(const std::vector<DemoFile>& files, const std::string& methodId) {
    MemoryStream out;
    ArchiveWriter writer(out, methodId);
    for (const auto& file : files) {
        ReadOnlyMemoryStream source(file.bytes.data(), static_cast<int64_t>(file.bytes.size()));
        writer.Add({file.name, &source, static_cast<int32_t>(file.bytes.size()), kDemoFileTime, kFileAttributeArchive});
    }
    // The bytes are taken after Finish, when the writer has completed the archive.
    writer.Finish();
    return out.Bytes();
}

SimWindows::SimWindows(const SimWindowsOptions& options)
    : registryOwner(sim::MakeFreshWindowsRegistry(sim::FreshWindowsOptions{options.ftpProtocol})),
      registry(*registryOwner) {
    fs.MakeDirectories("C:\\Program Files");
    // The directory is made before it becomes the current one below.
    fs.MakeDirectories("C:\\SETUP");
    environment.SetModuleFileName("C:\\SETUP\\SETUP.EXE");
    environment.ChangeCurrentDirectory("C:\\SETUP");
    resources.Add("TCOMPRESS", "DATA", MakeArchive(DemoFiles()));
    clock.Set({2000, 11, 8, 10, 13, 48, 0});
    // The queued times are the two that ExpectedDemoLog shows in its started and completed lines,
    // so changing one means changing the other.
    clock.Queue({2000, 11, 8, 10, 13, 48, 0});
    clock.Queue({2000, 11, 8, 10, 14, 2, 0});
    dialogs.OnUnscripted([](const MessageBoxRequest& box) {
        ADD_FAILURE() << "a message box the test did not script: \"" << box.text << "\"";
    });
}

SimWindows::~SimWindows() {
    // The program goes first, so that the count below is taken when it can no longer ask for an
    // answer.
    program.reset();
    EXPECT_EQ(dialogs.PendingAnswers(), 0u) << "answers were scripted for message boxes that never came";
}

SetupServices SimWindows::Services() {
    // The order follows the members of SetupServices. File system, registry and links go in
    // through their fault decorators, the rest directly.
    return SetupServices{faultyFs, faultyRegistry, resources, faultyLinks, processes, clock, screen, environment};
}

void SimWindows::SetSettingsResource(const TSetupControl& settings) {
    resources.Add(kSetupSettingsResourceType, kSetupSettingsResourceName, Bytes(WriteSetupIni(settings)));
}

void SimWindows::StartSetup() {
    program = std::make_unique<SetupProgram>(Services(), application);
    program->commandLine = commandLine;
    program->account = account;
    program->Start();
    program->Run();
}

void SimWindows::Press(ui::TButton& button) {
    EXPECT_TRUE(button.UserClick()) << "cannot click " << button.Name();
}

void SimWindows::Install(std::initializer_list<ModalAnswer> answers) {
    // The answers are queued before the clicks, because the boxes come up while a click is being
    // handled.
    dialogs.Answer(answers);
    Press(Wizard().btnNext);
    Press(Wizard().btnNext);
}

std::string SimWindows::Text(const std::string& path) const {
    const auto text = fs.FileText(path);
    return text ? *text : "(missing)";
}

std::map<std::string, std::vector<uint8_t>> SimWindows::FilesAndBytes(const std::string& leftOut) const {
    std::map<std::string, std::vector<uint8_t>> files;
    for (const auto& path : fs.AllFiles())
        if (path != leftOut) files[path] = fs.FileBytes(path).value_or(std::vector<uint8_t>());
    return files;
}

// A last line without CR LF is marked, so that a comparison notices it: "a\r\nb" gives "a" and
// "b(no CR LF)". A final CR LF adds no empty line, an empty file gives no lines, and a missing
// file gives "(missing)(no CR LF)".
std::vector<std::string> SimWindows::Lines(const std::string& path) const {
    std::vector<std::string> lines;
    const std::string text = Text(path);
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start) + "(no CR LF)");
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// The archive holds six files but five Copy lines are expected: unnorv.exe has none.
std::vector<std::string> ExpectedDemoLog() {
    return {
        "*** Install started: 11/8/2000 10:13:48 AM",
        "AppName: Norvane",
        "Copy: C:\\Program Files\\Norvane\\Norvane.exe",
        "Copy: C:\\Program Files\\Norvane\\Norvane.hlp",
        "Copy: C:\\Program Files\\Norvane\\README.TXT",
        "Copy: C:\\Program Files\\Norvane\\SITES.INI",
        "Copy: C:\\Program Files\\Norvane\\whatsnew.txt",
        "RegKey: ftp\\shell\\open\\command",
        "CreateFile: C:\\WINDOWS\\Start Menu\\Programs\\Norvane.lnk",
        "CreateFile: C:\\WINDOWS\\SendTo\\Norvane.lnk",
        "CreateFile: C:\\WINDOWS\\Desktop\\Norvane.lnk",
        "CreateFile: C:\\Program Files\\Norvane\\norvane.ini",
        "CreateFile: C:\\Program Files\\Norvane\\norvane.log",
        "CreateFile: C:\\Program Files\\Norvane\\sites.ini",
        "*** Install Completed: 11/8/2000 10:14:02 AM",
    };
}

}  // namespace sp::test
