// A room window that draws its own caption bar across the top (every room
// layout does): the frame gives up its caption and title bar for it.
#pragma once

template <class Room>
class CCaptionBarRoom : public Room {
protected:
    CCaptionBarRoom()
    {
        this->m_nCaptionHeight = 0;
        this->m_nTitleBarHeight = 0;
    }
};
