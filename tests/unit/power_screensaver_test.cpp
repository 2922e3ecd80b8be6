// Power management, screensaver control, the pop-up notice and the shortcut keys.
#include <map>
#include <set>

#include "breakscreen/Transparent_Window.h"
#include "decor/uniScrQVRT.h"
#include "notices/uniPopInfo.h"
#include "ProgramFixture.h"

namespace {

using Power = ProgramTest;

// Each case runs in the same started program: it sets the answer to the confirmation box and the
// results of the privilege and power calls, clicks the menu item, and checks what that click added
// to the activity log and the system call list.
TEST_F(Power, ManualStandByAndHibernation) {
    Start();
    struct Case {
        const char* item;
        bool yes, privilege, power;
        // The kinds are expected in the order they are logged. A failure keeps the entry of the
        // attempt and adds a second one, so a refused privilege gives ManualStandBy followed by
        // ManualStandByFailed, while a user's No gives an empty list.
        std::vector<uint8_t> kinds;
        // A null pointer means that SetSystemPowerState must not be reached. That holds for a No
        // and for a refused privilege; in the last case the call is made and fails.
        const char* call;
    };
    const Case cases[] = {
        {"NLetStandBy", true, true, true, {ActivityKind::ManualStandBy}, "SetSystemPowerState(1,1)"},
        {"NLetSleep", true, true, true, {ActivityKind::ManualHibernate}, "SetSystemPowerState(0,1)"},
        {"NLetStandBy", false, true, true, {}, nullptr},
        {"NLetStandBy", true, false, true, {ActivityKind::ManualStandBy, ActivityKind::ManualStandByFailed}, nullptr},
        {"NLetSleep", true, true, false, {ActivityKind::ManualHibernate, ActivityKind::ManualHibernateFailed},
         "SetSystemPowerState(0,1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + (c.yes ? " yes" : " no"));
        // The log and the call list keep growing from case to case, so both sizes are taken before
        // the click and the checks below look at the difference.
        const size_t before = CurrentCycle().size(), calls = sys.os.CountCalls("SetSystemPowerState");
        sys.backend.messageBoxAnswers = {c.yes ? IDYES : IDNO};
        sys.power.privilegeResult = c.privilege;
        sys.power.suspendResult = c.power;
        frmMain->PopupMenu1.Find(c.item)->Click();
        std::vector<uint8_t> kinds;
        for (size_t i = before; i < CurrentCycle().size(); ++i) kinds.push_back(CurrentCycle()[i].Kind);
        EXPECT_EQ(kinds, c.kinds);
        EXPECT_EQ(sys.os.CountCalls("SetSystemPowerState"), calls + (c.call ? 1 : 0));
        // The text alone could match a call left by an earlier case, as the hibernation call
        // appears in two of them; the count above shows that this click made one.
        if (c.call) {
            EXPECT_TRUE(sys.os.Called(c.call));
        }
        EXPECT_EQ(SelfInitiatedPowerAction, c.yes && c.privilege && c.power);
        // The flag stays set after a successful request until a resume message clears it. No
        // resume is sent here, so it is cleared by hand, or the next case would start with the
        // flag of this one.
        SelfInitiatedPowerAction = false;
    }
    // The last box belongs to the last case, so that case has to stay an NLetSleep one for this
    // text to match.
    EXPECT_EQ(sys.backend.messageBoxes.back().text, "系统正准备休眠,要继续吗?");
}

TEST_F(Power, OutsideSuspensionsAreAskedAboutAndRecorded) {
    Start();
    // One No is queued, for the first query. The second query below is expected to be accepted
    // without a further answer being set.
    sys.backend.messageBoxAnswers = {IDNO};
    EXPECT_FALSE(sys.PowerBroadcast(PBT_APMQUERYSUSPEND)) << "the user says no";
    EXPECT_EQ(MessageBoxesWith("系统正准备挂机,要继续吗?"), 1u);
    EXPECT_EQ(CurrentCycle().size(), 1u) << "a denied suspension records nothing";

    EXPECT_TRUE(sys.PowerBroadcast(PBT_APMQUERYSUSPEND));
    EXPECT_EQ(CurrentCycle().back().Kind, ActivityKind::OutsideSuspend);
    sys.PowerBroadcast(PBT_APMQUERYSUSPENDFAILED);
    EXPECT_EQ(CurrentCycle().back().Kind, ActivityKind::OutsideSuspendFailed);

    // With the laptop switch on, the suspension is accepted and logged as before, but without a
    // question, so the number of boxes must stay the same.
    frmSetup->cbxHarwareIsLaptop.SetChecked(true);
    const size_t boxes = sys.backend.messageBoxes.size();
    EXPECT_TRUE(sys.PowerBroadcast(PBT_APMQUERYSUSPEND));
    EXPECT_EQ(sys.backend.messageBoxes.size(), boxes) << "a laptop is not asked";
    EXPECT_EQ(CurrentCycle().back().Kind, ActivityKind::OutsideSuspend);

    // Setting the flag by hand puts the program in the state its own standby command leaves. The
    // query and the failure message that follow must then log nothing, since the command has
    // already made its entry.
    SelfInitiatedPowerAction = true;
    const size_t events = CurrentCycle().size();
    EXPECT_TRUE(sys.PowerBroadcast(PBT_APMQUERYSUSPEND));
    sys.PowerBroadcast(PBT_APMQUERYSUSPENDFAILED);
    EXPECT_EQ(CurrentCycle().size(), events) << "the program's own request is recorded once, by itself";
    // The resume does two things: it clears the flag, so that later suspensions count as coming
    // from outside again, and it gives the last power event the current tick as its end.
    sys.PowerBroadcast(PBT_APMRESUMESUSPEND);
    EXPECT_FALSE(SelfInitiatedPowerAction);
    EXPECT_EQ(CurrentCycle().back().EndTick, sys.os.GetTickCount()) << "the power event is closed at resume";
}

// The break must be measured by the clock and not by the timer ticks received, because no ticks
// arrive while the machine sleeps.
TEST_F(Power, TimeAsleepDuringABreakCountsAsBreakTime) {
    Start();
    frmSetup->cbxUseMoiseEffect.SetChecked(false);  // a fade-in of 8 × 119 ms
    frmMain->BreakNow(BreakNowWindow::Break, ActivityKind::ManualBreak);
    // The 952 ms fade-in is not part of the break. After it 100 seconds pass, and the 200 that
    // remain make a break of 300 seconds.
    Advance(952 + 100000);  // 200 seconds left
    ASSERT_EQ(TWForm->Remaining(), 200);
    sys.PowerBroadcast(PBT_APMQUERYSUSPEND);
    // The machine sleeps for 300 seconds with 200 left. The result has to stop at 0 and not go to
    // -100.
    sys.backend.Suspend(300000);
    sys.PowerBroadcast(PBT_APMRESUMESUSPEND);
    EXPECT_EQ(TWForm->Remaining(), 0);
}

TEST_F(Power, AResumeDuringTheCountdownRestartsTheProgram) {
    Start();
    // The timer's handler is called directly, which brings up the countdown without working
    // through a whole cycle first.
    frmMain->BreakTimerTimer();
    sys.PowerBroadcast(PBT_APMRESUMESUSPEND);
    EXPECT_TRUE(Application->Terminated());
    EXPECT_EQ(frmSetup->cbxActionOnSelectTerminate.ItemIndex(), 1) << "the exit command restarts from now on";
    // Termination has only been requested so far. The new start is looked for once the program has
    // been brought to its end.
    EndProgram();
    EXPECT_TRUE(sys.os.Called("ShellExecute(OPEN"));
}

using ScreenSaver = ProgramTest;

TEST_F(ScreenSaver, TheMenuSwitchConfirmsWithANotice) {
    Start();
    frmMain->NDisableSelfSCR.Click();
    EXPECT_FALSE(frmSetup->cbxEnableSelfSCR.Checked());
    EXPECT_EQ(frmMain->NDisableSelfSCR.Caption(), "已禁用,点击启用");
    ASSERT_NE(frmPopHint, nullptr);
    EXPECT_EQ(frmPopHint->lblInfo.Caption(), "屏幕保护已禁用！");
    EXPECT_EQ(frmPopHint->Color(), clRed);
    EXPECT_EQ(frmPopHint->lblInfo.Color(), clTeal);
    EXPECT_EQ(frmPopHint->BoundsRect().left, 138);
    EXPECT_EQ(frmPopHint->BoundsRect().top, 90);
    // The address of the window is kept to prove that the second switch reuses it and does not
    // open another notice.
    const TForm* notice = frmPopHint;

    Advance(1000);
    sys.Hotkey(MOD_WIN, 'K');  // switches it on again
    EXPECT_TRUE(frmSetup->cbxEnableSelfSCR.Checked());
    EXPECT_EQ(frmMain->NDisableSelfSCR.Caption(), "已启用,点击禁用");
    EXPECT_EQ(frmPopHint, notice) << "the open notice takes the new text";
    EXPECT_EQ(frmPopHint->lblInfo.Caption(), "屏幕保护已启用！");
    EXPECT_EQ(frmPopHint->Color(), clLime);
    // The new text has another width, so the label must be centred again in the window; the
    // division drops an odd half pixel.
    EXPECT_EQ(frmPopHint->lblInfo.Left(), (frmPopHint->Width() - frmPopHint->lblInfo.Width()) / 2);
    // 1000 ms passed before the second switch and 2000 ms pass now, 3000 in all. Showing a new
    // text therefore does not extend the life of the notice, and the global pointer is null once
    // it has closed.
    Advance(2000);
    EXPECT_EQ(frmPopHint, nullptr) << "three seconds after the first notice opened";

    // The hotkey left the screensaver on, so this click turns it off, and the menu item for
    // disabling it must show a check mark.
    ClickInSettings(frmSetup->cbxEnableSelfSCR);
    EXPECT_TRUE(frmMain->NDisableSelfSCR.Checked()) << "the settings switch and the menu agree";
}

TEST_F(ScreenSaver, StartsByCommandEvenWhenSwitchedOff) {
    Start();
    frmSetup->cbxEnableSelfSCR.SetChecked(false);
    // A null sender marks the automatic start, which obeys the switch. The hotkey below counts as
    // a command of the user and starts the screensaver although the switch is off.
    frmMain->NLaunchSelfSCRClick(nullptr);  // the automatic start
    EXPECT_FALSE(FormOpen("frmScrQVRT"));
    sys.Hotkey(MOD_WIN, 'S');
    EXPECT_TRUE(FormOpen("frmScrQVRT"));
    EXPECT_EQ(CurrentCycle().back().Kind, ActivityKind::ManualScreenSaver);
    sys.Hotkey(MOD_WIN | MOD_SHIFT, 'S');  // does nothing
    // The screensaver window is already open, so an open form would prove nothing about the second
    // key. The log is counted instead: one manual start, from the key without SHIFT.
    EXPECT_EQ(std::count_if(CurrentCycle().begin(), CurrentCycle().end(),
                            [](const ActivityEvent& e) { return e.Kind == ActivityKind::ManualScreenSaver; }),
              1);
}

TEST_F(ScreenSaver, RandomChoiceAndMissingChoices) {
    // The listing has to be in place before the start if the program is to find the two files when
    // it fills its list.
    sys.files.listings["C:\\WINDOWS"] = {"a.scr", "b.scr"};
    Start();
    frmSetup->cbxRandomSCR.SetChecked(true);
    std::set<int> chosen;
    // With three equally likely choices, the chance that 60 draws miss one of them is about 3 ×
    // (2/3)^60, below one in a billion, so the set comparison after the loop is stable.
    for (int i = 0; i < 60; ++i) {
        Advance(3);
        frmMain->NLaunchSelfSCR.Click();
        chosen.insert(frmSetup->cbbSCRSavers.ItemIndex());
        // The file list and the name list are two controls for one choice, and a random pick has
        // to move both to the same index.
        EXPECT_EQ(frmSetup->cbbSCRSaversName.ItemIndex(), frmSetup->cbbSCRSavers.ItemIndex());
        if (frmScrQVRT) sys.Click(500, 400);  // a click ends the built-in one
    }
    // Index 0 is the entry for no choice and index 1 the built-in screensaver, so the two listed
    // files are 2 and 3. A random pick must not land on 0.
    EXPECT_EQ(chosen, (std::set<int>{1, 2, 3}));

    frmSetup->cbxRandomSCR.SetChecked(false);
    frmSetup->cbbSCRSavers.SetItemIndex(0);
    frmMain->NLaunchSelfSCRClick(nullptr);
    EXPECT_EQ(MessageBoxesWith("对不起,你没有选择一个屏幕保护程序!"), 0u) << "automatic starts stay silent";
    frmMain->NLaunchSelfSCR.Click();
    EXPECT_EQ(MessageBoxesWith("对不起,你没有选择一个屏幕保护程序!"), 1u);
}

TEST_F(ScreenSaver, ARunningScreenSaverIsRecognised) {
    Start();
    EXPECT_FALSE(frmMain->ScreenSaverRunning());
    // The mixed case of the suffix checks that processes are compared without regard to upper and
    // lower case.
    sys.processes.running.push_back("Mystify.ScR");
    EXPECT_TRUE(frmMain->ScreenSaverRunning());
    // The foreign process is taken away again, so that the built-in screensaver is the one reason
    // left for the last answer to be true.
    sys.processes.running.pop_back();
    frmSetup->LaunchSCR(1);
    EXPECT_TRUE(frmMain->ScreenSaverRunning());
}

TEST_F(ScreenSaver, TheBuiltInScreenSaverEndsOnInput) {
    // The cursor is placed before the screensaver opens, because its later positions are compared
    // with the one it had at the beginning.
    sys.input.cursor = {400, 300};
    Start();
    frmSetup->LaunchSCR(1);
    ASSERT_NE(frmScrQVRT, nullptr);
    EXPECT_EQ(frmScrQVRT->BoundsRect(), (TRect{0, 0, 1024, 768}));
    EXPECT_EQ(frmScrQVRT->Label1.Font().Size(), 24 + 2);
    frmScrQVRT->Label1.SetLeft(400);  // a second's way from either edge, where the title wraps round
    const int left = frmScrQVRT->Label1.Left();
    Advance(1000);
    // The title may drift either way, so the distance is compared without its sign.
    EXPECT_EQ(std::abs(frmScrQVRT->Label1.Left() - left), 100) << "100 pixels a second";
    sys.MouseMove(402, 298);
    EXPECT_NE(frmScrQVRT, nullptr) << "two pixels are tolerated";
    // This is 3 pixels from the starting x of 400 but one from the previous x of 402. The window
    // closes because movement is measured from the start, so slow steps add up.
    sys.MouseMove(403, 300);
    EXPECT_EQ(frmScrQVRT, nullptr);
}

TEST_F(ScreenSaver, TitleColourDrift) {
    Start();
    frmSetup->LaunchSCR(1);
    // The colours and steps are set by hand, and the timer handler is called directly, to give the
    // drift a known beginning in place of the one the window opened with.
    TitleColor[0] = 100;
    TitleColor[1] = 10;
    TitleColorStep[0] = TitleColorStep[1] = 5;
    std::vector<int> reds, greens;
    for (int i = 0; i < 40; ++i) {
        frmScrQVRT->Timer1Timer(nullptr);
        reds.push_back(TitleColor[0]);
        greens.push_back(TitleColor[1]);
    }
    // Red rises by 5 a tick: 100 + 31 × 5 = 255 at index 30. There it turns round with a step of 3
    // and gives 252 on the next tick.
    EXPECT_EQ(reds[30], 255);
    EXPECT_EQ(reds[31], 252);
    // Green goes from 10 to 15 with the step it was given and then to 18: near the dark end the
    // step becomes 3 upwards.
    EXPECT_EQ(greens[0], 15);
    EXPECT_EQ(greens[1], 18);
}

TEST_F(ScreenSaver, TipsWithoutShortcutsAreEquallyLikely) {
    Start();
    frmSetup->LaunchSCR(1);
    // Emptying the list of shortcut actions takes away the tips that depend on it, so that the
    // remaining ones can be counted on their own.
    frmSetup->cbbHotKeyAction.ClearItems();
    std::map<std::string, int> counts;
    for (int i = 0; i < 9000; ++i) ++counts[frmScrQVRT->RandomTip()];
    EXPECT_EQ(counts.size(), 9u);
    // 9000 draws over 9 tips give 1000 each on average with a standard deviation of about 30, so
    // the margin of 150 is five deviations wide and random failures are rare.
    for (const auto& [tip, n] : counts) EXPECT_NEAR(n, 1000, 150) << tip;
}

using Shortcuts = ProgramTest;

TEST_F(Shortcuts, RegisteredAtStartAndGoneAtTheEnd) {
    // 0x43 is the key code of C. Another program is taken to hold WIN+C already, so its
    // registration fails and five of the six shortcuts remain.
    sys.input.takenHotkeys = {0x43};
    Start();
    EXPECT_EQ(sys.input.hotkeys.size(), 5u) << "a taken combination is silently missing";
    for (const auto& [id, hotkey] : sys.input.hotkeys) EXPECT_EQ(hotkey.first, MOD_WIN);
    std::set<std::string> names;
    // All six atoms exist, also the one whose combination was refused. The cleanup below must
    // therefore release that atom too and not just those of the registered keys.
    for (const auto& [atom, name] : sys.input.atoms) names.insert(name);
    EXPECT_EQ(names, (std::set<std::string>{"Hotkey_qvrt1", "Hotkey_qvrt2", "Hotkey_qvrt3", "Hotkey_qvrt4",
                                            "Hotkey_qvrt5", "Hotkey_qvrt6"}));
    Application->DestroyForms();
    EXPECT_TRUE(sys.input.atoms.empty());
    EXPECT_TRUE(sys.input.hotkeys.empty());
}

// The system's programs are started from the system directory by their full path: look-alikes of
// the same names in the working directory (a portable copy started from Downloads) never run.
TEST_F(Shortcuts, KeysAndMenuStartTheSystemsProgramsByFullPath) {
    const std::string downloads = "C:\\Users\\user\\Downloads", system = "C:\\WINDOWS\\system32\\";
    sys.files.folders.insert(downloads);
    sys.files.moduleFileName = downloads + "\\quorvel.exe";
    sys.files.currentDirectory = downloads;
    // Each program exists twice, in the working directory and in the system directory, so a start
    // by bare name would have a wrong file to find.
    for (const char* planted : {"notepad.exe", "calc.exe", "rundll32.exe"}) {
        sys.files.contents[downloads + "\\" + planted] = "MZ planted";
        sys.files.contents[system + planted] = "MZ";
    }
    Start();
    const std::pair<intptr_t, std::string> keys[] = {
        {0x005A0008, "ShellExecute(open," + system + "notepad.exe,,,5)"},
        {0x00430008, "ShellExecute(open," + system + "calc.exe,,,1)"},
        {0x00360008, "ShellExecute(open," + system + "rundll32.exe,Shell32.dll,Control_RunDLL Main.cpl,,1)"},
    };
    for (const auto& [lParam, call] : keys) {
        // The numbers are laid out as the lParam of a hotkey message, with the key code in the
        // high word and the modifiers in the low one: 0x005A0008 is key 0x5A, the letter Z, with 8
        // for WIN.
        sys.Hotkey(MOD_WIN, HighWord(static_cast<uintptr_t>(lParam)));
        EXPECT_TRUE(sys.os.Called(call)) << call;
    }
    frmMain->NOpenNotePad.Click();
    frmMain->NOpenCalculator.Click();
    ClickInSettings(frmSetup->btnPowerSetup);
    // The order is that of the actions: three shortcuts, then the two menu items, then the
    // settings button, which gives the second rundll32.exe.
    EXPECT_EQ(sys.shell.started,
              (std::vector<std::string>{system + "notepad.exe", system + "calc.exe", system + "rundll32.exe",
                                        system + "notepad.exe", system + "calc.exe", system + "rundll32.exe"}))
        << "none of the files planted in the working directory";

    sys.Hotkey(MOD_WIN, 'X');
    EXPECT_FALSE(frmSetup->cbxShowSOT.Checked());
    frmMain->NCalendar.Click();
    EXPECT_TRUE(sys.os.Called("ShellExecute(," + frmSetup->CalendarPageAddress));
    EXPECT_NE(frmSetup->CalendarPageAddress.find("wd=%C8%D5%C0%FA"), std::string::npos);
}

// An address taken apart: its host, its path and the keys of its query with their values.
struct Address {
    std::string scheme, host, path;
    std::map<std::string, std::string> query;
    // The text needs a scheme with "://" and a slash after the host. Without that slash pathStart
    // is npos and the substr for the path throws. Without a question mark the path takes the rest
    // and the query stays empty.
    explicit Address(const std::string& text) {
        const size_t hostStart = text.find("://");
        scheme = text.substr(0, hostStart);
        const size_t pathStart = text.find('/', hostStart + 3);
        host = text.substr(hostStart + 3, pathStart - hostStart - 3);
        const size_t queryStart = text.find('?', pathStart);
        path = text.substr(pathStart, queryStart - pathStart);
        // The position rests on the "?" or "&" before the next pair. For "?wd=a&f=8" it reads
        // wd=a, moves to the "&", reads f=8 and ends at npos; a separator at the very end is not
        // read as a pair.
        for (size_t at = queryStart; at != std::string::npos && at + 1 < text.size();) {
            const size_t end = text.find('&', at + 1);
            const std::string pair = text.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
            const size_t equals = pair.find('=');
            // A key without "=" is kept with an empty value, and a repeated key keeps its last
            // value.
            query[pair.substr(0, equals)] = equals == std::string::npos ? "" : pair.substr(equals + 1);
            at = end;
        }
    }
};

TEST_F(Shortcuts, EveryMenuPageIsARealPage) {
    Start();
    struct Case {
        TMenuItem* item;
        std::set<std::string> keys;
        std::string searchKey, text;  // the search text in the query, GBK percent-encoded
    };
    const Case cases[] = {
        {&frmMain->NCalendar, {"wd", "tn", "bs", "f"}, "wd", "%C8%D5%C0%FA"},
        {&frmMain->NShowWeather, {"wd", "tn", "bs", "f"}, "wd", "%CC%EC%C6%F8"},
        {&frmMain->NPCBaoJian, {"word", "ct", "pn", "tn", "rn", "fr"}, "word", "%B5%E7%C4%D4%B1%A3%BD%A1"},
        {&frmMain->NHealthTuition, {}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item->Caption());
        const size_t before = sys.os.calls.size();
        c.item->Click();
        // Exactly one new call must follow the click; the checks below read the last call and
        // would otherwise look at the wrong one.
        ASSERT_EQ(sys.os.calls.size(), before + 1);
        const CallRecord& call = sys.os.calls.back();
        ASSERT_EQ(call.name, "ShellExecute");
        EXPECT_EQ(call.args[0], "") << "the default verb of web addresses";
        EXPECT_EQ(call.args[4], "1");
        const Address address(call.args[1]);
        EXPECT_EQ(address.scheme, "https");
        for (const std::string reserved : {"example", "test", "invalid", "localhost", "example.com", "example.org"})
            EXPECT_FALSE(address.host.ends_with("." + reserved) || address.host == reserved) << address.host;
        std::set<std::string> keys;
        for (const auto& [key, value] : address.query) keys.insert(key);
        EXPECT_EQ(keys, c.keys);
        if (!c.text.empty()) {
            // The count guards the lookup: at() would throw on a missing key, while this way the
            // test reports an empty text.
            EXPECT_EQ(address.query.count(c.searchKey) ? address.query.at(c.searchKey) : "", c.text);
        }
        if (c.keys.empty()) {
            // An address without a query must lead somewhere by its path, and "/" alone has length
            // 1.
            EXPECT_GT(address.path.size(), 1u) << "an article, not a home page";
        }
    }
}

TEST_F(Shortcuts, TheProgramsOwnHelpPage) {
    const std::string page = "C:\\Users\\user\\AppData\\Local\\Temp\\quorvel-help.html";
    struct Case {
        const char* name;
        std::string programFolder, shownPath;
        bool writable;
    };
    const Case cases[] = {
        {"from the menu", "D:\\rest", "D:\\rest\\qv10cfg", true},
        {"a folder with marks of HTML", "D:\\R&D <1>", "D:\\R&amp;D &lt;1&gt;\\qv10cfg", true},
        {"a temporary folder that refuses it", "D:\\rest", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a system of its own, because the program folder is fixed before the start
        // and the written page must not carry over to the next case.
        ProgramOnItsOwnSystem program;
        program.sys.files.moduleFileName = c.programFolder + "\\quorvel.exe";
        program.sys.files.folders.insert(c.programFolder);
        ASSERT_NO_FATAL_FAILURE(program.Start());
        // Writes start to fail after the program has come up, so its start is not affected and the
        // help page is what meets the refusal.
        program.sys.files.failWrites = !c.writable;
        const size_t boxes = program.sys.backend.messageBoxes.size();
        frmMain->NMyWeb.Click();
        frmSetup->lblHelp_PowerSetup.Click();  // the power page's "帮助" opens it too
        if (!c.writable) {
            EXPECT_FALSE(program.sys.os.Called("ShellExecute"));
            // Both ways to the page are clicked, so a failure is reported twice, and the message
            // names the file that could not be written.
            ASSERT_EQ(program.sys.backend.messageBoxes.size(), boxes + 2);
            EXPECT_NE(program.sys.backend.messageBoxes.back().text.find(page), std::string::npos);
            continue;
        }
        EXPECT_EQ(program.sys.os.CountCalls("ShellExecute(," + page + ",,,1)"), 2u)
            << "opened from where it was written";
        ASSERT_TRUE(program.sys.os.FileExists(page));
        const std::string& html = program.sys.files.contents.at(page);
        for (const std::string& part : {std::string("<meta charset=\"utf-8\">"), std::string("休息演示"),
                                        std::string("立即休息"), std::string("WIN+S"),
                                        std::string("WIN+K"), std::string("WIN+X"), std::string("自由模式"),
                                        std::string("提醒模式"), std::string("干扰模式"), std::string("强制模式"),
                                        c.shownPath})
            EXPECT_NE(html.find(part), std::string::npos) << part;
        // The page is made from a template whose marks start with two braces; one left over would
        // mean a value that was not filled in.
        EXPECT_EQ(html.find("{{"), std::string::npos) << "no mark left to fill in";
    }
}

// The dialog the shell starts comes to the front; the program moves it on by keys (CTRL+PAGE
// DOWN) to the page of the power schemes, or of hibernation on a laptop.
TEST_F(Shortcuts, ThePowerOptionsDialogIsMovedOnForALaptop) {
    const std::vector<uint16_t> nextPage = {VK_CONTROL, VK_NEXT};
    struct Case {
        const char* name;
        bool laptop;
        // Each page takes one press of CTRL+PAGE DOWN, which is two keys, so a desktop sends 4
        // keys and a laptop 8.
        int pages;
    };
    for (const Case& c : {Case{"a desktop", false, 2}, Case{"a laptop", true, 4}}) {
        SCOPED_TRACE(c.name);
        ProgramOnItsOwnSystem program;
        ASSERT_NO_FATAL_FAILURE(program.Start());
        frmSetup->cbxHarwareIsLaptop.SetChecked(c.laptop);
        // The simulated shell opens this window when rundll32.exe starts. #32770 is the window
        // class of standard Windows dialogs, and the keys recorded for the window are checked
        // below.
        program.sys.shell.windowsOfStarts["C:\\WINDOWS\\system32\\rundll32.exe"] = {"#32770", "电源选项 属性"};
        program.ClickInSettings(frmSetup->btnPowerSetup);
        ASSERT_EQ(program.sys.windows.external.size(), 1u);
        std::vector<uint16_t> expected;
        for (int page = 0; page < c.pages; ++page) expected.insert(expected.end(), nextPage.begin(), nextPage.end());
        EXPECT_EQ(program.sys.windows.external[0].keys, expected);
    }
}

TEST_F(Shortcuts, AutostartValue) {
    // The value holds the path of an earlier place. Starting the program has to replace it with
    // the path it runs from now.
    sys.registry.keys["HKLM\\Software\\microsoft\\Windows\\CurrentVersion\\Run"]["Quorvel"] = "C:\\old\\quorvel.exe";
    Start();
    // This is a reference to the live key, so the checks after each click see its current
    // contents.
    const auto& run = sys.registry.keys["HKLM\\Software\\microsoft\\Windows\\CurrentVersion\\Run"];
    EXPECT_EQ(run.at("Quorvel"), "\"" + ProgramFolder + "quorvel.exe\"");
    sys.backend.messageBoxAnswers = {IDNO};
    ClickInSettings(frmSetup->cbxEnableStartUpWithSys);
    EXPECT_TRUE(frmSetup->cbxEnableStartUpWithSys.Checked());
    EXPECT_EQ(run.count("Quorvel"), 1u);
    sys.backend.messageBoxAnswers = {IDYES};
    sys.Click(frmSetup->cbxEnableStartUpWithSys);
    // Yes removes the value itself and does not leave an empty one behind, which is why its
    // presence is checked and not its text.
    EXPECT_EQ(run.count("Quorvel"), 0u);
}

}  // namespace
