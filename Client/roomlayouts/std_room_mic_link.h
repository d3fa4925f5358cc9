// The standard room window as its mic machine sees it: the shared link, with
// the user bar naming a change's target and the chat view taking the lines
// and the mic button.
#pragma once

#include "room_mic_link.h"

class CStdRoomDlg;

class CStdRoomMicLink : public CRoomMicLink {
public:
    explicit CStdRoomMicLink(CStdRoomDlg& room);

    std::optional<RoomUserRecord> ApplyToUserBar(const MicRequestRecord& change) override;
    bool HasChatView() const override;
    void AddPrivateMicNotice(LONG userId, const CString& html) override;
    void UpdateOwnMicButtons(LONG userId, int state) override;

private:
    CStdRoomDlg& m_window;
};
