/*
 * Sorts role words into rank groups with CUserRights and builds the "name(id)" text for chat
 * lines. The first two groups overlap but neither contains the other: a room manager is staff
 * without being fully privileged, while the high VIPs are fully privileged without being staff.
 */
#include "mic_event_ranks.h"

#include "chat_escape.h"
#include "user_rights.h"

using R = CUserRights;

bool IsRoomStaff(DWORD role)
{
    return R::IsSysManager(role) || R::IsPatrolManager(role) || R::IsAreaManager(role) ||
           R::IsDeputyRoomOwner(role) || R::IsRoomOwner(role) || R::IsRoomManager(role);
}

bool IsFullyPrivileged(DWORD role)
{
    return R::IsSysManager(role) || R::IsPatrolManager(role) || R::IsDeputyRoomOwner(role) || R::IsRoomOwner(role) ||
           R::IsAreaManager(role) || R::IsVip7(role) || R::IsGrandGeneral(role) || R::IsGeneralWife(role) ||
           R::IsSysManagerVip7(role) || R::IsSysManagerVip6(role) || R::IsVip6(role);
}

bool IsPartlyPrivileged(DWORD role, DWORD badgeWord)
{
    // The badge comes from its own word, so a user with none of these ranks can still qualify
    // through it.
    return R::IsVip5(role) || R::IsVip4(role) || R::IsVip3(role) || R::IsVip2(role) || R::IsVip1(role) ||
           R::IsStar1Speaker(role) || R::IsStar2Speaker(role) || R::IsStar3Speaker(role) ||
           R::IsStar4Speaker(role) || R::IsHost(role) || R::IsGoldenMic(role) || R::IsStar5Host(role) ||
           R::IsSuperHost(role) || R::GetBadgeType(badgeWord, 0) != 0;
}

CString MicNameAndId(const CString& name, LONG id)
{
    CString text;
    text.Format(u"%s(%d)", EscapeHtml(name).GetString(), static_cast<int>(id));
    return text;
}
