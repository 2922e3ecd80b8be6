// A backend without a screen: virtual time, a simulated system that records every call and
// answers as a test arranges, and canvases that record what is drawn.
#pragma once

#include "HeadlessBackend.h"
#include "HeadlessOs.h"
#include "RecordingCanvas.h"

// Both halves together, installed as the process's backend and system for the lifetime of the object.
struct HeadlessSystem {
    HeadlessSystem();
    ~HeadlessSystem();
    HeadlessOs os;
    HeadlessBackend backend;

    // ---- what a test arranges and looks at, by concern (HeadlessState.h)
    sim::Time& time = os.time;
    sim::Display& display = os.display;
    sim::Windows& windows = os.windows;
    sim::Input& input = os.input;
    sim::Shell& shell = os.shell;
    sim::Power& power = os.power;
    sim::Processes& processes = os.processes;
    sim::Registry& registry = os.registry;
    sim::Files& files = os.files;

    // ---- the user's input, delivered as Windows delivers it; the messages it causes are handled
    // before these return.
    // A key pressed and released: to the control with the focus in the foreground window.
    void KeyPress(uint16_t key, TShiftState shift = 0);
    // A global hotkey (MOD_WIN and the like, and a key): to the window that registered it.
    void Hotkey(unsigned modifiers, unsigned key);
    // Text typed into the edit box or combo box with the focus, over all of its text.
    void Type(const std::string& text);
    // The mouse at a screen point: moved there, pressed, released, or clicked (press and release).
    void MouseMove(int x, int y);
    void MouseDown(int x, int y, TMouseButton button = mbLeft);
    void MouseUp(int x, int y, TMouseButton button = mbLeft);
    void Click(int x, int y, TMouseButton button = mbLeft);
    // A click in the middle of a control, wherever it lies on the screen.
    void Click(const TControl& control, TMouseButton button = mbLeft);
    // The user starts another program's window, which comes to the front and gets the keyboard.
    WindowHandle OpenWindow(const ExternalWindow& window);
    // The user closes another program's window: it goes, and the window below it gets the keyboard.
    void CloseWindow(WindowHandle window);
    // The pointer rests on the notification-area icon with that tip, or clicks it (wherever
    // sys.input.cursor is): the shell sends the icon's window its callback message for each mouse
    // message. False when no icon has that tip.
    bool PointAtTrayIcon(const std::string& tip);
    bool ClickTrayIcon(const std::string& tip, TMouseButton button = mbLeft);

    // ---- the system's own doings
    // A power broadcast (a PBT_ event), sent to every top-level window; false when a window
    // refused the suspension asked for.
    bool PowerBroadcast(uintptr_t event);
    // Windows ends the session (a log-off or shut-down; with ENDSESSION_CLOSEAPP the Restart Manager
    // closes the program for an update): false when a window refused.
    bool EndSession(intptr_t lParam = 0);

private:
    bool TrayIconEvent(const std::string& tip, std::initializer_list<unsigned> mouseMessages);
};

