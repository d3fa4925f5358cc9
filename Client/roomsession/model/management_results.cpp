/*
 * Decodes the answers to management requests and brings the room up to date through its interface.
 * Each handler drops a missing or too short payload, then reads fields at fixed offsets. The
 * manager handlers tell the viewer's own action from somebody else's: the actor sees success or
 * failure, others see a success alone. Both end in ApplyRoleChange with one shared numbering.
 * Invisibility results also make users leave or enter the viewer's room, as IsHiddenFromViewer
 * decides, and the last two handlers store new balances.
 */
#include "management_results.h"

#include "chat_escape.h"
#include "management_commands.h"
#include "user_rights.h"

#include <cstring>
#include <functional>

namespace {

using R = CUserRights;

// Does no bounds check: each handler compares size with the end of its last field before the first
// read.
template <typename T>
T Read(const BYTE* payload, size_t offset)
{
    T value;
    std::memcpy(&value, payload + offset, sizeof value);
    return value;
}

// "name(id)" of a user of the room, its name escaped for the chat's HTML.
CString Who(const RoomUserRecord& user)
{
    return FormatText(u"%s(%d)", EscapeHtml(RoomUserName(user)).GetString(), user.userId);
}

// User ids arrive signed while the viewer's is unsigned, hence the cast.
bool IsViewer(IRoomManagementTarget& room, LONG userId)
{
    return room.GetViewer().hallUserId == static_cast<DWORD>(userId);
}

// A null text shows nothing, which lets a caller pass the outcome of a choice that has no line for
// some operations.
void Line(IRoomManagementTarget& room, const char16_t* text)
{
    if (text)
        room.ShowSystemMessage(text, -1);
}

// The line others' results show: "您被…" about the viewer, "target被actor…"
// about a third user (both must be in the room), nothing otherwise.
// aboutViewer takes the actor's "name(id)", or empty for the short form.
void ShowOthersResult(IRoomManagementTarget& room, LONG actorId, LONG targetId,
                      const std::function<CString(const CString& actor)>& aboutViewer,
                      const std::function<CString(const CString& target, const CString& actor)>& aboutOther)
{
    const RoomUserRecord* actor = room.FindUser(actorId);
    if (IsViewer(room, targetId)) {
        // The viewer is told even when the actor is no longer found in the room; the empty name
        // then selects the short wording.
        const CString line = aboutViewer(actor ? Who(*actor) : CString());
        if (!line.IsEmpty())
            room.ShowSystemMessage(line, -1);
        return;
    }
    const RoomUserRecord* target = room.FindUser(targetId);
    if (actor && target)
        room.ShowSystemMessage(aboutOther(Who(*target), Who(*actor)), -1);
}

} // namespace

void OnManagerResult(const BYTE* payload, size_t size, IRoomManagementTarget& room)
{
    // The last field read is the code at 20, four bytes long, so 24 bytes are needed.
    if (!payload || size < 24)
        return;
    const short operation = Read<short>(payload, 4);
    const bool done = Read<short>(payload, 6) == 1;
    const LONG targetId = Read<LONG>(payload, 8);
    const LONG actorId = Read<LONG>(payload, 16);
    const LONG code = Read<LONG>(payload, 20);
    if (IsViewer(room, actorId)) {
        if (done) {
            static const char16_t* const kDone[] = {u"添加管理员成功", u"删除管理员成功", u"添加副房主成功",
                                                    u"删除副房主成功"};
            // Operations count from 1 and the table from 0, so removing a deputy owner, operation
            // 4, takes entry 3. The range check keeps a foreign number from reading past the
            // table.
            if (operation >= 1 && operation <= 4)
                Line(room, kDone[operation - 1]);
        } else if (code == kResultNoRight) {
            Line(room, u"删除管理员失败, 您不是管理员身份");
        } else if (code == kResultNotIn && operation == 2) {
            Line(room, u"删除管理员失败,删除对象不是管理员身份");
        } else if (code == kResultListFull && operation == 1) {
            Line(room, u"添加管理员失败,管理员数目已经超过上限");
        } else if (code == kResultAlreadyIn && operation == 1) {
            Line(room, u"添加管理员失败,被添加者已经是管理员了");
        }
    } else if (done && operation >= 1 && operation <= 4) {
        // {about the viewer, its short form, about another user}
        struct Texts {
            const char16_t* viewer;
            const char16_t* viewerShort;
            const char16_t* other;
        };
        static const Texts kTexts[] = {
            {u"您被%s添加成管理员", u"您被添加成管理员", u"%s被%s添加成管理员"},
            {u"您被%s取消了管理员权限", u"您被取消了管理员权限", u"%s被%s取消了管理员权限"},
            {u"您被%s添加成副房主", u"您被添加成副房主", u"%s被%s添加成副房主"},
            {u"您被%s取消了副房主权限", u"您被取消了副房主权限", u"%s被%s取消了副房主权限"},
        };
        // The enclosing condition has already limited operation to 1 to 4, so the index is 0 to 3.
        const Texts& t = kTexts[operation - 1];
        ShowOthersResult(
            room, actorId, targetId,
            [&](const CString& actor) {
                return actor.IsEmpty() ? CString(t.viewerShort) : CString(FormatText(t.viewer, actor.GetString()));
            },
            [&](const CString& target, const CString& actor) {
                return CString(FormatText(t.other, target.GetString(), actor.GetString()));
            });
    }
    // Stands outside the branches above, so a success changes the target's role whether the viewer
    // or somebody else acted, and even when no line was shown.
    if (done && operation >= 1 && operation <= 4)
        room.ApplyRoleChange(targetId, operation);
}

