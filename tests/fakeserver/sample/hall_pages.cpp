/*
 * Serves the sample community's web pages from the built-in channels and rooms. CommunityPage
 * picks a page by its path, collects rooms by channel, id list or search, and turns them into
 * cards inside a common frame. Query values are decoded when read and stay unescaped until they
 * are put into HTML, so each place that writes one must escape or check it.
 */
#include "hall_pages.h"

#include "ranking_pages.h"
#include "sample_community.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

namespace fake {

namespace {

// Gives -1 for anything that is not a hex digit.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    // The cast matters for bytes above 127, as in UTF-8 text: where char is signed they are
    // negative, and tolower is undefined for such values.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// Undoes query encoding: "%41+b" becomes "A b". A percent sign without two hex digits after it, as
// in "100%", is kept as it stands.
std::string Decode(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
            out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The class names must match those that RoomCards, Page and CommunityPage write.
const char* kStyle =
    "body{margin:0;font-family:'Noto Sans CJK SC','WenQuanYi Micro Hei',sans-serif;font-size:13px;"
    "color:#333;background:#f4f6fa}"
    ".head{background:#2c5fa8;color:#fff;padding:8px 16px;font-size:16px;font-weight:bold}"
    ".head span{font-size:12px;font-weight:normal;margin-left:12px;opacity:.85}"
    ".banner{margin:10px 16px;height:90px;border-radius:6px;color:#fff;font-size:22px;line-height:90px;"
    "text-align:center;background:linear-gradient(90deg,#f08a24,#e0457b)}"
    "h2{font-size:14px;margin:12px 16px 6px;color:#2c5fa8}"
    ".rooms{display:flex;flex-wrap:wrap;padding:0 10px}"
    ".room{width:180px;margin:6px;padding:10px;background:#fff;border:1px solid #d8dee8;border-radius:4px}"
    ".room b{display:block;font-size:14px;margin-bottom:4px}"
    ".room button{margin-top:6px;padding:2px 14px;background:#f08a24;color:#fff;border:0;border-radius:3px;"
    "cursor:pointer}"
    ".none{margin:12px 16px;color:#888}";

// An empty list gives a message in place of the cards, so callers need not test for it.
std::string RoomCards(const std::vector<SampleRoom>& rooms)
{
    if (rooms.empty())
        return "<p class=\"none\">没有找到房间</p>";
    std::ostringstream out;
    out << "<div class=\"rooms\">";
    for (const SampleRoom& r : rooms) {
        out << "<div class=\"room\" id=\"room" << r.id << "\"><b>" << EscapeHtml(r.name) << "</b>房间号：" << r.id
            << "<br>在线：" << r.online << "人";
        // A game room names its game, and its link carries the game to the room.
        if (r.gameName)
            out << "<br>游戏：<span class=\"game\" data-link=\"" << EscapeHtml(SampleRoomLink(r)) << "\">"
                << EscapeHtml(r.gameName) << "</span>";
        out << "<br><button onclick=\"new ActiveXObject('Skelder.ExeClient').EnterRoom(" << r.channel << ", " << r.id
            << ", '', 0)\">进入</button></div>";
    }
    out << "</div>";
    return out.str();
}

// The title is escaped here but the body goes in as it is, so callers escape what they put into
// it. The manager label needs "isys" to be exactly 1, while any non-empty "sign" shows the
// signed-in label.
std::string Page(const std::string& title, const std::string& body, const std::string& query)
{
    std::string manager = QueryValue(query, "isys") == "1" ? "<span>管理员视图</span>" : "";
    std::string signedIn = QueryValue(query, "sign").empty() ? "<span>游客</span>" : "<span>已登录</span>";
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + EscapeHtml(title) + "</title><style>" +
           kStyle + "</style></head><body><div class=\"head\">Ostrel 社区" + signedIn + manager + "</div>" + body +
           "</body></html>";
}

HttpResponse Html(std::string page) { return HttpResponse::Text(std::move(page), "text/html; charset=utf-8"); }

// Room ids of a "key": decimal numbers apart by spaces (or nothing else).
bool IdList(const std::string& key, std::vector<int32_t>& ids)
{
    std::istringstream in(key);
    std::string word;
    while (in >> word) {
        // Nine digits at most keep the value below the int32 limit, so atoi cannot overflow. On a
        // bad word the ids before it stay in the list: "12 abc" returns false with 12 in it.
        if (word.size() > 9 || word.find_first_not_of("0123456789") != std::string::npos)
            return false;
        ids.push_back(std::atoi(word.c_str()));
    }
    return !ids.empty();
}

// Keeps the order of the ids and any duplicates; unknown ids are skipped.
std::vector<SampleRoom> RoomsOfIds(const std::vector<int32_t>& ids)
{
    std::vector<SampleRoom> rooms;
    for (int32_t id : ids)
        if (const SampleRoom* r = FindSampleRoom(id))
            rooms.push_back(*r);
    return rooms;
}

std::vector<SampleRoom> Search(const std::string& key)
{
    // A key made up of numbers is looked up as ids only, and room names are not searched for it.
    // With a mixed key the collected ids are dropped and the whole key is matched against the
    // names.
    std::vector<int32_t> ids;
    if (IdList(key, ids))
        return RoomsOfIds(ids);
    std::vector<SampleRoom> rooms;
    // An empty key would be found in every name and so list all rooms.
    if (key.empty())
        return rooms;
    for (const SampleRoom& r : SampleRooms())
        if (std::string(r.name).find(key) != std::string::npos)
            rooms.push_back(r);
    return rooms;
}

// "RRGGBB" or "#RRGGBB" as a CSS colour; anything else the default.
std::string Colour(const std::string& value)
{
    // The result goes into a style attribute without escaping, so nothing but six hex digits gets
    // through: "a06214" becomes "#a06214", while "red" gives the default.
    std::string hex = !value.empty() && value[0] == '#' ? value.substr(1) : value;
    if (hex.size() != 6)
        return "#fdf9ed";
    for (char c : hex)
        if (HexDigit(c) < 0)
            return "#fdf9ed";
    return "#" + hex;
}

// The text is inserted as HTML without escaping; the callers pass fixed texts.
HttpResponse Strip(const std::string& text, const std::string& query)
{
    return Html("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>广告</title></head>"
                "<body style=\"margin:0;background:" +
                Colour(QueryValue(query, "bgcolor")) +
                ";font-family:'Noto Sans CJK SC',sans-serif;font-size:14px;color:#a06214;line-height:45px;"
                "text-align:center;overflow:hidden\">" +
                text + "</body></html>");
}

// Takes the number out of "/hall/channel12.html", here 12. It checks just the form of the path;
// whether the channel exists is for the caller to find out.
std::optional<int32_t> ChannelOfPath(const std::string& path)
{
    const std::string head = "/hall/channel", tail = ".html";
    // The path must be longer than head and tail together, 13 + 5 characters, so at least one
    // digit is left between them.
    if (path.size() <= head.size() + tail.size() || path.compare(0, head.size(), head) != 0 ||
        path.compare(path.size() - tail.size(), tail.size(), tail) != 0)
        return std::nullopt;
    std::string digits = path.substr(head.size(), path.size() - head.size() - tail.size());
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::atoi(digits.c_str());
}

HttpResponse RoomListPage(const std::string& query, const char* fallbackTitle)
{
    std::vector<int32_t> ids;
    // The result is ignored on purpose of display: after a bad word the page still lists the rooms
    // of the ids before it, and with no ids it shows the message for an empty list.
    IdList(QueryValue(query, "key"), ids);
    std::string title = QueryValue(query, "title");
    if (title.empty())
        title = fallbackTitle;
    return Html(Page(title, "<h2>" + EscapeHtml(title) + "</h2>" + RoomCards(RoomsOfIds(ids)), query));
}

} // namespace

// The first pair with the name wins, and its value is returned decoded. A missing name and an
// empty value both give an empty string.
std::string QueryValue(const std::string& query, const std::string& name)
{
    size_t at = 0;
    // After the last pair, at is one past the size, which ends the loop. A position equal to the
    // size is still valid for find and compare.
    while (at <= query.size()) {
        size_t end = query.find('&', at);
        if (end == std::string::npos)
            end = query.size();
        // Comparing the "=" as well keeps "key" from matching "keyword=". In "key=a%20b&x=1" the
        // pair ends at 9, so the value has 9 - 0 - 3 - 1 = 5 characters, "a%20b".
        if (query.compare(at, name.size() + 1, name + "=") == 0)
            return Decode(query.substr(at + name.size() + 1, end - at - name.size() - 1));
        at = end + 1;
    }
    return {};
}

// Both kinds of quotes are replaced, so the result also fits inside attribute values. Text should
// pass through once, as a second pass would escape the "&" of the first.
std::string EscapeHtml(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

// An empty result means the path is none of these pages, which differs from the 404 for a
// well-formed channel path whose channel is unknown.
std::optional<HttpResponse> CommunityPage(const std::string& path, const std::string& query)
{
    if (path == "/hall/index.html") {
        std::string body = "<div class=\"banner\">欢迎来到 Ostrel 视频社区</div>";
        // The front page shows only channels of level 1; a channel of another level is reached
        // through its own page.
        for (const SampleChannel& c : SampleChannels())
            if (c.level == 1)
                body += "<h2>" + EscapeHtml(c.name) + "</h2>" + RoomCards(SampleRoomsOf(c.id));
        return Html(Page("社区首页", body, query));
    }
    if (auto channel = ChannelOfPath(path)) {
        const SampleChannel* c = FindSampleChannel(*channel);
        if (!c)
            return HttpResponse::Status(404, "Not Found");
        return Html(Page(c->name, "<h2>" + EscapeHtml(c->name) + "</h2>" + RoomCards(SampleRoomsOf(c->id)), query));
    }
    if (path == "/room/temp/search.aspx") {
        // The search needs the key as typed, so only the copy in the heading is escaped.
        const std::string key = QueryValue(query, "key");
        return Html(Page("房间搜索", "<h2>搜索：" + EscapeHtml(key) + "</h2>" + RoomCards(Search(key)), query));
    }
    if (path == "/search/showstoreroom.htm")
        return RoomListPage(query, "关注房间");
    if (path == "/search/showvisitedroom.htm")
        return RoomListPage(query, "最近去过的房间");
    if (path == "/ad/hall.aspx")
        return Strip("新人注册送金豆，每日签到领好礼", query);
    if (path == "/ad/banner.aspx")
        return Strip("Ostrel 视频社区 · 精彩直播每一天", query);
    // Asked last, so the ranking pages see only paths that no test above has claimed.
    if (auto ranking = RankingPage(path, query))
        return ranking;
    return std::nullopt;
}

} // namespace fake
