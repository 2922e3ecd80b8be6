// The settings window: its pages, its creation and the handlers of its controls.
#include "uniSetup.h"

#include "app/unitFrmMain.h"
#include "stats/DayBook.h"
#include "toolkit/Layout.h"
#include "toolkit/SysUtils.h"

TfrmSetup* frmSetup = nullptr;

namespace {

constexpr TColor NoteColor = clRed;

void PlaceNote(TLabel& label, int left, int top, const std::string& caption, TColor color, unsigned style = 0) {
    label.Font().SetColor(color);
    label.Font().SetStyle(style);
    PlaceLabel(label, left, top, caption);
}

}  // namespace

TfrmSetup::TfrmSetup() : TForm("frmSetup") {
    SetCaption("设置");
    SetBorderStyle(bsSingle);
    SetPosition(poScreenCenter);
    SetKeyPreview(true);
    // "宋体" at 12 pixels (9 points, the usual size of Chinese window text): at 11 pixels the
    // CJK fonts of many systems draw it illegibly.
    TFont base("宋体", -12);
    base.SetCharset(GB2312_CHARSET);
    Font() = base;
    SetClientSize(645, 447);

    PageControl1.SetBounds(0, 0, 645, 447);
    PageControl1.SetTabStop(false);
    PageControl1.Font() = TFont("System", -16, clWindowText, fsBold);
    for (int i = 0; i < PageControl1.PageCount(); ++i) PageControl1.Pages(i)->Font() = base;
    tshReminders.SetTabVisible(false);

    LayoutBasicPage();
    LayoutBreakModePage();
    LayoutScreenSaverPage();
    LayoutRemindersPage();
    LayoutInterfacePage();
    LayoutHintPage();
    LayoutCenterWindowPage();
    LayoutOtherPage();
    LayoutPolicyNotes();
    PageControl1.SetActivePageIndex(7);
    WireHandlers();
}

void TfrmSetup::LayoutBasicPage() {
    PlaceLabel(lblPreSet, 16, 18, "预设方案：");
    PlaceChoice(cbxBreakPlanPreSet, 80, 14, 180,
                {"*儿童方案(标准)", "*青少年方案(标准)", "*成人方案(标准)", "*儿童方案(加强)", "*青少年方案(加强)",
                 "*成人方案(加强)"},
                2);

    PlaceGroup(grpBasic, 16, 46, 605, 54, "基本设置");
    PlaceLabel(lblEvery, 16, 26, "每");
    PlaceNumber(edtBreakInterval, updBreakInterval, 34, 22, 30, 60, 40);
    PlaceLabel(lblMinutesBreak, 96, 26, "分钟休息");
    PlaceNumber(edtBreakMins, updBreakMins, 148, 22, 3, 10, 4);
    PlaceLabel(lblMinutes, 210, 26, "分钟");

    PlaceGroup(grpExtension, 16, 108, 605, 86, "延时申请规则");
    PlaceLabel(lblCanApplyMaxMins, 16, 26, "限制最多可申请延长分钟数：");
    PlaceNumber(edtCanApplyMaxMins, updCanApplyMaxMins, 176, 22, 0, 5, 5);
    PlaceLabel(lblCanApplyMaxTimes, 320, 26, "限制申请次数：");
    PlaceNumber(edtCanApplyMaxTimes, updCanApplyMaxTimes, 480, 22, 1, 3, 3);
    PlaceLabel(lblApplyOnceMaxMins, 16, 56, "限制每次最多可申请分钟数：");
    PlaceNumber(edtApplyOnceMaxMins, updApplyOnceMaxMins, 176, 52, 0, 5, 5);
    PlaceLabel(lblAddBreak4ExtTime, 320, 56, "延时补充休息（秒/分钟）：");
    PlaceNumber(edtAddBreak4ExtTime_SECperMIN, updAddBreak4ExtTime_SECperMIN, 480, 52, 6, 12, 6);

    // Only the caption line of this group shows; its controls are not visible in this version.
    PlaceGroup(grpIdle, 16, 202, 605, 22, "空闲计算规则：系统自动计算你的小额休息，动态延长休息周期");
    PlaceLabel(lblIdleReset1, 16, 26, "单次空闲超过");
    PlaceNumber(edtIdleMinsResetCycle, updIdleMinsResetCycle, 90, 22, 4, 10, 5);
    PlaceLabel(lblIdleReset2, 150, 26, "分钟或延时超过额定休息周期重置休息周期");
    PlaceLabel(lblExtWork1, 16, 56, "空闲补时标准：X ");
    PlaceNumber(edtExtWorkMinsPerIdle, updExtWorkMinsPerIdle, 110, 52, 6, 10, 8);
    PlaceLabel(lblExtWork2, 170, 56, "分钟");
    PlaceLabel(lblFrequency, 320, 56, "我操作电脑的情形：");
    PlaceChoice(cbxFrequencyOfPCOperation, 430, 52, 120, {"操作频度较高", "操作频度一般", "操作频度较低"}, 1);
    cbxFrequencyOfPCOperation.SetHint("指使用键盘鼠标以及眼镜盯屏幕,连续坐椅子的时间等综合情况");
    for (TControl* c : grpIdle.Controls()) c->SetVisible(false);

    PlaceGroup(grpMicroAdjust, 16, 232, 605, 56, "微调");
    PlaceLabel(lblMoreRest, 16, 27, "更多的休息");
    PlaceSlider(scbMicroAdjust, 86, 24, 220, -1, 1, 0);
    PlaceLabel(lblMoreWork, 314, 27, "更多的工作");

    LayoutPlanNote();
}

