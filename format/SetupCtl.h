#pragma once
// TSetupControl: the values that name the product this setup installs, fixed for a build. The backdrop
// form owns the one instance; only the start-up rewrites TargetPath (once, to the expanded path).
#include <string>

namespace sp {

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

    friend bool operator==(const TSetupControl&, const TSetupControl&) = default;
};

}  // namespace sp