void OnBlacklistResult(const BYTE* payload, size_t size, IRoomManagementTarget& room)
{
    if (!payload || size < 24)
        return;
    const short operation = Read<short>(payload, 4);
    const bool done = Read<short>(payload, 6) == 1;
    const LONG actorId = Read<LONG>(payload, 16);
    const LONG code = Read<LONG>(payload, 20);
    // Other users get no word of blacklist changes; the result matters to the one who asked.
    if (!IsViewer(room, actorId))
        return;
    if (done) {
        if (operation == 1)
            Line(room, u"添加黑名单成功");
    } else if (code == kResultNoRight) {
        Line(room, u"删除黑名单失败, 您不是管理员身份");
    } else if (code == kResultNotIn && operation == 2) {
        Line(room, u"删除黑名单失败,删除对象不在黑名单中");
    } else if (code == kResultListFull && operation == 1) {
        Line(room, u"添加黑名单失败,黑名单数目已经超过上限");
    } else if (code == kResultAlreadyIn && operation == 1) {
        Line(room, u"添加黑名失败,被添加者已经在黑名单中了");
    }
}

void OnTempManagerResult(const BYTE* payload, size_t size, IRoomManagementTarget& room)
{
    if (!payload || size < 16)
        return;
    // This payload is laid out differently from the manager result: the operation sits at 2 and
    // counts from 0 (0 adds, 1 removes), and success is code 0 instead of a flag of 1.
    const short operation = Read<short>(payload, 2);
    const short code = Read<short>(payload, 4);
    const short kind = Read<short>(payload, 6);
    const LONG actorId = Read<LONG>(payload, 8);
    const LONG targetId = Read<LONG>(payload, 12);
    if (IsViewer(room, actorId)) {
        if (code == 0)
            Line(room, operation == 1 ? u"删除临时管理员成功" : operation == 0 ? u"添加临时管理员成功" : nullptr);
        else if (code == kResultNoRight)
            Line(room, u"删除临时管理员失败, 您不是管理员身份");
        else if (code == kResultNotIn && operation == 1)
            Line(room, u"删除临时管理员失败,删除对象不是管理员身份");
        else if (code == kResultListFull && operation == 0)
            Line(room, u"添加临时管理员失败,管理员数目已经超过上限");
        else if (code == kResultAlreadyIn && operation == 0)
            Line(room, u"添加临时管理员失败,被添加者已经是管理员了");
    } else if (code == 0 && (operation == 0 || operation == 1)) {
        static const char16_t* const kRoles[] = {u"临时管理员", u"管理员", u"副房主"};
        // An unknown kind leaves the role's name empty instead of indexing past the table; the
        // role change below is skipped for it.
        const CString role = kind >= 0 && kind <= 2 ? kRoles[kind] : u"";
        const bool removed = operation == 1;
        ShowOthersResult(
            room, actorId, targetId,
            [&](const CString& actor) {
                if (removed)
                    return actor.IsEmpty() ? u"您被取消了" + role + u"权限"
                                           : CString(FormatText(u"您被%s取消了%s权限", actor.GetString(), role.GetString()));
                return actor.IsEmpty() ? u"您被添加成" + role : u"您被" + actor + u"添加成" + role;
            },
            [&](const CString& target, const CString& actor) {
                return CString(FormatText(removed ? u"%s被%s取消了%s权限" : u"%s被%s添加成%s", target.GetString(),
                                          actor.GetString(), role.GetString()));
            });
    }
    if (code == 0 && (operation == 0 || operation == 1) && kind >= 0 && kind <= 2) {
        // Maps kind and operation to the numbers of ApplyRoleChange, odd to add and even to
        // remove. A temporary manager (kind 0) gives 5 or 6, a manager 1 or 2, a deputy owner 3 or
        // 4; removing a manager is 1 + 1 = 2, as in OnManagerResult.
        static const int kBase[] = {5, 1, 3};
        room.ApplyRoleChange(targetId, operation + kBase[kind]);
    }
}

// Tells whether an invisible user of this rank vanishes for the viewer or is merely marked. The
// ranks are tested from the top, and the first match decides: a system manager is hidden even from
// another one, a patrol manager is shown to system managers alone, and the ranks after them also
// to patrol managers and viewers with the Vip4 flag. A rank not named here is never hidden.
bool IsHiddenFromViewer(DWORD userRole, DWORD viewerAccountRole, DWORD viewerExtraFlags)
{
    if (R::IsSysManager(userRole))
        return true;
    const bool viewerSys = R::IsSysManager(viewerAccountRole) != 0;
    if (R::IsPatrolManager(userRole))
        return !viewerSys;
    if (R::IsVip7(userRole) || R::IsVip6(userRole) || R::IsSysManagerVip7(userRole))
        return !viewerSys && !R::IsPatrolManager(viewerAccountRole) && !R::IsVip4(viewerExtraFlags);
    return false;
}

