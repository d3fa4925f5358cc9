/*
 * Ties the chat line builders to one pane, the program-wide data and a room window that may come
 * and go. The constructor fills the context the builders share; SetRoomWindow then attaches or
 * detaches the room, and SetOwner names the bar to which timed notice starts and stops are passed
 * on.
 */
#include "chat_msg_formatter.h"

#include "chat_bar.h"
#include "chat_escape.h"
#include "global_data.h"

CChatMsgFormatter::CChatMsgFormatter(IChatPane& pane)
    : lists(g_GlobalData), options(g_GlobalData), panes{&pane, &pane}, notices(profile, context, state), temp(profile, context, state),
      enter(profile, context, state), horns(profile, context, state), gifts(profile, context, state),
      tips(profile, context, state), sender(profile, context, state, preferences, panes),
      dispatcher(profile, context, state, preferences, panes, sender)
{
    // The builders are constructed before these pointers are set, so their constructors must not
    // use them.
    context.users = this;
    context.viewer = &viewer;
    context.props = &props;
    context.settings = &settings;
    context.clock = &clock;
    context.timer = this;
    context.lists = &lists;
    context.options = &options;
    context.sound = &sound;
    state.hasOwner = false;
    dispatcher.SetArrivalLines(this);
}

void CChatMsgFormatter::SetRoomWindow(IChatViewHost* roomWindow)
{
    room = roomWindow;
    // The builders get this object, which forwards to the window, and null when there is none.
    // context.users stays set even then; its lookups just return false.
    context.room = roomWindow ? this : nullptr;
    context.events = roomWindow ? roomWindow->ChatEvents() : nullptr;
    options.SetRoomHornSoundOff(roomWindow ? roomWindow->RoomHornSoundOff() : nullptr);
    sender.SetRoomWindow(roomWindow ? this : nullptr);
    sender.SetInRoom(roomWindow != nullptr);
    dispatcher.SetRoomWindow(roomWindow ? this : nullptr);
    dispatcher.SetNoticeRoomWindow(roomWindow ? this : nullptr);
}

void CChatMsgFormatter::SetOwner(CWndChatBar* chatBar)
{
    m_pOwner = chatBar;
    state.hasOwner = chatBar != nullptr;
}

CString CChatMsgFormatter::EscapeHtml(const CString& text) { return ::EscapeHtml(text); }

void CChatMsgFormatter::StartTimedNotice()
{
    if (m_pOwner)
        m_pOwner->StartTimedNotice();
}

void CChatMsgFormatter::KillTimedNotice()
{
    if (m_pOwner)
        m_pOwner->KillTimedNotice();
}