// The red bold button "立即生效" covers the blank in the red bold note. The blank is as wide as
// ten blanks, or wider when the font the system gives has narrow blanks: the caption always fits.
// Measured again at every display scale, since texts do not grow exactly with the scale.
void TfrmSetup::LayoutPlanNote() {
    const std::string before = "*提示：当前方案将在下一休息周期生效或者点击", after = "后生效！";
    const int CaptionMargin = ScaleValue(8);  // on each side, within the button's frame
    lblPlanNote.Font().SetColor(clRed);
    lblPlanNote.Font().SetStyle(fsBold);
    btnApplyBreakPlanNow.Font() = lblPlanNote.Font();
    TCanvas measure;
    measure.Font = lblPlanNote.Font();
    const int buttonWidth = measure.TextWidth("立即生效") + 2 * CaptionMargin;
    std::string blank(10, ' ');
    while (measure.TextWidth(blank) < buttonWidth && blank.size() < 100) blank += ' ';
    PlaceLabel(lblPlanNote, ScaleValue(16), ScaleValue(316), before + blank + after);
    PlaceButton(btnApplyBreakPlanNow, lblPlanNote.Left() + measure.TextWidth(before), ScaleValue(310),
                measure.TextWidth(blank), ScaleValue(24), "立即生效");
}

void TfrmSetup::LayoutBreakModePage() {
    PlaceGroup(rbxSelectBreakMode, 16, 12, 605, 128, "休息模式选择");
    rbxSelectBreakMode.SetItems({"自由模式(允许随意延后或中止休息,建议办公用户选用)",
                                 "提醒模式(有条件允许延后或退出休息,建议大多数个人用户选用)",
                                 "干扰模式(允许短时间临时退出休息,建议自觉性欠佳的用户选用)",
                                 "强制模式(不允许退出休息,建议自觉性较差的用户选用)"});
    rbxSelectBreakMode.SetItemIndex(1);

    PlaceGroup(grpFreeMode, 16, 152, 605, 80, "自由模式设置");
    PlaceLabel(lblFreeModeNote, 16, 30, "再次提醒：(在休息界面上选择)");
    PlaceGroup(grpRemindMode, 16, 152, 605, 80, "提醒模式设置");
    PlaceLabel(lblRemindModeNote, 16, 30, "再次提醒：(在休息界面上选择)");
    PlaceGroup(grpInterfereMode, 16, 152, 605, 80, "干扰模式设置");
    PlaceLabel(lblInterfere, 16, 31, "干扰强度：");
    PlaceSlider(scbInterfereIntensity, 80, 28, 200, 15, 45, 30, 15, 15);
    PlaceLabel(lblInterfereIntensity, 290, 31, "30秒");
    PlaceGroup(grpForceMode, 16, 152, 605, 80, "强制模式设置");
    PlaceCheckBox(cbxDisableKeyboard, 16, 24, 120, "禁用键盘", false);
    PlaceCheckBox(cbxHideCursor, 16, 48, 120, "禁用鼠标", false);
    // One group shows, that of the selected mode; a mode outside the list leaves this one.
    for (TGroupBox* group : {&grpRemindMode, &grpInterfereMode, &grpForceMode}) group->SetVisible(false);
}

