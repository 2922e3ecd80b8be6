// The settings window: holds every setting of the program, the break plans, the screensaver
// catalogue, the configuration file and the screen scaling.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "settings/DataFiles.h"
#include "toolkit/Forms.h"

// One break plan; the last three fields hold the micro-adjusted values.
struct BreakPlan {
    uint8_t BreakInterval = 0;
    uint8_t BreakMins = 0;
    uint8_t CanApplyMaxMins = 0;
    uint8_t CanApplyMaxTimes = 0;
    uint8_t ApplyOnceMaxMins = 0;
    int16_t MicroAdjust = 0;
    uint8_t AddBreak4ExtTime_SECperMIN = 0;
    uint8_t ExtWorkMinsPerIdle = 0;
    uint8_t IdleMinsResetCycle = 0;
    bool operator==(const BreakPlan&) const = default;
};

// The name of the configuration file, in the folder of the program's files (TfrmSetup::DataFiles).
constexpr const char* ConfigFileName = "qv10cfg";
// The folder of the program's files in the user's application-data folder.
constexpr const char* DataFolderName = "Quorvel";

// The settings an administrator can set for every user of the machine, with values under the
// policy key: the break plan (a preset), the break mode and autostart, and a switch that locks them.
enum TPolicySetting { psBreakPlan, psBreakMode, psAutoStart, PolicySettingCount };
struct AdminPolicy {
    std::array<std::optional<int>, PolicySettingCount> Values;  // the valid values present
    bool Locked = false;  // the settings it holds are greyed and refuse input
};
// HKEY_LOCAL_MACHINE\Software\Policies\Quorvel, and its DWORD values: the settings in the order
// above, then the lock. A value of another type or out of range is ignored.
constexpr const char* PolicyKey = "Software\\Policies\\Quorvel";
constexpr std::array<const char*, PolicySettingCount + 1> PolicyValueNames = {"BreakPlan", "BreakMode", "AutoStart",
                                                                               "LockSettings"};
AdminPolicy ReadAdminPolicy();

class TfrmSetup : public TForm {
public:
    TfrmSetup();

    TPageControl PageControl1{this, "PageControl1"};

