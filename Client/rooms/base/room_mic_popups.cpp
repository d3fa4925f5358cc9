/*
 * Keeps the open popups in two containers: a vector that owns them and holds their opening order,
 * and a map from popup to tile. Add fills both, and Close and CloseAll empty both, destroy the
 * window and delete the object, so a pointer taken from the set ends with either call.
 */
#include "room_mic_popups.h"

#include "private_mic_seats.h"
#include "wnd_popup_av_bar.h"

#include <algorithm>
#include <list>

bool CRoomMicPopups::IsOpenFor(LONG userId) const
{
    return std::any_of(m_popups.begin(), m_popups.end(),
                       [userId](CWndPopupAVBar* p) { return p->GetUserId() == static_cast<DWORD>(userId); });
}

// A tile stays taken until its popup is closed here, whether or not the popup still has a window.
int CRoomMicPopups::FreeTile() const
{
    std::list<int> taken;
    for (const auto& [other, index] : m_tiles)
        taken.push_back(index);
    return FreeTileIndex(taken);
}

// A popup that was never added answers 0.
int CRoomMicPopups::TileOf(CWndPopupAVBar* popup) const
{
    auto tile = m_tiles.find(popup);
    return tile == m_tiles.end() ? 0 : tile->second;
}

void CRoomMicPopups::Add(CWndPopupAVBar* popup, int tile)
{
    m_tiles[popup] = tile;
    m_popups.push_back(popup);
}

bool CRoomMicPopups::Close(LONG userId)
{
    auto it = std::find_if(m_popups.begin(), m_popups.end(),
                           [userId](CWndPopupAVBar* p) { return p->GetUserId() == static_cast<DWORD>(userId); });
    if (it == m_popups.end())
        return false;
    CWndPopupAVBar* popup = *it;
    // Off the list before its window goes, so a lookup made during the teardown no longer finds
    // it.
    m_popups.erase(it);
    popup->SetPendingUser(static_cast<DWORD>(userId), CString(), 0);
    m_tiles.erase(popup);
    if (popup->GetSafeHwnd())
        popup->DestroyWindow();
    delete popup;
    return true;
}

void CRoomMicPopups::CloseAll()
{
    for (CWndPopupAVBar* popup : m_popups) {
        if (popup->GetSafeHwnd())
            popup->DestroyWindow();
        delete popup;
    }
    m_popups.clear();
    m_tiles.clear();
}
