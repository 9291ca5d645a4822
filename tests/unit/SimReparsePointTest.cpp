// Reparse points on the simulated drive: junctions and file links are followed by ordinary operations,
// show their own attributes, and the one-handle removal refuses them and whatever lies behind them.
#include <gtest/gtest.h>

#include "platform/sim/SimFileSystem.h"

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

}  // namespace
}  // namespace sp
