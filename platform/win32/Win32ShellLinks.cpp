/*
 * Writes a shortcut file through the shell's COM link object. WriteShellLink creates the object,
 * asks it for its file interface, fills in the link's properties and then saves it under the given
 * path. The first failing COM status among creation, interface query and save is returned to the
 * caller as it is.
 */
#include "platform/win32/Win32ShellLinks.h"

#include <windows.h>
#include <objbase.h>
#include <objidl.h>
#include <shlobj.h>

#include "platform/win32/Win32ComPtr.h"

namespace sp {

namespace {

// The identities of the shell's link object and the two interfaces used on it.
constexpr GUID kClsidShellLink = {0x00021401, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr GUID kIidShellLinkA = {0x000214EE, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr GUID kIidPersistFile = {0x0000010B, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// The target path is set in every case; each other property is set only when its option is in the
// set, and otherwise keeps the new link object's default.
void ApplyAttributes(IShellLinkA& link, const TLinkData& data) {
    link.SetPath(data.FileName.c_str());
    const auto& options = data.Options;
    if (options.Contains(ldoUseDesc)) link.SetDescription(data.Description.c_str());
    if (options.Contains(ldoUseArgs)) link.SetArguments(data.Arguments.c_str());
    if (options.Contains(ldoUseIcon)) link.SetIconLocation(data.IconPath.c_str(), data.IconIndex);
    if (options.Contains(ldoUseWorkDir)) link.SetWorkingDirectory(data.WorkDir.c_str());
    if (options.Contains(ldoUseHotKey)) link.SetHotkey(data.HotKey);
    if (options.Contains(ldoUseShowCmd)) link.SetShowCmd(data.ShowCmd);
}

}  // namespace

int32_t Win32ShellLinks::WriteShellLink(const std::string& linkPath, const TLinkData& data) {
    Win32ComPtr<IShellLinkA> link;
    HRESULT status = CoCreateInstance(kClsidShellLink, nullptr, CLSCTX_INPROC_SERVER, kIidShellLinkA, link.PutVoid());
    if (FAILED(status)) return status;
    Win32ComPtr<IPersistFile> file;  // released before the link object
    status = link->QueryInterface(kIidPersistFile, file.PutVoid());
    if (FAILED(status)) return status;

    ApplyAttributes(*link.Get(), data);

    // IPersistFile takes UTF-16 even though the link interface is the ANSI one, so the path is
    // converted from the ANSI code page. The -1 includes the terminator, which must fit in the
    // buffer too.
    WCHAR widePath[kMaxLinkPathUnits];
    if (MultiByteToWideChar(CP_ACP, 0, linkPath.c_str(), -1, widePath, static_cast<int>(kMaxLinkPathUnits)) == 0)
        widePath[0] = L'\0';  // the path does not fit: saved as the empty name
    return file->Save(widePath, TRUE);
}

}  // namespace sp
