// Weeks of a user's life with the program, in virtual time on the headless system, from a seed:
// working hours with input, short pauses, meetings, lunch and evenings away, weekends, suspensions
// and resumes, log-offs and new starts, presentations in another program, demonstrations and
// "立即休息" at random, settings changed in the settings window, breaks postponed and extended.
// After every step the program's state is checked; what breaks a rule is kept as a text.
// Used by the short soak of the unit tests and by the benchmark bench_soak_sixty_days.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/Program.h"
#include "app/unitFrmMain.h"
#include "backend/headless/Headless.h"
#include "breakscreen/Transparent_Window.h"
#include "countdown/uniBreakHint.h"
#include "settings/uniSetup.h"
#include "toolkit/SysUtils.h"

struct SoakFigures {
    int days = 0;
    int scheduledBreaks = 0, manualBreaks = 0, demonstrations = 0, extensions = 0, postponements = 0;
    int suspensions = 0, logOffs = 0, starts = 0, settingsChanges = 0, presentations = 0;
    bool tickCountWrapped = false;
    size_t events = 0;                  // events recorded by all runs of the program together
    size_t largestHistory = 0;          // most events the history held at once
    size_t mostForms = 0, mostTimers = 0;
    std::vector<size_t> historyAtDayEnd;  // events in the history at the end of each day
    std::vector<std::string> faults;    // the rules broken, with the virtual day and time
};

class SoakLife {
public:
    // startTick: the tick count when the machine starts (the wrap lies ahead by 2^32 − startTick ms).
    SoakLife(uint32_t seed, uint32_t startTick) : random_(seed) {
        sys_.time.startTick = startTick;
        sys_.input.lastTick = startTick;
        StartProgram();
    }
    ~SoakLife() {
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
        return figures_;
    }

    HeadlessSystem& System() { return sys_; }

private:
    // From 9:00 to 9:00 the next day.
    void WorkingDay() {
        if (!app_) StartProgram();
        if (Chance(0.2)) ChangeSettings();
        const int presentationAt = Chance(0.25) ? Uniform(0, 400) : -1;
        for (int minute = 0; minute < 180; ++minute) WorkingMinute(minute == presentationAt);
        Away(60);  // lunch
        for (int minute = 180; minute < 450; ++minute) WorkingMinute(minute == presentationAt);
        EndOfDay();
    }

    // Evening and night: the user logs off, sends the machine to sleep or just leaves.
    void EndOfDay() {
        const int night = 24 * 60 - 510;
        const double choice = Uniform01();
        if (choice < 0.3) LogOff();
        else if (choice < 0.6 && Suspend(static_cast<uint64_t>(night) * 60000)) return;
        Away(night);
    }

    // One minute at the desk.
    void WorkingMinute(bool presentationStarts) {
        if (!app_) StartProgram();
        if (presentationStarts) StartPresentation();
        if (presentationLeft_ > 0 && --presentationLeft_ == 0) EndPresentation();
        if (pause_ == 0 && Chance(0.03)) pause_ = Uniform(1, 4);
        if (pause_ == 0 && Chance(0.004)) pause_ = Uniform(8, 40);  // a meeting, a talk
        const bool atDesk = pause_ == 0;
        wakeAt_ = sys_.time.elapsed + static_cast<uint64_t>(pause_ + 1) * 60000;
        if (pause_ > 0) --pause_;
        // At the desk the user types and moves the mouse a few times a minute; once a minute
        // may do something more.
        const int doesMoreAt = Uniform(0, 3);
        for (int quarter = 0; quarter < 4; ++quarter) {
            const int second = Uniform(1, 14);
            Step(static_cast<uint64_t>(second) * 1000);
            if (atDesk && app_ && !BreakShowing()) sys_.os.UserInput();
            if (atDesk && app_ && quarter == doesMoreAt) {
                if (!frmMain->CountdownOrBreakShowing()) ++workedInCycle_;
                if (Chance(0.002)) Demonstration();
                if (Chance(0.002)) BreakAtOnce();
                if (Chance(0.005)) ShortSuspension();
                AnswerCountdown();
                ComeBackFromBreak();
            }
            Step(static_cast<uint64_t>(15 - second) * 1000);
        }
    }

    // The user is away: no input, the program's idle actions run, the machine may go to sleep.
    void Away(int minutes) {
        const uint64_t back = sys_.time.elapsed + static_cast<uint64_t>(minutes) * 60000;
        wakeAt_ = back;
        while (sys_.time.elapsed < back) {
            Step(std::min<uint64_t>(60000, back - sys_.time.elapsed));
            ComeBackFromBreakIfOver();
        }
    }

