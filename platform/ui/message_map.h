// Message maps: one static table per window class from message (and command
// or notification id) to handler, searched from the class up to CWnd. Each
// entry's thunk cracks the parameters and calls the handler with its usual
// signature; the handler's base version calls Default() for default handling.
#pragma once

#include "winmsg.h"

// A forward declaration is enough here because this header only passes CWnd by pointer. The macros
// call members of CWnd, CDC and CMenu, so a source file that uses them needs the full definitions
// first.
class CWnd;

using AFX_THUNK = LRESULT (*)(CWnd* self, UINT message, WPARAM wParam, LPARAM lParam);

// The macros below fill a row by position, so the order of these fields is part of their contract.
// Rows made by AFX_ENTRY leave the code and both ids at 0.
struct AFX_MSGMAP_ENTRY {
    UINT nMessage; // WM_xxx, or WM_REFLECT_BASE + WM_xxx for reflected ones
    UINT nCode;    // notification code of WM_COMMAND / WM_NOTIFY
    // A row for a single id stores it in both nID and nLastID, so one id is just a range of length
    // one.
    UINT nID;      // first control or command id
    UINT nLastID;  // last id of a range
    AFX_THUNK pfn; // null ends the table
};

// One link of the search chain: the rows of a class and the way to its base's link.
struct AFX_MSGMAP {
    // A function rather than a pointer, because each table is a local static built when first
    // asked for. Nothing then depends on the order in which source files initialise their globals.
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    // No length is stored with the rows, so the row with the null thunk is the only thing that
    // stops a walk.
    const AFX_MSGMAP_ENTRY* lpEntries;
};

#define afx_msg

// Leaves the class in its protected section, so members declared after it need their own access
// label. The override makes the compiler reject a class whose base has no virtual GetMessageMap.
#define DECLARE_MESSAGE_MAP()                                                                                       \
protected:                                                                                                         \
    static const AFX_MSGMAP* GetThisMessageMap();                                                                  \
    const AFX_MSGMAP* GetMessageMap() const override;

// Opens a function and an array that only END_MESSAGE_MAP closes, so the two must be used as a
// pair with nothing but entries between. The virtual GetMessageMap finds the map of the object's
// real class, while the static GetThisMessageMap names the map of one given class, which is what
// the chain needs. ThisClass exists only inside this function.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                                      \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }                             \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                                                \
    {                                                                                                              \
        using ThisClass = theClass;                                                                                \
        using TheBaseClass = baseClass;                                                                            \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

// Adds the end row, then ties the rows to the base's map function. Both tables are static, so the
// returned address stays valid for the whole run.
#define END_MESSAGE_MAP()                                                                                           \
    {0, 0, 0, 0, nullptr}                                                                                          \
    }                                                                                                              \
    ;                                                                                                              \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]};                  \
    return &messageMap;                                                                                            \
    }

// An unchecked downcast: it holds only because a table is meant for objects of ThisClass or of a
// class derived from it.
#define AFX_SELF static_cast<ThisClass*>(w)
// The lambda captures nothing, so it converts to the plain function pointer in the row; a body can
// use only w, m, wp and lp. The preprocessor splits arguments at commas outside parentheses, and
// braces do not protect them, so a body may hold commas only inside parentheses. The (void) casts
// in the bodies quiet warnings about unused parameters.
#define AFX_ENTRY(msg, body) {msg, 0, 0, 0, [](CWnd* w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT { body }},
// Reads both halves as signed 16-bit numbers, which keeps points left of or above the origin
// negative: a low word of 0xFFF6 gives x = -10, not 65526.
#define AFX_PT CPoint(GET_X_LPARAM(lp), GET_Y_LPARAM(lp))