void TfrmSetup::LayoutScreenSaverPage() {
    PlaceNote(lblSCRNote1, 16, 10, "*提示：系统的屏幕保护和电源管理已被Quorvel软件所集成！", NoteColor);
    PlaceNote(lblSCRNote2, 16, 28, "*Quorvel软件将为你提供更加强大的屏保管理和电源管理！", NoteColor);

    PlaceGroup(grpScreenSaver, 16, 48, 605, 118, "");
    PlaceCheckBox(cbxEnableSelfSCR, 16, 18, 74, "系统空闲", true);
    PlaceNumber(edtSCR, updSCR, 92, 18, 1, 20, 2);
    PlaceLabel(lblSCRMinutes, 152, 22, "分钟即调用屏幕保护：");
    PlaceLabel(lblSCRTotalCaption, 310, 22, "当前屏保总数：");
    PlaceLabel(lblSCR_total, 400, 22, "0");
    PlaceCheckBox(cbxRandomSCR, 450, 18, 100, "随机调用", false);
    PlaceLabel(lblSCRCurrent, 16, 56, "当前屏保：");
    PlaceChoice(cbbSCRSaversName, 80, 52, 270, {"(无)", "<Quorvel屏幕保护演示>"}, 1);
    PlaceButton(btnSCRSetup, 360, 50, 64, 24, "设置");
    PlaceButton(btnSCRPreview, 432, 50, 64, 24, "预览");
    PlaceLabel(lblSCRPath, 16, 90, "所在路径：");
    PlaceChoice(cbbSCRSavers, 80, 86, 416, {"(无)", "<Internal>"}, 1, csDropDownList);
    cbbSCRSavers.SetReadOnly(true);  // it opens to show the paths; the choice is made by name

    PlaceGroup(grpPower, 16, 174, 605, 176, "省电设置");
    PlaceCheckBox(cbxEnableShutDownDisplayer, 16, 24, 74, "系统空闲", true);
    PlaceNumber(edtShutDownDisplayer, updShutDownDisplayer, 92, 24, 5, 60, 10);
    PlaceLabel(lblShutDownDisplayer, 152, 28, "分钟后如果没有进入工作状态则关闭显示器");
    PlaceCheckBox(cbxEnableSuspend, 16, 56, 74, "系统空闲", true);
    PlaceNumber(edtLetSuspend, updLetSuspend, 92, 56, 20, 100, 30);
    PlaceLabel(lblLetSuspend, 152, 60, "分钟后如果没有进入工作状态则");
    PlaceChoice(cbbStandByOrSleep, 328, 56, 70, {"待机", "休眠"}, 0);
    PlaceNote(lblHibernateNote, 16, 98, "提示: 如果选择休眠,请确保你已经在WINDOWS系统中选择了启用休眠!", clTeal);
    lblHelp_PowerSetup.SetCursor(crHandPoint);
    PlaceNote(lblHelp_PowerSetup, 16, 136, "帮助", clBlue, fsUnderline);
    PlaceButton(btnPowerSetup, 60, 130, 72, 24, "设置..");
}

void TfrmSetup::LayoutRemindersPage() {
    const std::vector<std::string> windows = {"右下角小窗口", "屏幕中央窗口"};
    const std::vector<std::string> contents = {"在这里输入提醒内容。", "水烧开了！", "我要准时关机！",
                                               "会议时间到了！", "我要准时睡觉！"};
    PlaceCheckBox(cbxRemindOnHour, 16, 16, 100, "准点报时", true);
    PlaceCheckBox(cbxRemindOnHalfHour, 130, 16, 100, "半点报时", false);
    PlaceChoice(cbbSelectRemindHourWindow, 250, 16, 120, windows, 1);
    PlaceCheckBox(cbxRemindOnce1, 16, 52, 90, "快速提醒1", false);
    PlaceNumber(edtHourOfRemindOnce1, updHourOfRemindOnce1, 110, 52, 0, 23, 0);
    PlaceNumber(edtMinOfRemindOnce1, updMinOfRemindOnce1, 170, 52, 0, 59, 0);
    PlaceLabel(lblContentOfRemindOnce1, 236, 56, "提醒内容：");
    PlaceChoice(cbxContentOfRemindOnce1, 300, 52, 180, contents, 0);
    PlaceCheckBox(cbxRemindOnce2, 16, 84, 90, "快速提醒2", false);
    PlaceNumber(edtHourOfRemindOnce2, updHourOfRemindOnce2, 110, 84, 0, 23, 0);
    PlaceNumber(edtMinOfRemindOnce2, updMinOfRemindOnce2, 170, 84, 0, 59, 0);
    PlaceLabel(lblContentOfRemindOnce2, 236, 88, "提醒内容：");
    PlaceChoice(cbxContentOfRemindOnce2, 300, 84, 180, contents, 0);
    PlaceChoice(cbbSelectRemindOnceWindow, 490, 84, 120, windows, 1);

    PlaceGroup(grpRemindHourWindow, 16, 124, 295, 90, "报时界面选择");
    PlaceLabel(lblRemindHourColorMain, 16, 28, "主色调：");
    PlaceColor(clbRemindHourWindowColorMain, 80, 24, 150, clGray);
    PlaceLabel(lblRemindHourColorBorder, 16, 58, "边框色：");
    PlaceColor(clbRemindHourWindowColorBorder, 80, 54, 150, clYellow);
    PlaceGroup(grpRemindOnceWindow, 326, 124, 295, 90, "快速提醒界面选择");
    PlaceLabel(lblRemindOnceColorMain, 16, 28, "主色调：");
    PlaceColor(clbRemindOnceWindowColorMain, 80, 24, 150, clGray);
    PlaceLabel(lblRemindOnceColorBorder, 16, 58, "边框色：");
    PlaceColor(clbRemindOnceWindowColorBorder, 80, 54, 150, clYellow);
}

