// The room window's own frame: the caption with its pin, sizing by the
// edges, the frame shown on hover while the panels are hidden, the keys it
// keeps from its children, and its skin and texts.
#include "player_dlg.h"

#include "dc_scopes.h"
#include "paths.h"
#include "global_data.h"
#include "room_frame_geometry.h"
#include "room_timers.h"
#include "skin_draw.h"
#include "skin_manager.h"
#include "ui_texts.h"
#include "chat_view.h"
#include "wnd_popup_av_bar.h"
#include "wnd_user_bar.h"

namespace {

// The m_frame flags steer most of this code. When embedded is set there is no pin, edge sizing or
// clipped region. Otherwise SetFrameVisible switches frameVisible and UpdateWindowRegion cuts the
// window to match, down to the video alone when the frame is hidden. Mouse moves arm hover
// tracking, hovering shows the frame, and leaving the window starts the kFrameHide timer. The pin
// toggles topMost, which also picks its picture and its tip.
LPCWSTR CursorFor(RoomFrameArea area)
{
    switch (RoomFrameCursorKind(area)) {
    case 1: return IDC_SIZEWE;
    case 2: return IDC_SIZENS;
    case 3: return IDC_SIZENESW;
    case 4: return IDC_SIZENWSE;
    }
    return IDC_ARROW;
}

// wParam is a virtual key in the down and up messages and a character code in WM_CHAR. Both are 13
// for Enter and 27 for Escape, so PreTranslateMessage can test them with one comparison.
bool IsKeyMessage(UINT message)
{
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR || message == WM_SYSKEYDOWN ||
           message == WM_SYSKEYUP;
}

} // namespace

int CPlayerDlg::GetClientArea(RECT* rect)
{
    // Embedded, the whole client rectangle is usable, as no caption or border is taken off.
    if (m_frame.embedded) {
        GetClientRect(rect);
        return 0;
    }
    return CDialogPopup::GetClientArea(rect);
}

int CPlayerDlg::GetInnerArea(RECT* rect)
{
    int r = GetClientArea(rect);
    // Negative amounts shrink the rectangle: embedded, 0,0,800,600 becomes 4,4,796,596. With its
    // own frame the window only gives up two pixels at the bottom.
    if (m_frame.embedded)
        InflateRect(rect, -4, -4);
    else
        rect->bottom -= 2;
    return r;
}

void CPlayerDlg::UpdateWindowRegion()
{
    if (m_frame.embedded) {
        // A null region removes any earlier clipping, so an embedded window is shown whole.
        SetWindowRgn(nullptr, TRUE);
    } else if (m_frame.frameVisible) {
        CDialogBase::UpdateWindowRegion();
    } else {
        CRect inner;
        GetInnerArea(&inner);
        RECT video = RoomVideoOnlyRect(inner);
        // After a successful SetWindowRgn the system owns the region, so it must not be deleted
        // here.
        SetWindowRgn(CreateRectRgn(video.left, video.top, video.right, video.bottom), TRUE);
    }
}

// Acts only on a real change, so repeated hover or mouse messages cost no new region or repaint.
void CPlayerDlg::SetFrameVisible(int show)
{
    if (show) {
        if (m_frame.frameVisible)
            return;
        m_frame.frameVisible = 1;
    } else {
        // A maximized window keeps its frame: hiding is refused, while showing is still allowed.
        if (IsZoomed() || !m_frame.frameVisible)
            return;
        m_frame.frameVisible = 0;
    }
    UpdateWindowRegion();
    Invalidate(TRUE);
}

// The pin is placed from the minimize button, so it follows that button when the caption is laid
// out anew. The return value is the pin's left edge.
int CPlayerDlg::GetMenuButtonRect(RECT* rect)
{
    RECT minimize;
    GetMinButtonRect(&minimize);
    *rect = RoomMenuButtonRect(minimize);
    return rect->left;
}

int CPlayerDlg::HitTestCaptionButton(int x, int y)
{
    // The pin is tested before the base's buttons and answers with code 4. Embedded there is no
    // pin, so the base decides alone.
    CRect pin;
    GetMenuButtonRect(&pin);
    if (!m_frame.embedded && pin.PtInRect(CPoint(x, y)))
        return 4;
    return CDialogPopup::HitTestCaptionButton(x, y);
}

