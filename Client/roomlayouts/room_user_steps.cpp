/*
 * Steps for users entering and leaving, kept apart from any one room layout. They decide against
 * the viewer's own record in the global data, then act on the bar or room passed in. Missing bars
 * are tolerated.
 */
#include "room_user_steps.h"

#include "global_data.h"
#include "player_dlg.h"
#include "stage_bar.h"
#include "std_room_mic_events.h"
#include "user_rights.h"
#include "wnd_user_bar.h"

#include <algorithm>

namespace {
bool IsViewerEntry(const RoomUserRecord& record)
{
    return g_GlobalData.IsCurrentUserId(static_cast<DWORD>(record.userId)) != 0;
}
} // namespace

bool ListEnteredUser(CWndUserBar* bar, const RoomUserRecord& record, DWORD viewerExtraFlags)
{
    // Visibility is checked before the bar, with the viewer's own entry marked as such for the
    // check.
    if (IsHiddenFromViewer(record, IsViewerEntry(record), g_GlobalData.OwnRoomUser.roleWord, viewerExtraFlags))
        return false;
    if (!bar || !bar->GetSafeHwnd())
        return false;
    bar->AddUser(record);
    return true;
}

bool GreetsEnteredUser(const RoomUserRecord& record, int mark, bool announce)
{
    return announce && mark == 0 && !IsViewerEntry(record) &&
           !CUserRights::IsInvisible(g_GlobalData.OwnRoomUser.roleWord);
}

// Mark 3 gives 0x00030001. The mark is cut to 16 bits, so 0x12345 gives 0x23450001.
WPARAM EnterLineCode(int mark) { return mark == 0 ? 1 : (static_cast<WPARAM>(mark & 0xFFFF) << 16) | 1; }

void ForgetLeftUser(CPlayerDlg& room, LONG userId)
{
    // Call this while the connection still knows the user, or these two steps are skipped.
    if (room.GetConnection().FindUser(userId)) {
        room.OnPrivateMicVideo(1, userId);
        room.SendToChatInput(userId);
    }
    if (g_GlobalData.OwnRoomUser.stateBits & 0x4)
        std::erase_if(room.Watchers(), [userId](const RoomUserRecord& w) { return w.userId == userId; });
}

void DropGiftReceiver(CWndStageBar* bar, LONG userId, bool records)
{
    if (!bar || !bar->GetSafeHwnd())
        return;
    bar->RemoveReceiver(userId);
    if (records)
        bar->RemoveUserRecords(userId);
}
