// The main window: welcome picture, tray icon and menu, the break scheduler and the activity history.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/ActivityHistory.h"
#include "stats/DayRecords.h"
#include "toolkit/Forms.h"
#include "toolkit/Os.h"

// ---------------------------------------------------------------- scheduler state of the process

extern uint32_t LastInputSeen;        // last-input time seen at the previous check
extern uint32_t LastActiveCheckTick;  // tick of the last active tick or timer restart
extern uint16_t LastCompensation;     // idle credit last computed; 999 after an ordinary cycle start
extern bool CompensationJustApplied;  // the next cycle start follows an idle credit
extern bool SelfInitiatedPowerAction;
// Set by the exit command's restart choice: start the program again once its windows are gone.
extern bool RestartRequested;

// ---------------------------------------------------------------- scheduler states

// Where the break cycle stands (the main window's BreakStage).
enum class CycleStage : uint8_t { Working, CountdownOpen, BreakOpen };

// What a notice window opened now shows (the main window's NoticeReason).
enum class NoticeKind : uint8_t { NextBreak, MinutesLeft, Chime, OneShotReminder1, OneShotReminder2 };

// The window BreakNow opens.
enum class BreakNowWindow : uint8_t { Break, Countdown };

// ---------------------------------------------------------------- the window

class TfrmMain : public TForm {
public:
    TfrmMain();

    TImage Image1{this, "Image1"};
    TPopupMenu PopupMenu1{"PopupMenu1"};
    TMenuItem NAboutHelp{&PopupMenu1.Root(), "NAboutHelp", "关于帮助..."};
    TMenuItem N7{&PopupMenu1.Root(), "N7", "-"};
    TMenuItem N2{&PopupMenu1.Root(), "N2", "健康链接"};
    TMenuItem NShowWeather{&N2, "NShowWeather", "天气预报"};
    TMenuItem NHealthTuition{&N2, "NHealthTuition", "健康教程"};
    TMenuItem NPCBaoJian{&N2, "NPCBaoJian", "电脑保健"};
    TMenuItem NMyWeb{&N2, "NMyWeb", "Quorvel网站"};
    TMenuItem NQuickLaunch{&PopupMenu1.Root(), "NQuickLaunch", "快速启动"};
    TMenuItem NCalendar{&NQuickLaunch, "NCalendar", "万年历查询"};
    TMenuItem NOpenNotePad{&NQuickLaunch, "NOpenNotePad", "打开记事本"};
    TMenuItem NOpenCalculator{&NQuickLaunch, "NOpenCalculator", "打开计算器"};
    TMenuItem N5{&NQuickLaunch, "N5", "查看快捷键"};
    TMenuItem N3{&PopupMenu1.Root(), "N3", "屏幕美化"};
    TMenuItem NDesktopDeco{&N3, "NDesktopDeco", "桌面状态"};
    TMenuItem NShowSOT{&N3, "NShowSOT", "银屏倩影"};
    TMenuItem NSetupMeiHua{&N3, "NSetupMeiHua", "设 置..."};
    TMenuItem N1{&PopupMenu1.Root(), "N1", "电源管理"};
    TMenuItem NLetStandBy{&N1, "NLetStandBy", "立即系统待机"};
    TMenuItem NLetSleep{&N1, "NLetSleep", "立即系统休眠"};
    TMenuItem NSysShutdownInterface{&N1, "NSysShutdownInterface", "系统关机介面"};
    TMenuItem NSetupPower{&N1, "NSetupPower", "设 置..."};
    TMenuItem NScreenSaver{&PopupMenu1.Root(), "NScreenSaver", "屏幕保护"};
    TMenuItem NDisableSelfSCR{&NScreenSaver, "NDisableSelfSCR", "已启用,点击禁用"};
    TMenuItem NLaunchSelfSCR{&NScreenSaver, "NLaunchSelfSCR", "立即启动"};
    TMenuItem NSetupSCR{&NScreenSaver, "NSetupSCR", "设 置..."};
    TMenuItem NBreakDemo{&PopupMenu1.Root(), "NBreakDemo", "休息演示"};
    TMenuItem NBreakNow{&PopupMenu1.Root(), "NBreakNow", "立即休息"};
    TMenuItem N6{&PopupMenu1.Root(), "N6", "-"};
    TMenuItem NHintSmallWindow{&PopupMenu1.Root(), "NHintSmallWindow", "最新提示..."};
    TMenuItem NStat{&PopupMenu1.Root(), "NStat", "统    计..."};
    TMenuItem NSetup{&PopupMenu1.Root(), "NSetup", "设    置..."};
    TMenuItem N9{&PopupMenu1.Root(), "N9", "-"};
    TMenuItem NExit{&PopupMenu1.Root(), "NExit", "退    出"};
    TTimer CloseAnimateTimer{"CloseAnimateTimer", 4000, false};
    TTimer DetectPauseTimer{"DetectPauseTimer", MinuteMs, false};
    // Runs only while the tray icon could not be added: tries again every few seconds.
    TTimer tmrTrayIcon{"tmrTrayIcon", 5000, false};

