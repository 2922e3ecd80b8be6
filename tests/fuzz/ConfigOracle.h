// The settings file qv10cfg as its format describes it, written apart from the program's reader so
// that the fuzz targets can tell a wrong reading from a right one: the settings a file's bytes give,
// a generator of files from random settings whose values are known, and the check of the settings
// window's state after a reading against them.
//
// The format: at most 8192 bytes and the longest list of programs are read; lines end with CR LF, LF
// or CR; the first line is skipped; the next eight are the value lines [0] to [7], taken by position,
// each cut to 255 characters, [7] to 255 and the longest list of programs; a
// value is the text after a blank up to the next blank. A switch is on when its value is "true" in
// any case; a number, slider, size or index is a decimal integer (an optional sign, digits, 32 bits),
// brought into its range: numbers, sliders and the slogan size to the nearest bound, the break mode
// to the nearest of −1 and 3, an index outside its list to −1 (no entry). A value that is no integer
// keeps its setting's default, is named in one error box, and the values after it are read. A line
// with fewer values leaves the rest at their defaults. A plan index that names no preset falls back
// to the standard adult plan, which is then the plan in force.
#pragma once

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "app/unitFrmMain.h"
#include "backend/headless/Headless.h"
#include "settings/uniSetup.h"

namespace config {

enum class Kind { Number, Switch, Index, Mode, Plan };

struct Setting {
    int line;
    const char* name;
    Kind kind;
    int min, max;  // a number's range; an index's entries are 0 .. max
    int byDefault;
    std::function<int(const TfrmSetup&)> value;  // the setting as the settings window holds it
};

template <class Control>
std::function<int(const TfrmSetup&)> Position(Control TfrmSetup::*control) {
    return [control](const TfrmSetup& s) { return (s.*control).Position(); };
}
template <class Control>
std::function<int(const TfrmSetup&)> Index(Control TfrmSetup::*control) {
    return [control](const TfrmSetup& s) { return (s.*control).ItemIndex(); };
}
inline std::function<int(const TfrmSetup&)> Checked(TCheckBox TfrmSetup::*box) {
    return [box](const TfrmSetup& s) { return (s.*box).Checked() ? 1 : 0; };
}

// The saved settings in the order of the file, with their ranges and defaults.
inline const std::vector<Setting>& Settings() {
    static const std::vector<Setting> settings = {
        {0, "break plan", Kind::Plan, 0, 5, 2, Index(&TfrmSetup::cbxBreakPlanPreSet)},
        {1, "break mode", Kind::Mode, -1, 3, 1, Index(&TfrmSetup::rbxSelectBreakMode)},
        {1, "interfere intensity", Kind::Number, 15, 45, 30, Position(&TfrmSetup::scbInterfereIntensity)},
        {2, "screensaver minutes", Kind::Number, 1, 20, 2, Position(&TfrmSetup::updSCR)},
        {2, "screensaver", Kind::Index, 0, 1, 1, Index(&TfrmSetup::cbbSCRSavers)},
        {2, "display off", Kind::Switch, 0, 1, 1, Checked(&TfrmSetup::cbxEnableShutDownDisplayer)},
        {2, "display off minutes", Kind::Number, 5, 60, 10, Position(&TfrmSetup::updShutDownDisplayer)},
        {2, "suspend", Kind::Switch, 0, 1, 1, Checked(&TfrmSetup::cbxEnableSuspend)},
        {2, "suspend minutes", Kind::Number, 20, 100, 30, Position(&TfrmSetup::updLetSuspend)},
        {2, "random screensaver", Kind::Switch, 0, 1, 0, Checked(&TfrmSetup::cbxRandomSCR)},
        {2, "standby or hibernation", Kind::Index, 0, 1, 0, Index(&TfrmSetup::cbbStandByOrSleep)},
        {3, "half-hour chime", Kind::Switch, 0, 1, 0, Checked(&TfrmSetup::cbxRemindOnHalfHour)},
        {4, "break background", Kind::Index, 0, 13, 0, Index(&TfrmSetup::cbbBreakInterface)},
        {4, "random background", Kind::Switch, 0, 1, 0, Checked(&TfrmSetup::cbxRandomInterface)},
        {4, "slogan shown", Kind::Switch, 0, 1, 1, Checked(&TfrmSetup::cbxShowSlogan)},
        {4, "slogan size", Kind::Number, 6, 144, 24, [](const TfrmSetup& s) { return s.FontDialog1.Font().Size(); }},
        {4, "slogan", Kind::Index, 0, 9, 3, Index(&TfrmSetup::cbbSlogan)},
        {4, "fade-in speed", Kind::Number, 1, 150, 32, Position(&TfrmSetup::updFadeInSpeed)},
        {4, "fade-in step", Kind::Number, 1, 36, 12, Position(&TfrmSetup::UpdFadeInStep)},
        {4, "opacity", Kind::Number, 100, 255, 200, Position(&TfrmSetup::updTransparency)},
        {4, "wave strength", Kind::Number, 1, 150, 112, Position(&TfrmSetup::updMoiseStrenth)},
        {5, "countdown font", Kind::Number, -15, 15, 0, Position(&TfrmSetup::updFontAdjust1)},
        {5, "corner notice font", Kind::Number, -15, 15, 0, Position(&TfrmSetup::updFontAdjust2)},
        {6, "centre window font", Kind::Number, -3, 3, 0, Position(&TfrmSetup::updFontAdjustOfRemindCenterWindow)},
        {7, "on-top scene", Kind::Switch, 0, 1, 1, Checked(&TfrmSetup::cbxShowSOT)},
        {7, "laptop", Kind::Switch, 0, 1, 0, Checked(&TfrmSetup::cbxHarwareIsLaptop)},
        {7, "full-screen hold-back", Kind::Switch, 0, 1, 1, Checked(&TfrmSetup::cbxDelayBreakForFullScreen)},
        {7, "full-screen limit", Kind::Number, 5, 120, 30, Position(&TfrmSetup::updMaxFullScreenDelay)},
        {7, "call hold-back", Kind::Switch, 0, 1, 1, Checked(&TfrmSetup::cbxDelayBreakForCall)},
    };
    return settings;
}

inline size_t SettingIndex(const char* name) {
    const auto& all = Settings();
    for (size_t i = 0; i < all.size(); ++i)
        if (std::string_view(all[i].name) == name) return i;
    Fail(std::string("no setting ") + name);
}

// The plans in force of the six presets: interval, break, extension minutes, requests, minutes per
// request, micro-adjustment, seconds per extension minute, idle multiplier, idle reset.
inline const BreakPlan Presets[6] = {
    {30, 5, 1, 3, 1, 0, 10, 6, 6}, {40, 5, 2, 3, 2, 0, 8, 7, 6},   {50, 5, 3, 3, 3, 0, 6, 8, 6},
    {30, 5, 1, 3, 1, -1, 16, 5, 7}, {40, 5, 2, 3, 2, -1, 14, 6, 7}, {50, 5, 3, 3, 3, -1, 12, 7, 7},
};

// The longest list of programs as written: 32 names of 260 characters and their separators, a
// character of up to four bytes written %XX.
constexpr size_t ProgramListBytes = 32 * 261 * 12;

// What a reading should leave.
struct Expected {
    std::vector<int> values;  // by Settings()
    std::vector<std::string> programs;  // the programs that hold breaks back
    bool errorBox = false;
};

// The list of programs, the value after line [7]'s numbers and switches: bytes other than the
// printable ASCII ones are written %XX; the names are separated by ';', blanks around them and empty
// names dropped. A list with a name that holds a control character, a path (\ / :) or a quote, or
// is longer than 260 characters, or with more than 32 names, is refused whole (an error box).
inline bool ProgramList(const std::string& value, std::vector<std::string>& names) {
    std::string text;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '%') {
            text += value[i];
            continue;
        }
        if (i + 2 >= value.size() || !std::isxdigit(static_cast<unsigned char>(value[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(value[i + 2])))
            return false;
        text += static_cast<char>(std::stoi(value.substr(i + 1, 2), nullptr, 16));
        i += 2;
    }
    std::vector<std::string> found;
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find(';', start), text.size());
        std::string name = text.substr(start, end - start);
        start = end + 1;
        name.erase(0, std::min(name.find_first_not_of(' '), name.size()));
        name.erase(name.find_last_not_of(' ') + 1);
        if (name.empty()) continue;
        size_t characters = 0;
        for (unsigned char c : name) {
            if (c < 0x20 || c == 0x7F || c == '\\' || c == '/' || c == ':' || c == '"') return false;
            characters += (c & 0xC0) != 0x80;
        }
        if (characters > 260) return false;
        found.push_back(name);
    }
    if (found.size() > 32) return false;
    names = found;
    return true;
}

