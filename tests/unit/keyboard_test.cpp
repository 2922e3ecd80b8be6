// Which window has the keyboard: the program's pictures and notices never take it from the user's
// window, the break window and the built-in screensaver take it when they appear and give it back.
#include <functional>

#include "breakscreen/Transparent_Window.h"
#include "countdown/uniBreakHint.h"
#include "decor/sceneOnTop.h"
#include "decor/uniDesktopDeco.h"
#include "decor/uniScrQVRT.h"
#include "ProgramFixture.h"

namespace {

class Keyboard : public ProgramTest {
protected:
    WindowHandle editor = 0;

    // The user works in another program's window, then starts the program (the scene on, as by
    // default) and waits until the welcome picture has gone.
    void StartWhileTheUserWorksElsewhere() {
        editor = sys.OpenWindow({"Notepad", "notes.txt - 记事本", {0, 0, 1024, 738}});
        Start();
        Advance(4000);
        sys.KeyPress('a');
    }
    const std::vector<uint16_t>& EditorKeys() { return sys.os.External(editor)->keys; }
    WindowHandle HandleOf(TForm* form) { return form ? form->Handle() : 0; }
};

TEST_F(Keyboard, TheScenePictureNeverTakesTheKeyboard) {
    StartWhileTheUserWorksElsewhere();
    ASSERT_NE(SOTForm, nullptr);
    EXPECT_EQ(sys.backend.Foreground(), editor) << "back with the user's window once the welcome picture went";
    EXPECT_EQ(EditorKeys(), (std::vector<uint16_t>{'a'}));

    sys.Hotkey(MOD_WIN, 'X');  // off
    sys.Hotkey(MOD_WIN, 'X');  // on again: the hotkey lets the program take the foreground, and it does not
    ASSERT_NE(SOTForm, nullptr);
    EXPECT_EQ(sys.backend.Foreground(), editor);
    EXPECT_TRUE(sys.backend.CreateParamsOf(SOTForm).ExStyle & WS_EX_NOACTIVATE);
}

// While the user works in the settings window, neither opening nor bringing forward a picture or a
// notice takes the keyboard from it, and clicking one does not either.
TEST_F(Keyboard, NoticesAndPicturesLeaveTheKeyboardWhereItIs) {
    Start();
    TfrmSetup& s = *frmSetup;
    s.cbxShowSOT.SetChecked(false);
    s.cbxShowDesktopDeco.SetChecked(false);
    s.cbxRemindOnHalfHour.SetChecked(true);
    ShowSettingsPageOf(s.Button9);
    s.SetBounds(0, 0, s.Width(), s.Height());  // moved aside: the notices leave its buttons free
    const WindowHandle settings = s.Handle();
    ASSERT_EQ(sys.backend.Foreground(), settings);

    struct Case {
        const char* what;
        std::function<void()> open;
        std::function<TForm*()> window;
    };
    const Case cases[] = {
        {"corner notice, opened and brought forward", [&] { ClickInSettings(s.Button9), sys.Click(s.Button9); },
         [] { return Application->FindForm("frmHintSmallWindow"); }},
        {"centre window, opened and brought forward",
         [&] { ClickInSettings(s.btnPreviewRemindCenterWindow), sys.Click(s.btnPreviewRemindCenterWindow); },
         [] { return Application->FindForm("frmRemindWindowCenter"); }},
        {"pop-up notice", [&] { sys.Hotkey(MOD_WIN, 'K'); }, [] { return Application->FindForm("frmPopHint"); }},
        {"scene picture", [&] { ClickInSettings(s.cbxShowSOT); }, [] { return Application->FindForm("SOTForm"); }},
        {"desktop picture, opened and clicked",
         [&] {
             ClickInSettings(s.cbxShowDesktopDeco);
             sys.Click(*frmDesktopDeco);
         },
         [] { return Application->FindForm("frmDesktopDeco"); }},
    };
    for (const Case& c : cases) {
        c.open();
        ASSERT_NE(c.window(), nullptr) << c.what;
        EXPECT_TRUE(c.window()->IsWindowVisible()) << c.what;
        EXPECT_EQ(sys.backend.Foreground(), settings) << c.what;
        EXPECT_TRUE(sys.backend.CreateParamsOf(c.window()).ExStyle & WS_EX_NOACTIVATE) << c.what;
    }

    // The details balloon of the countdown the user clicked.
    frmMain->BreakTimerTimer();
    sys.Click(frmBreakHint->btnDetails);
    ASSERT_TRUE(FormOpen("frmShowDetail"));
    EXPECT_EQ(sys.backend.Foreground(), frmBreakHint->Handle());
}

TEST_F(Keyboard, TheBuiltInScreenSaverTakesTheKeyboardAndGivesItBack) {
    StartWhileTheUserWorksElsewhere();
    for (int minute = 0; minute < 3 && !frmScrQVRT; ++minute) Idle(1);
    ASSERT_NE(frmScrQVRT, nullptr) << "started after two idle minutes";
    EXPECT_EQ(sys.backend.Foreground(), frmScrQVRT->Handle());
    EXPECT_TRUE(sys.os.Called("AttachThreadInput")) << "past the foreground lock the standard way";
    ASSERT_NE(SOTForm, nullptr);
    EXPECT_EQ(sys.backend.ZOrder().front(), SOTForm->Handle()) << "the scene lies over it";
    sys.KeyPress(VK_SHIFT);
    EXPECT_EQ(frmScrQVRT, nullptr) << "any key ends it";
    EXPECT_EQ(sys.backend.Foreground(), editor);
    sys.KeyPress('b');
    EXPECT_EQ(EditorKeys(), (std::vector<uint16_t>{'a', 'b'}));

    // Started with its hotkey, over the scene too.
    sys.Hotkey(MOD_WIN, 'S');
    ASSERT_NE(frmScrQVRT, nullptr);
    sys.KeyPress(VK_SPACE);
    EXPECT_EQ(frmScrQVRT, nullptr);
    EXPECT_EQ(sys.backend.Foreground(), editor);
}

TEST_F(Keyboard, AMouseMovementOverTheTitleEndsTheScreenSaver) {
    sys.os.cursor = {400, 300};
    Start();
    frmSetup->LaunchSCR(1);
    ASSERT_NE(frmScrQVRT, nullptr);
    TLabel& title = frmScrQVRT->Label1;
    title.SetBounds(380, 290, title.Width(), title.Height());  // under the cursor
    sys.MouseMove(402, 298);
    ASSERT_NE(frmScrQVRT, nullptr) << "two pixels are tolerated over the title too";
    sys.MouseMove(403, 300);
    EXPECT_EQ(frmScrQVRT, nullptr);
}

TEST_F(Keyboard, TheBreakWindowTakesTheKeyboardAndGivesItBack) {
    StartWhileTheUserWorksElsewhere();
    frmSetup->cbxEnableSelfSCR.SetChecked(false);
    frmSetup->rbxSelectBreakMode.SetItemIndex(0);  // free mode
    for (int minute = 0; minute < 60 && !frmBreakHint; ++minute) Work(1);
    ASSERT_NE(frmBreakHint, nullptr);
    EXPECT_EQ(sys.backend.Foreground(), editor) << "the countdown does not take the keyboard by force";
    for (int second = 0; second < 70 && !TWForm; ++second) Advance(1000);
    ASSERT_NE(TWForm, nullptr);
    EXPECT_EQ(sys.backend.Foreground(), TWForm->Handle()) << "the break window takes it";
    const size_t typed = EditorKeys().size();
    sys.KeyPress('c');
    EXPECT_EQ(EditorKeys().size(), typed) << "the user's window gets no keys during the break";

    // A postponement gives the keyboard back for its minutes; the window's return takes it again.
    for (int second = 0; second < 20 && !TWForm->imgUrgentExitIcon.Visible(); ++second) Advance(1000);
    TWForm->cbbRemindAgainAt.UserSelect(1);
    sys.Click(TWForm->imgUrgentExitIcon);
    EXPECT_FALSE(TWForm->IsWindowVisible());
    EXPECT_EQ(sys.backend.Foreground(), editor);
    sys.KeyPress('d');
    Advance(60000);
    EXPECT_EQ(sys.backend.Foreground(), TWForm->Handle());

    Advance(300000);
    ASSERT_EQ(TWForm->Remaining(), 0);
    sys.KeyPress(VK_SPACE);
    EXPECT_EQ(TWForm, nullptr) << "the first key at the end closes it";
    EXPECT_EQ(sys.backend.Foreground(), editor);
    sys.KeyPress('e');
    EXPECT_EQ(EditorKeys().back(), 'e');
}

}  // namespace
