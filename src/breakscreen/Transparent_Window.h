// The break window: covers the screen for the length of a break, in the chosen mode.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/Forms.h"

extern bool BreakCanClose;     // set just before each close the window starts itself
extern uint8_t ShownSeconds;   // countdown ticks since the window was created or brought back

class TTWForm : public TForm {
public:
    TTWForm();
    TProgressBar ProgressBar1{this, "ProgressBar1"};
    TLabel lblBreakRemainSec{this, "lblBreakRemainSec"};
    TLabel lblCurrentMode{this, "lblCurrentMode"};
    TLabel lblSlogan{this, "lblSlogan"};
    TImage imgShutDownIcon{this, "imgShutDownIcon"};
    TImage imgUrgentExitIcon{this, "imgUrgentExitIcon"};
    TComboBox cbbRemindAgainAt{this, "cbbRemindAgainAt"};
    TEdit edtExitPsw{this, "edtExitPsw"};
    TTimer CreateAnimateTimer{"CreateAnimateTimer", 1, false};
    TTimer TrackingTimer{"TrackingTimer", 1000, false};
    TTimer InterfereControlTimer{"InterfereControlTimer", 1000, false};

    int32_t UnlockAddend1 = 0;
    int32_t UnlockAddend2 = 0;
    int32_t UnlockAnswer = 0;
    std::string UnlockQuestion;

    void CreateParams(TCreateParams& params) override;
    void FormCreate(TObject* sender);
    void FormShow(TObject* sender);
    void FormHide(TObject* sender);
    void FadeInFinished();
    void TrackingTimerTimer(TObject* sender);
    void FormClick(TObject* sender);
    void FormKeyDown(TObject* sender, uint16_t& key, TShiftState shift);
    void imgUrgentExitIconClick(TObject* sender);
    void cbbRemindAgainAtSelect(TObject* sender);
    void edtExitPswClick(TObject* sender);
    void InterfereControlTimerTimer(TObject* sender);
    // The window comes back after the user put the break off or sent it away.
    void ComeBack();
    // The put-off break fell due while something held breaks back: it waits for the minute tick.
    bool ReturnHeldBack() const { return postponed_ && !InterfereControlTimer.Enabled(); }
    void imgShutDownIconClick(TObject* sender);
    void FormClose(TObject* sender, TCloseAction& action);
    void FormCloseQuery(TObject* sender, bool& canClose);
    void FormDestroy(TObject* sender);

    // Backgrounds, fade-in and slogan. The patterns are drawn on a form of the break: the break
    // window itself or a shade over another monitor, to that form's size.
    void SetBreakInterface();
    void DrawPattern(TForm& on);
    void FormPaint(TObject* sender);
    void CreateAnimateTimerTimer(TObject* sender);
    void lblSloganClick(TObject* sender);
    void DrawColorRaster(TForm& on);
    void DrawBlinds(TForm& on);
    void DrawSpotlight(TForm& on, int origin);
    void DrawRays(TForm& on, int x, int y, int xStep, int yStep);
    void DrawDiagonalMesh(TForm& on);
    void DrawSquareGrid(TForm& on);
    void DrawWaves(TForm& on, int sources);
    void DrawRipples(TForm& on, int x, int y, int step);
    void DrawBubbles(TForm& on);

    int Remaining() const { return ProgressBar1.Position(); }
    int Background() const { return background_; }
    TPoint MessagePosition() const;

protected:
    bool HandleMessage(TMessage& message) override;

private:
    void ChooseBackground();
    void LayOut();
    void PlaceControls();
    void PlaceSlogan();
    void CentreSlogan();
    void CoverMonitors();
    void ShadeOtherMonitors();
    void FollowShades();
    void CloseShades();
    void Postpone(int item);
    void DrawMessage(const std::string& text);
    void HoldInput();
    void ReleaseLocks();
    void FinishRealBreak();
    TColor DarkRandomColor();
    int background_ = -1;
    bool countdownOver_ = false;  // "结束休息,点击返回！" is part of the window's picture
    bool postponed_ = false;      // hidden for the minutes the user put the break off
    bool cursorHidden_ = false;
    bool inputBlocked_ = false;
    std::vector<uintptr_t> inputHooks_;  // the low-level hooks that hold the input where BlockInput was refused
};

extern TTWForm* TWForm;
