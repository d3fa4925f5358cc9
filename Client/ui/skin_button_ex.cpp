/*
 * Draws a button from a vertical strip of state pictures and keeps the state that picks the row.
 * Setters and mouse, timer and pointer handlers change the hover, toggle and blink fields and
 * invalidate the window; the next DrawItem asks ChooseRow for a row and DrawPicture copies it.
 * Blinking flips the same toggle field that drawing reads, so the real value is parked in
 * m_nSavedToggle until StopBlink puts it back. The button owns its bitmap and its cursor.
 */
#include "skin_button_ex.h"

#include "dc_scopes.h"
#include "memory_dc.h"
#include "program_resources.h"
#include "skin_draw.h"

IMPLEMENT_DYNAMIC(CSkinButtonEx, CButton)

BEGIN_MESSAGE_MAP(CSkinButtonEx, CHoverTrackButton)
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
    ON_WM_LBUTTONDOWN()
    ON_WM_SETCURSOR()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CSkinButtonEx::~CSkinButtonEx()
{
    // Still set only if OnDestroy has not already destroyed and cleared it.
    if (m_hCursor)
        DestroyCursor(m_hCursor);
}

void CSkinButtonEx::SwitchToOwnerDraw(CButton* button)
{
    // The type bits hold one value, not separate flags, so they are masked and compared as a
    // whole.
    DWORD style = button->GetStyle();
    if ((style & BS_TYPEMASK) != BS_OWNERDRAW)
        button->ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW, SWP_FRAMECHANGED);
}

void CSkinButtonEx::PreSubclassWindow()
{
    SwitchToOwnerDraw(this);
    CHoverTrackButton::PreSubclassWindow();
}

// Needs rows of at least 1, which SetBitmap checks, because the height is divided by it. A
// 92-pixel strip with 4 rows gives 23 pixels a row; a remainder is dropped.
void CSkinButtonEx::TakePicture(HBITMAP owned, COLORREF key, int rows)
{
    m_bitmap.DeleteObject();
    m_bitmap.Attach(owned);
    BITMAP bm{};
    m_bitmap.GetBitmap(&bm);
    m_nWidth = bm.bmWidth;
    m_crKey = key;
    m_nRows = rows;
    m_nRowHeight = bm.bmHeight / rows;
}

// With a window present, the button is resized to exactly one row of the strip. On a 0 return the
// bitmap still belongs to the caller.
int CSkinButtonEx::SetBitmap(HBITMAP bitmap, COLORREF key, int rows)
{
    if (!bitmap || rows < 1)
        return 0;
    TakePicture(bitmap, key, rows);
    if (m_hWnd) {
        SetWindowPos(nullptr, 0, 0, m_nWidth, m_nRowHeight, SWP_NOMOVE | SWP_NOZORDER);
        Invalidate();
    }
    return rows;
}

int CSkinButtonEx::SetBitmapResource(UINT id, COLORREF key, int rows)
{
    m_bitmap.DeleteObject();
    HBITMAP bitmap = LoadBitmapW(nullptr, MAKEINTRESOURCEW(static_cast<int>(id)));
    if (!bitmap)
        return 0;
    int result = SetBitmap(bitmap, key, rows);
    // SetBitmap refused the handle, so it is still ours to free.
    if (!result)
        DeleteObject(bitmap);
    return result;
}

void CSkinButtonEx::SetBkColor(COLORREF color)
{
    m_crBk = color;
    if (m_hWnd)
        Invalidate();
}

void CSkinButtonEx::SetToggle(int toggle)
{
    if (toggle == m_nToggle)
        return;
    // Stopping first restores the saved toggle, which the new value then replaces; in the other
    // order the restore would overwrite it.
    StopBlink();
    m_nToggle = toggle;
    if (m_hWnd)
        Invalidate();
}

// Without extended rows, a request to blink ends up stopping any blink instead.
void CSkinButtonEx::SetBlink(int on)
{
    if (on && m_bExtendedRows) {
        // Saved once: a second call must not save the flashing state.
        if (!m_nBlinkTimer) {
            m_nSavedToggle = m_nToggle;
            m_nBlinkTimer = SetTimer(kBlinkTimer, kBlinkPeriod);
        }
        return;
    }
    StopBlink();
}

void CSkinButtonEx::StopBlink()
{
    if (!m_nBlinkTimer)
        return;
    KillTimer(m_nBlinkTimer);
    m_nBlinkTimer = 0;
    m_nToggle = m_nSavedToggle;
    m_nSavedToggle = 0;
    if (m_hWnd)
        Invalidate();
}

// The value is kept for GetState, while BM_SETSTATE makes the control itself report ODS_SELECTED
// when it draws.
void CSkinButtonEx::SetState(int pushed)
{
    m_nPressedState = pushed;
    SendMessage(BM_SETSTATE, static_cast<WPARAM>(pushed));
}

// Can be called repeatedly: it does nothing before the window exists or once the tip does. The tip
// starts inactive until SetToolTipText gives it text.
void CSkinButtonEx::EnsureToolTip()
{
    if (m_tooltip.m_hWnd || !m_hWnd)
        return;
    if (m_tooltip.Create(this, 0)) {
        m_tooltip.Activate(FALSE);
        m_tooltip.SetMaxTipWidth(400);
    }
}

void CSkinButtonEx::SetToolTipText(const CString& text)
{
    EnsureToolTip();
    if (!m_tooltip.m_hWnd)
        return;
    if (m_tooltip.GetToolCount() == 0) {
        CRect client;
        GetClientRect(&client);
        m_tooltip.AddTool(this, text, &client, 1);
    }
    m_tooltip.UpdateTipText(text, this, 1);
    m_tooltip.Activate(TRUE);
}

