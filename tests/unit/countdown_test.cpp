// The countdown before a break and its extension requests.
#include "countdown/uniBreakHint.h"
#include "countdown/uniShowDetail.h"
#include "ProgramFixture.h"

namespace {

class Countdown : public ProgramTest {
protected:
    void OpenCountdown() {
        Start();
        frmMain->BreakTimerTimer();
        ASSERT_NE(frmBreakHint, nullptr);
    }
    void Seconds(int n) { Advance(static_cast<uint64_t>(n) * 1000); }
    std::string TimeText() const { return frmBreakHint->lblTimeRemain.Caption(); }
    std::string Status() const { return frmBreakHint->lblStatus.Caption(); }
    std::string Details() {
        sys.Click(frmBreakHint->btnDetails);
        return frmShowDetail->Text;
    }
};

TEST_F(Countdown, TheStandardAdultPlanWalkThrough) {
    OpenCountdown();
    TfrmBreakHint& h = *frmBreakHint;
    EXPECT_EQ(Status(), "  未可申请  ");
    EXPECT_FALSE(h.UpDown1.Enabled());
    EXPECT_EQ(Details(), "你已申请 0 分钟,还可申请 3 分钟!你已申请 0 次,还可申请 3 次!");
    Seconds(1);
    EXPECT_TRUE(h.UpDown1.Enabled());
    EXPECT_EQ(h.UpDown1.Max(), 3);
    EXPECT_EQ(Status(), "  可以申请  ");
    EXPECT_EQ(TimeText(), "还剩59秒!");

    Seconds(9);  // 50 seconds shown
    EXPECT_EQ(TimeText(), "还剩50秒!");
    h.UpDown1.UserClick(btNext);
    EXPECT_EQ(h.edtMins.Text(), "1");
    EXPECT_EQ(h.btnApplyMins.Caption(), "申请延时");
    sys.Click(h.btnApplyMins);
    EXPECT_EQ(HintSecondsLeft, 110);
    EXPECT_EQ(TimeText(), "离休息还剩:");
    EXPECT_EQ(Status(), " 暂不可申请 ");
    EXPECT_EQ(h.UpDown1.Max(), 2);
    EXPECT_FALSE(h.UpDown1.Enabled());
    EXPECT_EQ(h.edtMins.Text(), "0");
    EXPECT_EQ(h.btnApplyMins.Caption(), "我知道了");
    EXPECT_EQ(CurrentCycle().back().Kind, ActivityKind::ExtensionRequest);
    EXPECT_EQ(CurrentCycle().back().Value, 1);
    Seconds(1);
    EXPECT_EQ(TimeText(), "还剩1分49秒!");

    Seconds(50);  // down to 60: requests open again
    EXPECT_TRUE(h.UpDown1.Enabled());
    EXPECT_EQ(Status(), "  可以申请  ");
    h.UpDown1.UserClick(btNext);
    h.UpDown1.UserClick(btNext);
    h.UpDown1.UserClick(btNext);
    EXPECT_EQ(h.edtMins.Text(), "2") << "the spinner stops at its maximum";
    sys.Click(h.btnApplyMins);
    EXPECT_EQ(Status(), " 不可再申请 ");
    EXPECT_EQ(Details(), "你已申请 3 分钟,还可申请 0 分钟!");
    Seconds(59 + 120 + 1);
    EXPECT_EQ(frmBreakHint, nullptr) << "closed when the time ran out";
    EXPECT_TRUE(FormOpen("TWForm"));
    EXPECT_EQ(frmMain->ExtensionMinutes, 3);
    EXPECT_EQ(KindsOf(CurrentCycle()),
              (std::vector<uint8_t>{0, ActivityKind::Countdown, 4, 4, ActivityKind::ScheduledBreak}));
    EXPECT_TRUE(frmSetup->btnPreviewHintForm.Enabled());
}

TEST_F(Countdown, APlanWithoutExtensionsCountsSixtySeconds) {
    Start();
    TfrmSetup& s = *frmSetup;
    s.updCanApplyMaxMins.SetPosition(0);
    s.updCanApplyMaxMinsClick(nullptr, btPrev);
    s.MakeSelectedPlanActive();
    frmMain->BreakTimerTimer();
    EXPECT_EQ(Status(), "  不可申请  ");
    Seconds(59);
    EXPECT_FALSE(frmBreakHint->UpDown1.Enabled());
    EXPECT_EQ(Status(), "  不可申请  ");
    Seconds(1);
    EXPECT_EQ(TimeText(), "还剩0秒!");
    Seconds(1);
    EXPECT_TRUE(FormOpen("TWForm"));
    EXPECT_EQ(CurrentCycle().back().Kind, ActivityKind::ScheduledBreak);
}

TEST_F(Countdown, TimeTexts) {
    OpenCountdown();
    const std::pair<uint16_t, const char*> cases[] = {
        {62, "还剩1分1秒!"}, {61, "还剩60秒!"}, {181, "还剩3分0秒!"}, {30, "还剩29秒!"}};
    for (const auto& [before, text] : cases) {
        HintSecondsLeft = before;
        Seconds(1);
        EXPECT_EQ(TimeText(), text) << before;
    }
}

TEST_F(Countdown, BreakingNowHandsTheGrantedMinutesOver) {
    OpenCountdown();
    Seconds(1);
    frmBreakHint->UpDown1.UserClick(btNext);
    sys.Click(frmBreakHint->btnApplyMins);
    sys.Click(frmBreakHint->btnBreak);
    EXPECT_EQ(frmBreakHint, nullptr);
    EXPECT_EQ(frmMain->ExtensionMinutes, 1);
    EXPECT_EQ(CurrentCycle().back().Kind, ActivityKind::ManualBreak);
    EXPECT_EQ(frmMain->BreakStage, CycleStage::BreakOpen);
}

TEST_F(Countdown, OnlyItsOwnEndClosesIt) {
    OpenCountdown();
    frmBreakHint->Close();
    sys.backend.Pump();
    EXPECT_NE(frmBreakHint, nullptr) << "the close box and Alt+F4 are refused";
    EXPECT_EQ(frmBreakHint->Perform(wm::QueryEndSession), 1) << "a log-off is never held up";
}

TEST_F(Countdown, AcknowledgedItReturnsTenSecondsBeforeTheBreak) {
    OpenCountdown();
    sys.Click(frmBreakHint->btnApplyMins);
    EXPECT_EQ(frmBreakHint->WindowState(), wsMinimized);
    Seconds(50);
    EXPECT_EQ(frmBreakHint->WindowState(), wsMinimized);
    Seconds(1);
    EXPECT_EQ(frmBreakHint->WindowState(), wsNormal);
    EXPECT_TRUE(frmBreakHint->UpDown1.Enabled()) << "requests open again at ten seconds";
}

TEST_F(Countdown, ADemonstrationFromTheSettings) {
    Start();
    const size_t events = CurrentCycle().size();
    ClickInSettings(frmSetup->btnPreviewHintForm);
    EXPECT_FALSE(frmSetup->btnPreviewHintForm.Enabled());
    EXPECT_EQ(frmMain->BreakStage, CycleStage::Working);
    EXPECT_TRUE(frmMain->DetectPauseTimer.Enabled());
    std::vector<std::string> texts;
    for (int i = 0; i < 4; ++i) {
        Seconds(1);
        if (frmBreakHint) texts.push_back(TimeText());
        if (frmBreakHint) {
            EXPECT_FALSE(frmBreakHint->UpDown1.Enabled());
        }
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"还剩2秒!", "还剩1秒!", "还剩0秒!"}));
    EXPECT_EQ(frmBreakHint, nullptr) << "closed about four seconds after opening";
    EXPECT_FALSE(FormOpen("TWForm")) << "no break follows a preview";
    EXPECT_EQ(CurrentCycle().size(), events);
    EXPECT_FALSE(frmMain->DemoHintMode);
    EXPECT_TRUE(frmSetup->btnPreviewHintForm.Enabled());
}

