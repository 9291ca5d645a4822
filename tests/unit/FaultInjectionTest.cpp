// Fault injection over the simulated Windows: the FaultPlan's counting and firing rules, and the Faulty*
// decorators' pass-through, failure forms, tracing and crash behaviour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/PlatformErrors.h"
#include "platform/sim/FaultPlan.h"
#include "platform/sim/FaultyFileSystem.h"
#include "platform/sim/FaultyRegistry.h"
#include "platform/sim/FaultyRemoval.h"
#include "platform/sim/FaultyShellLinks.h"
#include "platform/sim/SimFileSystem.h"
#include "platform/sim/SimRegistry.h"
#include "platform/sim/SimShellLinks.h"

namespace sp::sim {
namespace {

constexpr auto HKLM = RegistryRoot::LocalMachine;

// ---- The plan alone ----

TEST(FaultInjectionPlan, FailsTheCallsItsRulesSelectAndTracesEveryCallInOrder) {
    // One scenario for a bare plan: the rules to set, the ops to feed it in order, and a pass or
    // fail mark for each op. The crash rule counts only mutating ops. With crashAt 2, an op list
    // starting open-read, write, read, create fails first at the create, which is the second
    // mutating call.
    struct Case {
        const char* name;
        uint32_t mask;  // FailNth; 0 = none
        int n;
        bool persistent;
        int crashAt;  // 0 = none
        std::vector<FaultOp> ops;
        const char* fails;  // per op: 'x' fails, '.' passes
    };
    const Case cases[] = {
        {"second write, once", kFaultWrite, 2, false, 0,
         {kFaultWrite, kFaultWrite, kFaultWrite, kFaultWrite}, ".x.."},
        {"second write, persistent", kFaultWrite, 2, true, 0,
         {kFaultWrite, kFaultWrite, kFaultWrite, kFaultWrite}, ".xxx"},
        {"once: ops outside the mask are not counted", kFaultDelete | kFaultMove, 2, false, 0,
         {kFaultWrite, kFaultDelete, kFaultRead, kFaultMove, kFaultDelete, kFaultMove}, "...x.."},
        {"persistent: every later op of the mask fails, the others pass", kFaultDelete | kFaultMove, 2, true, 0,
         {kFaultWrite, kFaultDelete, kFaultRead, kFaultMove, kFaultWrite, kFaultDelete, kFaultMove}, "...x.xx"},
        {"a read-only op can be selected", kFaultOpenRead, 1, false, 0,
         {kFaultCreate, kFaultWrite, kFaultOpenRead, kFaultOpenRead}, "..x."},
        {"n beyond the calls made", kFaultWrite, 5, true, 0, {kFaultWrite, kFaultWrite}, ".."},
        {"empty mask", 0, 1, true, 0, {kFaultWrite, kFaultRead}, ".."},
        {"crash: mutating calls from the second on fail, reads pass", 0, 0, false, 2,
         {kFaultOpenRead, kFaultWrite, kFaultRead, kFaultCreate, kFaultRegOpen, kFaultDelete, kFaultFlush,
          kFaultRead, kFaultLinkSave},
         "...x.xx.x"},
        {"crash at the first mutating call", 0, 0, false, 1,
         {kFaultRegOpen, kFaultRegCreate, kFaultRegWrite, kFaultRegDelete, kFaultRemoveDirectory}, ".xxxx"},
        {"nth and crash together", kFaultOpenRead, 1, false, 3,
         {kFaultOpenRead, kFaultWrite, kFaultMakeDirectory, kFaultSetTime, kFaultOpenRead, kFaultSetAttributes},
         "x..x.x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FaultPlan plan;
        // A zero mask or crashAt leaves that rule unset, so the crash rows test the crash rule
        // alone. The last row sets both: its open-read rule is spent on the first op, and the
        // crash then starts at set-time, the third mutating call.
        if (c.mask != 0) plan.FailNth(c.mask, c.n, c.persistent);
        if (c.crashAt != 0) plan.CrashAt(c.crashAt);

        std::string fails;
        std::vector<std::string> expectedTrace;
        int inMask = 0;
        for (size_t i = 0; i < c.ops.size(); ++i) {
            // The subject carries the position, so two calls of the same op stay distinguishable
            // and a trace in the wrong order cannot match.
            const std::string subject = "S" + std::to_string(i);
            const bool failed = plan.Fails(c.ops[i], subject);
            fails += failed ? 'x' : '.';
            // Builds the trace line from the outcome just seen. In the "once" row with delete and
            // move, index 3 gives "fail move S3", while a passing call has no prefix.
            expectedTrace.push_back((failed ? "fail " : "") + std::string(FaultOpName(c.ops[i])) + " " + subject);
            // Counts independently of the plan how many ops the mask covers, whether they failed
            // or passed, as a check on Calls(mask). Rows with an empty mask expect 0.
            if ((c.ops[i] & c.mask) != 0) ++inMask;
        }
        EXPECT_EQ(fails, c.fails);
        EXPECT_EQ(plan.Fired(), static_cast<int>(std::count(fails.begin(), fails.end(), 'x')));
        EXPECT_EQ(plan.Calls(), static_cast<int>(c.ops.size()));
        EXPECT_EQ(plan.Calls(c.mask), inMask);
        EXPECT_EQ(plan.Trace(), expectedTrace);
    }
}

// A rule set late ignores earlier calls, a crash counts from its own start, and Clear drops the
// rules but not the counts or the trace. The nine calls are six writes and three deletes, of which
// the second write after FailNth and the second delete after CrashAt fail.
TEST(FaultInjectionPlan, RulesCountFromWhenTheyAreSetAndClearKeepsTheRecord) {
    FaultPlan plan;
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(plan.Fails(kFaultWrite, "A"));
    // Three writes have already passed. If they counted, the second write would be long gone and
    // the rule would miss the failure expected two lines on.
    plan.FailNth(kFaultWrite, 2);
    EXPECT_FALSE(plan.Fails(kFaultWrite, "A"));
    EXPECT_TRUE(plan.Fails(kFaultWrite, "A"));
    plan.CrashAt(2);
    EXPECT_FALSE(plan.Fails(kFaultDelete, "B"));
    EXPECT_TRUE(plan.Fails(kFaultDelete, "B"));
    plan.Clear();
    // This delete and the write after it would both fail if the crash were still in force, so
    // their passing shows that Clear removed it.
    EXPECT_FALSE(plan.Fails(kFaultDelete, "B"));
    EXPECT_FALSE(plan.Fails(kFaultWrite, "A"));
    EXPECT_EQ(plan.Calls(kFaultWrite), 6);
    EXPECT_EQ(plan.Calls(kFaultDelete), 3);
    // Taking write out of the mutating mask leaves only the three deletes, which shows that Calls
    // accepts any combination of ops.
    EXPECT_EQ(plan.Calls(kFaultMutating & ~kFaultWrite), 3);
    EXPECT_EQ(plan.Fired(), 2);
    // The trace holds passing and failing calls alike from the start of the plan. Index 4 is
    // therefore the fifth write and index 6 the second delete.
    EXPECT_EQ(plan.Trace().size(), 9u);
    EXPECT_EQ(plan.Trace()[4], "fail write A");
    EXPECT_EQ(plan.Trace()[6], "fail delete B");
}

// Ops are single bits, so shifting 1 through kFaultOpCount positions visits them all. A new op
// without a name, or sharing one, fails here; the traces would otherwise be ambiguous.
TEST(FaultInjectionPlan, EveryOpHasANameOfItsOwn) {
    std::map<std::string, int> seen;
    for (int bit = 0; bit < kFaultOpCount; ++bit) {
        const std::string name = FaultOpName(static_cast<FaultOp>(1u << bit));
        EXPECT_FALSE(name.empty()) << bit;
        // The map starts a new name at 0, so the increment gives 1 the first time and 2 for a
        // repeated name.
        EXPECT_EQ(++seen[name], 1) << name;
    }
    // Two bits together are not one op, so there is no name to give and the result is an empty
    // string.
    EXPECT_STREQ(FaultOpName(static_cast<FaultOp>(kFaultRead | kFaultWrite)), "");
    // Of all the ops, only the ones that look and do not change anything are outside the mutating set.
    EXPECT_EQ(~kFaultMutating & 0xFFFFu, kFaultOpenRead | kFaultRead | kFaultRegOpen);
}

// ---- The decorators over the simulated Windows ----

// Key deletion and directory removal over the simulated registry and drive; the drive cannot remove a
// directory, so removed directories are recorded.
class SceneRemoval : public Removal {
public:
    SceneRemoval(SimRegistry& registry, SimFileSystem& files) : registry_(registry), files_(files) {}
    // Nothing is locked or kept open here: holding a folder comes down to checking that it exists,
    // and HeldPath repeats that check at the time it is called and gives the path back unchanged.
    bool HoldFolder(const std::string& base) override { return files_.DirectoryExists(base); }
    std::optional<std::string> HeldPath(const std::string& base) const override {
        return files_.DirectoryExists(base) ? std::optional<std::string>(base) : std::nullopt;
    }
    std::optional<std::vector<std::string>> SubKeyNames(RegistryView view, RegistryRoot root,
                                                        const std::string& path) override {
        // The path is first mapped to where the given view keeps it, and DeleteRegistryKey maps it
        // the same way, so both address the same key.
        return registry_.SubkeyNames(root, registry_.KeyPathInView(view, root, path));
    }
    bool DeleteRegistryKey(RegistryView view, RegistryRoot root, const std::string& path) override {
        const std::string key = registry_.KeyPathInView(view, root, path);
        // The existence check comes first so that deleting a missing key reports false whatever
        // DeleteKey would return for it.
        return registry_.KeyExists(root, key) && registry_.DeleteKey(root, key);
    }
    RemovalResult RemoveFile(const std::string& base, const std::string& relative) override {
        return files_.RemoveThroughHandle(base, relative, false);
    }
    // Succeeds only for a directory that exists and holds neither files nor subdirectories. The
    // directory stays on the simulated drive afterwards and only its path is recorded, so a second
    // call for it would succeed and record it again.
    RemovalResult RemoveEmptyDirectory(const std::string& base, const std::string& relative) override {
        // An empty relative path means the base itself. Otherwise base "C:\\OLDAPP" with relative
        // "Help" becomes "C:\\OLDAPP\\Help".
        const std::string path = relative.empty() ? base : base + "\\" + relative;
        if (!files_.DirectoryExists(path) || !files_.Files(path).empty() || !files_.SubDirectories(path).empty())
            return RemovalResult::Failed;
        removed.push_back(path);
        return RemovalResult::Removed;
    }
    // The only evidence of a removal, since the drive still lists the directory. Snapshot prints
    // it for that reason.
    std::vector<std::string> removed;

private:
    SimRegistry& registry_;
    SimFileSystem& files_;
};

const std::string kDataFile = "C:\\DATA.TXT";
const std::string kWinIni = "C:\\WINDOWS\\WIN.INI";
const std::string kAppKey = "Software\\Norvane\\App";
const std::string kOldKey = "Software\\Norvane\\Obsolete";
// Scene does not create this key. Snapshot reports it as missing until the "OpenKey creating" case
// makes it.
const std::string kNewKey = "Software\\Norvane\\New";

// The simulated Windows seen through the decorators, with a few things on it to change.
struct Scene {
    // Sets everything up on the simulated objects directly, not through the decorators, so a new
    // scene starts with no calls counted and an empty trace.
    Scene() {
        files.PutFile(kDataFile, "old data");
        files.PutFile(kWinIni, "[windows]\r\n");
        files.PutFile("C:\\Program Files\\App\\APP.EXE", "version 1");
        files.PutFile("C:\\WINDOWS\\APP.OLD", "obsolete");
        // Left empty on purpose for the callers: RemoveEmptyDirectory refuses a directory with
        // anything in it.
        files.MakeDirectories("C:\\OLDAPP");
        registry.SetString(HKLM, kAppKey, "Version", "1");
        registry.CreateKey(HKLM, kOldKey);
    }

    // Everything the decorators could change: directories, files with attributes, times and contents,
    // registry keys and values, saved links and removed directories.
    std::string Snapshot() {
        // Reads the underlying objects and bypasses the decorators. A snapshot therefore adds
        // nothing to the plan's counts or trace and still works after an injected crash.
        std::string text;
        // A std::function, because the lambda has to call itself for subdirectories. The directory
        // passed in must end with a backslash, as names are appended to it directly; the recursive
        // call adds one.
        std::function<void(const std::string&)> walk = [&](const std::string& dir) {
            text += "D " + dir + "\n";
            for (const auto& name : files.Files(dir)) {
                const auto path = dir + name;
                // A missing attribute, time or text is printed as -1, 0 or "?" instead of raising,
                // so two snapshots can still be compared.
                text += "F " + path + " " + std::to_string(files.GetAttributes(path).value_or(-1)) + " " +
                        std::to_string(files.GetDosDateTime(path).value_or(0)) + " " +
                        files.FileText(path).value_or("?") + "\n";
            }
            for (const auto& name : files.SubDirectories(dir)) walk(dir + name + "\\");
        };
        for (const auto& root : files.Drives()) walk(root);
        for (const auto& entry : registry.ReadBack())
            text += "V " + entry.keyPath + " [" + entry.name + "] " + entry.value.data + "\n";
        // Keys are asked for by name because the value lines above cannot show a key that holds no
        // values, such as kOldKey or a newly created kNewKey.
        for (const auto* key : {&kAppKey, &kOldKey, &kNewKey})
            text += "K " + *key + (registry.KeyExists(HKLM, *key) ? " exists\n" : " missing\n");
        text += "links " + std::to_string(links.Links().size()) + "\n";
        for (const auto& dir : removal.removed) text += "removed " + dir + "\n";
        return text;
    }

    // Declaration order matters below: links and removal take references to the objects before
    // them, and each decorator refers to the object it wraps and to the plan. Members are
    // destroyed in reverse, so an open stream or key goes first, while what it depends on still
    // exists.
    SimFileSystem files;
    SimRegistry registry;
    SimShellLinks links{files};
    SceneRemoval removal{registry, files};

    // One plan serves all four decorators, so calls on files, registry, links and removal are
    // counted and traced in a single sequence, and a crash met in one of them also stops the
    // others.
    FaultPlan plan;
    FaultyFileSystem faultyFiles{files, plan};
    FaultyRegistry faultyRegistry{registry, plan};
    FaultyShellLinks faultyLinks{links, plan};
    FaultyRemoval faultyRemoval{removal, plan};

    // What a step left open for the next one.
    std::unique_ptr<FileStream> stream;
    std::unique_ptr<RegistryKey> key;
};

// How a call ended, as a word: "ok", "false", "0" (nothing written), "nullptr", "status 80004005" or the
// name of the exception class raised.
std::string Outcome(const std::function<std::string()>& call) {
    // Turns four exception classes into words so that they compare like return values. Any other
    // exception passes through and fails the test.
    try {
        return call();
    } catch (const EInOutError&) {
        return "EInOutError";
    } catch (const EFCreateError&) {
        return "EFCreateError";
    } catch (const EReadError&) {
        return "EReadError";
    } catch (const EWriteError&) {
        return "EWriteError";
    }
}

TLinkData LinkTo(const std::string& target) {
    TLinkData data;
    data.FileName = target;
    return data;
}

std::string Bool(bool ok) { return ok ? "ok" : "false"; }

std::string Status(int32_t status) {
    // All success codes give "ok", so a caller cannot tell them apart by this text.
    if (!StatusFailed(status)) return "ok";
    // Exactly large enough: "status " takes 7 characters, the hexadecimal number 8, and the
    // terminating null 1.
    char text[16];
    std::snprintf(text, sizeof text, "status %08X", static_cast<unsigned>(status));
    return text;
}

// Runs each row twice, each time on a new scene: once without a rule to show that the call works
// and has the stated effect, and once with its op set to fail. Without the first run, a call that
// could never succeed might pass for an injected failure.
TEST(FaultInjectionDecorators, EachOpPassesThroughOrFailsInItsInterfacesOwnWayWithoutReachingTheSystem) {
    struct Case {
        FaultOp op;
        const char* what;
        std::function<void(Scene&)> setUp;  // not counted under op
        std::function<std::string(Scene&)> call;
        // The form depends on the interface: opens, reads and flushes raise, most other calls
        // return false or null, a write takes 0 bytes, and a link save returns a status.
        const char* failure;  // the outcome when the call fails
        bool visible;         // the call, passed through, changes what Snapshot shows
    };
    const auto none = [](Scene&) {};
    // Leaves a stream open in the scene, so that the call under test is only the stream operation
    // and not the open.
    const auto openForAppend = [](Scene& s) { s.stream = s.faultyFiles.Open(kDataFile, FileOpenMode::Append); };
    const Case cases[] = {
        {kFaultOpenRead, "Open Read", none,
         [](Scene& s) { return s.faultyFiles.Open(kDataFile, FileOpenMode::Read) ? "ok" : "nullptr"; },
         "EInOutError", false},
        {kFaultCreate, "Open CreateExclusive over a file", none,
         [](Scene& s) { return s.faultyFiles.Open(kDataFile, FileOpenMode::CreateExclusive) ? "ok" : "nullptr"; },
         "EFCreateError", true},
        {kFaultCreate, "Open Append of a new file", none,
         [](Scene& s) { return s.faultyFiles.Open("C:\\NEW.LOG", FileOpenMode::Append) ? "ok" : "nullptr"; },
         "EFCreateError", true},
        {kFaultRead, "Read", [](Scene& s) { s.stream = s.faultyFiles.Open(kDataFile, FileOpenMode::Read); },
         [](Scene& s) {
             char buffer[8];
             // Checks the bytes as well as the count, since a wrapper that passed on the right
             // length with the wrong data should not count as passing through.
             return s.stream->Read(buffer, 8) == 8 && std::string(buffer, 8) == "old data" ? "ok" : "wrong";
         },
         "EReadError", false},
        {kFaultWrite, "Write", openForAppend,
         [](Scene& s) {
             const auto taken = s.stream->Write("+more", 5);
             // A short write also reports whether the stream claims to be out of space. The
             // expected failure is a plain "0", so an injected failure that claimed a full drive
             // would give "0 out of space" and not match.
             return taken == 5 ? "ok" : std::to_string(taken) + (s.stream->OutOfSpace() ? " out of space" : "");
         },
         "0", true},
        {kFaultFlush, "Flush",
         [](Scene& s) {
             s.stream = s.faultyFiles.Open(kDataFile, FileOpenMode::Append);
             // Gives the flush something to write out. The text already shows in the snapshot
             // taken after setup, which is why the row is marked as not visible.
             s.stream->WriteBuffer("+more", 5);
         },
         [](Scene& s) {
             // Flush has no result to look at, so its failure can only show as an exception, which
             // Outcome catches.
             s.stream->Flush();
             return "ok";
         },
         "EWriteError", false},
        {kFaultSetTime, "SetDosDateTime", openForAppend,
         [](Scene& s) { return Bool(s.stream->SetDosDateTime(0x4A210000)); }, "false", true},
        {kFaultSetAttributes, "SetAttributes", none,
         [](Scene& s) { return Bool(s.faultyFiles.SetAttributes(kDataFile, kFileAttributeReadOnly)); }, "false", true},
        {kFaultMakeDirectory, "CreateDirectory", none,
         [](Scene& s) { return Bool(s.faultyFiles.CreateDirectory("C:\\NEWDIR")); }, "false", true},
        {kFaultDelete, "DeleteFile", none, [](Scene& s) { return Bool(s.faultyFiles.DeleteFile(kDataFile)); },
         "false", true},
        {kFaultMove, "MoveFile", none,
         [](Scene& s) { return Bool(s.faultyFiles.MoveFile(kDataFile, "C:\\MOVED.TXT")); }, "false", true},
        {kFaultMove, "MoveFileReplacing", none,
         [](Scene& s) { return Bool(s.faultyFiles.MoveFileReplacing(kDataFile, kWinIni)); }, "false", true},
        {kFaultRegOpen, "OpenKey", none,
         [](Scene& s) { return s.faultyRegistry.OpenKey(HKLM, kAppKey, false) ? "ok" : "nullptr"; }, "nullptr", false},
        {kFaultRegCreate, "OpenKey creating", none,
         [](Scene& s) { return s.faultyRegistry.OpenKey(HKLM, kNewKey, true) ? "ok" : "nullptr"; },
         "nullptr", true},
        {kFaultRegWrite, "WriteString", [](Scene& s) { s.key = s.faultyRegistry.OpenKey(HKLM, kAppKey, true); },
         [](Scene& s) { return Bool(s.key->WriteString("Version", "2")); }, "false", true},
        {kFaultRegWrite, "WriteInteger", [](Scene& s) { s.key = s.faultyRegistry.OpenKey(HKLM, kAppKey, true); },
         [](Scene& s) { return Bool(s.key->WriteInteger("EstimatedSize", 2)); }, "false", true},
        {kFaultRegDelete, "DeleteRegistryKey", none,
         [](Scene& s) { return Bool(s.faultyRemoval.DeleteRegistryKey(RegistryView::Own, HKLM, kOldKey)); }, "false", true},
        {kFaultLinkSave, "WriteShellLink", none,
         [](Scene& s) {
             return Status(s.faultyLinks.WriteShellLink("C:\\WINDOWS\\App.lnk", LinkTo("C:\\APP.EXE")));
         },
         "status 80004005", true},
        {kFaultRemoveDirectory, "RemoveEmptyDirectory", none,
         [](Scene& s) {
             // With an empty relative path the base itself is removed. The change shows in the
             // snapshot as the added line "removed C:\\OLDAPP\\".
             return Bool(s.faultyRemoval.RemoveEmptyDirectory("C:\\OLDAPP\\", "") == RemovalResult::Removed);
         },
         "false", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool faulted : {false, true}) {
            SCOPED_TRACE(faulted ? "faulted" : "clean");
            Scene scene;
            c.setUp(scene);
            // Taken after the setup, so changes the setup made are not credited to the call under
            // test.
            const auto before = scene.Snapshot();
            // Set only now because a rule counts from when it is set: number 1 is then the call
            // under test, whatever the setup did before.
            if (faulted) scene.plan.FailNth(c.op, 1);
            // Setup calls go through the decorators and are counted too. The WriteString row has
            // already opened its key, for example, so only the differences from here on are
            // meaningful.
            const auto callsBefore = scene.plan.Calls();
            const auto opCallsBefore = scene.plan.Calls(c.op);

            EXPECT_EQ(Outcome([&] { return c.call(scene); }), faulted ? c.failure : "ok");

            // The call counts once, under its own op.
            EXPECT_EQ(scene.plan.Calls() - callsBefore, 1);
            EXPECT_EQ(scene.plan.Calls(c.op) - opCallsBefore, 1);
            EXPECT_EQ(scene.plan.Fired(), faulted ? 1 : 0);
            if (faulted || !c.visible) {
                // A failed call must be stopped in the decorator. If it reached the system and was
                // only reported as failed, the snapshots would differ.
                EXPECT_EQ(scene.Snapshot(), before);
            } else {
                EXPECT_NE(scene.Snapshot(), before);
            }
        }
    }
}

// Performs one call of nearly each kind without rules and compares the whole trace. Calls that
// fail for a real reason are traced like successful ones: "fail " marks injected failures only.
TEST(FaultInjectionDecorators, TraceListsEveryCountedCallInOrderAndLeavesQueriesOut) {
    Scene scene;
    auto& fs = scene.faultyFiles;
    {
        // The inner scope closes the stream at its end, before the file is opened again for
        // reading.
        auto out = fs.Open("C:\\A.TXT", FileOpenMode::CreateExclusive);
        out->WriteBuffer("abc", 3);
        EXPECT_EQ(out->Size(), 3);  // seeks: not counted
        EXPECT_TRUE(out->SetDosDateTime(0x4A210000));
        out->Flush();
    }
    {
        auto in = fs.Open("C:\\A.TXT", FileOpenMode::Read);
        char buffer[4];
        // The file has 3 bytes, so the first read returns 3 of the 4 asked for and the second
        // returns 0 at the end. Both are counted, including the empty one.
        EXPECT_EQ(in->Read(buffer, 4), 3);
        EXPECT_EQ(in->Read(buffer, 4), 0);
    }
    EXPECT_TRUE(fs.FileExists("C:\\A.TXT"));
    EXPECT_EQ(fs.Files("C:\\").size(), 2u);
    EXPECT_GT(fs.DriveFreeSpace(3), 0.0);
    EXPECT_EQ(fs.GetDosDateTime("C:\\A.TXT"), 0x4A210000u);
    EXPECT_TRUE(fs.CreateDirectory("C:\\D"));
    EXPECT_TRUE(fs.MoveFile("C:\\A.TXT", "C:\\D\\B.TXT"));
    // The target exists from the move before, so this replaces it. Both kinds of move are traced
    // under the same op name.
    EXPECT_TRUE(fs.MoveFileReplacing(kDataFile, "C:\\D\\B.TXT"));
    EXPECT_TRUE(fs.SetAttributes("C:\\D\\B.TXT", kFileAttributeArchive));
    EXPECT_TRUE(fs.DeleteFile("C:\\D\\B.TXT"));
    // The key exists already, yet the call is traced as reg-create: asking to create decides the
    // op, not whether a key is made.
    auto key = scene.faultyRegistry.OpenKey(HKLM, kAppKey, true);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->ReadString("Version"), "1");
    EXPECT_TRUE(key->WriteString("Path", "C:\\D"));
    // The key really is missing, so null comes from the registry itself and Fired stays at 0.
    EXPECT_FALSE(scene.faultyRegistry.OpenKey(HKLM, "Software\\Missing", false));
    EXPECT_EQ(scene.faultyLinks.WriteShellLink("C:\\D\\A.lnk", LinkTo("C:\\A.EXE")), kStatusOk);
    EXPECT_TRUE(scene.faultyRemoval.DeleteRegistryKey(RegistryView::Own, HKLM, kOldKey));
    EXPECT_NE(scene.faultyRemoval.RemoveEmptyDirectory("C:\\D", ""), RemovalResult::Removed);  // the link file is in it

    const std::vector<std::string> expected = {
        "create C:\\A.TXT",
        "write C:\\A.TXT",
        "set-time C:\\A.TXT",
        "flush C:\\A.TXT",
        "open-read C:\\A.TXT",
        "read C:\\A.TXT",
        "read C:\\A.TXT",
        "mkdir C:\\D",
        "move C:\\A.TXT -> C:\\D\\B.TXT",
        "move C:\\DATA.TXT -> C:\\D\\B.TXT",
        "set-attributes C:\\D\\B.TXT",
        "delete C:\\D\\B.TXT",
        "reg-create HKEY_LOCAL_MACHINE\\Software\\Norvane\\App",
        "reg-write HKEY_LOCAL_MACHINE\\Software\\Norvane\\App [Path]",
        "reg-open HKEY_LOCAL_MACHINE\\Software\\Missing",
        "link-save C:\\D\\A.lnk",
        "reg-delete HKEY_LOCAL_MACHINE\\Software\\Norvane\\Obsolete",
        "rmdir C:\\D",
    };
    EXPECT_EQ(scene.plan.Trace(), expected);
    EXPECT_EQ(scene.plan.Calls(), static_cast<int>(expected.size()));
    // One write, one set-time, one flush and two reads.
    EXPECT_EQ(scene.plan.Calls(kFaultRead | kFaultWrite | kFaultFlush | kFaultSetTime), 5);
    // The four calls left out are one open-read, two reads and one reg-open, which leaves 14 of
    // the 18.
    EXPECT_EQ(scene.plan.Calls(kFaultMutating), static_cast<int>(expected.size()) - 4);
    EXPECT_EQ(scene.plan.Fired(), 0);
    // Everything reached the simulated Windows.
    EXPECT_EQ(scene.files.AllFiles(), (std::vector<std::string>{"C:\\D\\A.lnk", "C:\\Program Files\\App\\APP.EXE",
                                                                "C:\\WINDOWS\\APP.OLD", kWinIni}));
    // Asks the wrapped registry directly, because an answer from the decorator would not prove
    // that the value arrived there.
    EXPECT_EQ(scene.registry.GetString(HKLM, kAppKey, "Path"), "C:\\D");
    EXPECT_FALSE(scene.registry.KeyExists(HKLM, kOldKey));
    EXPECT_EQ(scene.files.OpenStreams(), 0);  // a wrapped stream closes the stream it wraps
}

// A real full drive writes what fits and reports being out of space, whereas an injected failure
// writes nothing and does not report it, even where the drive would have been too small.
TEST(FaultInjectionDecorators, AFullDriveStillShowsThroughAWrappedStreamAndAnInjectedShortWriteDoesNotClaimIt) {
    struct Case {
        const char* what;
        double freeBytes;
        bool injected;  // every write fails
        int32_t taken;
        bool outOfSpace;
        const char* contents;
    };
    const Case cases[] = {
        {"room", 100, false, 10, false, "0123456789"},
        {"drive full after 4 bytes", 4, false, 4, true, "0123"},
        {"injected short write", 100, true, 0, false, ""},
        {"injected on a full drive", 4, true, 0, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Scene scene;
        auto stream = scene.faultyFiles.Open("C:\\OUT.BIN", FileOpenMode::CreateExclusive);
        // Set after the open, so the limit applies to the writes. With 4 bytes free, writing ten
        // digits takes "0123" and the stream reports being out of space.
        scene.files.SetFreeSpace('C', c.freeBytes);
        // Persistent, because the WriteBuffer call below must fail as well. A rule that fired once
        // would be spent on the first write, and with 100 bytes free the second would succeed.
        if (c.injected) scene.plan.FailNth(kFaultWrite, 1, true);
        EXPECT_EQ(stream->Write("0123456789", 10), c.taken);
        EXPECT_EQ(stream->OutOfSpace(), c.outOfSpace);
        EXPECT_EQ(scene.files.FileText("C:\\OUT.BIN"), c.contents);
        if (c.taken < 10) {
            // WriteBuffer turns a short write into an exception. No space is left on the full
            // drive and the injected rule is still active, so the contents stay as the first write
            // left them.
            EXPECT_THROW(stream->WriteBuffer("0123456789", 10), EWriteError);
            EXPECT_EQ(scene.files.FileText("C:\\OUT.BIN"), c.contents);
        }
    }
}

// An installation in steps, each making at most one mutating call through the decorators, with reads
// between them. A step that finds its stream or key missing (its open failed) does nothing.
struct InstallRun {
    std::vector<std::string> reads;  // what the reading steps saw

    // The steps run after this function has returned, so they capture paths by value. The reading
    // steps also capture this, so the run object must outlive them.
    std::vector<std::function<void(Scene&)>> Steps() {
        const std::string tmp = "C:\\Program Files\\App\\APP.TMP";
        const std::string log = "C:\\Program Files\\App\\INSTALL.LOG";
        const auto write = [](const char* text) {
            // Only the pointer is captured, so the text passed in must be a string literal, which
            // lives as long as the program.
            return [text](Scene& s) {
                // Uses Write and not WriteBuffer, so a failed write after a crash returns quietly
                // and only opens and flushes raise in these steps.
                if (s.stream) s.stream->Write(text, static_cast<int32_t>(std::string(text).size()));
            };
        };
        const auto read = [this](const std::string& path) {
            return [this, path](Scene& s) {
                // Opening for reading is not mutating and so still works after a crash. The result
                // is not checked, so the path must name a file that exists at this point in all
                // runs.
                auto in = s.faultyFiles.Open(path, FileOpenMode::Read);
                std::string text(static_cast<size_t>(in->Size()), '\0');
                in->ReadBuffer(text.data(), static_cast<int32_t>(text.size()));
                reads.push_back(text);
            };
        };
        // The new program is built in a temporary file and then moved over the old one. A crash at
        // the seventh mutating call, the move, leaves "version 2" in APP.TMP and "version 1" in
        // APP.EXE. Writing the text in two parts lets a crash fall between them.
        return {
            [](Scene& s) { s.faultyFiles.CreateDirectory("C:\\Program Files\\App\\Help"); },
            [tmp](Scene& s) { s.stream = s.faultyFiles.Open(tmp, FileOpenMode::CreateExclusive); },
            write("version "),
            read(kWinIni),
            write("2"),
            [](Scene& s) { if (s.stream) s.stream->SetDosDateTime(0x4A210000); },
            [](Scene& s) { if (s.stream) s.stream->Flush(); },
            [tmp](Scene& s) {
                // Closes the file before it is moved. It also leaves no stream behind, so if
                // opening the log then raises, the next write step finds none and does nothing.
                s.stream.reset();
                s.faultyFiles.MoveFileReplacing(tmp, "C:\\Program Files\\App\\APP.EXE");
            },
            [](Scene& s) {
                s.faultyFiles.SetAttributes("C:\\Program Files\\App\\APP.EXE",
                                            kFileAttributeReadOnly | kFileAttributeArchive);
            },
            [log](Scene& s) { s.stream = s.faultyFiles.Open(log, FileOpenMode::Append); },
            write("installed APP.EXE\r\n"),
            [](Scene& s) {
                s.stream.reset();
                // A failed open returns null and does not raise, so the next step finds no key and
                // skips its write.
                s.key = s.faultyRegistry.OpenKey(HKLM, kAppKey, true);
            },
            [](Scene& s) { if (s.key) s.key->WriteString("Version", "2"); },
            [this](Scene& s) {
                // Opens the key anew, without creating it, so this step reads even when the
                // creating open before it failed.
                const auto key = s.faultyRegistry.OpenKey(HKLM, kAppKey, false);
                reads.push_back(key ? key->ReadString("Version").value_or("none") : "no key");
            },
            [](Scene& s) {
                s.faultyLinks.WriteShellLink("C:\\WINDOWS\\App.lnk", LinkTo("APP.EXE"));
            },
            [](Scene& s) { s.faultyFiles.DeleteFile("C:\\WINDOWS\\APP.OLD"); },
            [](Scene& s) { s.faultyFiles.MoveFile(kDataFile, "C:\\Program Files\\App\\DATA.TXT"); },
            [](Scene& s) { s.faultyRemoval.DeleteRegistryKey(RegistryView::Own, HKLM, kOldKey); },
            [](Scene& s) { s.faultyRemoval.RemoveEmptyDirectory("C:\\OLDAPP", ""); },
            read("C:\\Program Files\\App\\APP.EXE"),
        };
    }
};

TEST(FaultInjectionDecorators, ACrashFailsEveryLaterMutatingCallLeavesTheStateOfTheCrashAndReadsGoOn) {
    // A clean run gives the state after each mutating call.
    std::vector<std::string> stateAfter;  // [k]: after k mutating calls
    int mutating = 0;
    {
        Scene scene;
        InstallRun run;
        stateAfter.push_back(scene.Snapshot());
        for (const auto& step : run.Steps()) {
            step(scene);
            const int calls = scene.plan.Calls(kFaultMutating);
            // One snapshot per mutating call is what makes the index of stateAfter equal the
            // number of calls. A step making two would hide the state between them and shift the
            // later entries.
            ASSERT_LE(calls - mutating, 1) << "a step makes one mutating call at most";
            if (calls > mutating) stateAfter.push_back(scene.Snapshot());
            else EXPECT_EQ(scene.Snapshot(), stateAfter.back());
            mutating = calls;
        }
        EXPECT_EQ(mutating, 17);
        EXPECT_EQ(scene.plan.Fired(), 0);
        EXPECT_EQ(run.reads, (std::vector<std::string>{"[windows]\r\n", "2", "version 2"}));
        EXPECT_EQ(scene.files.GetAttributes("C:\\Program Files\\App\\APP.EXE"),
                  kFileAttributeReadOnly | kFileAttributeArchive);
    }

    // Tries a crash at each of the 17 mutating calls and then at 18, which is never reached, so
    // the last run must complete and match the final state.
    for (int n = 1; n <= mutating + 1; ++n) {
        SCOPED_TRACE("crash at " + std::to_string(n));
        Scene scene;
        InstallRun run;
        scene.plan.CrashAt(n);
        for (const auto& step : run.Steps()) {
            // The exception is caught inside the loop so that the remaining steps still run; the
            // test needs later calls to be attempted after the crash.
            try {
                step(scene);
            } catch (const EFCreateError&) {  // an open for writing at or after the crash
            } catch (const EWriteError&) {    // a flush at or after the crash
            }
        }
        // A crash at call n lets n - 1 calls through. For n = 1 the scene is untouched and matches
        // entry 0; for n = 18 it matches entry 17.
        EXPECT_EQ(scene.Snapshot(), stateAfter[static_cast<size_t>(n - 1)]);
        // The total varies, as steps without a stream or key make no call. For n = 2 the open
        // fails and the steps that depend on it are skipped: 11 mutating calls are made, 1 passes
        // and 10 fail.
        EXPECT_EQ(scene.plan.Fired(), scene.plan.Calls(kFaultMutating) - (n - 1));
        // Only mutating calls failed.
        for (const auto& line : scene.plan.Trace()) {
            if (!line.starts_with("fail ")) continue;
            // Takes the op name between the prefix and the next space: "fail write A" gives
            // "write".
            const auto name = line.substr(5, line.find(' ', 5) - 5);
            EXPECT_NE(name, FaultOpName(kFaultOpenRead)) << line;
            EXPECT_NE(name, FaultOpName(kFaultRead)) << line;
            EXPECT_NE(name, FaultOpName(kFaultRegOpen)) << line;
        }
        // Every read step ran and saw what is there.
        ASSERT_EQ(run.reads.size(), 3u);
        EXPECT_EQ(run.reads[0], "[windows]\r\n");
        // No later step changes this value, so what the step read must equal the final one: "1"
        // for a crash up to call 12, which is the write of Version, and "2" after that.
        EXPECT_EQ(run.reads[1], scene.registry.GetString(HKLM, kAppKey, "Version"));
        // The text is "version 1" for a crash up to call 7, the move into place, and "version 2"
        // from 8 on.
        EXPECT_EQ(run.reads[2], scene.files.FileText("C:\\Program Files\\App\\APP.EXE"));
    }
}

}  // namespace
}  // namespace sp::sim
