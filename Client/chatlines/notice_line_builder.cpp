/*
 * Builds notice lines and appends them to a pane. AddNoticeLine splits and stores a timed notice
 * (kind 4), joins Head and TextPart, and lets AddLinks turn prompt words into spans whose markup
 * comes from the profile. Head opens a division that the text behind it has to close, so the two
 * belong together. The shared line state holds the current timed notice and the counters for span
 * ids, and is changed while lines are built.
 */
#include "notice_line_builder.h"

#include "chat_documents.h"
#include "chat_escape.h"
#include "chat_html.h"
#include "timed_notice.h"

namespace {

// The full-width comma of a prompt. AddLinks links words only behind it, so the same word in front
// of it, in a nick name for example, stays plain.
const char16_t kAnchor[] = u"，";

// Wraps the first occurrence of the word at or after start in the span.
bool WrapWord(CString& line, const char16_t* word, int start, const CString& open)
{
    int at = line.Find(word, start);
    if (at < 0)
        return false;
    // The closing tag goes in first; inserting the opening one first would move the word and make
    // its position wrong.
    line.Insert(at + CString(word).GetLength(), u"</span>");
    line.Insert(at, open);
    return true;
}

// In these rooms the notice's picture is stored, but the timer is not started.
bool IsTimerlessRoom(int roomKind)
{
    return roomKind == 4 || roomKind == 6 || roomKind == 11;
}

} // namespace

CString NoticeUserLabel(const CString& nick, DWORD userId)
{
    // The id is printed as a signed number, so one above 2147483647 appears negative.
    return EscapeHtml(nick) + CString(FormatText(u"(%d)", static_cast<int>(userId)));
}

int CNoticeLineBuilder::AddNoticeLine(IChatPane& pane, const CString& text, COLORREF colour, const LOGFONTW* font,
                                      int /*reserved*/, int kind, DWORD userId, int mode)
{
    if (text.IsEmpty())
        return 0;

    TimedNotice sections;
    if (kind == 4) {
        // The cleaned sections are both stored and drawn, so the timer's later use and this line
        // work from the same strings.
        sections = SafeTimedNotice(SplitTimedNotice(text));
        StoreTimedNotice(sections);
    } else {
        sections.text = text;
    }

    colour = VisibleColor(colour, m_context.settings->ChatBackColor());
    const LineFont lineFont = ResolveFont(font);
    const CString head = Head(kind);

    CString line = head;
    // The download notice is one link with the text as its label. It bypasses TextPart and
    // AddLinks, so it closes the division from Head itself.
    if (kind == 510) {
        line += m_profile.mobileLinkOpen;
        line += EscapeAttribute(m_context.settings->DownloadAndroidLink());
        line += u"\">";
        line += text;
        line += u"</a></div>";
    } else {
        line += TextPart(sections.text, lineFont, colour, kind);
        // The second section needs its own head, because TextPart has closed the first one.
        if (!sections.second.IsEmpty())
            line += head + TextPart(sections.second, lineFont, colour, kind);
        if (!sections.picture.IsEmpty())
            line += TimedNoticePictureLink(m_context, sections.picture);
        AddLinks(line, kind, userId, mode);
    }

    line = u"<div class=\"say\">" + line + u"</div>";
    // The view's upper pane has no ChangeState: a wrapper there could hide a
    // line for good.
    const bool publicPane = !m_profile.formatter && pane.PaneId() == kPublicPaneId;
    // Lines that don't concern the viewer get the wrapper; with notMeEveryMode set, lines of the
    // other modes get it too.
    if ((mode == 0 || m_profile.notMeEveryMode) && !publicPane)
        line = WrapNotMe(line, m_state.othersVisible);
    pane.AppendHtml(line, 0);
    return 0;
}

void CNoticeLineBuilder::StoreTimedNotice(const TimedNotice& sections)
{
    if (m_profile.formatter) {
        // The formatter only hands the strings to its chat bar; the bar runs the timer.
        if (!m_state.hasOwner)
            return;
        // Here a notice without a picture keeps the earlier picture, whereas the chat view below
        // clears it.
        if (!sections.picture.IsEmpty())
            m_state.timed.picture = sections.picture;
        m_state.timed.text = sections.text;
        m_state.timed.second = sections.second;
        return;
    }
    // The old timer is stopped before the stored notice changes, so it can't go on for a notice
    // that has been replaced.
    if (m_context.timer)
        m_context.timer->KillTimedNotice();
    m_state.timed.picture.Empty();
    if (!sections.picture.IsEmpty()) {
        m_state.timed.picture = sections.picture;
        // Needs a picture, a room and a timer. The picture is stored first, so it is in place when
        // the timer starts.
        if (m_context.room && !IsTimerlessRoom(m_context.room->RoomKind()) && m_context.timer)
            m_context.timer->StartTimedNotice();
    }
    m_state.timed.text = sections.text;
    m_state.timed.second = sections.second;
}

