/*
 * Builds the line that announces a star title holder entering the room and appends it to a pane.
 * AddStarLine resolves the gift, looks for a star picture on disk, takes the title from
 * FixedStarTitle or composes one from the gift name, and adds a relay link for viewers who have
 * the right. The profile's formatter flag selects the chat bar instead of the chat view, which
 * changes the name span, the escaping, the wedding dress id and the outer wrapper.
 */
#include "star_line_builder.h"

#include "chat_badges.h"
#include "chat_documents.h"
#include "chat_escape.h"
#include "chat_html.h"
#include "relay_link.h"
#include "room_user_text.h"

namespace {

// One gift's titles, indexed by star kind 0 to 3. A null slot makes AddStarLine compose the
// default title.
struct StarTitle {
    DWORD propId;
    const char16_t* titles[4];
};

const StarTitle kItemTitles[] = {
    {2003, {u"玫瑰天使", u"风云榜主 玫瑰天使", nullptr, nullptr}},
    {2005, {u"香香公主", u"风云榜主 香香公主", nullptr, nullptr}},
    {2008, {u"钻石女神", u"风云榜主 钻石女神", nullptr, nullptr}},
    {2070, {u"抱抱夫人", u"风云榜主 抱抱夫人", nullptr, nullptr}},
    {2006, {u"亲亲宝贝", u"风云榜主 亲亲宝贝", nullptr, nullptr}},
    {1026, {u"香车美女", u"风云榜主 香车美女", nullptr, nullptr}},
    {2022, {nullptr, nullptr, u"晕晕酒仙", u"风云榜主 晕晕酒仙"}},
    {2028, {nullptr, nullptr, u"笨笨猪头", u"风云榜主 笨笨猪头"}},
    {2011, {nullptr, nullptr, u"房产大亨", u"风云榜主 房产大亨"}},
    {2015, {nullptr, nullptr, u"爱情神箭", u"风云榜主 爱情神箭"}},
};

// The wedding dress: 5028 in the chat view's table, 5080 in the chat bar's.
constexpr DWORD kWeddingDressView = 5028;
// Has no row of its own; FixedStarTitle maps it to 5028 before searching.
constexpr DWORD kWeddingDressBar = 5080;

// Month champion titles carry 月, which keeps them apart from the week's: 3017 has 风云榜主 唇膏 for kind
// 1 and 风云榜主 月唇膏 for kind 3.
const StarTitle kItemRvTitles[] = {
    {3017, {u"唇膏", u"风云榜主 唇膏", u"唇膏", u"风云榜主 月唇膏"}},
    {5059, {u"马上有对象", u"风云榜主 马上有对象", nullptr, nullptr}},
    {5058, {u"马上有钱", u"风云榜主 马上有钱", nullptr, nullptr}},
    {5012, {u"蓝色妖姬", u"风云榜主 蓝色妖姬", nullptr, nullptr}},
    {5011, {u"红玫瑰", u"风云榜主 红玫瑰", nullptr, nullptr}},
    {3016, {u"两情相悦", u"风云榜主 两情相悦", u"两情相悦", u"风云榜主 月两情相悦"}},
    {5024, {u"机器猫", u"风云榜主 机器猫", nullptr, nullptr}},
    {5035, {u"浪漫摩天轮", u"风云榜主 浪漫摩天轮", nullptr, nullptr}},
    {5008, {u"猪头", nullptr, nullptr, nullptr}},
    {5002, {u"掌声", nullptr, nullptr, nullptr}},
    {5009, {u"要抱抱", nullptr, nullptr, nullptr}},
    {kWeddingDressView, {u"婚纱", nullptr, nullptr, nullptr}},
    {3012, {nullptr, nullptr, u"香吻", u"风云榜主 月香吻"}},
    {3013, {nullptr, nullptr, u"气球", u"风云榜主 月气球"}},
    {3014, {nullptr, nullptr, u"爱心抱枕", u"风云榜主 月爱心抱枕"}},
    {3015, {nullptr, nullptr, u"冰淇淋", u"风云榜主 月冰淇淋"}},
    {3018, {nullptr, nullptr, u"红酒", u"风云榜主 月红酒"}},
    {3019, {nullptr, nullptr, u"爱心礼盒", u"风云榜主 月爱心礼盒"}},
};

// Indexed by star kind, so the order must match the title slots.
const char16_t* const kPictureSuffix[] = {u"WS.gif", u"WM.gif", u"MS.gif", u"MM.gif"};

// Takes the colour text and then the user id three times. The span is left open for the caller to
// close after the nick.
const char16_t kViewNameSpan[] =
    u"<span style=\"text-decoration:underline; CURSOR: hand; font-size:12px; color:#%s\" title=%d "
    u"onclick=\"window.external.SelectUser('%d')\" oncontextmenu=\"window.external.ShowMenu('%d')\">";
const char16_t kBarNameSpan[] =
    u"<span style=\" CURSOR: hand;text-decoration:underline; font-size:12px; color:#%s\" title=%d "
    u"onclick=\"window.external.SelectUser('%d')\" oncontextmenu=\"window.external.ShowMenu('%d')\">";

} // namespace

