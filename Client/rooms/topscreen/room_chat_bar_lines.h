// The lines of a room window with two chat bars and a horn bar instead of a
// chat view (the top-screen and game-screen rooms): records, notices, horns
// and sends go through the bars' routing; gifts, cars and award summaries to
// the upper bar; tips, lucky wins, rank banners and the auto-reply block to
// the lower. The chat target is the chat line's tool bar.
#pragma once

#include "room_chat_bar_routing.h"
#include "room_lines.h"

#include <memory>

class CInputChatEdit;

class CRoomChatBarLines : public CRoomLines {
public:
    CRoomChatBarLines(CPlayerDlg& room, CRoomChatBar& upper, CRoomChatBar& lower,
                      const std::unique_ptr<CInputChatEdit>& input)
        : CRoomLines(room), m_upper(upper), m_lower(lower), m_input(input), m_routing(room, upper, lower)
    {
    }

    void AddRoomChat(const RoomChatRecord* record) override { m_routing.AddRoomChat(record); }
    void AddChatMessage(const ChatMsgRecord* record, LPARAM value) override { m_routing.AddChatMessage(record, value); }
    void AddChatNotice(const ChatMsgRecord* record, LPARAM) override { m_routing.AddChatNotice(record); }
    void AddHornMessage(const BYTE* data, size_t size) override { m_routing.AddHornMessage(data, size); }
    int SendRoomData(const void* data, LONG length, LONG type) { return m_routing.SendRoomData(data, length, type); }

    void ShowTempNotice(const PackageResult& result, const CString& senderName) override;
    void AddGiftLines(const GiftNotice& notice, int direct, LONG base) override;
    void AddChatGiftLine(const GiftNotice& notice) override;
    void AddCarEntranceLine(const CarEntranceRecord& record) override;
    void AddChatTipLine(const CString& text, const CString& relayText) override;
    void AddLuckyWinLine(const CString& gift, LONG times10, LONG times50, LONG times500, LONG total) override;
    void AddRelayTip(const CString& html) override;
    void AddPlainTip(const CString& html) override;
    // The lower bar draws the broadcast's line, the upper its own form of it.
    void ShowBroadcastRecord(const BYTE* gift, size_t size) override;
    bool HasRankLinePane() const override;
    void AddRankLine(const RoomUserRecord& record, int kind) override;
    void BlockAutoReply(LONG userId) override;
    void ShowChatFloatWnd(int show) override;
    void ResetChatPanes() override;
    CChatToolBar* ChatTargetBar() override;

protected:
    CRoomChatBar& m_upper;
    CRoomChatBar& m_lower;

private:
    const std::unique_ptr<CInputChatEdit>& m_input;
    CRoomChatBarRouting m_routing;
};
