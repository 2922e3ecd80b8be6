#include "Headless.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "../../toolkit/SysUtils.h"

#ifndef QUORVEL_ASSET_DIR
#define QUORVEL_ASSET_DIR "assets"
#endif

// ---------------------------------------------------------------- recording canvas

namespace {
DrawOp Op(DrawOp::Kind kind, const TRect& rect, TColor color = clBlack) {
    DrawOp op;
    op.kind = kind;
    op.rect = rect;
    op.color = color;
    return op;
}
}  // namespace

void RecordingCanvas::LineTo(int x, int y, const TPen& pen) {
    DrawOp op = Op(DrawOp::Line, {pos_.x, pos_.y, x, y}, pen.Color);
    op.penWidth = pen.Width;
    ops.push_back(op);
    pos_ = {x, y};
}

void RecordingCanvas::Ellipse(const TRect& box, const TPen& pen, const TBrush& brush) {
    DrawOp op = Op(DrawOp::Ellipse, box, pen.Color);
    op.brush = brush.Style;
    op.penWidth = pen.Width;
    ops.push_back(op);
}

void RecordingCanvas::Rectangle(const TRect& box, const TPen& pen, const TBrush& brush) {
    DrawOp op = Op(DrawOp::Rectangle, box, pen.Color);
    op.brush = brush.Style;
    op.penWidth = pen.Width;
    ops.push_back(op);
}

void RecordingCanvas::FillRect(const TRect& box, TColor color) { ops.push_back(Op(DrawOp::FillRect, box, color)); }

void RecordingCanvas::TextOut(int x, int y, const std::string& text, const TFont& font, TColor background) {
    DrawOp op = Op(DrawOp::Text, {x, y, x, y}, font.Color());
    op.text = text;
    op.font = font;
    op.background = background;
    ops.push_back(op);
}

void RecordingCanvas::StretchDraw(const TRect& box, const TPicture&) { ops.push_back(Op(DrawOp::Picture, box)); }

size_t RecordingCanvas::Count(DrawOp::Kind kind) const {
    return static_cast<size_t>(std::count_if(ops.begin(), ops.end(), [&](const DrawOp& o) { return o.kind == kind; }));
}

std::vector<DrawOp> RecordingCanvas::Of(DrawOp::Kind kind) const {
    std::vector<DrawOp> out;
    for (const DrawOp& o : ops)
        if (o.kind == kind) out.push_back(o);
    return out;
}

// ---------------------------------------------------------------- peers

class HeadlessPeer : public WindowPeer {
public:
    HeadlessPeer(HeadlessBackend& backend, TWinControl* control, WindowHandle handle)
        : backend_(backend), control_(control), handle_(handle) {
        form_ = dynamic_cast<TForm*>(control);
        if (form_) form_->CreateParams(params_);
    }
    ~HeadlessPeer() override { backend_.peers_.erase(handle_); }

    WindowHandle Handle() const override { return handle_; }
    void Sync(Prop what) override {
        if (what == Prop::HintText) {
            tooltip = form_ ? form_->HintText() : std::string();
            return;
        }
        if (what != Prop::Visible && what != Prop::Position) dirty = true;
        if (form_ && what == Prop::Visible) {
            backend_.windowCalls.push_back(form_->Name() + (form_->Visible() ? ".show" : ".hide"));
            dirty = form_->Visible();
        }
    }
    void Invalidate() override { dirty = true; }
    void InvalidateRect(const TRect&) override { dirty = true; }
    void Update() override {
        dirty = true;
        Paint();
    }
    void ShowWindow(int command) override {
        backend_.windowCalls.push_back(control_->Name() + ".ShowWindow(" + IntToStr(command) + ")");
        dirty = command != SW_HIDE;
    }
    void BringToFront() override { backend_.windowCalls.push_back(control_->Name() + ".BringToFront"); }
    bool AnimateWindow(uint32_t ms, uint32_t flags) override {
        backend_.windowCalls.push_back(control_->Name() + ".AnimateWindow(" + IntToStr(ms) + "," + IntToStr(flags) + ")");
        dirty = (flags & AW_HIDE) == 0;
        return true;
    }
    CanvasTarget* Canvas() override { return &direct; }
    intptr_t DefaultMessage(unsigned, uintptr_t, intptr_t) override { return 0; }

    void Paint() {
        if (!form_ || !dirty || !form_->IsWindowVisible()) return;
        dirty = false;
        lastPaint.ops.clear();
        direct.ops.clear();
        form_->PaintTo(&lastPaint);
    }