void TfrmSetup::LayoutInterfacePage() {
    PlaceGroup(grpBreakInterface, 16, 10, 605, 250, "休息界面");
    PlaceLabel(lblBreakInterface, 16, 28, "界面方案：");
    PlaceChoice(cbbBreakInterface, 80, 24, 180,
                {"纯黑(灰度)效果", "纯色淡彩效果", "彩色光栅效果", "百页窗效果", "中心光源效果", "斜方网纹效果",
                 "正方栅格效果", "单源电波效果", "多源电波效果", "肥皂泡泡效果", "射灯效果(左侧)",
                 "射灯效果(右侧)", "射灯效果(顶部)", "射灯效果(底部)"},
                0);
    PlaceCheckBox(cbxRandomInterface, 272, 24, 60, "随机", false);
    PlaceButton(btnPreviewBreakForm, 340, 22, 80, 24, "点击预览");
    PlaceLabel(lblCountdownStyle, 16, 60, "倒计时动画：");
    PlaceChoice(cbbCountdownStyle, 92, 56, 168, {"默认轨迹条"}, 0);
    PlaceButton(btnCountdownStyleSetup, 272, 54, 72, 24, "设置...");
    PlaceCheckBox(cbxShowSlogan, 16, 90, 110, "显示警示文字", true);
    PlaceButton(SpeedButton1, 130, 88, 80, 24, "设置字体");
    PlaceChoice(cbbSlogan, 16, 120, 570,
                {"金钱可以买到名医和名药，但不可以买到生命和健康。", "健康是一种行动，它需要从点滴做起!",
                 "恒劳而知逸,请您注意休息! ", "酌一杯清茶，在闲暇中享受生活！", "不为忙碌所困，我的生活我做主！",
                 "累了吧，该歇一歇了~", "休息---是为了更好地工作！", "美酒虽好，可不要贪杯哟~",
                 "身体是革命的本钱! ---毛泽东", "金钱不是万能的，没有健康却是万万不能的。"},
                3);
    PlaceCheckBox(cbxShowCurrentMode, 16, 154, 120, "显示当前模式", true);
    PlaceCheckBox(cbxToggleB4Break, 144, 154, 220, "休息前刷屏(全部窗口最小化)", false);
    PlaceCheckBox(cbxShowPowerButton, 372, 154, 120, "显示电源按钮", true);
    PlaceNote(lblShutdownNote, 16, 192, "提示: 你也可以按下键盘上的WIN键弹出“开始”菜单后选择“关闭计算机”!", clTeal);

    TFont slogan("楷体_GB2312", -32, clRed);
    slogan.SetCharset(GB2312_CHARSET);
    FontDialog1.Font() = slogan;

    // The fade-in settings are not shown in this version.
    PlaceGroup(grpFadeIn, 16, 270, 605, 110, "控制");
    PlaceLabel(lblFadeInSpeed, 16, 26, "淡入速度：");
    PlaceNumber(edtFadeInSpeed, updFadeInSpeed, 80, 22, 1, 150, 32);
    PlaceLabel(lblFadeInStep, 160, 26, "淡入平滑度：");
    PlaceNumber(edtFadeInStep, UpdFadeInStep, 236, 22, 1, 36, 12);
    PlaceLabel(lblTransparency, 320, 26, "不透明度：");
    PlaceNumber(edtTransparency, updTransparency, 384, 22, 100, 255, 200, 5);
    PlaceCheckBox(cbxUseMoiseEffect, 16, 56, 140, "增强逐波淡入效果", true);
    PlaceLabel(lblMoiseStrenth, 160, 60, "波强度：");
    PlaceNumber(edtMoiseStrenth, updMoiseStrenth, 236, 56, 1, 150, 112);
    grpFadeIn.SetVisible(false);
}