const char16_t* FixedStarTitle(StarCatalogue catalogue, bool formatter, DWORD propId, int starKind)
{
    // Tested first because the kind indexes the title slots directly.
    if (starKind < 0 || starKind > 3)
        return nullptr;
    const bool rv = catalogue == StarCatalogue::ItemRv;
    // In the chat bar the dress answers to 5080 only: 5028 is turned away, then 5080 is rewritten
    // to reach the row keyed 5028. With the two tests swapped, 5080 would be turned away as well.
    if (rv && formatter) {
        if (propId == kWeddingDressView)
            return nullptr;
        if (propId == kWeddingDressBar)
            propId = kWeddingDressView;
    }
    const StarTitle* begin = rv ? std::begin(kItemRvTitles) : std::begin(kItemTitles);
    const StarTitle* end = rv ? std::end(kItemRvTitles) : std::end(kItemTitles);
    for (const StarTitle* entry = begin; entry != end; ++entry) {
        if (entry->propId == propId)
            return entry->titles[starKind];
    }
    return nullptr;
}

void CStarLineBuilder::AddStarLine(StarCatalogue catalogue, IChatPane& pane, DWORD propId, int starKind,
                                   COLORREF colour, const RoomUserRecord& user, int ownerPlain)
{
    // Only giftName is read below; the image comes from the star picture folder instead.
    CString picture, giftName, unit;
    if (!GetGiftPicturePath(m_context, propId, picture, giftName, unit))
        return;

    CString picturePiece;
    if (starKind >= 0 && starKind <= 3) {
        // The file name uses the id as passed in, without the dress mapping: ItemRv, 5080 and kind
        // 0 give ItemRv\5080WS.gif under the program folder. If the file is not found, the line
        // goes out without a picture.
        const CString file = CString(FormatText(catalogue == StarCatalogue::ItemRv ? u"ItemRv\\%d" : u"Item\\%d",
                                                static_cast<int>(propId))) +
                             kPictureSuffix[starKind];
        const CString path = m_context.settings->AppPath() + file;
        if (m_context.lists && m_context.lists->FileExists(path))
            picturePiece = u"<img src=\"" + EscapeAttribute(path) + u"\"/>";
    }

    // The title as composed (for the relay text) and as shown.
    CString title;
    // ItemRv gift 5008 with kind 1 has a null slot, so its title becomes 风云榜主, the gift name and
    // 之星.
    if (const char16_t* fixed = FixedStarTitle(catalogue, m_profile.formatter, propId, starKind))
        title = fixed;
    else
        title = (starKind == 1 || starKind == 3 ? CString(u"风云榜主 ") : CString()) + giftName + u"之星";

    const CString nick = RoomUserName(user);
    // The escaped copy is for the visible line; the relay text below is composed from the plain
    // nick.
    const CString shownNick = m_profile.formatter ? EscapeHtmlNoApostrophe(nick) : EscapeHtml(nick);
    const int id = user.userId;
    const CString colourText = ColorText(colour);
    const CString idText(FormatText(u"(%d)", id));

    CString namePiece(FormatText(m_profile.formatter ? kBarNameSpan : kViewNameSpan, colourText.GetString(), id, id, id));
    namePiece += shownNick + u"</span>" + idText + u" " + EscapeHtml(title) + u"进入房间";

    const CString font = u"<font style=\" font-family:宋体; font-size:12px; color:#" + colourText + u"\">";
    CString body = u"<div>" + font + u"【系统消息】：</font>" + picturePiece + font + namePiece + u"</font>";

    // The context must carry a viewer here, since the role decides on the relay link.
    const DWORD own = m_context.viewer->RoleWord();
    if (HasRelayRights(own, false, ownerPlain == 0)) {
        body += u" " + RelayLinkOpen(m_profile, u"热烈欢迎" + nick + idText + u" " + title + u"进入房间");
        body += u"转播</span>";
    }
    body += u"</div>";

    CString line = u"<div class=\"say\">" + body + u"</div>";
    if (m_profile.formatter)
        line = WrapNotMe(line, m_state.othersVisible);
    pane.AppendHtml(line, 0);
}
