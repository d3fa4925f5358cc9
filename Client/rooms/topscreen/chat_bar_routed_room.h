// A room window whose lines all go to two chat bars and the horn bar (the
// top-screen and game-screen rooms) instead of a chat view: the bars, the
// chat line under them and the room's lines over them (room_chat_bar_lines.h,
// or a window's own form of them) are kept here. The window makes the bars
// and the chat line where its layout wants them.
#pragma once

#include "chat_bar_input_owner.h"
#include "gift_notice_record.h"
#include "input_chat_edit.h"
#include "prop_result_json.h"
#include "room_chat_bar.h"
#include "room_chat_bar_lines.h"
#include "room_chat_host.h"

#include <memory>
#include <optional>
#include <vector>

template <class Room, class BarLines = CRoomChatBarLines>
class CChatBarRoutedRoom : public Room {
public:
    CRoomLines& Lines() override { return m_barLines; }
    int SendRoomData(const void* data, LONG length, LONG type) override
    {
        return m_barLines.SendRoomData(data, length, type);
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

    CRoomChatBar m_upperChat, m_lowerChat;
    std::unique_ptr<CInputChatEdit> m_pChatInput;

private:
    CRect m_barsWindowRect;
    CRoomChatHost m_barChatHost{*this};
    CChatBarInputOwner m_inputOwner{*this, m_upperChat, m_lowerChat};
    BarLines m_barLines{*this, m_upperChat, m_lowerChat, m_pChatInput};
};
