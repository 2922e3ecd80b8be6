// The configuration file qv10cfg: nine text lines, the saved settings in a fixed order.
#include <algorithm>
#include <functional>

#include "toolkit/SysUtils.h"
#include "uniSetup.h"

namespace {

// "请勿擅自更改数据，由此造成的软件运行错误，后果自负！" in code page 936.
const char WarningLine[] =
    "\xC7\xEB\xCE\xF0\xC9\xC3\xD7\xD4\xB8\xFC\xB8\xC4\xCA\xFD\xBE\xDD\xA3\xAC\xD3\xC9\xB4\xCB\xD4\xEC\xB3\xC9\xB5\xC4"
    "\xC8\xED\xBC\xFE\xD4\xCB\xD0\xD0\xB4\xED\xCE\xF3\xA3\xAC\xBA\xF3\xB9\xFB\xD7\xD4\xB8\xBA\xA3\xA1";
constexpr int ValueLines = 8;
constexpr size_t MaxLineLength = 255;
// What the reader takes of the file at most: nine lines of 255 characters, with room to spare.
// A huge or endless file cannot fill the memory.
constexpr size_t MaxFileBytes = 8192;
constexpr int MinSloganSize = 6, MaxSloganSize = 144;
const std::string BackupFileName = std::string(ConfigFileName) + ".bak";

// One saved value: its line, how it is written and how a read value is applied.
struct ConfigEntry {
    int line;
    std::function<std::string(TfrmSetup&)> write;
    std::function<void(TfrmSetup&, const std::string&)> read;
};

ConfigEntry Number(int line, TUpDown TfrmSetup::*number) {
    return {line, [=](TfrmSetup& f) { return IntToStr(static_cast<int16_t>((f.*number).Position())); },
            [=](TfrmSetup& f, const std::string& v) { (f.*number).SetPosition(StrToInt(v)); }};
}

ConfigEntry Switch(int line, TCheckBox TfrmSetup::*box) {
    return {line, [=](TfrmSetup& f) { return std::string((f.*box).Checked() ? "TRUE" : "FALSE"); },
            [=](TfrmSetup& f, const std::string& v) { (f.*box).SetChecked(LowerCase(v) == "true"); }};
}

ConfigEntry Choice(int line, TComboBox TfrmSetup::*box) {
    return {line, [=](TfrmSetup& f) { return IntToStr((f.*box).ItemIndex()); },
            [=](TfrmSetup& f, const std::string& v) { (f.*box).SetItemIndex(StrToInt(v)); }};
}

const std::vector<ConfigEntry>& ConfigEntries() {
    static const std::vector<ConfigEntry> entries = {
        // The plan and the mode are the user's own, also while a policy holds them.
        {0, [](TfrmSetup& f) { return IntToStr(f.UserValue(psBreakPlan)); },
         [](TfrmSetup& f, const std::string& v) { f.cbxBreakPlanPreSet.SetItemIndex(StrToInt(v)); }},
        {1, [](TfrmSetup& f) { return IntToStr(f.UserValue(psBreakMode)); },
         [](TfrmSetup& f, const std::string& v) { f.rbxSelectBreakMode.SetItemIndex(StrToInt(v)); }},
        {1, [](TfrmSetup& f) { return IntToStr(f.scbInterfereIntensity.Position()); },
         [](TfrmSetup& f, const std::string& v) { f.scbInterfereIntensity.SetPosition(StrToInt(v)); }},
        Number(2, &TfrmSetup::updSCR),
        {2, [](TfrmSetup& f) { return IntToStr(f.cbbSCRSavers.ItemIndex()); },
         [](TfrmSetup& f, const std::string& v) {
             f.cbbSCRSavers.SetItemIndex(StrToInt(v));
             f.cbbSCRSaversChange(nullptr);
         }},
        Switch(2, &TfrmSetup::cbxEnableShutDownDisplayer),
        Number(2, &TfrmSetup::updShutDownDisplayer),
        Switch(2, &TfrmSetup::cbxEnableSuspend),
        Number(2, &TfrmSetup::updLetSuspend),
        Switch(2, &TfrmSetup::cbxRandomSCR),
        Choice(2, &TfrmSetup::cbbStandByOrSleep),
        Switch(3, &TfrmSetup::cbxRemindOnHalfHour),
        Choice(4, &TfrmSetup::cbbBreakInterface),
        Switch(4, &TfrmSetup::cbxRandomInterface),
        Switch(4, &TfrmSetup::cbxShowSlogan),
        {4, [](TfrmSetup& f) { return IntToStr(f.FontDialog1.Font().Size()); },
         [](TfrmSetup& f, const std::string& v) {
             f.FontDialog1.Font().SetSize(std::clamp(StrToInt(v), MinSloganSize, MaxSloganSize));
         }},
        Choice(4, &TfrmSetup::cbbSlogan),
        Number(4, &TfrmSetup::updFadeInSpeed),
        Number(4, &TfrmSetup::UpdFadeInStep),
        Number(4, &TfrmSetup::updTransparency),
        Number(4, &TfrmSetup::updMoiseStrenth),
        Number(5, &TfrmSetup::updFontAdjust1),
        Number(5, &TfrmSetup::updFontAdjust2),
        Number(6, &TfrmSetup::updFontAdjustOfRemindCenterWindow),
        Switch(7, &TfrmSetup::cbxShowSOT),
        Switch(7, &TfrmSetup::cbxHarwareIsLaptop),
        // Added after the first version, at the end of a line: an older reader ignores them, and
        // a line without them leaves them at their defaults.
        Switch(7, &TfrmSetup::cbxDelayBreakForFullScreen),
        Number(7, &TfrmSetup::updMaxFullScreenDelay),
    };
    return entries;
}

// The values of a value line: each is the text after a blank, up to the next blank.
std::vector<std::string> SplitValues(std::string line) {
    if (line.size() > MaxLineLength) line.resize(MaxLineLength);
    std::vector<std::string> values;
    size_t blank = line.find(' ');
    while (blank != std::string::npos) {
        const size_t next = line.find(' ', blank + 1);
        values.push_back(line.substr(blank + 1, next == std::string::npos ? std::string::npos : next - blank - 1));
        blank = next;
    }
    return values;
}

// The lines of a text; a line ends with CR LF, LF alone or CR alone.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = text.compare(end, 2, "\r\n") == 0 ? end + 2 : end + 1;
    }
    return lines;
}

