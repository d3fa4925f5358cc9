// The Flash host with the real player (Ruffle in the web engine) and movies
// our SWF writer makes: the movie loads and reports its frame, an
// ExternalInterface call reaches the movie and comes back, the movie's
// fscommands reach the host's parent, and a picture of the host floating
// over a room window. One process, so the engine starts once.
#include "cwinapp.h"
#include "dialog_flash_show.h"
#include "flash_invoke.h"
#include "gift_show_text.h"
#include "flash_host_wnd.h"
#include "flash_object_line.h"
#include "game_pages.h"
#include "game_result.h"
#include "web_site.h"
#include "http_server.h"
#include "global_data.h"
#include "paths.h"
#include "recording_wnd.h"
#include "shared_egg_dialog.h"
#include "skin_manager.h"
#include "swf_writer.h"
#include "temp_folder.h"
#include "textconv.h"
#include "ui_testing.h"
#include "wnd_gloden_egg.h"
#include "wnd_pop_game_bar.h"
#include "wnd_tab_ctrl.h"
#include "web_view.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>

namespace {

constexpr int kWait = 30000;

// The test movie: a half-transparent blue panel with an opaque orange bar,
// a frame script that reports the frame, and callbacks the client calls.
std::string TestMovie()
{
    swf::Movie movie(240, 160);
    movie.Background(0, 0, 0);
    movie.Rectangle(0, 0, 240, 160, {0x20, 0x70, 0xE0, 0x80}, 1);
    movie.Rectangle(20, 110, 200, 30, {0xF0, 0x90, 0x10, 0xFF}, 2);
    swf::Actions script;
    script.FSCommand("frame", "1");
    // echo(x): returns "pong:" + x.
    script.AddCallback("echo", swf::Actions().PushString("pong:").PushString("x").GetVariable().Add2().Return(), {"x"});
    // CallMeFromApplication(x): the game's result, reported back at once.
    script.AddCallback("CallMeFromApplication",
                       swf::Actions().FSCommandOfVariable("gd_showresult", "x").PushString("ok").Return(), {"x"});
    script.AddCallback("quit", swf::Actions().FSCommand("zjd_exit", "").PushNull().Return(), {});
    movie.FrameScript(script);
    movie.ShowFrame();
    return movie.Bytes();
}

// A window standing for the room under the movie: stripes and a title.
class RoomPicture : public uitest::RecordingWnd {
public:
    RoomPicture() : RecordingWnd(CRect(40, 40, 440, 340)) {}

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_PAINT)
            return RecordingWnd::WindowProc(message, wParam, lParam);
        CPaintDC dc(this);
        for (int y = 0; y < 300; y += 20)
            dc.FillSolidRect(0, y, 400, 20, (y / 20) % 2 ? RGB(250, 250, 245) : RGB(210, 230, 210));
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(RGB(40, 40, 40));
        CRect text(0, 10, 400, 40);
        dc.DrawText(CString(u"房间聊天：欢迎来到直播间"), &text, DT_CENTER | DT_SINGLELINE);
        return 0;
    }
};

class FlashHostEngineTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        InitWindowLayer(0, nullptr);
        SetAppPathOverride(CString(Utf8ToWide(GAMES_PROGRAM_DIR "/")));
    }
    static void TearDownTestSuite() { SetAppPathOverride(CString()); }

    void SetUp() override
    {
        moviePath = folder.file("movie.swf");
        std::ofstream(moviePath, std::ios::binary) << TestMovie();
    }

    // A host over the parent, transparent, loaded with the test movie.
    std::unique_ptr<CFlashHostWnd> Host(CWnd& parent, int width = 240, int height = 160)
    {
        auto host = std::make_unique<CFlashHostWnd>();
        host->SetMovie(CString(Utf8ToWide(moviePath)));
        host->m_nWidth = width;
        host->m_nHeight = height;
        CRect area;
        parent.GetWindowRect(&area);
        host->m_rcPlace = area;
        EXPECT_EQ(1, host->Create(CLSID_ShockwaveFlash, WS_EX_LAYERED | WS_EX_TOOLWINDOW, WS_POPUP, parent.m_hWnd,
                                  nullptr));
        return host;
    }

    TempFolder folder;
    std::string moviePath;
};

