// The registry accessor over the simulated registry: roots, absolute and relative key paths, reading and
// writing string values and their failures.
#include <gtest/gtest.h>

#include <functional>

#include "platform/RegistryAccessor.h"
#include "platform/sim/FaultyRegistry.h"
#include "platform/sim/SimRegistry.h"

namespace sp {
namespace {

using sim::MakeFreshWindowsRegistry;
using sim::SimRegistry;
using sim::SimValueType;

constexpr auto HKCU = RegistryRoot::CurrentUser;
constexpr auto HKLM = RegistryRoot::LocalMachine;
constexpr auto HKCR = RegistryRoot::ClassesRoot;

// Returns a marker text when nothing is raised, so a missing exception appears as a readable
// mismatch against the expected message. Exceptions of other types pass through and fail the test.
std::string MessageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const ERegistryException& e) {
        return e.Message();
    }
    return "(nothing raised)";
}

TEST(RegistryRootName, NamesEveryRoot) {
    EXPECT_STREQ(RegistryRootName(HKCR), "HKEY_CLASSES_ROOT");
    EXPECT_STREQ(RegistryRootName(HKCU), "HKEY_CURRENT_USER");
    EXPECT_STREQ(RegistryRootName(HKLM), "HKEY_LOCAL_MACHINE");
    EXPECT_STREQ(RegistryRootName(RegistryRoot::Users), "HKEY_USERS");
}

// Reading with no key open gives an empty string and does not raise. Writing in the same state
// does raise, as a later test shows.
TEST(TRegistry, StartsAtCurrentUserWithNoKey) {
    SimRegistry registry;
    TRegistry reg(registry);
    EXPECT_EQ(reg.RootKey(), HKCU);
    EXPECT_FALSE(reg.HasCurrentKey());
    EXPECT_EQ(reg.ReadString("anything"), "");
}

// Case is ignored in both key paths and value names. A missing value reads as an empty string, so
// ReadString alone cannot tell a missing value from an empty one.
TEST(TRegistry, ReadsFreshWindowsValuesIgnoringCase) {
    auto registry = MakeFreshWindowsRegistry();
    TRegistry reg(*registry);
    ASSERT_TRUE(reg.OpenKey("\\SOFTWARE\\microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", false));
    EXPECT_EQ(reg.ReadString("desktop"), "C:\\WINDOWS\\Desktop");
    EXPECT_EQ(reg.ReadString("Programs"), "C:\\WINDOWS\\Start Menu\\Programs");
    EXPECT_EQ(reg.ReadString("NoSuchFolder"), "");
    EXPECT_EQ(reg.ReadString(""), "");  // the default value is not set

    reg.SetRootKey(HKLM);
    EXPECT_FALSE(reg.HasCurrentKey());  // switching the root closes the key
    ASSERT_TRUE(reg.OpenKey("\\Software\\Microsoft\\Windows\\CurrentVersion", false));
    EXPECT_EQ(reg.ReadString("ProgramFilesDir"), "C:\\Program Files");
}

// After a failed OpenKey the accessor still points at the previous key. Callers must check the
// result, or their next read or write goes to that old key.
TEST(TRegistry, OpenWithoutCreateFailsAndKeepsTheCurrentKey) {
    auto registry = MakeFreshWindowsRegistry();
    TRegistry reg(*registry);
    reg.SetRootKey(HKLM);
    ASSERT_TRUE(reg.OpenKey("Software\\Microsoft", false));
    EXPECT_FALSE(reg.OpenKey("\\Software\\NoSuchVendor", false));
    EXPECT_FALSE(registry->KeyExists(HKLM, "Software\\NoSuchVendor"));
    EXPECT_TRUE(reg.HasCurrentKey());
    EXPECT_EQ(reg.CurrentPath(), "Software\\Microsoft");
}

// A leading backslash makes a path start at the root. Without one it continues from the open key,
// or from the root if no key is open. CurrentPath reports the full path with no leading backslash.
TEST(TRegistry, RelativePathsStartAtTheCurrentKeyOrTheRoot) {
    auto registry = MakeFreshWindowsRegistry();
    TRegistry reg(*registry);
    reg.SetRootKey(HKLM);
    ASSERT_TRUE(reg.OpenKey("Software", false));  // no key open: from the root
    ASSERT_TRUE(reg.OpenKey("Microsoft\\Windows", false));
    EXPECT_EQ(reg.CurrentPath(), "Software\\Microsoft\\Windows");
    ASSERT_TRUE(reg.OpenKey("CurrentVersion", false));
    EXPECT_EQ(reg.ReadString("ProgramFilesDir"), "C:\\Program Files");
    EXPECT_FALSE(reg.OpenKey("Software", false));  // would be ...\CurrentVersion\Software
    ASSERT_TRUE(reg.OpenKey("\\Software", false));  // absolute again
    EXPECT_EQ(reg.CurrentPath(), "Software");
    // Closing the key resets the starting point, so the same kind of relative path below is
    // resolved from the root again.
    reg.CloseKey();
    EXPECT_EQ(reg.CurrentPath(), "");
    ASSERT_TRUE(reg.OpenKey("Software\\Microsoft", false));
    EXPECT_EQ(reg.CurrentPath(), "Software\\Microsoft");
}

