/*
 * Builds the room texts from plain values, and picks the kick warning by result and role.
 */
#include "room_title_rules.h"

#include "user_rights.h"

CString FormatRoomTitle(const char16_t* name, LONG roomId)
{
    CString title;
    if (name && *name)
        title.Format(u"%s(%d)", name, roomId);
    return title;
}

CString FormatRoomCaption(LONG roomKind, const CString& roomName)
{
    CString caption;
    caption.Format(u"%s(%s)", roomKind == 10 ? u"游戏房间" : u"视频房间", roomName.GetString());
    return caption;
}

const char16_t* KickWarningText(WPARAM result, DWORD role)
{
    if (result != 4116)
        return nullptr;
    // VIP6 is asked before VIP5, so a role that passes both tests gets the text with 10, not the
    // one with 5.
    if (CUserRights::IsVip6(role))
        return u"您在24小时内踢人次数已经超过10次，请慎重使用该权限！";
    if (CUserRights::IsVip5(role))
        return u"您在24小时内踢人次数已经超过5次，请慎重使用该权限！";
    return nullptr;
}
