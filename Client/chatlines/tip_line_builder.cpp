/*
 * Composes chat lines as HTML strings and hands each finished line to an IChatPane. Rights, users,
 * settings and addresses come from m_context, and m_profile.formatter selects between two variants
 * of markup, escaping and pane call. Text is escaped while a line is put together, except in the
 * tips that take ready HTML from their caller. Many lines pass through WrapNotMe with
 * m_state.othersVisible just before output. Only the Flash line writes to the shared m_state.
 */
#include "tip_line_builder.h"

#include "chat_badges.h"
#include "chat_documents.h"
#include "chat_escape.h"
#include "chat_html.h"
#include "enter_line_builder.h"
#include "flash_object_line.h"
#include "relay_link.h"
#include "room_user_text.h"
#include "user_rights.h"

namespace {

const char16_t kTabs[] = u"\t\t\t\t\t\t";

} // namespace

// Meant for text between tags, under either profile. Values placed inside a quoted attribute go
// through EscapeAttribute instead.
CString CTipLineBuilder::Escape(const CString& text) const
{
    return m_profile.formatter ? EscapeHtmlNoApostrophe(text) : EscapeHtml(text);
}

// An empty text adds nothing to the pane, whatever the relay text holds.
void CTipLineBuilder::AddTipLine(IChatPane& pane, const CString& text, const CString& relayText)
{
    if (text.IsEmpty())
        return;
    CString line = u"<div><strong class=\"strong01\">【提示】：</strong>"
                   u"<font style=\" font-family:宋体; font-size:14px; color:#FF4128;\">";
    // Escaping comes before FacePass. In the opposite order, markup put in by FacePass would
    // itself be escaped and show up as text.
    line += FacePass(EscapeHtml(text), *m_context.settings) + u"</font>";
    // The closing span has no opening tag in this method, so it belongs to the markup that
    // RelayLinkOpen returns. Change the two together.
    if (HasRelayRights(m_context.viewer->RoleWord(), false))
        line += u" " + RelayLinkOpen(m_profile, u"谢谢" + relayText) + u"转播</span></div>";
    else
        line += u"</div>";
    pane.AppendHtml(WrapNotMe(line, m_state.othersVisible), 0);
}

// The html goes in as it stands, so the caller must have escaped any user text in it. AddRelayTip
// and AddPlainTip differ only in the relay flag, and even with the flag set the link appears only
// if the viewer has relay rights.
CString CTipLineBuilder::RelayTip(const CString& html, bool relay) const
{
    CString line = u"<div><span><strong class=\"strong01\">【提示】：</strong></span>"
                   u"<span style=\"color:#ff4128;font-family:宋体; font-size:14px;\">" +
                   html + u"</span>";
    // The same html becomes a script string in single quotes inside an onclick attribute in double
    // quotes. RelayArgument has to fit it to both kinds of quoting, or the text could end the
    // string or the attribute early.
    if (relay && HasRelayRights(m_context.viewer->RoleWord(), false))
        line += u"<span style=\"CURSOR: hand; color: #008200; \" onclick=\"window.external.ShowTempHornDlg('" +
                RelayArgument(html) + u"')\">转播</span>";
    return line + u"</div>";
}

void CTipLineBuilder::AddRelayTip(IChatPane& pane, const CString& html)
{
    pane.AppendHtml(RelayTip(html, true), 0);
}

void CTipLineBuilder::AddPlainTip(IChatPane& pane, const CString& html)
{
    pane.AppendHtml(RelayTip(html, false), 0);
}