    // ---- page 0 "基本设置": the break plan
    TTabSheet tshBasic{&PageControl1, "tshBasic", "基本设置"};
    TLabel lblPreSet{&tshBasic, "lblPreSet"};
    TComboBox cbxBreakPlanPreSet{&tshBasic, "cbxBreakPlanPreSet"};
    TLabel lblBreakPlanPolicy{&tshBasic, "lblBreakPlanPolicy"};
    TGroupBox grpBasic{&tshBasic, "grpBasic"};
    TLabel lblEvery{&grpBasic, "lblEvery"};
    TEdit edtBreakInterval{&grpBasic, "edtBreakInterval"};
    TUpDown updBreakInterval{&grpBasic, "updBreakInterval"};
    TLabel lblMinutesBreak{&grpBasic, "lblMinutesBreak"};
    TEdit edtBreakMins{&grpBasic, "edtBreakMins"};
    TUpDown updBreakMins{&grpBasic, "updBreakMins"};
    TLabel lblMinutes{&grpBasic, "lblMinutes"};
    TGroupBox grpExtension{&tshBasic, "grpExtension"};
    TLabel lblCanApplyMaxMins{&grpExtension, "lblCanApplyMaxMins"};
    TEdit edtCanApplyMaxMins{&grpExtension, "edtCanApplyMaxMins"};
    TUpDown updCanApplyMaxMins{&grpExtension, "updCanApplyMaxMins"};
    TLabel lblCanApplyMaxTimes{&grpExtension, "lblCanApplyMaxTimes"};
    TEdit edtCanApplyMaxTimes{&grpExtension, "edtCanApplyMaxTimes"};
    TUpDown updCanApplyMaxTimes{&grpExtension, "updCanApplyMaxTimes"};
    TLabel lblApplyOnceMaxMins{&grpExtension, "lblApplyOnceMaxMins"};
    TEdit edtApplyOnceMaxMins{&grpExtension, "edtApplyOnceMaxMins"};
    TUpDown updApplyOnceMaxMins{&grpExtension, "updApplyOnceMaxMins"};
    TLabel lblAddBreak4ExtTime{&grpExtension, "lblAddBreak4ExtTime"};
    TEdit edtAddBreak4ExtTime_SECperMIN{&grpExtension, "edtAddBreak4ExtTime_SECperMIN"};
    TUpDown updAddBreak4ExtTime_SECperMIN{&grpExtension, "updAddBreak4ExtTime_SECperMIN"};
    TGroupBox grpIdle{&tshBasic, "grpIdle"};
    TLabel lblIdleReset1{&grpIdle, "lblIdleReset1"};
    TEdit edtIdleMinsResetCycle{&grpIdle, "edtIdleMinsResetCycle"};
    TUpDown updIdleMinsResetCycle{&grpIdle, "updIdleMinsResetCycle"};
    TLabel lblIdleReset2{&grpIdle, "lblIdleReset2"};
    TLabel lblExtWork1{&grpIdle, "lblExtWork1"};
    TEdit edtExtWorkMinsPerIdle{&grpIdle, "edtExtWorkMinsPerIdle"};
    TUpDown updExtWorkMinsPerIdle{&grpIdle, "updExtWorkMinsPerIdle"};
    TLabel lblExtWork2{&grpIdle, "lblExtWork2"};
    TLabel lblFrequency{&grpIdle, "lblFrequency"};
    TComboBox cbxFrequencyOfPCOperation{&grpIdle, "cbxFrequencyOfPCOperation"};
    TGroupBox grpMicroAdjust{&tshBasic, "grpMicroAdjust"};
    TLabel lblMoreRest{&grpMicroAdjust, "lblMoreRest"};
    TScrollBar scbMicroAdjust{&grpMicroAdjust, "scbMicroAdjust"};
    TLabel lblMoreWork{&grpMicroAdjust, "lblMoreWork"};
    TLabel lblPlanNote{&tshBasic, "lblPlanNote"};
    TButton btnApplyBreakPlanNow{&tshBasic, "btnApplyBreakPlanNow"};

    // ---- page 1 "休息模式"
    TTabSheet tshBreakMode{&PageControl1, "tshBreakMode", "休息模式"};
    TRadioGroup rbxSelectBreakMode{&tshBreakMode, "rbxSelectBreakMode"};
    TLabel lblBreakModePolicy{&rbxSelectBreakMode, "lblBreakModePolicy"};
    TGroupBox grpFreeMode{&tshBreakMode, "grpFreeMode"};
    TLabel lblFreeModeNote{&grpFreeMode, "lblFreeModeNote"};
    TGroupBox grpRemindMode{&tshBreakMode, "grpRemindMode"};
    TLabel lblRemindModeNote{&grpRemindMode, "lblRemindModeNote"};
    TGroupBox grpInterfereMode{&tshBreakMode, "grpInterfereMode"};
    TLabel lblInterfere{&grpInterfereMode, "lblInterfere"};
    TScrollBar scbInterfereIntensity{&grpInterfereMode, "scbInterfereIntensity"};
    TLabel lblInterfereIntensity{&grpInterfereMode, "lblInterfereIntensity"};
    TGroupBox grpForceMode{&tshBreakMode, "grpForceMode"};
    TCheckBox cbxDisableKeyboard{&grpForceMode, "cbxDisableKeyboard"};
    TCheckBox cbxHideCursor{&grpForceMode, "cbxHideCursor"};

