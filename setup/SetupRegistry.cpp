// The registry entries of an installation: the uninstall entry, the application path, and the ftp
// protocol's icon and open command where the system has them.
#include <functional>

#include "format/InstallLogTags.h"
#include "format/RegistryPaths.h"
#include "platform/Processes.h"
#include "platform/RegistryAccessor.h"
#include "setup/AppsAndFeaturesValues.h"
#include "setup/InstallEngine.h"
#include "setup/InstallErrors.h"

namespace sp {
namespace {

// Writes the default value of an existing key below the accessor's root; every failure (in particular a
// key that does not exist) is swallowed, and the key is closed again.
void WriteExistingKeyDefault(TRegistry& registry, const std::string& keyPath, const std::string& value) {
    try {
        registry.OpenKey(keyPath, false);
        registry.WriteString("", value);
        registry.CloseKey();
    } catch (const Exception&) {
        registry.CloseKey();
    }
}

// Opens (or creates) a key of the local machine, writes its values and closes it; a failure ends the run
// with an error that names the key.
void WriteKeyNamingIt(TRegistry& registry, const std::string& keyPath, const std::function<void()>& write) {
    const std::string name = std::string(RegistryRootName(RegistryRoot::LocalMachine)) + "\\" + keyPath;
    try {
        if (!registry.OpenKey(keyPath, true)) throw InstallFailure(name, "the key cannot be created");
        write();
        registry.CloseKey();
    } catch (const EInstallFailed&) {
        throw;
    } catch (const Exception& error) {
        throw InstallFailure(name, error.Message());
    }
}

}  // namespace

void InstallEngine::CreateRegistryEntries(const std::string& DestDir) {
    const TSetupControl& settings = settings_;
    std::string keyPath;
    {
        TRegistry registry(services_.registry);
        registry.SetRootKey(RegistryRoot::LocalMachine);

        keyPath = kUninstallKeyPrefix + settings.ProgramName;
        WriteKeyNamingIt(registry, keyPath, [&] {
            registry.WriteString(kDisplayNameValue, settings.ProgramName);
            // The uninstaller's path is quoted (a path with blanks must not start another program); the
            // log's path follows unquoted, as the whole rest of the command line.
            const std::string uninstaller = QuoteProgramPath(winDir_ + "unnorv.exe");
            registry.WriteString(kUninstallStringValue, uninstaller + " " + DestDir + kInstallLogName);
            // The same, removing without a question or a box (unnorv /S).
            if (WriteQuietUninstallString)
                registry.WriteString(kQuietUninstallStringValue, uninstaller + " /S " + DestDir + kInstallLogName);
            if (HasAppsAndFeaturesInfo(settings)) WriteAppsAndFeaturesValues(registry, settings, DestDir);
        });

        // Windows looks a program up in App Paths by its file name alone, wherever below the destination
        // it lies (ExeName "bin\App.exe": the key "App.exe"; without a backslash rfind gives npos, and
        // npos + 1 is 0: the whole name).
        keyPath = kAppPathsKeyPrefix + settings.ExeName.substr(settings.ExeName.rfind('\\') + 1);
        WriteKeyNamingIt(registry, keyPath, [&] {
            registry.WriteString("", DestDir + settings.ExeName);
            registry.WriteString("Path", DestDir.substr(0, DestDir.empty() ? 0 : DestDir.size() - 1));
        });

        if (settings.RegisterExt) {
            registry.SetRootKey(RegistryRoot::ClassesRoot);
            keyPath = kFtpDefaultIconKey;
            WriteExistingKeyDefault(registry, keyPath, DestDir + settings.ExeName + ",0");
            keyPath = kFtpOpenCommandKey;
            WriteExistingKeyDefault(registry, keyPath, "\"" + DestDir + settings.ExeName + "\" \"%1\"");
        }
    }
    WriteLog(kLogRegKey, keyPath);
}

}  // namespace sp