// Standard messages.
#define ON_WM_CREATE() AFX_ENTRY(WM_CREATE, (void)m; (void)wp; return AFX_SELF->OnCreate(reinterpret_cast<LPCREATESTRUCT>(lp));)
#define ON_WM_DESTROY() AFX_ENTRY(WM_DESTROY, (void)m; (void)wp; (void)lp; AFX_SELF->OnDestroy(); return 0;)
#define ON_WM_NCDESTROY() AFX_ENTRY(WM_NCDESTROY, (void)m; (void)wp; (void)lp; AFX_SELF->OnNcDestroy(); return 0;)
#define ON_WM_PAINT() AFX_ENTRY(WM_PAINT, (void)m; (void)wp; (void)lp; AFX_SELF->OnPaint(); return 0;)
// The DC belongs to whoever sent the message and is only borrowed by the wrapper. Clearing m_hDC
// before dc goes out of scope leaves its destructor nothing to release.
#define ON_WM_ERASEBKGND() AFX_ENTRY(WM_ERASEBKGND, (void)m; (void)lp; CDC dc; dc.m_hDC = reinterpret_cast<HDC>(wp); \
    LRESULT r = AFX_SELF->OnEraseBkgnd(&dc); dc.m_hDC = nullptr; return r;)
// Width and height are taken unsigned, unlike the position in ON_WM_MOVE, which can be negative.
#define ON_WM_SIZE() AFX_ENTRY(WM_SIZE, (void)m; AFX_SELF->OnSize(static_cast<UINT>(wp), LOWORD(lp), HIWORD(lp)); return 0;)
// The handler changes the drag rectangle in place through the pointer; TRUE tells the system that
// the message was processed.
#define ON_WM_SIZING() AFX_ENTRY(WM_SIZING, (void)m; AFX_SELF->OnSizing(static_cast<UINT>(wp), reinterpret_cast<RECT*>(lp)); return TRUE;)
#define ON_WM_MOVE() AFX_ENTRY(WM_MOVE, (void)m; (void)wp; AFX_SELF->OnMove(GET_X_LPARAM(lp), GET_Y_LPARAM(lp)); return 0;)
#define ON_WM_TIMER() AFX_ENTRY(WM_TIMER, (void)m; (void)lp; AFX_SELF->OnTimer(static_cast<UINT_PTR>(wp)); return 0;)
#define ON_WM_CLOSE() AFX_ENTRY(WM_CLOSE, (void)m; (void)wp; (void)lp; AFX_SELF->OnClose(); return 0;)
#define ON_WM_SHOWWINDOW() AFX_ENTRY(WM_SHOWWINDOW, (void)m; AFX_SELF->OnShowWindow(static_cast<BOOL>(wp), static_cast<UINT>(lp)); return 0;)
#define ON_WM_ENABLE() AFX_ENTRY(WM_ENABLE, (void)m; (void)lp; AFX_SELF->OnEnable(static_cast<BOOL>(wp)); return 0;)
// Shared form of the mouse entries whose handler takes the key flags and a point and returns
// nothing.
#define AFX_MOUSE(msg, fn) AFX_ENTRY(msg, (void)m; AFX_SELF->fn(static_cast<UINT>(wp), AFX_PT); return 0;)
#define ON_WM_MOUSEMOVE() AFX_MOUSE(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() AFX_MOUSE(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_MOUSE(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() AFX_MOUSE(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_MOUSE(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_MOUSE(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() AFX_MOUSE(WM_RBUTTONDBLCLK, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() AFX_MOUSE(WM_MBUTTONDOWN, OnMButtonDown)
#define ON_WM_MBUTTONUP() AFX_MOUSE(WM_MBUTTONUP, OnMButtonUp)
#define ON_WM_MOUSEHOVER() AFX_MOUSE(WM_MOUSEHOVER, OnMouseHover)
#define ON_WM_MOUSELEAVE() AFX_ENTRY(WM_MOUSELEAVE, (void)m; (void)wp; (void)lp; AFX_SELF->OnMouseLeave(); return 0;)
// The wheel distance is the signed high word of wParam: 0xFF88 becomes -120, one notch towards the
// user. Without the cast to short it would read as 65416. The point is in screen coordinates,
// unlike that of the button messages.
#define ON_WM_MOUSEWHEEL() AFX_ENTRY(WM_MOUSEWHEEL, (void)m; \
    return AFX_SELF->OnMouseWheel(LOWORD(wp), static_cast<short>(HIWORD(wp)), AFX_PT);)
