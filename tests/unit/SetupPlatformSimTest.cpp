// The simulated platform services the setup runs on in tests: the clock and its regional formats, the
// event loop's order of delivery, scripted message boxes and the process's current directories.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Processes.h"
#include "platform/sim/SimClock.h"
#include "platform/sim/SimDialogs.h"
#include "platform/sim/SimEventLoop.h"
#include "platform/sim/SimProcessEnvironment.h"

namespace sp::sim {
namespace {

// The time is left out when hour, minute and second are all zero. Milliseconds do not count, so
// 999 ms past midnight still writes "11/8/2000". Otherwise the hour is on the twelve-hour clock:
// 22:05:09 gives "10:05:09 PM" and 0:00:01 gives "12:00:01 AM". Month, day and hour are not
// padded, minutes and seconds are.
TEST(DateTimeToStr, WritesTheTimeUnlessItIsMidnightToTheSecond) {
    SimClock clock;
    struct Case {
        LocalDateTime when;
        const char* text;
    } cases[] = {
        {{2000, 11, 8, 10, 13, 48, 0}, "11/8/2000 10:13:48 AM"},
        {{2000, 11, 8, 22, 5, 9, 0}, "11/8/2000 10:05:09 PM"},
        {{2000, 11, 8, 12, 0, 0, 0}, "11/8/2000 12:00:00 PM"},
        {{1999, 1, 31, 0, 0, 1, 0}, "1/31/1999 12:00:01 AM"},
        {{2000, 11, 8, 0, 0, 0, 0}, "11/8/2000"},
        {{2000, 11, 8, 0, 0, 0, 999}, "11/8/2000"},
    };
    for (const auto& c : cases) EXPECT_EQ(DateTimeToStr(clock, c.when), c.text);
}

// A queued reading goes before the constructor's time, and the last one given then stands. Both
// calls to Now() return second 7, never the 6 set at construction, and both count as readings.
TEST(SimClock, GivesQueuedReadingsThenStays) {
    SimClock clock(LocalDateTime{2001, 2, 3, 4, 5, 6, 0});
    clock.Queue({2001, 2, 3, 4, 5, 7, 0});
    EXPECT_EQ(clock.Now().second, 7);
    EXPECT_EQ(clock.Now().second, 7);
    EXPECT_EQ(clock.Readings(), 2);
}

// Keeps only a pointer to the caller's list, so the list has to outlive the receiver. The tests
// declare the list first for that reason.
struct Recorder : MessageReceiver {
    std::vector<std::string>* log;
    explicit Recorder(std::vector<std::string>& l) : log(&l) {}
    // Logs the message number as text, so messages and input events can share one list and their
    // order can be compared.
    void ReceiveMessage(uint32_t message, uintptr_t, intptr_t) override { log->push_back(std::to_string(message)); }
};

TEST(SimEventLoop, DeliversInArrivalOrderAndProcessOnlyWhatWasWaiting) {
    SimEventLoop loop;
    std::vector<std::string> log;
    Recorder receiver(log);
    loop.Post(receiver, 1025, 0, 0);
    loop.QueueInput([&] {
        log.push_back("click");
        // Queued while ProcessMessages() is already delivering, so it is not part of that pass. It
        // waits until Run() empties the queue.
        loop.QueueInput([&] { log.push_back("later"); });
    });
    // Post and QueueInput only store the event; nothing is delivered until the loop is pumped.
    EXPECT_TRUE(log.empty());
    loop.ProcessMessages();
    EXPECT_EQ(log, (std::vector<std::string>{"1025", "click"}));
    loop.Run();
    EXPECT_EQ(log.back(), "later");
}

TEST(SimEventLoop, ForgetsTheMessagesOfAReceiverThatGoesAway) {
    SimEventLoop loop;
    std::vector<std::string> log;
    Recorder receiver(log);
    loop.Post(receiver, 1, 0, 0);
    // The queue still refers to the receiver, so Forget has to come before the receiver is
    // destroyed. Run() then finds nothing to deliver.
    loop.Forget(receiver);
    loop.Run();
    EXPECT_TRUE(log.empty());
}

TEST(SimEventLoop, RunAndModalLoopsStopAtTheRequestedEnd) {
    SimEventLoop loop;
    int handled = 0;
    // Terminate takes effect as soon as this handler returns. The second event is never handled
    // and the count stays at 1.
    loop.QueueInput([&] { ++handled, loop.Terminate(); });
    loop.QueueInput([&] { ++handled; });
    loop.Run();
    EXPECT_EQ(handled, 1);
    // After Terminate a modal loop returns although its condition is still false, and this does
    // not count as an idle exit.
    loop.RunModal([] { return false; });
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(loop.IdleModalExits(), 0);
}

TEST(SimEventLoop, ModalLoopGivesUpWhenNoInputIsLeft) {
    SimEventLoop loop;
    bool done = false;
    loop.QueueInput([&] { done = true; });
    loop.RunModal([&] { return done; });
    EXPECT_TRUE(done);
    // The condition can never come true and the queue is empty, so the loop returns instead of
    // hanging the test. Only this exit is counted; the first loop ended through its condition.
    loop.RunModal([] { return false; });
    EXPECT_EQ(loop.IdleModalExits(), 1);
}

TEST(SimDialogs, AnswersFromTheScriptAndRecordsEveryBox) {
    SimDialogs dialogs;
    // Answers are used in the order given, one for each box that waits for an answer.
    dialogs.Answer({ModalAnswer::No, ModalAnswer::Closed});
    MessageBoxRequest question{"Question ?", kConfirmCaption, MessageKind::Confirmation, MessageButtons::YesNo};
    EXPECT_EQ(dialogs.ShowMessageBox(question), ModalAnswer::No);
    EXPECT_EQ(dialogs.ShowMessageBox(question), ModalAnswer::Closed);
    EXPECT_EQ(dialogs.ShowMessageBox(question), ModalAnswer::Yes);  // unscripted: the default button
    EXPECT_EQ(dialogs.Unscripted(), 1);
    question.closeAtOnce = true;
    dialogs.Answer(ModalAnswer::No);
    EXPECT_EQ(dialogs.ShowMessageBox(question), ModalAnswer::Closed);
    EXPECT_EQ(dialogs.PendingAnswers(), 1u);  // a box that closes at once takes no answer
    // The box that closed at once is recorded too: three answered boxes and that one make four.
    ASSERT_EQ(dialogs.Shown().size(), 4u);
    EXPECT_EQ(dialogs.Shown()[0].request.caption, "Confirm");
}

TEST(SimProcessEnvironment, KeepsOneCurrentDirectoryPerDrive) {
    SimFileSystem fs;
    fs.AddDrive('D');
    fs.MakeDirectories("D:\\Work\\Deep");
    fs.MakeDirectories("C:\\Program Files");
    SimProcessEnvironment env(fs);
    // The drive is listed as 'A' although it is given in lower case. It exists as a letter only,
    // and changing to it fails below.
    env.AddDriveWithoutMedium('a');
    EXPECT_EQ(env.LogicalDrives(), (std::vector<char>{'A', 'C', 'D'}));
    // A drive on which no directory has been chosen yet reports its root.
    EXPECT_EQ(env.DriveCurrentDirectory('D'), "D:\\");
    ASSERT_TRUE(env.ChangeCurrentDirectory("D:\\Work\\Deep\\"));
    EXPECT_EQ(env.CurrentDirectory(), "D:\\Work\\Deep");
    ASSERT_TRUE(env.ChangeCurrentDirectory("c:\\program files"));
    // The drive letter is put in upper case, while the rest keeps the caller's spelling and not
    // that of the directory on disk. Compare such paths without regard to letter case.
    EXPECT_EQ(env.CurrentDirectory(), "C:\\program files");
    // Moving to drive C leaves the directory remembered for D as it was.
    EXPECT_EQ(env.DriveCurrentDirectory('d'), "D:\\Work\\Deep");
    EXPECT_FALSE(env.ChangeCurrentDirectory("E:\\"));
    EXPECT_FALSE(env.ChangeCurrentDirectory("A:\\"));
}

TEST(QuoteProgramPath, EnclosesThePathInDoubleQuotes) {
    // Without the quotes, the blank in "Program Files" would end the program's name early on a
    // command line.
    EXPECT_EQ(QuoteProgramPath("C:\\Program Files\\Norvane\\Norvane.exe"), "\"C:\\Program Files\\Norvane\\Norvane.exe\"");
}

}  // namespace
}  // namespace sp::sim
