// The send path of the chat view and the chat bar: the checks a line must
// pass, its packing into a chat record, the hand-over to the room connection
// and the local echo. Each rule says what the window does afterwards.
#pragma once

#include "chat_context.h"
#include "chat_line_state.h"
#include "chat_pane.h"
#include "chat_preferences.h"
#include "chat_profile.h"
#include "chat_records.h"
#include "chat_room_window.h"
#include "notice_line_builder.h"
#include "say_line_builder.h"
#include "temp_notice_builder.h"

// The panes lines go into; the chat bar names its one pane twice.
struct ChatPanes {
    IChatPane* publicPane = nullptr;
    IChatPane* privatePane = nullptr;
};

// The chat tool bar's addressee.
struct ChatTarget {
    CString name;
    DWORD id = 0;
    bool whisper = false;
};

struct ChatSendOutcome {
    bool sent = false;            // the record left through the room connection
    bool emptyInput = false;      // the input box is emptied
    bool showPrivatePane = false; // a hidden private pane is opened
};

constexpr int kChatKindSay = 0;
constexpr int kChatKindTempNotice = 266;

class CChatSender {
public:
    CChatSender(const ChatProfile& profile, const ChatContext& context, ChatLineState& state,
                const IChatPreferences& preferences, ChatPanes panes);

    // Null while the view has no room window.
    void SetRoomWindow(IChatRoomWindow* room) { m_room = room; }
    // Set when entering the room succeeded, cleared when it failed.
    void SetInRoom(bool inRoom) { m_inRoom = inRoom; }
    // The room's speaking rules from its chat settings (flags, seconds).
    void ApplyRoomChatSettings(DWORD flags, int intervalSeconds);
    // The 200-ms speaking clock.
    void Tick();
    int SpeakingCounter() const { return m_counter; }

    // A line typed by the viewer: kind 0 (chat), 261 (colour bar) or 266
    // (temporary notice). Refusals are notice lines; the input keeps its text
    // unless the line left.
    ChatSendOutcome SendChat(const CString& text, int kind, const ChatTarget& target);
    // Packs a text into a chat record with the viewer's font and hands it over.
    ChatSendOutcome SendChatData(const CString& text, DWORD target, DWORD target2, int kind);
    // Sends a packed record and echoes it; a record the room library would
    // refuse (over 512 bytes) is not handed over.
    ChatSendOutcome SendChatRecord(const ChatSendRecord& record, DWORD target, DWORD target2);

    // The input box's length limit for the viewer.
    int InputLimit() const;
    // The input box reached its limit: tells the viewer why.
    ChatSendOutcome CheckLength();

private:
    ChatSendOutcome Refuse(const CString& text, int noticeKind, bool showPane);
    bool AddresseePresent(DWORD userId, CString& name) const;
    void Echo(const ChatSendRecord& record, DWORD target, ChatSendOutcome& outcome);
    ChatSendOutcome Finish(ChatSendOutcome outcome) const;

    const ChatProfile& m_profile;
    const ChatContext& m_context;
    const IChatPreferences& m_preferences;
    ChatPanes m_panes;
    IChatRoomWindow* m_room = nullptr;
    CSayLineBuilder m_say;
    CNoticeLineBuilder m_notice;
    CTempNoticeBuilder m_tempNotice;

    bool m_inRoom = false;
    bool m_vipOnly = false;
    bool m_registeredOnly = false;
    int m_intervalTicks = 0;
    // A fresh view lets the first line go at once.
    int m_counter = 100;
};
