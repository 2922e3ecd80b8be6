// Weeks of a user's life with the program, in virtual time on the headless system, from a seed:
// working hours with input, short pauses, meetings, lunch and evenings away, weekends, suspensions
// and resumes, log-offs and new starts, presentations in another program, calls (a program using
// the microphone or the camera), other programs running for a while (some named in the settings),
// one or two monitors, demonstrations (now and then just as a break falls due), "立即休息" (also
// during a countdown and a break), settings and plans changed in the settings window, extensions
// asked for, breaks postponed in free and remind mode, the interfere mode's way out, input during
// breaks.
//
// The program is judged by a model of the design (SoakModel.h) that is fed only with what the user
// and the system do and with the windows the program shows: the countdown must open at the tick the
// model finds the break due, neither earlier nor later; the break window must follow it after the
// countdown's minute and the extensions granted, last its length and close once the user comes back
// after it; each working day has its breaks; no countdown opens over a demonstration or a break;
// the day file holds the model's totals. The checks run as the program's countdown and break
// windows come and go. A fault is reported once per kind, with the first time it happened.
// Used by the short soak of the unit tests and by the benchmark bench_soak_sixty_days.
#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "SoakModel.h"
#include "app/Program.h"
#include "app/unitFrmMain.h"
#include "backend/headless/Headless.h"
#include "breakscreen/Transparent_Window.h"
#include "countdown/uniBreakHint.h"
#include "settings/uniSetup.h"
#include "stats/DayRecords.h"
#include "toolkit/SysUtils.h"

struct SoakFigures {
    int days = 0;
    int scheduledBreaks = 0, manualBreaks = 0, demonstrations = 0, demonstrationsAtDue = 0, extensions = 0;
    int postponements = 0, remindExits = 0, interfereExits = 0, wrongAnswers = 0, forceTries = 0;
    int breakNowInCountdown = 0, breakNowInBreak = 0, inputInBreak = 0;
    int suspensions = 0, logOffs = 0, starts = 0, settingsChanges = 0, presentations = 0, heldBackMinutes = 0;
    int calls = 0, programRuns = 0, namedProgramRuns = 0, programListChanges = 0;  // named: on the user's list
    // The minutes a due break was held back by a full-screen program, a call, a named program.
    int heldBackByFullScreen = 0, heldBackByCall = 0, heldBackByNamedProgram = 0;
    int twoMonitorDays = 0;
    bool tickCountWrapped = false;
    size_t largestHistory = 0;  // most events the history held at once
    size_t mostForms = 0, mostTimers = 0;
    std::vector<size_t> historyAtDayEnd;  // events in the history at the end of each day
    // One line for each kind of fault: how often, and the first time with what happened.
    std::vector<std::string> faults;
    double secondsToFirstFault = 0;  // wall time until the first fault was seen
};

class SoakLife {
public:
    // startTick: the tick count when the machine starts (the wrap lies ahead by 2^32 − startTick ms).
    SoakLife(uint32_t seed, uint32_t startTick) : random_(seed), started_(std::chrono::steady_clock::now()) {
        sys_.time.startTick = startTick;
        sys_.input.lastTick = startTick;
        sys_.backend.onWindowShown = [this](WindowHandle window, const TForm* form, bool visible) {
            WindowEvent(window, form, visible);
        };
        StartProgram();
    }
    ~SoakLife() {
        sys_.backend.onWindowShown = nullptr;
        if (app_) app_->DestroyForms();
    }

    const SoakFigures& Live(int days) {
        for (int day = 0; day < days; ++day) {
            day_ = day;
            const bool weekend = day % 7 == 4 || day % 7 == 5;  // the first day is a Tuesday
            if (!weekend) WorkingDay();
            else Away(24 * 60);
            figures_.historyAtDayEnd.push_back(HistoryEvents());
            ++figures_.days;
        }
        if (app_) LogOff();  // the day file then holds every day
        return figures_;
    }

    HeadlessSystem& System() { return sys_; }

private:
    using Stage = soak::CycleModel::Stage;
    enum class WindowKind { Countdown, Break, Other };
    // A countdown or break window that showed, hid or went, and what else showed then.
    struct Event {
        uint64_t at;
        WindowHandle window;
        WindowKind kind;
        bool visible;
        bool gone;  // destroyed
        bool countdownShowing, breakShowing;  // another countdown or break window showed
    };
    enum class Demo { None, Countdown, Break };
    // The countdown now open, as the model follows it.
    struct Countdown {
        WindowHandle window = 0;
        uint64_t openedAt = 0, breakAt = 0;  // when the break window is due
        int minutes = 0, requests = 0;        // extension granted
    };
    // The real break window now open.
    struct Break {
        WindowHandle window = 0;
        uint64_t openedAt = 0;
        int length = 0;
        int mode = 0;  // the break mode when it opened
        uint64_t fadeIn = 0;
        soak::BreakClock clock;
    };

    // ================================================================ the user's days

    // From 9:00 to 9:00 the next day.
    void WorkingDay() {
        ChooseMonitors();
        if (!app_) StartProgram();
        if (Chance(0.2)) ChangeSettings();
        presentationAt_ = Chance(0.25) ? Uniform(0, 400) : -1;
        // A call on two days in five, a second one now and then; a program of some kind for a while
        // on one day in three (whether the user named it or not).
        callsAt_.clear();
        if (Chance(0.4)) callsAt_.insert(Uniform(0, 420));
        if (Chance(0.15)) callsAt_.insert(Uniform(0, 420));
        programAt_ = Chance(0.3) ? Uniform(0, 400) : -1;
        breaksClosedToday_ = breaksAskedToday_ = 0;
        for (int minute = 0; minute < 180; ++minute) WorkingMinute(minute);
        EndStretches();
        Away(60);  // lunch
        for (int minute = 180; minute < 450; ++minute) WorkingMinute(minute);
        EndStretches();
        if (breaksAskedToday_ > 0 && breaksClosedToday_ == 0)
            Fault("a working day without its breaks",
                  std::to_string(breaksAskedToday_) + " breaks came due or were asked for, none ended");
        EndOfDay();
    }

