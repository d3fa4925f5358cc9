/*
 * Decides who is offered the relay link and builds its opening tag. The text travels inside a
 * script string inside an attribute, so RelayLinkOpen passes it through RelayArgument before
 * joining it in.
 */
#include "relay_link.h"

#include "chat_escape.h"
#include "user_rights.h"

bool HasRelayRights(DWORD role, bool withFlagBit31, bool withRoomOwner)
{
    using R = CUserRights;
    if (R::IsVip6(role) || R::IsVip7(role) || R::IsGeneralWife(role) || R::IsGrandGeneral(role) ||
        R::IsSysManagerVip7(role) || R::IsSysManagerVip6(role) || R::IsVip5(role) || R::IsVip4(role) ||
        R::IsSysManager(role) || R::IsPatrolManager(role) || R::IsRoomManager(role) ||
        R::IsDeputyRoomOwner(role) || R::IsAreaManager(role))
        return true;
    // These two groups count only when the caller asks for them; the roles above always do.
    if (withFlagBit31 && R::HasFlagBit31(role))
        return true;
    return withRoomOwner && R::IsRoomOwner(role);
}

CString RelayArgument(const CString& text)
{
    CString plain(text);
    // One blank per character, so CR LF becomes two blanks. This runs before the escaping, which
    // then sees no such characters.
    for (char16_t ch : {u'\b', u'\r', u'\n', u'\f', u'\t'})
        plain.Replace(ch, u' ');
    return EscapeArgument(plain);
}

CString RelayLinkOpen(const ChatProfile& profile, const CString& text)
{
    CString open = profile.formatter
                       ? CString(u"<span style=\"CURSOR: hand; color: #008200; \" onclick=\"window.external.ShowTempHornDlg('")
                       : CString(u"<span style=\"CURSOR: hand; color: #008200; text-decoration:underline;\" "
                                 u"onclick=\"window.external.ShowTempHornDlg('");
    // The opening breaks off inside the quoted script argument; this closes the string, the call
    // and the tag.
    return open + RelayArgument(text) + u"')\">";
}
