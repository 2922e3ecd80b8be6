// The toolkit on real windows: peers on standard controls, GDI drawing, timers and the message loop.
#pragma once

#include <map>
#include <set>
#include <unordered_map>

#include "Peers.h"

class Win32Backend : public Backend {
public:
    Win32Backend();
    ~Win32Backend() override;

    std::unique_ptr<WindowPeer> CreatePeer(TWinControl* control) override;
    TSize TextExtent(const TFont& font, const std::string& text) override;
    TRect FrameExtents(const TForm* form) override;
    void TimerChanged(TTimer* timer) override;
    void TimerDestroyed(TTimer* timer) override;
    int MessageBox(TForm* owner, const std::string& text, const std::string& caption, unsigned flags) override;
    bool ExecuteFontDialog(TFont& font) override;
    void PopupMenu(TPopupMenu* menu, int x, int y) override;
    std::string LoadResource(const std::string& name) override;

    void Run() override;
    void Terminate() override;
    void ProcessMessages() override;
    void RequestIdle() override;

    WindowHandle ApplicationHandle() override { return FromHwnd(appWindow_); }
    void ShowApplicationWindow(int command) override;
    void SetApplicationExStyle(uint32_t exStyle) override;

    // For the peers.
    GdiCache& Cache() { return cache_; }
    void Remember(HWND hwnd, Win32Peer* peer) { peers_[hwnd] = peer; }
    void Forget(HWND hwnd) { peers_.erase(hwnd); }
    Win32Peer* PeerOf(HWND hwnd) const;
    int NextControlId() { return nextControlId_++; }
    // Registers the window class of a form once.
    void RegisterFormClass(const std::wstring& name);
    // The tooltip shown while the pointer rests on the window; none for an empty text.
    void SetToolTip(HWND window, const std::string& text);

    static constexpr const wchar_t* ContainerClass = L"QuorvelContainer";

private:
    static LRESULT CALLBACK ServiceProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK ApplicationProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    void TimerFired(UINT_PTR id);

    GdiCache cache_;
    HDC measureDc_ = nullptr;
    HWND appWindow_ = nullptr;
    HWND serviceWindow_ = nullptr;  // message-only window for timers and idle processing
    HWND toolTip_ = nullptr;        // the tooltip control of every hint, made when the first is needed
    std::unordered_map<HWND, Win32Peer*> peers_;
    std::map<TTimer*, UINT_PTR> timerIds_;
    std::map<UINT_PTR, TTimer*> timers_;
    UINT_PTR nextTimerId_ = 1;
    bool idlePosted_ = false;
    int nextControlId_ = 1000;
    std::set<std::wstring> formClasses_;
};
