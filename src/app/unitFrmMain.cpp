// The main window's shell: welcome picture, tray icon, tray menu and the end of the program.
#include "unitFrmMain.h"

#include "about/uniAboutQV.h"
#include "settings/uniSetup.h"

TfrmMain* frmMain = nullptr;
bool RestartRequested = false;

namespace {
constexpr uint32_t TrayIconId = 100;
constexpr const char* TrayTip = "Quorvel休息软件";
constexpr int PageScreenSaverAndPower = 2;
constexpr int PageOther = 7;
}  // namespace

TfrmMain::TfrmMain() : TForm("frmMain") {
    SetCaption("欢迎使用...");
    SetBorderStyle(bsNone);
    SetColor(clTeal);
    SetFormStyle(fsStayOnTop);
    SetPosition(poDesktopCenter);
    SetCursor(crHandPoint);
    SetClientSize(495, 301);

    Image1.SetAlignClient(true);
    Image1.SetStretch(true);
    Image1.SetCenter(true);
    Image1.Picture().LoadFromResource("WELCOME");

    NDesktopDeco.SetChecked(true);
    NShowSOT.SetChecked(true);

    OnCreate = Bind(this, &TfrmMain::FormCreate);
    OnShow = Bind(this, &TfrmMain::FormShow);
    OnClose = Bind(this, &TfrmMain::FormClose);
    OnDestroy = Bind(this, &TfrmMain::FormDestroy);
    OnHotkey = Bind(this, &TfrmMain::Hotkey);
    OnPowerBroadcast = Bind(this, &TfrmMain::PowerBroadcast);
    CloseAnimateTimer.SetOnTimer(Bind(this, &TfrmMain::CloseAnimateTimerTimer));
    DetectPauseTimer.SetOnTimer(Bind(this, &TfrmMain::DetectPauseTimerTimer));
    tmrTrayIcon.SetOnTimer([this](TObject*) { AddTrayIcon(); });
    NAboutHelp.OnClick = Bind(this, &TfrmMain::NAboutHelpClick);
    N5.OnClick = Bind(this, &TfrmMain::N5Click);
    NDesktopDeco.OnClick = Bind(this, &TfrmMain::NDesktopDecoClick);
    NShowSOT.OnClick = Bind(this, &TfrmMain::NShowSOTClick);
    NSetupMeiHua.OnClick = Bind(this, &TfrmMain::NSetupMeiHuaClick);
    NLetStandBy.OnClick = [this](TObject*) { LetSysStandBy(true); };
    NLetSleep.OnClick = [this](TObject*) { LetSysSleep(true); };
    NSysShutdownInterface.OnClick = Bind(this, &TfrmMain::NSysShutdownInterfaceClick);
    NDisableSelfSCR.OnClick = Bind(this, &TfrmMain::NDisableSelfSCRClick);
    NLaunchSelfSCR.OnClick = Bind(this, &TfrmMain::NLaunchSelfSCRClick);
    NHintSmallWindow.OnClick = Bind(this, &TfrmMain::NHintSmallWindowClick);
    NStat.OnClick = Bind(this, &TfrmMain::NStatClick);
    NShowWeather.OnClick = [this](TObject*) { OpenPage(frmSetup->WeatherPageAddress); };
    NHealthTuition.OnClick = [this](TObject*) { OpenPage(frmSetup->HealthTutorialPageAddress); };
    NPCBaoJian.OnClick = [this](TObject*) { OpenPage(frmSetup->PcCarePageAddress); };
    NMyWeb.OnClick = [this](TObject*) { ShowHelpPage(); };
    NCalendar.OnClick = [this](TObject*) { OpenPage(frmSetup->CalendarPageAddress); };
    NOpenNotePad.OnClick = [this](TObject*) { OpenNotepad(); };
    NOpenCalculator.OnClick = [this](TObject*) { OpenCalculator(); };
    NSetupPower.OnClick = Bind(this, &TfrmMain::NSetupPowerClick);
    NSetupSCR.OnClick = Bind(this, &TfrmMain::NSetupPowerClick);
    NBreakDemo.OnClick = Bind(this, &TfrmMain::NBreakDemoClick);
    NBreakNow.OnClick = Bind(this, &TfrmMain::NBreakNowClick);
    NSetup.OnClick = Bind(this, &TfrmMain::NSetupClick);
    NExit.OnClick = Bind(this, &TfrmMain::NExitClick);
}

void TfrmMain::CreateParams(TCreateParams& params) {
    TForm::CreateParams(params);
    params.WinClassName = "VUV080808_1";
}

void TfrmMain::FormCreate(TObject*) {
    SystemScreenSaverWasActive = os().GetScreenSaveActive();
    RegisterHotkeys();
    SelfInitiatedPowerAction = false;
    TrayIconData.hWnd = Handle();
    TrayIconData.uID = TrayIconId;
    TrayIconData.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    TrayIconData.uCallbackMessage = wm::TrayCallback;
    TrayIconData.tip = TrayTip;
    AddTrayIcon();
    TaskbarCreatedMessage = os().RegisterWindowMessage("TaskbarCreated");
    if (TaskbarCreatedMessage) os().ChangeWindowMessageFilterEx(Handle(), TaskbarCreatedMessage);

    CycleNumber = 1;
    BreakStage = CycleStage::Working;
    NoticeReason = NoticeKind::NextBreak;
    CompensationJustApplied = false;
    RecordActivity(Record::NewCycle, ActivityKind::ProgramStart);
    ProgramStartTick64 = os().GetTickCount64();
    DemoBreakMode = false;
    DemoHintMode = false;
    ExtensionMinutes = 0;
}

