/*
 * Fills a popup with game names and paints them from memory. LoadGames rebuilds m_games from the
 * ini file, at creation and whenever it is called again, and OnPaint only reads that list, so a
 * reload has to end in a repaint. The focus decides how long the popup stays up.
 */
#include "wnd_pop_game_bar.h"

#include "dc_scopes.h"
#include "format_text.h"
#include "global_data.h"
#include "profile.h"
#include "skin_manager.h"

BEGIN_MESSAGE_MAP(CWndPopGameBar, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

BOOL CWndPopGameBar::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (!CWnd::CreateEx(0, nullptr, u"GAMEWnd", style, rect, parent, id))
        return FALSE;
    LoadGames();
    return TRUE;
}

void CWndPopGameBar::LoadGames()
{
    m_games.clear();
    const CString file =
        g_GlobalData.AppPath + CString(FormatText(u"Game\\Games%d.ini", g_GlobalData.GetPartnerId()));
    for (int i = 1;; ++i) {
        const CString section = FormatText(u"GAME_%d", i);
        WCHAR name[64] = {};
        ::GetPrivateProfileStringW(section, u"NAME", u"", name, 64, file);
        // The first section without a name ends the list, so GAME_3 is not reached when GAME_2 is
        // missing.
        if (!name[0])
            break;
        m_games.emplace_back(name);
    }
    if (m_hWnd)
        Invalidate();
}

void CWndPopGameBar::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    // OnEraseBkgnd erases nothing, so this fill must cover the whole client area.
    dc.FillSolidRect(&rc, m_crBk);
    dc.Draw3dRect(&rc, RGB(0x62, 0xC4, 0xF4), RGB(0x62, 0xC4, 0xF4));
    CDCSaver saved(&dc);
    dc.SelectObject(&g_SkinManager.NormalFont);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(g_SkinManager.ItemTextColor);
    CRect title(rc.left + 10, rc.top + 3, rc.right - 10, rc.top + 24);
    dc.DrawText(CString(u"游戏"), &title, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // Two games a row, 140 x 100 each.
    for (int i = 0; i < GetGameCount(); ++i) {
        // The game at i = 3 falls in column 1, row 1, so its cell starts at left + 140, top + 128.
        CRect cell(rc.left + 1 + (i % 2) * 139, rc.top + 28 + (i / 2) * 100, 0, 0);
        cell.right = cell.left + 139;
        cell.bottom = cell.top + 100;
        dc.DrawText(m_games[i], &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
}

void CWndPopGameBar::OnKillFocus(CWnd* next)
{
    CWnd::OnKillFocus(next);
    // Focus moving to a child of the popup keeps it open; a null window hides it at once.
    for (CWnd* w = next; w; w = w->GetParent())
        if (w == this)
            return;
    ShowWindow(SW_HIDE);
}