    // Time passes in steps short enough to see the break window's seconds.
    void Step(uint64_t ms) {
        while (ms > 0) {
            const uint64_t step = std::min<uint64_t>(ms, 10000);
            const uint32_t before = sys_.os.GetTickCount();
            sys_.backend.Advance(step);
            ms -= step;
            if (sys_.os.GetTickCount() < before) figures_.tickCountWrapped = true;
            AfterStep();
        }
    }

    void AfterStep() {
        if (!app_) return;
        // The program asked the system to sleep (its own stand-by after long idleness): it does,
        // until the user is back, and resumes with the broadcasts of Windows.
        if (sys_.os.CountCalls("SetSystemPowerState") > 0) {
            sys_.os.calls.clear();
            sys_.PowerBroadcast(PBT_APMQUERYSUSPEND);
            ResumeAfter(wakeAt_ > sys_.time.elapsed ? wakeAt_ - sys_.time.elapsed : 0);
            pause_ = 0;
            if (!app_) return;
        }
        sys_.os.calls.clear();
        if (Application->Terminated()) {
            // A resume during the countdown restarts the program.
            EndProgram();
            app_.reset();
            if (RestartRequested) StartProgram();
            return;
        }
        Check();
    }

    // ---- what the user does

    void Demonstration() {
        ++figures_.demonstrations;
        frmMain->NBreakDemo.Click();
    }

    void BreakAtOnce() {
        if (frmMain->CountdownOrBreakShowing()) return;
        sys_.backend.messageBoxAnswers.push_back(IDYES);
        frmMain->NBreakNow.Click();
    }

    // The countdown shows: now and then the user asks for more minutes, or takes the break at once.
    void AnswerCountdown() {
        if (!frmBreakHint || frmMain->DemoHintMode) return;
        TfrmBreakHint& hint = *frmBreakHint;
        if (hint.UpDown1.Enabled() && Chance(0.3)) {
            hint.UpDown1.UserClick(btNext);
            sys_.Click(hint.btnApplyMins);
            ++figures_.extensions;
        } else if (Chance(0.2)) {
            sys_.Click(hint.btnBreak);
        }
    }

    // The user sits out the break and comes back when it is over; in free mode now and then
    // postpones it.
    void ComeBackFromBreak() {
        if (!TWForm || frmMain->DemoBreakMode) return;
        if (TWForm->imgUrgentExitIcon.Visible() && TWForm->cbbRemindAgainAt.Visible() &&
            frmSetup->rbxSelectBreakMode.ItemIndex() == 0 && Chance(0.1)) {
            TWForm->cbbRemindAgainAt.UserSelect(Uniform(1, 3));
            sys_.Click(TWForm->imgUrgentExitIcon);
            ++figures_.postponements;
            return;
        }
        ComeBackFromBreakIfOver();
    }

    void ComeBackFromBreakIfOver() {
        if (!app_ || !TWForm || !TWForm->IsWindowVisible() || TWForm->Remaining() != 0 || frmMain->DemoBreakMode)
            return;
        sys_.KeyPress(VK_SPACE);
    }

    // The settings window from the tray menu: another plan put in force with "立即生效", another
    // break mode, then the window closed.
    void ChangeSettings() {
        Check();  // the cycle running now, under the plan it started with
        ++figures_.settingsChanges;
        frmMain->NSetup.Click();
        TfrmSetup& s = *frmSetup;
        s.PageControl1.SetActivePageIndex(PageOf(s.cbxBreakPlanPreSet));
        s.cbxBreakPlanPreSet.UserSelect(Uniform(0, s.cbxBreakPlanPreSet.ItemCount() - 1));
        sys_.Click(s.btnApplyBreakPlanNow);
        s.PageControl1.SetActivePageIndex(PageOf(s.rbxSelectBreakMode));
        s.rbxSelectBreakMode.UserSelect(Uniform(0, 3));
        sys_.KeyPress(VK_ESCAPE);
        if (s.IsWindowVisible()) s.Close();
    }

    void StartPresentation() {
        ++figures_.presentations;
        ExternalWindow show;
        show.className = "screenClass";
        show.title = "季度报告";
        show.rect = {0, 0, sys_.display.screen.cx, sys_.display.screen.cy};
        show.topMost = true;
        presentation_ = sys_.OpenWindow(show);
        presentationLeft_ = Uniform(20, 60);
    }