// At log-on the notification area may not be there yet, and a shell that starts again has lost
// every icon: the icon goes in as soon as the shell takes it. A failed add may still have put the
// icon in (a shell too busy to answer in time): then it can be modified.
void TfrmMain::AddTrayIcon() {
    const bool shown =
        os().Shell_NotifyIcon(NIM_ADD, TrayIconData) || os().Shell_NotifyIcon(NIM_MODIFY, TrayIconData);
    tmrTrayIcon.SetEnabled(!shown);
}

void TfrmMain::FormShow(TObject*) { PlaceWelcomeWindow(); }

void TfrmMain::PlaceWelcomeWindow() {
    const int height = static_cast<int>(Round(Screen->Height() * 0.46484375));
    const int width = static_cast<int>(Round(Screen->Width() * 0.5537109375));
    const TRect work = Screen->WorkAreaRect();
    SetBounds(work.left + (work.Width() - width) / 2, work.top + (work.Height() - height) / 2, width, height);
}

void TfrmMain::FormClose(TObject*, TCloseAction& action) {
    AnimateWindow(400, AW_BLEND | AW_HIDE);
    action = caNone;
    ShowWindow(SW_HIDE);
    Application->ShowWindow(SW_HIDE);
    // The program keeps no taskbar button while it sits in the tray.
    Application->SetExStyle(WS_EX_TOOLWINDOW);
}

void TfrmMain::CloseAnimateTimerTimer(TObject*) {
    Close();
    CloseAnimateTimer.SetEnabled(false);
}

bool TfrmMain::HandleMessage(TMessage& m) {
    if (TaskbarCreatedMessage && m.Msg == TaskbarCreatedMessage) {
        AddTrayIcon();
        return true;
    }
    switch (m.Msg) {
        case wm::TrayCallback:
            if (Peer()) Peer()->DefaultMessage(m.Msg, m.WParam, m.LParam);
            TrayCallback(m.LParam);
            m.Result = 0;
            return true;
        case wm::SecondInstance:
            ShowWindow(SW_SHOW);
            CloseAnimateTimer.SetEnabled(true);
            return true;
        default:
            return TForm::HandleMessage(m);
    }
}

void TfrmMain::TrayCallback(intptr_t event) {
    if (event == wm::RButtonUp) {
        const TPoint p = os().GetCursorPos();
        os().SetForegroundWindow(Application->Handle());
        Application->ProcessMessages();
        PopupMenu1.Popup(p.x, p.y);
    } else if (event == wm::LButtonUp) {
        FormShow(nullptr);
        ShowWindow(SW_SHOW);
        CloseAnimateTimer.SetEnabled(true);
        Application->SetExStyle(WS_EX_TOOLWINDOW);
    }
}

void TfrmMain::FormDestroy(TObject*) {
    UnregisterHotkeys();
    os().Shell_NotifyIcon(NIM_DELETE, TrayIconData);
    os().SetScreenSaveActive(SystemScreenSaverWasActive, false);
}

bool TfrmMain::FormExists(const std::string& name) const { return Application->FindForm(name) != nullptr; }

void TfrmMain::NAboutHelpClick(TObject*) {
    frmAboutHelp->PageControl1.SetActivePageIndex(Application->Random(2));
    frmAboutHelp->SetWindowState(wsNormal);
    frmAboutHelp->Show();
    frmAboutHelp->BringToFront();
}

void TfrmMain::ShowSetupOnPage(int page) {
    frmSetup->PageControl1.SetActivePageIndex(page);
    frmSetup->Show();
    frmSetup->SetWindowState(wsNormal);
}

void TfrmMain::NSetupClick(TObject*) {
    frmSetup->SetWindowState(wsNormal);
    frmSetup->Show();
}

void TfrmMain::NSetupPowerClick(TObject*) { ShowSetupOnPage(PageScreenSaverAndPower); }
void TfrmMain::NSetupMeiHuaClick(TObject*) { ShowSetupOnPage(PageOther); }
void TfrmMain::N5Click(TObject*) { ShowSetupOnPage(PageOther); }

void TfrmMain::NDesktopDecoClick(TObject*) { frmSetup->cbxShowDesktopDeco.SetChecked(!NDesktopDeco.Checked()); }
void TfrmMain::NShowSOTClick(TObject*) { frmSetup->cbxShowSOT.SetChecked(!NShowSOT.Checked()); }

void TfrmMain::NExitClick(TObject*) {
    switch (frmSetup->cbxActionOnSelectTerminate.ItemIndex()) {
        case 1:
            // The new process starts only after this one's windows are gone, so that it
            // does not find the old main window and end itself as a second instance.
            RestartRequested = true;
            Application->Terminate();
            break;
        case 2:
            Application->Terminate();
            break;
        default:
            break;
    }
}