// Records the player's news.
struct PlayerNews : web::FlashPlayerSink {
    bool loaded = false, ok = false;
    web::FlashMovieInfo info;
    std::vector<std::pair<std::u16string, std::u16string>> commands;
    void OnMovieLoaded(bool good, const web::FlashMovieInfo& i, const std::u16string&) override
    {
        loaded = true;
        ok = good;
        info = i;
    }
    void OnFSCommand(const std::u16string& c, const std::u16string& a) override { commands.emplace_back(c, a); }
};

TEST_F(FlashHostEngineTest, PlayerLoadsTheMovieReportsItsFrameAndAnswersCalls)
{
    uitest::RecordingWnd parent;
    PlayerNews news;
    auto player = web::CreateFlashPlayer(parent.m_hWnd, {}, &news);
    ASSERT_TRUE(player->Load(Utf8ToWide(moviePath)));
    std::u16string answer = u"(none)";
    // Sent before the movie is there: it waits for it.
    player->CallExternal(u"echo", {web::ScriptValue::String(u"蛋\"</script>")},
                         [&](const std::u16string& a) { answer = a; });
    ASSERT_TRUE(uitest::PumpUntil([&] { return news.loaded && answer != u"(none)" && !news.commands.empty(); }, kWait))
        << news.loaded << " " << WideToUtf8(answer) << " " << news.commands.size();
    EXPECT_TRUE(news.ok);
    EXPECT_EQ(240, news.info.width);
    EXPECT_EQ(160, news.info.height);
    EXPECT_EQ(1, news.info.frames);
    EXPECT_EQ(8, news.info.swfVersion);
    EXPECT_EQ(u"frame", news.commands[0].first);
    EXPECT_EQ(u"1", news.commands[0].second);
    EXPECT_EQ(u"pong:蛋\"</script>", answer);

    std::u16string missing = u"(none)";
    player->CallExternal(u"noSuchCallback", {}, [&](const std::u16string& a) { missing = a; });
    ASSERT_TRUE(uitest::PumpUntil([&] { return missing != u"(none)"; }, kWait));
    EXPECT_EQ(u"", missing);
}

TEST_F(FlashHostEngineTest, PlayerRefusesAMissingMovie)
{
    uitest::RecordingWnd parent;
    PlayerNews news;
    auto player = web::CreateFlashPlayer(parent.m_hWnd, {}, &news);
    EXPECT_FALSE(player->Load(Utf8ToWide(folder.file("none.swf"))));
}
// A result the game's server signed for the viewer, as the movie reports it.
CString SignedResult(long long userId, long long stageId, long long num, long long ap)
{
    GameResult r;
    r.userId = userId;
    r.point = 5;
    r.stageId = stageId;
    r.num = num;
    r.stat = 1;
    r.ap = ap;
    char date[32];
    const std::time_t now = std::time(nullptr);
    std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S", std::localtime(&now));
    r.dt = CString(Utf8ToWide(date));
    const std::string token = GameResultToken(r, GameResultSalt());
    return CString(Utf8ToWide("point=5&stageid=" + std::to_string(stageId) + "&num=" + std::to_string(num) +
                              "&userid=" + std::to_string(userId) + "&stat=1&tkn=" + token + "&dt=" + date +
                              "&ap=" + std::to_string(ap)));
}

CString Invoke(const char* name, const CString& arg)
{
    return CString(u"<invoke name=\"") + CString(Utf8ToWide(name)) +
           u"\" returntype=\"xml\"><arguments><string>" + arg + u"</string></arguments></invoke>";
}

