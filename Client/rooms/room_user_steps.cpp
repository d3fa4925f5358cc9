/*
 * Runs the steps that follow a user's listing in a room and his leaving it. FollowUserListing
 * fixes their order: greeting, enter line, the viewer's own entry, stale seats, gift receiver, and
 * last the user's mic position. The bar helpers do nothing when the bar has no window.
 */
#include "room_user_steps.h"

#include "global_data.h"
#include "player_dlg.h"
#include "room_staff_present.h"
#include "room_user_text.h"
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
    // False can mean a hidden user or a missing bar; the caller cannot tell which.
    if (IsHiddenFromViewer(record, IsViewerEntry(record), g_GlobalData.OwnRoomUser.roleWord, viewerExtraFlags))
        return false;
    if (!bar || !bar->GetSafeHwnd())
        return false;
    bar->AddUser(record);
    return true;
}

void GreetEnteredUser(CPlayerDlg& room, const RoomUserRecord& record, int mark, bool announce)
{
    // The last test is on the viewer's own role, not the entering user's: an invisible viewer
    // sends no greeting.
    if (announce && mark == 0 && !IsViewerEntry(record) && !CUserRights::IsInvisible(g_GlobalData.OwnRoomUser.roleWord))
        room.Users().SendRoomGreeting(record);
}

// The low word is 1 and the high word holds the mark: mark 2 gives 0x20001. The mask keeps a
// negative mark's sign bits out, so -1 gives 0xFFFF0001.
WPARAM EnterLineCode(int mark) { return mark == 0 ? 1 : (static_cast<WPARAM>(mark & 0xFFFF) << 16) | 1; }

void ForgetLeftUser(CPlayerDlg& room, LONG userId)
{
    // Both steps need the user still in the connection's table, so this has to run before he is
    // removed from it.
    if (room.GetConnection().FindUser(userId)) {
        room.PrivateMics().OnVideo(1, userId);
        room.Lines().SendToChatInput(userId);
    }
    if (g_GlobalData.OwnRoomUser.stateBits & 0x4)
        std::erase_if(room.PrivateMics().Watchers(), [userId](const RoomUserRecord& w) { return w.userId == userId; });
}

void FollowUserListing(CPlayerDlg& room, CStdRoomMicEvents& micEvents, CRoomStaffPresent& staff,
                       const RoomUserRecord& record, int mark, bool announce, const ListedUserSteps& steps)
{
    const bool self = IsViewerEntry(record);
    GreetEnteredUser(room, record, mark, announce);
    if (announce)
        steps.showEnterLine(EnterLineCode(mark));
    if (self) {
        // This must come before OnUserListedOnMic below: the held changes are replayed first, and
        // the viewer's own position is then handled at once instead of being held.
        micEvents.OnViewerEntered();
        steps.viewerEntered();
    }
    if (mark != 0 && record.seatValue == 0)
        micEvents.DropStaleSeats(record.userId);
    // NoteListed is true only on the first listing, so a repeated one does not offer the same
    // receiver again.
    if (staff.NoteListed(record, self))
        OfferGiftReceiver(room.GetGiftBar(), record);
    micEvents.OnUserListedOnMic(record);
}

void OfferGiftReceiver(CWndStageBar* bar, const RoomUserRecord& record)
{
    if (bar && bar->GetSafeHwnd())
        bar->AddReceiver(RoomUserName(record), record.userId);
}

void DropGiftReceiver(CWndStageBar* bar, LONG userId, bool records)
{
    if (!bar || !bar->GetSafeHwnd())
        return;
    bar->RemoveReceiver(userId);
    if (records)
        bar->RemoveUserRecords(userId);
}