void TfrmSetup::LayoutHintPage() {
    const std::vector<std::string> zoomChoices = {"设计尺寸", "自动调节", "自定义..."};
    PlaceGroup(grpHintForm, 16, 6, 605, 206, "大窗口倒计时提醒界面");
    PlaceLabel(lblHintScheme, 16, 26, "预设方案：");
    PlaceChoice(cbbHintScheme, 80, 22, 150, {"蓝蓝的天(默认)"}, 0);
    PlaceLabel(lblBreakHintColorMain, 16, 54, "主色调：");
    PlaceColor(clbBreakHintColorMain, 80, 50, 150, clInactiveCaptionText, false);
    PlaceLabel(lblFontAdjust1, 16, 82, "字体微调：");
    PlaceNumber(edtFontAdjust1, updFontAdjust1, 80, 78, -15, 15, 0);
    PlaceLabel(lblHintPicture, 16, 110, "背景图像：");
    PlaceButton(btnHintPicture, 80, 104, 64, 24, "->>...");
    btnHintPicture.SetEnabled(false);
    imgOfHintForm.SetBounds(440, 20, 140, 156);
    imgOfHintForm.SetStretch(true);
    PlaceLabel(lblZoom1, 16, 142, "缩放比例：");
    PlaceChoice(cbbZoomRate1, 80, 138, 100, zoomChoices, 1);
    PlaceSlider(ScrollBar1, 190, 140, 170, 0, 100, 0);
    PlaceLabel(lblZoomRate1, 368, 142, "0%");
    PlaceButton(btnPreviewHintForm, 80, 170, 80, 24, "点击预览");

    PlaceGroup(grpHintSmallWindow, 16, 216, 605, 162, "右下角小窗口提醒界面");
    PlaceLabel(lblSmallScheme, 16, 26, "预设方案：");
    PlaceChoice(cbbSmallScheme, 80, 22, 150, {"蓝蓝的海(默认)"}, 0);
    PlaceLabel(lblHintSmallColorMain, 16, 54, "主色调：");
    PlaceColor(clbHintSmallWindowColorMain, 80, 50, 150, clActiveCaption, false);
    PlaceLabel(lblFontAdjust2, 16, 82, "字体微调：");
    PlaceNumber(edtFontAdjust2, updFontAdjust2, 80, 78, -15, 15, 0);
    PlaceLabel(lblZoom2, 16, 110, "缩放比例：");
    PlaceChoice(cbbZoomRate2, 80, 106, 100, zoomChoices, 1);
    PlaceSlider(ScrollBar2, 190, 108, 170, 0, 100, 0);
    PlaceLabel(lblZoomRate2, 368, 110, "0%");
    PlaceButton(Button9, 80, 132, 80, 24, "点击预览");
}

void TfrmSetup::LayoutCenterWindowPage() {
    PlaceGroup(grpCenterWindow, 16, 8, 605, 204, "屏幕中央窗口提醒界面");
    PlaceLabel(lblCenterScheme, 16, 28, "预设方案：");
    PlaceChoice(cbbCenterScheme, 80, 24, 150, {"银底金边(默认)"}, 0);
    PlaceLabel(lblFontAdjustCenter, 16, 58, "字体微调：");
    PlaceNumber(edtFontAdjustOfRemindCenterWindow, updFontAdjustOfRemindCenterWindow, 80, 54, -3, 3, 0);
    PlaceLabel(lblCenterColorMain, 16, 88, "主色调：");
    PlaceColor(clbCenterColorMain, 80, 84, 150, clGray, false);
    PlaceLabel(lblCenterColorBorder, 260, 88, "边框色：");
    PlaceColor(clbCenterColorBorder, 320, 84, 150, clYellow, false);
    PlaceLabel(lblZoomCenter, 16, 122, "缩放比例：");
    PlaceChoice(cbbZoomRateRemindCenterWindow, 80, 118, 100, {"设计尺寸", "自动调节", "自定义..."}, 1);
    PlaceSlider(scbZoomRateRemindCenterWindow, 190, 120, 170, 0, 100, 0);
    PlaceLabel(lblZoomRateCenterWindow, 368, 122, "0%");
    PlaceButton(btnPreviewRemindCenterWindow, 80, 156, 80, 24, "预览");
}