    // ---- page 2 "屏保与电源"
    TTabSheet tshScreenSaver{&PageControl1, "tshScreenSaver", "屏保与电源"};
    TLabel lblSCRNote1{&tshScreenSaver, "lblSCRNote1"};
    TLabel lblSCRNote2{&tshScreenSaver, "lblSCRNote2"};
    TGroupBox grpScreenSaver{&tshScreenSaver, "grpScreenSaver"};
    TCheckBox cbxEnableSelfSCR{&grpScreenSaver, "cbxEnableSelfSCR"};
    TEdit edtSCR{&grpScreenSaver, "edtSCR"};
    TUpDown updSCR{&grpScreenSaver, "updSCR"};
    TLabel lblSCRMinutes{&grpScreenSaver, "lblSCRMinutes"};
    TLabel lblSCRTotalCaption{&grpScreenSaver, "lblSCRTotalCaption"};
    TLabel lblSCR_total{&grpScreenSaver, "lblSCR_total"};
    TCheckBox cbxRandomSCR{&grpScreenSaver, "cbxRandomSCR"};
    TLabel lblSCRCurrent{&grpScreenSaver, "lblSCRCurrent"};
    TComboBox cbbSCRSaversName{&grpScreenSaver, "cbbSCRSaversName"};
    TButton btnSCRSetup{&grpScreenSaver, "btnSCRSetup"};
    TButton btnSCRPreview{&grpScreenSaver, "btnSCRPreview"};
    TLabel lblSCRPath{&grpScreenSaver, "lblSCRPath"};
    TComboBox cbbSCRSavers{&grpScreenSaver, "cbbSCRSavers"};
    TGroupBox grpPower{&tshScreenSaver, "grpPower"};
    TCheckBox cbxEnableShutDownDisplayer{&grpPower, "cbxEnableShutDownDisplayer"};
    TEdit edtShutDownDisplayer{&grpPower, "edtShutDownDisplayer"};
    TUpDown updShutDownDisplayer{&grpPower, "updShutDownDisplayer"};
    TLabel lblShutDownDisplayer{&grpPower, "lblShutDownDisplayer"};
    TCheckBox cbxEnableSuspend{&grpPower, "cbxEnableSuspend"};
    TEdit edtLetSuspend{&grpPower, "edtLetSuspend"};
    TUpDown updLetSuspend{&grpPower, "updLetSuspend"};
    TLabel lblLetSuspend{&grpPower, "lblLetSuspend"};
    TComboBox cbbStandByOrSleep{&grpPower, "cbbStandByOrSleep"};
    TLabel lblHibernateNote{&grpPower, "lblHibernateNote"};
    TLabel lblHelp_PowerSetup{&grpPower, "lblHelp_PowerSetup"};
    TButton btnPowerSetup{&grpPower, "btnPowerSetup"};

    // ---- page 3 "定时提醒" (no visible tab)
    TTabSheet tshReminders{&PageControl1, "tshReminders", "定时提醒"};
    TCheckBox cbxRemindOnHour{&tshReminders, "cbxRemindOnHour"};
    TCheckBox cbxRemindOnHalfHour{&tshReminders, "cbxRemindOnHalfHour"};
    TComboBox cbbSelectRemindHourWindow{&tshReminders, "cbbSelectRemindHourWindow"};
    TCheckBox cbxRemindOnce1{&tshReminders, "cbxRemindOnce1"};
    TEdit edtHourOfRemindOnce1{&tshReminders, "edtHourOfRemindOnce1"};
    TUpDown updHourOfRemindOnce1{&tshReminders, "updHourOfRemindOnce1"};
    TEdit edtMinOfRemindOnce1{&tshReminders, "edtMinOfRemindOnce1"};
    TUpDown updMinOfRemindOnce1{&tshReminders, "updMinOfRemindOnce1"};
    TLabel lblContentOfRemindOnce1{&tshReminders, "lblContentOfRemindOnce1"};
    TComboBox cbxContentOfRemindOnce1{&tshReminders, "cbxContentOfRemindOnce1"};
    TCheckBox cbxRemindOnce2{&tshReminders, "cbxRemindOnce2"};
    TEdit edtHourOfRemindOnce2{&tshReminders, "edtHourOfRemindOnce2"};
    TUpDown updHourOfRemindOnce2{&tshReminders, "updHourOfRemindOnce2"};
    TEdit edtMinOfRemindOnce2{&tshReminders, "edtMinOfRemindOnce2"};
    TUpDown updMinOfRemindOnce2{&tshReminders, "updMinOfRemindOnce2"};
    TLabel lblContentOfRemindOnce2{&tshReminders, "lblContentOfRemindOnce2"};
    TComboBox cbxContentOfRemindOnce2{&tshReminders, "cbxContentOfRemindOnce2"};
    TComboBox cbbSelectRemindOnceWindow{&tshReminders, "cbbSelectRemindOnceWindow"};
    TGroupBox grpRemindHourWindow{&tshReminders, "grpRemindHourWindow"};
    TLabel lblRemindHourColorMain{&grpRemindHourWindow, "lblRemindHourColorMain"};
    TColorBox clbRemindHourWindowColorMain{&grpRemindHourWindow, "clbRemindHourWindowColorMain"};
    TLabel lblRemindHourColorBorder{&grpRemindHourWindow, "lblRemindHourColorBorder"};
    TColorBox clbRemindHourWindowColorBorder{&grpRemindHourWindow, "clbRemindHourWindowColorBorder"};
    TGroupBox grpRemindOnceWindow{&tshReminders, "grpRemindOnceWindow"};
    TLabel lblRemindOnceColorMain{&grpRemindOnceWindow, "lblRemindOnceColorMain"};
    TColorBox clbRemindOnceWindowColorMain{&grpRemindOnceWindow, "clbRemindOnceWindowColorMain"};
    TLabel lblRemindOnceColorBorder{&grpRemindOnceWindow, "lblRemindOnceColorBorder"};
    TColorBox clbRemindOnceWindowColorBorder{&grpRemindOnceWindow, "clbRemindOnceWindowColorBorder"};

