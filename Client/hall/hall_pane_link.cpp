/*
 * Passes the hall panes' requests on to the main window. Only the room search adds work: it builds
 * a link from the global search address, the text and the current user's role word, then shows it
 * in the hall view.
 */
#include "hall_pane_link.h"

#include "global_data.h"
#include "main_frame_dlg.h"
#include "room_search_rule.h"

bool CHallPaneLink::IsHallReady() { return m_main.m_leftView.m_hWnd != nullptr; }

void CHallPaneLink::OnTreeItemAction(HTREEITEM item, DWORD_PTR data, const CString& text)
{
    m_main.OnTreeItemAction(item, data, text);
}

void CHallPaneLink::OpenCardGame(int index) { m_main.CardGames().OpenCardGame(index); }

void CHallPaneLink::OpenRoomSearch(const CString& text)
{
    const CString link =
        RoomSearchUrl(g_GlobalData.RoomSearchLink, text, static_cast<DWORD>(g_GlobalData.CurrentUser.roleWord));
    m_main.ShowHallPage(&m_main.m_hallView, u"", link, 2, 1);
}

void CHallPaneLink::ShowPageTitle(const CString& title) { m_main.SetTitleButtonText(title); }
