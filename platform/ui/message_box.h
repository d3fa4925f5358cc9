// Message boxes. MessageBoxW shows a modal box over its owner and returns
// the button chosen (IDOK, IDRETRY, ...); its loop serves posted messages
// and timers meanwhile. Tests replace the box with a runner that answers.
#pragma once

#include "cstring.h"
#include "winmsg.h"

#include <functional>

// Buttons.
constexpr UINT MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_ABORTRETRYIGNORE = 0x2, MB_YESNOCANCEL = 0x3, MB_YESNO = 0x4,
               MB_RETRYCANCEL = 0x5, MB_TYPEMASK = 0xF;
// Icons.
constexpr UINT MB_ICONHAND = 0x10, MB_ICONERROR = MB_ICONHAND, MB_ICONSTOP = MB_ICONHAND, MB_ICONQUESTION = 0x20,
               MB_ICONEXCLAMATION = 0x30, MB_ICONWARNING = MB_ICONEXCLAMATION, MB_ICONASTERISK = 0x40,
               MB_ICONINFORMATION = MB_ICONASTERISK, MB_ICONMASK = 0xF0;
// The default button.
constexpr UINT MB_DEFBUTTON1 = 0x0, MB_DEFBUTTON2 = 0x100, MB_DEFBUTTON3 = 0x200, MB_DEFMASK = 0xF00;
constexpr UINT MB_APPLMODAL = 0x0, MB_TOPMOST = 0x40000;

// A null caption reads "错误", as the system's does.
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);
inline int MessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type)
{
    return MessageBoxW(owner, text, caption, type);
}
// Over the main window, with the application's name as caption.
int AfxMessageBox(LPCWSTR text, UINT type = MB_OK);

// The runner gets what the box would show and returns the button's id.
using MessageBoxRunner = std::function<int(HWND owner, const CString& text, const CString& caption, UINT type)>;
// An empty runner puts the toolkit's box back.
void SetMessageBoxRunner(MessageBoxRunner runner);