BOOL CSkinButtonEx::PreTranslateMessage(MSG* msg)
{
    EnsureToolTip();
    if (m_tooltip.m_hWnd)
        m_tooltip.RelayEvent(msg);
    return CHoverTrackButton::PreTranslateMessage(msg);
}

// Disabled wins over every other state. With extended rows, a button that is on gives 3, 4 under
// the pointer and 5 while pressed; without them, toggle mode ignores the press.
int CSkinButtonEx::ChooseRow(UINT itemState) const
{
    bool disabled = (itemState & ODS_DISABLED) != 0, pressed = (itemState & ODS_SELECTED) != 0;
    if (disabled)
        return m_nRows - 1;
    if (!m_nToggleMode)
        return pressed ? 2 : m_bHover ? 1 : 0;
    if (!m_bExtendedRows)
        return m_nToggle ? (m_bHover ? 3 : 2) : (m_bHover ? 1 : 0);
    if (pressed)
        return m_nToggle ? 5 : 2;
    return m_nToggle ? (m_bHover ? 4 : 3) : (m_bHover ? 1 : 0);
}

void CSkinButtonEx::DrawPicture(CDC* dc, const CRect& item, int row)
{
    int w = item.Width(), h = item.Height();
    BITMAP bk{};
    if (m_bTransparent && m_pParentBk && m_pParentBk->GetBitmap(&bk) && bk.bmWidth > 0) {
        // The parent's background under the picture, as the parent shows it here.
        CRect inParent = item;
        // Parent coordinates are needed to find the matching background row: a button 12 pixels
        // down starts copying at row 12.
        MapWindowPoints(GetParent(), &inParent);
        CMemoryDC mem;
        CPictureDC background(dc, *m_pParentBk);
        if (mem.Create(dc, w, h, TRUE) && background.IsReady()) {
            // Repeats the background across the button: 30 pixels wide under a 70-pixel button, it
            // is copied at 0, 30 and 60.
            for (int x = 0; x < w; x += bk.bmWidth)
                mem.BitBlt(x, 0, bk.bmWidth, h, &background, 0, inParent.top, SRCCOPY);
            DrawStripRow(&mem, 0, 0, m_bitmap, m_nRows, row, m_crKey, w, h);
            dc->BitBlt(item.left, item.top, w, h, &mem, 0, 0, SRCCOPY);
        }
    } else if (m_bTransparent) {
        CMemoryDC mem;
        if (mem.Create(dc, w, h, FALSE)) {
            mem.FillSolidRect(0, 0, w, h, m_crBk);
            DrawStripRow(&mem, 0, 0, m_bitmap, m_nRows, row, m_crKey, w, h);
            dc->BitBlt(item.left, item.top, w, h, &mem, 0, 0, SRCCOPY);
        }
    } else {
        CPictureDC picture(dc, m_bitmap);
        if (picture.IsReady())
            dc->BitBlt(item.left, item.top, w, h, &picture, 0, row * m_nRowHeight, SRCCOPY);
    }
}

void CSkinButtonEx::DrawItem(LPDRAWITEMSTRUCT item)
{
    CDC* dc = CDC::FromHandle(item->hDC);
    CRect rc(item->rcItem);
    int row = ChooseRow(item->itemState);
    CRect textRect = rc;
    if (!m_nToggleMode && !(item->itemState & ODS_DISABLED) && (item->itemState & ODS_SELECTED))
        textRect.OffsetRect(1, 1);
    // A row beyond the strip is skipped, so pressing a button with a two-row strip (row 2) draws
    // no picture, only the text.
    if (m_bitmap.m_hObject && row >= 0 && row + 1 <= m_nRows)
        DrawPicture(dc, rc, row);
    CString text;
    GetWindowText(text);
    if (!m_bDrawText || text.IsEmpty())
        return;
    CDCSaver saved(dc);
    dc->SelectObject(GetFont());
    dc->SetTextColor(m_crText);
    dc->SetBkMode(TRANSPARENT);
    dc->DrawText(text, &textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void CSkinButtonEx::OnPointerArrived(UINT, CPoint)
{
    m_bHover = 1;
    Invalidate(TRUE);
}

void CSkinButtonEx::OnPointerLeft()
{
    m_bHover = 0;
    Invalidate();
}

BOOL CSkinButtonEx::OnEraseBkgnd(CDC* dc)
{
    // Reporting the background as erased avoids a flash before the picture is drawn.
    if (m_bitmap.m_hObject)
        return TRUE;
    return static_cast<BOOL>(Default());
}

void CSkinButtonEx::OnTimer(UINT_PTR id)
{
    if (id != kBlinkTimer) {
        Default();
        return;
    }
    // Flips only the shown state; GetToggle keeps returning the saved one.
    m_nToggle = !m_nToggle;
    Invalidate();
}

void CSkinButtonEx::OnLButtonDown(UINT flags, CPoint point)
{
    // Ends the blink before the default handling, so code reacting to the click finds the real
    // toggle value.
    StopBlink();
    Default();
}

BOOL CSkinButtonEx::OnSetCursor(CWnd* window, UINT hitTest, UINT message)
{
    if (m_hCursor) {
        ::SetCursor(m_hCursor);
        return TRUE;
    }
    return static_cast<BOOL>(Default());
}

void CSkinButtonEx::OnDestroy()
{
    if (m_nBlinkTimer) {
        KillTimer(m_nBlinkTimer);
        m_nBlinkTimer = 0;
    }
    Default();
    if (m_hCursor) {
        DestroyCursor(m_hCursor);
        // Cleared so that the destructor does not destroy the cursor a second time.
        m_hCursor = nullptr;
    }
}
