#include "apps/setuppack/ProductSettingsChecks.h"

#include <algorithm>

#include "format/WindowsNames.h"
#include "platform/FileSystem.h"

namespace sp {
namespace {

// TargetPath and CreatedFile are checked as the product file gives them, in UTF-8, so that the messages
// show them so: a name has the same fault in the code page (its characters from 0x80 up are letters
// either way). ProgramName is measured in the code page, where a character is one byte.

constexpr const char* kLinkExtension = ".lnk";

// Why Windows would not hold name as one file or folder name, "" when it does.
std::string NameFault(const std::string& name) {
    switch (WindowsNameFaultOf(name)) {
        case WindowsNameFault::None: return "";
        case WindowsNameFault::Empty: return "\"" + name + "\" names no file or folder";
        case WindowsNameFault::Character: return "\"" + name + "\" holds a control character or one of <>:\"/\\|?*";
        case WindowsNameFault::TrailingDotOrBlank: return "\"" + name + "\" ends with a dot or blank, which Windows drops";
        case WindowsNameFault::DeviceName: return "\"" + name + "\" is the name of a device on Windows";
    }
    return "";
}

// The first fault among the backslash-separated names of path, "" when there is none.
std::string PathFault(const std::string& path) {
    for (size_t start = 0;;) {
        const size_t end = path.find('\\', start);
        const std::string fault = NameFault(path.substr(start, end == std::string::npos ? end : end - start));
        if (!fault.empty() || end == std::string::npos) return fault;
        start = end + 1;
    }
}

// The uninstall key and the shortcut files "<ProgramName>.lnk" are named by it.
void CheckProgramName(const IniSection& setup, const IniLines& ini, const std::string& name) {
    const IniEntry& entry = *setup.Find("ProgramName");
    const std::string link = name + kLinkExtension;
    const std::string what = "ProgramName names the shortcut files and the uninstall key: ";
    if (WindowsNameFaultOf(link) == WindowsNameFault::Character)
        ini.Fail(entry.line, what + "it cannot hold any of \\/:*?\"<>| or a control character");
    if (const std::string fault = NameFault(link); !fault.empty()) ini.Fail(entry.line, what + fault);
    if (link.size() > kMaxNameLength)
        ini.Fail(entry.line, what + "it is longer than " + std::to_string(kMaxNameLength - link.size() + name.size()) + " characters");
}

// "%\Folder": the setup puts the program-files folder in place of the first character, whatever it is.
void CheckTargetPath(const IniSection& setup, const IniLines& ini) {
    const IniEntry* entry = setup.Find("TargetPath");
    if (entry == nullptr || entry->value.empty()) return;
    const std::string& target = entry->value;
    const std::string rule = "TargetPath is the folder below the program-files folder, which \"%\" stands for "
                             "(%\\Quillmate): ";
    if (target[0] != '%') ini.Fail(entry->line, rule + "\"" + target + "\" does not begin with \"%\"");
    std::string below = target.substr(1);
    while (!below.empty() && below.back() == '\\') below.pop_back();
    if (below.empty()) return;
    if (below[0] != '\\') ini.Fail(entry->line, rule + "\"" + target + "\" has no \\ after the \"%\"");
    if (const std::string fault = PathFault(below.substr(1)); !fault.empty()) ini.Fail(entry->line, rule + fault);
}

// Left out, the default folder is the product's own below the program-files folder, named as the
// product: the compiled-in one is Norvane's, whose folder holds that product's install log.
void DefaultTargetPath(const IniSection& setup, const IniLines& ini, TSetupControl& settings) {
    if (setup.Find("TargetPath") != nullptr) return;
    const IniEntry& entry = *setup.Find("ProgramName");
    if (const std::string fault = NameFault(entry.value); !fault.empty())
        ini.Fail(entry.line, "ProgramName \"" + entry.value + "\" cannot name the default folder (%\\" + entry.value +
                                 "): " + fault + "; give TargetPath=");
    settings.TargetPath = "%\\" + settings.ProgramName;
}

// Each is deleted by the uninstaller, which deletes only names that Windows holds as they stand.
void CheckCreatedFiles(const IniSection& setup, const IniLines& ini) {
    for (const auto& entry : setup.entries) {
        if (!SameTextAscii(entry.key, "CreatedFile") || entry.value.empty()) continue;
        if (const std::string fault = PathFault(entry.value); !fault.empty())
            ini.Fail(entry.line, "CreatedFile \"" + entry.value + "\": " + fault);
    }
}

// The shortcuts, the finish page, App Paths and the ftp command start the program in the destination.
void CheckExeName(const IniSection& setup, const IniLines& ini, std::string& exeName) {
    std::replace(exeName.begin(), exeName.end(), '/', '\\');
    if (SameTextAscii(ExtractFileName(exeName), "unnorv.exe"))
        ini.Fail(setup.Find("ExeName")->line,
                 "ExeName is the uninstaller, which the setup puts into the Windows folder, not the destination");
}

}  // namespace

void CheckProductSettings(const IniSection& setup, const IniLines& ini, TSetupControl& settings) {
    CheckProgramName(setup, ini, settings.ProgramName);
    CheckTargetPath(setup, ini);
    DefaultTargetPath(setup, ini, settings);
    CheckCreatedFiles(setup, ini);
    CheckExeName(setup, ini, settings.ExeName);
}

}  // namespace sp
