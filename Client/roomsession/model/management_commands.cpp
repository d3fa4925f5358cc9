/*
 * Turns a user menu command into calls on the room interface. RunManagementCommand first decides
 * whether the id belongs here, then checks the target and the menu's rule, then dispatches: mic
 * invitations go through SeatOnPublicMic, and the ids without a case of their own reach
 * BuildKickCommand, whose record is sent once the user has confirmed. No state is kept between
 * calls; what a command needs comes from the context, the target's record and the room.
 */
#include "management_commands.h"

#include "user_menu_ids.h"
#include "user_rights.h"

#include <algorithm>
#include <cstring>

namespace {

using R = CUserRights;

// One row per kick, mute or unmute. The confirmation takes the target's name and id. The anonymous
// text takes the target's id and the named one adds the viewer's id, but the unmute row differs:
// its texts also take the names, so BuildKickCommand formats it in a branch of its own. A changed
// placeholder must match the arguments there.
struct KickSpec {
    UINT id;
    const char16_t* confirmation;
    LONG mode;
    const char16_t* anonymous;
    const char16_t* named;
    bool staffOnly; // anonymous only for system and patrol managers
};

const KickSpec kKicks[] = {
    {UserMenuId::KickClient, u"您确定要把%s（%d）踢出客户端", kKickFromClient, u"(%d) 被管理员踢出客户端！",
     u"(%d) 被管理员(%d)踢出客户端！", true},
    {UserMenuId::KickClientBanIp, u"您确定要把%s（%d）踢出客户端并封IP", kKickFromClientBanIp,
     u"(%d) 被管理员踢出客户端并封IP！", u"(%d) 被管理员(%d)踢出客户端并封IP！", true},
    {UserMenuId::KickRoom, u"您确定要把%s（%d）请出房间", kKickFromRoom, u"(%d) 被管理员请出房间！",
     u"(%d) 被管理员(%d)请出房间！", false},
    {UserMenuId::Mute, u"您确定要把%s（%d）禁言", 0, u"(%d) 被管理员禁言30分钟！", u"（%d）被管理员(%d)禁言30分钟！",
     false},
    {UserMenuId::Unmute, u"您确定要帮%s（%d）解除禁言", 0, u"%s(%d) 被管理员解除禁言了！",
     u"%s（%d）被管理员%s(%d)解除禁言了！", false},
};

// An invisible viewer of these ranks acts without its id.
bool ActsAnonymously(DWORD role, bool staffOnly)
{
    if (!R::IsInvisible(role))
        return false;
    // These two ranks stay anonymous in each row of the table; the ranks below do so just where
    // staffOnly is false, as for a room kick or a mute.
    if (R::IsSysManager(role) || R::IsPatrolManager(role))
        return true;
    return !staffOnly &&
           (R::IsSysManagerVip7(role) || R::IsSysManagerVip6(role) || R::IsVip7(role) || R::IsVip6(role));
}

template <size_t N>
void CopyCut(WCHAR (&field)[N], const CString& text)
{
    // Leaves one unit for the terminator: a field of 60 takes at most 59 units of text.
    const size_t count = std::min(static_cast<size_t>(text.GetLength()), N - 1);
    std::copy_n(text.GetString(), count, field);
    field[count] = 0;
}

void SeatOnPublicMic(IRoomManagementTarget& room, const RoomViewer& viewer, int seat, LONG targetId)
{
    const LONG self = static_cast<LONG>(viewer.hallUserId);
    // A taken seat is freed first, so the request to seat the target comes after the one that
    // takes the occupant off. An occupant of 0 means there is nobody to remove.
    if (LONG occupant = room.GetMicUserId(seat))
        room.MicRequest({self, kMicOpTakeOff, 0, occupant});
    room.MicRequest({self, kMicOpSeat, seat, targetId});
}

} // namespace

std::optional<KickCommand> BuildKickCommand(UINT id, const RoomViewer& viewer, const CString& viewerNick,
                                            LONG currentRoomId, LONG targetId, const CString& targetName)
{
    const KickSpec* spec = std::find_if(std::begin(kKicks), std::end(kKicks), [id](const KickSpec& s) { return s.id == id; });
    if (spec == std::end(kKicks))
        return std::nullopt;
    KickCommand command;
    command.confirmation = FormatText(spec->confirmation, targetName.GetString(), targetId);
    const LONG self = static_cast<LONG>(viewer.hallUserId);
    const bool anonymous = ActsAnonymously(viewer.role, spec->staffOnly);
    if (id == UserMenuId::Unmute) {
        command.unmute = true;
        const CString text = anonymous ? FormatText(spec->anonymous, targetName.GetString(), targetId)
                                       : FormatText(spec->named, targetName.GetString(), targetId,
                                                    viewerNick.GetString(), self);
        UnmuteCommandRecord& r = command.unmuteRecord;
        r.actorId = self;
        // The unmute record gets its room id here, unlike the kick and mute record, which leaves
        // it at 0 for the room connection to fill.
        r.roomId = currentRoomId;
        r.targetId = targetId;
        CopyCut(r.text, text);
        return command;
    }
    command.mute = id == UserMenuId::Mute;
    const CString text = anonymous ? FormatText(spec->anonymous, targetId) : FormatText(spec->named, targetId, self);
    UserCommandRecord& r = command.record;
    r.actorId = self;
    r.targetId = targetId;
    // A mute carries mode 0, the same value as a kick from the room, so the record alone can't
    // tell the two apart; the caller has to go by the mute flag.
    r.kickMode = spec->mode;
    CopyCut(r.text, text);
    return command;
}

