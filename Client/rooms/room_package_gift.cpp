/*
 * Turns a package result into the parties of a gift, those into the values of a chat line, and
 * shows the finished texts. GatherPackageGiftParties does the lookups, in the connection and the
 * package list; PackageGiftLine works only from what was gathered. A name stays unset when the
 * connection does not find the user.
 */
#include "room_package_gift.h"

#include "player_dlg.h"

#include "global_data.h"
#include "room_connection.h"
#include "room_user_text.h"
#include "text_utils.h"

PackageGiftParties GatherPackageGiftParties(const PackageResult& r, int own, const CRoomConnection& connection)
{
    PackageGiftParties parties;
    parties.ownRequest = own != 0;
    // The sender's own copy is not hidden: sendhide 1 hides him when own is 0 but not when own is
    // 1.
    parties.senderHidden = r.sendhide == 1 && own == 0;
    // The real id is kept even for a hidden sender; PackageGiftLine swaps it for 0, so other
    // readers must check senderHidden first.
    parties.senderId = r.userid;
    parties.receiverId = r.touserid;
    if (const auto sender = connection.FindUser(r.userid))
        parties.senderName = RoomUserName(*sender);
    const auto receiver = connection.FindUser(r.touserid);
    if (receiver)
        parties.receiverName = RoomUserName(*receiver);
    // Compares ids only, so it can be true while receiverInRoom is false.
    parties.receiverIsViewer = g_GlobalData.IsCurrentUserId(static_cast<DWORD>(r.touserid)) != 0;
    parties.receiverInRoom = receiver.has_value();
    parties.count = r.realpackagenum;
    // The prop's name and unit as the user's package list names them.
    for (const PackageRecord& package : g_GlobalData.Packages)
        if (package.packageId == r.packageid) {
            // The first match ends the search; an id not in the list leaves the name and unit
            // unset.
            parties.propName = FieldText(package.name);
            parties.unit = FieldText(package.context);
            break;
        }
    return parties;
}

PackageGift PackageGiftLine(const PackageGiftParties& parties, LONG packageId)
{
    PackageGift line;
    line.senderName = parties.senderHidden ? CString(u"神秘人") : parties.senderName;
    line.senderId = parties.senderHidden ? 0 : static_cast<DWORD>(parties.senderId);
    line.receiverName = parties.receiverName;
    line.receiverId = static_cast<DWORD>(parties.receiverId);
    line.unit = parties.unit;
    line.itemName = parties.propName;
    line.itemId = static_cast<DWORD>(packageId);
    line.count = static_cast<int>(parties.count);
    return line;
}

void ShowPackageGiftTexts(CPlayerDlg& room, const PackageGiftParties& parties, const PackageGiftNotice& notice)
{
    if (parties.ownRequest)
        room.Lines().ShowSystemText(notice.ownText);
    else
        room.Lines().AddChatTipLine(notice.roomText, notice.firstPersonText);
}
