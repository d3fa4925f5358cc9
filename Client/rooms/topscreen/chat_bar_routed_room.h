// A room window whose lines all go to two chat bars and the horn bar (the
// top-screen and game-screen rooms) instead of a chat view: the bars, the
// chat line under them and the routing are kept here, and the room's line
// entry points are answered once. Gifts, cars and award summaries go to the
// upper bar; tips, lucky wins, rank banners and the auto-reply block to the
// lower. The window makes the bars and the chat line where its layout wants
// them and keeps only its own lines.
#pragma once

#include "chat_bar_input_owner.h"
#include "gift_notice_record.h"
#include "input_chat_edit.h"
#include "prop_result_json.h"
#include "room_chat_bar.h"
#include "room_chat_bar_routing.h"
#include "room_chat_host.h"

#include <memory>
#include <optional>
#include <vector>

template <class Room>
class CChatBarRoutedRoom : public Room {
public:
    void AddRoomChat(const RoomChatRecord* record) override { m_routing.AddRoomChat(record); }
    void AddChatMessage(const ChatMsgRecord* record, LPARAM value) override { m_routing.AddChatMessage(record, value); }
    void AddChatNotice(const ChatMsgRecord* record, LPARAM) override { m_routing.AddChatNotice(record); }
    void AddHornMessage(const BYTE* data, size_t size) override { m_routing.AddHornMessage(data, size); }
    int SendRoomData(const void* data, LONG length, LONG type) override
    {
        return m_routing.SendRoomData(data, length, type);
    }

    void ShowTempNotice(const PackageResult& result, const CString& senderName) override
    {
        m_upperChat.ShowAwardSummary(reinterpret_cast<const BYTE*>(&result), sizeof result, senderName);
    }
    void AddGiftLines(const GiftNotice& notice, int direct, LONG base) override
    {
        m_upperChat.AddGiftLines(notice, direct, base);
    }
    void AddChatGiftLine(const GiftNotice& notice) override { m_upperChat.AddGiftSummaryLine(notice); }
    void AddCarEntranceLine(const CarEntranceRecord& record) override { m_upperChat.AddCarEntranceLine(record); }
    void AddChatTipLine(const CString& text, const CString& relayText) override
    {
        if (m_lowerChat.Wnd())
            m_lowerChat.AddTipLine(text, relayText);
    }
    void AddLuckyWinLine(const CString& gift, LONG times10, LONG times50, LONG times500, LONG total) override
    {
        m_lowerChat.AddTimesTip(gift, times10, times50, times500, total);
    }
    void AddRelayTip(const CString& html) override { m_lowerChat.AddThanksTip(html); }
    void AddPlainTip(const CString& html) override { m_lowerChat.AddPlainTip(html); }
    // Rank changes show their line in the lower bar.
    bool HasRankLinePane() const override { return m_lowerChat.Wnd() != nullptr; }
    void AddRankLine(const RoomUserRecord& record, int kind) override { m_lowerChat.AddBannerLine(record, kind); }
    void BlockAutoReply(LONG userId) override { m_lowerChat.BlockAutoReply(userId); }
    void ShowChatFloatWnd(int show) override { m_lowerChat.ShowFloatWnd(show); }
    void ResetChatPanes() override
    {
        m_upperChat.ResetChat();
        m_lowerChat.ResetChat();
    }
    CChatToolBar* ChatTargetBar() override
    {
        CInputChatEdit* input = ChatInput();
        return input ? input->GetToolBar() : nullptr;
    }

    CRoomChatBar& UpperChat() { return m_upperChat; }
    CRoomChatBar& LowerChat() { return m_lowerChat; }
    // The chat line under the bars; null when it could not be made.
    CInputChatEdit* ChatInput() const
    {
        return m_pChatInput && m_pChatInput->GetSafeHwnd() ? m_pChatInput.get() : nullptr;
    }

protected:
    // Both bars under the room's chat host; the upper one with its golden
    // egg, the lower with its about-me button when asked.
    void MakeChatBars(UINT id, bool lowerAboutMe, DWORD lowerStyle)
    {
        const int partner = static_cast<int>(this->GetPartnerId());
        m_upperChat.EnableGoldenEgg();
        m_upperChat.Create(&m_barChatHost, id, partner, false, WS_CHILD | WS_VISIBLE);
        if (lowerAboutMe)
            m_lowerChat.EnableAboutMe();
        m_lowerChat.Create(&m_barChatHost, id, partner, true, lowerStyle);
    }
    // The chat line, sending through the lower bar; kept only once made.
    void MakeChatInput(std::unique_ptr<CInputChatEdit> input, DWORD style)
    {
        input->SetOwner(&m_inputOwner);
        if (input->Create(u"", style, CRect(), this, 0))
            m_pChatInput = std::move(input);
    }
    // The bars repainted and the chat line in the new skin.
    void ReskinChatBars()
    {
        m_upperChat.Repaint();
        m_lowerChat.Repaint();
        if (CInputChatEdit* input = ChatInput())
            input->ApplySkin();
    }
    // The upper bar's floating windows follow a move of the window from where
    // it last stood; the move's offset ({0, 0} the first time), none while the
    // window has no handle.
    std::optional<POINT> MoveChatBarsWithWindow()
    {
        if (!this->GetSafeHwnd())
            return std::nullopt;
        CRect now;
        this->GetWindowRect(&now);
        const POINT offset = m_barsWindowRect.IsRectEmpty()
                                 ? POINT{0, 0}
                                 : POINT{now.left - m_barsWindowRect.left, now.top - m_barsWindowRect.top};
        m_upperChat.MoveFloatWnd(now, m_barsWindowRect);
        m_barsWindowRect = now;
        return offset;
    }
    // Where the window stands once laid out, for the next move.
    void NoteWindowRect() { this->GetWindowRect(&m_barsWindowRect); }
    // A gift broadcast's record to both bars: the lower draws the line, the
    // upper its own form of it.
    void ShowBroadcastOnBars(const BYTE* gift, size_t size)
    {
        const std::vector<BYTE> whole = BroadcastLineRecord(gift, size);
        if (whole.empty())
            return;
        m_lowerChat.ShowBroadcastLine(0, whole.data());
        m_upperChat.ShowBroadcastLine(1, whole.data());
    }

    CRoomChatBar m_upperChat, m_lowerChat;
    std::unique_ptr<CInputChatEdit> m_pChatInput;

private:
    CRect m_barsWindowRect;
    CRoomChatHost m_barChatHost{*this};
    CChatBarInputOwner m_inputOwner{*this, m_upperChat, m_lowerChat};
    CRoomChatBarRouting m_routing{*this, m_upperChat, m_lowerChat};
};
