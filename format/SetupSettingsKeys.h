#pragma once
// The settings' keys in their INI text, in the order they are written, for the reader
// (SetupSettingsIni.cpp) and the writer (SetupSettingsIniWriter.cpp), which setuppack links and the
// setup does not.
#include <array>
#include <string>

#include "format/SetupCtl.h"

namespace sp::settings_keys {

struct StringKey {
    const char* name;
    std::string TSetupControl::*field;
};
struct BoolKey {
    const char* name;
    bool TSetupControl::*field;
};

inline const std::array<StringKey, 11> kStringKeys = {{
    {"ProgramName", &TSetupControl::ProgramName},
    {"CaptionName", &TSetupControl::CaptionName},
    {"TargetPath", &TSetupControl::TargetPath},
    {"ExeName", &TSetupControl::ExeName},
    {"HelpFile", &TSetupControl::HelpFile},
    {"Uninstaller", &TSetupControl::Uninstaller},
    {"RunProgramText", &TSetupControl::RunProgramText},
    {"AccountText", &TSetupControl::AccountText},
    {"Publisher", &TSetupControl::Publisher},
    {"DisplayVersion", &TSetupControl::DisplayVersion},
    {"URLInfoAbout", &TSetupControl::URLInfoAbout},
}};
inline const std::array<BoolKey, 5> kBoolKeys = {{
    {"Custom", &TSetupControl::Custom},
    {"ShortcutDesktop", &TSetupControl::ShortcutDesktop},
    {"ShortcutSendTo", &TSetupControl::ShortcutSendTo},
    {"ShortcutStartMenu", &TSetupControl::ShortcutStartMenu},
    {"RegisterExt", &TSetupControl::RegisterExt},
}};
inline constexpr const char* kEstimatedSizeKey = "EstimatedSize";
inline constexpr const char* kCreatedFileKey = "CreatedFile";
}  // namespace sp::settings_keys
