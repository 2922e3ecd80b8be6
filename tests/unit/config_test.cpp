// The configuration file and the screensaver catalogue.
#include <algorithm>

#include "ProgramFixture.h"

namespace {

// Checks what becomes of the settings as they pass through the qv10cfg file in the program's
// folder, and how the screensaver lists are filled from the Windows and system directories. The
// program reads the file when it starts and saves when it ends, so a test puts the file in place
// before the start and looks at the controls of frmSetup after it. A fault meant for the save
// alone is switched on between the two. Tests that loop over cases give each case a program on its
// own system, so files and message boxes are not carried over.
const std::string Warning =
    "\xC7\xEB\xCE\xF0\xC9\xC3\xD7\xD4\xB8\xFC\xB8\xC4\xCA\xFD\xBE\xDD\xA3\xAC\xD3\xC9\xB4\xCB\xD4\xEC\xB3\xC9\xB5\xC4"
    "\xC8\xED\xBC\xFE\xD4\xCB\xD0\xD0\xB4\xED\xCE\xF3\xA3\xAC\xBA\xF3\xB9\xFB\xD7\xD4\xB8\xBA\xA3\xA1";

// Puts the warning in front and the ending behind each line, the last included. With one value
// line and the default ending, the result is two lines, both closed by CR LF.
std::string File(const std::vector<std::string>& valueLines, const std::string& ending = "\r\n") {
    std::string text = Warning + ending;
    for (const std::string& line : valueLines) text += line + ending;
    return text;
}

// Values are known by their place in the line. In the line tagged 4, for instance, 24 is the
// slogan's font size, 200 the transparency and 112 updMoiseStrenth, so a value put in between
// would shift those behind it.
const std::vector<std::string> DefaultLines = {
    "[0] 2", "[1] 1 30", "[2] 2 1 TRUE 10 TRUE 30 FALSE 0", "[3] FALSE", "[4] 0 FALSE TRUE 24 3 32 12 200 112",
    "[5] 0 0", "[6] 0", "[7] TRUE FALSE TRUE 30 TRUE"};

class Config : public ProgramTest {
protected:
    // Ends the program through its exit menu item, with the exit action chosen before the click,
    // and returns the file left behind. Without a file the result is "(none)", so a comparison
    // fails with a readable text and at() does not throw.
    std::string Saved() {
        frmSetup->cbxActionOnSelectTerminate.SetItemIndex(2);
        frmMain->NExit.Click();
        EndProgram();
        return sys.files.contents.count(ProgramFolder + "qv10cfg") ? sys.files.contents.at(ProgramFolder + "qv10cfg") : std::string("(none)");
    }
};

TEST_F(Config, WithoutAFileTheDefaultsAreWrittenByteForByte) {
    Start();
    const std::string saved = Saved();
    KeepAsSeed("defaults", saved);
    EXPECT_EQ(saved, File(DefaultLines));
    // The settings are written under this name first and then moved into place, so it must be gone
    // after a good save.
    EXPECT_EQ(sys.files.contents.count(ProgramFolder + "qv10cfg.tmp"), 0u);
}

// What a read file gives, as the settings it leaves.
struct ReadCase {
    const char* name;
    std::vector<std::string> lines;
    std::function<void(TfrmSetup&)> check;
    std::vector<std::string> bad = {};  // the values the one error box names; no box when none
    const char* ending = "\r\n";
};

// The longest line the file may hold, in characters.
constexpr size_t MaxLineLength = 255;

// A line of 256 characters: the 256th, a 5, lies beyond the line's 255 characters.
const std::string LongLine = "[5] 3 " + std::string(248, '0') + "45";

// The cases pin down the reader's rules: lines are taken by their order and values by their place,
// numbers are brought to a bound where the control has one, an unreadable number keeps its default
// and is named in an error box, and whatever a short file or line leaves out keeps its default as
// well.
TEST_F(Config, ReadingAFile) {
    const ReadCase cases[] = {
        {"replaced tags", {"a 4", "b 2 45", "c 7 0 FALSE 22 FALSE 40 TRUE 1", "d TRUE", "e 9 TRUE FALSE 30 5 40 20 150 50",
                           "f 3 -4", "g -2", "h FALSE TRUE"},
         [](TfrmSetup& s) {
             // The tag "a" stands where "[0]" would, so the reader goes by the order of the lines
             // and skips the tag.
             EXPECT_EQ(s.cbxBreakPlanPreSet.ItemIndex(), 4);
             EXPECT_EQ(s.PlanInForce().BreakInterval, 40);
             EXPECT_EQ(s.rbxSelectBreakMode.ItemIndex(), 2);
             EXPECT_EQ(s.scbInterfereIntensity.Position(), 45);
             EXPECT_EQ(s.lblInterfereIntensity.Caption(), "45秒");
             EXPECT_EQ(s.updSCR.Position(), 7);
             EXPECT_EQ(s.cbbSCRSavers.ItemIndex(), 0);
             EXPECT_EQ(s.cbbSCRSaversName.ItemIndex(), 0) << "the display list follows";
             EXPECT_FALSE(s.cbxEnableShutDownDisplayer.Checked());
             EXPECT_EQ(s.updShutDownDisplayer.Position(), 22);
             EXPECT_EQ(s.updLetSuspend.Position(), 40);
             EXPECT_TRUE(s.cbxRandomSCR.Checked());
             EXPECT_EQ(s.cbbStandByOrSleep.ItemIndex(), 1);
             EXPECT_TRUE(s.cbxRemindOnHalfHour.Checked());
             EXPECT_EQ(s.cbbBreakInterface.ItemIndex(), 9);
             EXPECT_FALSE(s.cbxShowSlogan.Checked());
             EXPECT_EQ(s.FontDialog1.Font().Size(), 30);
             EXPECT_EQ(s.cbbSlogan.ItemIndex(), 5);
             EXPECT_EQ(s.updFadeInSpeed.Position(), 40);
             EXPECT_EQ(s.UpdFadeInStep.Position(), 20);
             EXPECT_EQ(s.updTransparency.Position(), 150);
             EXPECT_EQ(s.updMoiseStrenth.Position(), 50);
             EXPECT_EQ(s.updFontAdjust1.Position(), 3);
             EXPECT_EQ(s.updFontAdjust2.Position(), -4);
             EXPECT_EQ(s.updFontAdjustOfRemindCenterWindow.Position(), -2);
             EXPECT_FALSE(s.cbxShowSOT.Checked());
             EXPECT_TRUE(s.cbxHarwareIsLaptop.Checked());
         }},
        {"swapped lines", {"[0] 2", "[2] 2 1 TRUE 10 TRUE 30 FALSE 0", "[1] 3 30"},
         [](TfrmSetup& s) {
             // The line tagged [2] comes second and is read as the mode line: 2 is the mode and 1
             // the intensity, raised to 15. The line tagged [1] is read as the third and gives 3
             // to updSCR and 30 to the saver list.
             EXPECT_EQ(s.rbxSelectBreakMode.ItemIndex(), 2);
             EXPECT_EQ(s.scbInterfereIntensity.Position(), 15) << "1 brought to the bound";
             EXPECT_EQ(s.updSCR.Position(), 3);
             EXPECT_EQ(s.cbbSCRSavers.ItemIndex(), -1) << "30 names no entry";
             EXPECT_TRUE(s.cbxEnableShutDownDisplayer.Checked()) << "the short line leaves the rest";
         }},
        {"lower-case booleans", {"[0] 2", "[1] 1 30", "[2] 2 1 true 10 true 30 false 0", "[3] FALSE",
                                 "[4] 0 FALSE TRUE 24 3 32 12 200 112", "[5] 0 0", "[6] 0", "[7] true false"},
         [](TfrmSetup& s) {
             EXPECT_TRUE(s.cbxShowSOT.Checked());
             EXPECT_FALSE(s.cbxHarwareIsLaptop.Checked());
         }},
        {"yes and no", {"[0] 2", "[1] 1 30", "[2] 2 1 TRUE 10 TRUE 30 FALSE 0", "[3] FALSE",
                        "[4] 0 FALSE TRUE 24 3 32 12 200 112", "[5] 0 0", "[6] 0", "[7] yes no"},
         [](TfrmSetup& s) {
             // A word that is no boolean counts as FALSE and raises no error box, unlike an
             // unreadable number. The default here is TRUE, so the file's value has taken effect.
             EXPECT_FALSE(s.cbxShowSOT.Checked());
             EXPECT_FALSE(s.cbxHarwareIsLaptop.Checked());
             EXPECT_FALSE(frmMain->NShowSOT.Checked());
         }},
        {"mode beyond the list", {"[0] 2", "[1] 5 30"},
         [](TfrmSetup& s) { EXPECT_EQ(s.rbxSelectBreakMode.ItemIndex(), 3); }},
        {"minutes beyond the range", {"[0] 2", "[1] 1 30", "[2] 99 1 TRUE 10 TRUE 30 FALSE 0"},
         [](TfrmSetup& s) { EXPECT_EQ(s.updSCR.Position(), 20); }},
        {"extra values", {"[0] 1 4 4", "[1] 0 15 7 7", "[2] 2 1 TRUE 10 TRUE 30 FALSE 0 9 9"},
         [](TfrmSetup& s) {
             EXPECT_EQ(s.cbxBreakPlanPreSet.ItemIndex(), 1);
             EXPECT_EQ(s.rbxSelectBreakMode.ItemIndex(), 0);
             EXPECT_EQ(s.cbbStandByOrSleep.ItemIndex(), 0);
         }},
        {"a bad number in the middle", {"[0] 3", "[1] 0 45", "[2] 4 0 FALSE 10x TRUE 50 TRUE 1", "[3] TRUE"},
         [](TfrmSetup& s) {
             EXPECT_EQ(s.cbxBreakPlanPreSet.ItemIndex(), 3);
             EXPECT_EQ(s.rbxSelectBreakMode.ItemIndex(), 0);
             EXPECT_EQ(s.updSCR.Position(), 4);
             EXPECT_FALSE(s.cbxEnableShutDownDisplayer.Checked()) << "values before it stand";
             // The bad value still uses up its place. So 10x is lost for updShutDownDisplayer
             // alone, and the TRUE and 50 behind it reach the suspend settings instead of moving
             // up by one.
             EXPECT_EQ(s.updShutDownDisplayer.Position(), 10) << "the bad value keeps its default";
             EXPECT_EQ(s.updLetSuspend.Position(), 50) << "the values after it are read";
             EXPECT_TRUE(s.cbxRandomSCR.Checked());
             EXPECT_EQ(s.cbbStandByOrSleep.ItemIndex(), 1);
             EXPECT_TRUE(s.cbxRemindOnHalfHour.Checked());
         },
         {"10x"}},
        {"an empty value", {"[0] 2", "[1] 1 30", "[2] 6  FALSE 12"},
         [](TfrmSetup& s) {
             EXPECT_EQ(s.updSCR.Position(), 6);
             // Two spaces in a row enclose an empty value, which uses up a place. The saver list
             // keeps its default 1, while FALSE and 12 go to the third and fourth places.
             EXPECT_EQ(s.cbbSCRSavers.ItemIndex(), 1);
             EXPECT_FALSE(s.cbxEnableShutDownDisplayer.Checked());
             EXPECT_EQ(s.updShutDownDisplayer.Position(), 12);
         },
         {"''"}},
        {"bad values on two lines", {"[0] 2", "[1] one 45", "[2] 2 1 TRUE 10 TRUE 30 FALSE 0", "[3] FALSE",
                                     "[4] 0 FALSE TRUE 24 3 32 12 200 112", "[5] 0 0", "[6] -", "[7] FALSE TRUE"},
         [](TfrmSetup& s) {
             EXPECT_EQ(s.rbxSelectBreakMode.ItemIndex(), 1);
             EXPECT_EQ(s.scbInterfereIntensity.Position(), 45);
             // A lone minus sign is no number, so the default 0 stays. Both bad values, though
             // from different lines, appear in the same box.
             EXPECT_EQ(s.updFontAdjustOfRemindCenterWindow.Position(), 0);
             EXPECT_FALSE(s.cbxShowSOT.Checked()) << "the last line is read";
         },
         {"one", "'-'"}},
        {"lines ending in CR alone", {"[0] 4", "[1] 2 45", "[2] 2 1 TRUE 10 TRUE 30 FALSE 0", "[3] TRUE",
                                      "[4] 0 FALSE TRUE 24 3 32 12 200 112", "[5] 0 0", "[6] 0", "[7] FALSE TRUE"},
         [](TfrmSetup& s) {
             // A carriage return has to end a line by itself here; otherwise the whole file would
             // be a single line and these values would not arrive.
             EXPECT_EQ(s.cbxBreakPlanPreSet.ItemIndex(), 4);
             EXPECT_EQ(s.rbxSelectBreakMode.ItemIndex(), 2);
             EXPECT_TRUE(s.cbxRemindOnHalfHour.Checked());
             EXPECT_TRUE(s.cbxHarwareIsLaptop.Checked());
         },
         {}, "\r"},
        {"lines ending in LF alone", {"[0] 4", "[1] 2 45", "[2] 2 1 TRUE 10 TRUE 30 FALSE 0", "[3] TRUE"},
         [](TfrmSetup& s) {
             EXPECT_EQ(s.rbxSelectBreakMode.ItemIndex(), 2);
             EXPECT_TRUE(s.cbxRemindOnHalfHour.Checked());
         },
         {}, "\n"},
        {"a line of 256 characters", {"[0] 2", "[1] 1 30", "[2] 2 1 TRUE 10 TRUE 30 FALSE 0", "[3] FALSE",
                                      "[4] 0 FALSE TRUE 24 3 32 12 200 112", LongLine, "[6] 2"},
         [](TfrmSetup& s) {
             EXPECT_EQ(s.updFontAdjust1.Position(), 3);
             // LongLine has 6 characters in front, then 248 zeros and 45. The cut after 255
             // characters drops the 5, and the zeros with the 4 read as 4.
             EXPECT_EQ(s.updFontAdjust2.Position(), 4) << "the value ends with the 255th character";
             // The rest of the long line must be skipped up to its end, or the leftover 5 would be
             // taken for the next line.
             EXPECT_EQ(s.updFontAdjustOfRemindCenterWindow.Position(), 2) << "the next line is read";
         }},
        {"a slogan font size far too large", {"[0] 2", "[1] 1 30", "[2] 2 1 TRUE 10 TRUE 30 FALSE 0", "[3] FALSE",
                                               "[4] 0 FALSE TRUE 5000 3 32 12 200 112"},
         [](TfrmSetup& s) { EXPECT_EQ(s.FontDialog1.Font().Size(), 144); }},
        {"the largest slogan font size", {"[0] 2", "[1] 1 30", "[2] 2 1 TRUE 10 TRUE 30 FALSE 0", "[3] FALSE",
                                          "[4] 0 FALSE TRUE 2147483647 3 32 12 200 112"},
         [](TfrmSetup& s) {
             // The size has to be bounded before the height is worked out, as the product with
             // 2147483647 would not fit into 32 bits. 144 points at 96 pixels to the inch make 144
             // * 96 / 72 = 192, negative as a font height is in the VCL.
             EXPECT_EQ(s.FontDialog1.Font().Size(), 144);
             EXPECT_EQ(s.FontDialog1.Font().Height(), -192);
         }},
        {"a slogan font size too small", {"[0] 2", "[1] 1 30", "[2] 2 1 TRUE 10 TRUE 30 FALSE 0", "[3] FALSE",
                                          "[4] 0 FALSE TRUE -40 3 32 12 200 112"},
         [](TfrmSetup& s) { EXPECT_EQ(s.FontDialog1.Font().Size(), 6); }},
        {"a mode before the list", {"[0] 2", "[1] -1 30"},
         [](TfrmSetup& s) {
             // An index of -1 stands for no selection and is kept as it is, so the code that shows
             // the mode's group has to cope with it.
             EXPECT_EQ(s.rbxSelectBreakMode.ItemIndex(), -1);
             int shown = 0;
             for (const TGroupBox* g : {&s.grpFreeMode, &s.grpRemindMode, &s.grpInterfereMode, &s.grpForceMode})
                 shown += g->Visible();
             EXPECT_EQ(shown, 1) << "one mode group, not four on top of each other";
         }},
        {"a plan that does not exist", {"[0] 9"},
         [](TfrmSetup& s) {
             EXPECT_EQ(s.cbxBreakPlanPreSet.ItemIndex(), 2);
             EXPECT_EQ(s.ActivePlanIndex, 2);
             EXPECT_EQ(frmMain->CycleMinutes, 49);
             EXPECT_TRUE(frmMain->DetectPauseTimer.Enabled());
         }},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramOnItsOwnSystem program;
        program.sys.files.contents[ProgramFolder + "qv10cfg"] = File(c.lines, c.ending);
        KeepAsSeed(c.name, program.sys.files.contents[ProgramFolder + "qv10cfg"]);
        // A fatal failure inside Start leaves only Start. The wrapper turns it into the end of the
        // test, before frmSetup is used.
        ASSERT_NO_FATAL_FAILURE(program.Start());
        c.check(*frmSetup);
        std::vector<std::string> errors;
        for (const MessageBoxCall& b : program.sys.backend.messageBoxes)
            if (b.flags & MB_ICONERROR) errors.push_back(b.text);
        ASSERT_EQ(errors.size(), c.bad.empty() ? 0u : 1u);
        for (const std::string& value : c.bad) EXPECT_NE(errors[0].find(value), std::string::npos) << value;
        // Holds after each case, whatever the file said: the cycle is the plan's interval less one
        // minute, 50 - 1 = 49 for the default plan.
        EXPECT_EQ(frmSetup->PlanInForce().BreakInterval - 1, frmMain->CycleMinutes) << "a plan is in force";
    }
}

TEST_F(Config, SavedSwitchesRunTheirHandlersOnceAtStartUp) {
    sys.files.contents[ProgramFolder + "qv10cfg"] = File({"[0] 2", "[1] 1 30", "[2] 2 1 TRUE 10 TRUE 30 FALSE 0", "[3] FALSE",
                                    "[4] 0 FALSE TRUE 24 3 32 12 200 112", "[5] 0 0", "[6] 0", "[7] FALSE TRUE"});
    Start();
    // Reading TRUE for the laptop switch runs its handler, which shows this box. The count of 1
    // proves that the start does not run it a second time.
    EXPECT_EQ(MessageBoxesWith("请您确保正确选择！台式机请不要勾选。"), 1u);
    EXPECT_FALSE(frmMain->NShowSOT.Checked());
    EXPECT_FALSE(FormOpen("SOTForm"));
    EXPECT_TRUE(FormOpen("frmDesktopDeco"));
}

TEST_F(Config, ChangedSettingsAreWrittenBack) {
    Start();
    TfrmSetup& s = *frmSetup;
    // The file gets the plan that was picked, even though it would take force only after the next
    // real break.
    s.cbxBreakPlanPreSet.UserSelect(5);
    s.rbxSelectBreakMode.UserSelect(3);
    s.scbInterfereIntensity.UserScroll(scPageUp);
    s.updSCR.UserClick(btNext);
    s.cbbSCRSaversName.UserSelect(0);
    ClickInSettings(s.cbxEnableSuspend);
    s.cbbStandByOrSleep.UserSelect(1);
    s.cbxRemindOnHalfHour.SetChecked(true);  // its page has no tab: no user reaches it
    s.cbbBreakInterface.UserSelect(13);
    s.cbbSlogan.UserSelect(9);
    s.updFontAdjust1.SetPosition(-3);
    ClickInSettings(s.cbxShowSOT);
    ClickInSettings(s.cbxHarwareIsLaptop);
    EXPECT_EQ(Saved(), File({"[0] 5", "[1] 3 15", "[2] 3 0 TRUE 10 FALSE 30 FALSE 1", "[3] TRUE",
                             "[4] 13 FALSE TRUE 24 9 32 12 200 112", "[5] -3 0", "[6] 0", "[7] FALSE TRUE TRUE 30 TRUE"}));
}

// Saving writes a temporary file and then moves it over the old one. Whichever step fails, the old
// file must stay byte for byte, the temporary one must be gone and the user must be told.
TEST_F(Config, AFailedWriteLeavesTheOldFileWhole) {
    const std::string old = File({"[0] 4", "[1] 2 45", "[2] 5 1 TRUE 10 TRUE 30 FALSE 0", "[3] FALSE",
                                  "[4] 0 FALSE TRUE 24 3 32 12 200 112", "[5] 0 0", "[6] 0", "[7] TRUE FALSE"});
    for (const bool failMove : {false, true}) {
        SCOPED_TRACE(failMove ? "the replace fails" : "the write stops half-way");
        ProgramOnItsOwnSystem program;
        program.sys.files.contents[ProgramFolder + "qv10cfg"] = old;
        ASSERT_NO_FATAL_FAILURE(program.Start());
        // Makes the settings differ from the file, 9 instead of 5, so a save that got through
        // would show in the comparison.
        frmSetup->updSCR.SetPosition(9);
        (failMove ? program.sys.files.failMoves : program.sys.files.failWrites) = true;
        EndProgram();
        EXPECT_EQ(program.sys.files.contents.at(ProgramFolder + "qv10cfg"), old);
        EXPECT_EQ(program.sys.files.contents.count(ProgramFolder + "qv10cfg.tmp"), 0u);
        // The settings file's error box (the day file, which fails too, has its own).
        const auto& boxes = program.sys.backend.messageBoxes;
        const auto box = std::find_if(boxes.begin(), boxes.end(),
                                      [](const MessageBoxCall& b) { return b.text.find("qv10cfg") != std::string::npos; });
        ASSERT_NE(box, boxes.end());
        EXPECT_NE(box->flags & MB_ICONERROR, 0u);
    }
}

// Nine lines of the longest length a line may have, then a megabyte more: every line is read, and
// the reader takes no more of the file than the nine lines and the longest list of programs need.
TEST_F(Config, AHugeFileIsReadOnlyAsFarAsTheSettingsGo) {
    const std::string LastLine = "[7] FALSE FALSE TRUE 90 TRUE";
    std::string file;
    // Each line is filled up to exactly 255 characters: "[0] 4" has 5, so a space and 249 nines
    // follow.
    for (const std::string& line : {std::string(Warning), std::string("[0] 4"), std::string("[1] 2 45"),
                                   std::string("[2] 5 1 TRUE 10 TRUE 30 FALSE 0"), std::string("[3] FALSE"),
                                   std::string("[4] 0 FALSE TRUE 24 3 32 12 200 112"), std::string("[5] 0 0"),
                                   std::string("[6] 0")})
        file += line + " " + std::string(MaxLineLength - line.size() - 1, '9') + "\r\n";  // extra values, ignored
    // The last line ends with the list of programs: one long name.
    file += LastLine + " " + std::string(MaxLineLength - LastLine.size() - 1, 'm') + "\r\n";
    ASSERT_EQ(file.size(), 9 * (MaxLineLength + 2));
    // The megabyte holds no line end, so a reader that looked for one before stopping would run
    // through the whole of it.
    sys.files.contents[ProgramFolder + "qv10cfg"] = file + std::string(1 << 20, 'x');
    KeepAsSeed("a huge file", sys.files.contents[ProgramFolder + "qv10cfg"].substr(0, 112 * 1024));
    Start();
    EXPECT_EQ(sys.backend.messageBoxes.size(), 1u) << "the welcome box only: no error";
    EXPECT_EQ(frmSetup->cbxBreakPlanPreSet.ItemIndex(), 4);
    EXPECT_EQ(frmSetup->rbxSelectBreakMode.ItemIndex(), 2);
    EXPECT_EQ(frmSetup->updSCR.Position(), 5);
    EXPECT_FALSE(frmSetup->cbxShowSOT.Checked());
    EXPECT_EQ(frmSetup->updMaxFullScreenDelay.Position(), 90) << "the last line is read in full";
    // LastLine has 28 characters, which leaves 255 - 28 - 1 = 226 for the name, and it must arrive
    // uncut.
    EXPECT_EQ(frmSetup->DelayBreakPrograms, std::vector<std::string>{std::string(MaxLineLength - LastLine.size() - 1, 'm')});
    // The bound is 128 KiB, an eighth of the megabyte behind the lines, so loading the whole file
    // first would break it.
    EXPECT_LE(sys.files.bytesRead, 131072u) << "the settings and the longest list of programs, no more";
}

// After a failed or partial read the settings in memory are not those of the file, and saving them
// would lose what it held. The old file is therefore copied to qv10cfg.bak first; when the copy
// cannot be made, nothing is saved.
TEST_F(Config, ADamagedFileIsKeptBeforeTheFirstSaveReplacesIt) {
    const std::string sound = File({"[0] 4", "[1] 2 45", "[2] 5 1 TRUE 10 TRUE 30 FALSE 0", "[3] FALSE",
                                    "[4] 0 FALSE TRUE 24 3 32 12 200 112", "[5] 0 0", "[6] 0", "[7] TRUE FALSE"});
    const std::string damaged = File({"[0] 4", "[1] 2 4S", "[2] 5 1 TRUE 10 TRUE 30 FALSE 0"});
    struct Case {
        const char* name;
        std::string content;
        bool unreadableAtStart, unreadableAtEnd;
        // Shows which settings were saved: 2 45 is the file's own pair, 1 30 the defaults, and 2
        // 30 the file with its bad 4S replaced by the default.
        std::string savedSecondLine;  // empty: the file is left as it was
        bool kept;
    };
    const Case cases[] = {
        {"a bad value", damaged, false, false, "[1] 2 30", true},
        {"unreadable at the start only", sound, true, false, "[1] 1 30", true},
        {"unreadable to the end", sound, true, true, "", false},
        {"a sound file", sound, false, false, "[1] 2 45", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramOnItsOwnSystem program;
        program.sys.files.contents[ProgramFolder + "qv10cfg"] = c.content;
        KeepAsSeed(c.name, c.content);
        if (c.unreadableAtStart) program.sys.files.unreadable.insert(ProgramFolder + "qv10cfg");
        ASSERT_NO_FATAL_FAILURE(program.Start());
        frmSetup->updSCR.SetPosition(9);
        // Comes after the start and before the end of the program, so the file can be read again
        // when the copy is made.
        if (!c.unreadableAtEnd) program.sys.files.unreadable.clear();
        const size_t boxes = program.sys.backend.messageBoxes.size();
        EndProgram();
        EXPECT_EQ(program.sys.files.contents.count(ProgramFolder + "qv10cfg.bak"), c.kept ? 1u : 0u);
        if (c.kept) {
            EXPECT_EQ(program.sys.files.contents.at(ProgramFolder + "qv10cfg.bak"), c.content) << "the file as it was";
        }
        const std::string& now = program.sys.files.contents.at(ProgramFolder + "qv10cfg");
        if (c.savedSecondLine.empty()) {
            EXPECT_EQ(now, c.content) << "never overwritten without the copy";
            ASSERT_EQ(program.sys.backend.messageBoxes.size(), boxes + 1);
            EXPECT_NE(program.sys.backend.messageBoxes.back().text.find("qv10cfg"), std::string::npos);
        } else {
            EXPECT_NE(now.find("\r\n" + c.savedSecondLine + "\r\n[2] 9 "), std::string::npos) << "saved";
            EXPECT_EQ(program.sys.backend.messageBoxes.size(), boxes);
        }
    }
}

TEST_F(Config, AnUnreadableFileIsReportedAndTheDefaultsStand) {
    sys.files.contents[ProgramFolder + "qv10cfg"] = File({"[0] 4"});
    sys.files.unreadable.insert(ProgramFolder + "qv10cfg");
    Start();
    ASSERT_GE(sys.backend.messageBoxes.size(), 1u);
    EXPECT_NE(sys.backend.messageBoxes.front().flags & MB_ICONERROR, 0u);
    EXPECT_EQ(frmSetup->cbxBreakPlanPreSet.ItemIndex(), 2);
}

// ---------------------------------------------------------------- the screensaver catalogue

TEST_F(Config, TheCatalogueListsTheSystemsScreenSavers) {
    sys.files.listings["C:\\WINDOWS\\system32"] = {"logon.scr", "scrnsave.scr", "ss3dfo.scr", "ssbezier.scr",
                                                    "ssflwbox.scr", "ssmyst.scr", "ssmarque.scr", "ssmypics.scr",
                                                    "sspipes.scr", "ssstars.scr", "sstext3d.scr", "readme.txt"};
    Start();
    TfrmSetup& s = *frmSetup;
    // Eleven .scr files and the built-in screensaver make 12; readme.txt and the entry at 0 are
    // not counted.
    EXPECT_EQ(s.lblSCR_total.Caption(), "12");
    const std::vector<std::string> names = {"(无)", "<Quorvel屏幕保护演示>", "WINDOWS XP", "空白", "三维飞行物",
                                            "贝塞尔曲线", "三维花盒", "变幻线", "字幕", "图片收藏幻片", "三维管道",
                                            "飞越星空", "三维文字"};
    EXPECT_EQ(s.cbbSCRSaversName.Items(), names);
    EXPECT_EQ(s.cbbSCRSavers.Items()[2], "C:\\WINDOWS\\system32\\logon.scr");
    EXPECT_EQ(s.cbbSCRSavers.ItemIndex(), 1);

    s.cbbSCRSaversName.UserSelect(4);
    EXPECT_EQ(s.cbbSCRSavers.ItemIndex(), 4);
    // The path list opens for reading, but a choice in it changes nothing.
    EXPECT_TRUE(s.cbbSCRSavers.Enabled());
    EXPECT_TRUE(s.cbbSCRSavers.ReadOnly());
    s.cbbSCRSavers.UserSelect(2);
    EXPECT_EQ(s.cbbSCRSavers.ItemIndex(), 4);
    EXPECT_EQ(s.cbbSCRSaversName.ItemIndex(), 4);
    ClickInSettings(s.btnSCRPreview);
    EXPECT_TRUE(sys.os.Called("ShellExecute(open,C:\\WINDOWS\\system32\\ss3dfo.scr,\"%1\" /S,,1)"));
    sys.Click(s.btnSCRSetup);
    EXPECT_TRUE(sys.os.Called("ShellExecute(config,C:\\WINDOWS\\system32\\ss3dfo.scr,\"%1\",,1)"));

    s.cbbSCRSaversName.UserSelect(1);
    sys.Click(s.btnSCRSetup);
    EXPECT_EQ(sys.backend.messageBoxes.back().text, "此屏幕保护程序没有可供设置的选项。");
    EXPECT_EQ(sys.backend.messageBoxes.back().caption, "Quorvel屏保提示");
    const size_t boxes = sys.backend.messageBoxes.size(), shells = sys.os.CountCalls("ShellExecute");
    s.cbbSCRSaversName.UserSelect(0);
    sys.Click(s.btnSCRSetup);
    sys.Click(s.btnSCRPreview);
    // 200 lies beyond the 13 entries, so the index has to be checked before the list is read.
    s.LaunchSCR(200);
    EXPECT_EQ(sys.backend.messageBoxes.size(), boxes);
    EXPECT_EQ(sys.os.CountCalls("ShellExecute"), shells) << "no entry, nothing started";
}

// A path must reach the list uncut, whatever its length. 127 and 128 lie on both sides of a power
// of two, 300 passes MAX_PATH, which is 260, and 32000 comes near the limit of about 32767
// characters for long paths.
TEST_F(Config, WindowsDirectoriesOfAnyLength) {
    for (const size_t length : {127u, 128u, 300u, 32000u}) {
        SCOPED_TRACE(length);
        ProgramOnItsOwnSystem program;
        program.sys.files.windowsDirectory = "D:\\" + std::string(length - 3, 'w');
        program.sys.files.systemDirectory = program.sys.files.windowsDirectory + "\\system32";
        program.sys.files.listings[program.sys.files.windowsDirectory] = {"a.scr"};
        program.sys.files.listings[program.sys.files.systemDirectory] = {"b.scr"};
        ASSERT_NO_FATAL_FAILURE(program.Start());
        ASSERT_EQ(frmSetup->cbbSCRSavers.ItemCount(), 4);
        EXPECT_EQ(frmSetup->cbbSCRSavers.Items()[2], program.sys.files.windowsDirectory + "\\a.scr");
        EXPECT_EQ(frmSetup->cbbSCRSavers.Items()[3], program.sys.files.systemDirectory + "\\b.scr");
    }
}

TEST_F(Config, NamesOfScreenSaverFilesAndFilesInBothDirectories) {
    sys.files.listings["C:\\WINDOWS"] = {"MyShow.scr", "Logon.SCR"};
    sys.files.listings["C:\\WINDOWS\\system32"] = {"Logon.SCR"};
    Start();
    TfrmSetup& s = *frmSetup;
    EXPECT_EQ(s.cbbSCRSaversName.Items(),
              (std::vector<std::string>{"(无)", "<Quorvel屏幕保护演示>", "myshow", "WINDOWS XP", "WINDOWS XP"}));
    EXPECT_EQ(s.cbbSCRSavers.Items()[3], "C:\\WINDOWS\\Logon.SCR");
    EXPECT_EQ(s.cbbSCRSavers.Items()[4], "C:\\WINDOWS\\system32\\Logon.SCR");
    EXPECT_EQ(s.lblSCR_total.Caption(), "4");
}

}  // namespace