// Splits lParam into the repeat count (low word) and the key flags (high word): 0x01480001 gives 1
// and 0x0148.
#define AFX_KEY(msg, fn) AFX_ENTRY(msg, (void)m; AFX_SELF->fn(static_cast<UINT>(wp), LOWORD(lp), HIWORD(lp)); return 0;)
#define ON_WM_KEYDOWN() AFX_KEY(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() AFX_KEY(WM_KEYUP, OnKeyUp)
#define ON_WM_CHAR() AFX_KEY(WM_CHAR, OnChar)
#define ON_WM_SYSKEYDOWN() AFX_KEY(WM_SYSKEYDOWN, OnSysKeyDown)
#define ON_WM_SETCURSOR() AFX_ENTRY(WM_SETCURSOR, (void)m; \
    return AFX_SELF->OnSetCursor(CWnd::FromHandle(reinterpret_cast<HWND>(wp)), LOWORD(lp), HIWORD(lp));)
// wParam is the window losing the focus, and in ON_WM_KILLFOCUS the one gaining it. A wrapper from
// FromHandle may be a temporary one that is cleared when the loop goes idle, so a handler must not
// keep the pointer.
#define ON_WM_SETFOCUS() AFX_ENTRY(WM_SETFOCUS, (void)m; (void)lp; AFX_SELF->OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wp))); return 0;)
#define ON_WM_KILLFOCUS() AFX_ENTRY(WM_KILLFOCUS, (void)m; (void)lp; AFX_SELF->OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wp))); return 0;)
// The minimised flag in the high word is passed last, after the other window.
#define ON_WM_ACTIVATE() AFX_ENTRY(WM_ACTIVATE, (void)m; \
    AFX_SELF->OnActivate(LOWORD(wp), CWnd::FromHandle(reinterpret_cast<HWND>(lp)), HIWORD(wp)); return 0;)
#define ON_WM_NCACTIVATE() AFX_ENTRY(WM_NCACTIVATE, (void)m; (void)lp; return AFX_SELF->OnNcActivate(static_cast<BOOL>(wp));)
// The command goes through unmasked. The system uses its low four bits itself, so a handler
// compares (id & 0xFFF0): 0xF012 then matches SC_MOVE, 0xF010.
#define ON_WM_SYSCOMMAND() AFX_ENTRY(WM_SYSCOMMAND, (void)m; AFX_SELF->OnSysCommand(static_cast<UINT>(wp), lp); return 0;)
// One row serves the whole WM_CTLCOLORxxx family, and the thunk works out the kind of control from
// m: WM_CTLCOLORSTATIC (0x0138) less WM_CTLCOLORMSGBOX (0x0132) gives 6, CTLCOLOR_STATIC. The
// dispatcher must therefore pass the original message number, not the row's. The DC is borrowed as
// in ON_WM_ERASEBKGND.
#define ON_WM_CTLCOLOR() AFX_ENTRY(WM_CTLCOLOR, CDC dc; dc.m_hDC = reinterpret_cast<HDC>(wp); \
    HBRUSH b = AFX_SELF->OnCtlColor(&dc, CWnd::FromHandle(reinterpret_cast<HWND>(lp)), m - WM_CTLCOLORMSGBOX); \
    dc.m_hDC = nullptr; return reinterpret_cast<LRESULT>(b);)
