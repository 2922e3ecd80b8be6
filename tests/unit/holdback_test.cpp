// A due break waits while the user is in a call or runs a program they named, as it waits for a
// full-screen program: one wait, one limit, whatever holds it.
#include "breakscreen/Transparent_Window.h"
#include "countdown/uniBreakHint.h"
#include "notices/uniHintSmallWindow.h"
#include "ProgramFixture.h"
#include "toolkit/SysUtils.h"

namespace {

constexpr uint32_t Minute = 60000;
const std::string Store = "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\CapabilityAccessManager\\ConsentStore\\";
const std::string Microphone = Store + "microphone", Webcam = Store + "webcam";
// A desktop program and a packaged app, and their entries for the microphone.
const std::string DesktopProgram = "C:\\Program Files\\Example Meeting\\meeting.exe", PackagedApp = "Example.Chat_1a2b3c4d5e6f7";
const std::string DesktopEntry = Microphone + "\\NonPackaged\\C:#Program Files#Example Meeting#meeting.exe";
const std::string PackagedEntry = Microphone + "\\" + PackagedApp;
constexpr uint64_t Started = 0x01DA3C0F2B6E4A00, Stopped = 0x01DA3C10A1D3B200;

// The values Windows keeps in a device entry: when the program began and last stopped using it.
void Entry(HeadlessSystem& system, const std::string& key, uint64_t start, uint64_t stop) {
    system.registry.keys[key]["LastUsedTimeStart"] = RegValue::Qword(start);
    system.registry.keys[key]["LastUsedTimeStop"] = RegValue::Qword(stop);
}

void WorkOn(HeadlessSystem& system, int minutes) {
    for (int i = 0; i < minutes; ++i) {
        system.backend.Advance(Minute / 2);
        system.os.UserInput();
        system.backend.Advance(Minute / 2);
    }
}

std::string TrayTip(HeadlessSystem& system) { return system.shell.trayIcons.at(0).tip; }

std::vector<ActivityEvent> Waits(const ActivityCycle& cycle) {
    std::vector<ActivityEvent> found;
    for (const ActivityEvent& e : cycle)
        if (IsHoldBackKind(e.Kind)) found.push_back(e);
    return found;
}

// The user puts the break off for two minutes (free mode), once its ways out show.
void PostponeTwoMinutes(HeadlessSystem& system) {
    system.backend.Advance(8 * 119 + 5000);
    ASSERT_TRUE(TWForm->imgUrgentExitIcon.Visible());
    TWForm->cbbRemindAgainAt.UserSelect(2);
    system.Click(TWForm->imgUrgentExitIcon);
    ASSERT_FALSE(TWForm->Visible());
}

class HoldBack : public ProgramTest {
protected:
    std::vector<ActivityEvent> WaitsNow() const { return Waits(CurrentCycle()); }
};

// Whether the due break waits, how the history names the wait, and what the tray tip says, by what
// holds it: a call, a named program, a full-screen program; with the wait's limit (five minutes)
// already used up; and for a put-off break that falls due again.
TEST_F(HoldBack, WhatHoldsADueBreakBack) {
    struct Case {
        const char* name;
        bool call, named, fullScreen, limitReached, postponed;
        bool waits;
        uint8_t kind;     // the last wait's kind in the history, 0 for none
        const char* tip;  // the tray tip's note
    };
    const Case cases[] = {
        {"nothing", false, false, false, false, false, false, 0, ""},
        {"a call", true, false, false, false, false, true, ActivityKind::CallHoldBack, "通话中，休息推迟，最晚 "},
        {"a named program", false, true, false, false, false, true, ActivityKind::NamedProgramHoldBack,
         "指定程序运行中，休息推迟，最晚 "},
        {"a full-screen program", false, false, true, false, false, true, ActivityKind::FullScreenHoldBack,
         "全屏程序运行中，休息推迟，最晚 "},
        {"a call during a full-screen presentation", true, false, true, false, false, true, ActivityKind::CallHoldBack,
         "通话中，休息推迟，最晚 "},
        {"all three at the limit", true, true, true, true, false, false, ActivityKind::CallHoldBack, ""},
        {"a named program at the limit", false, true, false, true, false, false, ActivityKind::NamedProgramHoldBack, ""},
        {"put off, nothing", false, false, false, false, true, false, 0, ""},
        {"put off, a call", true, false, false, false, true, true, ActivityKind::CallHoldBack, "通话中，休息推迟，最晚 "},
        {"put off, a named program", false, true, false, false, true, true, ActivityKind::NamedProgramHoldBack,
         "指定程序运行中，休息推迟，最晚 "},
        {"put off, a call at the limit", true, false, false, true, true, false, ActivityKind::CallHoldBack, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessSystem local;
        TApplication localApp;
        ASSERT_TRUE(CreateProgramWindows());
        frmSetup->updMaxFullScreenDelay.UserType("5");
        frmSetup->rbxSelectBreakMode.SetItemIndex(0);
        frmSetup->cbxUseMoiseEffect.SetChecked(false);
        frmSetup->edtDelayBreakPrograms.SetText("Notes.exe;meeting.EXE");
        frmSetup->edtDelayBreakProgramsEditingDone(nullptr);
        const auto holdBack = [&] {
            if (c.call) local.registry.UseDevice("microphone", DesktopProgram, true);
            if (c.named) local.processes.running.push_back("Meeting.exe");
            if (c.fullScreen) local.shell.notificationState = UserNotificationState::PresentationMode;
        };
        // At the limit, the wait before the countdown has used it up.
        if (c.limitReached || !c.postponed) holdBack();
        WorkOn(local, 49 + (c.limitReached ? 5 : 0));
        if (c.postponed) {
            ASSERT_TRUE(FormOpen("frmBreakHint"));
            local.backend.Advance(61000);
            ASSERT_NE(TWForm, nullptr);
            PostponeTwoMinutes(local);
            holdBack();
            local.backend.Advance(2 * Minute);
            EXPECT_EQ(!TWForm->Visible(), c.waits);
            EXPECT_EQ(TWForm->TrackingTimer.Enabled(), !c.waits) << "the break counts on once it shows";
        } else {
            EXPECT_EQ(!FormOpen("frmBreakHint"), c.waits);
        }
        const std::vector<ActivityEvent> waits = Waits(frmMain->History.back());
        if (c.kind) {
            ASSERT_FALSE(waits.empty());
            EXPECT_EQ(waits.back().Kind, c.kind);
            EXPECT_EQ(waits.back().EndTick == 0, c.waits) << "open while the break waits";
        } else {
            EXPECT_TRUE(waits.empty());
        }
        const std::string tip = TrayTip(local);
        if (*c.tip)
            EXPECT_EQ(tip.rfind(std::string("Quorvel休息软件\n") + c.tip, 0), 0u) << tip;
        else
            EXPECT_EQ(tip, "Quorvel休息软件");
        localApp.DestroyForms();
    }
}

// At the due tick of a break that may wait five minutes, the countdown comes five minutes later and
// the break a minute after it: the tip names that minute.
TEST_F(HoldBack, TheTipNamesTheLatestTimeAndGoesWithTheWait) {
    Start();
    frmSetup->updMaxFullScreenDelay.UserType("5");
    sys.registry.UseDevice("microphone", PackagedApp, true);
    Work(49);
    const std::string latest = DropSeconds(TimeToStr(sys.os.Now() + 6.0 / 1440));
    EXPECT_EQ(TrayTip(sys), "Quorvel休息软件\n通话中，休息推迟，最晚 " + latest);
    Work(3);
    EXPECT_EQ(TrayTip(sys), "Quorvel休息软件\n通话中，休息推迟，最晚 " + latest) << "the same latest time all through";
    EXPECT_EQ(sys.os.CountCalls("Shell_NotifyIcon(1,"), 1u) << "the tip changes only when its text does";
    sys.registry.UseDevice("microphone", PackagedApp, false);
    Work(1);
    EXPECT_TRUE(FormOpen("frmBreakHint"));
    EXPECT_EQ(TrayTip(sys), "Quorvel休息软件");
    ASSERT_EQ(WaitsNow().size(), 1u);
    EXPECT_EQ(WaitsNow()[0].Value, 4u);
    EXPECT_EQ(WaitsNow()[0].EndTick - WaitsNow()[0].StartTick, 4 * Minute);
    EXPECT_EQ(frmMain->AppendHistoryLine(WaitsNow()[0].Kind, WaitsNow()[0].StartTick, 0, 4).rfind("通话中,推迟休息: ", 0), 0u);
    EXPECT_EQ(ActivityKindText(ActivityKind::NamedProgramHoldBack), "指定程序运行,推迟休息");
}

// One wait, one limit: a full-screen program holds the break three minutes, then a call takes over;
// the call may hold it only the two minutes left of five.
TEST_F(HoldBack, OneLimitBoundsTheWholeWaitWhateverHoldsIt) {
    Start();
    frmSetup->updMaxFullScreenDelay.UserType("5");
    sys.shell.notificationState = UserNotificationState::Busy;
    Work(49 + 2);
    sys.registry.UseDevice("microphone", DesktopProgram, true);
    sys.shell.notificationState = UserNotificationState::AcceptsNotifications;
    Work(2);
    EXPECT_FALSE(FormOpen("frmBreakHint"));
    Work(1);
    EXPECT_TRUE(FormOpen("frmBreakHint")) << "five minutes in all";
    const std::vector<ActivityEvent> waits = WaitsNow();
    ASSERT_EQ(waits.size(), 2u) << "one event for each stretch with one cause";
    EXPECT_EQ(waits[0].Kind, ActivityKind::FullScreenHoldBack);
    EXPECT_EQ(waits[0].Value, 3u);
    EXPECT_EQ(waits[1].Kind, ActivityKind::CallHoldBack);
    EXPECT_EQ(waits[1].Value, 2u);
    EXPECT_EQ(waits[0].EndTick, waits[1].StartTick);
}

// A countdown that runs out, after an extension, while a call is on: the countdown goes and the break
// waits; when the call ends the break window opens at once, with the extension's seconds, and the
// plan's extensions are not granted again.
TEST_F(HoldBack, ACallAtTheEndOfTheCountdownHoldsTheBreakUntilItEnds) {
    Start();
    Work(49);
    ASSERT_TRUE(FormOpen("frmBreakHint"));
    Advance(1000);
    frmBreakHint->UpDown1.UserClick(btNext);
    frmBreakHint->UpDown1.UserClick(btNext);
    sys.Click(frmBreakHint->btnApplyMins);
    sys.registry.UseDevice("microphone", DesktopProgram, true);
    Advance(180000);
    EXPECT_FALSE(FormOpen("frmBreakHint"));
    EXPECT_EQ(TWForm, nullptr) << "no break window over the call";
    EXPECT_EQ(frmMain->BreakStage, CycleStage::Working);
    EXPECT_TRUE(frmMain->NBreakNow.Enabled()) << "立即休息 is there while the break waits";
    Work(2);
    EXPECT_EQ(TWForm, nullptr);
    sys.registry.UseDevice("microphone", DesktopProgram, false);
    Work(1);
    EXPECT_FALSE(FormOpen("frmBreakHint")) << "the countdown has run";
    ASSERT_NE(TWForm, nullptr);
    EXPECT_EQ(TWForm->ProgressBar1.Max(), 300 + 2 * 6);
    const std::vector<uint8_t> kinds = KindsOf(CurrentCycle());
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), ActivityKind::Countdown), 1);
    EXPECT_EQ(kinds.back(), ActivityKind::ScheduledBreak);
}