TEST_F(FlashHostEngineTest, CallsReachTheMovieAndItsCommandsReachTheParent)
{
    g_GlobalData.CurrentUser.userId = 4242;
    uitest::RecordingWnd parent(CRect(60, 60, 460, 360));
    auto host = Host(parent);
    CWnd* window = CWnd::FromHandle(host->GetHostWindow());
    ASSERT_NE(nullptr, window);
    EXPECT_TRUE(window->IsWindowVisible());

    // The movie echoes the result back as gd_showresult; "&" goes as &amp;.
    CString result = SignedResult(4242, 2001, 3, 500);
    CString escaped = result;
    escaped.Replace(u"&", u"&amp;");
    host->CallFlashFunction(Invoke("CallMeFromApplication", escaped));
    ASSERT_TRUE(uitest::PumpUntil([&] { return parent.Of(WM_GOLDEN_EGG_RESULT).size() == 1; }, kWait));
    ASSERT_EQ(1u, parent.Of(WM_GOLDEN_EGG_AWARD).size());
    EXPECT_EQ(500u, parent.Of(WM_GOLDEN_EGG_AWARD)[0].wParam);
    EXPECT_EQ(2001u, parent.Of(WM_GOLDEN_EGG_RESULT)[0].wParam);
    EXPECT_EQ(3, parent.Of(WM_GOLDEN_EGG_RESULT)[0].lParam);

    // The movie's zjd_exit closes the window; the object stays the owner's.
    const HWND hostWindow = host->GetHostWindow();
    host->CallFlashFunction(Invoke("quit", CString()));
    ASSERT_TRUE(uitest::PumpUntil([&] { return !::IsWindow(hostWindow); }, kWait));
    EXPECT_EQ(nullptr, host->GetHostWindow());
    host.reset();
}

// The movie floats over the room: its opaque bar hides the room, its
// half-transparent panel lets the room show through.
TEST_F(FlashHostEngineTest, PictureOfTheMovieOverTheRoom)
{
    RoomPicture room;
    auto host = Host(room);
    CWnd* window = CWnd::FromHandle(host->GetHostWindow());
    ASSERT_NE(nullptr, window);
    ASSERT_TRUE(uitest::PumpUntil([&] { return uitest::GrabbedPixel(window, CPoint(120, 125)) == 0xFFF09010u; }, kWait))
        << std::hex << uitest::GrabbedPixel(window, CPoint(120, 125));
    const unsigned panel = uitest::GrabbedPixel(window, CPoint(120, 50));
    EXPECT_GT(panel >> 24, 0x60u) << std::hex << panel;
    EXPECT_LT(panel >> 24, 0xA0u) << std::hex << panel;

    std::filesystem::create_directories(GAMES_OUTPUT_DIR);
    EXPECT_TRUE(uitest::SaveStackedScreenshot({&room, window}, GAMES_OUTPUT_DIR "/flash_host.png"));
}

// The free-gift badge of the big-screen room: the heart and the count lie
// over the playing movie (here over its gift box).
TEST_F(FlashHostEngineTest, TheFreeGiftBadgeLiesOverTheMovie)
{
    RoomPicture room;
    CFlashHostWnd host;
    host.SetMovie(CString(Utf8ToWide(GAMES_PROGRAM_DIR "/Skins/CorvixClient/Main/FreeStage.swf")));
    host.m_nWidth = 85;
    host.m_nHeight = 70;
    CRect area;
    room.GetWindowRect(&area);
    host.m_rcPlace = area;
    host.m_nBadgeMode = 1;
    host.m_pTooltipParent = &room;
    ASSERT_EQ(1, host.Create(CLSID_ShockwaveFlash, WS_EX_LAYERED | WS_EX_TOOLWINDOW, WS_POPUP, room.m_hWnd, nullptr));
    host.SetBadgeCount(5);
    CWnd* window = CWnd::FromHandle(host.GetHostWindow());
    ASSERT_TRUE(uitest::PumpUntil([&] { return uitest::GrabbedPixel(window, CPoint(25, 35)) == 0xFFE84070u; }, kWait))
        << std::hex << uitest::GrabbedPixel(window, CPoint(25, 35));
    // The badge is a window of its own over the host: a window system
    // composes the player's view over the host's own drawing.
    ASSERT_NE(host.GetBadgeWindow(), nullptr);
    CWnd* badge = CWnd::FromHandle(host.GetBadgeWindow());
    CRect over, under;
    badge->GetWindowRect(&over);
    window->GetWindowRect(&under);
    EXPECT_EQ(over.TopLeft(), under.TopLeft() + CPoint(37, 44));
    EXPECT_EQ(0xFFE82048u, uitest::GrabbedPixel(badge, CPoint(4, 6))) << std::hex << uitest::GrabbedPixel(badge, CPoint(4, 6));
    std::filesystem::create_directories(GAMES_OUTPUT_DIR);
    EXPECT_TRUE(uitest::SaveStackedScreenshot({&room, window, badge}, GAMES_OUTPUT_DIR "/free_gift_badge.png"));
}