CString CNoticeLineBuilder::Head(int kind) const
{
    CString head(u"<div style=\" font-family:宋体; font-size:12px;\">");
    switch (kind) {
    case 4:
        head += u"<img style = \"margin:0 5px; vertical-align:middle;\" src=\"";
        head += PicturePath(*m_context.settings, u"Skins\\CorvixClient\\Main\\chatview_room.gif ");
        head += u"\"/>";
        break;
    case 8:
        head += u"<strong class=\"strong01\">【恭喜】：</strong>";
        break;
    case 9:
        head += u"<strong class=\"strong01\">【提示】：</strong>";
        break;
    default:
        head += u"<font class=\"strong01\" style=\" font-family:宋体; font-size:12px;\">【系统消息】：</font>";
        break;
    }
    return head;
}

CString CNoticeLineBuilder::TextPart(const CString& section, const LineFont& font, COLORREF colour, int kind) const
{
    CString part = FontOpening(font, colour, m_profile.underline);
    if (font.italic)
        part += u"<em>";
    part += FacePass(section, *m_context.settings);
    if (font.italic)
        part += u"</em>";
    // Closes the font and the division from Head; with kind511OpenDivision set, a line of kind 511
    // leaves that division open.
    part += (kind == 511 && m_profile.kind511OpenDivision) ? u"</font>" : u"</font></div>";
    return part;
}

CString CNoticeLineBuilder::Span(NoticeLink link) const
{
    return m_profile.linkSpans[static_cast<int>(link)];
}

CString CNoticeLineBuilder::NextSpanId(const char16_t* prefix, DWORD& counter)
{
    CString id = CString(prefix) + CString(FormatText(u"%u", counter));
    // The id uses the old value, then the counter moves on. After 4294967294 it returns to 1, so
    // the highest 32-bit value is not reached by counting.
    counter = (counter + 1 == 0xFFFFFFFFu) ? 1 : counter + 1;
    return id;
}

void CNoticeLineBuilder::AddLinks(CString& line, int kind, DWORD userId, int mode)
{
    const int user = static_cast<int>(userId);
    const int roomId = m_context.room ? static_cast<int>(m_context.room->RoomId()) : 0;

    if (kind == 9) {
        // The room id is part of the link, so without a room the sentence stays plain. It is
        // searched from the start, with no comma needed.
        if (m_context.room)
            WrapWord(line, u"您的账户余额不足，请及时充值!", 0, FormatText(Span(NoticeLink::BalanceVip), roomId));
        return;
    }
    if (kind == 509) {
        int at = line.Find(u"点击查看");
        if (at >= 0) {
            CString link(u"<a style=\"color:#0099ff;\" target=\"blank\" href=\"");
            link += EscapeAttribute(m_context.settings->SignUrl(m_context.settings->WinningPageLink()));
            link += u"\">点击查看</a>";
            // Four is the length of the found words; the link put in their place carries them
            // again as its label.
            line.Delete(at, 4);
            line.Insert(at, link);
        }
        return;
    }
    if (kind != 10 && kind != 503 && kind != 505 && kind != 508)
        return;
    // The first comma of the whole line counts. Since each insertion lies behind it, the position
    // stays valid for all searches that follow.
    const int anchor = line.Find(kAnchor);
    if (anchor < 0)
        return;

    switch (kind) {
    case 10:
        WrapWord(line, u"登录", anchor, Span(NoticeLink::Login));
        WrapWord(line, u"注册", anchor, Span(NoticeLink::Register));
        break;
    case 503: {
        WrapWord(line, u"同意", anchor, FormatText(Span(NoticeLink::Allow), user, mode));
        WrapWord(line, u"拒绝", anchor, FormatText(Span(NoticeLink::Refuse), user, mode));
        if (line.Find(u"申请观看", anchor) >= 0) {
            // The number is taken only when the word is there, so other prompts don't use up ids.
            // The format takes the id twice, with the user between.
            CString id = NextSpanId(u"spanapply", m_state.applySpan);
            WrapWord(line, u"申请观看", anchor, FormatText(Span(NoticeLink::Apply), id.GetString(), user, id.GetString()));
        }
        if (line.Find(u"点击观看", anchor) >= 0) {
            CString id = NextSpanId(u"spanwatch", m_state.watchSpan);
            WrapWord(line, u"点击观看", anchor,
                     FormatText(Span(NoticeLink::Watch), id.GetString(), user, mode, id.GetString()));
        }
        // The vip link carries the room id and is left out when there is no room.
        if (m_context.room)
            WrapWord(line, u"vip", anchor, FormatText(Span(NoticeLink::Vip), roomId));
        break;
    }
    case 505:
        if (m_context.room)
            WrapWord(line, u"vip", anchor, FormatText(Span(NoticeLink::Vip), roomId));
        break;
    case 508:
        WrapWord(line, u"同意", anchor, FormatText(Span(NoticeLink::AllowInvite), user, mode));
        // Refusing an invitation needs a span id of its own, from a separate counter; accepting
        // does not.
        if (line.Find(u"拒绝", anchor) >= 0) {
            CString id = NextSpanId(u"spanrefuseddz", m_state.refuseSpan);
            WrapWord(line, u"拒绝", anchor,
                     FormatText(Span(NoticeLink::RefuseInvite), id.GetString(), user, mode, id.GetString()));
        }
        break;
    default:
        break;
    }
}
