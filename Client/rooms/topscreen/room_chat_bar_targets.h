// The chat relay's targets over a room window with two chat bars and a horn
// bar: the top-screen room's, and the game-screen room's, which routes its
// lines the same way.
#pragma once

#include "top_screen_chat_relay.h"

class CPlayerDlg;
class CRoomChatBar;

class CRoomChatBarTargets : public ITopScreenChatTargets {
public:
    CRoomChatBarTargets(CPlayerDlg& room, CRoomChatBar& upper, CRoomChatBar& lower)
        : m_room(room), m_upper(upper), m_lower(lower)
    {
    }

    // The size of the horn record or the data being sent, set by the call
    // that hands it over.
    size_t size = 0;

    bool Has(TopScreenTarget target) const override;
    bool IsViewer(LONG userId) const override;
    int HornOption() const override;
    bool ShowRoomChat(TopScreenTarget pane, const void* record) override;
    void ShowMsgRecord(TopScreenTarget target, const ChatMsgRecord& record) override;
    void ShowNotice(TopScreenTarget target, const void* notice) override;
    void ShowHorn(TopScreenTarget target, const void* horn) override;
    void AddGiftLine(const ChatMsgRecord& record, int value) override;
    void OnSiegeResult(const ChatMsgRecord& record, int value) override;
    void FlashIfInactive() override;
    int PaneSendRaw(const BYTE* data, int length, int type) override;
    int PaneSendChatText(const BYTE* data, int length, int type) override;
    int ConnectionSend(const BYTE* data, int length, int type) override;
    void EchoGift(const BYTE* data, int length) override;
    void EchoHorn(const BYTE* data, int type) override;

private:
    CRoomChatBar& Bar(TopScreenTarget pane) const { return pane == TopScreenTarget::Upper ? m_upper : m_lower; }
    CPlayerDlg& m_room;
    CRoomChatBar& m_upper;
    CRoomChatBar& m_lower;
};