    // ---- page 4 "休息主界面"
    TTabSheet tshInterface{&PageControl1, "tshInterface", "休息主界面"};
    TGroupBox grpBreakInterface{&tshInterface, "grpBreakInterface"};
    TLabel lblBreakInterface{&grpBreakInterface, "lblBreakInterface"};
    TComboBox cbbBreakInterface{&grpBreakInterface, "cbbBreakInterface"};
    TCheckBox cbxRandomInterface{&grpBreakInterface, "cbxRandomInterface"};
    TButton btnPreviewBreakForm{&grpBreakInterface, "btnPreviewBreakForm"};
    TLabel lblCountdownStyle{&grpBreakInterface, "lblCountdownStyle"};
    TComboBox cbbCountdownStyle{&grpBreakInterface, "cbbCountdownStyle"};
    TButton btnCountdownStyleSetup{&grpBreakInterface, "btnCountdownStyleSetup"};
    TCheckBox cbxShowSlogan{&grpBreakInterface, "cbxShowSlogan"};
    TSpeedButton SpeedButton1{&grpBreakInterface, "SpeedButton1"};
    TComboBox cbbSlogan{&grpBreakInterface, "cbbSlogan"};
    TCheckBox cbxShowCurrentMode{&grpBreakInterface, "cbxShowCurrentMode"};
    TCheckBox cbxToggleB4Break{&grpBreakInterface, "cbxToggleB4Break"};
    TCheckBox cbxShowPowerButton{&grpBreakInterface, "cbxShowPowerButton"};
    TLabel lblShutdownNote{&grpBreakInterface, "lblShutdownNote"};
    TGroupBox grpFadeIn{&tshInterface, "grpFadeIn"};
    TLabel lblFadeInSpeed{&grpFadeIn, "lblFadeInSpeed"};
    TEdit edtFadeInSpeed{&grpFadeIn, "edtFadeInSpeed"};
    TUpDown updFadeInSpeed{&grpFadeIn, "updFadeInSpeed"};
    TLabel lblFadeInStep{&grpFadeIn, "lblFadeInStep"};
    TEdit edtFadeInStep{&grpFadeIn, "edtFadeInStep"};
    TUpDown UpdFadeInStep{&grpFadeIn, "UpdFadeInStep"};
    TLabel lblTransparency{&grpFadeIn, "lblTransparency"};
    TEdit edtTransparency{&grpFadeIn, "edtTransparency"};
    TUpDown updTransparency{&grpFadeIn, "updTransparency"};
    TCheckBox cbxUseMoiseEffect{&grpFadeIn, "cbxUseMoiseEffect"};
    TLabel lblMoiseStrenth{&grpFadeIn, "lblMoiseStrenth"};
    TEdit edtMoiseStrenth{&grpFadeIn, "edtMoiseStrenth"};
    TUpDown updMoiseStrenth{&grpFadeIn, "updMoiseStrenth"};
    TFontDialog FontDialog1{"FontDialog1"};

