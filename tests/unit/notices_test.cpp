// The corner and centre notices, the statistics window and the decorative windows.
#include "decor/sceneOnTop.h"
#include "decor/uniDesktopDeco.h"
#include "notices/uniHintSmallWindow.h"
#include "notices/uniRemindWindowCenter.h"
#include "ProgramFixture.h"
#include "stats/uniStat.h"
#include "toolkit/SysUtils.h"

namespace {

using Notices = ProgramTest;

TEST_F(Notices, TheCornerNoticeByReason) {
    sys.time.startTime = EncodeDateTime({2026, 12, 15, 14, 0, 0, 0});
    Start();
    frmMain->DetectPauseTimer.SetEnabled(false);
    struct Case {
        NoticeKind reason;
        const char *title, *caption, *value;
        TColor colour;
    };
    const Case cases[] = {
        {NoticeKind::MinutesLeft, "Quorvel休息提示", "离休息还剩下", "49 分钟",
         frmSetup->clbHintSmallWindowColorMain.Selected()},
        {NoticeKind::Chime, "Quorvel定时提示", "现在时间是：", "14:00:00", clGray},
        {NoticeKind::OneShotReminder1, "Quorvel定时提示", "提醒时间已到", "14:00:00", clGray},
        {NoticeKind::OneShotReminder2, "Quorvel定时提示", "提醒时间已到", "14:00:00", clGray},
    };
    for (const Case& c : cases) {
        frmMain->NoticeReason = c.reason;
        Application->CreateForm(frmHintSmallWindow);
        frmHintSmallWindow->Show();
        TfrmHintSmallWindow& w = *frmHintSmallWindow;
        EXPECT_EQ(w.Title, c.title);
        EXPECT_EQ(w.Caption2, c.caption);
        EXPECT_EQ(w.Value, c.value);
        EXPECT_EQ(ColorToRGB(w.Color()), ColorToRGB(c.colour));
        EXPECT_EQ(w.AlphaBlendValue(), 250);
        const auto texts = sys.backend.DirectDrawing(&w).Of(DrawOp::Text);
        ASSERT_EQ(texts.size(), 3u);
        EXPECT_EQ(texts[0].background, clYellow);
        EXPECT_EQ(texts[2].color, clRed);
        EXPECT_EQ(texts[0].rect.top, 26) << "spacing by the zoom: Round(1.28 × 20)";
        Advance(10000);
        sys.backend.Pump();
        EXPECT_FALSE(FormOpen("frmHintSmallWindow"));
    }
}

TEST_F(Notices, TheCornerNoticeSitsInTheCornerAtEveryZoom) {
    Start();
    for (int choice : {0, 1}) {
        frmSetup->cbbZoomRate2.SetItemIndex(choice);
        frmMain->NoticeReason = NoticeKind::NextBreak;
        Application->CreateForm(frmHintSmallWindow);
        frmHintSmallWindow->Show();
        const TRect r = frmHintSmallWindow->BoundsRect();
        EXPECT_EQ(r.right, 1024);
        EXPECT_EQ(r.bottom, 738);
        EXPECT_EQ(r.Width(), choice == 0 ? 119 : 152);
        EXPECT_EQ(frmHintSmallWindow->Value, TimeToStr(frmMain->BreakDueTime()));
        const TPoint corner = sys.backend.ScreenPoint(*frmHintSmallWindow, 5, 5);
        sys.Click(corner.x, corner.y);
        EXPECT_TRUE(FormOpen("frmStat")) << "a click opens the statistics";
        EXPECT_TRUE(FormOpen("frmHintSmallWindow")) << "and the notice stays";
        Advance(10000);
    }
}

TEST_F(Notices, TheCentreWindowAtDesignSizeAndZoomed) {
    Start();
    frmSetup->cbbZoomRateRemindCenterWindow.SetItemIndex(0);
    frmMain->NoticeReason = NoticeKind::OneShotReminder1;
    frmSetup->cbxContentOfRemindOnce1.UserType("喝水");
    Application->CreateForm(frmRemindWindowCenter);
    EXPECT_EQ(frmRemindWindowCenter->BoundsRect(), (TRect{326, 229, 326 + 319, 229 + 197}));
    EXPECT_EQ(frmRemindWindowCenter->edtRemindContent.Text(), "喝水");
    sys.Click(frmRemindWindowCenter->Label1);
    EXPECT_TRUE(FormOpen("frmRemindWindowCenter")) << "a click on the title does not close it";
    frmRemindWindowCenter->Repaint();
    const auto frame = sys.backend.LastPaint(frmRemindWindowCenter).Of(DrawOp::Line);
    ASSERT_EQ(frame.size(), 4u);
    EXPECT_EQ(frame[0].rect, (TRect{5, 5, 5, 192}));
    EXPECT_EQ(frame[0].color, clYellow);
    EXPECT_EQ(frame[0].penWidth, 2);
    const TPoint edge = sys.backend.ScreenPoint(*frmRemindWindowCenter, 300, 10);
    sys.Click(edge.x, edge.y);
    EXPECT_FALSE(FormOpen("frmRemindWindowCenter"));

    frmSetup->cbbZoomRateRemindCenterWindow.SetItemIndex(2);
    frmSetup->scbZoomRateRemindCenterWindow.SetPosition(50);
    Application->CreateForm(frmRemindWindowCenter);
    EXPECT_EQ(frmRemindWindowCenter->Width(), 478);
    EXPECT_EQ(frmRemindWindowCenter->Height(), 296);
    EXPECT_EQ(frmRemindWindowCenter->Left(), (1024 - 478) / 2);
    EXPECT_EQ(frmRemindWindowCenter->Top(), (738 - 296) / 2);
    EXPECT_EQ(frmRemindWindowCenter->imgAlarm.Width(), 75);
    EXPECT_EQ(frmRemindWindowCenter->Label1.Font().Size(), 16 + 5) << "the font adjustment follows the slider";
}

TEST_F(Notices, TheChimePreview) {
    Start();
    frmSetup->cbxRemindOnHour.SetChecked(false);
    ClickInSettings(frmSetup->btnPreviewRemindCenterWindow);
    EXPECT_EQ(MessageBoxesWith("你还没有启用报时功能！"), 1u);
    frmSetup->SetBounds(0, 0, frmSetup->Width(), frmSetup->Height());  // moved aside: the preview leaves the button free
    frmSetup->cbxRemindOnHalfHour.SetChecked(true);
    sys.Click(frmSetup->btnPreviewRemindCenterWindow);
    sys.Click(frmSetup->btnPreviewRemindCenterWindow);
    int open = 0;
    for (int i = 0; i < Application->FormCount(); ++i) open += Application->Forms(i)->Name() == "frmRemindWindowCenter";
    EXPECT_EQ(open, 1) << "an open centre window is brought to the front instead";
    EXPECT_EQ(frmRemindWindowCenter->Label2.Caption(), "现在时间是：");
}

TEST_F(Notices, TheStatistics) {
    FormatSettings.ShortDateFormat = "yyyy-M-d";
    FormatSettings.LongTimeFormat = "H:mm:ss";
    sys.time.startTick = (26 * 60 + 5) * 60000u;  // the computer runs for 26 hours and 5 minutes
    Start();
    frmMain->NStat.Click();
    TfrmStat& s = *frmStat;
    EXPECT_EQ(s.lblPCTimeUsed.Caption(), "1天 2:05");
    EXPECT_EQ(s.lblPCStart.Caption(), "2026-12-14 6:55");
    EXPECT_EQ(s.lblAppTimeUsed.Caption(), "0天 0:00");
    EXPECT_EQ(s.lblScheduleBreakPrev.Caption(), "无");
    EXPECT_EQ(s.lblBreakCount.Caption(), "0");
    EXPECT_EQ(s.lblScheduleBreakNext.Caption(), "9:50");
    EXPECT_EQ(s.Memo1.Lines(), (std::vector<std::string>{"程序开始运行: 2026-12-15 9:00"}));

    frmMain->DetectPauseTimer.SetEnabled(false);
    frmMain->BreakNow(BreakNowWindow::Break, ActivityKind::ManualBreak);
    Advance(360000);
    sys.Click(10, 500);  // the user is back: the screensaver of the idle break ends,
    sys.Click(10, 500);  // then the break
    frmMain->NStat.Click();
    EXPECT_EQ(frmStat, &s) << "the open window is brought forward";
    Advance(65000);
    EXPECT_EQ(s.Memo1.Lines().size(), 1u) << "the figures refresh, the list does not";
    sys.Click(s.btnRefresh);
    EXPECT_EQ(s.Memo1.Lines().size(), frmMain->History[0].size() + frmMain->History[1].size());
    EXPECT_EQ(s.Memo1.Lines()[1].rfind("手动强制休息: 2026-12-15 9:00", 0), 0u);
    EXPECT_EQ(s.Memo1.TopLine(), static_cast<int>(s.Memo1.Lines().size()) - 1) << "the last line in view";
    sys.KeyPress(VK_ESCAPE);
    EXPECT_FALSE(FormOpen("frmStat"));
}

using Decorations = ProgramTest;

TEST_F(Decorations, OpenAtStartUp) {
    Start();
    ASSERT_NE(SOTForm, nullptr);
    EXPECT_EQ(SOTForm->BoundsRect(), (TRect{0, 0, 1024, 768}));
    EXPECT_EQ(SOTForm->AlphaBlendValue(), 50);
    EXPECT_EQ(SOTForm->ExtraExStyle(), WS_EX_LAYERED | WS_EX_TRANSPARENT);
    EXPECT_TRUE(sys.backend.CreateParamsOf(SOTForm).ExStyle & WS_EX_TOOLWINDOW);
    EXPECT_TRUE(SOTForm->Image1.Picture().SameAs(frmSetup->imgScreenShadow.Picture()));

    ASSERT_NE(frmDesktopDeco, nullptr);
    EXPECT_EQ(frmDesktopDeco->Width(), 250);
    EXPECT_EQ(frmDesktopDeco->Height(), 187) << "the 400 x 300 picture keeps its shape, rounded down";
    EXPECT_EQ(frmDesktopDeco->Left(), 1024 - 250 - 10);
    EXPECT_EQ(frmDesktopDeco->Top(), 25);
    EXPECT_EQ(frmDesktopDeco->NSetPosition.Caption(), "置底");
    EXPECT_TRUE(frmDesktopDeco->TransparentColor());
}

TEST_F(Decorations, TheDesktopPictureMovesAndHides) {
    Start();
    TfrmDesktopDeco& d = *frmDesktopDeco;
    WindowHandle after = 0;
    d.WindowPosChanging(after);
    EXPECT_EQ(after, BottomOfZOrder) << "it stays under every other window";
    d.NSetPosition.Click();
    EXPECT_EQ(d.Top(), 738 - d.Height() - 10);
    EXPECT_EQ(d.NSetPosition.Caption(), "置顶");
    const TRect before = d.BoundsRect();
    const auto at = [&](int x, int y) { return sys.backend.ScreenPoint(d, x, y); };
    sys.MouseDown(at(10, 10).x, at(10, 10).y, mbRight);
    sys.MouseUp(at(50, 50).x, at(50, 50).y, mbRight);
    EXPECT_EQ(d.BoundsRect(), before) << "the right button does not drag";
    EXPECT_EQ(sys.backend.popups.back(), "PopupMenu1@" + std::to_string(at(50, 50).x) + "," + std::to_string(at(50, 50).y));
    sys.MouseDown(at(10, 10).x, at(10, 10).y);
    sys.MouseUp(at(30, 5).x, at(30, 5).y);
    EXPECT_EQ(d.Left(), before.left + 20);
    EXPECT_EQ(d.Top(), before.top - 5);
    d.NHide.Click();
    sys.backend.Pump();
    EXPECT_FALSE(FormOpen("frmDesktopDeco"));
    EXPECT_FALSE(frmMain->NDesktopDeco.Checked());
    EXPECT_FALSE(frmSetup->cbxShowDesktopDeco.Checked());
}

}  // namespace
