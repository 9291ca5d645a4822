#include "apps/setuppack/ProductIni.h"

#include <filesystem>
#include <map>
#include <system_error>

#include "apps/setuppack/CodePages.h"
#include "apps/setuppack/IniLines.h"
#include "apps/setuppack/MethodNames.h"
#include "apps/setuppack/PeFileResources.h"
#include "apps/setuppack/ProductSettingsChecks.h"
#include "apps/setuppack/ToolPaths.h"
#include "archive/ArchiveFormat.h"
#include "platform/FileSystem.h"
#include "format/SetupSettingsIni.h"

namespace sp {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSettingsLinePrefix = "Setup settings, line ";
constexpr const char* kBinMarker = "{bin}";
constexpr const char* kUtf8Bom = "\xEF\xBB\xBF";
// A key of [Setup] for the builder alone: the code page that names and texts are converted to.
constexpr const char* kCodePageKey = "CodePage";

// The settings parser names lines of the same text; its message becomes one that names the file.
[[noreturn]] void FailFromSettings(const IniLines& ini, const ESetupSettings& error) {
    const std::string message = error.Message();
    const std::string prefix = kSettingsLinePrefix;
    if (message.compare(0, prefix.size(), prefix) == 0) {
        const size_t colon = message.find(": ", prefix.size());
        if (colon != std::string::npos)
            ini.Fail(std::stoul(message.substr(prefix.size(), colon - prefix.size())), message.substr(colon + 2));
    }
    ini.Fail(message);
}

void CheckSections(const IniLines& ini) {
    for (const auto& section : ini.Sections()) {
        if (!SameTextAscii(section.name, "Setup") && !SameTextAscii(section.name, "Files"))
            ini.Fail(section.line, "unknown section [" + section.name + "] (a product file has [Setup] and [Files])");
        // Find gives one section for a name, so a section that is not that very object is a
        // repeat.
        if (ini.Find(section.name) != &section) ini.Fail(section.line, "section [" + section.name + "] given twice");
    }
    if (ini.Find("Setup") == nullptr) ini.Fail("no [Setup] section (it holds the settings of the setup)");
}

CodePage ReadCodePage(const IniLines& ini) {
    const IniEntry* given = nullptr;
    for (const auto& entry : ini.Find("Setup")->entries) {
        if (!SameTextAscii(entry.key, kCodePageKey)) continue;
        if (given != nullptr) ini.Fail(entry.line, entry.key + " given twice");
        given = &entry;
    }
    if (given == nullptr) return CodePage(kDefaultCodePage);
    const std::string& value = given->value;
    if (value.empty() || value.size() > 5 || value.find_first_not_of("0123456789") != std::string::npos)
        ini.Fail(given->line, "CodePage is a number (874, 1250 to 1258), not \"" + value + "\"");
    try {
        return CodePage(std::stoi(value));
    } catch (const EUnsupportedCodePage& error) {
        ini.Fail(given->line, error.Message());
    }
}

// The settings of [Setup] converted to the code page, each on its own line of the product file so that
// the settings parser names the product file's lines; CodePage, the builder's own key, is left out.
std::string SettingsText(const IniLines& ini, const CodePage& codePage) {
    const IniSection& setup = *ini.Find("Setup");
    std::vector<std::string> lines(setup.line);
    lines[setup.line - 1] = "[Setup]";
    for (const auto& entry : setup.entries) {
        if (SameTextAscii(entry.key, kCodePageKey)) continue;
        if (lines.size() < entry.line) lines.resize(entry.line);
        try {
            lines[entry.line - 1] = entry.key + "=" + codePage.FromUtf8(entry.value);
        } catch (const ENotUtf8& error) {
            ini.Fail(entry.line, entry.key + ": " + error.Message() + "; the product file is read as UTF-8");
        } catch (const ECodePageText& error) {
            ini.Fail(entry.line, entry.key + ": " + error.Message());
        }
    }
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    return text;
}

TSetupControl ReadSettings(const IniLines& ini, const std::string& text) {
    TSetupControl settings;
    try {
        settings = ParseSetupIni(text);
    } catch (const ESetupSettings& error) {
        FailFromSettings(ini, error);
    }
    const IniSection& setup = *ini.Find("Setup");
    for (const char* required : {"ProgramName", "ExeName"}) {
        const IniEntry* entry = setup.Find(required);
        if (entry == nullptr) ini.Fail(setup.line, std::string("[Setup] has no ") + required + "=");
        if (entry->value.empty()) ini.Fail(entry->line, std::string(required) + " is empty");
    }
    // Norvane's own title, account text, data files and ftp handler are no other product's: left out,
    // the title is ProgramName, the account text is built from it, the program makes no files of its own
    // and the system's ftp protocol is left pointing where it points (the default folder:
    // ProductSettingsChecks).
    if (setup.Find("CaptionName") == nullptr) settings.CaptionName = settings.ProgramName;
    if (setup.Find("RegisterExt") == nullptr) settings.RegisterExt = false;
    if (setup.Find("AccountText") == nullptr) settings.AccountText.clear();
    if (setup.Find("CreatedFile") == nullptr) settings.CreatedFiles.clear();
    if (const IniEntry* size = setup.Find("EstimatedSize"))
        ini.Fail(size->line, "EstimatedSize is not set by hand: setuppack computes it from the files of [Files]");
    CheckProductSettings(setup, ini, settings);
    return settings;
}

// A forward slash separates folders on Windows and POSIX alike, while on POSIX a backslash is an
// ordinary character of a file name.
std::string WithForwardSlashes(std::string path) {
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

class FilesSection {
public:
    FilesSection(const IniLines& ini, const fs::path& baseDir, const ProductFileOptions& options,
                 const CodePage& codePage)
        : ini_(ini), baseDir_(baseDir), options_(options), codePage_(codePage) {}

    void Read(Product& product) {
        const IniSection* files = ini_.Find("Files");
        if (files == nullptr) ini_.Fail("no [Files] section (it names the files of the setup)");
        std::map<std::string, size_t> once;
        for (const auto& entry : files->entries) {
            const bool single = SameTextAscii(entry.key, "Method") || SameTextAscii(entry.key, "Bin");
            if (single && !once.emplace(AsciiUpper(entry.key), entry.line).second)
                ini_.Fail(entry.line, entry.key + " given twice");
            if (SameTextAscii(entry.key, "Method")) {
                product.method = Method(entry);
            } else if (SameTextAscii(entry.key, "Bin")) {
                binLine_ = entry.line;
                binValue_ = entry.value;
            } else if (!SameTextAscii(entry.key, "Source")) {
                ini_.Fail(entry.line, "unknown key " + entry.key + " in [Files] (Method, Bin or Source)");
            }
        }
        for (const auto& entry : files->entries)
            if (SameTextAscii(entry.key, "Source")) AddSource(entry, product.files);
        if (product.files.empty()) ini_.Fail(files->line, "[Files] has no Source= line");
        CheckBackupNames(product.files);
    }

private:
    uint8_t Method(const IniEntry& entry) const {
        try {
            return MethodFromName(entry.value);
        } catch (const Exception& error) {
            ini_.Fail(entry.line, error.Message());
        }
    }

    // The folder as UTF-8: the product file's values are UTF-8, --bin is in the tool's own text.
    std::string BinDirectory(const IniEntry& source) const {
        if (!options_.bin.empty())
            return Utf8Of(fs::absolute(FsPath(WithForwardSlashes(options_.bin))).lexically_normal());
        if (binLine_ == 0) ini_.Fail(source.line, "\"{bin}\" needs a Bin= folder in [Files] or the --bin option");
        return Utf8Of(fs::absolute(baseDir_ / PathFromUtf8(WithForwardSlashes(binValue_))).lexically_normal());
    }

    fs::path Resolve(const IniEntry& source) const {
        std::string value = source.value;
        if (value.empty()) ini_.Fail(source.line, "Source= names no file");
        for (size_t at = value.find(kBinMarker); at != std::string::npos; at = value.find(kBinMarker, at))
            value.replace(at, std::string(kBinMarker).size(), BinDirectory(source));
        const fs::path path = PathFromUtf8(WithForwardSlashes(value));
        return (path.is_absolute() ? path : baseDir_ / path).lexically_normal();
    }

    void AddSource(const IniEntry& source, std::vector<InputFile>& out) {
        const fs::path path = Resolve(source);
        std::error_code error;
        if (!fs::is_regular_file(path, error) && !fs::is_directory(path, error)) {
            std::string hint;
            if (source.value.find(kBinMarker) != std::string::npos)
                hint = "; build the Windows programs first, or give the folder with --bin";
            ini_.Fail(source.line, "no file or directory \"" + source.value + "\" (" + Utf8Of(path) + ")" + hint);
        }
        std::vector<InputFile> found;
        try {
            found = GatherInputFiles({ToolPath(path)}, options_.exclude, codePage_);
        } catch (const Exception& failure) {
            ini_.Fail(source.line, failure.Message());
        }
        if (found.empty()) ini_.Fail(source.line, "\"" + source.value + "\" holds no file");
        for (auto& file : found) {
            CheckSetupsOwnName(file, source.line);
            const auto [previous, added] = entryLines_.emplace(codePage_.Upper(file.entryName), source.line);
            if (!added)
                ini_.Fail(source.line, "a second file named \"" + file.shownName + "\" (the first comes from line " +
                                           std::to_string(previous->second) + ")");
            out.push_back(std::move(file));
        }
    }

    // The destination's install log, which the setup holds open while it writes the files, and the folder
    // that a setup with backups keeps the replaced files in, are the setup's own: a file of either name
    // would stop every installation, or every one after the first.
    void CheckSetupsOwnName(const InputFile& file, size_t line) const {
        const std::string name = codePage_.Upper(file.entryName);
        if (name == "INSTALL.LOG")
            ini_.Fail(line, "\"" + file.shownName + "\" is the install log that the setup writes into the destination: "
                            "give the product's file another name");
        if (name == "BACKUP")
            ini_.Fail(line, "\"" + file.shownName + "\" is the folder where a setup with backups keeps the files it "
                            "replaces: give the product's file another name");
    }

    // A setup asked to keep replaced files moves each into the destination's Backup folder under its own
    // name before the files are written: a file of the product's Backup folder with the name of another
    // of its files would then be written over the user's file kept there.
    void CheckBackupNames(const std::vector<InputFile>& files) const {
        const std::string backupFolder = "BACKUP\\";
        for (const auto& file : files) {
            const std::string name = codePage_.Upper(file.entryName);
            if (name.rfind(backupFolder, 0) != 0) continue;
            const std::string kept = name.substr(backupFolder.size());
            if (kept == "UNNORV.EXE") continue;  // the uninstaller goes into the Windows folder
            for (const auto& twin : files) {
                if (codePage_.Upper(twin.entryName) != kept) continue;
                ini_.Fail(entryLines_.at(name), "\"" + file.shownName + "\" is where a setup with backups keeps the user's \"" +
                                                    twin.shownName + "\" while it writes the product's, and would then "
                                                    "write over it: give the product's Backup folder another name");
            }
        }
    }

    const IniLines& ini_;
    fs::path baseDir_;
    const ProductFileOptions& options_;
    const CodePage& codePage_;
    size_t binLine_ = 0;
    std::string binValue_;
    std::map<std::string, size_t> entryLines_;
};

std::string FileNamePart(const std::string& entryName) {
    const size_t slash = entryName.find_last_of("\\/");
    return slash == std::string::npos ? entryName : entryName.substr(slash + 1);
}

void CheckPayload(const IniLines& ini, const CodePage& codePage, Product& product) {
    const std::string& exeName = product.settings.ExeName;
    bool hasExe = false;
    for (const auto& file : product.files) {
        hasExe = hasExe || codePage.Upper(file.entryName) == codePage.Upper(exeName);
        product.hasUninstaller = product.hasUninstaller || SameTextAscii(FileNamePart(file.entryName), "unnorv.exe");
    }
    const IniEntry& exeEntry = *ini.Find("Setup")->Find("ExeName");
    if (!hasExe) ini.Fail(exeEntry.line, "the files of [Files] hold no \"" + exeEntry.value + "\" (ExeName)");
}

}  // namespace

Product ParseProductFile(const std::string& fileName, const std::string& withBom, const std::string& baseDir,
                         const ProductFileOptions& options) {
    // Editors on Windows may begin a UTF-8 file with a byte order mark.
    const std::string text = withBom.rfind(kUtf8Bom, 0) == 0 ? withBom.substr(3) : withBom;
    const IniLines ini(fileName, text);
    CheckSections(ini);
    Product product;
    const CodePage codePage = ReadCodePage(ini);
    product.codePage = codePage.Number();
    product.settings = ReadSettings(ini, SettingsText(ini, codePage));
    product.settingsIni = WriteSetupIni(product.settings);
    product.method = kMethodLzh;
    FilesSection(ini, baseDir.empty() ? fs::path(".") : FsPath(baseDir), options, codePage).Read(product);
    CheckPayload(ini, codePage, product);
    return product;
}

Product ReadProductFile(const std::string& path, const ProductFileOptions& options) {
    const auto bytes = ReadWholeFile(path);
    const std::string text(bytes.begin(), bytes.end());
    return ParseProductFile(path, text, ToolPath(FsPath(path).parent_path()), options);
}

}  // namespace sp