// The same for a control that colours itself: m still carries WM_REFLECT_BASE, which comes off
// before the kind is worked out. CtlColor gets no window argument, since the control is the object
// itself.
#define ON_WM_CTLCOLOR_REFLECT() {WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0, 0, [](CWnd* w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT { \
    (void)lp; CDC dc; dc.m_hDC = reinterpret_cast<HDC>(wp); \
    HBRUSH b = AFX_SELF->CtlColor(&dc, m - WM_REFLECT_BASE - WM_CTLCOLORMSGBOX); dc.m_hDC = nullptr; \
    return reinterpret_cast<LRESULT>(b); }},
#define ON_WM_DRAWITEM() AFX_ENTRY(WM_DRAWITEM, (void)m; AFX_SELF->OnDrawItem(static_cast<int>(wp), reinterpret_cast<LPDRAWITEMSTRUCT>(lp)); return TRUE;)
#define ON_WM_MEASUREITEM() AFX_ENTRY(WM_MEASUREITEM, (void)m; AFX_SELF->OnMeasureItem(static_cast<int>(wp), reinterpret_cast<LPMEASUREITEMSTRUCT>(lp)); return TRUE;)
// The position has only 16 bits here, so a handler for longer ranges must ask the scroll bar.
// lParam is null when the window's own bar scrolls. The reinterpret_cast leaves the address as it
// is, so CWnd has to sit at the start of CScrollBar.
#define ON_WM_HSCROLL() AFX_ENTRY(WM_HSCROLL, (void)m; \
    AFX_SELF->OnHScroll(LOWORD(wp), HIWORD(wp), reinterpret_cast<CScrollBar*>(CWnd::FromHandle(reinterpret_cast<HWND>(lp)))); return 0;)
#define ON_WM_VSCROLL() AFX_ENTRY(WM_VSCROLL, (void)m; \
    AFX_SELF->OnVScroll(LOWORD(wp), HIWORD(wp), reinterpret_cast<CScrollBar*>(CWnd::FromHandle(reinterpret_cast<HWND>(lp)))); return 0;)
#define ON_WM_INITMENU() AFX_ENTRY(WM_INITMENU, (void)m; (void)lp; AFX_SELF->OnInitMenu(CMenu::FromHandle(reinterpret_cast<HMENU>(wp))); return 0;)
#define ON_WM_INITMENUPOPUP() AFX_ENTRY(WM_INITMENUPOPUP, (void)m; \
    AFX_SELF->OnInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(wp)), LOWORD(lp), HIWORD(lp)); return 0;)
// A menu asked for from the keyboard comes with lParam -1, which the signed halves turn into the
// point (-1, -1); handlers can test for that.
#define ON_WM_CONTEXTMENU() AFX_ENTRY(WM_CONTEXTMENU, (void)m; \
    AFX_SELF->OnContextMenu(CWnd::FromHandle(reinterpret_cast<HWND>(wp)), AFX_PT); return 0;)
// The structure and the data it points to are the sender's and last only for this call, so a
// handler copies what it wants to keep.
#define ON_WM_COPYDATA() AFX_ENTRY(WM_COPYDATA, (void)m; \
    return AFX_SELF->OnCopyData(CWnd::FromHandle(reinterpret_cast<HWND>(wp)), reinterpret_cast<COPYDATASTRUCT*>(lp));)
// The handler answers by editing the structure in place, so there is no result to hand back.
#define ON_WM_GETMINMAXINFO() AFX_ENTRY(WM_GETMINMAXINFO, (void)m; (void)wp; AFX_SELF->OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lp)); return 0;)
#define ON_WM_WINDOWPOSCHANGED() AFX_ENTRY(WM_WINDOWPOSCHANGED, (void)m; (void)wp; AFX_SELF->OnWindowPosChanged(reinterpret_cast<WINDOWPOS*>(lp)); return 0;)
#define ON_WM_NCHITTEST() AFX_ENTRY(WM_NCHITTEST, (void)m; (void)wp; return AFX_SELF->OnNcHitTest(AFX_PT);)
#define ON_WM_NCPAINT() AFX_ENTRY(WM_NCPAINT, (void)m; (void)wp; (void)lp; AFX_SELF->OnNcPaint(); return 0;)
#define ON_WM_QUERYDRAGICON() AFX_ENTRY(WM_QUERYDRAGICON, (void)m; (void)wp; (void)lp; return reinterpret_cast<LRESULT>(AFX_SELF->OnQueryDragIcon());)
#define ON_WM_MOUSEACTIVATE() AFX_ENTRY(WM_MOUSEACTIVATE, (void)m; \
    return AFX_SELF->OnMouseActivate(CWnd::FromHandle(reinterpret_cast<HWND>(wp)), LOWORD(lp), HIWORD(lp));)