    HeadlessBackend& backend_;
    TWinControl* control_;
    TForm* form_ = nullptr;
    WindowHandle handle_;
    TCreateParams params_;
    bool dirty = true;
    RecordingCanvas lastPaint, direct;
    std::string tooltip;  // the tracking tooltip shown beside the pointer
};

std::unique_ptr<WindowPeer> HeadlessBackend::CreatePeer(TWinControl* control) {
    const WindowHandle h = nextHandle_;
    nextHandle_ += 4;
    auto peer = std::make_unique<HeadlessPeer>(*this, control, h);
    peers_[h] = peer.get();
    return peer;
}

HeadlessPeer* HeadlessBackend::PeerOf(TForm* form) {
    form->HandleNeeded();
    return static_cast<HeadlessPeer*>(form->Peer());
}

RecordingCanvas& HeadlessBackend::LastPaint(TForm* form) { return PeerOf(form)->lastPaint; }
RecordingCanvas& HeadlessBackend::DirectDrawing(TForm* form) { return PeerOf(form)->direct; }
const TCreateParams& HeadlessBackend::CreateParamsOf(TForm* form) { return PeerOf(form)->params_; }

std::string HeadlessBackend::Tooltip(TForm* form) {
    const HeadlessPeer* peer = PeerOf(form);
    return form->IsWindowVisible() ? peer->tooltip : std::string();
}

void HeadlessBackend::MoveMouse(TForm* form, int x, int y) {
    // As Windows does: the move goes to the topmost visible window under the pointer, and the
    // window the pointer was over before hears that it has left.
    TWinControl* target = form;
    for (bool deeper = true; deeper;) {
        deeper = false;
        const auto& children = target->Controls();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            TControl* c = *it;
            if (!c->IsWindowed() || !c->Visible() || !c->BoundsRect().Contains(x, y)) continue;
            target = static_cast<TWinControl*>(c);
            x -= c->Left();
            y -= c->Top();
            deeper = true;
            break;
        }
    }
    const WindowHandle handle = target->Handle();
    if (handle != mouseWindow_) {
        const auto before = peers_.find(mouseWindow_);
        if (before != peers_.end()) before->second->control_->HandleMouseLeave();
        mouseWindow_ = handle;
    }
    target->HandleMouseMove(0, x, y);
}

void HeadlessBackend::MoveMouseAway() {
    const auto before = peers_.find(mouseWindow_);
    if (before != peers_.end()) before->second->control_->HandleMouseLeave();
    mouseWindow_ = 0;
}

TForm* HeadlessBackend::FormOfHandle(WindowHandle handle) const {
    const auto it = peers_.find(handle);
    return it == peers_.end() ? nullptr : it->second->form_;
}

// ---------------------------------------------------------------- text, frames, dialogs

TSize HeadlessBackend::TextExtent(const TFont& font, const std::string& text) {
    // A fixed metric: narrow characters take half the pixel height, others the whole.
    const int h = font.PixelHeight();
    int width = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80)
            width += (h + 1) / 2;
        else if ((c & 0xC0) != 0x80)
            width += h;
    }
    if (font.Style() & fsBold) width += static_cast<int>(Utf8Length(text));
    return {width, h + h / 6};
}

TRect HeadlessBackend::FrameExtents(const TForm* form) {
    TRect frame;
    switch (form->BorderStyle()) {
        case bsNone: frame = {0, 0, 0, 0}; break;
        case bsSizeable: frame = {4, 27, 4, 4}; break;
        case bsToolWindow: frame = {3, 20, 3, 3}; break;
        case bsSingle:
        case bsDialog: frame = {3, 25, 3, 3}; break;
    }
    const int b = form->BorderWidth();
    return {frame.left + b, frame.top + b, frame.right + b, frame.bottom + b};
}

int HeadlessBackend::MessageBox(TForm* owner, const std::string& text, const std::string& caption, unsigned flags) {
    MessageBoxCall call{owner ? owner->Name() : std::string(), text, caption, flags, 0};
    if (!messageBoxAnswers.empty()) {
        call.answer = messageBoxAnswers.front();
        messageBoxAnswers.pop_front();
    } else {
        call.answer = (flags & 0xF) == MB_YESNO ? IDYES : IDOK;
    }
    messageBoxes.push_back(call);
    if (onMessageBox) onMessageBox(call);
    return call.answer;
}