    // One monitor, or a second one beside it on some days.
    void ChooseMonitors() {
        const bool two = Chance(0.3);
        figures_.twoMonitorDays += two;
        std::vector<HeadlessOs::Monitor> monitors = {{{0, 0, 1024, 768}, {0, 0, 1024, 738}, true}};
        if (two) monitors.push_back({{1024, -100, 2304, 924}, {1024, -100, 2304, 884}, false});
        sys_.os.SetMonitors(monitors);
        Settle();
        if (break_.window) CheckShades();
    }

    // Evening and night: the user logs off, sends the machine to sleep or just leaves.
    void EndOfDay() {
        const int night = 24 * 60 - 510;
        const double choice = Uniform01();
        if (choice < 0.3) LogOff();
        else if (choice < 0.6 && Suspend(static_cast<uint64_t>(night) * 60000)) return;
        Away(night);
    }

    // One minute at the desk: input a few times, and now and then something more.
    void WorkingMinute(int minute) {
        if (!app_) StartProgram();
        if (minute == presentationAt_ && !CountdownOrBreakShowing()) StartPresentation();
        if (presentationLeft_ > 0 && --presentationLeft_ == 0) EndPresentation();
        // A break whose countdown runs out while something holds it back waits again, which the
        // model does not follow: a call or a program starts while no countdown shows.
        if (callsAt_.count(minute) && callLeft_ == 0 && !countdown_.window) StartCall();
        if (callLeft_ > 0 && --callLeft_ == 0) EndCall();
        if (minute == programAt_ && programLeft_ == 0 && !countdown_.window) StartOtherProgram();
        if (programLeft_ > 0 && --programLeft_ == 0) EndOtherProgram();
        if (pause_ == 0 && Chance(0.03)) pause_ = Uniform(1, 4);
        if (pause_ == 0 && Chance(0.004)) pause_ = Uniform(8, 40);  // a meeting, a talk
        const bool atDesk = pause_ == 0;
        wakeAt_ = Now() + static_cast<uint64_t>(pause_ + 1) * soak::Minute;
        if (pause_ > 0) --pause_;
        // A demonstration tried just as the break falls due.
        const uint64_t due = model_.CountdownIfWorking();
        uint64_t demoAt = 0;
        if (atDesk && app_ && due > Now() + 5000 && due < Now() + soak::Minute && Chance(0.1))
            demoAt = due - static_cast<uint64_t>(Uniform(1, 4)) * 1000;
        const int doesMoreAt = Uniform(0, 3);
        const uint64_t minuteStart = Now();
        for (int quarter = 0; quarter < 4; ++quarter) {
            const uint64_t at = minuteStart + static_cast<uint64_t>(quarter * 15 + Uniform(1, 14)) * 1000;
            if (demoAt && demoAt <= at) {
                StepTo(demoAt);
                if (app_) Demonstration(true);
                demoAt = 0;
            }
            StepTo(at);
            if (atDesk && app_ && !(break_.window && TWForm && TWForm->IsWindowVisible()))
                Act([&] { sys_.os.UserInput(); });
            if (atDesk && app_ && quarter == doesMoreAt) DoesMore();
            if (atDesk && app_) AtTheBreakWindow();
        }
        StepTo(minuteStart + soak::Minute);
    }

    void DoesMore() {
        if (Chance(0.002)) Demonstration(false);
        if (Chance(0.002)) BreakAtOnce();
        if (Chance(0.005)) ShortSuspension();
        if (Chance(0.001) && !CountdownOrBreakShowing() && presentationLeft_ == 0) ChangeSettings();
        AnswerCountdown();
    }

    // The user is away: no input; the program's idle actions run, the machine may go to sleep.
    void Away(int minutes) {
        const uint64_t back = Now() + static_cast<uint64_t>(minutes) * soak::Minute;
        wakeAt_ = back;
        StepTo(back);
    }

    // ================================================================ what the user does

    // "休息演示" from the tray menu: a three-second countdown and a three-second break.
    void Demonstration(bool atDue) {
        Trace("asks for a demonstration");
        ++figures_.demonstrations;
        figures_.demonstrationsAtDue += atDue;
        const bool starts = !CountdownOrBreakShowing();
        if (starts) {
            demo_ = Demo::Countdown;
            demoAskedAt_ = Now();
        }
        Act([&] { frmMain->NBreakDemo.Click(); });
        if (starts && !demoCountdown_) {
            Fault("a demonstration that did not start", "");
            demo_ = Demo::None;
        }
    }

    // "立即休息" from the tray menu, answered yes. During a countdown or a break it does nothing.
    void BreakAtOnce() {
        Trace("asks for a break at once");
        if (countdown_.window) ++figures_.breakNowInCountdown;
        if (break_.window) ++figures_.breakNowInBreak;
        if (!CountdownOrBreakShowing()) {
            breakAskedAt_ = Now();
            ++breaksAskedToday_;
        }
        sys_.backend.messageBoxAnswers.push_back(IDYES);
        Act([&] { frmMain->NBreakNow.Click(); });
        sys_.backend.messageBoxAnswers.clear();  // no question when the command does nothing
    }

    bool CountdownOrBreakShowing() const { return countdown_.window || break_.window || demo_ != Demo::None; }

    // The countdown shows, and nothing covers it: now and then the user asks for more minutes,
    // takes the break at once, puts the window away or tries "立即休息".
    void AnswerCountdown() {
        if (!countdown_.window || !frmBreakHint || frmBreakHint->Handle() != countdown_.window) return;
        TfrmBreakHint& hint = *frmBreakHint;
        if (!Uncovered(hint.btnApplyMins)) return;
        if (hint.UpDown1.Enabled() && Chance(0.3)) {
            const int clicks = Uniform(1, 3);
            for (int i = 0; i < clicks; ++i) Act([&] { hint.UpDown1.UserClick(btNext); });
            const int minutes = StrToInt(hint.edtMins.Text());
            const soak::Plan& plan = soak::Plans[planInForce_];
            const int most = std::min(plan.minutesPerRequest, plan.extensionMinutes - countdown_.minutes);
            if (countdown_.requests >= plan.extensionRequests || minutes > most)
                Fault("an extension beyond the plan's limits",
                      std::to_string(minutes) + " minutes offered after " + std::to_string(countdown_.minutes) +
                          " minutes in " + std::to_string(countdown_.requests) + " requests");
            if (minutes == 0) return;
            Act([&] { sys_.Click(hint.btnApplyMins); });
            countdown_.minutes += minutes;
            ++countdown_.requests;
            countdown_.breakAt += static_cast<uint64_t>(minutes) * soak::Minute;
            ++book_.On(DayOf(Now())).extensions;
            ++figures_.extensions;
        } else if (Chance(0.15)) {
            breakAskedAt_ = Now();
            Act([&] { sys_.Click(hint.btnBreak); });
        } else if (Chance(0.1) && hint.btnApplyMins.Caption() == "我知道了") {
            Act([&] { sys_.Click(hint.btnApplyMins); });
        } else if (Chance(0.05)) {
            BreakAtOnce();
        }
    }

