// The rules of the toolkit that the forms rely on.
#include <gtest/gtest.h>

#include "backend/headless/Headless.h"
#include "toolkit/Forms.h"
#include "toolkit/Layout.h"
#include "toolkit/SysUtils.h"

namespace {

class TestForm : public TForm {
public:
    TestForm() : TForm("frmTest") {}
    TCheckBox box{this, "box"};
    TScrollBar bar{this, "bar"};
    TComboBox combo{this, "combo"};
    TRadioGroup radio{this, "radio"};
    TEdit edit{this, "edit"};
    TUpDown upDown{this, "upDown"};
    TProgressBar progress{this, "progress"};
    TLabel label{this, "label"};
    TTimer timer{"timer", 1000, false};
};

class ClosingForm : public TForm {
public:
    ClosingForm() : TForm("frmClosing") {}
    TTimer timer{"timer", 100, true};
};

class SurfaceForm;

class ToolkitTest : public ::testing::Test {
protected:
    // The forms' instance pointers outlive the application, as the program's globals do.
    TestForm* f = nullptr;
    ClosingForm* mainForm = nullptr;
    ClosingForm* g = nullptr;
    SurfaceForm* surface = nullptr;
    HeadlessSystem sys;
    TApplication app;
};

TEST_F(ToolkitTest, HandlersRunOnlyWhenTheStateChanges) {
    app.CreateForm(f);
    int boxClicks = 0, barChanges = 0, comboChanges = 0, radioClicks = 0, upDownClicks = 0;
    f->box.OnClick = [&](TObject*) { ++boxClicks; };
    f->bar.OnChange = [&](TObject*) { ++barChanges; };
    f->combo.OnChange = [&](TObject*) { ++comboChanges; };
    f->radio.OnClick = [&](TObject*) { ++radioClicks; };
    f->upDown.OnClick = [&](TObject*, TUDBtnType) { ++upDownClicks; };
    f->combo.SetItems({"a", "b"});
    f->radio.SetItems({"x", "y"});

    f->box.SetChecked(false);  // already off
    f->box.SetChecked(true);
    f->box.SetChecked(true);
    f->box.SetBounds(10, 10, 80, 20);
    f->Show();
    sys.Click(f->box);  // the user's click flips it
    EXPECT_EQ(boxClicks, 2);
    EXPECT_FALSE(f->box.Checked());

    f->bar.SetRange(0, 10);
    f->bar.SetPosition(0);
    f->bar.SetPosition(5);
    f->bar.SetPosition(5);
    EXPECT_EQ(barChanges, 1);
    f->bar.SetRange(0, 3);
    EXPECT_EQ(barChanges, 2) << "a narrower range moves the position, and the handler runs";
    f->bar.SetRange(0, 20);
    EXPECT_EQ(barChanges, 2);

    f->combo.SetItemIndex(1);
    f->radio.SetItemIndex(1);
    f->upDown.SetPosition(3);
    EXPECT_EQ(comboChanges + radioClicks + upDownClicks, 0) << "setting an index or a number from code runs nothing";
}

TEST_F(ToolkitTest, ValuesStayInTheirRanges) {
    app.CreateForm(f);
    PlaceNumber(f->edit, f->upDown, 0, 0, 30, 60, 40);
    f->upDown.SetPosition(99);
    EXPECT_EQ(f->upDown.Position(), 60);
    EXPECT_EQ(f->edit.Text(), "60");
    f->upDown.SetPosition(-5);
    EXPECT_EQ(f->upDown.Position(), 30);

    // Typed text is taken only as a whole number inside the range.
    for (const char* typed : {"abc", "", "61", "4.5", "045"}) {
        f->upDown.UserType(typed);
        EXPECT_EQ(f->upDown.Position(), 30) << typed;
        EXPECT_EQ(f->edit.Text(), "30") << typed;
    }
    f->upDown.UserType("45");
    EXPECT_EQ(f->upDown.Position(), 45);

    f->upDown.SetMax(40);
    EXPECT_EQ(f->upDown.Position(), 40) << "a lower maximum brings the value down";
    EXPECT_EQ(f->edit.Text(), "40") << "and the box shows it";

    f->combo.SetItems({"a", "b", "c"});
    f->combo.SetItemIndex(2);
    f->combo.SetItemIndex(7);
    EXPECT_EQ(f->combo.ItemIndex(), -1);
    EXPECT_EQ(f->combo.Text(), "");

    f->radio.SetItems({"0", "1", "2", "3"});
    f->radio.SetItemIndex(5);
    EXPECT_EQ(f->radio.ItemIndex(), 3);
    f->radio.SetItemIndex(-9);
    EXPECT_EQ(f->radio.ItemIndex(), -1);

    f->progress.SetMax(100);
    f->progress.SetPosition(150);
    EXPECT_EQ(f->progress.Position(), 100);
    f->progress.SetPosition(-3);
    EXPECT_EQ(f->progress.Position(), 0);
}

TEST_F(ToolkitTest, UserChoicesRunTheirHandlers) {
    app.CreateForm(f);
    std::vector<std::string> seen;
    f->combo.SetItems({"a", "b"});
    f->combo.OnChange = [&](TObject*) { seen.push_back("change " + f->combo.Text()); };
    f->combo.UserSelect(1);
    f->combo.UserType("zz");
    EXPECT_EQ(f->combo.ItemIndex(), -1) << "typed text that names no entry selects none";
    f->combo.OnSelect = [&](TObject*) { seen.push_back("select"); };
    f->combo.UserSelect(0);
    EXPECT_EQ(seen, (std::vector<std::string>{"change b", "change zz", "select"}));

    int scrolls = 0, changes = 0;
    PlaceSlider(f->bar, 0, 0, 100, 15, 45, 30, 15, 15);
    f->bar.OnScroll = [&](TObject*, TScrollCode, int&) { ++scrolls; };
    f->bar.OnChange = [&](TObject*) { ++changes; };
    f->bar.UserScroll(scLineDown);
    f->bar.UserScroll(scLineDown);
    EXPECT_EQ(f->bar.Position(), 45);
    EXPECT_EQ(scrolls, 2);
    EXPECT_EQ(changes, 1) << "the second move found the bar at its end";

    PlaceNumber(f->edit, f->upDown, 0, 0, 0, 2, 1);
    f->upDown.UserClick(btNext);
    f->upDown.UserClick(btNext);
    EXPECT_EQ(f->upDown.Position(), 2);
    f->upDown.SetEnabled(false);
    f->upDown.UserClick(btPrev);
    EXPECT_EQ(f->upDown.Position(), 2) << "disabled arrows do nothing";
}

TEST_F(ToolkitTest, TimerPeriods) {
    app.CreateForm(f);
    std::vector<uint64_t> fired;
    f->timer.SetOnTimer([&](TObject*) { fired.push_back(sys.time.elapsed); });
    sys.backend.Advance(5000);
    EXPECT_TRUE(fired.empty()) << "a disabled timer stays silent";

    f->timer.SetEnabled(true);  // at 5000: first tick one full interval later
    sys.backend.Advance(2500);
    f->timer.SetEnabled(true);  // already running: nothing changes
    f->timer.SetInterval(1000);
    sys.backend.Advance(1000);
    EXPECT_EQ(fired, (std::vector<uint64_t>{6000, 7000, 8000}));

    f->timer.SetInterval(3000);  // at 8500: the period starts again
    sys.backend.Advance(4000);
    EXPECT_EQ(fired.back(), 11500u);
    f->timer.SetEnabled(false);
    sys.backend.Advance(10000);
    EXPECT_EQ(fired.size(), 4u);
}

TEST_F(ToolkitTest, TimersFireInOrderOverManyMinutes) {
    TTimer minute("minute", 60000, true), second("second", 1000, true);
    std::vector<std::string> order;
    minute.SetOnTimer([&](TObject*) { order.push_back("m"); });
    second.SetOnTimer([&](TObject*) {
        if (sys.time.elapsed % 60000 == 0) order.push_back("s");
    });
    sys.backend.AdvanceMinutes(3);
    // Both due at each full minute: the one started first fires first.
    EXPECT_EQ(order, (std::vector<std::string>{"m", "s", "m", "s", "m", "s"}));
}

TEST_F(ToolkitTest, CloseQueryAndCloseActions) {
    app.CreateForm(mainForm);  // the first form is the main form
    app.CreateForm(g);
    g->Show();
    bool allow = false;
    TCloseAction action = caHide;
    g->OnCloseQuery = [&](TObject*, bool& canClose) { canClose = allow; };
    g->OnClose = [&](TObject*, TCloseAction& a) { a = action; };

    g->Close();
    EXPECT_TRUE(g->Visible()) << "a refused close leaves the window";
    allow = true;
    action = caNone;
    g->Close();
    EXPECT_TRUE(g->Visible());
    action = caMinimize;
    g->Close();
    EXPECT_EQ(g->WindowState(), wsMinimized);
    action = caHide;
    g->Close();
    EXPECT_FALSE(g->Visible());
    EXPECT_FALSE(sys.backend.terminated);

    // A form that frees itself from inside its own timer handler is destroyed after it returns,
    // and its global pointer is cleared.
    bool destroyed = false;
    g->OnDestroy = [&](TObject*) { destroyed = true; };
    action = caFree;
    g->timer.SetOnTimer([&](TObject*) {
        g->Close();
        EXPECT_NE(app.FindForm("frmClosing"), nullptr);
    });
    sys.backend.Advance(100);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(g, nullptr);
    EXPECT_EQ(app.FormCount(), 1);

    mainForm->Close();  // closing the main form ends the program
    EXPECT_TRUE(sys.backend.terminated);
}

// A form class whose form part does not start its object: its instance pointer is a pointer to
// the whole class, not to the form part.
struct Tag {
    virtual ~Tag() = default;
    int tag = 7;
};
class TaggedForm : public Tag, public TForm {
public:
    TaggedForm() : TForm("frmTagged") {}
};

TEST_F(ToolkitTest, AFreedFormClearsAnInstancePointerOfItsOwnClass) {
    app.CreateForm(f);
    TaggedForm* tagged = nullptr;
    app.CreateForm(tagged);
    ASSERT_NE(static_cast<void*>(static_cast<TForm*>(tagged)), static_cast<void*>(tagged));
    tagged->Release();
    app.FreeReleasedForms();
    EXPECT_EQ(tagged, nullptr);
    EXPECT_EQ(app.FormCount(), 1);
}

TEST_F(ToolkitTest, KeyPreviewAndClicksOnControlsWithoutWindows) {
    app.CreateForm(f);
    std::vector<std::string> seen;
    f->SetKeyPreview(true);
    f->OnKeyDown = [&](TObject*, uint16_t& key, TShiftState) {
        seen.push_back("form " + std::to_string(key));
        if (key == 27) key = 0;
    };
    f->edit.OnKeyDown = [&](TObject*, uint16_t& key, TShiftState) { seen.push_back("edit " + std::to_string(key)); };
    f->Show();
    f->edit.SetFocus();
    sys.KeyPress(65);
    sys.KeyPress(27);
    EXPECT_EQ(seen, (std::vector<std::string>{"form 65", "edit 65", "form 27"}));

    seen.clear();
    f->label.SetBounds(10, 10, 50, 20);
    f->label.SetAutoSize(false);
    f->label.OnClick = [&](TObject*) { seen.push_back("label"); };
    f->OnClick = [&](TObject*) { seen.push_back("form"); };
    const TPoint onLabel = sys.backend.ScreenPoint(*f, 20, 15), elsewhere = sys.backend.ScreenPoint(*f, 200, 150);
    sys.Click(onLabel.x, onLabel.y);
    sys.Click(elsewhere.x, elsewhere.y);
    f->label.SetVisible(false);
    sys.Click(onLabel.x, onLabel.y);
    EXPECT_EQ(seen, (std::vector<std::string>{"label", "form", "form"}));
}

TEST_F(ToolkitTest, ChildrenFollowTheFontOfTheirParentUntilGivenTheirOwn) {
    app.CreateForm(f);
    f->label.Font().SetColor(clRed);
    f->Font() = TFont("宋体", -11);
    EXPECT_EQ(f->box.Font().Name(), "宋体");
    EXPECT_EQ(f->label.Font().Name(), "Tahoma") << "a label with a font of its own keeps it";
    TFont font("宋体", -32);
    EXPECT_EQ(font.Size(), 24);
    font.SetSize(10);
    EXPECT_EQ(font.Height(), -13);
}

TEST_F(ToolkitTest, RandomNumbersAreUniformAndInRange) {
    app.RandSeed = 12345;
    std::vector<int> counts(6, 0);
    for (int i = 0; i < 60000; ++i) ++counts.at(static_cast<size_t>(app.Random(6)));
    for (int c : counts) EXPECT_NEAR(c, 10000, 500);
    EXPECT_EQ(app.Random(0), 0);
}

class SurfaceForm : public TForm {
public:
    SurfaceForm() : TForm("frmSurface") {
        SetBorderStyle(bsNone);
        box.SetBounds(10, 20, 40, 30);
        edit.SetBounds(100, 0, 50, 20);
        box.OnPaint = [this](TObject*) { box.Canvas().FillRect({0, 0, 5, 5}); };
        box.OnMouseMove = [this](TObject*, TShiftState, int x, int y) { SetHintText(IntToStr(x) + "," + IntToStr(y)); };
        box.OnMouseLeave = [this](TObject*) { SetHintText(""); };
    }
    TPaintBox box{this, "box"};
    TEdit edit{this, "edit"};
};

TEST_F(ToolkitTest, APaintBoxDrawsInItsPlaceAndItsHintFollowsThePointer) {
    SurfaceForm* f = app.CreateForm(surface);
    f->Show();
    sys.backend.Pump();
    const std::vector<DrawOp> fills = sys.backend.LastPaint(f).Of(DrawOp::FillRect);
    ASSERT_FALSE(fills.empty());
    EXPECT_EQ(fills.back().rect, (TRect{10, 20, 15, 25})) << "the box's own coordinates";

    auto move = [&](int x, int y) {
        const TPoint p = sys.backend.ScreenPoint(*f, x, y);
        sys.MouseMove(p.x, p.y);
    };
    move(15, 25);
    EXPECT_EQ(sys.backend.TrackingTip(f), "5,5");
    move(30, 40);
    EXPECT_EQ(sys.backend.TrackingTip(f), "20,20") << "the text follows the pointer";
    move(5, 5);
    EXPECT_EQ(sys.backend.TrackingTip(f), "") << "off the box, on the form";
    move(15, 25);
    move(110, 5);
    EXPECT_EQ(sys.backend.TrackingTip(f), "") << "onto a control with a window of its own";
    move(15, 25);
    move(-50, -50);
    EXPECT_EQ(sys.backend.TrackingTip(f), "") << "off the window";
    move(15, 25);
    f->Hide();
    EXPECT_EQ(sys.backend.TrackingTip(f), "");
    EXPECT_EQ(f->HintText(), "") << "a hidden form shows no hint";
}

}  // namespace
