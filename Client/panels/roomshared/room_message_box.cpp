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
    return (flags & MB_YESNO) ? IDNO : IDCANCEL;
}