    // The user at a break window: sits it out and comes back once it is over; before that now and
    // then gives input or tries "立即休息", or takes the way out the mode offers.
    void AtTheBreakWindow() {
        if (!break_.window || !TWForm || TWForm->Handle() != break_.window || !TWForm->IsWindowVisible()) return;
        TTWForm& w = *TWForm;
        const uint64_t now = Now();
        if (now >= break_.clock.LatestEnd() + soak::Second) {
            // The user comes back: a key, and a click on the window when the key did not close it.
            Act([&] { sys_.KeyPress(VK_SPACE); });
            if (break_.window) {
                const TPoint p = sys_.backend.ScreenPoint(w, 8, w.Height() / 2);
                Act([&] { sys_.Click(p.x, p.y); });
            }
            if (break_.window)
                Fault("a break window that does not close when the user comes back after it",
                      "the break of " + std::to_string(break_.length) + " s opened at " + When(break_.openedAt) +
                          " shows " + w.lblBreakRemainSec.Caption() + " s left");
            return;
        }
        const bool surelyOn = break_.clock.Least(now) > 6;
        Trace("at the break window");
        if (w.imgUrgentExitIcon.Visible() && BreakMode() == 3 && break_.mode == 3)
            Fault("a way out in force mode", "the exit icon shows");
        if (surelyOn && Chance(0.01)) {
            ++figures_.inputInBreak;
            Act([&] { Chance(0.5) ? sys_.KeyPress(VK_RETURN) : sys_.MouseMove(Uniform(0, 1000), Uniform(0, 700)); });
            if (!break_.window || !w.IsWindowVisible())
                Fault("a break window gone on input before the break was over", "");
            return;
        }
        if (surelyOn && Chance(0.005)) {
            BreakAtOnce();
            return;
        }
        if (surelyOn && Chance(0.08)) TakeTheWayOut(w);
    }

    // Free mode: a postponement chosen and the exit icon clicked; remind mode: the same with the sum
    // the window asks for (now and then a wrong one); interfere mode: the exit icon; force mode: a
    // click where the icon would be, which does nothing.
    void TakeTheWayOut(TTWForm& w) {
        const int mode = BreakMode();
        if (mode == 3) {
            ++figures_.forceTries;
            Act([&] { sys_.Click(w.imgUrgentExitIcon); });
            if (!break_.window || !w.IsWindowVisible()) Fault("a way out in force mode", "a click let the user out");
            return;
        }
        if (!w.imgUrgentExitIcon.Visible()) return;
        if (mode == 2) {
            ++figures_.interfereExits;
            Trace("takes the interfere mode's way out");
            const int seconds = frmSetup->scbInterfereIntensity.Position();
            awayAsked_ = {Now(), static_cast<uint64_t>(seconds) * soak::Second, seconds, false};
            Act([&] { sys_.Click(w.imgUrgentExitIcon); });
            return;
        }
        const int item = Chance(0.05) ? 6 : Uniform(1, mode == 1 ? 3 : 5);
        Trace("postpones by item " + std::to_string(item) + " in mode " + std::to_string(mode));
        Act([&] { w.cbbRemindAgainAt.UserSelect(item); });
        bool right = true;
        if (mode == 1) {
            ++figures_.remindExits;
            const std::string question = w.edtExitPsw.Text();
            const size_t colon = question.find("：");
            const size_t plus = question.find(" + ");
            if (colon == std::string::npos || plus == std::string::npos) {
                Fault("no question in remind mode", question);
                return;
            }
            const long long sum = std::stoll(question.substr(colon + 3, plus - colon - 3)) + std::stoll(question.substr(plus + 3));
            right = !Chance(0.15);
            figures_.wrongAnswers += !right;
            Act([&] { sys_.Click(w.edtExitPsw); });
            Act([&] { sys_.Type(std::to_string(right ? sum : sum + 1)); });
        }
        if (right && item == 6) closeAskedAt_ = Now();
        if (right && item < 6) awayAsked_ = {Now(), static_cast<uint64_t>(item) * soak::Minute, item * 10, true};
        Act([&] { sys_.Click(w.imgUrgentExitIcon); });
        if (right && item < 6 && break_.window && !w.IsWindowVisible()) {
            ++figures_.postponements;
            ++book_.On(DayOf(Now())).postponements;
        }
        if (!right && (!break_.window || !w.IsWindowVisible())) Fault("a wrong answer let the user out", "");
    }

    // The settings window from the tray menu: another plan chosen and mostly put in force with
    // "立即生效", another break mode, now and then what may hold a break back (full screen, a call,
    // the list of programs) and the limit; then the window closed.
    void ChangeSettings() {
        ++figures_.settingsChanges;
        Act([&] { frmMain->NSetup.Click(); });
        TfrmSetup& s = *frmSetup;
        s.PageControl1.SetActivePageIndex(PageOf(s.cbxBreakPlanPreSet));
        const int plan = Uniform(0, s.cbxBreakPlanPreSet.ItemCount() - 1);
        Act([&] { s.cbxBreakPlanPreSet.UserSelect(plan); });
        selectedPlan_ = plan;
        Trace("chooses plan " + std::to_string(plan));
        if (Chance(0.7)) {
            Trace("puts it in force");
            // The plan is in force once the window says so.
            const size_t boxes = sys_.backend.messageBoxes.size();
            Act([&] { s.btnApplyBreakPlanNow.Click(); });
            if (sys_.backend.messageBoxes.size() > boxes && sys_.backend.messageBoxes.back().text == "当前设置已正式生效!")
                planInForce_ = plan;
            else
                Fault("\"立即生效\" that did not confirm", "");
        }
        s.PageControl1.SetActivePageIndex(PageOf(s.rbxSelectBreakMode));
        Act([&] { s.rbxSelectBreakMode.UserSelect(Uniform(0, 3)); });
        if (Chance(0.3)) {
            s.PageControl1.SetActivePageIndex(PageOf(s.cbxDelayBreakForFullScreen));
            if (Chance(0.2)) Act([&] { sys_.Click(s.cbxDelayBreakForFullScreen); });
            if (Chance(0.2)) Act([&] { sys_.Click(s.cbxDelayBreakForCall); });
            if (Chance(0.4)) TypeProgramList(s);
            const int clicks = Uniform(1, 10);
            const TUDBtnType way = Chance(0.5) ? btNext : btPrev;
            for (int i = 0; i < clicks; ++i) Act([&] { s.updMaxFullScreenDelay.UserClick(way); });
        }
        Act([&] { sys_.KeyPress(VK_ESCAPE); });
        if (s.IsWindowVisible()) Act([&] { s.Close(); });
    }

