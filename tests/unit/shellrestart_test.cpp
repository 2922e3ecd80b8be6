// The shell that is late at log-on or starts again, and two starts at the same moment.
#include "ProgramFixture.h"
#include "toolkit/SysUtils.h"

namespace {

using ShellRestart = ProgramTest;

TEST_F(ShellRestart, TheIconComesBackWhenTheShellStartsAgain) {
    Start();
    const unsigned taskbarCreated = sys.windows.registeredMessages.at("TaskbarCreated");
    EXPECT_TRUE(sys.os.Called("ChangeWindowMessageFilterEx(" + IntToStr(static_cast<int64_t>(frmMain->Handle())) +
                              "," + IntToStr(taskbarCreated) + ")"))
        << "the shell's message reaches the window also when the program runs elevated";
    for (int restart = 0; restart < 2; ++restart) {
        sys.os.RestartShell();
        EXPECT_TRUE(sys.shell.trayIcons.empty());
        sys.backend.Pump();
        ASSERT_EQ(sys.shell.trayIcons.count(100), 1u) << "restart " << restart;
        EXPECT_EQ(sys.shell.trayIcons.at(100).tip, "Quorvel休息软件");
        EXPECT_EQ(sys.shell.trayIcons.at(100).hWnd, frmMain->Handle());
    }

    // The message may also come while the icon is still there: nothing to retry then.
    frmMain->Perform(taskbarCreated);
    const size_t calls = sys.os.CountCalls("Shell_NotifyIcon");
    Idle(10);
    EXPECT_EQ(sys.os.CountCalls("Shell_NotifyIcon"), calls);
    EXPECT_EQ(sys.shell.trayIcons.count(100), 1u);
}

TEST_F(ShellRestart, AnIconTheShellRefusedAtStartIsAddedOnceTheShellIsThere) {
    sys.shell.running = false;
    Start();
    EXPECT_TRUE(sys.shell.trayIcons.empty());
    Advance(30000);
    EXPECT_GE(sys.os.CountCalls("Shell_NotifyIcon(0"), 5u) << "tried again every few seconds";
    EXPECT_TRUE(sys.shell.trayIcons.empty());

    sys.shell.running = true;  // the shell is there, and has not said so yet
    Advance(5000);
    ASSERT_EQ(sys.shell.trayIcons.count(100), 1u);
    EXPECT_EQ(sys.shell.trayIcons.at(100).tip, "Quorvel休息软件");

    Work(1);  // past the corner notice of the first minute
    const size_t calls = sys.os.CountCalls("Shell_NotifyIcon"), fires = sys.backend.TimerFires();
    Work(10);
    EXPECT_EQ(sys.os.CountCalls("Shell_NotifyIcon"), calls) << "no more tries once the icon is in";
    EXPECT_EQ(sys.backend.TimerFires() - fires, 10u) << "one wake-up a minute, the scheduler's";
}

TEST_F(ShellRestart, AShellThatStartsLateAndSaysSoGetsTheIconAtOnce) {
    sys.shell.running = false;
    Start();
    Advance(2000);
    sys.os.RestartShell();
    sys.backend.Pump();
    EXPECT_EQ(sys.shell.trayIcons.count(100), 1u);
    const size_t calls = sys.os.CountCalls("Shell_NotifyIcon");
    Advance(60000);
    EXPECT_EQ(sys.os.CountCalls("Shell_NotifyIcon"), calls);
}

TEST_F(ShellRestart, OfTwoStartsAtTheSameMomentTheSecondWakesTheFirst) {
    // The other start holds the mutex while it makes its main window.
    sys.processes.mutexesHeldElsewhere["Local\\Quorvel.Start"] = [this] {
        sys.windows.external.push_back({"VUV080808_1", "欢迎使用..."});
    };
    EXPECT_FALSE(CreateProgramWindows());
    EXPECT_EQ(Application->FormCount(), 0);
    EXPECT_TRUE(sys.os.Called("PostMessage(" + IntToStr(0x90000) + "," + IntToStr(0x1400) + ")"));
    EXPECT_TRUE(sys.shell.trayIcons.empty());
    EXPECT_TRUE(sys.processes.ownedMutexes.empty()) << "let go of";
}

TEST_F(ShellRestart, AStartHoldsTheMutexUntilItsMainWindowExists) {
    Start();
    const std::vector<std::string> calls = sys.os.CallTexts();
    auto at = [&](const std::string& prefix) {
        for (size_t i = 0; i < calls.size(); ++i)
            if (calls[i].rfind(prefix, 0) == 0) return i;
        return calls.size();
    };
    EXPECT_LT(at("WaitForSingleObject"), at("FindWindow(VUV080808_1"));
    EXPECT_LT(at("Shell_NotifyIcon(0"), at("ReleaseMutex(Local\\Quorvel.Start)")) << "the main window is made";
    EXPECT_LT(at("ReleaseMutex"), at("SetScreenSaveActive")) << "before the settings window's long creation";
    EXPECT_TRUE(sys.processes.ownedMutexes.empty());
}

}  // namespace