TEST(TRegistry, CreatesMissingParentsAndOverwritesValueByValue) {
    auto registry = MakeFreshWindowsRegistry();
    registry->SetString(HKLM, "Software\\Vendor\\Product", "Kept", "old");
    registry->SetString(HKLM, "Software\\Vendor\\Product", "Version", "1.0");
    TRegistry reg(*registry);
    reg.SetRootKey(HKLM);
    // Asking to create a key that exists just opens it. Its values stay, which is why Kept is
    // still "old" at the end.
    ASSERT_TRUE(reg.OpenKey("Software\\Vendor\\Product", true));
    // Value names match without regard to case, so this replaces Version and does not add a second
    // value.
    reg.WriteString("version", "2.0");
    // The empty name addresses the key's default value.
    reg.WriteString("", "default text");
    // The leading backslash matters because Product is still open; without it the new keys would
    // be created below Product. One call creates all three missing levels.
    ASSERT_TRUE(reg.OpenKey("\\Software\\New\\Deep\\Key", true));
    reg.WriteString("Name", "value");

    // The results are read from the simulated registry directly, so an error in the accessor's own
    // reading cannot hide an error in its writing.
    EXPECT_EQ(registry->GetString(HKLM, "Software\\Vendor\\Product", "Kept"), "old");
    EXPECT_EQ(registry->GetString(HKLM, "Software\\Vendor\\Product", "Version"), "2.0");
    EXPECT_EQ(registry->GetString(HKLM, "Software\\Vendor\\Product", ""), "default text");
    EXPECT_EQ(registry->GetString(HKLM, "software\\new\\deep\\key", "NAME"), "value");
}

TEST(TRegistry, WritesIntegersAsDWordsReplacingAValueOfAnyType) {
    auto registry = MakeFreshWindowsRegistry();
    const std::string key = "Software\\Vendor\\Product";
    registry->SetString(HKLM, key, "Size", "12 KB");
    TRegistry reg(*registry);
    reg.SetRootKey(HKLM);
    ASSERT_TRUE(reg.OpenKey(key, true));
    const struct {
        const char* name;
        uint32_t value;
        const char* bytes;  // as the registry holds them, least significant first
    } cases[] = {
        {"Size", 1234, "\xD2\x04\x00\x00"},
        {"NoModify", 1, "\x01\x00\x00\x00"},
        {"Largest", 0xFFFFFFFF, "\xFF\xFF\xFF\xFF"},
        {"Zero", 0, "\x00\x00\x00\x00"},
    };
    for (const auto& c : cases) {
        reg.WriteInteger(c.name, c.value);
        const auto value = registry->GetValue(HKLM, key, c.name);
        ASSERT_TRUE(value) << c.name;
        EXPECT_EQ(value->type, SimValueType::DWord) << c.name;
        EXPECT_EQ(value->data, std::string(c.bytes, 4)) << c.name;
        EXPECT_EQ(sim::DWordValue(*value), c.value) << c.name;
    }
    EXPECT_EQ(MessageOf([&] { reg.ReadString("Size"); }), "Invalid data type for 'Size'");

    reg.CloseKey();
    EXPECT_EQ(MessageOf([&] { reg.WriteInteger("NoModify", 1); }), "Failed to set data for 'NoModify'");
    registry->SetReadOnly(HKLM, true);
    ASSERT_TRUE(reg.OpenKey(key, false));
    EXPECT_EQ(MessageOf([&] { reg.WriteInteger("NoRepair", 1); }), "Failed to set data for 'NoRepair'");
    EXPECT_FALSE(registry->GetValue(HKLM, key, "NoRepair"));
}

