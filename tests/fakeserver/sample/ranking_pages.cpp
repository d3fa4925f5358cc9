/*
 * Answers the ranking paths with small HTML pages built from the sample rooms and residents.
 * RankingPage picks the path, resolves the room through RoomOf, and passes a title, a period
 * factor and a unit to Ranking, whose list Html wraps into a full page. Nothing is stored between
 * requests, so the same query gives the same page as long as the tables stay as they are. A path
 * it does not know gives null, whereas a bad room or type gives a 404 page.
 */
#include "ranking_pages.h"

#include "hall_pages.h"
#include "sample_community.h"
#include "sample_rooms.h"

#include <cstdlib>
#include <sstream>
#include <vector>

namespace fake {

namespace {

// The selectors fit the markup Ranking writes: an i for the place, a b for the name and a span for
// the score in each li. The first three places get their colours by position.
const char* kStyle =
    "body{margin:0;font-family:'Noto Sans CJK SC','WenQuanYi Micro Hei',sans-serif;font-size:12px;color:#333;"
    "background:#fff}"
    "h3{margin:0;padding:6px 8px;font-size:12px;color:#2c5fa8;background:#eef4fb;border-bottom:1px solid #d6e3f0}"
    "ol{margin:0;padding:0;list-style:none}"
    "li{display:flex;padding:5px 8px;border-bottom:1px solid #f0f3f7}"
    "li i{width:18px;height:18px;line-height:18px;margin-right:8px;text-align:center;font-style:normal;color:#fff;"
    "background:#9aa8b8;border-radius:9px}"
    "li:nth-child(1) i{background:#e0457b}li:nth-child(2) i{background:#f08a24}li:nth-child(3) i{background:#f2b822}"
    "li b{flex:1;font-weight:normal}li span{color:#d2397a}"
    ".none{padding:16px 8px;color:#888}";

// The title is escaped here but the body goes in as it is, so a caller must escape any text it
// puts there.
HttpResponse Html(const std::string& title, const std::string& body)
{
    return HttpResponse::Text("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + EscapeHtml(title) +
                                  "</title><style>" + kStyle + "</style></head><body>" + body + "</body></html>",
                              "text/html; charset=utf-8");
}

// The sample room of a decimal id, or null.
const SampleRoom* RoomOf(const std::string& text)
{
    // The whole text must be a number: for "10001x" end stops at the x and the room is refused.
    // SampleRooms lacks the unlisted room, so that one has no ranking either.
    char* end = nullptr;
    const long id = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || id <= 0)
        return nullptr;
    for (const SampleRoom& room : SampleRooms())
        if (room.id == id)
            return &room;
    return nullptr;
}

// The room's residents, ranked by a score that differs by period.
std::string Ranking(const SampleRoom& room, const std::string& title, int period, const std::string& unit)
{
    std::vector<std::pair<std::string, int>> rows;
    int rank = 0;
    // Rank advances only on this room's residents, so table order is ranking order. With the
    // weekly factor 7 the first scores 9 * 1000 * 7 + 520 = 63520 and the second 56520.
    for (const SampleResident& r : SampleResidents())
        if (r.roomId == room.id)
            rows.emplace_back(r.name, (9 - rank++) * 1000 * period + 520);
    std::ostringstream out;
    out << "<h3>" << EscapeHtml(room.name) << " · " << EscapeHtml(title) << "</h3>";
    // Room 10005 has no residents and takes this branch.
    if (rows.empty()) {
        out << "<p class=\"none\">暂无上榜用户</p>";
        return out.str();
    }
    out << "<ol>";
    int place = 0;
    for (const auto& [name, score] : rows)
        out << "<li><i>" << ++place << "</i><b>" << EscapeHtml(name) << "</b><span>" << score << unit
            << "</span></li>";
    out << "</ol>";
    return out.str();
}

// Anything but day or month, the empty text included, counts as a week; PeriodName falls back the
// same way, so title and scores agree.
int PeriodOf(const std::string& period) { return period == "day" ? 1 : period == "month" ? 30 : 7; }

const char* PeriodName(const std::string& period)
{
    return period == "day" ? "日榜" : period == "month" ? "月榜" : "周榜";
}

HttpResponse NotFound() { return HttpResponse::Status(404, "Not Found"); }

} // namespace

std::optional<HttpResponse> RankingPage(const std::string& path, const std::string& query)
{
    if (path == "/TheCharts.ashx") {
        const SampleRoom* room = RoomOf(QueryValue(query, "room"));
        if (!room)
            return NotFound();
        // Without a detail the title names no period, yet the scores are the weekly ones.
        const std::string detail = QueryValue(query, "detail");
        const std::string title = detail.empty() ? "粉丝榜" : std::string("粉丝") + PeriodName(detail);
        return Html(title, Ranking(*room, title, PeriodOf(detail), "分"));
    }
    if (path == "/GiftList.ashx") {
        const SampleRoom* room = RoomOf(QueryValue(query, "room"));
        return room ? Html("明星荣耀", Ranking(*room, "明星荣耀", 2, "件")) : NotFound();
    }
    if (path == "/LuckyTigerRanking.aspx") {
        const SampleRoom* room = RoomOf(QueryValue(query, "RoomID"));
        const std::string type = QueryValue(query, "Type");
        // Type is checked strictly, since PeriodOf and PeriodName would turn "year" into a weekly
        // ranking.
        if (!room || (type != "day" && type != "week" && type != "month"))
            return NotFound();
        const std::string title = std::string("吉祥虎") + PeriodName(type);
        return Html(title, Ranking(*room, title, PeriodOf(type), "点"));
    }
    if (path == "/tip/index.html")
        return Html("排行榜", "<h3>排行榜</h3><p class=\"none\">排行榜暂时无法显示，请稍后再试。</p>");
    return std::nullopt;
}

} // namespace fake