TEST_F(Countdown, TheTrayDemonstrationIsFollowedByADemonstrationBreak) {
    Start();
    const size_t events = CurrentCycle().size();
    frmMain->NBreakDemo.Click();
    Seconds(1);
    frmBreakHint->UpDown1.SetEnabled(true);
    frmBreakHint->UpDown1.UserClick(btNext);
    sys.Click(frmBreakHint->btnApplyMins);
    EXPECT_EQ(HintSecondsLeft, 2) << "no request in a demonstration";
    Seconds(3);
    EXPECT_TRUE(FormOpen("TWForm"));
    EXPECT_TRUE(frmMain->DemoBreakMode);
    EXPECT_EQ(frmMain->BreakStage, CycleStage::Working);
    EXPECT_EQ(CurrentCycle().size(), events);
}

TEST_F(Countdown, ZoomOnTheScreenAndResizing) {
    struct Case {
        TSize screen;
        int zoomChoice;
        TRect bounds;
        bool resizable;
    };
    const Case cases[] = {
        {{1024, 768}, 0, {264, 219, 264 + 496, 219 + 330}, true},
        {{1024, 768}, 1, {194, 173, 194 + 635, 173 + 422}, false},
        {{1920, 1080}, 1, {464, 210, 464 + 992, 210 + 660}, false},
    };
    for (const Case& c : cases) {
        ProgramOnItsOwnSystem program;
        program.sys.display.screen = c.screen;
        ASSERT_NO_FATAL_FAILURE(program.Start());
        frmSetup->cbbZoomRate1.SetItemIndex(c.zoomChoice);
        frmMain->BreakTimerTimer();
        EXPECT_EQ(frmBreakHint->BoundsRect(), c.bounds) << c.screen.cx << " zoom " << c.zoomChoice;
        EXPECT_EQ(frmBreakHint->RequestResize(600, 400), c.resizable);
        if (c.zoomChoice == 1 && c.screen.cx == 1920) {
            EXPECT_EQ(frmBreakHint->Image1.BoundsRect(), (TRect{48, 48, 48 + 418, 48 + 466}));
            EXPECT_EQ(frmBreakHint->lblTimeRemain.Font().Size(), 22 + 10) << "fonts grow by the adjustment";
            EXPECT_EQ(frmBreakHint->btnBreak.Font().Size(), 11 + 10) << "the buttons' too";
            EXPECT_EQ(frmBreakHint->cbxToggleDesktop.Font().Size(), 11 + 10) << "and the check box's";
        }
    }
}

