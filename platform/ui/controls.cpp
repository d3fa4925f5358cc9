// The standard control classes: registration and the wrappers' calls that
// are more than one message.
#include "cbutton.h"
#include "clistctrl.h"
#include "ctreectrl.h"
#include "ccombobox.h"
#include "cedit.h"
#include "clistbox.h"
#include "control_hosts.h"
#include "cprogressctrl.h"
#include "csliderctrl.h"
#include "cstatic.h"
#include "ctooltipctrl.h"

// Ties the standard window class names to the hosts that wrap Qt widgets, and implements the
// wrapper calls that take more than one plain message. Registration gives the window system two
// factories per class name, one for the host and one for the window object. After that most
// wrapper methods pack their arguments into a message, send it and unpack the answer. Owner
// drawing runs the other way: a notification reaches OnChildNotify, which hands the structure to
// the control's own DrawItem.
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)
IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)


void RegisterHotKeyControl();

void RegisterStandardControls()
{
    RegisterHotKeyControl();
    // The first factory makes the host and the second the matching wrapper object, so the two
    // types must belong to the same control. CS_DBLCLKS is the class style that lets a window
    // receive double-click messages; classes registered without it do not ask for them.
    RegisterHostClass(WC_BUTTON, &MakeHost<ButtonHost>, &MakeWindowObject<CButton>, CS_DBLCLKS);
    RegisterHostClass(WC_STATIC, &MakeHost<StaticHost>, &MakeWindowObject<CStatic>);
    RegisterHostClass(WC_EDIT, &MakeHost<EditHost>, &MakeWindowObject<CEdit>, CS_DBLCLKS);
    RegisterHostClass(WC_COMBOBOX, &MakeHost<ComboHost>, &MakeWindowObject<CComboBox>, CS_DBLCLKS);
    RegisterHostClass(WC_LISTBOX, &MakeHost<ListBoxHost>, &MakeWindowObject<CListBox>, CS_DBLCLKS);
    RegisterHostClass(PROGRESS_CLASS, &MakeHost<ProgressHost>, &MakeWindowObject<CProgressCtrl>);
    RegisterHostClass(TRACKBAR_CLASS, &MakeHost<SliderHost>, &MakeWindowObject<CSliderCtrl>);
    RegisterHostClass(TOOLTIPS_CLASS, &MakeHost<TooltipHost>, &MakeWindowObject<CToolTipCtrl>);
    RegisterHostClass(WC_LISTVIEW, &MakeHost<ListViewHost>, &MakeWindowObject<CListCtrl>, CS_DBLCLKS);
    RegisterHostClass(WC_TREEVIEW, &MakeHost<TreeViewHost>, &MakeWindowObject<CTreeCtrl>, CS_DBLCLKS);
    RegisterHostClass(WC_HEADER, &MakeHost<HeaderHost>, &MakeWindowObject<CHeaderCtrl>, CS_DBLCLKS);
}

// Returning TRUE marks the drawing as handled, and result is left untouched. Other messages go to
// the base class.
BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message != WM_DRAWITEM)
        return CWnd::OnChildNotify(message, wParam, lParam, result);
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    return TRUE;
}

BOOL CStatic::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message != WM_DRAWITEM)
        return CWnd::OnChildNotify(message, wParam, lParam, result);
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    return TRUE;
}

BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // A list box also answers for row height, so WM_MEASUREITEM is taken here too; MeasureItem
    // writes into the caller's structure.
    if (message == WM_DRAWITEM)
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    else if (message == WM_MEASUREITEM)
        MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
    else
        return CWnd::OnChildNotify(message, wParam, lParam, result);
    return TRUE;
}

void CComboBox::GetLBText(int index, CString& text) const
{
    int n = GetLBTextLen(index);
    // The message carries no buffer size, so the length is asked first and one unit added for the
    // terminator: a length of 3 gives 4 units, cut back to 3 below. An empty item or a negative
    // error length skips the fetch and yields empty text.
    std::u16string s(n > 0 ? static_cast<size_t>(n) + 1 : 1, u'\0');
    if (n > 0)
        SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(s.data()));
    s.resize(n > 0 ? static_cast<size_t>(n) : 0);
    text = CString(s);
}

void CListBox::GetText(int index, CString& text) const
{
    int n = GetTextLen(index);
    std::u16string s(n > 0 ? static_cast<size_t>(n) + 1 : 1, u'\0');
    if (n > 0)
        SendMessage(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(s.data()));
    s.resize(n > 0 ? static_cast<size_t>(n) : 0);
    text = CString(s);
}

UINT CListBox::ItemFromPoint(CPoint point, BOOL& outside) const
{
    LRESULT r = SendMessage(LB_ITEMFROMPOINT, 0, MAKELPARAM(point.x, point.y));
    // The answer packs two values: 0x00010004 means item 4 with the point outside.
    outside = HIWORD(r);
    return LOWORD(r);
}

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style)
{
    return CreateEx(0, TOOLTIPS_CLASS, u"", WS_POPUP | style, CRect(0, 0, 0, 0), parent, 0);
}

BOOL CToolTipCtrl::AddTool(CWnd* window, LPCWSTR text, const RECT* rect, UINT_PTR id)
{
    if (!window)
        return FALSE;
    TOOLINFOW ti{sizeof(TOOLINFOW), 0, window->m_hWnd, id, {}, nullptr, const_cast<LPWSTR>(text), 0};
    // A rectangle makes the tool an area of the window. With neither rectangle nor id, the whole
    // window is the tool and its handle serves as the id.
    if (rect)
        ti.rect = *rect;
    else if (!id)
        ti.uFlags = TTF_IDISHWND, ti.uId = reinterpret_cast<UINT_PTR>(window->m_hWnd);
    return static_cast<BOOL>(SendMessage(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti)));
}

namespace {
// Builds the key for finding a tool again. An id of 0 becomes the window handle, matching what
// AddTool stores for a whole window.
TOOLINFOW ToolOf(CWnd* window, UINT_PTR id)
{
    return TOOLINFOW{sizeof(TOOLINFOW), 0, window ? window->m_hWnd : nullptr,
                     id ? id : reinterpret_cast<UINT_PTR>(window ? window->m_hWnd : nullptr), {}, nullptr, nullptr, 0};
}
} // namespace

void CToolTipCtrl::DelTool(CWnd* window, UINT_PTR id)
{
    TOOLINFOW ti = ToolOf(window, id);
    SendMessage(TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
}

void CToolTipCtrl::UpdateTipText(LPCWSTR text, CWnd* window, UINT_PTR id)
{
    TOOLINFOW ti = ToolOf(window, id);
    ti.lpszText = const_cast<LPWSTR>(text);
    SendMessage(TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti));
}

void CToolTipCtrl::GetText(CString& text, CWnd* window, UINT_PTR id) const
{
    // Zero-filled, so the text is empty if nothing is written. The size goes along as wParam and
    // must match the buffer.
    char16_t buffer[1024] = {};
    TOOLINFOW ti = ToolOf(window, id);
    ti.lpszText = buffer;
    SendMessage(TTM_GETTEXTW, 1024, reinterpret_cast<LPARAM>(&ti));
    text = CString(buffer);
}

BOOL CToolTipCtrl::IsActive() const
{
    // Reads the host's flag directly; without a tooltip host the cast gives null and the answer is
    // FALSE.
    auto* h = dynamic_cast<TooltipHost*>(Host());
    return h && h->m_active ? TRUE : FALSE;
}
