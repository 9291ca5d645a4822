#pragma once
// TLink: creates a shortcut to a program in one of the current user's shell folders (Programs, SendTo,
// Desktop ...), named after its description. The folder is found in the registry, created when
// missing, and the link file is written by the platform's shell link writer.
#include <string>

#include "base/PlatformErrors.h"
#include "platform/FileSystem.h"
#include "platform/Registry.h"
#include "platform/ShellLinks.h"

namespace sp {

class TLink {
public:
    // The key under HKEY_CURRENT_USER that lists the shell folders by value name.
    static constexpr const char* kShellFoldersKey = "\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

    TLink(Registry& registry, FileSystem& fileSystem, ShellLinks& shellLinks);

    // Properties; every one starts empty.
    TLinkDataOptions Options;  // which optional attributes go into the link (the target always does)
    std::string LinkFolder;    // shell folder value name, optionally "\" and a subfolder path
    std::string Description;   // the link's description and the base name of its file
    std::string FileName;      // full path of the program the link starts
    std::string Arguments;     // its command-line arguments

    // Writes the link for the current properties and returns the link file's full path. Raises
    // ERegistryException when the shell folder is not listed; a failed write is not reported.
    std::string CreateLink();
    // The same, and saved says whether the shell wrote the link file (it does not when a read-only file
    // is in its place, or its folder cannot be made).
    std::string CreateLink(bool& saved);
    // The path of the shell folder listed under the value name `name`, as the registry holds it.
    // Raises ERegistryException when the key cannot be opened or the value is missing or empty.
    std::string GetShellFolder(const std::string& name);

private:
    // The folder (with a trailing backslash) that LinkFolder names.
    std::string ResolveLinkFolder();
    // Creates a directory with every missing parent; the outcome is not reported.
    void ForceDirectories(const std::string& path);

    Registry& registry_;
    FileSystem& fileSystem_;
    ShellLinks& shellLinks_;
};

}  // namespace sp