void TfrmSetup::LayoutOtherPage() {
    PlaceLabel(lblActionOnTerminate, 16, 18, "选择退出时：");
    PlaceChoice(cbxActionOnSelectTerminate, 96, 14, 120, {"不做什么", "重启程序", "完全退出"}, 0);
    // Beside the autostart switch there is room for the note that an administrator set it, well
    // apart from the next switch, which is disabled for a reason of its own.
    PlaceCheckBox(cbxEnableStartUpWithSys, 240, 14, 84, "随系统启动", true);
    PlaceCheckBox(cbxShowWelcomeOnStart, 436, 14, 150, "启动时显示欢迎窗口", true);
    cbxShowWelcomeOnStart.SetEnabled(false);
    PlaceCheckBox(cbxHarwareIsLaptop, 16, 40, 272, "我使用的是笔记本 (改善硬件兼容性)", false);

    PlaceGroup(grpDelayBreak, 16, 66, 605, 100, "推迟休息");
    PlaceCheckBox(cbxDelayBreakForFullScreen, 16, 20, 168, "全屏程序运行时推迟休息", true);
    PlaceCheckBox(cbxDelayBreakForCall, 192, 20, 240, "通话时(麦克风或摄像头使用中)推迟休息", true);
    PlaceLabel(lblMaxFullScreenDelay1, 440, 24, "最多推迟");
    PlaceNumber(edtMaxFullScreenDelay, updMaxFullScreenDelay, 492, 20, 5, 120, 30);
    PlaceLabel(lblMaxFullScreenDelay2, 550, 24, "分钟");
    PlaceLabel(lblDelayBreakPrograms, 16, 52, "以下程序运行时推迟休息：");
    edtDelayBreakPrograms.SetBounds(164, 48, 425, 20);
    lblDelayBreakProgramsNote.Font().SetColor(clRed);
    PlaceLabel(lblDelayBreakProgramsNote, 16, 76, "");
    bvlDivider.SetBounds(16, 174, 605, 2);
    bvlDivider.SetShape(bsTopLine);

    // The two pictures side by side, each under its switch and list.
    PlaceLabel(lblItem1, 16, 188, "1");
    PlaceCheckBox(cbxShowDesktopDeco, 32, 184, 120, "显示桌面状态", true);
    PlaceChoice(cbbDesktopDecoScheme, 32, 210, 180, {"Quorvel休息软件运行中"}, 0);
    PlaceButton(btnDesktopDecoPicture, 32, 236, 64, 24, "-->>...");
    btnDesktopDecoPicture.SetEnabled(false);
    imgDesktopDeco.SetBounds(220, 184, 92, 69);
    imgDesktopDeco.SetStretch(true);
    imgDesktopDeco.Picture().LoadFromResource("DESKTOPDECO");

    PlaceLabel(lblItem2, 326, 188, "2");
    PlaceCheckBox(cbxShowSOT, 342, 184, 120, "显示银屏倩影", true);
    cbxShowSOT.SetHint("快捷键 WIN+X");
    PlaceChoice(cbbScreenShadowScheme, 342, 210, 180, {"Quorvel软件您健康的好伴侣"}, 0);
    PlaceButton(btnScreenShadowPicture, 342, 236, 64, 24, "-->>...");
    btnScreenShadowPicture.SetEnabled(false);
    imgScreenShadow.SetBounds(528, 184, 92, 69);
    imgScreenShadow.SetStretch(true);
    imgScreenShadow.Picture().LoadFromResource("SCREENSHADOW");

    PlaceGroup(grpHotKey, 16, 270, 605, 96, "快速启动(快捷键)列表:");
    PlaceLabel(lblHotKeyAction, 16, 30, "动作：");
    PlaceChoice(cbbHotKeyAction, 60, 26, 200,
                {"打开记事本 WIN+Z", "启用计算器 WIN+C", "显示桌面 WIN+D", "锁定屏幕 WIN+L", "启动屏保 WIN+S",
                 "屏保开关 WIN+K", "倩影开关 WIN+X"},
                0);
    PlaceLabel(lblHotKeyCaption, 16, 64, "热键：");
    lblHotKey.Font().SetColor(clRed);
    lblHotKey.Font().SetStyle(fsBold);
    PlaceLabel(lblHotKey, 60, 64, "");
}

