// The horn bars' host on the program's global data, skin and sound, and the
// room window that owns the bar (none in a test window).
#pragma once

#include "chat_sound_player.h"
#include "horn_bar_host.h"
#include "horn_bar_room.h"

class CHornBarGlobalHost : public IHornBarHost {
public:
    void SetRoom(IHornBarRoom* room) { m_room = room; }
    IHornBarRoom* Room() const { return m_room; }

    CString AppPath() const override;
    COLORREF PanelColor() const override;
    CString FacePath(const CString& code) const override;
    bool NoGame() const override;
    bool HornSoundOn() const override;
    void PlaySound(const CString& path) override { m_sound.PlayAsync(path); }
    std::vector<CString> OutsideLinks() const override;
    CString CommunityName() const override;
    CString SiegeTimeText(long long seconds) const override;
    bool HasRoomWindow() const override { return m_room != nullptr; }
    DWORD CurrentRoomId() const override { return m_room ? m_room->GetHornRoomId() : 0; }
    bool PropPicture(DWORD propId, CString& picture) const override
    {
        return m_room && m_room->GetHornPropPicture(propId, picture);
    }
    void ShowGift(const BYTE (&record)[68]) override
    {
        if (m_room)
            m_room->ShowHornGift(record);
    }
    void ShowSystemText(const CString& text) override
    {
        if (m_room)
            m_room->ShowHornSystemText(text);
    }
    bool IsCurrentUserId(DWORD userId) const override;

    // The room's partner is the second partner site (Rv).
    bool IsRvRoom() const;

private:
    IHornBarRoom* m_room = nullptr;
    CChatSoundPlayer m_sound;
};