bool HeadlessBackend::ExecuteFontDialog(TFont& font) {
    windowCalls.push_back("FontDialog");
    if (!fontDialogChoice) return false;
    font = *fontDialogChoice;
    return true;
}

void HeadlessBackend::PopupMenu(TPopupMenu* menu, int x, int y) {
    popups.push_back(menu->Name() + "@" + IntToStr(x) + "," + IntToStr(y));
}

std::string HeadlessBackend::LoadResource(const std::string& name) {
    for (const char* ext : {".jpg", ".bmp", ".ico"}) {
        std::ifstream in(std::string(QUORVEL_ASSET_DIR) + "/" + LowerCase(name) + ext, std::ios::binary);
        if (in) return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    return {};
}

void HeadlessBackend::ShowApplicationWindow(int command) {
    windowCalls.push_back("Application.ShowWindow(" + IntToStr(command) + ")");
}

// ---------------------------------------------------------------- time and messages

void HeadlessBackend::TimerChanged(TTimer* timer) {
    if (timer->Running())
        timers_[timer] = {os_.elapsed + timer->Interval(), ++timerOrder_};
    else
        timers_.erase(timer);
}

void HeadlessBackend::Advance(uint64_t milliseconds) {
    const uint64_t target = os_.elapsed + milliseconds;
    Pump();
    for (;;) {
        const TTimer* next = nullptr;
        TimerState best{};
        for (const auto& [t, s] : timers_)
            if (s.due <= target && (!next || s.due < best.due || (s.due == best.due && s.order < best.order))) {
                next = t;
                best = s;
            }
        if (!next) break;
        os_.elapsed = std::max(os_.elapsed, best.due);
        TTimer* timer = const_cast<TTimer*>(next);
        timers_[next] = {os_.elapsed + timer->Interval(), ++timerOrder_};
        ++timerFires_;
        timer->Fire();
        Pump();
    }
    os_.elapsed = target;
}

void HeadlessBackend::Suspend(uint64_t milliseconds) {
    os_.elapsed += milliseconds;
    for (auto& [t, s] : timers_) s.due = std::min(s.due, os_.elapsed);
}

void HeadlessBackend::Post(WindowHandle window, unsigned msg, uintptr_t wParam, intptr_t lParam) {
    posted_.push_back({window, msg, wParam, lParam});
}

void HeadlessBackend::Pump() {
    while (!posted_.empty()) {
        const Posted p = posted_.front();
        posted_.pop_front();
        if (TForm* f = FormOfHandle(p.window)) f->Perform(p.msg, p.wParam, p.lParam);
    }
    if (Application) Application->FreeReleasedForms();
    std::vector<HeadlessPeer*> toPaint;
    for (auto& [h, p] : peers_)
        if (p->form_ && p->dirty && p->form_->IsWindowVisible()) toPaint.push_back(p);
    for (HeadlessPeer* p : toPaint) p->Paint();
}

// ---------------------------------------------------------------- the simulated system

std::string CallRecord::Text() const {
    std::string s = name + "(";
    for (size_t i = 0; i < args.size(); ++i) s += (i ? "," : "") + args[i];
    return s + ")";
}

void HeadlessOs::Record(const std::string& name, std::vector<std::string> args) {
    calls.push_back({name, std::move(args)});
}

bool HeadlessOs::Called(const std::string& prefix) const { return CountCalls(prefix) > 0; }

size_t HeadlessOs::CountCalls(const std::string& prefix) const {
    return static_cast<size_t>(std::count_if(calls.begin(), calls.end(),
                                             [&](const CallRecord& c) { return c.Text().rfind(prefix, 0) == 0; }));
}

std::vector<std::string> HeadlessOs::CallTexts(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const CallRecord& c : calls)
        if (c.Text().rfind(prefix, 0) == 0) out.push_back(c.Text());
    return out;
}

bool HeadlessOs::GetLastInputInfo(uint32_t& time) {
    time = lastInput;
    return true;
}

TDateTime HeadlessOs::Now() { return startTime + static_cast<double>(elapsed) / 86400000.0; }

void HeadlessOs::Sleep(uint32_t milliseconds) {
    Record("Sleep", {IntToStr(milliseconds)});
    elapsed += milliseconds;
}

TRect HeadlessOs::GetWorkArea() { return workArea ? *workArea : TRect{0, 0, screen.cx, screen.cy - 30}; }

