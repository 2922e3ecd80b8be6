// The Windows headers for the win32 backend, included after the toolkit's own headers.
// The toolkit names its services after the Win32 calls they stand for, and the Windows
// headers turn many of those names into macros (FindWindow → FindWindowW, ...): those
// macros are removed here, and the backend calls the W functions by their full names.
#pragma once

#include "../../toolkit/Backend.h"
#include "../../toolkit/Forms.h"
#include "../../toolkit/Os.h"
#include "../../toolkit/SysUtils.h"

#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <ole2.h>
#include <olectl.h>
#include <shellapi.h>
#include <shlobj.h>
#include <tlhelp32.h>

#undef CopyFile
#undef CreateDirectory
#undef CreateMutex
#undef DeleteFile
#undef FindWindow
#undef GetCurrentDirectory
#undef GetFullPathName
#undef GetModuleFileName
#undef GetMonitorInfo
#undef GetSystemDirectory
#undef GetTempPath
#undef GetWindowsDirectory
#undef GlobalAddAtom
#undef MessageBox
#undef MoveFileEx
#undef PostMessage
#undef RegCreateKeyEx
#undef RegDeleteValue
#undef RegOpenKeyEx
#undef RegQueryValueEx
#undef RegSetValueEx
#undef RegisterWindowMessage
#undef SHGetFolderPath
#undef SendMessage
#undef ShellExecute
#undef Shell_NotifyIcon
#undef TextOut

#include <string>

// UTF-8 text of the program to and from the UTF-16 of the system.
std::wstring Widen(const std::string& text);
std::string Narrow(const std::wstring& text);
inline std::string Narrow(const wchar_t* text) { return Narrow(std::wstring(text)); }

inline HWND ToHwnd(WindowHandle handle) { return reinterpret_cast<HWND>(handle); }
inline WindowHandle FromHwnd(HWND hwnd) { return reinterpret_cast<WindowHandle>(hwnd); }
