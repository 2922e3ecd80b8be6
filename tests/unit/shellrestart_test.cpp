// The shell that is late at log-on or starts again, and two starts at the same moment.
#include "ProgramFixture.h"
#include "toolkit/SysUtils.h"

namespace {

using ShellRestart = ProgramTest;

const std::vector<std::string> OurIcon = {"Quorvel休息软件"};

// The icon comes back after each restart of the shell, also when the program runs as an
// administrator, whose windows the shell's message reaches only when they let it in.
TEST_F(ShellRestart, TheIconComesBackWhenTheShellStartsAgain) {
    for (const bool elevated : {false, true}) {
        SCOPED_TRACE(elevated ? "elevated" : "as the user");
        ProgramOnItsOwnSystem program;
        program.sys.processes.elevated = elevated;
        ASSERT_NO_FATAL_FAILURE(program.Start());
        for (int restart = 0; restart < 2; ++restart) {
            program.sys.os.RestartShell();
            EXPECT_TRUE(program.TrayIcons().empty());
            program.sys.backend.Pump();
            ASSERT_EQ(program.TrayIcons(), OurIcon) << "restart " << restart;
        }
        program.Advance(5000);
        program.sys.input.cursor = {1010, 755};
        ASSERT_TRUE(program.sys.ClickTrayIcon(OurIcon[0], mbRight));
        EXPECT_EQ(program.sys.backend.popups, (std::vector<std::string>{"PopupMenu1@1010,755"}))
            << "the icon that came back is the program's";
    }
}

// The message may also come while the icon is still there: nothing to retry then, and the program
// wakes up no more often than before.
TEST_F(ShellRestart, TheShellsMessageWhileTheIconIsThereChangesNothing) {
    Start();
    Work(2);  // past the corner notice of the first minute
    frmMain->Perform(sys.windows.registeredMessages.at("TaskbarCreated"));
    const size_t fires = sys.backend.TimerFires();
    Work(10);
    EXPECT_EQ(sys.backend.TimerFires() - fires, 10u) << "one wake-up a minute, the scheduler's";
    EXPECT_EQ(TrayIcons(), OurIcon);
}

// At log-on the shell may come up at any moment after the program, without saying so: the icon
// is there within a few seconds of it, however late it comes, and then the tries stop.
TEST_F(ShellRestart, AnIconTheShellRefusedAtStartIsAddedOnceTheShellIsThere) {
    for (const int secondsLate : {1, 30, 15 * 60}) {
        SCOPED_TRACE(std::to_string(secondsLate) + " s late");
        ProgramOnItsOwnSystem program;
        program.sys.shell.running = false;
        ASSERT_NO_FATAL_FAILURE(program.Start());
        frmSetup->updSCR.SetPosition(20);  // no screensaver in the way
        program.Advance(static_cast<uint64_t>(secondsLate) * 1000);
        EXPECT_TRUE(program.TrayIcons().empty());

        program.sys.shell.running = true;  // the shell is there, and has not said so yet
        program.Advance(5000);
        ASSERT_EQ(program.TrayIcons(), OurIcon);

        program.Work(5);  // past the notices of the start and of the return
        const size_t fires = program.sys.backend.TimerFires();
        program.Work(10);
        EXPECT_EQ(program.sys.backend.TimerFires() - fires, 10u)
            << "no more tries once the icon is in: one wake-up a minute, the scheduler's";
        EXPECT_EQ(program.TrayIcons(), OurIcon);
    }
}

TEST_F(ShellRestart, AShellThatStartsLateAndSaysSoGetsTheIconAtOnce) {
    sys.shell.running = false;
    Start();
    Advance(2000);
    sys.os.RestartShell();
    sys.backend.Pump();
    EXPECT_EQ(TrayIcons(), OurIcon);
    Work(2);  // past the corner notice of the first minute
    const size_t fires = sys.backend.TimerFires();
    Work(10);
    EXPECT_EQ(sys.backend.TimerFires() - fires, 10u) << "no tries left running";
}

TEST_F(ShellRestart, OfTwoStartsAtTheSameMomentTheSecondWakesTheFirst) {
    // The other start holds the mutex while it makes its main window.
    sys.processes.mutexesHeldElsewhere["Local\\Quorvel.Start"] = [this] {
        sys.windows.external.push_back({"VUV080808_1", "欢迎使用..."});
    };
    EXPECT_FALSE(CreateProgramWindows());
    EXPECT_EQ(Application->FormCount(), 0);
    EXPECT_EQ(sys.windows.external.at(0).messages, std::vector<unsigned>{wm::SecondInstance})
        << "the first start's main window is woken, once";
    EXPECT_TRUE(TrayIcons().empty());
    EXPECT_TRUE(sys.processes.ownedMutexes.empty()) << "let go of";
}

// Another start waits for the mutex while this one starts: once it has it, it finds this one's
// main window (and wakes it instead of starting a second program), and it gets it before the long
// creation of the settings window.
TEST_F(ShellRestart, AStartHoldsTheMutexUntilItsMainWindowExists) {
    bool waited = false, foundTheWindow = false, settingsMade = true;
    sys.processes.mutexesAwaitedElsewhere["Local\\Quorvel.Start"] = [&] {
        waited = true;
        const std::string mainClass = "VUV080808_1";
        foundTheWindow = sys.os.FindWindow(&mainClass, nullptr) != 0;
        settingsMade = frmSetup != nullptr;
    };
    Start();
    ASSERT_TRUE(waited) << "the mutex was let go of";
    EXPECT_TRUE(foundTheWindow);
    EXPECT_FALSE(settingsMade);
    EXPECT_TRUE(sys.processes.ownedMutexes.empty());
}

}  // namespace
