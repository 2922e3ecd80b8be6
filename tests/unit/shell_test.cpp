// Start-up, single instance, the welcome window, the tray icon and menu, and the end.
#include "about/uniAboutQV.h"
#include "ProgramFixture.h"

namespace {

using Shell = ProgramTest;

TEST_F(Shell, StartUpCreatesTheWindowsInOrderWithTheTrayIcon) {
    Start();
    ASSERT_EQ(Application->FormCount() >= 3, true);
    EXPECT_EQ(Application->Forms(0), frmMain);
    EXPECT_EQ(Application->Forms(1), frmAboutHelp);
    EXPECT_EQ(Application->Forms(2), frmSetup);
    EXPECT_EQ(sys.backend.CreateParamsOf(frmMain).WinClassName, "VUV080808_1");
    ASSERT_EQ(TrayIcons(), std::vector<std::string>{"Quorvel休息软件"});
    const NotifyIconData& icon = sys.shell.trayIcons[0];
    EXPECT_EQ(icon.hWnd, frmMain->Handle());
    EXPECT_EQ(icon.uID, 100u);
    EXPECT_EQ(icon.uFlags, 7u);
    EXPECT_EQ(icon.uCallbackMessage, 0x0401u);
    EXPECT_FALSE(frmSetup->Visible());
    EXPECT_FALSE(frmAboutHelp->Visible());
    EXPECT_EQ(MessageBoxesWith("欢迎您使用Quorvel。。。"), 1u);
}

TEST_F(Shell, WelcomeWindowShowsForFourSecondsCentredInTheWorkArea) {
    struct Case {
        TSize screen;
        TRect workArea;
        TRect expected;
    };
    const Case cases[] = {
        {{1024, 768}, {0, 0, 1024, 768}, {228, 205, 228 + 567, 205 + 357}},
        {{1024, 768}, {0, 0, 1024, 738}, {228, 190, 228 + 567, 190 + 357}},
        {{1920, 1080}, {0, 0, 1920, 1080}, {428, 289, 428 + 1063, 289 + 502}},
    };
    for (const Case& c : cases) {
        ProgramOnItsOwnSystem program;
        program.sys.display.screen = c.screen;
        program.sys.display.workArea = c.workArea;
        ASSERT_NO_FATAL_FAILURE(program.Start());
        EXPECT_EQ(frmMain->BoundsRect(), c.expected);
        EXPECT_TRUE(frmMain->IsWindowVisible());
        program.Advance(3999);
        EXPECT_TRUE(frmMain->IsWindowVisible());
        program.Advance(1);
        EXPECT_FALSE(frmMain->IsWindowVisible()) << "hidden four seconds after start-up";
        EXPECT_NE(std::find(program.sys.backend.windowCalls.begin(), program.sys.backend.windowCalls.end(),
                            "frmMain.AnimateWindow(400," + std::to_string(AW_BLEND | AW_HIDE) + ")"),
                  program.sys.backend.windowCalls.end());
        EXPECT_FALSE(frmMain->CloseAnimateTimer.Enabled());
        EXPECT_NE(frmMain, nullptr) << "closing only hides the main window";
    }
}

TEST_F(Shell, TrayClicks) {
    Start();
    Advance(5000);
    const WindowHandle editor = sys.OpenWindow({"Notepad", "notes.txt - 记事本", {0, 0, 1024, 738}});
    sys.input.cursor = {1010, 755};
    ASSERT_TRUE(sys.ClickTrayIcon("Quorvel休息软件", mbRight));
    EXPECT_EQ(sys.backend.popups, (std::vector<std::string>{"PopupMenu1@1010,755"})) << "once, at the pointer";
    EXPECT_EQ(sys.backend.Foreground(), Application->Handle()) << "taken from the user's window for the menu";
    EXPECT_NE(sys.backend.Foreground(), editor);
    EXPECT_FALSE(frmMain->IsWindowVisible());

    frmMain->SetBounds(0, 0, 10, 10);
    ASSERT_TRUE(sys.ClickTrayIcon("Quorvel休息软件", mbLeft));
    EXPECT_TRUE(frmMain->IsWindowVisible());
    EXPECT_EQ(frmMain->Width(), 567) << "placed anew";
    Advance(4000);
    EXPECT_FALSE(frmMain->IsWindowVisible());

    ASSERT_TRUE(sys.PointAtTrayIcon("Quorvel休息软件"));  // the pointer resting on it does nothing
    EXPECT_FALSE(frmMain->IsWindowVisible());
    EXPECT_EQ(sys.backend.popups.size(), 1u);
}

TEST_F(Shell, ASecondStartWakesTheFirstInstead) {
    Start();
    Advance(5000);
    frmMain->SetBounds(5, 6, 567, 357);
    const int forms = Application->FormCount();
    EXPECT_FALSE(CreateProgramWindows());
    EXPECT_EQ(Application->FormCount(), forms);
    sys.backend.Pump();
    EXPECT_EQ(TrayIcons(), std::vector<std::string>{"Quorvel休息软件"}) << "no second tray icon";
    EXPECT_TRUE(frmMain->IsWindowVisible());
    EXPECT_EQ(frmMain->Left(), 5) << "shown where it was";
    Advance(4000);
    EXPECT_FALSE(frmMain->IsWindowVisible());
}

TEST_F(Shell, TheMenuHoldsEveryItem) {
    Start();
    std::vector<std::string> lines;
    std::function<void(const TMenuItem&, const std::string&)> walk = [&](const TMenuItem& item,
                                                                         const std::string& indent) {
        for (const TMenuItem* child : item.Items()) {
            lines.push_back(indent + child->Caption() + (child->Checked() ? " [x]" : ""));
            walk(*child, indent + "- ");
        }
    };
    walk(frmMain->PopupMenu1.Root(), "");
    const std::vector<std::string> expected = {
        "关于帮助...", "-", "健康链接", "- 天气预报", "- 健康教程", "- 电脑保健", "- Quorvel网站", "快速启动",
        "- 万年历查询", "- 打开记事本", "- 打开计算器", "- 查看快捷键", "屏幕美化", "- 桌面状态 [x]",
        "- 银屏倩影 [x]", "- 设 置...", "电源管理", "- 立即系统待机", "- 立即系统休眠", "- 系统关机介面",
        "- 设 置...", "屏幕保护", "- 已启用,点击禁用", "- 立即启动", "- 设 置...", "休息演示", "立即休息", "-",
        "最新提示...", "统    计...", "设    置...", "-", "退    出"};
    EXPECT_EQ(lines, expected);
}

TEST_F(Shell, MenuCommandsOpenTheSettingsOnTheirPage) {
    Start();
    struct Case {
        const char* item;
        int page;
    };
    for (const Case c : {Case{"NSetupPower", 2}, Case{"NSetupSCR", 2}, Case{"NSetupMeiHua", 7}, Case{"N5", 7}}) {
        frmSetup->Hide();
        frmSetup->PageControl1.SetActivePageIndex(0);
        frmMain->PopupMenu1.Find(c.item)->Click();
        EXPECT_TRUE(frmSetup->Visible()) << c.item;
        EXPECT_EQ(frmSetup->PageControl1.ActivePageIndex(), c.page) << c.item;
    }
    frmSetup->Hide();
    frmSetup->PageControl1.SetActivePageIndex(4);
    frmMain->NSetup.Click();
    EXPECT_EQ(frmSetup->PageControl1.ActivePageIndex(), 4) << "the page last shown";

    frmMain->NAboutHelp.Click();
    EXPECT_TRUE(frmAboutHelp->Visible());
    EXPECT_EQ(frmAboutHelp->Caption(), "关于帮助!");
}

TEST_F(Shell, ExitCommandFollowsTheSetting) {
    Start();
    frmMain->NExit.Click();  // "不做什么"
    EXPECT_FALSE(Application->Terminated());

    frmSetup->cbxActionOnSelectTerminate.SetItemIndex(1);  // "重启程序"
    frmMain->NExit.Click();
    EXPECT_TRUE(Application->Terminated());
    EXPECT_FALSE(sys.os.Called("ShellExecute(OPEN")) << "not while the old main window exists";
    EndProgram();
    EXPECT_EQ(Application->FormCount(), 0);
    EXPECT_EQ(sys.os.CallTexts("ShellExecute(OPEN").size(), 1u);
    EXPECT_TRUE(sys.os.Called("ShellExecute(OPEN," + ProgramFolder + "quorvel.exe,,,1)"));
}

TEST_F(Shell, EndingRemovesTheTrayIconAndPutsTheScreenSaverSwitchBack) {
    for (const bool wasOn : {true, false})
        for (const bool logOff : {false, true}) {
            SCOPED_TRACE(std::string(wasOn ? "switched on" : "switched off") + (logOff ? ", log-off" : ", exit"));
            ProgramOnItsOwnSystem program;
            program.sys.power.screenSaveActive = wasOn;
            ASSERT_NO_FATAL_FAILURE(program.Start());
            EXPECT_FALSE(program.sys.power.screenSaveActive) << "the program runs the screensaver itself";
            if (logOff) {
                frmMain->Perform(wm::EndSession, 1);
            } else {
                frmSetup->cbxActionOnSelectTerminate.SetItemIndex(2);
                frmMain->NExit.Click();
                EXPECT_TRUE(Application->Terminated());
                EndProgram();
            }
            EXPECT_TRUE(program.sys.shell.trayIcons.empty());
            EXPECT_EQ(program.sys.power.screenSaveActive, wasOn) << "the switch as it was before the start";
            EXPECT_FALSE(program.sys.os.Called("ShellExecute(OPEN"));
        }
}

TEST_F(Shell, ALogOffEndsTheProgramLikeATermination) {
    Start();
    EXPECT_EQ(frmMain->Perform(wm::QueryEndSession), 1) << "the log-off query is allowed";
    frmMain->Perform(wm::EndSession, 1);
    EXPECT_EQ(Application->FormCount(), 0);
    EXPECT_TRUE(sys.shell.trayIcons.empty());
    EXPECT_TRUE(sys.os.FileExists(ProgramFolder + "qv10cfg")) << "the settings are saved";
}

// An update through the Restart Manager closes the program as a log-off does, and starts it again
// when it asked for that; Windows restarts only a program that ran for a minute.
TEST_F(Shell, AnUpdateThatClosesTheProgramBringsItBack) {
    Start();
    ASSERT_TRUE(sys.processes.restart.has_value());
    EXPECT_EQ(sys.processes.restart->commandLine, "") << "the executable's path is added by Windows";
    Advance(61000);
    ASSERT_TRUE(sys.EndSession(ENDSESSION_CLOSEAPP));
    EXPECT_EQ(Application->FormCount(), 0);
    EXPECT_TRUE(sys.os.FileExists(ProgramFolder + "qv10cfg")) << "the settings are saved";
    EXPECT_TRUE(sys.processes.RestartedAfterUpdate(61000));
    EXPECT_NE(sys.processes.restart->flags & RESTART_NO_CRASH, 0u) << "no restart after a crash";
    EXPECT_NE(sys.processes.restart->flags & RESTART_NO_REBOOT, 0u)
        << "after a restart of the system the autostart value starts it";
}

TEST_F(Shell, FormExistsComparesNamesExactly) {
    Start();
    EXPECT_TRUE(frmMain->FormExists("frmSetup"));
    EXPECT_FALSE(frmMain->FormExists("frmsetup"));
    EXPECT_FALSE(frmMain->FormExists("frmStat"));
}

}  // namespace
