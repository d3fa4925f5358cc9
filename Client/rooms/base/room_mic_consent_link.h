// The room window as the private-mic consent dialog sees it: the asker's
// name and the mic request that answers.
#pragma once

#include "need_agree_room.h"

class CPlayerDlg;

class CRoomMicConsentLink : public INeedAgreeRoom {
public:
    explicit CRoomMicConsentLink(CPlayerDlg& room) : m_room(room) {}

    CWnd* RoomWindow() override;
    int GetUserInfo(LONG userId, WCHAR* name, DWORD* flags, LONG* word2) const override;
    void MicRequest(const MicRequestRecord& record) override;

private:
    CPlayerDlg& m_room;
};
