/*
 * Shows the room window's engine in a floating window and turns button clicks into requests to the
 * game room. RecalcLayout cuts the window region and places video, buttons and name by their
 * current sizes, so OnCreate calls it last. m_nViewMode holds the view last asked for, m_bShown
 * whether the bar counts as shown. Mouse moves reach HideIfInsideVideo through OnMouseMove or
 * PreTranslateMessage and end in OnReset. OnDestroy goes straight to the host bar's handler,
 * passing over the popup's, which would release the engine.
 */
#include "wnd_pop_game_av_bar.h"

#include "paths.h"
#include "game_screen_room.h"
#include "skin_manager.h"

IMPLEMENT_DYNAMIC(CWndPopGameAvBar, CWndPopupAVBar)

BEGIN_MESSAGE_MAP(CWndPopGameAvBar, CWndPopupAVBar)
    ON_WM_DESTROY()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_GAME_AV_BAR_RESET, OnReset)
END_MESSAGE_MAP()

namespace {

constexpr int kButtonColumn = 23; // the right band that only the top 50 pixels fill

void Frame(CDC* dc, const CRect& r, COLORREF color)
{
    dc->FillSolidRect(r.left, r.top, r.Width(), 1, color);
    dc->FillSolidRect(r.left, r.bottom - 1, r.Width(), 1, color);
    dc->FillSolidRect(r.left, r.top, 1, r.Height(), color);
    dc->FillSolidRect(r.right - 1, r.top, 1, r.Height(), color);
}

} // namespace

CWndPopGameAvBar::CWndPopGameAvBar() : CWndPopupAVBar(0) {}

CWndPopGameAvBar::~CWndPopGameAvBar()
{
    for (HBITMAP& bitmap : m_hButtons)
        if (bitmap)
            DeleteObject(bitmap);
    if (m_hBackground)
        DeleteObject(m_hBackground);
}

// Hands the bitmap back because the caller has to keep it: the destructor deletes the three in
// m_hButtons. The button is created with an empty rectangle, and RecalcLayout later moves it at
// whatever size it has by then.
HBITMAP CWndPopGameAvBar::LoadButton(CZWDlgBtn& button, const char16_t* picture, UINT id)
{
    HBITMAP bitmap = g_SkinManager.LoadBitmap(SkinPath(picture), kSkinKey);
    button.Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, id);
    button.SetBitmap(bitmap, kSkinKey, 4);
    return bitmap;
}

// No engine, function button or tip window of its own: the room window's
// engine comes through SetAVEngine.
int CWndPopGameAvBar::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    if (!m_hLogo)
        m_hLogo = g_SkinManager.LoadBitmap(GetAppPath() + u"Sorvane\\ChatBmp\\prichatlogo.bmp", kNoTint);
    if (!m_hBackground)
        m_hBackground = g_SkinManager.LoadBitmap(SkinPath(u"PopGameavbar_bk.bmp"), kSkinKey);
    m_nBackgroundMode = 9;
    CreateNameLabel(WS_CHILD | WS_VISIBLE | SS_NOTIFY);
    m_nameLabel.SetWindowPos(nullptr, 0, 0, 150, 18, SWP_NOMOVE | SWP_NOZORDER);
    m_nameLabel.SetBackground(m_hBackground, 3, 1, 0);
    m_nameLabel.SetTextColor(g_SkinManager.ItemTextColor);
    m_nameLabel.SetText(FitName(m_strUserName));
    SizeLabelToText();
    m_hButtons[0] = LoadButton(m_backButton, u"PopGameBackRoom.bmp", IDC_POPGAME_BACK);
    m_hButtons[1] = LoadButton(m_bigButton, u"PopGameavbar_btn_big.bmp", IDC_POPGAME_BIG);
    m_hButtons[2] = LoadButton(m_smallButton, u"PopGameavbar_btn_small.bmp", IDC_POPGAME_SMALL);
    for (CZWDflBtn* button : {&m_bigButton, &m_smallButton}) {
        button->m_bExtendedRows = 1;
        button->SetToggleMode(1);
    }
    m_bigButton.SetToggle(1);
    RecalcLayout();
    return 0;
}

