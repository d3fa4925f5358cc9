// The one handler every received chat record passes through in the chat
// view and the chat bar: the viewer's filters, the checks on who sent it,
// the line of its kind, the automatic reply, and arrivals and departures.
#pragma once

#include "chat_sender.h"
#include "room_user_record.h"

#include <vector>

// The enter and leave lines, written elsewhere.
class IChatArrivalLines {
public:
    virtual ~IChatArrivalLines() = default;
    virtual void AddEnterLeaveLine(IChatPane& pane, const RoomUserRecord& user, int leaving, int fromUserList) = 0;
};

struct ChatDispatchResult {
    // Non-zero: the room window flashes while inactive.
    int result = 0;
    bool showPrivatePane = false;
};

// The low words of the chat message's wParam.
constexpr unsigned kChatRecordMessage = 0;
constexpr unsigned kUserEnteredMessage = 1;
constexpr unsigned kUserLeftMessage = 2;

class CChatDispatcher {
public:
    CChatDispatcher(const ChatProfile& profile, const ChatContext& context, ChatLineState& state,
                    const IChatPreferences& preferences, ChatPanes panes, CChatSender& sender);

    // Null while there is no room window.
    void SetRoomWindow(IChatRoomWindow* room);
    // The chat bar checks temporary notices against its stored room window
    // rather than its parent: set after SetRoomWindow, which sets both.
    void SetNoticeRoomWindow(IChatRoomWindow* room) { m_noticeRoom = room; }
    void SetArrivalLines(IChatArrivalLines* lines) { m_arrivals = lines; }

    // wParam low word 0: lParam is a QueuedChatRecord; 1: the arriving user's
    // RoomUserRecord with the user-list mark in the high word; 2: the
    // departing user's record.
    ChatDispatchResult OnChatMessage(unsigned wParam, const void* lParam);
    ChatDispatchResult OnChatRecord(const QueuedChatRecord& record);

    // A blocked user's automatic replies are not shown until he leaves.
    void BlockAutoReply(DWORD userId) { m_blocked.push_back(userId); }
    void UnblockAutoReply(DWORD userId);
    bool IsBlocked(DWORD userId) const;

private:
    ChatDispatchResult SayLine(const QueuedChatRecord& record);
    ChatDispatchResult ManagerChange(const QueuedChatRecord& record);
    ChatDispatchResult TempNotice(const QueuedChatRecord& record);
    ChatDispatchResult MicCommand(const QueuedChatRecord& record);
    ChatDispatchResult CardGameCommand(const QueuedChatRecord& record);
    ChatDispatchResult GiftShow(const QueuedChatRecord& record);
    void SendAutoReply(DWORD senderId, ChatDispatchResult& result);
    ChatDispatchResult Finish(ChatDispatchResult result) const;

    const ChatProfile& m_profile;
    const ChatContext& m_context;
    const IChatPreferences& m_preferences;
    ChatPanes m_panes;
    CChatSender& m_sender;
    IChatRoomWindow* m_room = nullptr;
    IChatRoomWindow* m_noticeRoom = nullptr;
    IChatArrivalLines* m_arrivals = nullptr;
    CSayLineBuilder m_say;
    CNoticeLineBuilder m_notice;
    CTempNoticeBuilder m_tempNotice;
    std::vector<DWORD> m_blocked;
};