void OnInvisibleResult(const BYTE* payload, size_t size, IRoomManagementTarget& room)
{
    if (!payload || size < 12)
        return;
    const LONG roomId = Read<LONG>(payload, 0);
    const LONG userId = Read<LONG>(payload, 4);
    const bool invisible = payload[8] == 1;
    const bool ignoreAboutViewer = payload[9] != 0;
    if (roomId != room.GetCurrentRoomId())
        return;
    const RoomViewer viewer = room.GetViewer();
    if (IsViewer(room, userId)) {
        // Leaves before the online state is updated too, so such a notice has no effect at all.
        if (ignoreAboutViewer)
            return;
        // Taken before anything changes, so the viewer's bit is switched only when it really
        // differs from the notice.
        const bool wasInvisible = (viewer.role & 0x80) != 0;
        if (invisible) {
            if (!wasInvisible)
                room.SetViewerInvisibleBit(true);
            // 0x80 is the invisible bit tested above. It goes in the last argument to turn
            // invisible and in the middle one to become visible again.
            room.SetUserFlags(userId, 0, 0x80);
            // A viewer with either of these mic state bits asks to be taken off, naming the own id
            // as both sender and target.
            if (viewer.micState & 0x6)
                room.MicRequest({userId, kMicOpTakeOff, 0, userId});
            room.SetInvisibleMark(userId, true);
            if (const RoomUserRecord* self = room.FindUser(userId))
                room.RemoveMicQueueUser(*self);
        } else {
            if (wasInvisible)
                room.SetViewerInvisibleBit(false);
            room.SetUserFlags(userId, 0x80, 0);
            room.SetInvisibleMark(userId, false);
        }
    } else if (invisible) {
        room.ClearUserMicState(userId);
        room.SetUserFlags(userId, 0, 0x80);
        if (const RoomUserRecord* user = room.FindUser(userId)) {
            // A hidden rank is treated as having left the room, though the user is still there;
            // the branch for becoming visible undoes this with OnUserEntered.
            if (IsHiddenFromViewer(user->roleWord, viewer.accountRole, room.GetViewerExtraFlags()))
                room.OnUserLeft(userId);
            else
                room.SetInvisibleMark(userId, true);
        }
    } else {
        room.SetUserFlags(userId, 0x80, 0);
        if (const RoomUserRecord* user = room.FindUser(userId)) {
            // Works on a copy because the pointer leads into the room's own records, which the
            // calls below may change.
            const RoomUserRecord copy = *user;
            if (IsHiddenFromViewer(copy.roleWord, viewer.accountRole, room.GetViewerExtraFlags())) {
                room.OnUserEntered(copy);
            } else {
                room.SetInvisibleMark(userId, false);
                room.RemoveMicQueueUser(copy);
            }
        }
    }
    room.UpdateOnlineState();
}

void OnPointsResult(const BYTE* payload, size_t size, IRoomManagementTarget& room)
{
    if (!payload || size < 28)
        return;
    const LONG source = Read<LONG>(payload, 4);
    const LONG destination = Read<LONG>(payload, 8);
    // The second balance comes before the first in the payload.
    const LONG second = Read<LONG>(payload, 16);
    const LONG first = Read<LONG>(payload, 20);
    const LONG code = Read<LONG>(payload, 24);
    if (code != 0) {
        Line(room, code == kResultNotIn ? u"对不起，您的积分不足" : u"系统正忙，请稍后再试");
        return;
    }
    // Both ends of the transfer must be the viewer; if either differs, the balances stay as they
    // were.
    if (!IsViewer(room, source) || !IsViewer(room, destination)) {
        Line(room, u"不能把其他人的积分转化给自己");
        return;
    }
    room.StoreFirstBalance(first);
    room.OnBalanceChanged();
    room.StoreSecondBalance(second);
    room.ShowStageBarBalances(first, second);
}

void OnHornPayment(const BYTE* payload, size_t size, IRoomManagementTarget& room)
{
    if (!payload || size < 20)
        return;
    const LONG kind = Read<LONG>(payload, 0);
    const LONG amount = Read<LONG>(payload, 8);
    const LONG refused = Read<LONG>(payload, 16);
    // Without an open horn dialog, or for another kind, the notice is ignored and the balance is
    // not touched.
    if ((kind != 1 && kind != 2) || !room.HasHornDialog())
        return;
    if (refused) {
        room.ShowSystemMessage(u"您的账户余额不足，请及时充值!", 9);
        return;
    }
    // The notice carries the price, not the new balance, so it is taken off the stored one: 500
    // less 20 leaves 480. Storing comes first, so that the change is announced with the new value
    // in place.
    room.StoreFirstBalance(room.GetFirstBalance() - amount);
    room.OnBalanceChanged();
}
