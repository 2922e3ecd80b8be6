// The settings of what holds a due break back: a full-screen program, a call, the programs the user
// names, and the one limit of the wait.
#include "toolkit/SysUtils.h"
#include "uniSetup.h"

namespace {

constexpr size_t MaxPrograms = 32;
constexpr size_t MaxNameLength = 260;

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A name as a message quotes it: its first characters.
std::string Quoted(const std::string& name) {
    constexpr size_t Shown = 24;
    return "（" + (Utf8Length(name) > Shown ? Utf8Left(name, Shown) + "…" : name) + "）";
}

// Why a name is refused; empty when it is a file name.
std::string NameError(const std::string& name) {
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F) return "未采用：程序名不能含控制字符";
    if (name.find_first_of("\\/:") != std::string::npos) return "未采用：只写程序的文件名，不能含路径" + Quoted(name);
    if (name.find('"') != std::string::npos) return "未采用：程序名不能含引号" + Quoted(name);
    if (Utf8Length(name) > MaxNameLength) return "未采用：程序名不能超过 260 个字符";
    return "";
}

}  // namespace

std::string ParseProgramList(const std::string& text, std::vector<std::string>& names) {
    std::vector<std::string> found;
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        const std::string name = Trimmed(text.substr(start, end - start));
        start = end + 1;
        if (name.empty()) continue;
        if (const std::string error = NameError(name); !error.empty()) return error;
        found.push_back(name);
    }
    if (found.size() > MaxPrograms) return "未采用：最多 32 个程序";
    names = found;
    return "";
}

std::string ProgramListText(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ";") + name;
    return text;
}

// The limit means something only while anything may hold a break back.
void TfrmSetup::EnableDelayLimit() {
    const bool any = cbxDelayBreakForFullScreen.Checked() || cbxDelayBreakForCall.Checked() || !DelayBreakPrograms.empty();
    for (TControl* c : std::initializer_list<TControl*>{&lblMaxFullScreenDelay1, &edtMaxFullScreenDelay,
                                                         &updMaxFullScreenDelay, &lblMaxFullScreenDelay2})
        c->SetEnabled(any);
}

void TfrmSetup::cbxDelayBreakForFullScreenClick(TObject*) { EnableDelayLimit(); }

void TfrmSetup::cbxDelayBreakForCallClick(TObject*) { EnableDelayLimit(); }

// The list is taken when the user is done with the box; a list it refuses is not, the box shows the
// list as it stands, and the note below it says why.
void TfrmSetup::edtDelayBreakProgramsEditingDone(TObject*) {
    std::vector<std::string> names;
    const std::string error = ParseProgramList(edtDelayBreakPrograms.Text(), names);
    lblDelayBreakProgramsNote.SetCaption(error);
    if (error.empty()) DelayBreakPrograms = names;
    edtDelayBreakPrograms.SetText(ProgramListText(DelayBreakPrograms));
    EnableDelayLimit();
}
