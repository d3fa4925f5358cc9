// List box. With LBS_OWNERDRAWFIXED each row is painted by DrawItem (and
// sized by MeasureItem); with LBS_NOTIFY the parent hears LBN_SELCHANGE.
#pragma once

#include "cwnd.h"

// Turns list box calls into LB_ messages; rows, selection and item data live in the control, so a
// window must exist before they are used. Most calls go through one private helper that narrows
// the reply to int, and a failure then compares equal to this constant. Painting and measuring run
// the other way, through virtual methods a derived class overrides.
constexpr int LB_ERR = -1;

class CListBox : public CWnd {
    DECLARE_DYNAMIC(CListBox)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CWnd::Create(WC_LISTBOX, u"", style, rect, parent, id);
    }
    int AddString(LPCWSTR text) { return Msg(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)); }
    int InsertString(int index, LPCWSTR text) { return Msg(LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)); }
    int DeleteString(UINT index) { return Msg(LB_DELETESTRING, index, 0); }
    void ResetContent() { SendMessage(LB_RESETCONTENT); }
    int GetCount() const { return Msg(LB_GETCOUNT, 0, 0); }
    int GetCurSel() const { return Msg(LB_GETCURSEL, 0, 0); }
    int SetCurSel(int index) { return Msg(LB_SETCURSEL, static_cast<WPARAM>(index), 0); }
    int GetTextLen(int index) const { return Msg(LB_GETTEXTLEN, static_cast<WPARAM>(index), 0); }
    void GetText(int index, CString& text) const;
    int SetItemData(int index, DWORD_PTR data) { return Msg(LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)); }
    // Bypasses Msg because item data may be a pointer, and narrowing to int would cut a 64-bit
    // value. An LB_ERR reply appears here as all bits set, the same as stored data of that value.
    DWORD_PTR GetItemData(int index) const { return static_cast<DWORD_PTR>(SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(index))); }
    int GetTopIndex() const { return Msg(LB_GETTOPINDEX, 0, 0); }
    int GetItemRect(int index, RECT* rect) const { return Msg(LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect)); }
    int SetItemHeight(int index, UINT height) { return Msg(LB_SETITEMHEIGHT, static_cast<WPARAM>(index), static_cast<LPARAM>(height)); }
    int GetItemHeight(int index) const { return Msg(LB_GETITEMHEIGHT, static_cast<WPARAM>(index), 0); }
    // The row under a client point; outside set to TRUE when it is below the rows.
    UINT ItemFromPoint(CPoint point, BOOL& outside) const;
    // Empty by default, so a list that is not owner drawn needs no override.
    virtual void DrawItem(LPDRAWITEMSTRUCT item) {}
    virtual void MeasureItem(LPMEASUREITEMSTRUCT item) {}

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    // Keeps the low 32 bits of the reply, enough for counts, indexes and heights; a reply of -1
    // stays -1.
    int Msg(UINT m, WPARAM w, LPARAM l) const { return static_cast<int>(SendMessage(m, w, l)); }
};
