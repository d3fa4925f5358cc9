// The top-screen room window as its mic machine sees it: the shared link,
// with the mic queue bar naming a change's target and the lower chat pane
// taking the lines.
#pragma once

#include "room_mic_link.h"

class CTopScreenDlg;

class CTopScreenMicLink : public CRoomMicLink {
public:
    explicit CTopScreenMicLink(CTopScreenDlg& room);

    std::optional<RoomUserRecord> ApplyToUserBar(const MicRequestRecord& change) override;
    bool HasChatView() const override;
    void AddPrivateMicNotice(LONG userId, const CString& html) override;
    void UpdateOwnMicButtons(LONG userId, int state) override;

private:
    CTopScreenDlg& m_window;
};
