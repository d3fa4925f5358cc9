// The private-mic popups a room window has open, in opening order, each on
// a tile of its own beside the room. The window makes, connects and places
// them; this set owns them and knows their tiles.
#pragma once

#include "wintypes.h"

#include <map>
#include <vector>

class CWndPopupAVBar;

class CRoomMicPopups {
public:
    const std::vector<CWndPopupAVBar*>& All() const { return m_popups; }
    bool IsOpenFor(LONG userId) const;
    // The lowest tile no open popup is on.
    int FreeTile() const;
    int TileOf(CWndPopupAVBar* popup) const;
    void Add(CWndPopupAVBar* popup, int tile);
    // The popup showing the user goes; false when none did.
    bool Close(LONG userId);
    void CloseAll();

private:
    std::vector<CWndPopupAVBar*> m_popups; // owned
    std::map<CWndPopupAVBar*, int> m_tiles;
};