void TfrmSetup::WireHandlers() {
    OnCreate = Bind(this, &TfrmSetup::FormCreate);
    OnScaleChanged = [this](TObject*) { LayoutPlanNote(); };
    OnShow = Bind(this, &TfrmSetup::FormShow);
    OnKeyDown = Bind(this, &TfrmSetup::FormKeyDown);
    OnCanResize = Bind(this, &TfrmSetup::FormCanResize);
    OnCloseQuery = Bind(this, &TfrmSetup::FormCloseQuery);
    OnDestroy = Bind(this, &TfrmSetup::FormDestroy);
    OnSettingChange = Bind(this, &TfrmSetup::FormSettingChange);

    cbxBreakPlanPreSet.OnSelect = Bind(this, &TfrmSetup::cbxBreakPlanPreSetSelect);
    cbxBreakPlanPreSet.OnChange = Bind(this, &TfrmSetup::cbxBreakPlanPreSetChange);
    updCanApplyMaxMins.OnClick = Bind(this, &TfrmSetup::updCanApplyMaxMinsClick);
    btnApplyBreakPlanNow.OnClick = Bind(this, &TfrmSetup::btnApplyBreakPlanNowClick);

    rbxSelectBreakMode.OnClick = Bind(this, &TfrmSetup::rbxSelectBreakModeClick);
    scbInterfereIntensity.OnChange = Bind(this, &TfrmSetup::scbInterfereIntensityChange);

    cbxEnableSelfSCR.OnClick = Bind(this, &TfrmSetup::cbxEnableSelfSCRClick);
    cbbSCRSavers.OnChange = Bind(this, &TfrmSetup::cbbSCRSaversChange);
    cbbSCRSaversName.OnChange = Bind(this, &TfrmSetup::cbbSCRSaversNameChange);
    btnSCRPreview.OnClick = Bind(this, &TfrmSetup::btnSCRPreviewClick);
    btnSCRSetup.OnClick = Bind(this, &TfrmSetup::btnSCRSetupClick);

    SpeedButton1.OnClick = Bind(this, &TfrmSetup::SpeedButton1Click);
    updFadeInSpeed.OnClick = Bind(this, &TfrmSetup::updFadeInSpeedClick);
    updMoiseStrenth.OnClick = Bind(this, &TfrmSetup::updMoiseStrenthClick);
    btnPreviewBreakForm.OnClick = Bind(this, &TfrmSetup::btnPreviewBreakFormClick);

    cbbZoomRate1.OnSelect = Bind(this, &TfrmSetup::cbbZoomRate1Select);
    cbbZoomRate2.OnSelect = Bind(this, &TfrmSetup::cbbZoomRate2Select);
    cbbZoomRateRemindCenterWindow.OnSelect = Bind(this, &TfrmSetup::cbbZoomRateRemindCenterWindowSelect);
    ScrollBar1.OnChange = Bind(this, &TfrmSetup::ScrollBar1Change);
    ScrollBar2.OnChange = Bind(this, &TfrmSetup::ScrollBar2Change);
    scbZoomRateRemindCenterWindow.OnChange = Bind(this, &TfrmSetup::scbZoomRateRemindCenterWindowChange);
    ScrollBar1.OnScroll = Bind(this, &TfrmSetup::ScrollBar1Scroll);
    ScrollBar2.OnScroll = Bind(this, &TfrmSetup::ScrollBar2Scroll);
    scbZoomRateRemindCenterWindow.OnScroll = Bind(this, &TfrmSetup::scbZoomRateRemindCenterWindowScroll);
    tshInterfaceHintForm.OnShow = Bind(this, &TfrmSetup::tshInterfaceHintFormShow);
    TabSheet5.OnShow = Bind(this, &TfrmSetup::TabSheet5Show);
    btnPreviewHintForm.OnClick = Bind(this, &TfrmSetup::btnPreviewHintFormClick);

    btnPowerSetup.OnClick = Bind(this, &TfrmSetup::btnPowerSetupClick);
    lblHelp_PowerSetup.OnClick = [](TObject*) { frmMain->ShowHelpPage(); };
    Button9.OnClick = [](TObject*) { frmMain->NHintSmallWindowClick(nullptr); };
    btnPreviewRemindCenterWindow.OnClick = Bind(this, &TfrmSetup::btnPreviewRemindCenterWindowClick);
    cbxShowDesktopDeco.OnClick = Bind(this, &TfrmSetup::cbxShowDesktopDecoClick);
    cbxShowSOT.OnClick = Bind(this, &TfrmSetup::cbxShowSOTClick);
    cbxEnableStartUpWithSys.OnClick = Bind(this, &TfrmSetup::cbxEnableStartUpWithSysClick);
    cbxHarwareIsLaptop.OnClick = Bind(this, &TfrmSetup::cbxHarwareIsLaptopClick);
    cbxDelayBreakForFullScreen.OnClick = Bind(this, &TfrmSetup::cbxDelayBreakForFullScreenClick);
    cbxDelayBreakForCall.OnClick = Bind(this, &TfrmSetup::cbxDelayBreakForCallClick);
    edtDelayBreakPrograms.OnEditingDone = Bind(this, &TfrmSetup::edtDelayBreakProgramsEditingDone);
    cbbHotKeyAction.OnChange = Bind(this, &TfrmSetup::cbbHotKeyActionChange);
}

// ---------------------------------------------------------------- creation and the window

void TfrmSetup::FormCreate(TObject*) {
    AddSysSCR();
    lblSCR_total.SetCaption(IntToStr(cbbSCRSavers.ItemCount() - 1));
    if (cbbSCRSavers.ItemCount() > 1) cbbSCRSavers.SetItemIndex(1);
    cbbSCRSaversName.SetItemIndex(cbbSCRSavers.ItemIndex());
    DataFiles = DataPlace::Find();
    LoadConfig();
    ShowKeptFileProblems();
    imgOfHintForm.SetPicture(imgScreenShadow.Picture());
    cbbHotKeyActionChange(nullptr);
    rbxSelectBreakModeClick(nullptr);
    // A saved plan index that names no preset falls back to the standard adult plan,
    // so that a plan is always in force and the scheduler can start.
    if (cbxBreakPlanPreSet.ItemIndex() < 0) cbxBreakPlanPreSet.SetItemIndex(2);
    // The window exists from now on, hidden, to hear when Windows announces new policies.
    HandleNeeded();
    ApplyPolicy(ReadAdminPolicy());
    cbxBreakPlanPreSetSelect(nullptr);
    MakeSelectedPlanActive();
    frmMain->StartCycle(static_cast<uint8_t>(PlanInForce().BreakInterval - 1));
    frmMain->RestartMinuteTimer();
    os().SetScreenSaveActive(false, false);
    if (cbxShowDesktopDeco.Checked()) frmMain->ShowDesktopDeco(true);
    if (cbxShowSOT.Checked()) frmMain->ShowSceneOnTop(true);
    updFadeInSpeedClick(nullptr, btNext);
    if (Policy.Values[psAutoStart] == 0)
        DisableAutoStart();
    else
        EnableAutoStart();
    ShowAutoStartState();
    if (cbxShowWelcomeOnStart.Checked()) Application->MessageBox("欢迎您使用Quorvel。。。", "welcome!", MB_OK, this);
    frmMain->CloseAnimateTimer.SetEnabled(true);
}