    // ---- page 5 "倒计时提醒界面"
    TTabSheet tshInterfaceHintForm{&PageControl1, "tshInterfaceHintForm", "倒计时提醒界面"};
    TGroupBox grpHintForm{&tshInterfaceHintForm, "grpHintForm"};
    TLabel lblHintScheme{&grpHintForm, "lblHintScheme"};
    TComboBox cbbHintScheme{&grpHintForm, "cbbHintScheme"};
    TLabel lblBreakHintColorMain{&grpHintForm, "lblBreakHintColorMain"};
    TColorBox clbBreakHintColorMain{&grpHintForm, "clbBreakHintColorMain"};
    TLabel lblFontAdjust1{&grpHintForm, "lblFontAdjust1"};
    TEdit edtFontAdjust1{&grpHintForm, "edtFontAdjust1"};
    TUpDown updFontAdjust1{&grpHintForm, "updFontAdjust1"};
    TLabel lblHintPicture{&grpHintForm, "lblHintPicture"};
    TButton btnHintPicture{&grpHintForm, "btnHintPicture"};
    TImage imgOfHintForm{&grpHintForm, "imgOfHintForm"};
    TLabel lblZoom1{&grpHintForm, "lblZoom1"};
    TComboBox cbbZoomRate1{&grpHintForm, "cbbZoomRate1"};
    TScrollBar ScrollBar1{&grpHintForm, "ScrollBar1"};
    TLabel lblZoomRate1{&grpHintForm, "lblZoomRate1"};
    TButton btnPreviewHintForm{&grpHintForm, "btnPreviewHintForm"};
    TGroupBox grpHintSmallWindow{&tshInterfaceHintForm, "grpHintSmallWindow"};
    TLabel lblSmallScheme{&grpHintSmallWindow, "lblSmallScheme"};
    TComboBox cbbSmallScheme{&grpHintSmallWindow, "cbbSmallScheme"};
    TLabel lblHintSmallColorMain{&grpHintSmallWindow, "lblHintSmallColorMain"};
    TColorBox clbHintSmallWindowColorMain{&grpHintSmallWindow, "clbHintSmallWindowColorMain"};
    TLabel lblFontAdjust2{&grpHintSmallWindow, "lblFontAdjust2"};
    TEdit edtFontAdjust2{&grpHintSmallWindow, "edtFontAdjust2"};
    TUpDown updFontAdjust2{&grpHintSmallWindow, "updFontAdjust2"};
    TLabel lblZoom2{&grpHintSmallWindow, "lblZoom2"};
    TComboBox cbbZoomRate2{&grpHintSmallWindow, "cbbZoomRate2"};
    TScrollBar ScrollBar2{&grpHintSmallWindow, "ScrollBar2"};
    TLabel lblZoomRate2{&grpHintSmallWindow, "lblZoomRate2"};
    TButton Button9{&grpHintSmallWindow, "Button9"};

    // ---- page 6 "正点报时界面"
    TTabSheet TabSheet5{&PageControl1, "TabSheet5", "正点报时界面"};
    TGroupBox grpCenterWindow{&TabSheet5, "grpCenterWindow"};
    TLabel lblCenterScheme{&grpCenterWindow, "lblCenterScheme"};
    TComboBox cbbCenterScheme{&grpCenterWindow, "cbbCenterScheme"};
    TLabel lblFontAdjustCenter{&grpCenterWindow, "lblFontAdjustCenter"};
    TEdit edtFontAdjustOfRemindCenterWindow{&grpCenterWindow, "edtFontAdjustOfRemindCenterWindow"};
    TUpDown updFontAdjustOfRemindCenterWindow{&grpCenterWindow, "updFontAdjustOfRemindCenterWindow"};
    TLabel lblCenterColorMain{&grpCenterWindow, "lblCenterColorMain"};
    TColorBox clbCenterColorMain{&grpCenterWindow, "clbCenterColorMain"};
    TLabel lblCenterColorBorder{&grpCenterWindow, "lblCenterColorBorder"};
    TColorBox clbCenterColorBorder{&grpCenterWindow, "clbCenterColorBorder"};
    TLabel lblZoomCenter{&grpCenterWindow, "lblZoomCenter"};
    TComboBox cbbZoomRateRemindCenterWindow{&grpCenterWindow, "cbbZoomRateRemindCenterWindow"};
    TScrollBar scbZoomRateRemindCenterWindow{&grpCenterWindow, "scbZoomRateRemindCenterWindow"};
    TLabel lblZoomRateCenterWindow{&grpCenterWindow, "lblZoomRateCenterWindow"};
    TButton btnPreviewRemindCenterWindow{&grpCenterWindow, "btnPreviewRemindCenterWindow"};

