// The backend's dialogs and text without a screen, the record of the system calls, and the
// installation of both halves. Text is measured with a fixed metric, message boxes are answered as
// a test arranged (the first button otherwise), and a menu that pops up is only noted.
#include "Headless.h"

#include <algorithm>
#include <fstream>

#include "../../toolkit/SysUtils.h"
#include "HeadlessPeer.h"

#ifndef QUORVEL_ASSET_DIR
#define QUORVEL_ASSET_DIR "assets"
#endif

TSize HeadlessBackend::TextExtent(const TFont& font, const std::string& text) {
    // A fixed metric: narrow characters take a part of the pixel height, others the whole.
    const int h = font.PixelHeight();
    int width = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80)
            width += (h * narrowCharPercent + 99) / 100;
        else if ((c & 0xC0) != 0x80)
            width += h;
    }
    if (font.Style() & fsBold) width += static_cast<int>(Utf8Length(text));
    return {width, h + h / 6};
}

// The frame a window has by its styles ("AdjustWindowRectEx function (winuser.h)"): that of the
// window as it was made, or before, the one its border style gives. A caption bar is a small one in
// a tool window (WS_EX_TOOLWINDOW), whatever style asked for the caption.
TRect HeadlessBackend::FrameExtents(const TForm* form) {
    const auto* peer = static_cast<const HeadlessPeer*>(form->Peer());
    const bool toolWindow = form->BorderStyle() == bsToolWindow || (peer && (peer->params_.ExStyle & WS_EX_TOOLWINDOW));
    TRect frame;  // at 100 %; the frame and the caption grow with the window's scale
    switch (form->BorderStyle()) {
        case bsNone: frame = {0, 0, 0, 0}; break;
        case bsSizeable: frame = {4, 27, 4, 4}; break;
        case bsToolWindow:
        case bsSingle:
        case bsDialog: frame = {3, 25, 3, 3}; break;
    }
    if (toolWindow && form->BorderStyle() != bsNone) frame.top = 20;
    const int b = form->BorderWidth();
    const auto scaled = [form, b](int side) { return MulDivRound(side, form->PixelsPerInch(), 96) + b; };
    return {scaled(frame.left), scaled(frame.top), scaled(frame.right), scaled(frame.bottom)};
}

int HeadlessBackend::MessageBox(TForm* owner, const std::string& text, const std::string& caption, unsigned flags) {
    MessageBoxCall call{owner ? owner->Name() : std::string(), text, caption, flags, 0};
    if (!messageBoxAnswers.empty()) {
        call.answer = messageBoxAnswers.front();
        messageBoxAnswers.pop_front();
    } else {
        call.answer = (flags & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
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
    for (const char* ext : {".jpg", ".bmp", ".ico", ".html"}) {
        std::ifstream in(std::string(QUORVEL_ASSET_DIR) + "/" + LowerCase(name) + ext, std::ios::binary);
        if (in) return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    return {};
}

void HeadlessBackend::ShowApplicationWindow(int command) {
    windowCalls.push_back("Application.ShowWindow(" + IntToStr(command) + ")");
}

// ---------------------------------------------------------------- the record of calls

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

// ---------------------------------------------------------------- installation

HeadlessSystem::HeadlessSystem() : backend(os) {
    os.AttachBackend(&backend);
    os.time.startTime = EncodeDateTime({2026, 12, 15, 9, 0, 0, 0});
    os.input.lastTick = os.GetTickCount();
    SetOs(&os);
    SetBackend(&backend);
}

HeadlessSystem::~HeadlessSystem() {
    SetOs(nullptr);
    SetBackend(nullptr);
}
