/*
 * Turns horn records and texts into lines for a chat pane. AddHornMessage chooses by kind between
 * a broadcast line and a manager line; both cut a sender label, send the text through PlainPart,
 * append the wrapped result and then play the sound. PlainPart blanks markup first and adds
 * pictures afterwards, while a broadcast's HTML island goes through SanitizeServerHtml instead.
 * The builder keeps references to profile, context and state, so these must outlive it.
 */
#include "horn_line_builder.h"

#include "chat_badges.h"
#include "chat_documents.h"
#include "chat_escape.h"
#include "chat_html.h"
#include "horn_badge_markers.h"
#include "html_sanitizer.h"

namespace {

const char16_t kIslandOpen[] = u"<ZWHTML>";
const char16_t kIslandClose[] = u"</ZWHTML>";

// Wider than digits: the range takes in the characters * + , - . / and then 0 to 9, sixteen in
// all.
bool IsCodeDigit(char16_t ch)
{
    return ch >= u'*' && ch <= u'9';
}

// A sender label before ":" CR LF is the room server's, not the message.
CString WithoutSenderLabel(const CString& text, int source)
{
    if (source != 3 && source != 5)
        return text;
    const int at = text.Find(u":\r\n");
    return at >= 0 ? text.Mid(at + 3) : text;
}

} // namespace

CString HornNoticeText(const HornNoticeRecord& record)
{
    std::u16string text;
    // The loop is bound by the array, so a record without a zero gives its full 462 units and
    // nothing behind them is read.
    for (WCHAR unit : record.text) {
        if (unit == 0)
            break;
        text.push_back(unit);
    }
    return CString(std::move(text));
}

CString HornFacePass(const CString& text, const IChatSettings& settings)
{
    return HornFacePass(text, settings.AppPath(), [&settings](const CString& code) { return settings.FacePath(code); });
}

CString HornFacePass(const CString& text, const CString& appPath,
                     const std::function<CString(const CString& code)>& facePath)
{
    const std::u16string& s = text.str();
    CString out;
    size_t p = 0;
    while (p < s.size()) {
        const size_t colon = s.find(u':', p);
        // A code is five units with its colon. This test also keeps the reads at colon + 3 and
        // colon + 4 inside the string.
        if (colon == std::u16string::npos || colon + 5 > s.size()) {
            out += CString(std::u16string_view(s).substr(p));
            break;
        }
        CString picture;
        // For ":ab12" the characters "1" and "2" pass and "ab12" is looked up; ":12ab" never
        // reaches the catalogue.
        if (IsCodeDigit(s[colon + 3]) && IsCodeDigit(s[colon + 4]))
            picture = facePath(CString(s.substr(colon + 1, 4)));
        if (picture.IsEmpty()) {
            out += CString(std::u16string_view(s).substr(p, colon + 1 - p));
            // Only the colon is used up, so a code right behind it is still found: in "::ab12" the
            // second colon starts one.
            p = colon + 1;
            continue;
        }
        out += CString(std::u16string_view(s).substr(p, colon - p));
        out += u"<img class=\"img\" src=\"" + EscapeAttribute(appPath + picture) + u"\"/>";
        p = colon + 5;
    }
    return out;
}

CString CHornLineBuilder::BadgeMarkers(const CString& text) const
{
    // The marker's number takes the place of a user's role word in the rank icon look-up. Any
    // result but 1 gives an empty path, and thus no picture.
    return ReplaceBadgeMarkers(text, [this](DWORD flag) {
        CString path;
        return GetUserRankIcon(m_context, flag, 0, 1000, path) == 1 ? path : CString();
    });
}

CString CHornLineBuilder::PlainPart(const CString& text, bool markers) const
{
    const bool keepAmpersand = m_profile.formatter && markers;
    // The order matters: pictures are added after the blanking, so their tags don't pass through
    // BlankMarkup. Badges come last, so the colons in their style text are not searched for
    // emoticon codes.
    CString part = HornFacePass(BlankMarkup(text, keepAmpersand), *m_context.settings);
    return markers ? BadgeMarkers(part) : part;
}

void CHornLineBuilder::PlaySound(int source) const
{
    // Sound and options may be null, which means silence; the settings are used without a test and
    // must be set.
    if (source == 5 && m_context.sound && m_context.options && m_context.options->HornSoundOn())
        m_context.sound->PlayAsync(m_context.settings->AppPath() + u"sound\\msg.wav");
}

bool CHornLineBuilder::AddHornMessage(IChatPane& pane, int kind, const CString& text, int source)
{
    if (kind == kSystemBroadcastHorn) {
        AddHornLine(pane, text, source);
        return true;
    }
    // Without options the NoGame switch counts as off, and the manager horn becomes a line.
    if (kind == kManagerHorn && !(m_context.options && m_context.options->NoGame())) {
        AddManagerHornLine(pane, text, source);
        return true;
    }
    return false;
}

void CHornLineBuilder::AddHornLine(IChatPane& pane, const CString& raw, int source)
{
    const CString text = WithoutSenderLabel(raw, source);
    CString body;
    const int open = text.Find(kIslandOpen);
    const int close = text.Find(kIslandClose);
    // Both markers are needed; with just one, the whole text is plain. The markers themselves are
    // left out, and the length test keeps the count given to Mid above zero.
    if (open >= 0 && close >= 0) {
        const int islandStart = open + CString(kIslandOpen).GetLength();
        const CString island = close > islandStart ? text.Mid(islandStart, close - islandStart) : CString();
        body = PlainPart(text.Left(open), true) + SanitizeServerHtml(island) +
               PlainPart(text.Mid(close + CString(kIslandClose).GetLength()), true);
    } else {
        body = PlainPart(text, true);
    }
    CString line = u"<div class=\"xtgb\"><span><img style=\"padding:0 2px 4px 0; vertical-align:middle;\" src=\"" +
                   PicturePath(*m_context.settings, u"Skins\\CorvixClient\\Main\\horn.gif") +
                   u"\" width=\"16\" height=\"14\" />系统广播: </span>" + body + u"</div>";
    pane.AppendHtml(WrapNotMe(line, m_state.othersVisible), 0);
    PlaySound(source);
}

void CHornLineBuilder::AddManagerHornLine(IChatPane& pane, const CString& raw, int source)
{
    CString head;
    // Other sources get the line without the banner picture.
    if (source == 3 || source == 5)
        head = u"<div class = \"head\"><img src =\"" +
               PicturePath(*m_context.settings, u"Skins\\CorvixClient\\Main\\hornbar_manager_msg.gif") +
               u"\" width=\"76\" height=\"19\" /></div>";
    // With markers off, "userflag=" stays as text and ampersands are not kept, unlike in a
    // broadcast.
    const CString line = head + PlainPart(WithoutSenderLabel(raw, source), false);
    pane.AppendHtml(WrapNotMe(line, m_state.othersVisible), 0);
    PlaySound(source);
}
