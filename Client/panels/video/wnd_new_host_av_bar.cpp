/*
 * Dresses the newer host bar and paints what surrounds its video. The kind of the room picks the
 * logo and the inset: OnCreate and ReloadSkin load the logo for it, and GetVideoRect reads the
 * kind afresh at each call. OnSize places the video, the delay indicator, the name and the
 * function button; Paint fills in the area around them and ends with the badge of the user on
 * show.
 */
#include "wnd_new_host_av_bar.h"

#include "paths.h"
#include "skin_manager.h"
#include "user_menu_model.h"
#include "video_bar_rules.h"

namespace {

constexpr COLORREF kLabelText = 0x0000FF;

// Right and bottom of a rectangle lie one past its last pixel, so those two strips start one pixel
// further in to stay inside r.
void Frame(CDC* dc, const CRect& r, COLORREF color)
{
    dc->FillSolidRect(r.left, r.top, r.Width(), 1, color);
    dc->FillSolidRect(r.left, r.bottom - 1, r.Width(), 1, color);
    dc->FillSolidRect(r.left, r.top, 1, r.Height(), color);
    dc->FillSolidRect(r.right - 1, r.top, 1, r.Height(), color);
}

} // namespace

bool CWndNewHostAVBar::InBigScreenRoom() const { return m_pOwner && IsBigScreenKind(m_pOwner->GetRoomKind()); }

CString CWndNewHostAVBar::LogoPath() const
{
    return GetAppPath() + (InBigScreenRoom() ? u"Sorvane\\ChatBmp\\Qzhost.bmp" : u"Sorvane\\ChatBmp\\Qzlogo.bmp");
}

// Deletes the bitmap it replaces, so that repeated skin changes do not pile up handles.
void CWndNewHostAVBar::ReloadLogo(const CString& path)
{
    if (m_hLogo)
        DeleteObject(m_hLogo);
    m_hLogo = g_SkinManager.LoadBitmap(path, kNoTint);
}

int CWndNewHostAVBar::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    ModifyStyle(0, WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    ReloadLogo(LogoPath());
    CreateNameLabel(WS_CHILD | WS_VISIBLE | SS_NOTIFY | SS_CENTER);
    m_nameLabel.SetBkColor(g_SkinManager.TintColor(0xF3E9D7));
    m_nameLabel.SetTextColor(g_SkinManager.TintColor(kLabelText));
    SizeLabelToText();
    CreateFuncButton(u"mini_func_btn.bmp");
    AttachDelayIndicator();
    RecalcLayout();
    return 0;
}

void CWndNewHostAVBar::ReloadSkin()
{
    ReloadLogo(LogoPath());
    m_nameLabel.SetBkColor(g_SkinManager.TintColor(0xF3E9D7));
    m_nameLabel.SetTextColor(g_SkinManager.TintColor(kLabelText));
    m_funcButton.SetBitmap(g_SkinManager.LoadBitmap(SkinPath(u"mini_func_btn.bmp"), kSkinKey), kSkinKey, 4);
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

// A 200 by 180 client area gives (5, 5, 195, 157), or (3, 3, 197, 157) in a big-screen room.
void CWndNewHostAVBar::GetVideoRect(RECT* out)
{
    CRect rc;
    GetClientRect(&rc);
    const int inset = InBigScreenRoom() ? 3 : 5;
    *out = CRect(rc.left + inset, rc.top + inset, rc.right - inset, rc.bottom - 23);
}

void CWndNewHostAVBar::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    CRect video;
    GetVideoRect(&video);
    MoveVideoWindow(video);
    CRect rc;
    GetClientRect(&rc);
    rc.DeflateRect(1, 1);
    // rc has lost one pixel on each side by now, so the strip begins 23 pixels above the client
    // bottom, just where GetVideoRect ends.
    const int strip = rc.bottom - 22;
    m_delay.SetRect(CRect(rc.left + 6, strip, rc.left + 26, rc.bottom - 3));
    if (m_nameLabel.GetSafeHwnd()) {
        CRect label;
        m_nameLabel.GetWindowRect(&label);
        // The 16 moves the centre 8 pixels to the right, as the delay indicator takes the left
        // end. At a client width of 200 rc.right is 199, the centre 107, and a 60-pixel label
        // starts at 77.
        m_nameLabel.MoveWindow((rc.right + 16) / 2 - label.Width() / 2, strip + (22 - 18) / 2, label.Width(), 18);
    }
    if (m_funcButton.GetSafeHwnd()) {
        CRect button;
        m_funcButton.GetWindowRect(&button);
        m_funcButton.MoveWindow(rc.right - 5 - button.Width(), strip + (22 - button.Height()) / 2, button.Width(),
                                button.Height());
    }
}

void CWndNewHostAVBar::Paint(CDC* target)
{
    CClientDC windowDc(this);
    CDC* dc = target ? target : &windowDc;
    CRect rc;
    GetClientRect(&rc);
    if (m_hBackground) {
        DrawBackground(dc, rc);
    } else {
        dc->FillSolidRect(&rc, m_crTheme);
        Frame(dc, rc, g_SkinManager.GreyBorderColor);
    }
    CRect inner;
    if (InBigScreenRoom()) {
        inner = CRect(rc.left + 2, rc.top + 2, rc.right - 2, rc.bottom - 22);
        dc->FillSolidRect(&inner, 0xFFFCF8);
    } else {
        GetVideoRect(&inner);
        dc->FillSolidRect(&inner, g_SkinManager.TintColor(0xFFFFFF));
        // Grown after the fill, so that the frame runs just outside the video rectangle and the
        // video window does not cover it.
        inner.InflateRect(1, 1);
    }
    DrawLogoCentred(dc, inner);
    Frame(dc, inner, g_SkinManager.TintColor(0xE7D1AE));
    m_delay.Draw(dc);
    const RoomUserRecord* shown = m_pOwner && m_dwUserId ? m_pOwner->FindUser(static_cast<LONG>(m_dwUserId)) : nullptr;
    ComputeBadge(shown);
    DrawBadge(dc, rc.bottom - 4); // event badges have no picture here
}

// The ranking pages belong to the room window; it learns whose from lParam.
BOOL CWndNewHostAVBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    // The base class still gets the command after the room window has handled it.
    if (m_pOwner && (id == AVBarMenuId::GiftRanking || id == AVBarMenuId::FansRanking))
        m_pOwner->RoomWindow()->SendMessage(WM_COMMAND, wParam, static_cast<LPARAM>(m_dwUserId));
    return CWndHostAVBar::OnCommand(wParam, lParam);
}