// The right 27 pixels are the button column of 23 and a margin of 4; the lower 25 are the name
// strip. A 300 by 240 client area gives (4, 6, 273, 215).
void CWndPopGameAvBar::GetVideoRect(RECT* out)
{
    CRect rc;
    GetClientRect(&rc);
    *out = CRect(rc.left + 4, rc.top + 6, rc.right - 27, rc.bottom - 25);
}

// Joins the body without its right column to a full-width band 50 pixels high, so the window has
// no area below the buttons on the right. After SetWindowRgn the system owns body, which must not
// be deleted here; top stays ours and is freed.
void CWndPopGameAvBar::SetWindowRegion()
{
    CRect rc;
    GetClientRect(&rc);
    HRGN body = CreateRectRgn(rc.left, rc.top, rc.right - kButtonColumn, rc.bottom);
    HRGN top = CreateRectRgn(rc.left, rc.top, rc.right, rc.top + 50);
    CombineRgn(body, body, top, RGN_OR);
    DeleteObject(top);
    SetWindowRgn(body, TRUE);
}

void CWndPopGameAvBar::RecalcLayout()
{
    if (!GetSafeHwnd())
        return;
    SetWindowRegion();
    CRect video;
    GetVideoRect(&video);
    MoveVideoWindow(video);
    CRect rc;
    GetClientRect(&rc);
    int top = rc.top;
    // Stacks the buttons down from the top right corner, small first: if both are 22 high, the big
    // one starts at 22. Together they must fit in the 50 pixels the region keeps there, or the
    // rest is cut off.
    for (CZWDflBtn* button : {&m_smallButton, &m_bigButton}) {
        if (!button->GetSafeHwnd())
            continue;
        CRect r;
        button->GetWindowRect(&r);
        button->MoveWindow(rc.right - r.Width(), top, r.Width(), r.Height());
        top += r.Height();
    }
    const int strip = rc.bottom - kStrip;
    if (m_nameLabel.GetSafeHwnd()) {
        CRect label;
        m_nameLabel.GetWindowRect(&label);
        m_nameLabel.MoveWindow(rc.left + 25, strip + (kStrip - 16) / 2, label.Width(), 16);
    }
    if (m_backButton.GetSafeHwnd()) {
        CRect r;
        m_backButton.GetWindowRect(&r);
        m_backButton.MoveWindow(rc.right - 28 - r.Width(), strip + (kStrip - r.Height()) / 2, r.Width(), r.Height());
    }
}

void CWndPopGameAvBar::Paint(CDC* target)
{
    CClientDC windowDc(this);
    CDC* dc = target ? target : &windowDc;
    CRect rc;
    GetClientRect(&rc);
    dc->FillSolidRect(&rc, g_SkinManager.PanelColor);
    CRect body = rc;
    body.right -= kButtonColumn;
    if (m_hBackground)
        DrawBackground(dc, body);
    else
        Frame(dc, rc, g_SkinManager.GreyBorderColor);
    // With a user on show this area is left to the video window that RecalcLayout put there.
    if (m_dwUserId == 0) {
        CRect video;
        GetVideoRect(&video);
        dc->FillSolidRect(&video, 0xFFFFFF);
        DrawLogoCentred(dc, video);
    }
    ComputeBadge(m_pOwner && m_dwUserId ? m_pOwner->FindUser(static_cast<LONG>(m_dwUserId)) : nullptr);
    DrawBadge(dc, rc.bottom, kStrip);
}