TColor HeadlessOs::GetSysColor(int index) {
    switch (index) {
        case 2: return 0xD1B499;   // active caption
        case 5: return clWhite;    // window
        case 8: return clBlack;    // window text
        case 15: return 0xC8D0D4;  // button face
        case 19: return 0x4D3800;  // inactive caption text
        default: return clGray;
    }
}

WindowHandle HeadlessOs::FindWindow(const std::string* className, const std::string* title) {
    Record("FindWindow", {className ? *className : "", title ? *title : ""});
    if (Application)
        for (int i = 0; i < Application->FormCount(); ++i) {
            TForm* f = Application->Forms(i);
            if (!f->HandleAllocated()) continue;
            if (className && backend_->CreateParamsOf(f).WinClassName != *className) continue;
            if (title && f->Caption() != *title) continue;
            return f->Handle();
        }
    for (size_t i = 0; i < externalWindows.size(); ++i) {
        const auto& [c, t] = externalWindows[i];
        if ((!className || c == *className) && (!title || t == *title)) return 0x90000 + i;
    }
    return 0;
}

bool HeadlessOs::PostMessage(WindowHandle window, unsigned msg, uintptr_t wParam, intptr_t lParam) {
    Record("PostMessage", {IntToStr(static_cast<int64_t>(window)), IntToStr(msg)});
    backend_->Post(window, msg, wParam, lParam);
    return true;
}

intptr_t HeadlessOs::SendMessage(WindowHandle window, unsigned msg, uintptr_t wParam, intptr_t lParam) {
    Record("SendMessage", {IntToStr(static_cast<int64_t>(window)), IntToStr(msg), IntToStr(static_cast<int64_t>(wParam)),
                           IntToStr(lParam)});
    if (TForm* f = backend_->FormOfHandle(window)) return f->Perform(msg, wParam, lParam);
    return 0;
}

void HeadlessOs::SetForegroundWindow(WindowHandle window) {
    Record("SetForegroundWindow", {IntToStr(static_cast<int64_t>(window))});
    backend_->foreground = window;
}

bool HeadlessOs::Shell_NotifyIcon(uint32_t message, const NotifyIconData& data) {
    Record("Shell_NotifyIcon", {IntToStr(message), IntToStr(data.uID), data.tip});
    if (message == NIM_ADD) trayIcons[data.uID] = data;
    if (message == NIM_DELETE) trayIcons.erase(data.uID);
    return true;
}

uint16_t HeadlessOs::GlobalAddAtom(const std::string& name) {
    for (const auto& [a, n] : atoms)
        if (n == name) return a;
    const uint16_t atom = static_cast<uint16_t>(0xC000 + atoms.size() + 1);
    atoms[atom] = name;
    Record("GlobalAddAtom", {name});
    return atom;
}

void HeadlessOs::GlobalDeleteAtom(uint16_t atom) {
    Record("GlobalDeleteAtom", {IntToStr(atom)});
    atoms.erase(atom);
}

bool HeadlessOs::RegisterHotKey(WindowHandle, int id, unsigned modifiers, unsigned key) {
    Record("RegisterHotKey", {IntToStr(id), IntToStr(modifiers), IntToStr(key)});
    if (takenHotkeys.count(key)) return false;
    hotkeys[id] = {modifiers, key};
    return true;
}

bool HeadlessOs::UnregisterHotKey(WindowHandle, int id) {
    Record("UnregisterHotKey", {IntToStr(id)});
    return hotkeys.erase(id) != 0;
}

bool HeadlessOs::AdjustTokenPrivileges(bool enable) {
    Record("AdjustTokenPrivileges", {enable ? "1" : "0"});
    return privilegeResult;
}

bool HeadlessOs::SetSystemPowerState(bool suspend, bool force) {
    Record("SetSystemPowerState", {suspend ? "1" : "0", force ? "1" : "0"});
    return powerStateResult;
}

void HeadlessOs::ShellExecute(WindowHandle, const std::string& verb, const std::string& file,
                              const std::string& parameters, const std::string& directory, int show) {
    Record("ShellExecute", {verb, file, parameters, directory, IntToStr(show)});
}

void HeadlessOs::InvokeShellApplication(const std::string& method) { Record("InvokeShellApplication", {method}); }

std::string HeadlessOs::RegKeyName(RegRoot root, const std::string& path) {
    return (root == RegRoot::LocalMachine ? "HKLM\\" : "HKCU\\") + path;
}

bool HeadlessOs::RegCreateKeyEx(RegRoot root, const std::string& path) {
    const std::string key = RegKeyName(root, path);
    Record("RegCreateKeyEx", {key});
    if (registryAccessDenied) return false;
    registry[key];
    return true;
}

