/*
 * Carries out what a page asks of window.external. Call looks the name up, Invoke checks the flags
 * and the number of arguments, and Run reads the arguments as text or numbers and acts. The
 * outcome is a message to the main window or user panel, or a link opened outside. Some requests
 * first call a function in the page through the pane and send their message only when that has
 * run.
 */
#include "html_external.h"

#include "cwinapp.h"
#include "global_data.h"
#include "html_display_wnd.h"
#include "html_messages.h"
#include "textconv.h"
#include "web_links.h"

#include <climits>

namespace {

// An id is 100 plus the index into both kNames and kArgsNeeded, so the two tables must keep the
// same order and length, and the case labels in Run must follow them.
constexpr DISPID kFirstId = 100, kLastId = 115;
const char16_t* const kNames[] = {u"Menu",     u"SelectUser",     u"ShowMenu",         u"Register",
                                  u"Login",    u"VIP",            u"Allow",            u"Refuse",
                                  u"Apply",    u"Watch",          u"ForbitAuto",       u"ShowTempHornDlg",
                                  u"AllowInviteDDZ", u"RefuseInviteDDZ", u"Link",      u"EnterRoom"};
// Arguments each method needs.
constexpr size_t kArgsNeeded[] = {0, 1, 1, 0, 0, 1, 2, 2, 2, 3, 1, 1, 2, 3, 1, 1};

// Leading blanks and a sign allowed, reading stops at the first non-digit,
// no digits give 0.
int TextToInt(const CString& text)
{
    // For example " -12ab" gives -12, and "99999999999" gives INT_MAX.
    const std::u16string& s = text.str();
    size_t i = 0;
    while (i < s.size() && (s[i] == u' ' || s[i] == u'\t' || s[i] == u'\r' || s[i] == u'\n'))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        negative = s[i++] == u'-';
    long long value = 0;
    // Capping at 2^32 in each round keeps a long row of digits from overflowing, yet stays outside
    // the int range, so the clamp below still sees that the number was too big.
    for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i)
        value = std::min<long long>(value * 10 + (s[i] - u'0'), 1LL << 32);
    value = negative ? -value : value;
    return static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, value)));
}

// Every byte but the unreserved ASCII ones as %XX of its UTF-8 form.
CString EscapeQueryValue(const CString& text)
{
    static const char* hex = "0123456789ABCDEF";
    std::u16string out;
    // The bytes must be unsigned: c >> 4 indexes hex and has to stay within 0 to 15. "a b&"
    // becomes "a%20b%26".
    for (unsigned char c : WideToUtf8(text.str())) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out += static_cast<char16_t>(c);
        } else {
            out += u'%';
            out += static_cast<char16_t>(hex[c >> 4]);
            out += static_cast<char16_t>(hex[c & 0xF]);
        }
    }
    return CString(out);
}

HWND MainWindow()
{
    CWnd* main = AfxGetMainWnd();
    return main ? main->GetSafeHwnd() : nullptr;
}

void PostToMain(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (HWND main = MainWindow())
        ::PostMessageW(main, message, wParam, lParam);
}

// Waits until the main window has handled the message, which a pointer in lParam relies on.
// PostToMain returns at once and suits plain numbers.
void SendToMain(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (HWND main = MainWindow())
        ::SendMessageW(main, message, wParam, lParam);
}

} // namespace

std::function<CWnd*()> CHtmlExternal::s_findUserPanel;

HRESULT CHtmlExternal::ShowContextMenu(DWORD kind)
{
    if (m_pPane && m_pPane->GetSafeHwnd()) {
        // Posted so that the menu, which runs its own message loop, opens after the view's
        // callback has returned. S_OK is the answer for kinds without a menu too.
        if (kind == CONTEXT_MENU_TEXTSELECT)
            m_pPane->PostMessage(WM_HTML_PANE_MENU_SELECTION, 0, 0);
        else if (kind == CONTEXT_MENU_DEFAULT)
            m_pPane->PostMessage(WM_HTML_PANE_MENU_DEFAULT, 0, 0);
    }
    return S_OK;
}

HRESULT CHtmlExternal::GetIDsOfNames(const LPCWSTR* names, UINT count, DISPID* ids) const
{
    HRESULT result = S_OK;
    // One unknown or null name makes the whole call answer DISP_E_UNKNOWNNAME, but the other ids
    // are still filled in.
    for (UINT i = 0; i < count; ++i) {
        ids[i] = DISPID_UNKNOWN;
        for (DISPID id = kFirstId; id <= kLastId; ++id)
            if (names[i] && std::u16string_view(names[i]) == kNames[id - kFirstId])
                ids[i] = id;
        if (ids[i] == DISPID_UNKNOWN)
            result = DISP_E_UNKNOWNNAME;
    }
    return result;
}

