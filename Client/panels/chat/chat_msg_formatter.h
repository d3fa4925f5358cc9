// The chat bar's line writer: the chat builders bound to the bar's room
// window in the bar's style, writing into whatever pane they are given.
#pragma once

#include "chat_dispatcher.h"
#include "chat_global_bindings.h"
#include "chat_host_binding.h"
#include "chat_program_context.h"
#include "chat_sender.h"
#include "chat_sound_player.h"
#include "enter_line_builder.h"
#include "gift_line_builder.h"
#include "horn_line_builder.h"
#include "notice_line_builder.h"
#include "temp_notice_builder.h"
#include "tip_line_builder.h"

class CWndChatBar;

class CChatMsgFormatter : private ChatHostBinding, private IChatTimer, private IChatArrivalLines {
public:
    // pane is the bar's one pane; every kind of line goes there.
    explicit CChatMsgFormatter(IChatPane& pane);
    CChatMsgFormatter(const CChatMsgFormatter&) = delete;
    CChatMsgFormatter& operator=(const CChatMsgFormatter&) = delete;

    void SetRoomWindow(IChatViewHost* roomWindow);
    IChatViewHost* GetRoomWindow() const { return room; }
    // The bar whose timers the timed notice runs on.
    void SetOwner(CWndChatBar* chatBar);
    void SetPartnerId(int value) { state.partner = value; }
    int GetPartnerId() const { return state.partner; }
    DWORD OthersVisible() const { return state.othersVisible; }

    static CString EscapeHtml(const CString& text);
    // Writes the text as it stands: no phrase filter, no limit, no scrolling.
    static void WriteLine(IChatPane& pane, const CString& text) { pane.WriteHtml(text); }

    // A room user by id, when the room window knows him.
    bool FindUser(DWORD userId, RoomUserRecord& user) const { return room && room->GetUser(userId, user); }

private:
    // IChatTimer
    void StartTimedNotice() override;
    void KillTimedNotice() override;
    // IChatArrivalLines
    void AddEnterLeaveLine(IChatPane& pane, const RoomUserRecord& user, int leaving, int fromUserList) override
    {
        enter.AddEnterLeaveLine(pane, &user, leaving != 0, fromUserList);
    }

    CWndChatBar* m_pOwner = nullptr;
    // Three words the bar's rooms never read.
    DWORD m_reserved[3] = {};

    const ChatProfile& profile = ChatBarProfile();
    CProgramChatViewer viewer;
    CProgramChatSettings settings;
    CProgramChatClock clock;
    CChatGlobalLists lists;
    CChatGlobalOptions options;
    CProgramChatPreferences preferences;
    CProgramChatProps props;
    CChatSoundPlayer sound;
    ChatContext context;
    ChatPanes panes;

public:
    ChatLineState state;
    CNoticeLineBuilder notices;
    CTempNoticeBuilder temp;
    CEnterLineBuilder enter;
    CHornLineBuilder horns;
    CGiftLineBuilder gifts;
    CTipLineBuilder tips;
    CChatSender sender;
    CChatDispatcher dispatcher;
};