#define ON_WM_CAPTURECHANGED() AFX_ENTRY(WM_CAPTURECHANGED, (void)m; (void)wp; AFX_SELF->OnCaptureChanged(CWnd::FromHandle(reinterpret_cast<HWND>(lp))); return 0;)

// Private and numbered messages: LRESULT fn(WPARAM, LPARAM).
#define ON_MESSAGE(message, memberFxn) AFX_ENTRY(message, (void)m; return AFX_SELF->memberFxn(wp, lp);)

// Commands and control notifications (WM_COMMAND): void fn(), or void fn(UINT id) for ranges.
#define ON_CONTROL(code, id, memberFxn) {WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), \
    [](CWnd* w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT { (void)m; (void)wp; (void)lp; AFX_SELF->memberFxn(); return 0; }},
// The handler learns which control of the range sent the command from the low word of wParam.
#define ON_CONTROL_RANGE(code, first, last, memberFxn) {WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(first), static_cast<UINT>(last), \
    [](CWnd* w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT { (void)m; (void)lp; AFX_SELF->memberFxn(LOWORD(wp)); return 0; }},
// Menu commands carry code 0, and so do BN_CLICKED and STN_CLICKED. ON_COMMAND, ON_BN_CLICKED and
// ON_STN_CLICKED thus build the same row for the same id, and one of them is enough.
#define ON_COMMAND(id, memberFxn) ON_CONTROL(0, id, memberFxn)
#define ON_COMMAND_RANGE(first, last, memberFxn) ON_CONTROL_RANGE(0, first, last, memberFxn)
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)

// WM_NOTIFY: void fn(NMHDR*, LRESULT*).
#define ON_NOTIFY(code, id, memberFxn) {WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), \
    [](CWnd* w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT { (void)m; (void)wp; LRESULT r = 0; \
    AFX_SELF->memberFxn(reinterpret_cast<NMHDR*>(lp), &r); return r; }},
// The casts to UINT matter inside the braces: a negative signed constant would be a narrowing
// error there. The result starts at 0, so a handler that leaves it alone returns 0.
#define ON_NOTIFY_RANGE(code, first, last, memberFxn) {WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(first), static_cast<UINT>(last), \
    [](CWnd* w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT { (void)m; LRESULT r = 0; \
    AFX_SELF->memberFxn(static_cast<UINT>(wp), reinterpret_cast<NMHDR*>(lp), &r); return r; }},

// Notifications the parent reflects back to the control that sent them.
#define ON_CONTROL_REFLECT(code, memberFxn) {WM_REFLECT_BASE + WM_COMMAND, static_cast<UINT>(code), 0, 0, \
    [](CWnd* w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT { (void)m; (void)wp; (void)lp; AFX_SELF->memberFxn(); return 0; }},
#define ON_BN_CLICKED_REFLECT(memberFxn) ON_CONTROL_REFLECT(BN_CLICKED, memberFxn)
// The row needs no id, as the control is itself the sender; both id fields stay 0.
#define ON_NOTIFY_REFLECT(code, memberFxn) {WM_REFLECT_BASE + WM_NOTIFY, static_cast<UINT>(code), 0, 0, \
    [](CWnd* w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT { (void)m; (void)wp; LRESULT r = 0; \
    AFX_SELF->memberFxn(reinterpret_cast<NMHDR*>(lp), &r); return r; }},
