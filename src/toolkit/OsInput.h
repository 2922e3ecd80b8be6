// The user's input: when it last came, the cursor, locks and synthesised keys, global hotkeys and
// the atoms that name them.
#pragma once

#include <cstdint>
#include <string>

#include "Types.h"

class OsInput {
public:
    virtual ~OsInput() = default;

    // The tick count of the last keyboard or mouse input of the session.
    virtual bool GetLastInputInfo(uint32_t& tick) = 0;
    virtual TPoint GetCursorPos() = 0;

    // Input locks and synthesised keys.
    // Keyboard and mouse input held from every program: false where the system refuses (Windows
    // grants it only to an elevated program). Ctrl+Alt+Del releases it.
    virtual bool BlockInput(bool block) = 0;
    // A low-level hook (WH_KEYBOARD_LL or WH_MOUSE_LL) that holds back every event of its kind from
    // every window while it is installed; the system keeps Ctrl+Alt+Del from any hook. The hook, or
    // 0 when the system refused it.
    virtual uintptr_t SetWindowsHookEx(int idHook) = 0;
    virtual bool UnhookWindowsHookEx(uintptr_t hook) = 0;
    virtual int ShowCursor(bool show) = 0;
    virtual void keybd_event(int virtualKey, bool keyUp) = 0;

    // Global atoms and hotkeys; a hotkey that is pressed reaches the window as a hotkey event.
    virtual uint16_t GlobalAddAtom(const std::string& name) = 0;
    virtual void GlobalDeleteAtom(uint16_t atom) = 0;
    virtual bool RegisterHotKey(WindowHandle window, int id, unsigned modifiers, unsigned key) = 0;
    virtual bool UnregisterHotKey(WindowHandle window, int id) = 0;
};