    // Scheduler state.
    uint8_t WorkedMinutes = 0;
    uint8_t CycleMinutes = 0;
    uint32_t CycleStartTick = 0;
    uint16_t IdleMinutes = 0;
    CycleStage BreakStage = CycleStage::Working;
    NoticeKind NoticeReason = NoticeKind::NextBreak;
    bool DemoBreakMode = false;
    bool DemoHintMode = false;
    uint8_t ExtensionMinutes = 0;
    uint8_t CycleNumber = 0;
    uint8_t HeldBackMinutes = 0;  // minutes the due break has waited for a full-screen program
    // The system's own screensaver switch as it was at the start, put back at the end.
    bool SystemScreenSaverWasActive = true;

    std::vector<ActivityCycle> History;
    // The program's start in milliseconds of the 64-bit tick count, which does not wrap: its run
    // time after 49.7 days.
    uint64_t ProgramStartTick64 = 0;
    std::vector<uint32_t> Postponements;  // ticks at which the user put a break off for some minutes
    DayFileState DayFile;
    NotifyIconData TrayIconData;
    unsigned TaskbarCreatedMessage = 0;  // broadcast by the shell when it starts again
    uint16_t HotkeyIds[6] = {};
    std::string HotkeyDigits[6];

    // Shell.
    void CreateParams(TCreateParams& params) override;
    void FormCreate(TObject* sender);
    void FormShow(TObject* sender);
    void FormClose(TObject* sender, TCloseAction& action);
    void FormDestroy(TObject* sender);
    void CloseAnimateTimerTimer(TObject* sender);
    void AddTrayIcon();
    void PlaceWelcomeWindow();
    bool FormExists(const std::string& name) const;
    void NAboutHelpClick(TObject* sender);
    void NExitClick(TObject* sender);
    void NSetupClick(TObject* sender);
    void NSetupPowerClick(TObject* sender);
    void NSetupMeiHuaClick(TObject* sender);
    void N5Click(TObject* sender);
    void NDesktopDecoClick(TObject* sender);
    void NShowSOTClick(TObject* sender);
    void ShowDesktopDeco(bool show);
    void ShowSceneOnTop(bool show);

    // Scheduler.
    void DetectPauseTimerTimer(TObject* sender);
    void BreakTimerTimer();
    void BreakNow(BreakNowWindow window, uint8_t kind);
    void DemoBreak();
    void DemoHint();
    void NBreakNowClick(TObject* sender);
    void NBreakDemoClick(TObject* sender);
    // A countdown or break window is open, or a demonstration shows.
    bool CountdownOrBreakShowing() const;
    void StartCycle(uint8_t minutes);
    void RestartMinuteTimer();
    uint8_t MinutesLeft() const;
    uint32_t BreakDueTick() const;
    TDateTime BreakDueTime() const;
    uint8_t CompensateIdle(bool reset, uint8_t minutes);
    int IdleCompensation(uint16_t idle) const;
    uint16_t MissedMinutes();
    bool NoInputSinceLastCheck();
    void ShowOneShotReminder(NoticeKind reason);
    void ToggleDesktop();
    // Full-screen programs and presentations.
    bool FullScreenProgramRunning() const;
    bool HoldBackForFullScreen();
    void EndFullScreenHoldBack();
    void NHintSmallWindowClick(TObject* sender);
    void NStatClick(TObject* sender);

    // Hotkeys and quick starts.
    void RegisterHotkeys();
    void UnregisterHotkeys();
    void OpenNotepad();
    void OpenCalculator();
    void OpenControlPanel();
    // Starts a program of the system directory by its full path, shown as show says.
    void StartSystemProgram(const std::string& fileName, const std::string& parameters, int show);
    void OpenPage(const std::string& address);
    // The program's own help page, built into it: written to the user's temporary folder and opened there.
    void ShowHelpPage();
    void ShowReminderWindow(const TComboBox& choice);

    // Power.
    void ShutdownDisplayer();
    void LetSysStandBy(bool manual);
    void LetSysSleep(bool manual);
    bool EnabledDebugPrivilege(bool enable);
    uint16_t LastSuspendSeconds() const;
    void NSysShutdownInterfaceClick(TObject* sender);

    // Screensaver.
    void NLaunchSelfSCRClick(TObject* sender);
    void NDisableSelfSCRClick(TObject* sender);
    bool ScreenSaverRunning() const;
    bool ProcessWithExtensionRunning(const std::string& extension) const;
    void LaunchScreenSaverItem(int index, bool automatic);
    void ShowPopNotice(TColor labelColor, TColor windowColor, const std::string& text);

    // Activity history.
    void RecordActivity(Record what, uint8_t kind, uint8_t value = 0);
    // Keeps the history within its limit of events in memory.
    void TrimHistory();
    // Formats one event as a line of text, appends it to the statistics window's list when that is open,
    // and returns it.
    std::string AppendHistoryLine(uint8_t kind, uint32_t startTick, uint32_t endTick, uint8_t value);

protected:
    bool HandleMessage(TMessage& message) override;

private:
    void ShowSetupOnPage(int page);
    bool BreakDue() const;
    void TrayCallback(intptr_t event);
    void OpenCornerNotice();
    void OpenCentreReminder();
    void PowerBroadcast(TObject* sender, TPowerEvent event, bool& allow);
    void Hotkey(TObject* sender, const THotkey& hotkey);
    void SuspendSystem(bool hibernate, bool manual);
};

extern TfrmMain* frmMain;
