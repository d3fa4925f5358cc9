// What every room window's mic link answers alike over the room base,
// whichever mic machine's host interface it implements: the user bar's row
// and the connection's users, the system texts, the mic names, the
// private-mic video and seats, the auto-mic timer and the viewer.
#pragma once

#include "cstring.h"
#include "private_mic_seats.h"
#include "room_user_record.h"

#include <optional>

class CPlayerDlg;

template <class Host>
class CRoomMicServices : public Host {
public:
    explicit CRoomMicServices(CPlayerDlg& room) : m_room(room) {}

    void RefreshUser(const RoomUserRecord& user) override;
    std::optional<RoomUserRecord> FindUser(LONG userId) const override;
    void ShowSystemText(const CString& html) override;
    void ShowSystemText12(const CString& html) override;
    void ShowSystemMessage(const CString& html, int kind) override;
    CString GetMicName(int position) const override;
    void OnPrivateMicVideo(int op, LONG userId) override;
    LONG LastPrivateMicPosition() const override;
    void AutoOnMic(int on) override;
    void RestartAutoOffTimer() override;
    PrivateMicSeatLists& Seats() override;
    LONG ViewerId() const override;
    RoomUserRecord& ViewerRecord() override;
    void SetViewerOnMic(int onMic) override;

protected:
    CPlayerDlg& m_room;
};