TEST_F(Countdown, TheDetailsBalloon) {
    OpenCountdown();
    sys.Click(frmBreakHint->btnDetails);
    TfrmShowDetail* first = frmShowDetail;
    EXPECT_GE(first->Width(), ShowDetailMinWidth);
    EXPECT_EQ(first->Height(), first->Canvas().TextHeight(first->Text) + 10);
    const int w = first->Canvas().TextWidth(first->Text);
    EXPECT_EQ(first->Left(), frmBreakHint->Left() + (frmBreakHint->Width() - w) / 2);
    EXPECT_EQ(first->Color(), frmBreakHint->Color());
    const auto drawn = sys.backend.LastPaint(first).Of(DrawOp::Text);
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.back().text, first->Text);
    EXPECT_EQ(drawn.back().rect.left, 10);
    EXPECT_EQ(drawn.back().color, clBlack);

    Seconds(4);
    sys.Click(frmBreakHint->btnDetails);
    EXPECT_NE(frmShowDetail, first) << "every click opens a new balloon";
    Seconds(4);
    EXPECT_EQ(Application->FindForm("frmShowDetail"), frmShowDetail) << "the first closed after eight seconds";
    Seconds(4);
    EXPECT_FALSE(FormOpen("frmShowDetail"));

    // A narrow text still gets the minimum width.
    HintSecondsLeft = 30;
    GrantedMinutes = 3;
    sys.Click(frmBreakHint->btnDetails);
    EXPECT_EQ(frmShowDetail->Width(), std::max(frmShowDetail->Canvas().TextWidth(frmShowDetail->Text) + 20,
                                               ShowDetailMinWidth));
}

TEST_F(Countdown, TheToggleMirrorsTheSetting) {
    Start();
    frmSetup->cbxToggleB4Break.SetChecked(true);
    frmMain->BreakTimerTimer();
    EXPECT_TRUE(frmBreakHint->cbxToggleDesktop.Checked());
    sys.Click(frmBreakHint->cbxToggleDesktop);
    EXPECT_FALSE(frmSetup->cbxToggleB4Break.Checked());
}

}  // namespace