void CTipLineBuilder::AddTimesTipLine(IChatPane& pane, const CString& giftText, int hits10, int hits50, int hits100,
                                      int coupons)
{
    // Two absolutely positioned layers share one box: the 505 by 39 picture at z-index 1 and the
    // figures above it at z-index 10.
    CString line = u"<div class=\"tipx\"><div style=\"position: relative;\"><div style=\"position:absolute; left:0; "
                   u"top:0; z-index:1;\"><img src=\"" +
                   PicturePath(*m_context.settings, u"Skins\\CorvixClient\\Main\\TimesTip.gif") +
                   u"\" width=\"505\" height=\"39\" /></div><div style=\"position:absolute;  left:0; top:0; z-index:10;\">";
    // A count of zero is still shown. With hits 3, 0 and 1 and 250 coupons the box reads ×3, ×0,
    // ×1 and 共250点券.
    line += CString(FormatText(u"<div class=\"tip10\">×%d</div><div class=\"tip50\">×%d</div><div class=\"tip100\">×%d</div>",
                               hits10, hits50, hits100));
    line += u"<div class=\"tip_zong\">你送出" + Escape(giftText) + u",获得奖金<br /><strong>" +
            CString(FormatText(u"共%d点券", coupons)) +
            u"</strong></div><div style=\"clear:both;\"></div></div></div></div>";
    line = WrapNotMe(line, m_state.othersVisible);
    if (m_profile.formatter)
        pane.AppendHtml(line, 0);
    else
        pane.WriteHtml(line);
}

// Kind 1 takes the picture from the user's role word, kind 2 from value2. Any other kind adds no
// line.
void CTipLineBuilder::AddBannerLine(IChatPane& pane, const RoomUserRecord& user, int kind)
{
    if (kind != 1 && kind != 2)
        return;
    CString picture;
    if (kind == 1) {
        // Zero-filled, so the buffer is a valid empty string before the call writes to it.
        char16_t level[MAX_PATH] = {};
        int animated = 0;
        CUserRights::GetHostLevelIcon(user.roleWord, level, &animated);
        picture = u"<img src=\"" + PicturePath(*m_context.settings, level) + u"\"/>";
    } else {
        // The number is the file name: a value2 of 12 gives 12.gif in the client's Main skin
        // folder.
        picture = u"<img src=\"" +
                  PicturePath(*m_context.settings,
                              CString(u"Skins\\CorvixClient\\Main\\") + CString(FormatText(u"%d.gif", user.value2))) +
                  u"\" />";
    }
    CString line = u"<div style=\"height:46px;\">";
    line += kTabs;
    line += u"<div style=\"width:452px;height:46px;position:absolute;z-index:1;\"><img src=\"" +
            PicturePath(*m_context.settings, u"Skins\\CorvixClient\\Main\\3623.gif") +
            u"\"width=\"452\"height=\"46\"/></div>";
    line += kTabs;
    line += u"<div style=\"width:295px; height:35px; padding-top:7px; padding-left:150px;position:absolute;z-index:2;\">";
    line += kTabs;
    line += u"<span style=\"line-height:35px; font-size:14px; color:#333; font-family:'微软雅黑';\">" +
            Escape(RoomUserName(user)) + u"</span>";
    line += kTabs;
    // The two styles differ by one space after the font family, so both kinds look alike apart
    // from the picture.
    line += kind == 1 ? u"<span style=\"line-height:35px; font-size:14px; color:#ee70a6; font-family:'微软雅黑';  "
                        u"padding-left:5px;\">晋升</span>"
                      : u"<span style=\"line-height:35px; font-size:14px; color:#ee70a6; font-family:'微软雅黑'; "
                        u"padding-left:5px;\">晋升</span>";
    line += kTabs;
    line += u"<span style=\"line-height:35px;vertical-align:middle; padding-top:5px; padding-left:5px;\">" + picture +
            u"</span>";
    line += kTabs;
    line += u"</div></div>";
    pane.WriteHtml(WrapNotMe(line, m_state.othersVisible));
}

// Height comes before width in the parameters, although the markup writes width first. The two are
// both strings, so the compiler will not notice a swap.
void CTipLineBuilder::AddFlashLine(IChatPane& pane, const CString& height, const CString& width, const CString& movie)
{
    // The state keeps the values as received; only the copies in the markup are escaped. Whoever
    // builds HTML from the state must escape them again.
    m_state.flashHeight = height;
    m_state.flashWidth = width;
    m_state.flashMovie = movie;
    const CString line = u"<object classid=\"clsid:D27CDB6E-AE6D-11cf-96B8-444553540000\" width= \"" +
                         EscapeAttribute(width) + u"\" height=\"" + EscapeAttribute(height) +
                         u"\" ><param name=\"movie\" value=\"" + EscapeAttribute(movie) +
                         u"\"/><param name=\"wmode\" value=\"transparent\"/></object><br/>";
    pane.AppendHtml(WrapNotMe(line, m_state.othersVisible), 0);
    // The script is called after the object has been handed to the pane, since it concerns the
    // game that this line adds.
    pane.CallScript(kPlayRoomGameScript, CString());
}