    // The user types another list of programs and presses Enter: the box takes it.
    void TypeProgramList(TfrmSetup& s) {
        static const char* const lists[] = {"", "meeting.exe", "Meeting.exe;Recorder.exe", "RECORDER.EXE;slides.exe"};
        if (!Uncovered(s.edtDelayBreakPrograms)) return;
        Act([&] { sys_.Click(s.edtDelayBreakPrograms); });
        programList_ = lists[Uniform(0, 3)];
        ++figures_.programListChanges;
        Trace("names the programs \"" + programList_ + "\"");
        Act([&] { sys_.Type(programList_); });
        Act([&] { sys_.KeyPress(VK_RETURN); });
        if (s.edtDelayBreakPrograms.Text() != programList_ || !s.lblDelayBreakProgramsNote.Caption().empty())
            Fault("a list of programs the settings did not take",
                  "\"" + programList_ + "\" shows as \"" + s.edtDelayBreakPrograms.Text() + "\"");
    }

    void StartPresentation() {
        Trace("starts a presentation");
        ++figures_.presentations;
        ExternalWindow show;
        show.className = "screenClass";
        show.title = "季度报告";
        show.rect = {0, 0, sys_.display.screen.cx, sys_.display.screen.cy};
        show.topMost = true;
        Act([&] { presentation_ = sys_.OpenWindow(show); });
        presentationLeft_ = Uniform(20, 60);
    }

    void EndPresentation() {
        Trace("ends the presentation");
        sys_.CloseWindow(presentation_);
    }

    // A meeting program takes the microphone, and the camera in one call of two; a desktop program
    // or a packaged app.
    void StartCall() {
        ++figures_.calls;
        callProgram_ = Chance(0.6) ? "C:\\Program Files\\Meet\\meet.exe" : "Contoso.Meeting_8wekyb3d8bbwe";
        callCamera_ = Chance(0.5);
        callLeft_ = Uniform(10, 90);
        Trace("starts a call of " + std::to_string(callLeft_) + " minutes");
        UseDevices(true);
    }

    void EndCall() {
        Trace("ends the call");
        callLeft_ = 0;
        UseDevices(false);
    }

    void UseDevices(bool inUse) {
        Act([&] {
            sys_.registry.UseDevice("microphone", callProgram_, inUse);
            if (callCamera_) sys_.registry.UseDevice("webcam", callProgram_, inUse);
        });
    }

    // Another program runs for a while, one the user named in the settings or not.
    void StartOtherProgram() {
        static const char* const programs[] = {"Meeting.exe", "recorder.exe", "Slides.exe", "paint.exe"};
        program_ = programs[Uniform(0, 3)];
        ++figures_.programRuns;
        figures_.namedProgramRuns += NamedProgramNow();
        programLeft_ = Uniform(15, 120);
        Trace("runs " + program_ + " for " + std::to_string(programLeft_) + " minutes");
        Act([&] { sys_.processes.running.push_back(program_); });
    }

    void EndOtherProgram() {
        Trace("ends " + program_);
        programLeft_ = 0;
        Act([&] {
            auto& running = sys_.processes.running;
            running.erase(std::remove_if(running.begin(), running.end(),
                                         [&](const sim::Process& p) { return p.exeFile == program_; }),
                          running.end());
        });
        program_.clear();
    }

    // A call and a program end before lunch and in the evening.
    void EndStretches() {
        if (callLeft_ > 0) EndCall();
        if (programLeft_ > 0) EndOtherProgram();
    }

    // The program that runs is one of the list the user typed.
    bool NamedProgramNow() const {
        if (program_.empty()) return false;
        size_t from = 0;
        while (from <= programList_.size()) {
            const size_t end = std::min(programList_.find(';', from), programList_.size());
            if (UpperCase(programList_.substr(from, end - from)) == UpperCase(program_)) return true;
            from = end + 1;
        }
        return false;
    }

    // A full-screen program has the keyboard.
    bool FullScreenNow() {
        const ExternalWindow* w = sys_.os.External(sys_.backend.Foreground());
        return w && w->visible && w->rect.left <= 0 && w->rect.top <= 0 && w->rect.right >= sys_.display.screen.cx &&
               w->rect.bottom >= sys_.display.screen.cy;
    }

    // ================================================================ the system

    void StartProgram() {
        ++figures_.starts;
        RestartRequested = false;
        app_ = std::make_unique<TApplication>();
        if (!CreateProgramWindows()) {
            Fault("the program did not start", "");
            return;
        }
        Application->Run();
        sys_.backend.Pump();
        model_.ProgramStarted(Now(), soak::Plans[selectedPlan_]);
        planInForce_ = selectedPlan_;
        if (!settingsAtLogOff_.empty() && frmSetup->ConfigText() != settingsAtLogOff_)
            Fault("the settings saved at the log-off read back to other settings", "");
        settingsAtLogOff_.clear();
        Settle();
    }

    // The program ended (a log-off, or the restart after a resume during the countdown): what it
    // had open ends with it.
    void ProgramEnded() {
        model_.ProgramEnded();
        if (break_.window) BookBreakTime(break_.openedAt, Now());
        book_.RunEnded();
        events_.clear();
        countdown_ = {};
        break_ = {};
        postponedUntil_ = UINT64_MAX;
        demo_ = Demo::None;
        demoCountdown_ = demoBreak_ = 0;
        shown_.clear();
        kinds_.clear();
        app_.reset();
    }

