// The low-level hooks that hold the keyboard or the mouse back from every window, each on a thread
// of its own. The system calls a low-level hook on the thread that installed it, through that
// thread's message queue, and removes it without a word when an answer takes longer than the
// LowLevelHooksTimeout ("LowLevelKeyboardProc function": at most a second from Windows 10 1709 on).
// The program's own thread paints whole screens and may be busy that long; a thread that does
// nothing but wait for messages answers at once. A nonzero answer keeps the event from every window
// and from the hooks after it; the secure attention sequence (Ctrl+Alt+Del) never reaches a hook.
#include "Win32Os.h"

#include <memory>

namespace {

struct HookThread {
    int kind = 0;
    HANDLE ready = nullptr;  // set once the thread has installed the hook or failed to
    HHOOK hook = nullptr;
    HANDLE thread = nullptr;
    DWORD threadId = 0;
};

LRESULT CALLBACK HoldEvent(int code, WPARAM wParam, LPARAM lParam) {
    if (code < 0) return CallNextHookEx(nullptr, code, wParam, lParam);
    return 1;
}

DWORD WINAPI RunHook(void* parameter) {
    auto* h = static_cast<HookThread*>(parameter);
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue, for the quit message
    h->hook = SetWindowsHookExW(h->kind, HoldEvent, GetModuleHandleW(nullptr), 0);
    const HHOOK hook = h->hook;
    SetEvent(h->ready);
    if (!hook) return 1;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    ::UnhookWindowsHookEx(hook);
    return 0;
}

}  // namespace

uintptr_t Win32Os::SetWindowsHookEx(int idHook) {
    auto h = std::make_unique<HookThread>();
    h->kind = idHook;
    h->ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!h->ready) return 0;
    h->thread = CreateThread(nullptr, 0, RunHook, h.get(), 0, &h->threadId);
    if (h->thread) ::WaitForSingleObject(h->ready, INFINITE);
    ::CloseHandle(h->ready);
    if (!h->thread) return 0;
    if (!h->hook) {
        ::WaitForSingleObject(h->thread, INFINITE);
        ::CloseHandle(h->thread);
        return 0;
    }
    return reinterpret_cast<uintptr_t>(h.release());
}

bool Win32Os::UnhookWindowsHookEx(uintptr_t hook) {
    const std::unique_ptr<HookThread> h(reinterpret_cast<HookThread*>(hook));
    if (!h) return false;
    // The thread removes its hook as its message loop ends.
    const bool ended = PostThreadMessageW(h->threadId, WM_QUIT, 0, 0) != FALSE &&
                       ::WaitForSingleObject(h->thread, INFINITE) == WAIT_OBJECT_0;
    ::CloseHandle(h->thread);
    return ended;
}