// Adds nothing for a null record, a zero owner, a missing room or options, or an owner that the
// user list does not know. The name shown for the owner is the one from the user list, as the
// record carries only the car's name.
void CTipLineBuilder::AddCarEntranceLine(IChatPane& pane, const CarEntranceRecord* record)
{
    if (!record || record->userId == 0 || !m_context.room || !m_context.options)
        return;
    const DWORD owner = static_cast<DWORD>(record->userId);
    ChatUser user;
    if (!m_context.users->GetUser(owner, user))
        return;
    const int partner = m_context.settings->PartnerId();
    const bool self = m_context.viewer->UserId() == owner;
    // The viewer's own car opens the page without a user number. For partner 7 that is
    // "?parterid=7", while the car of user 123 gives "?userid=123&parterid=7". The spelling of the
    // parameter is part of the address.
    const CString page = m_context.options->CarUseUrl() +
                         (self ? CString(FormatText(u"?parterid=%d", partner))
                               : CString(FormatText(u"?userid=%d&parterid=%d", record->userId, partner)));

    // The name field holds 34 units and may be full without a terminator, so the copy stops at the
    // first zero or at the end of the array, whichever comes first.
    std::u16string carName;
    for (WCHAR unit : record->name) {
        if (unit == 0)
            break;
        carName.push_back(unit);
    }
    const CString name = Escape(user.name);
    const CString car = Escape(CString(carName));
    CString badge, path;
    // The badge needs both a result of 1 and a path; otherwise the line shows no picture rather
    // than one with an empty source.
    if (GetUserRankIcon(m_context, user.role, user.badge, owner, path) == 1 && !path.IsEmpty())
        badge = u"<img src=\"" + EscapeAttribute(path) + u"\" width=\"16\" height=\"16\" />";

    CString repost;
    // Relaying is offered only for other people's cars. The text uses the raw names, not the
    // escaped ones of the visible line, because fitting it into the script call is left to
    // RelayArgument.
    if (!self && HasRelayRights(m_context.viewer->RoleWord(), true)) {
        const CString text = u"车主：" + user.name + CString(FormatText(u"(%d) 驾着 ", record->userId)) +
                             CString(carName) + u" 华丽登场，群众夹道欢迎。";
        repost = (m_profile.formatter
                      ? CString(u" <strong style=\"CURSOR: hand; color: #008200;  font-weight:normal;\" onclick=\"")
                      : CString(u" <strong style=\"CURSOR: hand; color: #008200; text-decoration:underline; "
                                u"font-weight:normal;\" onclick=\"")) +
                 u"window.external.ShowTempHornDlg('" + RelayArgument(text) + u"')\">转播</strong>";
    }
    // The number is padded to at least four digits: car 7 gives C0007.swf and car 12345 gives
    // C12345.swf. The address is escaped once here and used in both the object and the embed
    // element below.
    const CString movie = EscapeAttribute(m_context.options->CarImageUrl() +
                                          CString(FormatText(u"C%04d.swf", record->carNumber)));
    CString line = u"<div class=\"car\"><div class=\"car_left\"><object classid=\"clsid:D27CDB6E-AE6D-11cf-96B8-444553540000\" "
                   u"codebase=\"" +
                   EscapeAttribute(m_context.options->FlashCabinetUrl()) +
                   u"#version=7,0,19,0\" width=\"160\" height=\"100\"><param name=\"movie\" value=\"" + movie +
                   u"\" /><param name=\"quality\" value=\"high\" /><param name=\"wmode\" value=\"transparent\" />"
                   u"<embed src=\"" +
                   movie + u"\" wmode=\"transparent\" quality=\"high\" pluginspage=\"" +
                   EscapeAttribute(m_context.options->FlashPluginPage()) +
                   u"\" type=\"application/x-shockwave-flash\" width=\"160\" height=\"100\"></embed></object></div>"
                   u"<div class=\"car_right\"><div class=\"money01\">车主：" +
                   badge + name + CString(FormatText(u"(%d)", record->userId)) +
                   u"</div><div class=\"money01\">驾着<span>" + car + u"</span>华丽登场，群众夹道欢迎。";
    line += repost;
    line += u"</div><div class=\"price01\"><a href=\"" + EscapeAttribute(page) + u"\" target=\"_blank\"><img src=\"" +
            PicturePath(*m_context.settings, u"Skins\\CorvixClient\\Main\\WatchCar.gif") +
            u"\" width=\"113\" height=\"23\" border=\"0\" /></a></div></div><div style=\"clear:both;\"></div></div>";
    // Without the formatter the line is written unwrapped, so othersVisible plays no part in it.
    pane.WriteHtml(m_profile.formatter ? WrapNotMe(line, m_state.othersVisible) : line);
}