// The chat pane's text, evaluated in its page.
std::u16string PaneValue(web::IWebView& pane, const std::u16string& expression)
{
    std::u16string value;
    bool done = false;
    pane.Evaluate(expression, [&](const std::u16string& v) {
        value = v;
        done = true;
    });
    uitest::PumpUntil([&] { return done; }, kWait);
    return value;
}

// A room game's Flash line in a chat pane plays the web movie in Ruffle, in
// a frame of our scheme that reaches the movie's web folder through us; a
// later line takes its place, and one without a web address plays nothing.
TEST_F(FlashHostEngineTest, RoomGameLinePlaysTheWebMovieInTheChatPane)
{
    const std::string movie = TestMovie();
    fake::HttpServer web([&](const fake::HttpRequest& request) {
        if (request.target.rfind("/game/g.swf", 0) == 0) {
            fake::HttpResponse r = fake::HttpResponse::Text(movie, "application/x-shockwave-flash");
            return r;
        }
        return fake::HttpResponse::Status(404, "Not Found");
    });
    ASSERT_TRUE(web.listening());
    RoomPicture room;
    web::WebViewSink sink;
    auto pane = web::CreateWebView(room.m_hWnd, web::ViewKind::Pane, &sink);
    pane->SetGeometry(RECT{0, 0, 400, 300});
    pane->LoadEmptyDocument(web::ProgramFolderUrl());
    const std::u16string url = Utf8ToWide(web.baseUrl() + "/game/g.swf?room=1&a=\"2\"");
    const web::PaneStep play = web::PaneStep::Call(kPlayRoomGameScript, web::ScriptValue());
    // A car's Flash line stays as it is; the room game's plays.
    pane->RunSteps({web::PaneStep::Append(u"<p>房间游戏</p>" + FlashObjectLine(u"160", u"240", CString(url)).str(), 5000, false),
                    play, web::PaneStep::Append(FlashObjectLine(u"10", u"10", u"http://127.0.0.1:1/car.swf").str(), 5000, false)},
                   nullptr);
    // The movie's orange bar at (120, 125) of the game, below the line of text.
    const std::u16string top = u"document.querySelector('iframe[data-ostrel-game]').getBoundingClientRect().top";
    ASSERT_TRUE(uitest::PumpUntil([&] { return !PaneValue(*pane, u"document.querySelector('iframe') ? 1 : ''").empty(); }, kWait));
    const int frameTop = std::stoi(WideToUtf8(PaneValue(*pane, top)));
    ASSERT_TRUE(uitest::PumpUntil([&] { return uitest::GrabbedPixel(&room, CPoint(128, frameTop + 125)) == 0xFFF09010u; }, kWait))
        << std::hex << uitest::GrabbedPixel(&room, CPoint(128, frameTop + 125));
    EXPECT_EQ(u"1", PaneValue(*pane, u"document.getElementsByTagName('object').length")) << "the car's";
    std::filesystem::create_directories(GAMES_OUTPUT_DIR);
    EXPECT_TRUE(uitest::SaveStackedScreenshot({&room}, GAMES_OUTPUT_DIR "/room_game_pane.png"));
    bool asked = false;
    for (const fake::HttpRequest& r : web.requests())
        asked = asked || r.target == "/game/g.swf?room=1&a=%222%22" || r.target == "/game/g.swf?room=1&a=\"2\"";
    EXPECT_TRUE(asked) << "the movie is fetched from its web address";

    // The pane's own document cannot read Ruffle nor the web through the scheme.
    const std::u16string frameUrl = PaneValue(*pane, u"document.querySelector('iframe').src");
    const std::u16string probe = u"(function(){var x=new XMLHttpRequest();try{x.open('GET','" +
                                 frameUrl.substr(0, frameUrl.size() - 12) +
                                 u"/movie/g.swf',false);x.send();return 'read '+x.status;}catch(e){return 'refused';}})()";
    EXPECT_EQ(u"refused", PaneValue(*pane, probe));

    pane->RunSteps({web::PaneStep::Append(FlashObjectLine(u"160", u"240", u"file:///etc/passwd").str(), 5000, false), play},
                   nullptr);
    EXPECT_TRUE(uitest::PumpUntil([&] {
        return PaneValue(*pane, u"document.querySelectorAll('iframe, object').length") == u"1";
    }, kWait)) << "a line without a web address ends the game and plays nothing; the car's stays";
}

