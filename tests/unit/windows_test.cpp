// The simulated system's windows as Windows keeps them: which window is active and may take the
// foreground, which control has the focus, and where keys and the mouse go.
#include <gtest/gtest.h>

#include <stdexcept>

#include "backend/headless/Headless.h"
#include "toolkit/Forms.h"

namespace {

class InputForm : public TForm {
public:
    explicit InputForm(const std::string& name = "frmInput") : TForm(name) {
        SetBounds(100, 100, 320, 240);
        edit.SetBounds(10, 10, 100, 20);
        button.SetBounds(10, 40, 75, 25);
        group.SetBounds(10, 80, 200, 100);
        inner.SetBounds(10, 20, 75, 25);
        label.SetAutoSize(false);
        label.SetBounds(200, 10, 60, 20);
        button.OnClick = [this](TObject*) { seen.push_back("button"); };
        inner.OnClick = [this](TObject*) { seen.push_back("inner"); };
        label.OnClick = [this](TObject*) { seen.push_back("label"); };
        OnClick = [this](TObject*) { seen.push_back("form"); };
        SetKeyPreview(true);
        OnKeyDown = [this](TObject*, uint16_t& key, TShiftState) {
            seen.push_back("form " + std::to_string(key));
            if (key == VK_ESCAPE) key = 0;
        };
        edit.OnKeyDown = [this](TObject*, uint16_t& key, TShiftState) { seen.push_back("edit " + std::to_string(key)); };
        OnHotkey = [this](TObject*, const THotkey& hotkey) { hotkeys.push_back(hotkey.Id); };
    }
    TEdit edit{this, "edit"};
    TButton button{this, "button"};
    TGroupBox group{this, "group"};
    TButton inner{&group, "inner"};
    TLabel label{this, "label"};
    std::vector<std::string> seen;
    std::vector<int> hotkeys;
};

class OtherForm : public InputForm {
public:
    OtherForm() : InputForm("frmOther") { SetBounds(500, 100, 320, 240); }
};

class WindowsTest : public ::testing::Test {
protected:
    // The forms' instance pointers outlive the application, which clears them as it frees the forms.
    InputForm* a = nullptr;
    OtherForm* b = nullptr;
    InputForm* c = nullptr;
    HeadlessSystem sys;
    TApplication app;

