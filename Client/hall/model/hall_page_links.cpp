/*
 * Builds and rewrites page addresses: it strips a signature, adds or removes the manager flag by
 * the user's role, and appends room ids or an inviter. Each function returns a new string and
 * leaves its input as it was.
 */
#include "hall_page_links.h"

#include "paths.h"
#include "user_rights.h"

bool IsPageManager(DWORD role)
{
    return CUserRights::IsSysManager(role) || CUserRights::IsPatrolManager(role) ||
           CUserRights::IsSysManagerVip7(role) || CUserRights::IsVip6(role) || CUserRights::IsVip7(role);
}

CString RemoveSignParameter(const CString& url)
{
    // The character before the match must be ? or &, so "design=" is passed over. Everything from
    // that separator on is dropped: "p?id=7&sign=ab&x=1" becomes "p?id=7".
    for (int at = url.Find(u"sign="); at > 0; at = url.Find(u"sign=", at + 1)) {
        const char16_t before = url.GetAt(at - 1);
        if (before == u'?' || before == u'&')
            return url.Left(at - 1);
    }
    return url;
}

CString AddManagerFlag(const CString& url)
{
    if (url.Find(u"isys=1") > 0)
        return url;
    return url + (url.Find(u'?') >= 0 ? u"&isys=1" : u"?isys=1");
}

CString RemoveManagerFlag(const CString& url)
{
    const int at = url.Find(u"isys=1");
    if (at <= 0)
        return url;
    // Takes the separator in front along with the six characters: "a?b=2&isys=1&c=3" becomes
    // "a?b=2&c=3".
    return url.Left(at - 1) + url.Mid(at + 6);
}

CString ResignedUrl(const CString& url, DWORD role)
{
    // The signature goes first, because its removal cuts off all that follows it, a flag included.
    const CString unsigned_ = RemoveSignParameter(url);
    return IsPageManager(role) ? AddManagerFlag(unsigned_) : RemoveManagerFlag(unsigned_);
}

CString WithManagerFlag(const CString& url, DWORD role)
{
    if (url.IsEmpty() || !IsPageManager(role))
        return url;
    return url + (url.Find(u'?') >= 0 ? u"&isys=1" : u"?isys=1");
}

CString RoomIdListUrl(const CString& base, const std::list<LONG>& roomIds)
{
    CString url = base;
    bool first = true;
    for (LONG id : roomIds) {
        if (!first)
            url += u' ';
        url.AppendFormat(u"%d", id);
        first = false;
    }
    return url;
}

CString RoomListPageUrl(const CString& base, const std::list<LONG>& roomIds, const CString& title)
{
    if (roomIds.empty())
        return GetAppPath() + u"Web\\room.htm";
    return RoomIdListUrl(base, roomIds) + u"&title=" + title;
}

CString InviterUrl(const CString& url, LONG inviterId)
{
    CString result = url;
    result.AppendFormat(url.Find(u'?') >= 0 ? u"&inviter=%d" : u"?inviter=%d", inviterId);
    return result;
}