TEST(TRegistry, NonStringValueRaisesInvalidDataType) {
    auto registry = MakeFreshWindowsRegistry();
    // A numeric value is refused by ReadString even though it has data; the message names the
    // value as the caller spelled it.
    registry->SetValue(HKCU, sim::kShellFoldersKey, "Desktop", {SimValueType::DWord, std::string(4, '\0')});
    registry->SetValue(HKCU, sim::kShellFoldersKey, "Expand", {SimValueType::ExpandString, "%windir%"});
    TRegistry reg(*registry);
    ASSERT_TRUE(reg.OpenKey(std::string("\\") + sim::kShellFoldersKey, false));
    EXPECT_EQ(MessageOf([&] { reg.ReadString("Desktop"); }), "Invalid data type for 'Desktop'");
    EXPECT_EQ(reg.ReadString("Expand"), "%windir%");  // expandable strings read unexpanded
    // Set after the key was opened: the accessor reads the current state of the key and not a
    // snapshot taken by OpenKey.
    registry->SetValue(HKCU, sim::kShellFoldersKey, "NoData", {SimValueType::Binary, ""});
    EXPECT_EQ(reg.ReadString("NoData"), "");  // a value without data has no type to check
}

TEST(TRegistry, WriteFailuresRaiseSetDataFailed) {
    auto registry = MakeFreshWindowsRegistry();
    TRegistry reg(*registry);
    // With no key open there is nowhere to write, and this raises the same error as a refused
    // write.
    EXPECT_EQ(MessageOf([&] { reg.WriteString("DisplayName", "x"); }), "Failed to set data for 'DisplayName'");

    registry->SetReadOnly(HKLM, true);
    reg.SetRootKey(HKLM);
    // Creation fails under a read-only root, and OpenKey reports that by returning false instead
    // of raising. SetRootKey has closed any earlier key, so the next write finds no key open.
    EXPECT_FALSE(reg.OpenKey("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Norvane", true));
    EXPECT_EQ(MessageOf([&] { reg.WriteString("DisplayName", "x"); }), "Failed to set data for 'DisplayName'");
    // The create flag does no harm on a key that exists: nothing has to be created, so the open
    // succeeds and reading works. The write below then fails because of the read-only root itself.
    ASSERT_TRUE(reg.OpenKey("Software\\Microsoft\\Windows\\CurrentVersion", true));  // existing keys open
    EXPECT_EQ(reg.ReadString("ProgramFilesDir"), "C:\\Program Files");
    EXPECT_EQ(MessageOf([&] { reg.WriteString("", "x"); }), "Failed to set data for ''");
    // The failed creation must not leave a partly made key behind.
    EXPECT_FALSE(registry->KeyExists(HKLM, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Norvane"));
}

// Deleting ftp also removes the open key below it. The accessor then behaves as if no key were
// open: reads give an empty string and writes raise.
TEST(TRegistry, KeyDeletedWhileOpenNoLongerReadsOrWrites) {
    auto registry = MakeFreshWindowsRegistry();
    TRegistry reg(*registry);
    reg.SetRootKey(HKCR);
    ASSERT_TRUE(reg.OpenKey("ftp\\DefaultIcon", false));
    EXPECT_EQ(reg.ReadString(""), sim::kPreviousFtpIcon);
    ASSERT_TRUE(registry->DeleteKey(HKCR, "ftp"));
    EXPECT_EQ(reg.ReadString(""), "");
    EXPECT_EQ(MessageOf([&] { reg.WriteString("", "x"); }), "Failed to set data for ''");
    EXPECT_FALSE(reg.OpenKey("\\ftp\\shell\\open\\command", false));
}

TEST(SimRegistry, FactoryIncludesOrOmitsTheFtpProtocol) {
    auto with = MakeFreshWindowsRegistry();
    EXPECT_EQ(with->GetString(HKCR, "ftp\\shell\\open\\command", ""), sim::kPreviousFtpCommand);
    EXPECT_EQ(with->GetString(HKCR, "FTP\\DefaultIcon", ""), sim::kPreviousFtpIcon);
    // Leaving out the ftp protocol must not disturb the rest of the setup, so the last check looks
    // for a key that has nothing to do with ftp.
    auto without = MakeFreshWindowsRegistry({.ftpProtocol = false});
    EXPECT_FALSE(without->KeyExists(HKCR, "ftp"));
    EXPECT_TRUE(without->KeyExists(HKCU, sim::kShellFoldersKey));
}

TEST(SimRegistry, PathRulesAndRemoval) {
    SimRegistry registry;
    // SetString creates the missing keys on the way, here both A and A\B.
    registry.SetString(HKLM, "A\\B", "V", "1");
    EXPECT_TRUE(registry.KeyExists(HKLM, "a\\b\\"));  // one trailing backslash is allowed
    EXPECT_FALSE(registry.KeyExists(HKLM, "A\\\\B"));
    // An empty path component is invalid even when creation is requested, so the result is a null
    // pointer and no key is made.
    EXPECT_EQ(registry.OpenKey(HKLM, "A\\\\C", true), nullptr);
    EXPECT_TRUE(registry.DeleteValue(HKLM, "A\\B", "v"));
    // Deleting reports whether there was something to delete, so the second attempt returns false.
    EXPECT_FALSE(registry.DeleteValue(HKLM, "A\\B", "v"));
    EXPECT_TRUE(registry.DeleteKey(HKLM, "A\\B\\"));
    EXPECT_FALSE(registry.KeyExists(HKLM, "A\\B"));
    // Deleting a key removes it but not its parent, even though A is now empty.
    EXPECT_TRUE(registry.KeyExists(HKLM, "A"));
}

// Entries stand for values, not keys: Software, Software\X and Y exist here, but Software has no
// value and gives no entry. The order is not that of insertion, since the HKCU entry comes first
// although it was set last.
TEST(SimRegistry, ReadBackListsEveryValueWithItsKey) {
    SimRegistry registry;
    registry.SetString(HKLM, "Software\\X", "Name", "1");
    registry.SetValue(HKCU, "Y", "", {SimValueType::DWord, "\x01"});
    const auto entries = registry.ReadBack();
    // An ASSERT, because the checks below index both entries.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].root, HKCU);
    EXPECT_EQ(entries[0].keyPath, "Y");
    EXPECT_EQ(entries[1].keyPath, "Software\\X");
    EXPECT_EQ(entries[1].name, "Name");
    EXPECT_EQ(entries[1].value.data, "1");
}

// A failed open says why: a key that is not there (nor one on the way) is absent; one that is there but
// that the user may not open, or whose open failed, is unopenable, with or without create. The fault
// decorator passes the reason of the registry it wraps and fails opens as unopenable.
TEST(SimRegistry, TellsAKeyThatIsNotThereFromOneThatCannotBeOpened) {
    const std::string denied = "Software\\Denied";
    const struct {
        const char* what;
        std::string path;
        bool create;
        bool faulted;
        const char* expected;
    } cases[] = {
        {"an existing key", "Software\\Microsoft", false, false, "key"},
        {"a missing key", "Software\\Missing", false, false, "absent"},
        {"a key below a missing one", "Software\\Missing\\Below", false, false, "absent"},
        {"a denied key", denied, false, false, "unopenable"},
        {"a denied key, creating", denied, true, false, "unopenable"},
        {"a key below a denied one", denied + "\\Below", false, false, "key"},
        {"a missing key, creating under a read-only root", "Software\\New", true, false, "unopenable"},
        {"an existing key whose open fails", "Software\\Microsoft", false, true, "unopenable"},
    };
    for (const bool decorated : {false, true}) {
        for (const auto& c : cases) {
            if (c.faulted && !decorated) continue;
            SCOPED_TRACE(std::string(c.what) + (decorated ? " through the fault decorator" : ""));
            auto registry = MakeFreshWindowsRegistry();
            registry->CreateKey(HKLM, denied + "\\Below");
            ASSERT_TRUE(registry->SetUnopenable(HKLM, denied, true));
            if (c.create) registry->SetReadOnly(HKLM, !c.path.starts_with(denied));
            sim::FaultPlan plan;
            sim::FaultyRegistry faulty(*registry, plan);
            if (c.faulted) plan.FailNth(sim::kFaultRegOpen, 1);
            Registry& opened = decorated ? static_cast<Registry&>(faulty) : *registry;
            // A failure before leaves its reason; the open under test must set its own.
            EXPECT_FALSE(opened.OpenKey(HKLM, c.faulted ? "Software\\Missing" : denied, false));
            if (c.faulted) plan.FailNth(sim::kFaultRegOpen, 1);
            const auto key = opened.OpenKey(HKLM, c.path, c.create);
            const char* got = key ? "key"
                              : opened.LastOpenFailure() == KeyOpenFailure::Absent ? "absent"
                                                                                    : "unopenable";
            EXPECT_STREQ(got, c.expected);
        }
    }
    auto registry = MakeFreshWindowsRegistry();
    EXPECT_FALSE(registry->SetUnopenable(HKLM, "Software\\Missing", true));
    EXPECT_FALSE(registry->KeyExists(HKLM, "Software\\Missing"));
}

}  // namespace
}  // namespace sp