void ShowError(TForm* owner, const std::string& text) {
    Application->MessageBox(text, "Quorvel提示", MB_OK | MB_ICONERROR | MB_SYSTEMMODAL, owner);
}

}  // namespace

std::string TfrmSetup::ConfigText() {
    std::string text = std::string(WarningLine) + "\r\n";
    for (int line = 0; line < ValueLines; ++line) {
        text += '[';
        text += IntToStr(line);
        text += ']';
        for (const ConfigEntry& e : ConfigEntries())
            if (e.line == line) {
                text += ' ';
                text += e.write(*this);
            }
        text += "\r\n";
    }
    return text;
}

void TfrmSetup::SaveConfig() {
    const std::string text = ConfigText();
    // A file that could not be read, or held a bad value, is kept beside the new one before that
    // replaces it.
    const DataFileSave save = DataFiles.Save(ConfigFileName, "设置文件", [&](const std::string& path) -> FileResult {
        if (configNeedsBackup_ && os().FileExists(configReadFrom_)) {
            const FileResult kept = os().CopyFile(configReadFrom_, path + ".bak");
            if (!kept.ok()) return {kept.code, "原文件无法先备份为 " + BackupFileName + "，" + kept.error};
        }
        return ReplaceFileContent(path, text);
    });
    if (save.Saved) configNeedsBackup_ = false;
    if (!save.Problem.empty()) ReportFileProblem(save.Problem, save.Icon);
}

void TfrmSetup::LoadConfig() {
    const std::string path = configReadFrom_ = DataFiles.FileToRead(ConfigFileName);
    if (!os().FileExists(path)) return;
    std::string content;
    const FileResult result = os().ReadFile(path, content, MaxFileBytes);
    if (!result.ok()) {
        configNeedsBackup_ = true;
        ShowError(this, std::string("无法读取设置文件 ") + ConfigFileName + "：" + result.error);
        return;
    }
    const std::vector<std::string> lines = SplitLines(content);
    std::string errors;
    // Line 1 is the warning; a file that ends early leaves the rest at their defaults.
    for (int line = 0; line < ValueLines && static_cast<size_t>(line) + 1 < lines.size(); ++line)
        for (const std::string& error : ApplyConfigLine(line, SplitValues(lines[static_cast<size_t>(line) + 1])))
            errors += (errors.empty() ? "" : "\n") + error;
    if (errors.empty()) return;
    configNeedsBackup_ = true;
    ShowError(this, std::string("设置文件 ") + ConfigFileName + " 中的数值有误：" + errors);
}

std::vector<std::string> TfrmSetup::ApplyConfigLine(int line, const std::vector<std::string>& values) {
    std::vector<std::string> errors;
    size_t position = 0;
    for (const ConfigEntry& e : ConfigEntries()) {
        if (e.line != line) continue;
        // A line with fewer values leaves the settings it does not hold at their defaults.
        if (position == values.size()) break;
        // A bad value keeps its default; the values after it are read all the same.
        try {
            e.read(*this, values[position]);
        } catch (const EConvertError& error) {
            errors.push_back(error.what());
        }
        ++position;
    }
    return errors;
}
