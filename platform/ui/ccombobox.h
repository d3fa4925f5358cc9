// Combo box: a list with an edit (CBS_DROPDOWN) or without (CBS_DROPDOWNLIST).
// The user's choice reaches the parent as CBN_SELCHANGE and CBN_SELENDOK.
#pragma once

#include "cwnd.h"

constexpr int CB_ERR = -1;

// Keeps no list of its own: the items, the selection and the item data belong to the window and
// are reached by messages, so nothing here can get out of step with it.
class CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CWnd::Create(WC_COMBOBOX, u"", style, rect, parent, id);
    }
    int AddString(LPCWSTR text) { return Msg(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)); }
    int InsertString(int index, LPCWSTR text) { return Msg(CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)); }
    int DeleteString(UINT index) { return Msg(CB_DELETESTRING, index, 0); }
    void ResetContent() { SendMessage(CB_RESETCONTENT); }
    int GetCount() const { return Msg(CB_GETCOUNT, 0, 0); }
    int GetCurSel() const { return Msg(CB_GETCURSEL, 0, 0); }
    int SetCurSel(int index) { return Msg(CB_SETCURSEL, static_cast<WPARAM>(index), 0); }
    int GetLBTextLen(int index) const { return Msg(CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0); }
    void GetLBText(int index, CString& text) const;
    int SetItemData(int index, DWORD_PTR data) { return Msg(CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)); }
    // Calls SendMessage directly because Msg cuts its result to an int, which would lose the upper
    // half of a 64-bit pointer kept as item data.
    DWORD_PTR GetItemData(int index) const { return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(index))); }
    int FindString(int start, LPCWSTR text) const { return Msg(CB_FINDSTRING, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)); }
    int FindStringExact(int start, LPCWSTR text) const
    {
        return Msg(CB_FINDSTRINGEXACT, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text));
    }
    // Searches first and selects only on a hit. When nothing matches it returns CB_ERR and leaves
    // the selection as it was.
    int SelectString(int start, LPCWSTR text)
    {
        int i = FindString(start, text);
        return i >= 0 ? SetCurSel(i) : CB_ERR;
    }
    void ShowDropDown(BOOL show = TRUE) { SendMessage(CB_SHOWDROPDOWN, show); }
    BOOL GetDroppedState() const { return static_cast<BOOL>(SendMessage(CB_GETDROPPEDSTATE)); }
    BOOL LimitText(int max) { return static_cast<BOOL>(SendMessage(CB_LIMITTEXT, static_cast<WPARAM>(max))); }
    int SetDroppedWidth(UINT width) { return Msg(CB_SETDROPPEDWIDTH, width, 0); }

private:
    // Narrows the result to int, which suits indexes, counts and lengths; a result of -1 comes out
    // equal to CB_ERR. Results that need the full width must not go through here.
    int Msg(UINT m, WPARAM w, LPARAM l) const { return static_cast<int>(SendMessage(m, w, l)); }
};