    // ---- page 7 "综合/其它"
    TTabSheet tshOther{&PageControl1, "tshOther", "综合/其它"};
    TLabel lblActionOnTerminate{&tshOther, "lblActionOnTerminate"};
    TComboBox cbxActionOnSelectTerminate{&tshOther, "cbxActionOnSelectTerminate"};
    TCheckBox cbxEnableStartUpWithSys{&tshOther, "cbxEnableStartUpWithSys"};
    TLabel lblAutoStartPolicy{&tshOther, "lblAutoStartPolicy"};
    TCheckBox cbxShowWelcomeOnStart{&tshOther, "cbxShowWelcomeOnStart"};
    TCheckBox cbxHarwareIsLaptop{&tshOther, "cbxHarwareIsLaptop"};
    // What holds a due break back, and the one limit of its wait ("最多推迟 N 分钟") whatever holds it.
    TGroupBox grpDelayBreak{&tshOther, "grpDelayBreak"};
    TCheckBox cbxDelayBreakForFullScreen{&grpDelayBreak, "cbxDelayBreakForFullScreen"};
    TCheckBox cbxDelayBreakForCall{&grpDelayBreak, "cbxDelayBreakForCall"};
    TLabel lblMaxFullScreenDelay1{&grpDelayBreak, "lblMaxFullScreenDelay1"};
    TEdit edtMaxFullScreenDelay{&grpDelayBreak, "edtMaxFullScreenDelay"};
    TUpDown updMaxFullScreenDelay{&grpDelayBreak, "updMaxFullScreenDelay"};
    TLabel lblMaxFullScreenDelay2{&grpDelayBreak, "lblMaxFullScreenDelay2"};
    TLabel lblDelayBreakPrograms{&grpDelayBreak, "lblDelayBreakPrograms"};
    TEdit edtDelayBreakPrograms{&grpDelayBreak, "edtDelayBreakPrograms"};
    TLabel lblDelayBreakProgramsNote{&grpDelayBreak, "lblDelayBreakProgramsNote"};
    // The programs the box names, as last taken from it: a list the box refuses is never taken.
    std::vector<std::string> DelayBreakPrograms;
    TBevel bvlDivider{&tshOther, "bvlDivider"};
    TLabel lblItem1{&tshOther, "lblItem1"};
    TCheckBox cbxShowDesktopDeco{&tshOther, "cbxShowDesktopDeco"};
    TComboBox cbbDesktopDecoScheme{&tshOther, "cbbDesktopDecoScheme"};
    TButton btnDesktopDecoPicture{&tshOther, "btnDesktopDecoPicture"};
    TImage imgDesktopDeco{&tshOther, "imgDesktopDeco"};
    TLabel lblItem2{&tshOther, "lblItem2"};
    TCheckBox cbxShowSOT{&tshOther, "cbxShowSOT"};
    TComboBox cbbScreenShadowScheme{&tshOther, "cbbScreenShadowScheme"};
    TButton btnScreenShadowPicture{&tshOther, "btnScreenShadowPicture"};
    TImage imgScreenShadow{&tshOther, "imgScreenShadow"};
    TGroupBox grpHotKey{&tshOther, "grpHotKey"};
    TLabel lblHotKeyAction{&grpHotKey, "lblHotKeyAction"};
    TComboBox cbbHotKeyAction{&grpHotKey, "cbbHotKeyAction"};
    TLabel lblHotKeyCaption{&grpHotKey, "lblHotKeyCaption"};
    TLabel lblHotKey{&grpHotKey, "lblHotKey"};

