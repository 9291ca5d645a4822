// The uninstaller and registry keys that are there but cannot be opened (their permissions deny the
// user): such a key tells nothing of what it holds, so it is never taken for one that is not there. What
// it decides is named among what could not be removed and the log stays for another run; a key that is
// really not there reads as before.
#include <gtest/gtest.h>

#include <functional>

#include "UninstallScene.h"

namespace sp::test {
namespace {

const std::string kNotRemoved = "These could not be removed:";

struct UnopenableScene : UninstallScene {
    UninstallStatus Quiet() {
        UninstallServices services{faultyFiles, faultyRegistry, faultyRemoval, dialogs};
        return RunUninstall(services, kLog, UninstallMode::Quiet);
    }
    bool Names(const std::string& item) const { return Has("\n    " + item); }
};

struct UnopenableCase {
    const char* what;
    RegistryRoot root;
    std::string key;
    bool deleted;                      // not there at all, rather than there and unopenable
    UninstallStatus status;
    std::vector<std::string> named;    // listed among what could not be removed
    std::vector<std::string> kept;     // files still there after the run (the log aside)
};

std::vector<UnopenableCase> Cases() {
    return {
        {"an App Paths key that cannot be opened", HKLM, kAppPathKey, false, UninstallStatus::Incomplete,
         {"HKEY_LOCAL_MACHINE\\" + kAppPathKey}, {}},
        {"the uninstall entry that cannot be opened", HKLM, kUninstallKey, false, UninstallStatus::Incomplete,
         {"HKEY_LOCAL_MACHINE\\" + kUninstallKey}, {}},
        {"shell folders that cannot be read", RegistryRoot::CurrentUser, sim::kShellFoldersKey, false,
         UninstallStatus::Incomplete, kShortcuts, kShortcuts},
        {"no App Paths key", HKLM, kAppPathKey, true, UninstallStatus::Removed, {}, {}},
        // Without shell folders the log's shortcuts are no shortcuts of this user: left alone, as before.
        {"no shell folders", RegistryRoot::CurrentUser, sim::kShellFoldersKey, true, UninstallStatus::Refused, {},
         kShortcuts},
    };
}

TEST(UninstallUnopenableKey, IsNamedAsNotRemovedAndKeepsTheLogWhereAMissingKeyReadsAsBefore) {
    for (const auto& c : Cases()) {
        for (const bool quiet : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (quiet ? ", quiet" : ", asked"));
            UnopenableScene scene;
            ASSERT_TRUE(c.deleted ? scene.registry->DeleteKey(c.root, c.key)
                                  : scene.registry->SetUnopenable(c.root, c.key, true));

            EXPECT_EQ(quiet ? scene.Quiet() : scene.Uninstall(), c.status) << scene.LastText();

            EXPECT_EQ(scene.files.FileExists(kLog), !c.named.empty());
            for (const auto& path : c.kept) EXPECT_TRUE(scene.files.FileExists(path)) << path;
            EXPECT_FALSE(scene.files.FileExists(kDest + "Norvane.exe"));  // the rest goes all the same
            EXPECT_EQ(scene.registry->KeyExists(c.root, c.key), !c.deleted);
            if (quiet) {
                EXPECT_TRUE(scene.dialogs.Shown().empty());
                continue;
            }
            EXPECT_EQ(scene.Has(kNotRemoved), !c.named.empty()) << scene.LastText();
            for (const auto& item : c.named) EXPECT_TRUE(scene.Names(item)) << item << "\n" << scene.LastText();
            if (c.deleted) continue;
            // Once the key opens again, the log kept for it finishes the uninstall.
            scene.registry->SetUnopenable(c.root, c.key, false);
            EXPECT_EQ(scene.Uninstall(), UninstallStatus::Removed) << scene.LastText();
            EXPECT_FALSE(scene.registry->KeyExists(HKLM, kAppPathKey));
            EXPECT_FALSE(scene.registry->KeyExists(HKLM, kUninstallKey));
            for (const auto& link : kShortcuts) EXPECT_FALSE(scene.files.FileExists(link)) << link;
        }
    }
}

// Another product's entry that cannot be read may name this log as well, and so may any entry of a list
// of entries that cannot be read: unattended nothing is done, as for one that names it; asked, the question
// and the summary name it and it is left.
TEST(UninstallUnopenableKey, AnotherProductsEntryOrAListOfEntriesThatCannotBeReadIsNamedAndLeft) {
    const std::string list = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
    const struct {
        std::string key;
        std::string asked;  // as the question names it
    } cases[] = {{kOtherUninstallKey, "Other"}, {list, "HKEY_LOCAL_MACHINE\\" + list}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        {
            UnopenableScene scene;
            ASSERT_TRUE(scene.registry->SetUnopenable(HKLM, c.key, true));
            const auto files = scene.files.AllFiles();
            EXPECT_EQ(scene.Quiet(), UninstallStatus::LogProblem);
            EXPECT_EQ(scene.files.AllFiles(), files);
            EXPECT_TRUE(scene.registry->KeyExists(HKLM, kUninstallKey));
        }
        UnopenableScene scene;
        ASSERT_TRUE(scene.registry->SetUnopenable(HKLM, c.key, true));
        EXPECT_EQ(scene.Uninstall(), UninstallStatus::Refused) << scene.LastText();
        ASSERT_EQ(scene.dialogs.Shown().size(), 2u);
        EXPECT_EQ(scene.dialogs.Shown()[0].request.text,
                  "Remove Norvane and all of its components?\n\nThese uninstall entries of other products could not "
                  "be read, so they may name this install log too; they are left:\n    " + c.asked);
        EXPECT_TRUE(scene.Has("These uninstall entries of other products could not be read; they were left "
                              "alone:\n    HKEY_LOCAL_MACHINE\\" + c.key))
            << scene.LastText();
        EXPECT_TRUE(scene.registry->KeyExists(HKLM, kOtherUninstallKey));
        EXPECT_FALSE(scene.registry->KeyExists(HKLM, kUninstallKey));
        EXPECT_FALSE(scene.files.FileExists(kLog));
    }
}

// The ftp protocol's command is never removed, only named when it still starts the product. One that cannot
// be read may: the summary says so, and the uninstall is otherwise as complete as before.
TEST(UninstallUnopenableKey, AnFtpCommandThatCannotBeReadIsNamedAsOneThatMayStillStartTheProduct) {
    const std::string still = "ftp:// addresses are still set to open with Norvane.";
    const std::string may = "ftp:// addresses may still be set to open with Norvane: their setting could not be read.";
    for (const bool unopenable : {false, true}) {
        SCOPED_TRACE(unopenable ? "unopenable" : "readable");
        UnopenableScene scene;
        ASSERT_TRUE(scene.registry->SetUnopenable(HKCR, "ftp\\shell\\open\\command", unopenable));
        EXPECT_EQ(scene.Uninstall(), UninstallStatus::Removed) << scene.LastText();
        EXPECT_EQ(scene.Has(still), !unopenable) << scene.LastText();
        EXPECT_EQ(scene.Has(may), unopenable) << scene.LastText();
        EXPECT_FALSE(scene.files.FileExists(kLog));
    }
}

}  // namespace
}  // namespace sp::test
