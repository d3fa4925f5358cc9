// The hot-key control: it shows a key combination and takes the next one
// the user presses while it has the focus. HKM_SETHOTKEY and HKM_GETHOTKEY
// carry the virtual key in the low byte and the HOTKEYF modifiers in the
// next; a new combination reaches the parent as EN_CHANGE.
#pragma once

#include "cwnd.h"

constexpr const char16_t* HOTKEY_CLASS = u"msctls_hotkey32";
constexpr UINT HKM_SETHOTKEY = WM_USER + 1, HKM_GETHOTKEY = WM_USER + 2;
constexpr WORD HOTKEYF_SHIFT = 0x1, HOTKEYF_CONTROL = 0x2, HOTKEYF_ALT = 0x4, HOTKEYF_EXT = 0x8;

// "Ctrl + Alt + V"; "无" for none.
std::u16string HotKeyText(WORD virtualKey, WORD modifiers);

class CHotKeyCtrl : public CWnd {
    DECLARE_DYNAMIC(CHotKeyCtrl)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CWnd::Create(HOTKEY_CLASS, u"", style, rect, parent, id);
    }
    void SetHotKey(WORD virtualKey, WORD modifiers)
    {
        SendMessage(HKM_SETHOTKEY, static_cast<WPARAM>((modifiers & 0xFF) << 8 | (virtualKey & 0xFF)));
    }
    void GetHotKey(WORD& virtualKey, WORD& modifiers) const
    {
        DWORD value = static_cast<DWORD>(SendMessage(HKM_GETHOTKEY));
        virtualKey = static_cast<WORD>(value & 0xFF);
        modifiers = static_cast<WORD>((value >> 8) & 0xFF);
    }
};
