/*
 * Fills a site with the fixed game pages and movies, and plays the golden-egg game per request.
 * PutGamePages stores its content once, while GamePage is asked for each path and returns null for
 * those it does not handle, so the caller can try another source. The players' progress lives in a
 * static map inside GamePage, guarded by its own mutex, so it lasts as long as the process and is
 * shared by all callers.
 */
#include "game_pages.h"

#include "demo_movies.h"
#include "egg_results.h"

#include <cstdlib>
#include <ctime>
#include <map>
#include <mutex>

namespace fake {

namespace {

// Leaves the head element open: each page appends its title and closes it.
const std::string kHead = R"(<!DOCTYPE html><html><head><meta charset="utf-8"><style>
  body { margin: 0; font: 13px "Microsoft YaHei", "Noto Sans CJK SC", sans-serif; color: #fff;
         background: radial-gradient(circle at 50% 30%, #3a7bd5, #1c3f7a); min-height: 100vh; }
  h1 { font-size: 18px; margin: 0; padding: 14px 18px; background: rgba(0,0,0,.2); }
  main { padding: 16px 18px; }
  .die { display: inline-block; width: 64px; height: 64px; margin: 10px; border-radius: 12px; background: #fff;
         color: #1c3f7a; font-size: 40px; line-height: 64px; text-align: center; }
  button { background: #f5c02a; color: #5a3a00; border: 0; border-radius: 4px; padding: 8px 24px; font-size: 14px; }
  a { color: #ffe58a; } .note { color: #cfe0f5; font-size: 12px; }
</style>)";

struct EggPlayer {
    int smashes = 0;
    int64_t balance = 1000;
};

} // namespace

// Null means the request is not for this game, or that its query starts with neither parameter; a
// recognised parameter without a usable user gives 400 instead.
std::optional<HttpResponse> GamePage(const std::string& path, const std::string& query,
                                     const std::function<int64_t(const std::string&)>& ownerOfSign)
{
    int64_t userId = 0;
    if (path != "/zjd/smash.aspx")
        return std::nullopt;
    // Only the first parameter is looked at. atoll stops at the first non-digit, so
    // "userid=42&x=1" gives 42 and text without a number gives 0. A sign is cut at the next "&",
    // so "sign=abc&x=1" passes on "abc", still escaped as sent.
    if (query.rfind("userid=", 0) == 0)
        userId = std::atoll(query.c_str() + 7);
    else if (query.rfind("sign=", 0) == 0 && ownerOfSign)
        userId = ownerOfSign(query.substr(5, query.find('&') == std::string::npos ? std::string::npos : query.find('&') - 5));
    else
        return std::nullopt;
    if (userId <= 0)
        return HttpResponse::Status(400, "Bad Request");
    static std::mutex lock;
    static std::map<int64_t, EggPlayer> players;
    // Held to the end, so that choosing the prize and changing the balance are one step when
    // requests for the same player overlap.
    std::lock_guard<std::mutex> hold(lock);
    // Creates the player with the starting balance on the first request.
    EggPlayer& player = players[userId];
    static const struct { int64_t point, stageId, num; } prizes[] = {{300, 0, 0}, {0, 2082, 1}, {20000, 2053, 1}};
    // The count is raised after its use, so the first result takes entry 0. A new player's balance
    // goes 1000, 1300, 1300, 21300, and the fourth result starts the round again with 21600.
    const auto& prize = prizes[player.smashes++ % 3];
    player.balance += prize.point;
    EggResult result;
    result.userId = userId, result.point = prize.point, result.stageId = prize.stageId, result.num = prize.num;
    // The balance reported already includes this prize.
    result.stat = 1, result.ap = player.balance;
    result.dt = EggResultDate(static_cast<int64_t>(std::time(nullptr)));
    return HttpResponse::Text(EggResultText(result, kSampleEggSalt));
}

// WebSite looks at stored files before it asks its page maker, so storing anything at
// "/zjd/smash.aspx" here would keep requests from reaching GamePage.
void PutGamePages(WebSite& site)
{
    const std::string html = "text/html; charset=utf-8";
    // The game site: every game, or the one of "gameid" (shown as text).
    site.Put("/zone/index.aspx",
             kHead + "<title>所有游戏</title></head><body><h1>Ostrel 游戏中心</h1><main>"
                     "<p>游戏编号：<b id=\"game\"></b></p><p><a href=\"/game/dice.html\">掷骰子</a> · "
                     "<a href=\"/game/landlord.html\">斗地主</a></p><p class=\"note\">帐号：<span id=\"sign\"></span>"
                     "</p></main><script>var q = new URLSearchParams(location.search);"
                     "document.getElementById('game').textContent = q.get('gameid') || '全部';"
                     "document.getElementById('sign').textContent = q.has('sign') ? '已登录' : '游客';</script>"
                     "</body></html>",
             html);
    // The golden-egg program as the main window downloads it, and a room game.
    site.Put("/zjd/GAME/main.swf", swf::GoldenEggMovie(), "application/x-shockwave-flash");
    site.Put("/game/balloon.swf", swf::BalloonMovie(), "application/x-shockwave-flash");
    // invite is a global function, so script run from outside the page's own code can call it. It
    // sets textContent, so markup in the value shows as plain text.
    site.Put("/game/dice.html",
             kHead + "<title>掷骰子</title></head><body><h1>掷骰子</h1><main><div><span class=\"die\" id=\"a\">3</span>"
                     "<span class=\"die\" id=\"b\">5</span></div><p><button onclick=\"roll()\">掷一次</button></p>"
                     "<p class=\"note\" id=\"who\"></p></main><script>function roll(){"
                     "['a','b'].forEach(function(id){document.getElementById(id).textContent=1+Math.floor(Math.random()*6);});}"
                     "function invite(v){document.getElementById('who').textContent='邀请：'+v;}</script></body></html>",
             html);
    site.Put("/game/landlord.html",
             kHead + "<title>斗地主</title></head><body><h1>斗地主</h1><main><p>等待玩家加入……</p>"
                     "<p class=\"note\" id=\"who\"></p></main><script>function invite(v){"
                     "document.getElementById('who').textContent='邀请：'+v;}</script></body></html>",
             html);
}

} // namespace fake
