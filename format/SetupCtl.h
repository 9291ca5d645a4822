#pragma once
// TSetupControl: the values that name the product this setup installs, fixed for a build. The backdrop
// form owns the one instance; only the start-up rewrites TargetPath (once, to the expanded path). The
// compiled-in values are Norvane's; a setup built by setuppack reads its product's from its settings
// resource (format/SetupSettingsIni.h).
#include <cstdint>
#include <string>
#include <vector>

namespace sp {

// The account page's text of Norvane's Custom edition.
inline constexpr const char* kNorvaneAccountText = "Enter your username and password for the Kelmar FTP server";

struct TSetupControl {
    std::string ProgramName = "Norvane";      // the product's name
    std::string CaptionName = "Norvane 2.70";  // the title
    std::string TargetPath = "%\\Norvane";     // default destination; the first character stands for
                                               // the program-files directory
    std::string ExeName = "Norvane.exe";       // the executable, relative to the destination
    std::string HelpFile = "Norvane.hlp";      // not read by the setup
    std::string Uninstaller = "unnorv.exe";    // not read by the setup
    bool Custom = false;                       // show the account page
    bool ShortcutDesktop = true;
    bool ShortcutSendTo = true;
    bool ShortcutStartMenu = true;
    bool RegisterExt = true;  // point the existing ftp protocol entries at the executable

    // The wizard's texts that name the product beyond ProgramName; empty: built from ProgramName
    // (RunProgramCaption, AccountCaption below).
    std::string RunProgramText;                    // the finish page's option to start the program
    std::string AccountText = kNorvaneAccountText;  // the account page's request
    // Files the program itself makes while it runs, relative to the destination: the install log names
    // each in a "CreateFile: " line, so that the uninstaller removes them with the rest.
    std::vector<std::string> CreatedFiles = {"norvane.ini", "norvane.log", "sites.ini"};
    // Apps & Features: when any of these three is given, the uninstall entry carries them together with
    // the program's icon, the installation's folder and size, and NoModify/NoRepair.
    std::string Publisher;
    std::string DisplayVersion;
    std::string URLInfoAbout;
    uint32_t EstimatedSize = 0;  // KB the product's files take, expanded; setuppack computes it

    friend bool operator==(const TSetupControl&, const TSetupControl&) = default;
};

// The finish page's option: RunProgramText, or "Run <ProgramName> now".
inline std::string RunProgramCaption(const TSetupControl& settings) {
    return settings.RunProgramText.empty() ? "Run " + settings.ProgramName + " now" : settings.RunProgramText;
}

// The account page's request: AccountText, or one that names the product's server.
inline std::string AccountCaption(const TSetupControl& settings) {
    return settings.AccountText.empty() ? "Enter your username and password for the " + settings.ProgramName + " server"
                                        : settings.AccountText;
}

// True when the uninstall entry carries the Apps & Features values.
inline bool HasAppsAndFeaturesInfo(const TSetupControl& settings) {
    return !settings.Publisher.empty() || !settings.DisplayVersion.empty() || !settings.URLInfoAbout.empty();
}

}  // namespace sp