void TfrmSetup::FormShow(TObject*) {
    Application->Randomize();
    cbbHotKeyAction.SetItemIndex(Application->Random(cbbHotKeyAction.ItemCount()));
    cbbHotKeyActionChange(nullptr);
}

void TfrmSetup::FormKeyDown(TObject*, uint16_t& key, TShiftState) {
    if (key == VK_ESCAPE) Close();
}

void TfrmSetup::FormCanResize(TObject*, int&, int&, bool& resize) { resize = false; }

void TfrmSetup::FormCloseQuery(TObject*, bool& canClose) { canClose = true; }

void TfrmSetup::FormDestroy(TObject*) {
    SaveConfig();
    SaveDayFile();
}

void TfrmSetup::rbxSelectBreakModeClick(TObject*) {
    const int mode = rbxSelectBreakMode.ItemIndex();
    if (mode < 0 || mode > 3) return;
    TGroupBox* groups[] = {&grpFreeMode, &grpRemindMode, &grpInterfereMode, &grpForceMode};
    for (int i = 0; i < 4; ++i) groups[i]->SetVisible(i == mode);
}

void TfrmSetup::scbInterfereIntensityChange(TObject*) {
    lblInterfereIntensity.SetCaption(IntToStr(scbInterfereIntensity.Position()) + "秒");
}

void TfrmSetup::cbxEnableSelfSCRClick(TObject*) {
    frmMain->NDisableSelfSCR.SetChecked(!cbxEnableSelfSCR.Checked());
    frmMain->NDisableSelfSCRClick(&cbxEnableSelfSCR);
}

void TfrmSetup::cbxShowDesktopDecoClick(TObject*) {
    frmMain->NDesktopDeco.SetChecked(cbxShowDesktopDeco.Checked());
    frmMain->ShowDesktopDeco(cbxShowDesktopDeco.Checked());
}

void TfrmSetup::cbxShowSOTClick(TObject*) {
    frmMain->NShowSOT.SetChecked(cbxShowSOT.Checked());
    frmMain->ShowSceneOnTop(cbxShowSOT.Checked());
}

void TfrmSetup::cbxHarwareIsLaptopClick(TObject*) {
    Application->MessageDlg("请您确保正确选择！台式机请不要勾选。", mtInformation, MB_OK);
}

void TfrmSetup::cbbHotKeyActionChange(TObject*) { lblHotKey.SetCaption(cbbHotKeyAction.Text()); }

void TfrmSetup::SpeedButton1Click(TObject*) { FontDialog1.Execute(); }

void TfrmSetup::updFadeInSpeedClick(TObject*, TUDBtnType) {
    updMoiseStrenth.SetMax(249 - updFadeInSpeed.Position());
    updMoiseStrenthClick(nullptr, btNext);
}

void TfrmSetup::updMoiseStrenthClick(TObject*, TUDBtnType) {
    edtMoiseStrenth.SetText(IntToStr(updMoiseStrenth.Position()));
}

void TfrmSetup::btnPowerSetupClick(TObject*) {
    frmMain->StartSystemProgram("rundll32.exe", "Shell32.dll,Control_RunDLL powercfg.cpl", SW_SHOWNORMAL);
    os().Sleep(1000);
    const std::string title = "电源选项 属性";
    if (!os().FindWindow(nullptr, &title)) return;
    // Move the dialog on to the page of the power schemes or hibernation.
    const int pages = cbxHarwareIsLaptop.Checked() ? 4 : 2;
    for (int i = 0; i < pages; ++i) {
        os().keybd_event(VK_CONTROL, false);
        os().keybd_event(VK_NEXT, false);
        os().keybd_event(VK_NEXT, true);
        os().keybd_event(VK_CONTROL, true);
    }
}

// A preview does nothing while a countdown, a break or another demonstration shows.
void TfrmSetup::btnPreviewBreakFormClick(TObject*) {
    if (!frmMain->CountdownOrBreakShowing()) frmMain->DemoBreak();
}

void TfrmSetup::btnPreviewHintFormClick(TObject*) {
    if (!frmMain->CountdownOrBreakShowing()) frmMain->DemoHint();
}

void TfrmSetup::btnPreviewRemindCenterWindowClick(TObject*) {
    if (!cbxRemindOnHour.Checked() && !cbxRemindOnHalfHour.Checked()) {
        Application->MessageBox("你还没有启用报时功能！", "提示", MB_OK, this);
        return;
    }
    frmMain->NoticeReason = NoticeKind::Chime;
    frmMain->ShowReminderWindow(cbbSelectRemindHourWindow);
}