    void EndPresentation() {
        if (ExternalWindow* show = sys_.os.External(presentation_)) show->visible = false;
    }

    // ---- the system

    void StartProgram() {
        ++figures_.starts;
        RestartRequested = false;
        app_ = std::make_unique<TApplication>();
        if (!CreateProgramWindows()) {
            Fault("the program did not start");
            return;
        }
        Application->Run();
        sys_.backend.Pump();
        if (!settingsAtLogOff_.empty() && frmSetup->ConfigText() != settingsAtLogOff_)
            Fault("the settings saved at the log-off read back to other settings");
        settingsAtLogOff_.clear();
    }

    void LogOff() {
        ++figures_.logOffs;
        Check();
        settingsAtLogOff_ = frmSetup->ConfigText();
        if (frmMain->Perform(wm::QueryEndSession) != 1) Fault("the program held up a log-off");
        frmMain->Perform(wm::EndSession, 1);
        if (Application->FormCount() != 0) Fault("forms left after the log-off");
        if (sys_.input.blocked || sys_.input.cursorCount < 0) Fault("a lock outlived the log-off");
        if (sys_.files.contents.count(ProgramFolder + "qv10cfg") == 0) Fault("no settings file saved at the log-off");
        app_.reset();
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
        const uint32_t before = sys_.os.GetTickCount();
        sys_.backend.Suspend(ms);
        if (sys_.os.GetTickCount() < before) figures_.tickCountWrapped = true;
        sys_.PowerBroadcast(PBT_APMRESUMESUSPEND);
        sys_.os.UserInput();  // the key that woke it
        sys_.backend.Advance(0);
        AfterStep();
    }

    // ---- the checks

    void Check() {
        int countdowns = 0, breakWindows = 0;
        for (int i = 0; i < Application->FormCount(); ++i) {
            countdowns += Application->Forms(i)->Name() == "frmBreakHint";
            breakWindows += Application->Forms(i)->Name() == "TWForm";
        }
        if (countdowns > 1 || breakWindows > 1) Fault("more than one countdown or break window");
        if (TWForm) CheckBreakWindow(*TWForm);
        else if (sys_.input.blocked || sys_.input.cursorCount < 0) Fault("a lock held without a break window");
        if (!sys_.input.blocked && sys_.input.cursorCount >= 0) lockedSince_ = 0;
        CheckCycles();
        CheckBreakIsDue();
        figures_.mostForms = std::max(figures_.mostForms, static_cast<size_t>(Application->FormCount()));
        figures_.mostTimers = std::max(figures_.mostTimers, sys_.backend.TimerCount());
        figures_.largestHistory = std::max(figures_.largestHistory, HistoryEvents());
    }

    void CheckBreakWindow(const TTWForm& w) {
        const bool counting = w.TrackingTimer.Enabled() || w.CreateAnimateTimer.Enabled();
        const bool postponed = !w.IsWindowVisible() && w.InterfereControlTimer.Enabled();
        const bool over = w.IsWindowVisible() && w.Remaining() == 0;
        if (!counting && !postponed && !over) Fault("a break window without its countdown or a way out");
        if (sys_.input.blocked || sys_.input.cursorCount < 0) {
            if (w.Remaining() == 0) Fault("a lock held after the break ended");
            const uint32_t now = sys_.os.GetTickCount();
            if (lockedSince_ == 0) lockedSince_ = now;
            const BreakPlan& plan = frmSetup->PlanInForce();
            const uint32_t longest = (plan.BreakMins * 60u + plan.CanApplyMaxMins * plan.AddBreak4ExtTime_SECperMIN + 20u) * 1000u;
            if (now - lockedSince_ > longest) Fault("a lock held longer than the break");
        }
    }

    // Every cycle that ended in a break holds the break's event, and a scheduled break the
    // countdown before it.
    void CheckCycles() {
        const auto& history = frmMain->History;
        for (size_t c = checkedCycles_; c + 1 < history.size(); ++c) {
            const int breakAt = FindLastEvent(history[c], ActivityKind::AnyBreak);
            if (breakAt < 0) {
                Fault("a cycle ended without the event of its break");
                continue;
            }
            const ActivityEvent& b = history[c][static_cast<size_t>(breakAt)];
            if (b.Kind == ActivityKind::ScheduledBreak && FindLastEvent(history[c], ActivityKind::Countdown) < 0)
                Fault("a scheduled break without its countdown");
            if (b.Kind == ActivityKind::ScheduledBreak) ++figures_.scheduledBreaks;
            else ++figures_.manualBreaks;
        }
        checkedCycles_ = history.empty() ? 0 : history.size() - 1;
    }