inline bool Integer(const std::string& text, int& value) {
    size_t i = text.empty() || (text[0] != '-' && text[0] != '+') ? 0 : 1;
    if (i == text.size()) return false;
    long long v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        v = v * 10 + (text[i] - '0');
        if (v > static_cast<long long>(INT_MAX) + 1) return false;
    }
    if (text[0] == '-') v = -v;
    if (v > INT_MAX) return false;
    value = static_cast<int>(v);
    return true;
}

// The settings a file gives, as the program has them once it has started with it.
inline Expected Read(std::string_view bytes) {
    Expected e;
    for (const Setting& s : Settings()) e.values.push_back(s.byDefault);
    std::vector<std::string> lines;
    const std::string text(bytes.substr(0, 8192 + ProgramListBytes));
    for (size_t at = 0; at < text.size();) {
        const size_t end = std::min(text.find_first_of("\r\n", at), text.size());
        lines.push_back(text.substr(at, end - at));
        at = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    for (int line = 0; line < 8 && static_cast<size_t>(line) + 1 < lines.size(); ++line) {
        const std::string content = lines[static_cast<size_t>(line) + 1].substr(0, line == 7 ? 255 + ProgramListBytes : 255);
        std::vector<std::string> values;
        for (size_t blank = content.find(' '); blank != std::string::npos;) {
            const size_t next = content.find(' ', blank + 1);
            values.push_back(content.substr(blank + 1, next == std::string::npos ? std::string::npos : next - blank - 1));
            blank = next;
        }
        size_t position = 0;
        for (size_t i = 0; i < Settings().size() && position < values.size(); ++i) {
            const Setting& s = Settings()[i];
            if (s.line != line) continue;
            const std::string& v = values[position++];
            int n = 0;
            if (s.kind == Kind::Switch) {
                std::string lower = v;
                for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
                e.values[i] = lower == "true";
            } else if (!Integer(v, n)) {
                e.errorBox = true;
            } else if (s.kind == Kind::Number || s.kind == Kind::Mode) {
                e.values[i] = std::clamp(n, s.min, s.max);
            } else {
                e.values[i] = n >= 0 && n <= s.max ? n : -1;
            }
        }
        if (line == 7 && position < values.size() && !ProgramList(values[position], e.programs)) e.errorBox = true;
    }
    int& plan = e.values[SettingIndex("break plan")];
    if (plan < 0) plan = 2;
    // The wave strength is read within 1..150 and then kept below 249 less the fade-in speed.
    int& wave = e.values[SettingIndex("wave strength")];
    wave = std::min(wave, 249 - e.values[SettingIndex("fade-in speed")]);
    return e;
}

// ---------------------------------------------------------------- files from random settings

struct Generated {
    std::string file;
    Expected expected;
};

// A file as this or another writer may make it, from random settings in and out of their ranges:
// any line ends, any tags, values in any case, lines cut short or carrying more values, and now and
// then a line that reaches the 255-character limit.
inline Generated Generate(Choices& c) {
    static const char* const endings[] = {"\r\n", "\n", "\r"};
    static const char* const tags[] = {"[0]", "x", "[7]", "#", "标签"};
    static const char* const programLists[] = {"meeting.exe",  "a.exe;B.EXE",     "%E4%BC%9A%E8%AE%AE.exe", "x.exe%3B%20y.exe",
                                               "%3B%3B",       "c:%5Cz.exe",      "%22q.exe%22",            "%0Ay.exe",
                                               "bad%2",        "%zz.exe"};
    Generated g;
    std::vector<std::string> values;
    for (const Setting& s : Settings()) {
        int v = s.byDefault;
        std::string text;
        if (s.kind == Kind::Switch) {
            v = c.Below(2);
            static const char* const on[] = {"TRUE", "true", "True", "tRUE"};
            static const char* const off[] = {"FALSE", "false", "0", "yes", "TRUEE"};
            text = v ? c.Of(on) : c.Of(off);
        } else {
            const int low = s.kind == Kind::Number || s.kind == Kind::Mode ? s.min : 0;
            v = c.OneIn(8) ? static_cast<int>(c.Word()) : c.Between(low - 2, s.max + 2);
            text = (c.OneIn(16) && v >= 0 ? "+" : "") + std::to_string(v);
        }
        values.push_back(text);
    }
    const std::string ending = c.Of(endings);
    g.file = std::string("\xC7\xEB\xCE\xF0") + ending;  // the warning line, whatever it holds
    size_t next = 0;
    for (int line = 0; line < 8; ++line) {
        std::string text = c.OneIn(4) ? c.Of(tags) : "[" + std::to_string(line) + "]";
        std::vector<std::string> lineValues;
        for (; next < Settings().size() && Settings()[next].line == line; ++next) lineValues.push_back(values[next]);
        if (c.OneIn(8)) lineValues.resize(c.Below(static_cast<uint32_t>(lineValues.size()) + 1));  // cut short
        if (line == 7 && c.OneIn(4)) lineValues.push_back(c.Of(programLists));
        if (c.OneIn(8)) lineValues.push_back("17");                                               // one more
        int length = static_cast<int>(text.size());
        for (const std::string& v : lineValues) length += 1 + static_cast<int>(v.size());
        // A tag that brings the line to the limit, give or take a few characters.
        const int padding = 255 - length + c.Between(-4, 4);
        if (c.OneIn(4) && padding > 0) text += std::string(static_cast<size_t>(padding), 't');
        for (const std::string& v : lineValues) text += " " + v;
        g.file += text + ending;
        if (c.OneIn(32)) break;  // the file ends early
    }
    g.expected = Read(g.file);
    return g;
}

// ---------------------------------------------------------------- the check

inline std::string Describe(const std::vector<int>& values) {
    std::string text;
    for (size_t i = 0; i < values.size(); ++i) text += std::string(Settings()[i].name) + " " + std::to_string(values[i]) + "; ";
    return text;
}

// The settings window holds what the file gives, with the plan it names in force; the switches
// have acted (the tray menu's tick of the on-top scene, the limit greyed with its hold-back);
// `laptopBoxes` is how many laptop reminders the reading showed and `errorBoxes` error boxes.
inline void CheckReading(const std::string& what, const std::string& file, const Expected& e, const TfrmSetup& s,
                         size_t laptopBoxes, size_t errorBoxes) {
    std::vector<int> actual;
    for (const Setting& setting : Settings()) actual.push_back(setting.value(s));
    const std::string context = what + ":\n" + file + "\n";
    if (actual != e.values) Fail(context + "read as  " + Describe(actual) + "\ninstead of " + Describe(e.values));
    const int plan = e.values[SettingIndex("break plan")];
    if (!(s.PlanInForce() == Presets[plan])) Fail(context + "the plan in force is not preset " + std::to_string(plan));
    if (s.cbbSCRSaversName.ItemIndex() != s.cbbSCRSavers.ItemIndex()) Fail(context + "the screensaver's two lists differ");
    if (frmMain->NShowSOT.Checked() != s.cbxShowSOT.Checked()) Fail(context + "the tray menu's tick of the scene differs");
    if (s.DelayBreakPrograms != e.programs) {
        std::string names[2];
        for (const std::string& name : s.DelayBreakPrograms) names[0] += "[" + name + "]";
        for (const std::string& name : e.programs) names[1] += "[" + name + "]";
        Fail(context + "the programs that hold breaks back read as " + names[0] + " instead of " + names[1]);
    }
    if (s.updMaxFullScreenDelay.Enabled() !=
        (s.cbxDelayBreakForFullScreen.Checked() || s.cbxDelayBreakForCall.Checked() || !e.programs.empty()))
        Fail(context + "the limit of the hold-back is not greyed with its switches");
    if (laptopBoxes != static_cast<size_t>(e.values[SettingIndex("laptop")]))
        Fail(context + std::to_string(laptopBoxes) + " laptop reminders");
    if ((errorBoxes != 0) != e.errorBox) Fail(context + std::to_string(errorBoxes) + " error boxes");
    if (errorBoxes > 1) Fail(context + "more than one error box");
}

inline size_t BoxesWith(const HeadlessSystem& sys, const std::string& text) {
    return static_cast<size_t>(std::count_if(sys.backend.messageBoxes.begin(), sys.backend.messageBoxes.end(),
                                             [&](const MessageBoxCall& b) { return b.text == text; }));
}

inline size_t ErrorBoxes(const HeadlessSystem& sys) {
    return static_cast<size_t>(std::count_if(sys.backend.messageBoxes.begin(), sys.backend.messageBoxes.end(),
                                             [](const MessageBoxCall& b) { return (b.flags & MB_ICONERROR) != 0; }));
}

constexpr const char* LaptopReminder = "请您确保正确选择！台式机请不要勾选。";

}  // namespace config