    void LogOff() {
        ++figures_.logOffs;
        ProcessUntil(Now());
        CheckWindowsAndLocks();
        settingsAtLogOff_ = frmSetup->ConfigText();
        ending_ = true;
        if (frmMain->Perform(wm::QueryEndSession) != 1) Fault("the program held up a log-off", "");
        frmMain->Perform(wm::EndSession, 1);
        ending_ = false;
        if (Application->FormCount() != 0) Fault("forms left after the log-off", "");
        if (InputHeld()) Fault("a lock outlived the log-off", "");
        if (sys_.files.contents.count(ProgramFolder + "qv10cfg") == 0) Fault("no settings file saved at the log-off", "");
        ProgramEnded();
        CheckDayFile();
    }

    // The user sends the machine to sleep from the start menu; Windows asks, sleeps, resumes.
    bool Suspend(uint64_t ms) {
        if (!app_ || !sys_.PowerBroadcast(PBT_APMQUERYSUSPEND)) return false;  // refused
        ResumeAfter(ms);
        return true;
    }

    // The lid closed for a minute or three.
    void ShortSuspension() {
        if (Suspend(static_cast<uint64_t>(Uniform(60, 200)) * 1000)) pause_ = 0;
    }

    void ResumeAfter(uint64_t ms) {
        ++figures_.suspensions;
        Trace("sleeps " + std::to_string(ms / 1000) + " s");
        const uint32_t before = sys_.os.GetTickCount();
        const uint64_t from = Now();
        sys_.backend.Suspend(ms);
        if (sys_.os.GetTickCount() < before) figures_.tickCountWrapped = true;
        model_.Woke(Now());
        if (break_.window) break_.clock.Slept(from, Now(), break_.fadeIn);
        if (postponedUntil_ != UINT64_MAX) postponedUntil_ = std::max(postponedUntil_, Now());
        if (countdown_.window) countdown_.breakAt = UINT64_MAX;  // the program starts again
        sys_.PowerBroadcast(PBT_APMRESUMESUSPEND);
        Act([&] { sys_.os.UserInput(); });  // the key that woke it
        sys_.backend.Advance(0);
        Settle();
    }

    // ================================================================ time

    uint64_t Now() const { return sys_.time.elapsed; }

    // Time passes up to `to`, in steps that end at each of the model's ticks, so that the model
    // ticks with the world as it is at the program's tick.
    void StepTo(uint64_t to) {
        while (Now() < to) {
            uint64_t next = std::min(to, Now() + 10000);
            if (app_ && model_.TimerRuns() && model_.NextTick() > Now()) next = std::min(next, model_.NextTick());
            const uint32_t before = sys_.os.GetTickCount();
            sys_.backend.Advance(next - Now());
            if (sys_.os.GetTickCount() < before) figures_.tickCountWrapped = true;
            Settle();
        }
    }

    // The model follows what happened up to now; then the system does what the program asked of it.
    void Settle() {
        ProcessUntil(Now());
        if (!app_) return;
        // The program asked the system to sleep (its own stand-by after long idleness): it does,
        // until the user is back, and resumes with the broadcasts of Windows.
        if (sys_.os.CountCalls("SetSystemPowerState") > 0) {
            sys_.os.calls.clear();
            sys_.PowerBroadcast(PBT_APMQUERYSUSPEND);
            ResumeAfter(wakeAt_ > Now() ? wakeAt_ - Now() : 0);
            pause_ = 0;
            return;
        }
        sys_.os.calls.clear();
        if (Application->Terminated()) {
            // A resume during the countdown restarts the program.
            ending_ = true;
            EndProgram();
            ending_ = false;
            const bool restart = RestartRequested;
            ProgramEnded();
            if (restart) StartProgram();
            return;
        }
        CheckLate();
    }

    // Something the user does now; the model learns of the input it gives.
    template <class F>
    void Act(F action) {
        ProcessUntil(Now(), true);
        const uint32_t before = sys_.input.lastTick;
        action();
        if (sys_.input.lastTick != before) model_.Input(Now());
        Settle();
    }

    // The model's ticks and the windows' events up to `to`, in the order of time; a tick at the
    // moment of an event comes first (it opened the countdown). Before the user's input at `to`,
    // a tick that comes after it at that moment (on waking) waits.
    void ProcessUntil(uint64_t to, bool beforeInput = false) {
        for (;;) {
            const bool tick = app_ && model_.TimerRuns() &&
                              (model_.NextTick() < to ||
                               (model_.NextTick() == to && !(beforeInput && model_.TickAfterInput())));
            const uint64_t nextEvent = events_.empty() ? UINT64_MAX : events_.front().at;
            // A tick at the same moment comes first (on waking, every timer comes at once), also
            // one that waits for the input.
            const bool tickFirst = app_ && model_.TimerRuns() && model_.NextTick() <= postponedUntil_;
            if (postponedUntil_ <= to && postponedUntil_ < nextEvent && !tickFirst) {
                PostponedBreakDue();
            } else if (tick && model_.NextTick() <= nextEvent) {
                ModelTick();
            } else if (!events_.empty()) {
                const Event e = events_.front();
                events_.pop_front();
                Handle(e);
            } else {
                return;
            }
        }
    }

    // A postponed break falls due again and has not come back at once: the model says whether it
    // waits; if it must not, the break window's return is checked when it shows.
    void PostponedBreakDue() {
        const uint64_t due = postponedUntil_;
        postponedUntil_ = UINT64_MAX;
        if (!break_.window || !break_.clock.Away() || !model_.ReturnWaits(World(due))) return;
        Trace("the postponed break waits");
        break_.clock.ReturnWaits();
        CountHeldBack(model_.HeldBy());
    }

    // The world as the program finds it when it looks at the moment `at`.
    soak::TickWorld World(uint64_t at) {
        soak::TickWorld world;
        const TfrmSetup& s = *frmSetup;
        world.plan = planInForce_;
        world.frequency = s.cbxFrequencyOfPCOperation.ItemIndex();
        world.demonstration = demo_ != Demo::None;
        world.holdForFullScreen = s.cbxDelayBreakForFullScreen.Checked();
        world.holdForCall = s.cbxDelayBreakForCall.Checked();
        world.holdBackLimit = s.updMaxFullScreenDelay.Position();
        // The program's screen saver, started by the tick after it looked, takes the foreground.
        world.fullScreen = saverShownAt_ == at ? fullScreenUnderSaver_ : FullScreenNow();
        world.call = callLeft_ > 0;
        world.namedProgram = NamedProgramNow();
        return world;
    }

