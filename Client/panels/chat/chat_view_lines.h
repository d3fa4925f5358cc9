// The chat builders and their context as the chat view binds them to its
// panes, its timers and its room window. Private to the view's sources.
#pragma once

#include "chat_view.h"

#include "chat_host_binding.h"

#include "chat_dispatcher.h"
#include "chat_global_bindings.h"
#include "global_data.h"
#include "chat_program_context.h"
#include "chat_records.h"
#include "chat_sender.h"
#include "chat_sound_player.h"
#include "enter_line_builder.h"
#include "gift_line_builder.h"
#include "gift_queue.h"
#include "horn_line_builder.h"
#include "notice_line_builder.h"
#include "temp_notice_builder.h"
#include "tip_line_builder.h"

#include <algorithm>

// The chat builders and their context, bound to this view and its room.
struct CChatView::Lines : ChatHostBinding, IChatTimer, IGiftQueueTimer, IChatArrivalLines {
    // Members are initialised in the order they are declared below, not in the order of this list.
    // The two panes must stay declared above panes, the profile, context and state above the
    // builders, and the sender above the dispatcher, or a constructor is handed an object that
    // does not exist yet.
    explicit Lines(CChatView& view)
        : view(view), publicPane(view.m_publicPane, kPublicPaneId), privatePane(view.m_privatePane, kPrivatePaneId),
          panes{&publicPane, &privatePane}, notices(profile, context, state), temp(profile, context, state),
          enter(profile, context, state), horns(profile, context, state), gifts(profile, context, state),
          tips(profile, context, state), queue(*this), sender(profile, context, state, preferences, panes),
          dispatcher(profile, context, state, preferences, panes, sender)
    {
        // The context points into this very object, so a copied or moved Lines would still refer
        // to the old one; it has to stay where it was built.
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

    // Called with a host to attach a room and with null to detach it. All the room pointers change
    // together here, so the context, the options, the sender and the dispatcher agree on whether
    // there is a room. The users pointer stays set either way.
    void Bind(IChatViewHost* host)
    {
        room = host;
        context.room = host ? this : nullptr;
        context.events = host ? host->ChatEvents() : nullptr;
        options.SetRoomHornSoundOff(host ? host->RoomHornSoundOff() : nullptr);
        sender.SetRoomWindow(host ? this : nullptr);
        dispatcher.SetRoomWindow(host ? this : nullptr);
    }

    // IChatTimer
    void StartTimedNotice() override { view.StartTimer(kTimedNoticeTimer, kTimedNoticePeriod, view.m_nTimedNoticeTimer); }
    // Starting and stopping go through the same id member of the view, which ties the pair to one
    // timer; the gift timer has a member of its own.
    void KillTimedNotice() override { view.StopTimer(view.m_nTimedNoticeTimer); }
    // IGiftQueueTimer
    void StartGiftTimer() override { view.StartTimer(kGiftTimer, kGiftPeriod, view.m_nGiftTimer); }
    void KillGiftTimer() override { view.StopTimer(view.m_nGiftTimer); }
    // IChatArrivalLines
    void AddEnterLeaveLine(IChatPane& pane, const RoomUserRecord& user, int leaving, int fromUserList) override
    {
        // Adapts the dispatcher's call to the builder, which takes a pointer and a bool: any
        // non-zero leaving counts as a departure.
        enter.AddEnterLeaveLine(pane, &user, leaving != 0, fromUserList);
    }

    // A reference, so this object must not outlive the view whose panes and timers it uses.
    CChatView& view;
    const ChatProfile& profile = ChatViewProfile();
    CProgramChatViewer viewer;
    CProgramChatSettings settings;
    CProgramChatClock clock;
    CChatGlobalLists lists{g_GlobalData};
    CChatGlobalOptions options{g_GlobalData};
    CProgramChatPreferences preferences;
    CProgramChatProps props;
    CChatSoundPlayer sound;
    // Filled in by the constructor's body, after the builders have already been given it, and
    // changed again by Bind.
    ChatContext context;
    ChatLineState state;
    ChatDisplayPane publicPane, privatePane;
    ChatPanes panes;
    CNoticeLineBuilder notices;
    CTempNoticeBuilder temp;
    CEnterLineBuilder enter;
    CHornLineBuilder horns;
    CGiftLineBuilder gifts;
    CTipLineBuilder tips;
    CGiftQueue queue;
    CChatSender sender;
    CChatDispatcher dispatcher;
};