    // ---- addresses of the web pages of the menu: searches for 日历, 天气 and 电脑保健 (GBK,
    // percent-encoded) and an encyclopedia article on health (健康, UTF-8, percent-encoded)
    std::string CalendarPageAddress = "https://www.baidu.com/s?wd=%C8%D5%C0%FA&tn=baidu&bs=&f=8";
    std::string WeatherPageAddress = "https://www.baidu.com/s?wd=%CC%EC%C6%F8&tn=baidu&bs=&f=8";
    std::string HealthTutorialPageAddress = "https://baike.baidu.com/item/%E5%81%A5%E5%BA%B7";
    std::string PcCarePageAddress =
        "https://zhidao.baidu.com/search?word=%B5%E7%C4%D4%B1%A3%BD%A1&ct=17&pn=0&tn=ikaslist&rn=10&fr=wwwt";

    // ---- break plans
    std::vector<BreakPlan> BreakPlans;
    uint8_t ActivePlanIndex = 0;
    const BreakPlan& PlanInForce() const { return BreakPlans.at(ActivePlanIndex); }
    void cbxBreakPlanPreSetSelect(TObject* sender);
    void cbxBreakPlanPreSetChange(TObject* sender);
    void ApplyPresetValues(int preset);
    void updCanApplyMaxMinsClick(TObject* sender, TUDBtnType button);
    void StoreBreakPlan();
    // StoreBreakPlan, then the selected entry becomes the plan in force.
    void MakeSelectedPlanActive();
    void btnApplyBreakPlanNowClick(TObject* sender);
    void UpdatePlanControls();

    // ---- window
    void FormCreate(TObject* sender);
    void FormShow(TObject* sender);
    void FormKeyDown(TObject* sender, uint16_t& key, TShiftState shift);
    void FormCanResize(TObject* sender, int& newWidth, int& newHeight, bool& resize);
    void FormCloseQuery(TObject* sender, bool& canClose);
    void FormDestroy(TObject* sender);
    void rbxSelectBreakModeClick(TObject* sender);
    void scbInterfereIntensityChange(TObject* sender);
    void cbxEnableSelfSCRClick(TObject* sender);
    void cbxShowDesktopDecoClick(TObject* sender);
    void cbxShowSOTClick(TObject* sender);
    void cbxEnableStartUpWithSysClick(TObject* sender);
    void cbxHarwareIsLaptopClick(TObject* sender);
    void cbxDelayBreakForFullScreenClick(TObject* sender);
    void cbxDelayBreakForCallClick(TObject* sender);
    void edtDelayBreakProgramsEditingDone(TObject* sender);
    // The limit means something while anything may hold a break back.
    void EnableDelayLimit();
    void cbbHotKeyActionChange(TObject* sender);
    void SpeedButton1Click(TObject* sender);
    void updFadeInSpeedClick(TObject* sender, TUDBtnType button);
    void updMoiseStrenthClick(TObject* sender, TUDBtnType button);
    void btnPowerSetupClick(TObject* sender);
    void btnPreviewBreakFormClick(TObject* sender);
    void btnPreviewHintFormClick(TObject* sender);
    void btnPreviewRemindCenterWindowClick(TObject* sender);
    void EnableAutoStart();
    void DisableAutoStart();
    // Whether Windows starts the program at this user's next log-on.
    static bool WindowsStartsProgram();
    // The switch shows whether Windows starts the program at this user's next log-on, without
    // running its handler.
    void ShowAutoStartState();