// The golden-egg program the build writes, in the Flash show dialog: the
// dialog's start call reaches the movie, and what the movie reports of the
// game's server (the fake game site's third smash, a big prize signed by
// the site's own MD5 code) reaches the dialog's owner with the points won.
TEST_F(FlashHostEngineTest, TheEggProgramReportsThroughTheFlashShowDialog)
{
    g_GlobalData.CurrentUser.userId = 4243;
    uitest::RecordingWnd owner;
    std::string smash;
    for (int i = 0; i < 3; ++i)
        smash = fake::GamePage("/zjd/smash.aspx", "userid=4243")->body;
    CString result(Utf8ToWide(smash));
    result.Replace(u"&", u"&amp;");
    CDialogFlashShow dialog;
    dialog.SetMovie(CString(Utf8ToWide(GAMES_PROGRAM_DIR "/Game/main.swf")));
    dialog.SetInvokeXml(Invoke("showResult", result));
    dialog.SetTitleText(u"砸金蛋");
    dialog.SetSize(438, 362);
    dialog.SetOwnerWnd(&owner);
    ASSERT_TRUE(dialog.Create(IDD_FLASH_SHOW, nullptr));
    dialog.ShowWindow(SW_SHOW);
    ASSERT_TRUE(uitest::PumpUntil([&] { return owner.Of(WM_GOLDEN_EGG_RESULT).size() == 1; }, kWait));
    ASSERT_EQ(1u, owner.Of(WM_GOLDEN_EGG_AWARD).size());
    EXPECT_EQ(21300u, owner.Of(WM_GOLDEN_EGG_AWARD)[0].wParam) << "the balance";
    EXPECT_EQ(20000, owner.Of(WM_GOLDEN_EGG_AWARD)[0].lParam) << "the points won";
    EXPECT_EQ(2053u, owner.Of(WM_GOLDEN_EGG_RESULT)[0].wParam);
    EXPECT_EQ(1, owner.Of(WM_GOLDEN_EGG_RESULT)[0].lParam);
    dialog.DestroyWindow();
}

// The golden-egg program asks the game's server itself: its first smash goes
// through the client's "/server/" path to the deployment's [Game] Server
// with the user's sign, and the server's signed result reaches the owner.
TEST_F(FlashHostEngineTest, TheEggProgramAsksTheGameServerForItsResult)
{
    fake::WebSite site;
    site.SetPages([](const std::string& path, const std::string& query) {
        return fake::GamePage(path, query, [](const std::string& sign) { return sign == "sign4244" ? 4244 : 0; });
    });
    ASSERT_TRUE(site.listening());
    TempFolder program;
    std::filesystem::create_directory_symlink(GAMES_PROGRAM_DIR "/Ruffle", program.file("Ruffle"));
    std::ofstream(program.file("Server.ini")) << "[Game]\nResultSalt=" << GameResultSalt() << "\nServer=" << site.baseUrl()
                                              << "\n";
    SetAppPathOverride(CString(Utf8ToWide(program.file(""))));
    g_GlobalData.CurrentUser.userId = 4244;
    uitest::RecordingWnd owner;
    CDialogFlashShow dialog;
    dialog.SetMovie(CString(Utf8ToWide(GAMES_PROGRAM_DIR "/Game/main.swf")));
    dialog.SetInvokeXml(Invoke("getSign", u"sign4244"));
    dialog.SetOwnerWnd(&owner);
    const bool created = dialog.Create(IDD_FLASH_SHOW, nullptr);
    SetAppPathOverride(CString(Utf8ToWide(GAMES_PROGRAM_DIR "/")));
    ASSERT_TRUE(created);
    dialog.ShowWindow(SW_SHOW);
    EXPECT_TRUE(uitest::PumpUntil([&] { return owner.Of(WM_GOLDEN_EGG_AWARD).size() == 1; }, kWait));
    EXPECT_EQ(1, site.Requests("/zjd/smash.aspx"));
    if (!owner.Of(WM_GOLDEN_EGG_AWARD).empty()) {
        EXPECT_EQ(1300u, owner.Of(WM_GOLDEN_EGG_AWARD)[0].wParam) << "the balance";
        EXPECT_EQ(300, owner.Of(WM_GOLDEN_EGG_AWARD)[0].lParam) << "the points won";
    }
    EXPECT_TRUE(owner.Of(WM_GOLDEN_EGG_RESULT).empty()) << "points only";
    dialog.DestroyWindow();
}

