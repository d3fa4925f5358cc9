// The chat builders and their context as the chat view binds them to its
// panes, its timers and its room window. Private to the view's sources.
#pragma once

#include "chat_view.h"

#include "chat_dispatcher.h"
#include "chat_program_context.h"
#include "chat_records.h"
#include "chat_sender.h"
#include "enter_line_builder.h"
#include "gift_line_builder.h"
#include "gift_queue.h"
#include "horn_line_builder.h"
#include "notice_line_builder.h"
#include "temp_notice_builder.h"

#include <algorithm>

// A pane of the view as the chat builders write into it.
class ChatViewPane : public IChatPane {
public:
    // Keeps only a reference, so the view's pane must outlive this adapter.
    ChatViewPane(CHtmlDisplayWnd& pane, int id) : m_pane(pane), m_id(id) {}
    void AppendHtml(const CString& html, int mode) override { m_pane.AppendHtml(html, mode); }
    void WriteHtml(const CString& html) override { m_pane.WriteHtml(html); }
    void CallScript(const CString& name, const CString& argument) override { m_pane.CallScript(name, argument); }
    int PaneId() const override { return m_id; }
    bool Open() const { return m_pane.GetSafeHwnd() != nullptr; }

private:
    CHtmlDisplayWnd& m_pane;
    int m_id;
};


// The chat builders and their context, bound to this view and its room.
struct CChatView::Lines : IChatRoomWindow, IChatUsers, IChatRoom, IChatTimer, IGiftQueueTimer, IChatArrivalLines {
    // Hands the builders the shared context and state while the context is still empty; the body
    // then fills it in. The context has no room until Bind is called.
    explicit Lines(CChatView& view)
        : view(view), publicPane(view.m_publicPane, kPublicPaneId), privatePane(view.m_privatePane, kPrivatePaneId),
          panes{&publicPane, &privatePane}, notices(profile, context, state), temp(profile, context, state),
          enter(profile, context, state), horns(profile, context, state), gifts(profile, context, state),
          queue(*this), sender(profile, context, state, preferences, panes),
          dispatcher(profile, context, state, preferences, panes, sender)
    {
        // The context points at this object and at its members, so a Lines must not be copied or
        // moved.
        context.users = this;
        context.viewer = &viewer;
        context.room = nullptr;
        context.props = &props;
        context.settings = &settings;
        context.clock = &clock;
        context.timer = this;
        context.lists = &lists;
        context.options = &options;
        context.sound = &sound;
        dispatcher.SetArrivalLines(this);
    }

    // Joins the lines to a room window, or parts them from it when host is null. The context,
    // sender and dispatcher get this object and not the host itself, so their calls pass through
    // the forwarding methods below, which check for a missing room. All three have to be switched
    // together.
    void Bind(IChatViewHost* host)
    {
        room = host;
        context.room = host ? this : nullptr;
        sender.SetRoomWindow(host ? this : nullptr);
        dispatcher.SetRoomWindow(host ? this : nullptr);
    }

    // IChatRoomWindow
    void ShowSystemMessage(const CString& text, int kind) override { if (room) room->ShowSystemMessage(text, kind); }
    void SetUserManagerFlag(DWORD userId, int mark) override { if (room) room->SetUserManagerFlag(userId, mark); }
    void MicStateChanged(int s, DWORD userId) override { if (room) room->MicStateChanged(s, userId); }
    bool HasWatcher(DWORD userId) const override { return room && room->HasWatcher(userId); }
    void AddWatcher(DWORD userId) override { if (room) room->AddWatcher(userId); }
    void ShowGift(const BYTE (&record)[kGiftShowRecordSize], int extra) override { if (room) room->ShowGift(record, extra); }
    void AddRoomChat(const RoomChatRecord& record) override { if (room) room->AddRoomChat(&record); }
    // Without a room nothing is sent and the caller gets false.
    bool SendChat(const void* record, int length, DWORD target, DWORD target2) override
    {
        return room && room->SendChat(record, length, target, target2);
    }
    // IChatUsers
    bool GetUser(DWORD userId, ChatUser& user) const override
    {
        RoomUserRecord record{};
        // Leaves user untouched when there is no room or the id is unknown.
        if (!room || !room->GetUser(userId, record))
            return false;
        // The name field holds 32 characters and may be full, with no terminator. The search ends
        // at the first zero or at the field's end, so a two-letter name gives length 2 and a full
        // field gives 32.
        user.name = CString(record.name, static_cast<int>(std::find(record.name, record.name + 32, u'\0') - record.name));
        user.role = record.roleWord;
        user.badge = static_cast<DWORD>(record.eventWordB);
        return true;
    }
    // IChatRoom
    DWORD RoomId() const override { return room ? room->RoomId() : 0; }
    DWORD ManagerId() const override { return room ? room->ManagerId() : 0; }
    int RoomKind() const override { return room ? room->RoomKind() : 0; }
    DWORD HostId() const override { return room ? room->HostId() : 0; }
    // IChatTimer
    void StartTimedNotice() override { view.StartTimer(kTimedNoticeTimer, kTimedNoticePeriod, view.m_nTimedNoticeTimer); }
    void KillTimedNotice() override { view.StopTimer(view.m_nTimedNoticeTimer); }
    // IGiftQueueTimer
    void StartGiftTimer() override { view.StartTimer(kGiftTimer, kGiftPeriod, view.m_nGiftTimer); }
    void KillGiftTimer() override { view.StopTimer(view.m_nGiftTimer); }
    // IChatArrivalLines
    void AddEnterLeaveLine(IChatPane& pane, const RoomUserRecord& user, int leaving, int fromUserList) override
    {
        enter.AddEnterLeaveLine(pane, &user, leaving != 0, fromUserList);
    }

    CChatView& view;
    IChatViewHost* room = nullptr;
    // The members from here down are built in the order they are declared, whatever the
    // constructor's list says. The profile, context and state must stay above the builders that
    // are given them.
    const ChatProfile& profile = ChatViewProfile();
    CProgramChatViewer viewer;
    CProgramChatSettings settings;
    CProgramChatClock clock;
    CProgramChatLists lists;
    CProgramChatOptions options;
    CProgramChatPreferences preferences;
    CNoChatProps props;
    CNoChatSound sound;
    // One context and one state serve all the builders, the sender and the dispatcher, so what one
    // of them records in the state is there for the others.
    ChatContext context;
    ChatLineState state;
    ChatViewPane publicPane, privatePane;
    // Holds the addresses of the two panes above, and is passed on to the sender and the
    // dispatcher.
    ChatPanes panes;
    CNoticeLineBuilder notices;
    CTempNoticeBuilder temp;
    CEnterLineBuilder enter;
    CHornLineBuilder horns;
    CGiftLineBuilder gifts;
    CGiftQueue queue;
    // Must stay above the dispatcher, whose constructor takes it.
    CChatSender sender;
    CChatDispatcher dispatcher;
};