    void CountHeldBack(soak::Hold cause) {
        ++figures_.heldBackMinutes;
        switch (cause) {
            case soak::Hold::FullScreen: ++figures_.heldBackByFullScreen; break;
            case soak::Hold::Call: ++figures_.heldBackByCall; break;
            case soak::Hold::NamedProgram: ++figures_.heldBackByNamedProgram; break;
            default: break;
        }
    }

    void ModelTick() {
        const uint64_t now = model_.NextTick();
        const soak::TickWorld world = World(now);
        const int heldBefore = model_.HeldBack();
        const uint64_t expected = model_.CountdownIfWorking();
        if (model_.Tick(world)) Trace("the countdown is due");
        else if (model_.CountdownIfWorking() != expected + soak::Minute && model_.CountdownIfWorking() != expected)
            Trace("the countdown now due at " + When(model_.CountdownIfWorking()));
        if (model_.HeldBack() > heldBefore) CountHeldBack(model_.HeldBy());
        if (model_.ReturnDue() && break_.window && break_.clock.Away()) {
            Trace("the postponed break comes back");
            break_.clock.ReturnsAt(now);
        }
    }

    // ================================================================ the windows as they come and go

    void WindowEvent(WindowHandle window, const TForm* form, bool visible) {
        if (ending_) return;
        if (form && visible && form->Name() == "frmScrQVRT") {
            saverShownAt_ = Now();
            fullScreenUnderSaver_ = FullScreenNow();
        }
        if (form) kinds_[window] = form->Name() == "frmBreakHint" ? WindowKind::Countdown
                                   : form->Name() == "TWForm"     ? WindowKind::Break
                                                                  : WindowKind::Other;
        const auto known = kinds_.find(window);
        if (known == kinds_.end() || known->second == WindowKind::Other) return;
        const WindowKind kind = known->second;
        if (!form) {
            shown_.erase(window);
            kinds_.erase(known);
            events_.push_back({Now(), window, kind, false, true, false, false});
            return;
        }
        if (visible == (shown_.count(window) != 0)) return;
        bool countdowns = false, breaks = false;
        for (WindowHandle w : shown_) (kinds_[w] == WindowKind::Countdown ? countdowns : breaks) = true;
        if (visible)
            shown_.insert(window);
        else
            shown_.erase(window);
        events_.push_back({Now(), window, kind, visible, false, countdowns, breaks});
    }

    void Handle(const Event& e) {
        Trace(std::string(e.kind == WindowKind::Countdown ? "countdown " : "break window ") +
              (e.visible ? "shows" : e.gone ? "goes" : "hides"));
        if (e.kind == WindowKind::Countdown && e.visible) CountdownShown(e);
        if (e.kind == WindowKind::Countdown && !e.visible) CountdownGone(e);
        if (e.kind == WindowKind::Break && e.visible) BreakShown(e);
        if (e.kind == WindowKind::Break && !e.visible) BreakHidden(e);
        CheckWindowsAndLocks();
    }

    void CountdownShown(const Event& e) {
        if (demo_ == Demo::Countdown && e.at == demoAskedAt_ && !demoCountdown_) {
            demoCountdown_ = e.window;
            return;
        }
        if (e.countdownShowing || e.breakShowing || demo_ != Demo::None)
            Fault("a countdown over a demonstration or a break", "the countdown opened while one showed");
        if (model_.stage() == Stage::CountdownDue) {
            if (e.at < model_.CountdownDueAt()) Fault("a countdown before the break was due", Late(e.at, model_.CountdownDueAt()));
        } else if (model_.stage() == Stage::Working) {
            const uint64_t due = model_.CountdownIfWorking();
            Fault("a countdown before the break was due", due ? Late(e.at, due) : "no cycle runs");
        } else {
            Fault("a countdown during a countdown or a break", "");
        }
        model_.CountdownOpened();
        countdown_ = {e.window, e.at, e.at + 61 * soak::Second, 0, 0};
        ++book_.On(DayOf(e.at)).due;
        ++breaksAskedToday_;
    }

    void CountdownGone(const Event& e) {
        if (e.window == demoCountdown_) {
            demoCountdown_ = 0;
            if (demo_ == Demo::Countdown) Fault("a demonstration without its break window", "");
            if (demo_ == Demo::Countdown) demo_ = Demo::None;
            return;
        }
        if (e.window != countdown_.window) return;
        countdown_ = {};
        if (model_.stage() == Stage::Countdown) Fault("a countdown that ended without a break window", "");
    }

    void BreakShown(const Event& e) {
        if (break_.window == e.window && break_.clock.Away()) {
            if (e.at + soak::Second < break_.clock.EarliestBack() || e.at > break_.clock.BackAt() + 2 * soak::Second)
                Fault("a break window back at the wrong time", Late(e.at, break_.clock.BackAt()));
            postponedUntil_ = UINT64_MAX;
            break_.clock.ComeBack(e.at);
            CheckShades();
            return;
        }
        if (demo_ == Demo::Countdown && demoCountdown_ && !demoBreak_) {
            demo_ = Demo::Break;
            demoBreak_ = e.window;
            demoBreakAt_ = e.at;
            return;
        }
        if (e.breakShowing) Fault("a break window over a break window", "");
        bool scheduled = false;
        if (countdown_.window && e.at == breakAskedAt_) {
            // "马上休息" in the countdown.
        } else if (countdown_.window) {
            scheduled = true;
            const uint64_t slack = 2 * soak::Second * static_cast<uint64_t>(1 + countdown_.requests);
            if (e.at + slack < countdown_.breakAt)
                Fault("a break window before its countdown ran out", Late(e.at, countdown_.breakAt));
            else if (e.at > countdown_.breakAt + slack)
                Fault("a break window after its countdown ran out", Late(e.at, countdown_.breakAt));
        } else if ((model_.stage() == Stage::Working || model_.stage() == Stage::CountdownDue) && e.at == breakAskedAt_) {
            // "立即休息".
        } else {
            Fault("a break window nobody asked for", model_.stage() == Stage::Break ? "over a break" : "");
        }
        const soak::Plan& plan = soak::Plans[planInForce_];
        break_.window = e.window;
        break_.openedAt = e.at;
        break_.length = plan.breakMinutes * 60 + plan.secondsPerExtensionMinute * countdown_.minutes;
        break_.fadeIn = FadeInAtMost();
        break_.mode = BreakMode();
        break_.clock.Open(e.at, break_.length, break_.fadeIn);
        model_.BreakOpened(e.at);
        book_.On(DayOf(e.at)).scheduled += scheduled;
        book_.On(DayOf(e.at)).manual += !scheduled;
        (scheduled ? figures_.scheduledBreaks : figures_.manualBreaks)++;
        CheckShades();
    }