bool HeadlessOs::RegOpenKeyEx(RegRoot root, const std::string& path) {
    const std::string key = RegKeyName(root, path);
    Record("RegOpenKeyEx", {key});
    return !registryAccessDenied && registry.count(key) != 0;
}

bool HeadlessOs::RegQueryValueEx(RegRoot root, const std::string& path, const std::string& name, std::string& value) {
    const auto k = registry.find(RegKeyName(root, path));
    if (registryAccessDenied || k == registry.end()) return false;
    const auto v = k->second.find(name);
    if (v == k->second.end()) return false;
    value = v->second;
    return true;
}

bool HeadlessOs::RegSetValueEx(RegRoot root, const std::string& path, const std::string& name,
                               const std::string& value) {
    const std::string key = RegKeyName(root, path);
    Record("RegSetValueEx", {key, name, value});
    if (registryAccessDenied) return false;
    registry[key][name] = value;
    return true;
}

bool HeadlessOs::RegDeleteValue(RegRoot root, const std::string& path, const std::string& name) {
    const std::string key = RegKeyName(root, path);
    Record("RegDeleteValue", {key, name});
    if (registryAccessDenied) return false;
    return registry[key].erase(name) != 0;
}

void HeadlessOs::SetScreenSaveActive(bool active, bool updateProfile) {
    Record("SetScreenSaveActive", {active ? "1" : "0", updateProfile ? "1" : "0"});
    screenSaveActive = active;
}

bool HeadlessOs::BlockInput(bool block) {
    Record("BlockInput", {block ? "1" : "0"});
    inputBlocked = block;
    return true;
}

int HeadlessOs::ShowCursor(bool show) {
    Record("ShowCursor", {show ? "1" : "0"});
    cursorCount += show ? 1 : -1;
    return cursorCount;
}

void HeadlessOs::keybd_event(int virtualKey, bool keyUp) {
    Record("keybd_event", {IntToStr(virtualKey), keyUp ? "up" : "down"});
}

std::vector<std::string> HeadlessOs::FindFiles(const std::string& directory, const std::string& pattern) {
    Record("FindFiles", {directory, pattern});
    std::vector<std::string> out;
    const auto it = directories.find(directory);
    if (it == directories.end()) return out;
    const std::string ext = UpperCase(pattern.substr(pattern.find('.')));
    for (const std::string& f : it->second) {
        const size_t dot = f.rfind('.');
        if (dot != std::string::npos && UpperCase(f.substr(dot)) == ext) out.push_back(f);
    }
    return out;
}

bool HeadlessOs::FileExists(const std::string& name) { return files.count(name) != 0; }

FileResult HeadlessOs::ReadFile(const std::string& name, std::string& content, size_t maxBytes) {
    if (maxBytes == SIZE_MAX)
        Record("ReadFile", {name});
    else
        Record("ReadFile", {name, IntToStr(static_cast<int64_t>(maxBytes))});
    if (unreadableFiles.count(name)) return {5, "I/O error 5"};
    const auto it = files.find(name);
    if (it == files.end()) return {2, "I/O error 2"};
    content = it->second.substr(0, maxBytes);
    return {};
}

FileResult HeadlessOs::WriteFile(const std::string& name, const std::string& content) {
    Record("WriteFile", {name});
    if (failWrites) {
        files[name] = content.substr(0, content.size() / 2);
        return {112, "I/O error 112"};
    }
    files[name] = content;
    return {};
}

FileResult HeadlessOs::MoveFileEx(const std::string& source, const std::string& target) {
    Record("MoveFileEx", {source, target});
    const auto it = files.find(source);
    if (failMoves || it == files.end()) return {5, "I/O error 5"};
    files[target] = it->second;
    files.erase(it);
    return {};
}

void HeadlessOs::DeleteFile(const std::string& name) {
    Record("DeleteFile", {name});
    files.erase(name);
}

// ---------------------------------------------------------------- installation

HeadlessSystem::HeadlessSystem() : backend(os) {
    os.AttachBackend(&backend);
    os.startTime = EncodeDateTime({2026, 12, 15, 9, 0, 0, 0});
    os.lastInput = os.startTick;
    SetOs(&os);
    SetBackend(&backend);
}

HeadlessSystem::~HeadlessSystem() {
    SetOs(nullptr);
    SetBackend(nullptr);
}