bool RunManagementCommand(UINT id, const UserMenuContext& context, const RoomUserRecord& target,
                          IRoomManagementTarget& room)
{
    using namespace UserMenuId;
    // An id missing from this list is handed back to the room window, even if the switch below has
    // a case for it.
    static const UINT kCommands[] = {CopyId, CopyName, ViewIp, AddToBlacklist, KickClientBanIp, KickClient,
                                     KickRoom, Mute, Unmute, InviteMic1, InviteMic2, InviteMic3, InviteFansMic1,
                                     InviteFansMic2, AddDeputyOwner, RemoveDeputyOwner, AddRoomManager,
                                     RemoveRoomManager, AddTempManager, RemoveTempManager, Invisible};
    if (std::find(std::begin(kCommands), std::end(kCommands), id) == std::end(kCommands))
        return false;
    const LONG tid = target.userId;
    // Returns true although nothing is done, because the id does belong here. Invisible may come
    // without a target, as it acts on the viewer.
    if ((tid == 0 && id != Invisible) || !IsUserMenuCommandAllowed(id, context, target))
        return true;
    const RoomViewer& viewer = context.viewer;
    const DWORD vr = viewer.role;
    const DWORD tr = target.roleWord;
    const bool registeredTarget = !R::IsGuestId(static_cast<DWORD>(tid));
    const bool tempManager = R::IsVip1(static_cast<DWORD>(target.eventWordB)) != 0;
    const bool seniorViewer = R::IsSysManager(vr) || R::IsRoomOwner(vr) || R::IsDeputyRoomOwner(vr);
    switch (id) {
    case CopyId:
        room.CopyToClipboard(FormatText(u"%d", tid));
        break;
    case CopyName:
        room.CopyToClipboard(RoomUserName(target));
        break;
    case ViewIp:
        room.QueryUserIp(tid);
        break;
    case AddToBlacklist:
        if ((R::IsSysManager(vr) || R::IsRoomOwner(vr)) && registeredTarget && !R::IsSysManager(tr) &&
            !R::IsRoomOwner(tr))
            room.AddToBlacklist(tid, 1);
        break;
    case InviteMic1:
        SeatOnPublicMic(room, viewer, 1, tid);
        break;
    // The first fans' mic shares seat 2 with the second public mic, and the second fans' mic
    // shares seat 3 with the third.
    case InviteMic2:
    case InviteFansMic1:
        SeatOnPublicMic(room, viewer, 2, tid);
        break;
    case InviteMic3:
    case InviteFansMic2:
        SeatOnPublicMic(room, viewer, 3, tid);
        break;
    // The numbers are those OnManagerResult reads in the answer: 1 and 2 add and remove a manager,
    // 3 and 4 a deputy owner.
    case AddDeputyOwner:
        room.SetManager(tid, 3);
        break;
    case RemoveDeputyOwner:
        room.SetManager(tid, 4);
        break;
    case AddRoomManager:
        room.SetManager(tid, 1);
        break;
    case RemoveRoomManager:
        room.SetManager(tid, 2);
        break;
    case AddTempManager:
        // Guests are left out, and so is a target that already has the role; the removal below
        // asks for the opposite. 0 adds and 1 removes.
        if (seniorViewer && registeredTarget && !tempManager)
            room.SetTempManager(0, tid);
        break;
    case RemoveTempManager:
        if (seniorViewer && registeredTarget && tempManager)
            room.SetTempManager(1, tid);
        break;
    case Invisible:
        room.SetInvisible(R::IsInvisible(viewer.accountRole) ? 0 : 1);
        break;
    default: {
        auto command = BuildKickCommand(id, viewer, room.GetViewerNick(), room.GetCurrentRoomId(), tid,
                                        RoomUserName(target));
        // Nothing is sent before the user agrees to the question.
        if (!command || !room.Confirm(command->confirmation))
            break;
        if (command->unmute)
            room.UnmuteUser(command->unmuteRecord);
        else if (command->mute)
            room.MuteUser(command->record);
        else
            room.KickUser(command->record);
        break;
    }
    }
    return true;
}
