// The room window as its horn bars and marquee see it: the room's number and
// partner, the props' pictures, the gift-show horns, the horn dialog and the
// room's clock as the bar last read it.
#pragma once

#include "horn_bar_room.h"

class CPlayerDlg;

class CRoomHornBarLink : public IHornBarRoom {
public:
    explicit CRoomHornBarLink(CPlayerDlg& room) : m_room(room) {}

    DWORD GetHornRoomId() const override;
    LONG GetHornRoomPartner() const override;
    bool GetHornPropPicture(DWORD propId, CString& picture) const override;
    // A gift-show horn carries the gift's fixed part: shown as a gift of the room.
    void ShowHornGift(const BYTE (&record)[68]) override;
    void ShowHornSystemText(const CString& text) override;
    LONG GetHornMicUserId() const override;
    void OpenHornDialog(bool newStyle) override;
    void SetHornClockTime(long long time) override { m_clockTime = time; }
    bool IsHornRoomSoundOff() const override;
    void ShowHornRoomMenu(CWnd* bar) override;
    long long ClockTime() const { return m_clockTime; }

private:
    CPlayerDlg& m_room;
    long long m_clockTime = 0;
};