    void SetUp() override {
        app.CreateForm(a);
        app.CreateForm(b);
    }
    static ExternalWindow Editor() { return {"Notepad", "notes.txt - 记事本", {600, 400, 1024, 738}}; }
    // The screen point of a point in a control.
    TPoint At(const TControl& c, int x = 5, int y = 5) const { return sys.backend.ScreenPoint(c, x, y); }
};

TEST_F(WindowsTest, AProgramTakesTheForegroundOnlyWhereWindowsLetsIt) {
    a->Show();
    EXPECT_EQ(sys.backend.Foreground(), a->Handle()) << "the user has just started the program";
    EXPECT_TRUE(a->Active());

    const WindowHandle editor = sys.OpenWindow(Editor());
    sys.KeyPress('x');
    EXPECT_EQ(sys.backend.Foreground(), editor);
    EXPECT_FALSE(a->Active());
    b->Show();
    EXPECT_EQ(sys.backend.Foreground(), editor) << "the user's typing went to another program: the lock holds";
    EXPECT_TRUE(b->IsWindowVisible());
    EXPECT_EQ(sys.backend.WindowAt(At(*b)), b->Handle()) << "shown in front, though not active";
    EXPECT_FALSE(sys.os.SetForegroundWindow(a->Handle()));
    EXPECT_EQ(sys.backend.windowCalls.back(), "FlashWindow(" + std::to_string(a->Handle()) + ")");

    // Sharing the input of the foreground window's thread lets the program take it.
    uint32_t process = 0;
    const uint32_t thread = sys.os.GetWindowThreadProcessId(editor, &process);
    EXPECT_NE(process, sys.os.GetCurrentProcessId());
    ASSERT_TRUE(sys.os.AttachThreadInput(sys.os.GetCurrentThreadId(), thread, true));
    EXPECT_TRUE(sys.os.SetForegroundWindow(a->Handle()));
    sys.os.AttachThreadInput(sys.os.GetCurrentThreadId(), thread, false);
    EXPECT_EQ(sys.backend.Foreground(), a->Handle());
    EXPECT_EQ(sys.os.GetForegroundWindow(), a->Handle());
    // Input left joined when the program goes back to its message loop stops the test.
    ASSERT_TRUE(sys.os.AttachThreadInput(sys.os.GetCurrentThreadId(), thread, true));
    EXPECT_THROW(sys.backend.Pump(), std::logic_error);
    sys.os.AttachThreadInput(sys.os.GetCurrentThreadId(), thread, false);
    // A program that does not respond answers no message; joined to its thread, the program's
    // request for the foreground waits for it: no timer fires until it responds again.
    sys.os.External(editor)->hung = true;
    EXPECT_FALSE(sys.os.SendMessageTimeout(editor, wm::Null, 0, 0, SMTO_ABORTIFHUNG, 250, nullptr));
    sys.os.AttachThreadInput(sys.os.GetCurrentThreadId(), thread, true);
    sys.os.SetForegroundWindow(b->Handle());
    sys.os.AttachThreadInput(sys.os.GetCurrentThreadId(), thread, false);
    EXPECT_TRUE(sys.backend.Frozen());
    sys.os.External(editor)->hung = false;
    EXPECT_FALSE(sys.backend.Frozen());
    EXPECT_TRUE(sys.os.SendMessageTimeout(editor, wm::Null, 0, 0, SMTO_ABORTIFHUNG, 250, nullptr));
    sys.os.SetForegroundWindow(a->Handle());

    // The user clicks the editor, then the program's window: the program may take the foreground again.
    sys.Click(900, 500);
    EXPECT_EQ(sys.backend.Foreground(), editor);
    EXPECT_FALSE(sys.os.SetForegroundWindow(b->Handle()));
    sys.Click(At(a->label).x, At(a->label).y);
    EXPECT_EQ(sys.backend.Foreground(), a->Handle());
    EXPECT_TRUE(sys.os.SetForegroundWindow(b->Handle()));

    // The program's own hotkey is input that reaches the program.
    sys.Click(900, 500);
    sys.os.RegisterHotKey(a->Handle(), 7, MOD_WIN, 'X');
    sys.Hotkey(MOD_WIN, 'X');
    EXPECT_EQ(a->hotkeys, (std::vector<int>{7}));
    EXPECT_TRUE(sys.os.SetForegroundWindow(b->Handle()));
}

TEST_F(WindowsTest, ShowingWithoutActivationAndWindowsThatNeverActivate) {
    const WindowHandle editor = sys.OpenWindow(Editor());
    sys.backend.inputToThisProgram = true;  // even where the program may take the foreground

    a->SetShowWithoutActivation(true);
    a->SetVisible(true);  // SW_SHOWNOACTIVATE
    a->ShowWindow(8);     // SW_SHOWNA
    a->AnimateWindow(200, AW_BLEND);
    a->Peer()->BringToFront(false);  // SWP_NOACTIVATE
    EXPECT_EQ(sys.backend.Foreground(), editor);
    EXPECT_EQ(sys.backend.ZOrder().front(), a->Handle()) << "in front all the same";
    a->Peer()->BringToFront(true);
    EXPECT_EQ(sys.backend.Foreground(), a->Handle()) << "brought to the front with activation";

    // A window with WS_EX_NOACTIVATE gets the click but not the activation.
    sys.Click(900, 500);
    b->SetExtraExStyle(WS_EX_NOACTIVATE);
    b->SetShowWithoutActivation(true);
    b->SetVisible(true);
    EXPECT_EQ(sys.backend.Foreground(), editor);
    sys.Click(At(b->button).x, At(b->button).y);
    EXPECT_EQ(b->seen, (std::vector<std::string>{"button"}));
    EXPECT_EQ(sys.backend.Foreground(), editor);
    EXPECT_EQ(sys.backend.FocusedControl(), nullptr) << "its controls take no focus either";
}

TEST_F(WindowsTest, KeysGoToTheFocusedControlOfTheForegroundWindow) {
    a->Show();
    EXPECT_EQ(a->ActiveControl(), &a->edit) << "activation focuses the first control the Tab key stops at";
    EXPECT_TRUE(a->edit.Focused());
    sys.KeyPress('A');
    sys.KeyPress(VK_ESCAPE);
    EXPECT_EQ(a->seen, (std::vector<std::string>{"form 65", "edit 65", "form 27"})) << "the form previews";
    sys.Type("typed");
    EXPECT_EQ(a->edit.Text(), "typed");

    a->seen.clear();
    sys.Click(At(a->button).x, At(a->button).y);
    EXPECT_EQ(sys.backend.FocusedControl(), &a->button) << "a click focuses a button";
    sys.KeyPress(VK_SPACE);
    sys.Type("lost");
    EXPECT_EQ(a->seen, (std::vector<std::string>{"button", "form 32", "button"})) << "the space bar presses it";
    EXPECT_EQ(a->edit.Text(), "typed");

    // Another form activated and activated back: the focus returns to where it was.
    b->Show();
    EXPECT_EQ(sys.backend.FocusedControl(), &b->edit);
    a->BringToFront();
    EXPECT_EQ(sys.backend.FocusedControl(), &a->button);

    // While another program has the foreground the keys are its own.
    const WindowHandle editor = sys.OpenWindow(Editor());
    a->seen.clear();
    sys.KeyPress('B');
    EXPECT_TRUE(a->seen.empty());
    EXPECT_EQ(sys.os.External(editor)->keys, (std::vector<uint16_t>{'B'}));
    EXPECT_EQ(sys.backend.FocusedControl(), nullptr);
}

TEST_F(WindowsTest, TheMouseGoesToTheWindowUnderIt) {
    a->Show();
    b->SetFormStyle(fsStayOnTop);  // top-most: above the others whatever comes to the front later
    b->SetBounds(200, 100, 320, 240);
    b->Show();
    a->BringToFront();
    const TPoint overlap{250, 200};
    EXPECT_EQ(sys.backend.WindowAt(overlap), b->Handle());
    b->SetExtraExStyle(WS_EX_LAYERED | WS_EX_TRANSPARENT);
    EXPECT_EQ(sys.backend.WindowAt(overlap), a->Handle()) << "a click-through window lets the mouse pass";
    b->Hide();

    // A control in a disabled group takes no click: it goes to the window beneath, the form.
    a->group.SetEnabled(false);
    sys.Click(At(a->inner).x, At(a->inner).y);
    a->group.SetEnabled(true);
    sys.Click(At(a->inner).x, At(a->inner).y);
    // The release goes to where the press went.
    sys.MouseDown(At(a->label).x, At(a->label).y);
    sys.MouseUp(At(a->button).x, At(a->button).y);
    EXPECT_EQ(a->seen, (std::vector<std::string>{"form", "inner"})) << "released off the label: no click";

    // The right button's release opens the context menu of what lies under the point.
    TPopupMenu menu("menu");
    a->label.SetPopupMenu(&menu);
    sys.Click(At(a->label).x, At(a->label).y, mbRight);
    EXPECT_EQ(sys.backend.popups, (std::vector<std::string>{"menu@" + std::to_string(At(a->label).x) + "," +
                                                             std::to_string(At(a->label).y)}));
    EXPECT_EQ(sys.os.GetCursorPos(), At(a->label));
}

TEST_F(WindowsTest, WhenTheActiveWindowGoesTheNextOneBelowIsActivated) {
    const WindowHandle editor = sys.OpenWindow(Editor());
    sys.backend.inputToThisProgram = true;
    a->Show();
    b->Show();
    app.CreateForm(c);
    c->SetExtraExStyle(WS_EX_NOACTIVATE);
    c->SetShowWithoutActivation(true);
    c->SetVisible(true);
    EXPECT_EQ(sys.backend.Foreground(), b->Handle());
    b->Hide();
    EXPECT_EQ(sys.backend.Foreground(), a->Handle()) << "the window that never activates is passed by";
    EXPECT_FALSE(b->Active());
    delete a;
    EXPECT_EQ(sys.backend.Foreground(), editor);
    EXPECT_EQ(sys.backend.ZOrder(), (std::vector<WindowHandle>{editor, c->Handle()}));
    delete c;
}

TEST_F(WindowsTest, AnEditJoinedToArrowsHandsOverItsNumberOnEnterOrWhenItLosesTheFocus) {
    TUpDown arrows(a, "arrows");
    arrows.SetMax(50);
    arrows.SetAssociate(&a->edit);
    a->Show();
    sys.Type("42");
    EXPECT_EQ(arrows.Position(), 0) << "not while typing";
    sys.KeyPress(VK_RETURN);
    EXPECT_EQ(arrows.Position(), 42);
    sys.Type("7");
    sys.Click(At(a->button).x, At(a->button).y);
    EXPECT_EQ(arrows.Position(), 7);
    const TPoint upper = sys.backend.ScreenPoint(arrows, 5, 2), lower = sys.backend.ScreenPoint(arrows, 5, 15);
    sys.Click(upper.x, upper.y);
    sys.Click(upper.x, upper.y);
    sys.Click(lower.x, lower.y);
    EXPECT_EQ(arrows.Position(), 8);
}

}  // namespace
