/*
 * Passes two main-window events to the chat view, doing nothing without one.
 */
#include "std_room_lines.h"

#include "chat_view.h"

void CStdRoomLines::BringChatPopupToTop()
{
    if (CChatView* view = View())
        view->BringInputPopupToTop();
}

void CStdRoomLines::NotifyChatInputBar()
{
    if (CChatView* view = View())
        view->NotifyInputBar();
}
