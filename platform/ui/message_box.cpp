// Message boxes over QMessageBox, with the buttons a Chinese system shows.
#include "message_box.h"

#include "cwinapp.h"
#include "window_host.h"

#include <QMessageBox>
#include <QPushButton>

#include <utility>
#include <vector>

namespace {

// Empty until SetMessageBoxRunner fills it; MessageBoxW checks it on every call.
MessageBoxRunner g_runner;

struct Button {
    int id;
    const char16_t* text;
    QMessageBox::ButtonRole role;
};

// The order counts: RunToolkitBox picks the default button by its position in this list. An
// unlisted type gets OK alone.
std::vector<Button> ButtonsOf(UINT type)
{
    const Button ok{IDOK, u"确定", QMessageBox::AcceptRole}, cancel{IDCANCEL, u"取消", QMessageBox::RejectRole},
        abort{IDABORT, u"中止(&A)", QMessageBox::RejectRole}, retry{IDRETRY, u"重试(&R)", QMessageBox::AcceptRole},
        ignore{IDIGNORE, u"忽略(&I)", QMessageBox::AcceptRole}, yes{IDYES, u"是(&Y)", QMessageBox::YesRole},
        no{IDNO, u"否(&N)", QMessageBox::NoRole};
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {ok, cancel};
    case MB_ABORTRETRYIGNORE: return {abort, retry, ignore};
    case MB_YESNOCANCEL: return {yes, no, cancel};
    case MB_YESNO: return {yes, no};
    case MB_RETRYCANCEL: return {retry, cancel};
    default: return {ok};
    }
}

// The button Escape and the close box choose: Cancel, or OK when it is alone.
int EscapeId(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OK: return IDOK;
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
    case MB_RETRYCANCEL: return IDCANCEL;
    // No button has id 0, so for MB_YESNO and MB_ABORTRETRYIGNORE RunToolkitBox sets no escape
    // button and leaves that choice to Qt. The same 0 is its result if such a box ends without a
    // click.
    default: return 0;
    }
}

QMessageBox::Icon IconOf(UINT type)
{
    // The icon is a number within the mask, not separate bits: MB_ICONEXCLAMATION, 0x30, contains
    // the bits of both 0x10 and 0x20, so the masked value must be compared whole.
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONASTERISK: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

int RunToolkitBox(HWND owner, const CString& text, const CString& caption, UINT type)
{
    WindowHost* host = owner ? HostOf(owner) : nullptr;
    QMessageBox box(IconOf(type), QString::fromStdU16String(caption.str()), QString::fromStdU16String(text.str()),
                    QMessageBox::NoButton, host ? host->TopWidget() : nullptr);
    // Without this Qt guesses the format, and text that looks like markup would be rendered
    // instead of shown as written.
    box.setTextFormat(Qt::PlainText);
    if (type & MB_TOPMOST)
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    std::vector<std::pair<QPushButton*, int>> buttons;
    for (const Button& b : ButtonsOf(type))
        buttons.emplace_back(box.addButton(QString::fromUtf16(b.text), b.role), b.id);
    // MB_DEFBUTTON2 is 0x100, which shifts down to index 1, the second button. A position the box
    // lacks falls back to the first: MB_DEFBUTTON3 with MB_OKCANCEL gives 2, and there are only
    // two buttons.
    size_t preferred = (type & MB_DEFMASK) >> 8;
    box.setDefaultButton(buttons[preferred < buttons.size() ? preferred : 0].first);
    int escape = EscapeId(type);
    for (auto& [button, id] : buttons)
        if (id == escape)
            box.setEscapeButton(button);
    box.exec();
    // The buttons are custom ones, so exec's return value is not one of the ids; the clicked
    // pointer is matched to its pair instead.
    for (auto& [button, id] : buttons)
        if (box.clickedButton() == button)
            return id;
    return escape; // the loop ended without an answer: the program is quitting
}

} // namespace

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type)
{
    EnsureWindowLayer();
    CString t = text ? text : u"";
    CString c = caption ? caption : u"错误";
    // The runner is called after the null text and caption have been replaced, so it sees the same
    // strings the box would show.
    if (g_runner)
        return g_runner(owner, t, c, type);
    return RunToolkitBox(owner, t, c, type);
}

int AfxMessageBox(LPCWSTR text, UINT type)
{
    CWinApp* app = AfxGetApp();
    CWnd* main = AfxGetMainWnd();
    // Without an app the caption is still a non-null string, which keeps MessageBoxW from putting
    // in its default for null.
    return MessageBoxW(main ? main->m_hWnd : nullptr, text, app ? app->m_pszAppName.GetString() : u"", type);
}

void SetMessageBoxRunner(MessageBoxRunner runner) { g_runner = std::move(runner); }