    // ---- screen scaling and zoom
    // The screen measured against a reference size, and the font increment of that measure. Both
    // read the screen in 96-DPI pixels, as at 100 %, so that they do not multiply with the scale.
    double ScreenSizeRatio(int width, int height) const;
    int ScreenFontIncrement() const;
    // The increment the screen has at 100 %: that of its pixels. The full-screen break window is
    // drawn at a larger scale as it is at 100 % on the same screen, grown by the scale.
    int ScreenFontIncrementAt100() const;
    void cbbZoomRate1Select(TObject* sender);
    void cbbZoomRate2Select(TObject* sender);
    void cbbZoomRateRemindCenterWindowSelect(TObject* sender);
    void ScrollBar1Change(TObject* sender);
    void ScrollBar2Change(TObject* sender);
    void scbZoomRateRemindCenterWindowChange(TObject* sender);
    void ScrollBar1Scroll(TObject* sender, TScrollCode code, int& position);
    void ScrollBar2Scroll(TObject* sender, TScrollCode code, int& position);
    void scbZoomRateRemindCenterWindowScroll(TObject* sender, TScrollCode code, int& position);
    void tshInterfaceHintFormShow(TObject* sender);
    void TabSheet5Show(TObject* sender);

    // ---- screensaver catalogue
    void AddSysSCR();
    void FindAllFileInADirectory(const std::string& directory);
    void LaunchSCR(uint8_t entry);
    void cbbSCRSaversChange(TObject* sender);
    void cbbSCRSaversNameChange(TObject* sender);
    void btnSCRPreviewClick(TObject* sender);
    void btnSCRSetupClick(TObject* sender);

    // ---- settings an administrator sets
    AdminPolicy Policy;  // the policy in force
    // The user's own values of the settings the policy holds, kept for the configuration file
    // and for when the policy lets them go.
    std::array<int, PolicySettingCount> UserPolicyValues{};
    bool ApplyingPolicy = false;  // the administrator changes a setting: nobody is asked
    // Puts a policy in force: a value that comes, changes or goes acts at once, a locked one always
    // holds; the locked settings are greyed with their note. Settings the policy no longer holds
    // take the user's own values again.
    void ApplyPolicy(const AdminPolicy& policy);
    // The user's value of a setting, whatever the policy holds: the value kept from before the
    // policy, or the value the user has chosen since (possible while it is not locked).
    int UserValue(TPolicySetting setting) const;
    void FormSettingChange(TObject* sender, const std::string& area);

    // ---- configuration file
    // Where the program keeps its files (the settings, the day records), decided first at creation.
    DataPlace DataFiles;
    void SaveConfig();
    void LoadConfig();
    // Applies the values of a value line; the result names the values that were not taken.
    std::vector<std::string> ApplyConfigLine(int line, const std::vector<std::string>& values);
    std::string ConfigText();

private:
    bool showingAutoStartState_ = false;
    bool configNeedsBackup_ = false;  // the file read was damaged or unreadable
    std::string configReadFrom_;      // the file the settings were read from
    void LayoutBasicPage();
    void LayoutPlanNote();
    void LayoutBreakModePage();
    void LayoutScreenSaverPage();
    void LayoutRemindersPage();
    void LayoutInterfacePage();
    void LayoutHintPage();
    void LayoutCenterWindowPage();
    void LayoutOtherPage();
    void LayoutPolicyNotes();
    void WireHandlers();
    int PolicySettingValue(TPolicySetting setting) const;
    // Sets a setting and lets it act as a change by the user would.
    void SetPolicySettingValue(TPolicySetting setting, int value);
    std::vector<TControl*> PolicyControls(TPolicySetting setting);
    TLabel& PolicyNote(TPolicySetting setting);
};

// The display name of a screensaver file.
std::string SCRDisplayName(const std::string& fileName);

// The programs typed into the box "以下程序运行时推迟休息：", file names separated by ";": their
// names, or why the text is refused (a name with a path, quotes or control characters, a name over
// 260 characters, more than 32 names); empty when it is taken.
std::string ParseProgramList(const std::string& text, std::vector<std::string>& names);
// The names as the box shows them.
std::string ProgramListText(const std::vector<std::string>& names);

// Applies a zoom factor to a size or position: nearest integer, halves to even.
int ZoomValue(int value, double factor);
// The zoom factor of a slider position in per cent.
double ZoomFactor(int percent);
// Scales a window's size and centres it in an area of the given width and height.
void ZoomWindow(TForm& form, double factor, const TRect& area);
// Scales a control's place, and its size too when it does not size itself.
void ZoomControl(TControl& control, double factor, bool withSize);
// Adds points to a control's font size.
void AdjustFontSize(TControl& control, int points);

extern TfrmSetup* frmSetup;
