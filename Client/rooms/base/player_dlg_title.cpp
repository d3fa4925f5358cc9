// The room's title and the window's system commands.
#include "player_dlg.h"

#include "global_data.h"
#include "room_host.h"
#include "room_title_rules.h"

#include <mutex>

void CPlayerDlg::SetRoomTitle(const char16_t* name, LONG roomId)
{
    m_strRoomTitle = FormatRoomTitle(name, roomId);
    m_strCaptionText = m_strRoomTitle;
    OnRoomTitleChanged();
    if (!m_strRoomTitle.IsEmpty()) {
        std::lock_guard<CCriticalSection> lock(g_GlobalData.GetFavouriteRoomLock());
        // Cleared first, so a room that is not among the favourites loses the mark of the one
        // before. The list is read under its lock.
        m_nFavouriteMark = 0;
        for (const FavouriteRoom& room : g_GlobalData.FavouriteRooms)
            if (room.roomId == m_connection.GetRoomId())
                m_nFavouriteMark = 2;
    }
    // An embedded room has no caption of its own, so the title goes to the host's status text.
    if (m_frame.embedded) {
        if (GetSafeHwnd() && GetParent())
            GetRoomHost().SetStatusText(m_strCaptionText, 1);
    } else if (GetSafeHwnd()) {
        CRect band;
        GetClientRect(&band);
        band.bottom = band.top + GetCaptionHeight();
        // Only the caption strip is repainted, without its right 180 pixels: a client width of 800
        // gives a band from 0 to 620.
        band.right -= 180;
        InvalidateRect(&band, TRUE);
    }
}

void CPlayerDlg::OnSysCommand(UINT id, LPARAM lParam)
{
    if (m_frame.embedded) {
        CDialogBase::OnSysCommand(id, lParam);
        return;
    }
    // Windows uses the low four bits of the command internally, so they are masked off before
    // comparing.
    switch (id & 0xFFF0) {
    case SC_CLOSE:
        if (!GetRoomHost().MainWindow())
            return;
        // Closing hides the window, leaves the room and brings the host back. It returns before
        // the default handling, which would send the window a close of its own.
        ShowWindow(SW_HIDE);
        m_visit.CloseRoom();
        GetRoomHost().RestoreWindow();
        return;
    case SC_MINIMIZE: Lines().ShowChatFloatWnd(SW_HIDE); break;
    case SC_RESTORE:
    case SC_MAXIMIZE: Lines().ShowChatFloatWnd(SW_SHOW); break;
    }
    CDialogBase::OnSysCommand(id, lParam);
}
