/*
 * Writes temporary notices with their signature set apart, and repeats the room's timed notice.
 * AddTempNoticeLine cleans the text, lets SplitSignature cut it by character positions, and joins
 * body and signature in separate fonts. For the chat bar, PrepareTimedNotice stores the picture
 * address and restarts the timer, and AddTimedNoticePicture later reads that address; the chat
 * view takes its picture from the shared timed notice. OnPaneCleared rewrites the sections from
 * that shared notice for both.
 */
#include "temp_notice_builder.h"

#include "chat_documents.h"
#include "chat_escape.h"
#include "chat_html.h"
#include "timed_notice.h"

namespace {

// Leaves the font element open; the caller has to close it after the signature.
CString SignatureFont(COLORREF colour)
{
    LineFont font;
    font.face = u"宋体";
    return FontOpening(font, colour, false);
}

// Last occurrence of sub that starts before end.
int ReverseFindBefore(const CString& text, const CString& sub, int end)
{
    if (sub.IsEmpty())
        return -1;
    int found = -1;
    // Moves on by one character, so overlapping hits count: 11 in 1111 is found at 0, 1 and 2, and
    // with end 2 the result is 1.
    for (int at = text.Find(sub); at >= 0 && at < end; at = text.Find(sub, at + 1))
        found = at;
    return found;
}

} // namespace

void CTempNoticeBuilder::SplitSignature(const CString& text, DWORD senderId, CString& body, CString& signature) const
{
    // The result for a text without a recognised signature; the early returns below rely on it.
    body = text;
    signature.Empty();
    if (senderId == 0)
        return;
    const CString id(FormatText(u"%d", static_cast<int>(senderId)));
    // The last occurrence is taken, so the same number earlier in the notice does not count as the
    // signature.
    const int idAt = ReverseFindBefore(text, id, text.GetLength());
    if (idAt < 0)
        return;
    const int after = text.GetLength() - idAt - id.GetLength();
    const int n = id.GetLength();

    ChatUser sender;
    // Without the sender's record there is no name to match, so the signature is made from the id
    // alone and body keeps the full text.
    if (!m_context.room || !m_context.users->GetUser(senderId, sender)) {
        signature = CString(FormatText(u"    －－(%d)发布", static_cast<int>(senderId)));
        return;
    }
    // In the bar the name gets the same escaping as the text, so a name with an ampersand can
    // still match.
    const CString name = m_profile.formatter ? EscapeHtmlNoApostrophe(sender.name) : EscapeHtml(sender.name);
    if (after == 0)
        return;
    // The last occurrence of the name that ends before the id.
    const int nameAt = ReverseFindBefore(text, name, idAt - name.GetLength() + 1);
    // The name must end exactly two characters before the id. For Tom and 42 with three characters
    // after the id, size is 3 + 2 + 3 + 6 = 14: the signature starts four characters before the
    // name, and body keeps what precedes it.
    if (idAt >= 6 && nameAt >= 0 && nameAt + name.GetLength() == idAt - 2) {
        const int size = std::min(text.GetLength(), after + n + name.GetLength() + 6);
        signature = text.Right(size);
        body = text.Left(text.GetLength() - size);
        return;
    }
    // When the name is not in that place, the signature takes three characters before the id and
    // all that follows: an id at 10 cuts at 7. An id that starts before 3 leaves the text whole.
    if (text.GetLength() > after + n + 2) {
        const int size = after + n + 3;
        signature = text.Right(size);
        body = text.Left(text.GetLength() - size);
    }
}

void CTempNoticeBuilder::AddTempNoticeLine(IChatPane& pane, const CString& text, COLORREF colour,
                                           const LOGFONTW* font, int /*reserved*/, int kind, DWORD senderId)
{
    colour = VisibleColor(colour, m_context.settings->ChatBackColor());
    const LineFont lineFont = ResolveFont(font);
    // The bar escapes first, so brackets and quotes show as typed there.
    const CString cleaned = m_profile.formatter ? BlankMarkup(EscapeHtmlNoApostrophe(text), true)
                                                : BlankMarkup(text, false);

    CString line;
    if (kind == 266) {
        line += u"<img style = \"margin:0 5px; vertical-align:middle;\" src=\"";
        line += PicturePath(*m_context.settings, u"Skins\\CorvixClient\\Main\\chatview_moment.gif ");
        line += u"\"/>";
    }
    line += FontOpening(lineFont, colour, m_profile.underline);
    if (lineFont.italic)
        line += u"<em>";

    CString body;
    CString signature;
    // Splits the cleaned text before FacePass, which then receives the body only.
    SplitSignature(cleaned, senderId, body, signature);
    line += FacePass(body, *m_context.settings);
    if (lineFont.italic)
        line += u"</em>";
    line += u"</font>";

    const bool own = m_context.viewer && m_context.viewer->UserId() == senderId;
    line += SignatureFont(own ? RGB(255, 0, 126) : RGB(0, 114, 255));
    line += signature;
    line += u"</font>";

    line = u"<div style = \" padding:2px 0;\">" + line + u"</div>";
    pane.AppendHtml(WrapNotMe(line, m_state.othersVisible), 0);
}

void CTempNoticeBuilder::AddTimedNoticePicture(IChatPane& pane)
{
    const CString& picture = m_profile.formatter ? m_state.formatterPicture : m_state.timed.picture;
    if (picture.IsEmpty())
        return;
    CString link = TimedNoticePictureLink(m_context, picture);
    if (m_profile.formatter)
        link = WrapNotMe(link, m_state.othersVisible);
    pane.AppendHtml(link, 0);
}

void CTempNoticeBuilder::OnPaneCleared(IChatPane& pane)
{
    // The view keeps its notices in the lower pane; the bar has one pane.
    if (!m_profile.formatter && pane.PaneId() != kPrivatePaneId)
        return;
    // Pointers spare a copy of each string; an empty section writes no line.
    for (const CString* section : {&m_state.timed.text, &m_state.timed.second}) {
        if (section->IsEmpty())
            continue;
        CString line(u"<div><img style = \"margin:1 5px; vertical-align:middle;\" src=\"");
        line += PicturePath(*m_context.settings, u"Skins\\CorvixClient\\Main\\chatview_room.gif");
        line += u"\"/>";
        line += SignatureFont(RGB(255, 65, 40));
        line += FacePass(*section, *m_context.settings);
        line += u"</font></div>";
        pane.AppendHtml(line, 0);
    }
    if (!m_state.timed.picture.IsEmpty())
        pane.AppendHtml(TimedNoticePictureLink(m_context, m_state.timed.picture), 0);
}

void CTempNoticeBuilder::PrepareTimedNotice(const CString& text)
{
    const TimedNotice sections = SafeTimedNotice(SplitTimedNotice(text));
    // Without an owner, neither the running timer nor the stored picture is touched.
    if (!m_state.hasOwner)
        return;
    // The old timer stops even when the new notice has no picture; formatterPicture then keeps its
    // earlier value.
    if (m_context.timer)
        m_context.timer->KillTimedNotice();
    if (!sections.picture.IsEmpty()) {
        m_state.formatterPicture = sections.picture;
        if (m_context.timer)
            m_context.timer->StartTimedNotice();
    }
}