// The gift show's star movie gets the call the gift shows write, whole.
TEST_F(FlashHostEngineTest, TheStarMovieGetsTheExactShowGiftFlashCall)
{
    uitest::RecordingWnd parent;
    PlayerNews news;
    auto player = web::CreateFlashPlayer(parent.m_hWnd, {}, &news);
    ASSERT_TRUE(player->Load(Utf8ToWide(GAMES_PROGRAM_DIR "/Item/Stars.swf")));
    FlashInvoke call;
    ASSERT_TRUE(ParseFlashInvoke(ShowGiftFlashCall(u"/opt/a&b/Item/", 1002, 99, u"小明<1>", u"小红", 1), call));
    player->CallExternal(call.name, call.args, nullptr);
    ASSERT_TRUE(uitest::PumpUntil([&] { return !news.commands.empty(); }, kWait));
    EXPECT_EQ(u"showGiftFlash", news.commands[0].first);
    EXPECT_EQ(u"/opt/a&b/Item/1002_4.png|6|99|14|小明<1>|小红|1", news.commands[0].second);
}

// The games bar over a room window, with the program folder's game list,
// icons and skin.
TEST_F(FlashHostEngineTest, PictureOfTheGamesBar)
{
    const CString savedPath = g_GlobalData.AppPath;
    g_GlobalData.AppPath = CString(Utf8ToWide(GAMES_PROGRAM_DIR "/"));
    g_GlobalData.ClientVersion = 0x01000001; // partner 1: Game\Games1.ini
    g_SkinManager.CreateFonts();
    g_SkinManager.ReloadSkinBitmaps();
    RoomPicture room;
    CWnd owner;
    ASSERT_TRUE(owner.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &room, 1));
    CWndPopGameBar bar;
    ASSERT_TRUE(bar.Create(WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(0, 0, 280, 125), &owner));
    bar.SetBkColor(RGB(255, 255, 255));
    bar.SetOwnerWnd(&owner);
    ASSERT_EQ(bar.GetGameCount(), 4);
    const int height = (bar.GetGameCount() + 1) / 2 * 100 + 25;
    CRect at;
    room.GetWindowRect(&at);
    bar.SetWindowPos(&CWnd::wndTop, at.left + 100, at.bottom - height - 20, 280, height, SWP_SHOWWINDOW);
    uitest::PumpFor(300);
    std::filesystem::create_directories(GAMES_OUTPUT_DIR);
    EXPECT_TRUE(uitest::SaveStackedScreenshot({&room, &bar}, GAMES_OUTPUT_DIR "/game_bar.png"));
    bar.DestroyWindow();

    // The game screen's tab strip over the room with two games, the second
    // hovered, and the chat panels' floating egg beside it.
    CWndTabCtrl strip;
    ASSERT_TRUE(strip.Create(WS_CHILD | WS_VISIBLE, CRect(0, 40, 400, 72), &room, 1300));
    strip.AddGameTab(12, u"掷骰子");
    strip.AddGameTab(15, u"斗地主");
    const RECT& hovered = strip.Tabs().Tabs().at(2).rect;
    strip.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(hovered.left + 10, hovered.top + 5));
    CWndGlodenEgg egg;
    ASSERT_TRUE(egg.Create(&room));
    const CSize eggSize = egg.GetEggSize();
    EXPECT_GT(eggSize.cx, 0);
    egg.SetWindowPos(nullptr, at.left + 320, at.top + 200, eggSize.cx, eggSize.cy, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    uitest::PumpFor(300);
    EXPECT_TRUE(uitest::SaveStackedScreenshot({&room, &egg}, GAMES_OUTPUT_DIR "/game_tabs.png"));
    egg.DestroyWindow();
    strip.DestroyWindow();
    g_GlobalData.AppPath = savedPath;
}

} // namespace