// The consent store as Windows 10 and 11 keep it: which entries mean that a call is on.
TEST_F(HoldBack, TheMicrophoneOrCameraInUse) {
    const std::string own = Microphone + "\\NonPackaged\\C:#Program Files#Quorvel#quorvel.exe";
    struct Case {
        const char* name;
        std::function<void(HeadlessSystem&)> arrange;
        bool call;
    };
    const Case cases[] = {
        {"no consent store (older Windows)", [](HeadlessSystem&) {}, false},
        {"a desktop program using the microphone", [](HeadlessSystem& s) { s.registry.UseDevice("microphone", DesktopProgram, true); }, true},
        {"a packaged app using it", [](HeadlessSystem& s) { s.registry.UseDevice("microphone", PackagedApp, true); }, true},
        {"the camera in use", [](HeadlessSystem& s) { s.registry.UseDevice("webcam", "C:\\x\\cam.exe", true); }, true},
        {"used and stopped",
         [](HeadlessSystem& s) {
             s.registry.UseDevice("microphone", DesktopProgram, false);
             s.registry.UseDevice("microphone", PackagedApp, false);
         },
         false},
        {"never used", [](HeadlessSystem& s) { Entry(s, PackagedEntry, 0, 0); }, false},
        {"a stop time only", [](HeadlessSystem& s) { s.registry.keys[DesktopEntry]["LastUsedTimeStop"] = RegValue::Qword(0); },
         false},
        {"times of the wrong type",
         [](HeadlessSystem& s) {
             s.registry.keys[DesktopEntry]["LastUsedTimeStart"] = RegValue::Dword(5);
             s.registry.keys[DesktopEntry]["LastUsedTimeStop"] = RegValue::Dword(0);
         },
         false},
        {"this program itself", [](HeadlessSystem& s) { s.registry.UseDevice("microphone", s.files.moduleFileName, true); }, false},
        {"this program, named in other capitals",
         [&](HeadlessSystem& s) {
             std::string path = UpperCase(s.files.moduleFileName);
             std::replace(path.begin(), path.end(), '\\', '#');
             Entry(s, Microphone + "\\NonPackaged\\" + path, Started, 0);
         },
         false},
        {"this program and another one", [&](HeadlessSystem& s) {
             Entry(s, own, Started, 0);
             s.registry.UseDevice("microphone", PackagedApp, true);
         },
         true},
        {"the device's key deleted while it is read",
         [](HeadlessSystem& s) {
             Entry(s, Microphone + "\\A.App_1", Started, Stopped);
             Entry(s, Microphone + "\\B.App_1", Started, 0);
             s.registry.whileEnumerating = [&s](uint32_t index) {
                 if (index == 1) std::erase_if(s.registry.keys, [](const auto& k) { return k.first.rfind(Microphone, 0) == 0; });
             };
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessSystem local;
        TApplication localApp;
        ASSERT_TRUE(CreateProgramWindows());
        c.arrange(local);
        EXPECT_EQ(frmMain->CallInProgress(), c.call);
        localApp.DestroyForms();
    }
}

// An entry removed while the list is read moves the later ones down a place, as in the registry: the
// call is missed this minute and seen the next.
TEST_F(HoldBack, AnEntryRemovedWhileTheListIsRead) {
    Start();
    Entry(sys, Microphone + "\\A.App_1", Started, Stopped);
    Entry(sys, Microphone + "\\B.App_1", Started, 0);
    bool removed = false;
    sys.registry.whileEnumerating = [&](uint32_t index) {
        if (index != 1 || removed) return;
        sys.registry.keys.erase(Microphone + "\\A.App_1");
        removed = true;
    };
    EXPECT_FALSE(frmMain->CallInProgress());
    EXPECT_TRUE(frmMain->CallInProgress());
}

// The process list holds every session's programs; only those of the user's session count, and
// never this program.
TEST_F(HoldBack, NamedProgramsInTheUsersSession) {
    struct Case {
        const char* name;
        sim::Process process;
        std::string list;
        bool holds;
    };
    sim::Process otherSession("meeting.exe"), refused("meeting.exe");
    otherSession.session = 2;
    refused.queryRefused = true;
    const Case cases[] = {
        {"named, in the user's session", "meeting.exe", "meeting.exe", true},
        {"named in other capitals", "MEETING.exe", "Meeting.Exe", true},
        {"one of several names", "meeting.exe", "notes.exe; meeting.exe ;", true},
        {"not named", "meeting.exe", "notes.exe", false},
        {"a name it only begins with", "meeting.exe.bak", "meeting.exe", false},
        {"in another user's session", otherSession, "meeting.exe", false},
        {"a process that may not be queried", refused, "meeting.exe", false},
        {"this program named", {"quorvel.exe", HeadlessOs::ThisProcess}, "quorvel.exe", false},
        {"an empty list", "meeting.exe", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessSystem local;
        TApplication localApp;
        local.processes.running = {"explorer.exe", c.process};
        ASSERT_TRUE(CreateProgramWindows());
        frmSetup->edtDelayBreakPrograms.SetText(c.list);
        frmSetup->edtDelayBreakProgramsEditingDone(nullptr);
        EXPECT_EQ(frmMain->NamedProgramRunning(), c.holds);
        localApp.DestroyForms();
    }
}

// The consent store and the process list are read only when a break falls due: at no other tick.
TEST_F(HoldBack, CheckedOnlyWhenABreakFallsDue) {
    Start();
    frmSetup->edtDelayBreakPrograms.SetText("meeting.exe");
    frmSetup->edtDelayBreakProgramsEditingDone(nullptr);
    Work(48);
    EXPECT_EQ(sys.os.CountCalls("RegEnumKeyEx("), 0u);
    EXPECT_EQ(sys.os.CountCalls("ProcessList("), 0u);
    Work(1);
    EXPECT_EQ(sys.os.CountCalls("RegEnumKeyEx("), 4u) << "each device's two lists, once";
    EXPECT_EQ(sys.os.CountCalls("ProcessList("), 1u);
}

// "最新提示..." says that breaks will wait while a call is on, and while a break waits, why and till when.
TEST_F(HoldBack, TheLatestNoticeSaysWhatBreaksWaitFor) {
    Start();
    // The user opens the notice, reads it and closes it.
    TfrmHintSmallWindow* notice = nullptr;
    const auto open = [&] {
        if (frmHintSmallWindow) {
            frmHintSmallWindow->Close();
            Advance(1);
        }
        frmMain->NHintSmallWindow.Click();
        notice = frmHintSmallWindow;
        EXPECT_NE(notice, nullptr);
        return notice;
    };
    open();
    EXPECT_EQ(notice->Caption2, "下次休息时间");
    EXPECT_TRUE(notice->Notes.empty());
    const int plainHeight = notice->Height();

    sys.registry.UseDevice("microphone", DesktopProgram, true);
    open();
    EXPECT_EQ(notice->Caption2, "下次休息时间");
    EXPECT_EQ(notice->Notes, (std::vector<std::string>{"通话中", "休息将等它结束"}));
    EXPECT_GT(notice->Height(), plainHeight) << "the notes have room";
    const TRect work = Screen->WorkAreaRect();
    EXPECT_EQ(notice->BoundsRect().right, work.right);
    EXPECT_EQ(notice->BoundsRect().bottom, work.bottom) << "in its corner";

    frmSetup->cbxDelayBreakForCall.SetChecked(false);
    EXPECT_TRUE(open()->Notes.empty()) << "with the switch off the call holds nothing";
    frmSetup->cbxDelayBreakForCall.SetChecked(true);

    Work(49);
    open();
    EXPECT_EQ(notice->Caption2, "最晚休息时间");
    ASSERT_EQ(WaitsNow().size(), 1u);
    EXPECT_EQ(notice->Value, TimeToStr(DueTickToClock(WaitsNow()[0].StartTick + 31 * Minute)))
        << "thirty minutes' wait from the due minute, then the countdown's";
    EXPECT_EQ(notice->Notes.at(0), "通话中");

    sys.registry.UseDevice("microphone", DesktopProgram, false);
    frmSetup->edtDelayBreakPrograms.SetText("meeting.exe");
    frmSetup->edtDelayBreakProgramsEditingDone(nullptr);
    sys.processes.running.push_back("meeting.exe");
    Work(1);
    open();
    EXPECT_EQ(notice->Notes.at(0), "指定程序运行中") << "the wait goes on for the named program";
}

// Nothing says which program uses the microphone: not the history, the tip, the notice or the files.
TEST_F(HoldBack, WhichProgramUsesTheMicrophoneIsNeverKept) {
    Start();
    sys.registry.UseDevice("microphone", DesktopProgram, true);
    Work(52);
    std::string kept = TrayTip(sys);
    sys.registry.UseDevice("microphone", DesktopProgram, false);
    Work(1);
    for (const ActivityCycle& c : frmMain->History)
        for (const ActivityEvent& e : c) kept += frmMain->AppendHistoryLine(e.Kind, e.StartTick, e.EndTick, e.Value);
    app->DestroyForms();  // the program ends and saves its files
    ASSERT_FALSE(sys.files.contents.empty());
    for (const auto& [name, content] : sys.files.contents) kept += content;
    EXPECT_NE(kept.find("通话中,推迟休息"), std::string::npos);
    EXPECT_EQ(kept.find("meeting"), std::string::npos);
    EXPECT_EQ(kept.find("Example"), std::string::npos);
}

// The box takes a list of file names when the user leaves it; a list it refuses is never taken, the
// box shows the list as it stands, and the note says why.
TEST_F(HoldBack, TheListOfProgramsIsTakenOrRefusedInItsBox) {
    Start();
    TfrmSetup& s = *frmSetup;
    ShowSettingsPageOf(s.edtDelayBreakPrograms);
    sys.Click(s.edtDelayBreakPrograms);
    sys.Type(" meeting.exe ;; Notes Pad.exe;会议.exe; ");
    sys.KeyPress(VK_TAB);
    EXPECT_EQ(s.DelayBreakPrograms, (std::vector<std::string>{"meeting.exe", "Notes Pad.exe", "会议.exe"}));
    EXPECT_EQ(s.edtDelayBreakPrograms.Text(), "meeting.exe;Notes Pad.exe;会议.exe");
    EXPECT_EQ(s.lblDelayBreakProgramsNote.Caption(), "");

    std::string many;
    for (int i = 0; i < 33; ++i) many += IntToStr(i) + ".exe;";
    struct Case {
        std::string typed;
        const char* note;
    };
    const Case cases[] = {
        {"C:\\Tools\\meeting.exe", "未采用：只写程序的文件名，不能含路径（C:\\Tools\\meeting.exe）"},
        {"notes.exe;tools/meeting.exe", "未采用：只写程序的文件名，不能含路径（tools/meeting.exe）"},
        {"\"meeting.exe\"", "未采用：程序名不能含引号（\"meeting.exe\"）"},
        {"meet\ting.exe", "未采用：程序名不能含控制字符"},
        {std::string(257, 'm') + ".exe", "未采用：程序名不能超过 260 个字符"},
        {many, "未采用：最多 32 个程序"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        sys.Click(s.edtDelayBreakPrograms);
        sys.Type(c.typed);
        sys.KeyPress(VK_RETURN);
        EXPECT_EQ(s.lblDelayBreakProgramsNote.Caption(), c.note);
        EXPECT_EQ(s.DelayBreakPrograms.size(), 3u) << "the list stands";
        EXPECT_EQ(s.edtDelayBreakPrograms.Text(), "meeting.exe;Notes Pad.exe;会议.exe");
    }
    sys.Type(std::string(256, 'm') + ".exe");
    sys.KeyPress(VK_RETURN);
    EXPECT_EQ(s.DelayBreakPrograms.size(), 1u) << "260 characters are a name";
    EXPECT_EQ(s.lblDelayBreakProgramsNote.Caption(), "");
}

// The limit greys only when nothing can hold a break back.
TEST_F(HoldBack, TheLimitGreysWhenNothingHoldsBreaksBack) {
    Start();
    TfrmSetup& s = *frmSetup;
    s.cbxDelayBreakForFullScreen.Click();
    EXPECT_TRUE(s.updMaxFullScreenDelay.Enabled()) << "calls still wait";
    s.cbxDelayBreakForCall.Click();
    EXPECT_FALSE(s.updMaxFullScreenDelay.Enabled());
    EXPECT_FALSE(s.edtMaxFullScreenDelay.Enabled());
    s.edtDelayBreakPrograms.SetText("meeting.exe");
    s.edtDelayBreakProgramsEditingDone(nullptr);
    EXPECT_TRUE(s.updMaxFullScreenDelay.Enabled());
    sys.registry.UseDevice("microphone", DesktopProgram, true);
    Work(49);
    EXPECT_TRUE(FormOpen("frmBreakHint")) << "a call holds nothing with its switch off";
}

}  // namespace
