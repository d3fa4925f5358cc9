// The hot-key control's host: a read-only line that names the combination;
// key presses reach its class procedure as WM_KEYDOWN and WM_SYSKEYDOWN.
#include "chotkeyctrl.h"
#include "control_hosts.h"
#include "window_registry.h"
#include "winuser.h"

// Holds a chosen key combination as a virtual key and HOTKEYF_ bits, and shows it as text in a
// read-only line edit. A key press or HKM_SETHOTKEY changes the pair and then refreshes the text
// through Show; the key press also reports EN_CHANGE, the message does not. HotKeyText does the
// wording, and RegisterHotKeyControl ties the host to its window class.
IMPLEMENT_DYNAMIC(CHotKeyCtrl, CWnd)

namespace {

class HotKeyHost : public WindowHost {
public:
    using WindowHost::WindowHost;
    QWidget* MakeWidget(QWidget* parent, Qt::WindowFlags) override
    {
        auto* w = new HostWidget<QLineEdit>(this, parent);
        w->setReadOnly(true);
        w->setFocusPolicy(Qt::StrongFocus);
        Attach(w, w);
        Show();
        return w;
    }
    bool NativePaint() const override { return true; }
    LRESULT ClassProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case HKM_SETHOTKEY:
            m_key = static_cast<WORD>(wParam & 0xFF);
            m_modifiers = static_cast<WORD>((wParam >> 8) & 0xFF);
            Show();
            return 0;
        // Key in the low byte, modifiers in the next: Ctrl (0x02) with K (0x4B) gives 0x024B, the
        // layout HKM_SETHOTKEY takes apart.
        case HKM_GETHOTKEY: return static_cast<LRESULT>(m_modifiers << 8 | m_key);
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN: Take(static_cast<UINT>(wParam)); return 0;
        // Swallowed, so the base procedure doesn't act on the rest of a key press that Take has
        // used.
        case WM_KEYUP:
        case WM_SYSKEYUP:
        case WM_CHAR: return 0;
        default: return WindowHost::ClassProc(message, wParam, lParam);
        }
    }

private:
    void Take(UINT key)
    {
        // A modifier pressed alone leaves the stored choice as it was; it counts once another key
        // follows.
        if (key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU)
            return;
        WORD modifiers = 0;
        if (GetKeyState(VK_SHIFT) < 0)
            modifiers |= HOTKEYF_SHIFT;
        if (GetKeyState(VK_CONTROL) < 0)
            modifiers |= HOTKEYF_CONTROL;
        if (GetKeyState(VK_MENU) < 0)
            modifiers |= HOTKEYF_ALT;
        // Backspace alone clears it, as a user expects of an empty choice.
        if (key == VK_BACK && modifiers == 0)
            key = 0;
        m_key = static_cast<WORD>(key & 0xFF);
        m_modifiers = modifiers;
        Show();
        Command(EN_CHANGE);
    }
    void Show()
    {
        if (auto* line = static_cast<QLineEdit*>(m_widget.data()))
            line->setText(ToQ(HotKeyText(m_key, m_modifiers)));
    }
    WORD m_key = 0, m_modifiers = 0;
};

} // namespace

std::u16string HotKeyText(WORD virtualKey, WORD modifiers)
{
    if (virtualKey == 0)
        return u"无";
    std::u16string text;
    if (modifiers & HOTKEYF_CONTROL)
        text += u"Ctrl + ";
    if (modifiers & HOTKEYF_SHIFT)
        text += u"Shift + ";
    if (modifiers & HOTKEYF_ALT)
        text += u"Alt + ";
    // Letters and digits share their codes with the characters. 0x74 is VK_F1 + 4 and becomes F5;
    // other keys show their code, so 0x2E reads 0x2e.
    if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9'))
        text += static_cast<char16_t>(virtualKey);
    else if (virtualKey >= VK_F1 && virtualKey <= VK_F1 + 23)
        text += u"F" + std::u16string(QString::number(virtualKey - VK_F1 + 1).toStdU16String());
    else
        text += QString("0x%1").arg(virtualKey, 2, 16, QChar('0')).toStdU16String();
    return text;
}

void RegisterHotKeyControl() { RegisterHostClass(HOTKEY_CLASS, &MakeHost<HotKeyHost>, &MakeWindowObject<CHotKeyCtrl>); }