    void BreakHidden(const Event& e) {
        if (e.window == demoBreak_) {
            if (e.at > demoBreakAt_ + FadeInAtMost() + 6 * soak::Second)
                Fault("a demonstration break that lasted too long", Late(e.at, demoBreakAt_ + 4 * soak::Second));
            demoBreak_ = 0;
            demo_ = Demo::None;
            return;
        }
        if (e.window != break_.window) return;
        if (!e.gone) {
            if (e.at == closeAskedAt_) return;  // "不再提醒": it hides, then goes
            if (awayAsked_.at != e.at) Fault("a break window that went away by itself", "");
            break_.clock.GoAway(e.at, awayAsked_.ms, awayAsked_.seconds);
            if (awayAsked_.postponed) postponedUntil_ = break_.clock.BackAt();
            return;
        }
        if (e.at != closeAskedAt_ && e.at + 2 * soak::Second < break_.clock.EarliestEnd())
            Fault("a break that ended before its time", Late(e.at, break_.clock.EarliestEnd()));
        BookBreakTime(break_.openedAt, e.at);
        ++breaksClosedToday_;
        break_ = {};
        postponedUntil_ = UINT64_MAX;
        planInForce_ = selectedPlan_;
        model_.BreakClosed(e.at, soak::Plans[planInForce_]);
    }

    // The countdown or break window the model expects has not come.
    void CheckLate() {
        if (model_.stage() == Stage::CountdownDue && !countdown_.window && Now() > model_.CountdownDueAt() + soak::Second &&
            !lateCountdownSeen_) {
            Fault("no countdown when the break fell due", "due at " + When(model_.CountdownDueAt()));
            lateCountdownSeen_ = true;
        }
        if (model_.stage() != Stage::CountdownDue) lateCountdownSeen_ = false;
        if (countdown_.window && countdown_.breakAt != UINT64_MAX &&
            Now() > countdown_.breakAt + 2 * soak::Second * static_cast<uint64_t>(1 + countdown_.requests)) {
            Fault("a break window after its countdown ran out", "none yet, due at " + When(countdown_.breakAt));
            countdown_.breakAt = UINT64_MAX;
        }
    }

    // Every other monitor is shaded while the break window shows.
    void CheckShades() {
        if (!TWForm || !TWForm->IsWindowVisible()) return;
        for (const HeadlessOs::Monitor& m : sys_.os.Monitors()) {
            if (m.primary) continue;
            bool shaded = false;
            for (int i = 0; i < Application->FormCount(); ++i) {
                const TForm* f = Application->Forms(i);
                shaded |= f->Name() == "frmBreakShade" && f->IsWindowVisible() && f->Left() == m.rect.left &&
                          f->Top() == m.rect.top && f->Width() == m.rect.Width() && f->Height() == m.rect.Height();
            }
            if (!shaded) Fault("a monitor left uncovered during a break", "");
        }
    }

    // A lock of the break window holds: the keys, the mouse or the cursor.
    bool InputHeld() const { return sys_.input.KeysHeld() || sys_.input.MouseHeld() || sys_.input.cursorCount < 0; }

    void CheckWindowsAndLocks() {
        if (!app_) return;
        if (InputHeld() && !break_.window)
            Fault("a lock held without a break window", "");
        if (break_.window && InputHeld() && break_.clock.Most(Now()) == 0)
            Fault("a lock held after the break ended", "");
        figures_.mostForms = std::max(figures_.mostForms, static_cast<size_t>(Application->FormCount()));
        figures_.mostTimers = std::max(figures_.mostTimers, sys_.backend.TimerCount());
        figures_.largestHistory = std::max(figures_.largestHistory, HistoryEvents());
    }

    // ================================================================ the day file

    int32_t DayOf(uint64_t at) const {
        return static_cast<int32_t>(std::floor(sys_.time.startTime + static_cast<double>(at) / 86400000.0));
    }
    void BookBreakTime(uint64_t from, uint64_t to) {
        while (from < to) {
            const int32_t day = DayOf(from);
            const double midnight = (static_cast<double>(day) + 1 - sys_.time.startTime) * 86400000.0;
            const uint64_t end = std::min<uint64_t>(to, static_cast<uint64_t>(std::llround(midnight)));
            book_.BreakTime(day, end - from);
            from = end;
        }
    }

    // The day file holds the model's totals of every day so far.
    void CheckDayFile() {
        const auto file = sys_.files.contents.find(ProgramFolder + DayFileName);
        if (file == sys_.files.contents.end()) {
            Fault("no day file", "");
            return;
        }
        std::map<int32_t, DayTotals> saved;
        for (const DayRecord& r : ParseDayFile(file->second)) saved[r.Day] = r.Totals;
        for (const auto& [day, c] : book_.Days()) {
            const DayTotals& t = saved[day];
            const bool counts = t.BreaksDue == c.due && t.ScheduledBreaks == c.scheduled && t.ManualBreaks == c.manual &&
                                t.Extensions == c.extensions && t.Postponements == c.postponements;
            const bool minutes = t.BreakMinutes + 2 >= c.breakMinutes && t.BreakMinutes <= c.breakMinutes + 2;
            if (!counts || !minutes)
                Fault("a day file that differs from the day",
                      DayText(day) + ": due, scheduled, at once, extensions, postponements, break minutes " +
                          Counts({t.BreaksDue, t.ScheduledBreaks, t.ManualBreaks, t.Extensions, t.Postponements, t.BreakMinutes}) +
                          " instead of " +
                          Counts({c.due, c.scheduled, c.manual, c.extensions, c.postponements, c.breakMinutes}));
        }
    }