// Nothing is drawn until OnSkinChanged has loaded the strip. The row depends on both the button's
// state and the pinned flag.
void CPlayerDlg::DrawMenuButton(HDC dc, int left, int top, int, int, int state)
{
    if (m_frame.menuButton && !m_frame.embedded)
        DrawStripRow(CDC::FromHandle(dc), left, top, m_frame.menuButton, 7, RoomMenuButtonRow(state, m_frame.topMost != 0), kSkinKey);
}

void CPlayerDlg::OnCaptionMenu(int, int)
{
    m_frame.topMost = !m_frame.topMost;
    // The zeros for position and size are ignored because of SWP_NOMOVE and SWP_NOSIZE; only the
    // stacking order changes.
    SetWindowPos(m_frame.topMost ? &wndTopMost : &wndNoTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // The tip follows the new state, so topMost has to be toggled first. OnLanguageChanged makes
    // the same choice and must stay in step.
    SetMenuTipText(GetUiText(u"TIPS", m_frame.topMost ? u"IDS_BUTTON_CANCELTOP" : u"IDS_BUTTON_DLGTOCLIENT"));
    Invalidate(FALSE);
}

void CPlayerDlg::DrawCaptionText(CDC* dc, int x, int y)
{
    HICON icon = g_SkinManager.m_hFrameIcon;
    if (!icon) {
        CDialogPopup::DrawCaptionText(dc, x, y);
        return;
    }
    const int iconSize = 16;
    // The icon is centred in the caption: at a caption height of 30 its top is (30 - 16) / 2 = 7.
    DrawIconEx(dc->m_hDC, GetLeftBorder(), (GetCaptionHeight() - iconSize) / 2, icon, iconSize, iconSize, 0, nullptr,
               DI_NORMAL);
    if (m_strTitle.IsEmpty())
        return;
    CDCSaver saved(dc);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(g_SkinManager.CaptionTextColor);
    dc->SelectObject(&m_captionFont);
    CRect title(GetLeftBorder() + iconSize + 5, 7, 700, 24);
    dc->DrawText(m_strTitle, &title, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (m_strCaptionText.IsEmpty())
        return;
    CRect measured = title;
    // DT_CALCRECT draws nothing and sets the right edge to the end of the title. It must run while
    // the caption font is still selected. A title ending at 129 puts the dash at 134 and the text
    // at 147.
    dc->DrawText(m_strTitle, &measured, DT_LEFT | DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
    dc->SelectObject(&g_SkinManager.NormalFont);
    CRect dash(measured.right + 5, 8, 700, 24), text(measured.right + 18, 8, 700, 24);
    dc->DrawText(u"-", &dash, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    dc->DrawText(m_strCaptionText, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
}

void CPlayerDlg::OnLanguageChanged()
{
    // Tips and caption belong to the window's own frame, so an embedded window skips them. The
    // general caption is set only while the room has no title of its own.
    if (!m_frame.embedded) {
        CString caption = GetUiText(u"STRINGS", u"IDS_ZW_PLAYER");
        if (!caption.IsEmpty() && m_strRoomTitle.IsEmpty())
            SetTitleText(caption);
        SetCloseTipText(GetUiText(u"STRINGS", u"IDS_BUTTON_CLOSE"));
        SetMinimizeTipText(GetUiText(u"STRINGS", u"IDS_BUTTON_MINSIZE"));
        SetMaximizeTipText(GetUiText(u"STRINGS", u"IDS_BUTTON_MAXSIZE"));
        SetRestoreTipText(GetUiText(u"STRINGS", u"IDS_BUTTON_RESTORE"));
        SetMenuTipText(GetUiText(u"TIPS", m_frame.topMost ? u"IDS_BUTTON_CANCELTOP" : u"IDS_BUTTON_DLGTOCLIENT"));
    }
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void CPlayerDlg::OnSkinChanged()
{
    if (!m_frame.embedded) {
        HBITMAP pin = g_SkinManager.LoadBitmap(GetAppPath() + u"Skins\\CorvixClient\\Main\\player_menu_btn.bmp",
                                               kSkinKey);
        // The old bitmap is released before the new handle replaces it, or it would leak. If
        // loading gives null, DrawMenuButton draws no pin.
        if (m_frame.menuButton)
            DeleteObject(m_frame.menuButton);
        m_frame.menuButton = pin;
    }
    if (m_pUserBar && m_pUserBar->GetSafeHwnd())
        m_pUserBar->ReloadSkin();
    if (m_pChatView && m_pChatView->GetSafeHwnd())
        m_pChatView->Invalidate(FALSE);
    for (CWndPopupAVBar* popup : m_micPopups.All())
        if (popup && popup->GetSafeHwnd())
            popup->ApplyThemeColor();
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void CPlayerDlg::OnLButtonDown(UINT flags, CPoint point)
{
    CRect client;
    GetClientRect(&client);
    const RoomFrameArea area = m_frame.embedded ? RoomFrameArea::None : HitTestRoomFrame(client, point);
    if (area != RoomFrameArea::None) {
        ::SetCursor(LoadCursorW(nullptr, CursorFor(area)));
        // SendMessage returns only once the command has been handled, so the base sees the click
        // after that.
        SendMessage(WM_SYSCOMMAND, RoomFrameSizeCommand(area), MAKELPARAM(point.x, point.y));
    }
    CDialogPopup::OnLButtonDown(flags, point);
}

void CPlayerDlg::OnMouseMove(UINT flags, CPoint point)
{
    CRect client;
    GetClientRect(&client);
    const RoomFrameArea area = m_frame.embedded ? RoomFrameArea::None : HitTestRoomFrame(client, point);
    if (area != RoomFrameArea::None) {
        ::SetCursor(LoadCursorW(nullptr, CursorFor(area)));
        // Remembers that the cursor was changed here, so the arrow is restored once on leaving the
        // edge and later moves don't override other cursors.
        m_frame.sizingCursor = 1;
    } else if (m_frame.sizingCursor) {
        m_frame.sizingCursor = 0;
        ::SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    }
    if (!m_frame.tracked && !m_frame.fullMode) {
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_HOVER | TME_LEAVE, GetSafeHwnd(), 10};
        // The flag is set only on success, so a failed request is tried again on the next move. It
        // stays set until OnMouseLeave.
        if (TrackMouseEvent(&track))
            m_frame.tracked = 1;
    }
    CDialogPopup::OnMouseMove(flags, point);
}

LRESULT CPlayerDlg::OnMouseHover(WPARAM, LPARAM)
{
    // Coming back before the hide timer fires cancels the pending hide.
    StopRoomTimer(room_timers::kFrameHide);
    if (!m_frame.fullMode)
        SetFrameVisible(1);
    m_frame.hover = 1;
    return 0;
}

LRESULT CPlayerDlg::OnMouseLeave(WPARAM, LPARAM)
{
    CPoint cursor;
    GetCursorPos(&cursor);
    CRect window;
    GetWindowRect(&window);
    // A leave message also comes when the pointer moves onto a child window, so the real cursor
    // position decides. A timer already running is not restarted, which would put off the hiding.
    if (!IsRoomTimerRunning(room_timers::kFrameHide) && !window.PtInRect(cursor))
        StartRoomTimer(room_timers::kFrameHide, room_timers::kFrameHideMs);
    m_frame.hover = 0;
    // Leaving ends the tracking, so the next move has to arm it again.
    m_frame.tracked = 0;
    return 0;
}

// Enter never reaches a child's default button and Escape never closes the
// room: Escape is handed to the child it was meant for, once. Only key
// messages are taken: other messages carry 13 or 27 in wParam for their
// own reasons (the room's notices of types 13 and 27 among them).
BOOL CPlayerDlg::PreTranslateMessage(MSG* msg)
{
    if (IsKeyMessage(msg->message) && msg->wParam == VK_ESCAPE) {
        if (msg->hwnd != GetSafeHwnd())
            ::SendMessage(msg->hwnd, msg->message, VK_ESCAPE, msg->lParam);
        // TRUE stops the normal dispatch; without it the child would get the key a second time.
        return TRUE;
    }
    if (IsKeyMessage(msg->message) && msg->wParam == VK_RETURN)
        return TRUE;
    // Moves over child windows don't reach OnMouseMove, but they pass through here, so a hidden
    // frame comes back over the video too.
    if (!m_frame.frameVisible && msg->message == WM_MOUSEMOVE) {
        CRect window;
        GetWindowRect(&window);
        CPoint cursor;
        GetCursorPos(&cursor);
        if (window.PtInRect(cursor))
            SetFrameVisible(1);
    }
    return CDialogPopup::PreTranslateMessage(msg);
}