// Gives the markup that stands before a name. Under the formatter profile the room's host gets
// only the [主播] mark, without a rank icon. Anyone else must be in the user list, or the label
// stays empty.
CString CTipLineBuilder::PartyLabel(DWORD userId) const
{
    if (m_profile.formatter && m_context.room && m_context.room->HostId() == userId)
        return u"<span style=\"color:#c807d9\">[主播]</span>";
    ChatUser user;
    if (!m_context.room || !m_context.users->GetUser(userId, user))
        return CString();
    CString out, path;
    if (GetUserRankIcon(m_context, user.role, user.badge, userId, path) == 1 && !path.IsEmpty())
        out += u"<img src=\"" + EscapeAttribute(path) + u"\"/> ";
    // A role of zero and privileged roles get no member mark. Without the formatter, viewers do
    // not see the mark on themselves either.
    if (user.role != 0 && !IsPrivilegedUser(user.role) &&
        (m_profile.formatter || m_context.viewer->UserId() != userId))
        out += u"<span style=\"color:#c807d9\">[普通会员]</span>";
    return out;
}

void CTipLineBuilder::AddPackageGiftLine(IChatPane& pane, const PackageGift& gift)
{
    // The style goes in directly before "color:", so it has to end in a semicolon or be empty.
    const char16_t* underline = m_profile.formatter ? u"text-decoration:underline;" : u"";
    CString line = u"<div>";
    // Only the formatter profile hides a sender of zero: no label, no number and nothing to click.
    // The other profile writes such a sender like any other.
    if (m_profile.formatter && gift.senderId == 0) {
        line += u"<span style=\"color:#ff007e\">神秘人</span>";
    } else {
        line += PartyLabel(gift.senderId);
        // The names are joined on after formatting and never pass through FormatText, so a percent
        // sign in a name is not read as a format code.
        line += CString(FormatText(u"<span style=\"CURSOR: hand;%scolor:#ff007e\" onclick=\"window.external.SelectUser('%d')\" "
                                   u"oncontextmenu=\"window.external.ShowMenu('%d')\">",
                                   underline, static_cast<int>(gift.senderId), static_cast<int>(gift.senderId))) +
                Escape(gift.senderName) + u"</span>";
        line += CString(FormatText(u"<span style=\"color:#c807d9\">(%d)</span>", static_cast<int>(gift.senderId)));
    }
    line += u"<span> 送给：</span>";
    line += PartyLabel(gift.receiverId);
    line += CString(FormatText(u"<span style=\"CURSOR: hand;%scolor:#c807d9\" onclick=\"window.external.SelectUser('%d')\" "
                               u"oncontextmenu=\"window.external.ShowMenu('%d')\">",
                               underline, static_cast<int>(gift.receiverId), static_cast<int>(gift.receiverId))) +
            Escape(gift.receiverName) + u" </span>";
    line += CString(FormatText(u"<strong><span style=\"color:#ff007e\">%d</span></strong>", gift.count));
    line += u"<span>" + Escape(gift.unit) + Escape(gift.itemName) + u"</span>";
    CString path;
    if (GetPackagePicturePath(m_context, gift.itemId, path))
        line += u"<img src=\"" + EscapeAttribute(path) + u"\"/>";
    pane.AppendHtml(line + u"</div>", 0);
}