    // A cycle is never longer than the plan in force when it started, never runs past its end,
    // and the countdown opens no later than the plan's cycle plus the idle credits and the
    // full-screen programs that hold it back (the minutes a demonstration or an absence holds it
    // back are not counted as worked).
    void CheckBreakIsDue() {
        const TfrmMain& m = *frmMain;
        const int cap = frmSetup->PlanInForce().BreakInterval - 1;
        const ActivityCycle& events = m.History.back();
        const int key = figures_.starts * 256 + m.CycleNumber;
        if (key != cycleKey_) {
            // The rest of the cycle that ended, when it ended in this run of the program.
            if (key / 256 == cycleKey_ / 256 && m.History.size() >= 2)
                figures_.events += m.History[m.History.size() - 2].size() - eventsSeen_;
            cycleKey_ = key;
            eventsSeen_ = 0;
            ResetWorked();
        }
        for (; eventsSeen_ < events.size(); ++eventsSeen_) {
            const ActivityEvent& e = events[eventsSeen_];
            if (e.Kind == ActivityKind::IdleReset || e.Kind == ActivityKind::CreditReset ||
                e.Kind == ActivityKind::Countdown || e.Kind == ActivityKind::ManualBreak)
                ResetWorked();
            if (e.Kind == ActivityKind::IdleCredit) credits_ += e.Value;
            ++figures_.events;
        }
        // The plan of the cycle's start holds, also when "立即生效" shortens it meanwhile.
        if (cycleCap_ < 0) cycleCap_ = cap;
        if (m.BreakStage != CycleStage::Working || m.DemoHintMode || m.DemoBreakMode) return;
        if (m.CycleMinutes == 0 || m.CycleMinutes > cycleCap_)
            Fault("a cycle of " + std::to_string(m.CycleMinutes) + " minutes");
        if (m.WorkedMinutes > m.CycleMinutes) Fault("the cycle ran past its end without a break");
        int heldBack = 0;  // minutes a full-screen program held the due break back
        for (size_t i = resetFrom_; i < events.size(); ++i)
            if (events[i].Kind == ActivityKind::FullScreenHoldBack) heldBack += events[i].Value;
        if (workedInCycle_ > cycleCap_ + credits_ + heldBack + 2 && !lateReported_) {
            Fault("no countdown after " + std::to_string(workedInCycle_) + " minutes worked in a cycle of " +
                  std::to_string(cycleCap_) + " with " + std::to_string(credits_) + " minutes of credit");
            lateReported_ = true;
        }
    }

    void ResetWorked() {
        workedInCycle_ = credits_ = 0;
        resetFrom_ = eventsSeen_;
        cycleCap_ = -1;
        lateReported_ = false;
    }

    // ---- helpers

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

    bool BreakShowing() const { return TWForm && TWForm->IsWindowVisible() && !frmMain->DemoBreakMode; }
    bool Chance(double p) { return std::bernoulli_distribution(p)(random_); }
    int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    double Uniform01() { return std::uniform_real_distribution<double>(0, 1)(random_); }

    void Fault(const std::string& what) {
        const auto t = DecodeDateTime(sys_.os.Now());
        figures_.faults.push_back("day " + std::to_string(day_) + " " + std::to_string(t.hour) + ":" +
                                  std::to_string(t.minute) + ": " + what);
    }

    HeadlessSystem sys_;
    std::unique_ptr<TApplication> app_;
    std::mt19937 random_;
    SoakFigures figures_;
    int day_ = 0;
    int pause_ = 0;
    uint64_t wakeAt_ = 0;  // when the user is back at the desk
    int presentationLeft_ = 0;
    WindowHandle presentation_ = 0;
    uint32_t lockedSince_ = 0;
    // The cycle as the checks follow it.
    int cycleCap_ = -1;
    int cycleKey_ = -1;
    size_t eventsSeen_ = 0;
    int workedInCycle_ = 0, credits_ = 0;
    size_t resetFrom_ = 0;  // the cycle's event at which the count of worked minutes began
    bool lateReported_ = false;
    size_t checkedCycles_ = 0;
    std::string settingsAtLogOff_;
};
