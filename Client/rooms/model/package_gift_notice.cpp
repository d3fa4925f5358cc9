/*
 * Builds the chat texts for a package gift, filling either ownText or the two room texts. The
 * viewer's own request is handled first, so he gets his line even when the receiver is not in the
 * room.
 */
#include "package_gift_notice.h"

#include "chat_escape.h"

namespace {

CString NameAndId(const CString& name, LONG id)
{
    CString text;
    text.Format(u"%s(%d)", EscapeHtml(name).GetString(), static_cast<int>(id));
    return text;
}

} // namespace

std::optional<PackageGiftNotice> BuildPackageGiftNotice(const PackageGiftParties& p)
{
    CString what;
    what.Format(u"%d%s%s", static_cast<int>(p.count), EscapeHtml(p.unit).GetString(), EscapeHtml(p.propName).GetString());
    PackageGiftNotice notice;
    if (p.ownRequest) {
        notice.ownText = u"您赠送给" + NameAndId(p.receiverName, p.receiverId) + what;
        return notice;
    }
    if (!p.receiverIsViewer && !p.receiverInRoom)
        return std::nullopt;
    const CString sender = p.senderHidden ? CString(u"神秘人") : NameAndId(p.senderName, p.senderId);
    if (p.receiverIsViewer) {
        notice.roomText = sender + u"赠送给您" + what;
        notice.firstPersonText = sender + u"赠送给我" + what;
    } else {
        // A receiver other than the viewer is named without his id, and both forms of the line are
        // then the same.
        notice.roomText = sender + u"赠送给" + EscapeHtml(p.receiverName) + what;
        notice.firstPersonText = notice.roomText;
    }
    return notice;
}
