// The game-screen room window as its mic machine sees it: the big-screen
// room's, except that seat 1 shows in host bar 1 on the room tab and in the
// popup on a game page, the fans-mic popups stand where this layout puts
// them, the private-mic list bar names the target and notices go to the
// lower chat pane.
#pragma once

#include "big_screen_mic_link.h"

class CGameScreenDlg;

class CGameScreenMicLink : public CBigScreenMicLink {
public:
    explicit CGameScreenMicLink(CGameScreenDlg& room);

    bool HasHostBar() const override;
    LONG HostBarUser() const override;
    void ShowOnHostBar(LONG userId, const CString& name, int mode) override;
    bool CreateFansPopup(int seat, POINT clientPoint) override;
    void AddMicNotice(int kind, LONG userId, const CString& html) override;
    // Seats 2 and 3 are this room's fans mics: only seat 1 is told in the
    // public seats' form.
    bool AnnouncesAsPublicSeat(LONG seat) const override { return seat == 1; }

private:
    CGameScreenDlg& m_game;
};
