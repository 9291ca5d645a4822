// A console check of the Windows platform's registry and shell links, run under Wine by
// link_writer_check.sh:
//   link_writer_check registry            writes, reads back and removes values under HKEY_CURRENT_USER
//   link_writer_check link PATH TARGET DESCRIPTION
//                                         writes a link as the setup does (description, icon, working
//                                         directory) and prints the status
// Prints what it finds and exits 0 when everything behaved as expected.
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/FileSystem.h"
#include "platform/RegistryAccessor.h"
#include "platform/win32/Win32ComScope.h"
#include "platform/win32/Win32Registry.h"
#include "platform/win32/Win32ShellLinks.h"

namespace {

// The cleanup in RegistryChecks removes this key and its parent by name, so a change of the path
// has to be made there too.
constexpr const char* kScratchKey = "Software\\setuppack\\link_writer_check";

bool Check(bool ok, const char* what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
    return ok;
}

bool RegistryChecks() {
    sp::Win32Registry registry;
    bool ok = true;
    {
        // This accessor lives only inside the block, so the reads below go through a fresh one and
        // not through a key left open by the writes.
        sp::TRegistry reg(registry);
        // A leading backslash starts the path at the root key; without it the path continues from
        // the current key, as the second open below does. A scratch key left by an interrupted run
        // makes this check fail.
        ok &= Check(!reg.OpenKey(std::string("\\") + kScratchKey, false), "missing key does not open");
        ok &= Check(reg.OpenKey(std::string("\\") + kScratchKey, true), "key created with its parents");
        reg.WriteString("", "default");
        reg.WriteString("Name", "C:\\Program Files\\Norvane");
        // The number is written through the Windows API to get a value that is not a string. If
        // this open fails, the value stays missing, reads as empty and the number check below
        // reports a failure.
        const DWORD number = 7;
        HKEY raw = nullptr;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, kScratchKey, 0, KEY_SET_VALUE, &raw) == ERROR_SUCCESS) {
            RegSetValueExA(raw, "Number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
            RegCloseKey(raw);
        }
    }
    sp::TRegistry reg(registry);
    ok &= Check(reg.OpenKey("Software\\setuppack", false) && reg.OpenKey("link_writer_check", false),
                "relative open below the current key");
    ok &= Check(reg.ReadString("") == "default", "default value reads back");
    ok &= Check(reg.ReadString("name") == "C:\\Program Files\\Norvane", "value name ignores case");
    ok &= Check(reg.ReadString("Missing").empty(), "missing value reads as empty");
    try {
        reg.ReadString("Number");
        ok &= Check(false, "number value raises");
    } catch (const sp::ERegistryException& e) {
        ok &= Check(e.Message() == "Invalid data type for 'Number'", "number value raises invalid data type");
    }
    // The order matters: the key is closed first, then the child goes before its parent, because
    // RegDeleteKeyA refuses a key that still has subkeys.
    reg.CloseKey();
    RegDeleteKeyA(HKEY_CURRENT_USER, kScratchKey);
    RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\setuppack");
    reg.SetRootKey(sp::RegistryRoot::CurrentUser);
    ok &= Check(!reg.OpenKey(std::string("\\") + kScratchKey, false), "scratch key removed");
    return ok;
}

int WriteLink(const std::string& linkPath, const std::string& target, const std::string& description) {
    sp::TLinkData data;
    data.FileName = target;
    data.Description = description;
    data.Options = {sp::ldoUseDesc, sp::ldoUseIcon, sp::ldoUseWorkDir};
    data.WorkDir = sp::ExtractFilePath(target);
    sp::Win32ShellLinks links;
    const int32_t status = links.WriteShellLink(linkPath, data);
    // Going through uint32_t prints a negative status as eight hex digits whatever the width of
    // long: -2147467259 comes out as 0x80004005.
    std::printf("status 0x%08lx\n", static_cast<unsigned long>(static_cast<uint32_t>(status)));
    return sp::StatusFailed(status) ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    // COM has to be ready before a shell link is written and stay so until the work is done, so
    // the scope spans all of main.
    sp::Win32ComScope com;
    const std::string command = argc > 1 ? argv[1] : "";
    try {
        // argc counts the program's own name, hence 2 and 5. Anything else falls through to the
        // usage text and exit code 2, which keeps a wrong call apart from a failed check.
        if (command == "registry" && argc == 2) {
            if (!RegistryChecks()) return 1;
            std::printf("all ok\n");
            return 0;
        }
        if (command == "link" && argc == 5) return WriteLink(argv[2], argv[3], argv[4]);
    } catch (const sp::Exception& e) {
        std::printf("FAILED: %s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "usage: link_writer_check registry | link PATH TARGET DESCRIPTION\n");
    return 2;
}