    static std::string Counts(std::initializer_list<uint32_t> values) {
        std::string text;
        for (uint32_t v : values) {
            if (!text.empty()) text += ' ';
            text += std::to_string(v);
        }
        return text;
    }

    // ================================================================ helpers

    int BreakMode() const { return frmSetup->rbxSelectBreakMode.ItemIndex(); }

    // No other window covers the middle of a control the user means to click: the program's own
    // screen saver may, as the soak's input (not given to any window) never ends it.
    bool Uncovered(const TControl& control) const {
        const TPoint middle = sys_.backend.ScreenPoint(control, control.Width() / 2, control.Height() / 2);
        return sys_.backend.WindowAt(middle) == control.Form()->Handle();
    }

    // The longest the fade-in can take with the settings: its steps, each at most the speed's
    // interval and the wave's strength.
    uint64_t FadeInAtMost() const {
        const TfrmSetup& s = *frmSetup;
        const int step = std::max(1, 37 - s.UpdFadeInStep.Position());
        const int steps = s.updTransparency.Position() / step + 2;
        const int interval = 151 - s.updFadeInSpeed.Position() + (s.cbxUseMoiseEffect.Checked() ? s.updMoiseStrenth.Position() : 0);
        return static_cast<uint64_t>(steps) * static_cast<uint64_t>(interval) + soak::Second;
    }

    size_t HistoryEvents() const {
        if (!app_ || !frmMain) return 0;
        size_t n = 0;
        for (const ActivityCycle& c : frmMain->History) n += c.size();
        return n;
    }

    static int PageOf(const TControl& control) {
        const TControl* c = &control;
        while (c && !dynamic_cast<const TTabSheet*>(c)) c = c->Parent();
        return c ? static_cast<const TTabSheet*>(c)->PageIndex() : 0;
    }

    bool Chance(double p) { return std::bernoulli_distribution(p)(random_); }
    int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    double Uniform01() { return std::uniform_real_distribution<double>(0, 1)(random_); }

    std::string When(uint64_t at) const {
        const auto t = DecodeDateTime(sys_.time.startTime + static_cast<double>(at) / 86400000.0);
        char text[40];
        std::snprintf(text, sizeof text, "day %d %02d:%02d:%02d", DayOf(at) - DayOf(0), t.hour, t.minute, t.second);
        return text;
    }
    static std::string Late(uint64_t at, uint64_t due) {
        const double seconds = (static_cast<double>(at) - static_cast<double>(due)) / 1000.0;
        char text[64];
        std::snprintf(text, sizeof text, "%+.0f s against the model", seconds);
        return text;
    }

    // QV_SOAK_TRACE=1 prints what the windows do and what the model expects.
    void Trace(const std::string& what) const {
        static const bool on = std::getenv("QV_SOAK_TRACE") != nullptr;
        if (!on) return;
        std::string clock;
        if (break_.window)
            clock = " [break " + std::to_string(break_.clock.Least(Now())) + ".." + std::to_string(break_.clock.Most(Now())) +
                    " s left" + (TWForm ? ", shows " + TWForm->lblBreakRemainSec.Caption() : "") + "]";
        std::fprintf(stderr, "%s %s%s\n", When(Now()).c_str(), what.c_str(), clock.c_str());
    }

    void Fault(const std::string& kind, const std::string& what) {
        auto [it, first] = faultCounts_.try_emplace(kind, 0);
        ++it->second;
        if (first) {
            if (faultOrder_.empty())
                figures_.secondsToFirstFault =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
            faultOrder_.push_back({kind, When(Now()) + (what.empty() ? "" : ": " + what)});
        }
        figures_.faults.clear();
        for (const auto& [k, first] : faultOrder_)
            figures_.faults.push_back(k + " (" + std::to_string(faultCounts_[k]) + " times; first " + first + ")");
    }

    HeadlessSystem sys_;
    std::unique_ptr<TApplication> app_;
    std::mt19937 random_;
    std::chrono::steady_clock::time_point started_;
    SoakFigures figures_;
    int day_ = 0;
    int pause_ = 0;
    uint64_t wakeAt_ = 0;  // when the user is back at the desk
    int presentationAt_ = -1, presentationLeft_ = 0;
    WindowHandle presentation_ = 0;
    std::set<int> callsAt_;  // the minutes of the day at which a call starts
    int callLeft_ = 0;       // minutes of the call on now
    std::string callProgram_;
    bool callCamera_ = false;
    int programAt_ = -1, programLeft_ = 0;  // a program runs for a while
    std::string program_;
    std::string programList_;  // the programs the user named in the settings, as typed
    uint64_t saverShownAt_ = UINT64_MAX;  // the program's screen saver showed then, over a full-screen
    bool fullScreenUnderSaver_ = false;   // program or not
    std::string settingsAtLogOff_;
    bool ending_ = false;  // the program is ending: its windows go with it

    // The model, and what it follows of the windows.
    soak::CycleModel model_;
    soak::DayBook book_;
    int selectedPlan_ = 2, planInForce_ = 2;
    std::deque<Event> events_;
    std::map<WindowHandle, WindowKind> kinds_;
    std::set<WindowHandle> shown_;  // the countdown and break windows that show
    Countdown countdown_;
    Break break_;
    Demo demo_ = Demo::None;
    uint64_t demoAskedAt_ = UINT64_MAX, demoBreakAt_ = 0;
    WindowHandle demoCountdown_ = 0, demoBreak_ = 0;
    uint64_t breakAskedAt_ = UINT64_MAX, closeAskedAt_ = UINT64_MAX;
    struct {
        uint64_t at = UINT64_MAX, ms = 0;
        int seconds = 0;
        bool postponed = false;  // a postponement, not the interfere mode's way out
    } awayAsked_;
    uint64_t postponedUntil_ = UINT64_MAX;  // a postponed break falls due again then
    bool lateCountdownSeen_ = false;
    int breaksClosedToday_ = 0, breaksAskedToday_ = 0;
    std::map<std::string, int> faultCounts_;
    std::vector<std::pair<std::string, std::string>> faultOrder_;
};
