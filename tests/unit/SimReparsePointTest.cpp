// Reparse points on the simulated drive: junctions and file links are followed by ordinary operations,
// show their own attributes, and the one-handle removal refuses them and whatever lies behind them, and
// whatever a held folder's path leads to once the folder has been swapped away.
#include <gtest/gtest.h>

#include "platform/sim/SimFileSystem.h"
#include "platform/sim/SimRegistry.h"
#include "platform/sim/SimRemoval.h"

namespace sp {
namespace {

TEST(SimReparsePoints, OrdinaryOperationsFollowThem) {
    SimFileSystem fs;
    fs.PutFile("C:\\Users\\bob\\Documents\\thesis.doc", "chapter one");
    ASSERT_TRUE(fs.MakeDirectories("C:\\App"));
    ASSERT_TRUE(fs.MakeJunction("C:\\App\\docs", "C:\\Users\\bob\\Documents"));
    ASSERT_TRUE(fs.MakeFileLink("C:\\App\\link.txt", "C:\\Users\\bob\\Documents\\thesis.doc"));
    EXPECT_FALSE(fs.MakeJunction("C:\\App\\docs", "C:\\"));      // the name is taken
    EXPECT_FALSE(fs.MakeJunction("C:\\None\\docs", "C:\\"));     // no parent

    EXPECT_EQ(fs.FileText("C:\\App\\docs\\thesis.doc"), "chapter one");
    EXPECT_EQ(fs.Files("C:\\App\\docs"), std::vector<std::string>{"thesis.doc"});
    EXPECT_EQ(fs.FileText("C:\\App\\link.txt"), "chapter one");
    fs.PutFile("C:\\App\\docs\\new.txt", "written through");
    EXPECT_EQ(fs.FileText("C:\\Users\\bob\\Documents\\new.txt"), "written through");

    // Their attributes are their own.
    EXPECT_EQ(fs.GetAttributes("C:\\App\\docs"), kFileAttributeDirectory | kFileAttributeReparsePoint);
    EXPECT_EQ(fs.GetAttributes("C:\\App\\link.txt"), kFileAttributeReparsePoint);
    EXPECT_EQ(fs.FinalPath("c:\\app\\DOCS\\thesis.doc"), "C:\\Users\\bob\\Documents\\thesis.doc");
    EXPECT_EQ(fs.FinalPath("C:\\App\\docs", false), "C:\\App\\docs");
    EXPECT_EQ(fs.FinalPath("C:\\App\\docs\\missing"), "");

    // A loop ends in "not found".
    ASSERT_TRUE(fs.MakeJunction("C:\\App\\loop", "C:\\App\\loop"));
    EXPECT_FALSE(fs.GetAttributes("C:\\App\\loop\\x"));
}

TEST(SimReparsePoints, RemovalThroughOneHandle) {
    SimFileSystem fs;
    fs.PutFile("C:\\Users\\bob\\Documents\\thesis.doc", "chapter one");
    fs.PutFile("C:\\App\\sub\\own.txt", "own");
    fs.PutFile("C:\\App\\ro.txt", "read only", kFileAttributeReadOnly);
    ASSERT_TRUE(fs.MakeJunction("C:\\App\\docs", "C:\\Users\\bob\\Documents"));
    ASSERT_TRUE(fs.MakeFileLink("C:\\App\\link.txt", "C:\\Users\\bob\\Documents\\thesis.doc"));
    ASSERT_TRUE(fs.MakeJunction("C:\\Short", "C:\\App"));
    auto held = fs.Open("C:\\App\\sub\\own.txt", FileOpenMode::Read);

    const struct {
        const char* base;
        const char* relative;
        bool directory;
        RemovalResult result;
    } cases[] = {
        {"C:\\App", "docs\\thesis.doc", false, RemovalResult::Refused},   // behind a junction
        {"C:\\App", "docs", true, RemovalResult::Refused},                // the junction itself
        {"C:\\App", "link.txt", false, RemovalResult::Refused},           // a file link
        {"C:\\App", "sub", false, RemovalResult::Refused},                // a directory, not a file
        {"C:\\App", "sub\\own.txt", true, RemovalResult::Refused},        // a file, not a directory
        {"C:\\App", "missing.txt", false, RemovalResult::Missing},
        {"C:\\App", "none\\missing.txt", false, RemovalResult::Missing},
        {"C:\\App", "sub\\own.txt", false, RemovalResult::Failed},        // open
        {"C:\\App", "sub", true, RemovalResult::NotEmpty},
        {"C:\\Short", "ro.txt", false, RemovalResult::Removed},          // a junction above base is fine
    };
    for (const auto& c : cases)
        EXPECT_EQ(fs.RemoveThroughHandle(c.base, c.relative, c.directory), c.result) << c.base << " " << c.relative;
    EXPECT_TRUE(fs.FileExists("C:\\Users\\bob\\Documents\\thesis.doc"));
    EXPECT_FALSE(fs.FileExists("C:\\App\\ro.txt"));

    held.reset();
    EXPECT_EQ(fs.RemoveThroughHandle("C:\\App", "sub\\own.txt", false), RemovalResult::Removed);
    ASSERT_TRUE(fs.SetCurrentDirectory("C:\\App\\sub"));
    EXPECT_EQ(fs.RemoveThroughHandle("C:\\App", "sub", true), RemovalResult::Failed);  // a current directory
    ASSERT_TRUE(fs.SetCurrentDirectory("C:\\"));
    EXPECT_EQ(fs.RemoveThroughHandle("C:\\App", "sub", true), RemovalResult::Removed);
    EXPECT_FALSE(fs.DirectoryExists("C:\\App\\sub"));
}

// A held folder stays where it was when it was held: once it is renamed and a junction to another folder
// takes its place, what the junction leads to is refused. A folder never held is resolved at each removal.
TEST(SimReparsePoints, RemovalBelowAHeldFolder) {
    SimFileSystem fs;
    sim::SimRegistry registry;
    sim::SimRemoval removal(registry, fs);
    for (const std::string name : {"a.txt", "b.txt", "c.txt", "d.txt"}) {
        fs.PutFile("C:\\App\\" + name, "own");
        fs.PutFile("C:\\Victim\\" + name, "the victim's");
    }
    ASSERT_TRUE(fs.MakeJunction("C:\\Short", "C:\\App"));
    EXPECT_TRUE(removal.HoldFolder("C:\\App"));
    EXPECT_TRUE(removal.HoldFolder("C:\\Short"));         // held as where it leads, C:\App
    EXPECT_FALSE(removal.HoldFolder("C:\\Missing"));
    EXPECT_FALSE(removal.HoldFolder("C:\\App\\a.txt"));  // a file
    ASSERT_TRUE(fs.MoveFile("C:\\App", "C:\\App.old"));
    ASSERT_TRUE(fs.MakeJunction("C:\\App", "C:\\Victim"));
    ASSERT_TRUE(fs.MakeJunction("C:\\Fresh", "C:\\Victim"));

    const struct {
        const char* base;
        const char* relative;
        RemovalResult result;
    } cases[] = {
        {"C:\\App", "a.txt", RemovalResult::Refused},
        {"c:\\app", "b.txt", RemovalResult::Refused},     // the held folder named in other case
        {"C:\\Short", "c.txt", RemovalResult::Refused},   // now leads to the victim through C:\App
        {"C:\\App", "none.txt", RemovalResult::Missing},
        {"C:\\Fresh", "d.txt", RemovalResult::Removed},   // never held: a junction above base is fine
    };
    for (const auto& c : cases)
        EXPECT_EQ(removal.RemoveFile(c.base, c.relative), c.result) << c.base << " " << c.relative;
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        EXPECT_TRUE(fs.FileExists(std::string("C:\\Victim\\") + name)) << name;
    EXPECT_FALSE(fs.FileExists("C:\\Victim\\d.txt"));
    EXPECT_EQ(fs.Files("C:\\App.old").size(), 4u);
}

}  // namespace
}  // namespace sp
