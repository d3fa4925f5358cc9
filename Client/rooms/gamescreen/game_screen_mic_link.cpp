#include "game_screen_mic_link.h"

#include "chat_msg_record.h"
#include "game_screen_dlg.h"

CGameScreenMicLink::CGameScreenMicLink(CGameScreenDlg& room) : CBigScreenMicLink(room), m_game(room) {}

namespace {
// Seat 1's place in use: the popup while a game page shows, else host bar 1.
CWndHostAVBar* SeatOnePlace(const CGameScreenDlg& room)
{
    if (room.RoomPanelsHidden())
        return room.GetPopupVideo();
    return room.GetGameHostBar();
}
} // namespace

bool CGameScreenMicLink::HasHostBar() const { return SeatOnePlace(m_game) != nullptr; }

LONG CGameScreenMicLink::HostBarUser() const
{
    const CWndHostAVBar* bar = SeatOnePlace(m_game);
    return bar ? static_cast<LONG>(bar->GetUserId()) : 0;
}

// A leave stops whichever of the two places shows the user; a take goes to
// the place in use.
void CGameScreenMicLink::ShowOnHostBar(LONG userId, const CString& name, int mode)
{
    if (mode == 0) {
        for (CWndHostAVBar* bar : {static_cast<CWndHostAVBar*>(m_game.GetGameHostBar()),
                                   static_cast<CWndHostAVBar*>(m_game.GetPopupVideo())})
            if (bar && bar->GetUserId() != 0 && (userId == 0 || bar->GetUserId() == static_cast<DWORD>(userId)))
                bar->SetPendingUser(bar->GetUserId(), CString(), 0);
        return;
    }
    if (CWndHostAVBar* bar = SeatOnePlace(m_game)) {
        bar->SetPendingUser(static_cast<DWORD>(userId), name, mode);
        if (mode == 1)
            bar->SetAudioEnabled(TRUE);
    }
}

// The popups stand 67 below the client top, mic 1 by the left column and
// mic 2 by the right one.
bool CGameScreenMicLink::CreateFansPopup(int seat, POINT)
{
    CRect client, content;
    m_game.GetClientRect(&client);
    m_game.GetInnerArea(&content);
    return CBigScreenMicLink::CreateFansPopup(seat, GameScreenFansPopupPos(client, content, seat - 1));
}

void CGameScreenMicLink::AddMicNotice(int kind, LONG userId, const CString& html)
{
    const ChatMsgRecord record = MakeChatMsgRecord(kind, static_cast<DWORD>(userId), html);
    m_game.m_lowerChat.AddMsgRecord(record);
}