void CWndPopGameAvBar::HideIfInsideVideo(CPoint point)
{
    if (!m_bShown)
        return;
    CRect video;
    GetVideoRect(&video);
    // In a 300 by 240 bar this leaves (34, 36, 243, 185). A video of 60 pixels or less in width or
    // height leaves no point inside, so the bar stays.
    video.DeflateRect(30, 30);
    if (video.PtInRect(point))
        SendMessage(WM_GAME_AV_BAR_RESET, 0, 0);
}

// Serves the empty bar only; with a user on show the moves over the picture go to the video
// window, and PreTranslateMessage picks them up.
void CWndPopGameAvBar::OnMouseMove(UINT flags, CPoint point)
{
    if (m_dwUserId == 0)
        HideIfInsideVideo(point);
    CWnd::OnMouseMove(flags, point);
}

BOOL CWndPopGameAvBar::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_MOUSEMOVE && m_pEngine && m_dwUserId) {
        CWnd* video = m_nMode == 1 ? m_pEngine->GetLocalVideoWnd() : m_pEngine->GetUserVideoWnd(m_dwUserId);
        if (video && video->GetSafeHwnd() && msg->hwnd == video->GetSafeHwnd()) {
            // The coordinates are signed 16-bit values relative to the video window; without the
            // casts a negative one would become a large positive number.
            POINT point{static_cast<short>(LOWORD(msg->lParam)), static_cast<short>(HIWORD(msg->lParam))};
            video->MapWindowPoints(this, &point, 1);
            HideIfInsideVideo(point);
        }
    }
    return CWndPopupAVBar::PreTranslateMessage(msg);
}

LRESULT CWndPopGameAvBar::OnReset(WPARAM, LPARAM)
{
    // With the flag cleared, further mouse moves do nothing until SetShownFlag sets it again.
    m_bShown = 0;
    ShowWindow(SW_HIDE);
    return 0;
}

void CWndPopGameAvBar::AskViewMode(int mode)
{
    if (auto* game = dynamic_cast<IGameScreenRoom*>(m_pOwner ? m_pOwner->RoomWindow() : nullptr)) {
        game->SetViewMode(mode);
        m_pOwner->RoomWindow()->Invalidate(FALSE);
    }
}

// Takes mode 0 to 1 and mode 2 back to 0, and does nothing in mode 1, so getting from small to big
// needs two clicks. The room is asked before m_nViewMode changes: during that call GetViewMode
// still returns the old mode.
void CWndPopGameAvBar::OnBig()
{
    if (m_nViewMode == 0) {
        AskViewMode(1);
        m_smallButton.SetToggle(0);
        m_bigButton.SetToggle(1);
        m_nViewMode = 1;
    } else if (m_nViewMode == 2) {
        AskViewMode(0);
        m_nViewMode = 0;
    }
}

// The mirror of OnBig: mode 1 goes to 0, 0 goes to 2, and 2 stays.
void CWndPopGameAvBar::OnSmall()
{
    if (m_nViewMode == 1) {
        AskViewMode(0);
        m_nViewMode = 0;
    } else if (m_nViewMode == 0) {
        AskViewMode(2);
        m_smallButton.SetToggle(1);
        m_bigButton.SetToggle(0);
        m_nViewMode = 2;
    }
}

BOOL CWndPopGameAvBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam)) {
    case IDC_POPGAME_BACK:
        if (auto* game = dynamic_cast<IGameScreenRoom*>(m_pOwner ? m_pOwner->RoomWindow() : nullptr))
            game->SwitchGameTab(0);
        return TRUE;
    case IDC_POPGAME_BIG: OnBig(); return TRUE;
    case IDC_POPGAME_SMALL: OnSmall(); return TRUE;
    default: return CWndPopupAVBar::OnCommand(wParam, lParam);
    }
}

// Stops whatever it shows, the own camera or a user's stream; the engine is
// the room window's, which takes it back (SetAVEngine(nullptr)) before it
// releases it.
void CWndPopGameAvBar::OnDestroy() { CWndHostAVBar::OnDestroy(); }
