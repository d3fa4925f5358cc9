/*
 * Lays out and paints a host bar whose video fills the client area above a bottom strip holding
 * the delay indicator, the name and two buttons. Creation and skin reload load the strip and
 * button pictures and then pass them to the label and the game button. Commands other than the
 * game button's go on to the base bar.
 */
#include "wnd_game_av_bar.h"

#include "paths.h"
#include "game_screen_room.h"
#include "skin_draw.h"
#include "skin_manager.h"

IMPLEMENT_DYNAMIC(CWndGameAvBar, CWndHostAVBar)

namespace {

constexpr COLORREF kLabelText = 0x0000FF;

} // namespace

CWndGameAvBar::~CWndGameAvBar() { FreePictures(); }

void CWndGameAvBar::FreePictures()
{
    if (m_hStrip)
        DeleteObject(m_hStrip);
    if (m_hGameButton)
        DeleteObject(m_hGameButton);
    // Clearing both handles lets LoadPictures and the destructor call this in turn without
    // deleting a bitmap twice.
    m_hStrip = m_hGameButton = nullptr;
}

void CWndGameAvBar::LoadPictures()
{
    FreePictures();
    m_hStrip = g_SkinManager.LoadBitmap(SkinPath(u"Gameavbar_bottom.bmp"), kSkinKey);
    m_hGameButton = g_SkinManager.LoadBitmap(SkinPath(u"GameAvbar_btn_game.bmp"), kSkinKey);
}

int CWndGameAvBar::OnCreate(LPCREATESTRUCT cs)
{
    // Goes straight to CWnd, because the label, function button and indicator are made below with
    // this bar's own styles and pictures.
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    ModifyStyle(0, WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    ReloadLogo(GetAppPath() + u"Sorvane\\ChatBmp\\Qzhost.bmp");
    LoadPictures();
    CreateNameLabel(WS_CHILD | WS_VISIBLE | SS_NOTIFY);
    m_nameLabel.SetBackground(m_hStrip, 1, 0, 5);
    m_nameLabel.SetTextColor(g_SkinManager.TintColor(kLabelText));
    SizeLabelToText();
    CreateFuncButton(u"mini_func_new_btn.bmp");
    AttachDelayIndicator();
    m_gameButton.Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, IDC_AVBAR_GAME);
    m_gameButton.SetBitmap(m_hGameButton, kSkinKey, 4);
    RecalcLayout();
    return 0;
}

void CWndGameAvBar::SetBackground(HBITMAP bitmap, int mode, int offsetFlag)
{
    // The name label is not given this picture; its background is the strip.
    StoreBackground(bitmap, mode, offsetFlag);
}

void CWndGameAvBar::ReloadSkin()
{
    CWndNewHostAVBar::ReloadSkin();
    LoadPictures();
    // LoadPictures has deleted the old bitmaps, so the button and the label need the new handles.
    m_gameButton.SetBitmap(m_hGameButton, kSkinKey, 4);
    ReloadLogo(GetAppPath() + u"Sorvane\\ChatBmp\\Qzhost.bmp");
    m_nameLabel.SetBackground(m_hStrip, 1, 0, 5);
    m_nameLabel.SetTextColor(g_SkinManager.TintColor(kLabelText));
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void CWndGameAvBar::GetVideoRect(RECT* out)
{
    CRect rc;
    GetClientRect(&rc);
    // Stops 2 pixels above the painted strip: in a client area 200 high the video ends at 169 and
    // the strip starts at 171.
    rc.bottom -= 31;
    *out = rc;
}

void CWndGameAvBar::RecalcLayout()
{
    if (!GetSafeHwnd())
        return;
    CRect video;
    GetVideoRect(&video);
    MoveVideoWindow(video);
    CRect rc;
    GetClientRect(&rc);
    rc.DeflateRect(1, 1);
    const int top = rc.bottom - kStrip;
    const CRect delay(rc.left + 6, top, rc.left + 26, rc.bottom - 3);
    m_delay.SetRect(delay);
    if (m_nameLabel.GetSafeHwnd()) {
        CRect label;
        m_nameLabel.GetClientRect(&label);
        m_nameLabel.MoveWindow(delay.right + 27, top + (kStrip - 16) / 2, label.Width(), 16);
    }
    int buttonsRight = rc.right - 5;
    // Places the buttons from right to left, 3 pixels apart; one without a window takes no room.
    // In a bar 300 wide, a function button 30 wide spans 264 to 294 and the game button ends at
    // 261.
    for (CWnd* button : {static_cast<CWnd*>(&m_funcButton), static_cast<CWnd*>(&m_gameButton)}) {
        if (!button->GetSafeHwnd())
            continue;
        CRect r;
        button->GetWindowRect(&r);
        button->MoveWindow(buttonsRight - r.Width(), top + (kStrip - r.Height()) / 2, r.Width(), r.Height());
        buttonsRight -= r.Width() + 3;
    }
}

void CWndGameAvBar::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    RecalcLayout();
}

void CWndGameAvBar::Paint(CDC* target)
{
    CClientDC windowDc(this);
    CDC* dc = target ? target : &windowDc;
    CRect rc;
    GetClientRect(&rc);
    dc->FillSolidRect(&rc, 0xFFFCF8);
    DrawLogoCentred(dc, rc);
    if (m_hStrip)
        DrawTiledRow(dc, rc.left, rc.bottom - kStrip, rc.right, rc.bottom, m_hStrip, 1, 0, nullptr);
    m_delay.Draw(dc);
    // Worked out on each paint, so the badge follows the user's current record. DrawBadge reads
    // the result and must come after it.
    ComputeBadge(m_pOwner && m_dwUserId ? m_pOwner->FindUser(static_cast<LONG>(m_dwUserId)) : nullptr);
    DrawBadge(dc, rc.bottom, kStrip);
}

BOOL CWndGameAvBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == IDC_AVBAR_GAME) {
        // Without an owner, or in a room window of another kind, the cast gives null and the click
        // does nothing, yet it counts as handled.
        if (auto* game = dynamic_cast<IGameScreenRoom*>(m_pOwner ? m_pOwner->RoomWindow() : nullptr))
            game->SwitchGameTab(1);
        return TRUE;
    }
    return CWndNewHostAVBar::OnCommand(wParam, lParam);
}
