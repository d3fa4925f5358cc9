/*
 * Answers the room window's requests by passing them to the main window, its recent-rooms page or
 * its hall client.
 */
#include "main_frame_room_host.h"

#include "carrow.h"
#include "main_frame_dlg.h"

CWnd* CMainFrameRoomHost::MainWindow() { return m_main.GetSafeHwnd() ? &m_main : nullptr; }

void CMainFrameRoomHost::ShowRecentRooms()
{
    if (m_main.m_leftView.GetSafeHwnd())
        m_main.m_leftView.UpdateRecentPage();
}

DWORD CMainFrameRoomHost::GetLinkServerIp(LONG roomId, DWORD addressTried)
{
    return m_main.GetLinkServerIp(static_cast<DWORD>(roomId), addressTried);
}

// True means only that the query was handed to the hall client; without a client nothing is sent.
bool CMainFrameRoomHost::QueryRoomServer(LONG roomId, DWORD addressTried)
{
    CCarrow* hall = m_main.GetHallClient();
    if (!hall)
        return false;
    hall->QueryRoomServer(static_cast<WPARAM>(roomId), static_cast<LPARAM>(addressTried));
    return true;
}
