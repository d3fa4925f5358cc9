/*
 * Sends the rooms' message boxes through one installed function and gives a refusal when there is
 * none.
 */
#include "room_message_box.h"

#include "message_box.h"
#include "winmsg.h"

namespace {
RoomMessageBoxFunction& Hook()
{
    static RoomMessageBoxFunction show;
    return show;
}
} // namespace

void SetRoomMessageBox(RoomMessageBoxFunction show) { Hook() = std::move(show); }

int RoomMessageBox(const CString& text, UINT flags, CWnd* parent)
{
    if (Hook())
        return Hook()(text, flags, parent);
    // AskRoomQuestion compares with IDYES, so either value counts as a no.
    return (flags & MB_YESNO) ? IDNO : IDCANCEL;
}

bool AskRoomQuestion(const CString& text, CWnd* parent)
{
    return RoomMessageBox(text, MB_YESNO | MB_ICONQUESTION, parent) == IDYES;
}