HRESULT CHtmlExternal::Invoke(DISPID id, WORD flags, const std::vector<CString>& args, bool* result)
{
    if (id < kFirstId || id > kLastId)
        return E_INVALIDARG;
    if ((flags & DISPATCH_PROPERTYGET) && result)
        *result = true;
    // The first name, Menu, never reaches Run; it can only be read or called without effect.
    if (id == kFirstId)
        return (flags & DISPATCH_PROPERTYGET) ? S_FALSE : S_OK;
    if (!(flags & DISPATCH_METHOD))
        return S_OK;
    // Run indexes the arguments without a check of its own, so this test must come first. With too
    // few nothing happens; extra ones are accepted.
    if (args.size() < kArgsNeeded[id - kFirstId])
        return S_FALSE;
    Run(id, args);
    return S_OK;
}

void CHtmlExternal::Call(const std::u16string& name, const std::vector<std::u16string>& args)
{
    LPCWSTR names[] = {name.c_str()};
    DISPID id = DISPID_UNKNOWN;
    if (GetIDsOfNames(names, 1, &id) != S_OK)
        return;
    std::vector<CString> texts(args.begin(), args.end());
    bool result = false;
    // With both flags set the read part fills result and the method part still goes on to Run.
    Invoke(id, DISPATCH_METHOD | DISPATCH_PROPERTYGET, texts, &result);
}

void CHtmlExternal::CallPageThen(LPCWSTR function, const CString& argument, std::function<void()> then)
{
    // Without a pane window there is no page to call, so the message goes out directly; then must
    // not be empty here.
    if (m_pPane && m_pPane->GetSafeHwnd())
        m_pPane->CallScript(function, argument, std::move(then));
    else
        then();
}

void CHtmlExternal::Run(DISPID id, const std::vector<CString>& args)
{
    const size_t n = args.size();
    // Counts from the end, so surplus leading arguments are ignored: for Allow both {"5", "7"} and
    // {"9", "5", "7"} give a = 5 and b = 7. The largest back in a case must not exceed its entry
    // in kArgsNeeded.
    auto last = [&](size_t back) -> const CString& { return args[n - back]; };
    switch (id) {
    case 101: PostToMain(WM_EXTERNAL_SELECT_USER, static_cast<WPARAM>(TextToInt(last(1))), 0); break;
    case 102: PostToMain(WM_EXTERNAL_SHOW_MENU, static_cast<WPARAM>(TextToInt(last(1))), 0); break;
    case 103:
    case 104: {
        CWnd* panel = s_findUserPanel ? s_findUserPanel() : nullptr;
        if (!panel || !panel->GetSafeHwnd())
            break;
        if (id == 103)
            panel->PostMessage(WM_COMMAND, ID_REGISTER_COMMAND, 0);
        else
            panel->SendMessage(WM_COMMAND, ID_LOGIN_COMMAND, 0);
        break;
    }
    case 105:
        OpenUrl(MainWindow(), g_GlobalData.BuyDotmoney + u"?roomid=" + EscapeQueryValue(last(1)), SW_SHOWNORMAL);
        break;
    case 106:
    case 107: {
        const int a = TextToInt(last(2)), b = TextToInt(last(1));
        // TextToInt gives 0 for text without a number, so 0 means no valid id and nothing is sent;
        // the cases below do the same.
        if (a)
            PostToMain(id == 106 ? WM_EXTERNAL_ALLOW : WM_EXTERNAL_REFUSE, static_cast<WPARAM>(a), static_cast<LPARAM>(b));
        break;
    }
    case 108: {
        const int a = TextToInt(last(2));
        if (a)
            CallPageThen(u"ApplyTest", last(1), [a] { PostToMain(WM_EXTERNAL_APPLY, static_cast<WPARAM>(a), 0); });
        break;
    }
    case 109:
    case 113: {
        const int a = TextToInt(last(3)), b = TextToInt(last(2));
        if (!a)
            break;
        // Captured by value, because the page may answer after Run has returned and args is gone.
        CallPageThen(u"WatchTest", last(1), [id, a, b] {
            if (id == 109)
                PostToMain(WM_EXTERNAL_WATCH, static_cast<WPARAM>(a), static_cast<LPARAM>(b));
            else
                SendToMain(WM_EXTERNAL_REFUSE_INVITE, static_cast<WPARAM>(a), static_cast<LPARAM>(b));
        });
        break;
    }
    case 110: {
        const int a = TextToInt(last(1));
        if (a)
            PostToMain(WM_EXTERNAL_FORBID_AUTO, static_cast<WPARAM>(a), 0);
        break;
    }
    // Sent, not posted: lParam points into args, which lives only until this call returns.
    case 111: SendToMain(WM_EXTERNAL_TEMP_HORN, 0, reinterpret_cast<LPARAM>(last(1).GetString())); break;
    case 112: {
        const int a = TextToInt(last(2)), b = TextToInt(last(1));
        if (a)
            SendToMain(WM_EXTERNAL_ACCEPT_INVITE, static_cast<WPARAM>(a), static_cast<LPARAM>(b));
        break;
    }
    case 114: OpenUrl(MainWindow(), last(1), SW_SHOWNORMAL); break;
    case 115: {
        const int room = TextToInt(last(1));
        if (room)
            PostToMain(WM_EXTERNAL_ENTER_ROOM, static_cast<WPARAM>(room), 0);
        break;
    }
    }
}
