// The games' windows offscreen, with stand-in players and web views: the
// games bar over a game list of its own (categories, what a click starts,
// guests, the missing download), the Flash show dialog's reports, and the
// web game dialog's address, loading page, F5 and close.
#include "cstring_print.h"
#include "child_window.h"
#include "cwinapp.h"
#include "dialog_flash_show.h"
#include "dialog_game.h"
#include "fake_timers.h"
#include "fake_web_view.h"
#include "flash_host_wnd.h"
#include "game_result.h"
#include "game_services.h"
#include "global_data.h"
#include "paths.h"
#include "recording_wnd.h"
#include "room_panel_hosts.h"
#include "shared_egg_dialog.h"
#include "stand_in_flash_player.h"
#include "temp_folder.h"
#include "textconv.h"
#include "ui_testing.h"
#include "wnd_gloden_egg.h"
#include "wnd_tab_ctrl.h"
#include "wnd_pop_game_bar.h"
#include "zw_gloden_egg_btn.h"
#include "zw_treasure_btn.h"
#include "zw_dfl_btn.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <filesystem>

namespace {

// An ordinary logged-in user; tests that need a guest overwrite the id with 1000000005.
constexpr LONG kViewer = 1001;

using PlayerLog = StandInPlayer::Log;

// The room window under the bar's owner, as the egg's rules reach it.
class FakeRoom : public uitest::RecordingWnd, public IRoomPanelHosts, public IGoldenEggRoom {
public:
    FakeRoom() : RecordingWnd(CRect(0, 0, 600, 400)) {}
    IGoldenEggRoom* EggRoom() override { return this; }
    LONG EggRoomId() const override { return 88; }
    // Copies the bytes, because the record belongs to the caller and need not outlive the call.
    bool SendEggChat(const BYTE* record, LONG length) override
    {
        sent.emplace_back(record, record + length);
        return true;
    }
    void ShowEggGift(const EggGiftBlock&) override { ++gifts; }
    bool GetEggPropName(LONG, CString&) const override { return false; }
    void AddEggHornRecord(const std::vector<BYTE>&) override { ++horns; }
    void RefreshEggBalance() override {}
    void ShowEggSystemText(const CString& text) override { texts.push_back(text); }
    void ShowEggPrizeNotice(LONG, LONG) override {}
    std::vector<std::vector<BYTE>> sent;
    std::vector<CString> texts;
    int gifts = 0, horns = 0;
};

// A UTF-16 settings file with its byte-order mark.
std::string Utf16File(const char* utf8)
{
    // The text is converted to UTF-16 first, so the loop below writes whole code units and the
    // Chinese names survive.
    const std::u16string text = Utf8ToWide(utf8);
    std::string bytes = "\xFF\xFE";
    for (char16_t c : text) {
        // The low byte goes first, to agree with the FF FE mark.
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

// Category 2 carries ID=9, yet its games name it as CATEGORY=2, so the section number is what
// links them. The last game has ID=0: it is counted and listed but must not start.
const char kList[] = "[CATEGORY_1]\nNAME=热门游戏\n[CATEGORY_2]\nNAME=棋牌游戏\nID=9\n"
                     "[GAME_1]\nID=1\nNAME=掷骰子\nCATEGORY=1\nTYPE=0\nWIDTH=440\nHEIGHT=360\n"
                     "URL=http://127.0.0.1:8080/game/dice.html\nCONTEXT=比点数\n"
                     "[GAME_2]\nID=2\nNAME=砸金蛋\nCATEGORY=1\nTYPE=2\nWIDTH=438\nHEIGHT=362\nURL=Game\\main.swf\n"
                     "[GAME_3]\nID=3\nNAME=飘气球\nCATEGORY=1\nTYPE=1\nWIDTH=320\nHEIGHT=240\nURL=Game\\balloon.swf\n"
                     "[GAME_4]\nID=4\nNAME=斗地主\nCATEGORY=2\nTYPE=3\nWIDTH=800\nHEIGHT=600\n"
                     "URL=http://127.0.0.1:8080/game/landlord.html\n"
                     "[GAME_5]\nID=0\nNAME=未开放\nCATEGORY=2\nTYPE=0\n";

// Gives each test a fresh temporary program folder, a viewer, recording services and a bar already
// built from kList. The flags downloaded and answer steer the services and may be changed in the
// middle of a test, since the lambdas read them when called.
class GameWindowsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        InitWindowLayer(0, nullptr);
        // Where the player's own files are.
        SetAppPathOverride(CString(Utf8ToWide(GAMES_PROGRAM_DIR "/")));
    }
    static void TearDownTestSuite() { SetAppPathOverride(CString()); }

    void SetUp() override
    {
        std::filesystem::create_directories(folder.file("Game"));
        // The list has to exist, and AppPath has to point at its folder, before the bar is created
        // below, since the bar's games come from it.
        folder.write("Game/Games1.ini", Utf16File(kList));
        // These globals outlive the test, so they are saved here and put back in TearDown;
        // otherwise a later test would run with a deleted folder or a guest's id.
        savedPath = g_GlobalData.AppPath;
        savedUser = g_GlobalData.CurrentUser;
        savedVersion = g_GlobalData.ClientVersion;
        savedGameLink = g_GlobalData.GAMELINK;
        g_GlobalData.AppPath = folder.wide();
        g_GlobalData.ClientVersion = 0x01000001;
        g_GlobalData.GAMELINK = u"http://127.0.0.1:8080/zone/index.aspx";
        g_GlobalData.CurrentUser.userId = kViewer;
        // The sign holds "&" and "<" on purpose: they would be cut or altered if it were pasted
        // into a query or XML without care.
        std::strcpy(g_GlobalData.CurrentUser.signText, "S1&<x>");
        // Every player created during a test writes to the same log, and player.sink is the sink
        // of the newest one. Tests use it to send reports the way a movie does.
        web::SetFlashPlayerFactory([this](HWND, const web::FlashPlayerOptions&, web::FlashPlayerSink* sink) {
            player.sink = sink;
            return std::make_unique<StandInPlayer>(&player);
        });
        GameServices& s = GetGameServices();
        s.downloadDone = [this] { return downloaded; };
        s.startDownload = [this] { ++downloads; };
        s.login = [this] { ++logins; };
        // The URL is copied into handed, as the GameInfo is only borrowed for the call.
        s.openGameDialog = [this](const GameInfo& game) { handed.push_back(CString(game.url)); };
        s.ask = [this](CWnd*, const CString& text) {
            asked.push_back(text);
            return answer;
        };
        // The room is the owner's parent, and the owner is what the bar is given; the bar's
        // reports reach the room along this chain.
        owner.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 30), &room, 1);
        ASSERT_TRUE(bar.Create(WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(0, 0, 280, 225), &owner));
        bar.SetOwnerWnd(&owner);
    }
    // Windows go first, while the services and the player factory they may still use are in place.
    // Both hold lambdas that capture this fixture, so they must be reset before it is destroyed.
    void TearDown() override
    {
        // SetUp may have stopped before the bar was created, so there may be no window to destroy.
        if (bar.GetSafeHwnd())
            bar.DestroyWindow();
        CloseSharedEggDialog();
        GetGameServices() = {};
        web::SetFlashPlayerFactory(nullptr);
        g_GlobalData.AppPath = savedPath;
        g_GlobalData.CurrentUser = savedUser;
        g_GlobalData.ClientVersion = savedVersion;
        g_GlobalData.GAMELINK = savedGameLink;
    }

    TempFolder folder;
    CString savedPath, savedGameLink;
    HallUserRecord savedUser = {};
    DWORD savedVersion = 0;
    PlayerLog player;
    FakeWebEngine engine;
    bool downloaded = true, answer = false;
    int downloads = 0, logins = 0;
    std::vector<CString> handed, asked;
    // Declared in the order room, owner, bar, so that destruction runs the other way and the child
    // objects go before the windows they point to.
    FakeRoom room;
    CWnd owner;
    CWndPopGameBar bar;
};

// Looks at the window's own style bit, not at its parents as IsWindowVisible does, so it works
// while the surrounding windows are hidden. A null window counts as not visible.
bool Visible(CWnd* window) { return window && (window->GetStyle() & WS_VISIBLE) != 0; }

TEST_F(GameWindowsTest, TheBarShowsOneCategoryAtATime)
{
    EXPECT_EQ(bar.GetGameCount(), 5);
    // The button's existence is established first, because Visible is also false for a missing
    // window and the check two lines down would pass without it.
    ASSERT_NE(FindChild<CZWDflBtn>(bar, IDC_FIRST_GAME_CATEGORY + 1), nullptr);
    EXPECT_TRUE(Visible(FindChild<CZWDflBtn>(bar, IDC_FIRST_GAME_CATEGORY + 0)));
    EXPECT_FALSE(Visible(FindChild<CZWDflBtn>(bar, IDC_FIRST_GAME_CATEGORY + 1))) << "only the selected category's button shows";
    // The list has five games, of which three belong to the first category; the other two appear
    // after the switch below.
    ASSERT_EQ(bar.Items().size(), 3u);
    EXPECT_EQ(bar.Items()[2].name, CString(u"飘气球"));
    // The second button, whatever that category's ID.
    bar.SendMessage(WM_COMMAND, IDC_FIRST_GAME_CATEGORY + 1, 0);
    EXPECT_EQ(bar.GetCurrentCategory(), 2);
    ASSERT_EQ(bar.Items().size(), 2u);
    EXPECT_EQ(bar.Items()[0].gameId, 4);
    EXPECT_TRUE(Visible(FindChild<CZWDflBtn>(bar, IDC_FIRST_GAME_CATEGORY + 1)));
}

TEST_F(GameWindowsTest, EachTypeStartsItsOwnWay)
{
    // TYPE 0: the web game dialog on the bar.
    bar.LaunchGame(1);
    ASSERT_NE(bar.GetWebGame(), nullptr);
    // The address has no query of its own, so the partner id is joined with "?"; one that already
    // has a query gets "&" instead.
    EXPECT_EQ(bar.GetWebGame()->GetUrl(), CString(u"http://127.0.0.1:8080/game/dice.html?parterid=1"));
    EXPECT_TRUE(Visible(bar.GetWebGame()));

    // TYPE 2: the golden-egg kind closes the web game and gets the sign.
    bar.LaunchGame(2);
    // The web game's pointer must be null again, not merely refer to a hidden window.
    EXPECT_EQ(bar.GetWebGame(), nullptr);
    ASSERT_NE(GetSharedEggDialog(), nullptr);
    EXPECT_EQ(GetSharedEggDialog()->GetMovie(), g_GlobalData.AppPath + u"Game\\main.swf");
    // Checked as fatal, since back() on an empty list would be undefined.
    ASSERT_FALSE(player.calls.empty());
    EXPECT_EQ(player.calls.back().first, u"getSign");
    EXPECT_EQ(player.calls.back().second.at(0), web::ScriptValue::String(u"S1&<x>")) << "the sign arrives whole";

    // TYPE 1 twice: the first host is closed before the second is shown.
    player.calls.clear();
    bar.LaunchGame(3);
    CFlashHostWnd* first = bar.GetGameHost();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(player.calls.size(), 1u);
    EXPECT_EQ(player.calls[0].first, u"CallMeFromApplication");
    // The sign comes last in the string and is passed raw, so its own "&" follows every named
    // value and cannot cut one of them short.
    EXPECT_EQ(player.calls[0].second.at(0), web::ScriptValue::String(u"userid=1001&level=0&parterid=1&sign=S1&<x>"));
    bar.LaunchGame(3);
    EXPECT_EQ(player.stops, 1);
    EXPECT_NE(bar.GetGameHost(), nullptr);

    // TYPE 3: the main window's dialog.
    bar.LaunchGame(4);
    EXPECT_EQ(handed, (std::vector<CString>{u"http://127.0.0.1:8080/game/landlord.html"}));
    // Id 0 and unknown ids: nothing.
    bar.LaunchGame(0);
    bar.LaunchGame(77);
    EXPECT_EQ(handed.size(), 1u);
}

TEST_F(GameWindowsTest, GuestsLogInAndFlashGamesWaitForTheDownload)
{
    // Guests are told apart by their high id. The value still fits a signed 32-bit LONG, so the
    // cast keeps it as it is.
    g_GlobalData.CurrentUser.userId = static_cast<LONG>(1000000005u);
    bar.LaunchGame(1);
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(bar.GetWebGame(), nullptr);

    g_GlobalData.CurrentUser.userId = kViewer;
    // Each refused start asks for the download again and tells the room again, hence two of both
    // for two games.
    downloaded = false;
    bar.LaunchGame(2);
    bar.LaunchGame(3);
    EXPECT_EQ(GetSharedEggDialog(), nullptr);
    EXPECT_EQ(bar.GetGameHost(), nullptr);
    EXPECT_EQ(downloads, 2);
    EXPECT_EQ(room.texts, (std::vector<CString>{u"金蛋程序更新未完成", u"金蛋程序更新未完成"}));
    bar.LaunchGame(1); // web games need no download
    EXPECT_NE(bar.GetWebGame(), nullptr);
}

TEST_F(GameWindowsTest, TheBarsFlashGamesReportToTheRoom)
{
    // The first value is the new balance and the second the points won: the balance replaces
    // dotMoney, while the points appear in the room's text.
    bar.SendMessage(WM_GOLDEN_EGG_AWARD, 500, 300);
    EXPECT_EQ(g_GlobalData.CurrentUser.dotMoney, 500);
    EXPECT_EQ(room.texts, (std::vector<CString>{u"您砸金蛋获得300点券"}));
    // Here the values are the prize's stage id and the count. One message must yield exactly one
    // chat record, which is also shown locally as a gift.
    bar.SendMessage(WM_GOLDEN_EGG_RESULT, 2053, 1);
    ASSERT_EQ(room.sent.size(), 1u);
    EXPECT_EQ(room.sent[0].size(), 168u);
    EXPECT_EQ(room.gifts, 1);
    EXPECT_EQ(room.horns, 1);
}

// A result as the game's server signs it, dated now.
CString SignedResult(long long ap, long long point, long long stage, long long num, long long user = kViewer)
{
    // Uses the application's clock and the current time, so the result falls inside the age
    // window.
    const std::time_t now = static_cast<std::time_t>(g_GlobalData.Now());
    std::tm local = {};
    localtime_r(&now, &local);
    char dt[32];
    std::strftime(dt, sizeof dt, "%Y-%m-%d %H:%M:%S", &local);
    GameResult r;
    r.ap = ap, r.point = point, r.stageId = stage, r.num = num, r.userId = user, r.stat = 1;
    r.dt = CString(Utf8ToWide(dt));
    // The salt comes from the deployment that SetUpTestSuite selected. The token is taken after
    // all the signed fields, date included, are filled in.
    const std::string token = GameResultToken(r, GameResultSalt());
    return CString(FormatText(u"point=%lld&stageid=%lld&num=%lld&userid=%lld&stat=1&tkn=", point, stage, num, user)) +
           CString(Utf8ToWide(token)) + u"&dt=" + r.dt + CString(FormatText(u"&ap=%lld", ap));
}

class ShowOwner : public uitest::RecordingWnd {
public:
    std::vector<std::tuple<UINT, WPARAM, LPARAM>> got;

protected:
    // Notes the two egg messages with their values and then passes them on, so the base class
    // still records and handles them as usual.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_GOLDEN_EGG_AWARD || message == WM_GOLDEN_EGG_RESULT)
            got.emplace_back(message, wParam, lParam);
        return RecordingWnd::WindowProc(message, wParam, lParam);
    }
};

TEST_F(GameWindowsTest, FlashShowTakesOnlySignedReports)
{
    // Created ahead of the dialog, so that the timer the dialog starts runs on simulated time.
    uitest::FakeTimers timers;
    ShowOwner showOwner;
    CDialogFlashShow dialog;
    dialog.SetMovie(folder.wideFile("Game/main.swf"));
    // The call is handed over as XML before Create; creating the dialog makes it once, which the
    // count of 1 below confirms.
    dialog.SetInvokeXml(u"<invoke name=\"getSign\"><arguments><string>s</string></arguments></invoke>");
    dialog.SetOwnerWnd(&showOwner);
    ASSERT_TRUE(dialog.Create(IDD_FLASH_SHOW, nullptr));
    CRect r;
    dialog.GetWindowRect(&r);
    EXPECT_EQ(r.Size(), CSize(1045, 650)) << "no size: the default";
    ASSERT_EQ(player.calls.size(), 1u);
    // 15 * 60 * 1000 ms; the timer repeats the call once and the count goes from 1 to 2.
    timers.Advance(900000);
    EXPECT_EQ(player.calls.size(), 2u) << "the call again after 15 minutes";

    // The signed rows use different values, so none can be refused as a repeat of an earlier one.
    // An empty expectation stands for a report dropped without a message: no token, another user's
    // id, or a command the dialog does not know.
    struct Case {
        const char16_t* command;
        CString args;
        std::vector<std::tuple<UINT, WPARAM, LPARAM>> expected;
    } cases[] = {
        {u"setParams", u"point=30&stageid=0&num=0&userid=1001&ap=120", {}},
        {u"setParams", SignedResult(120, 30, 0, 0), {{WM_GOLDEN_EGG_AWARD, 120, 30}}},
        {u"gd_showresult", SignedResult(0, 0, 2014, 1), {{WM_GOLDEN_EGG_RESULT, 2014, 1}}},
        {u"gd_showresult", SignedResult(7, 0, 2014, 1, 1002), {}},
        {u"gd_showresult", u"point=1&ap=9", {}},
        {u"other", SignedResult(8, 0, 0, 0), {}},
    };
    for (const Case& c : cases) {
        showOwner.got.clear();
        // Calls the sink directly, the same entry a movie's fscommand arrives through.
        player.sink->OnFSCommand(c.command, c.args.str());
        EXPECT_EQ(showOwner.got, c.expected) << WideToUtf8(c.command) << " " << WideToUtf8(c.args.str());
    }
    // A result already taken is refused the second time.
    const CString once = SignedResult(130, 5, 0, 0);
    player.sink->OnFSCommand(u"gd_showresult", once.str());
    // Removes whatever the first delivery posted, so that the list reflects the second one alone.
    showOwner.got.clear();
    player.sink->OnFSCommand(u"setParams", once.str());
    EXPECT_TRUE(showOwner.got.empty());
    dialog.DestroyWindow();
}

TEST_F(GameWindowsTest, FlashShowKeepsItsSizeWhileDragged)
{
    CDialogFlashShow dialog;
    dialog.SetMinTrackSize(438, 362);
    dialog.SetSize(438, 362);
    ASSERT_TRUE(dialog.Create(IDD_FLASH_SHOW, nullptr));
    // WM_SIZING hands over the proposed rectangle, and the dialog corrects it in place. This one
    // is 600 by 550 and has to shrink to 438 by 362 with the left edge still at 100.
    RECT dragged = {100, 100, 700, 650};
    dialog.SendMessage(WM_SIZING, 8 /* bottom right */, reinterpret_cast<LPARAM>(&dragged));
    EXPECT_EQ(dragged.right - dragged.left, 438);
    EXPECT_EQ(dragged.bottom - dragged.top, 362);
    EXPECT_EQ(dragged.left, 100);
    RECT fromLeft = {0, 0, 600, 500};
    dialog.SendMessage(WM_SIZING, 4 /* top left */, reinterpret_cast<LPARAM>(&fromLeft));
    // When the top left corner is dragged, the opposite corner stays put: right remains 600, so
    // left becomes 162, and top becomes 500 - 362 = 138.
    EXPECT_EQ(fromLeft.right, 600);
    EXPECT_EQ(fromLeft.left, 600 - 438);
    EXPECT_EQ(fromLeft.top, 500 - 362);
    dialog.DestroyWindow();
}

// The cast is unchecked and relies on the fixture's engine having made the view. A null view stays
// null, so callers can test the result.
FakeWebView* Fake(CHtmlCtrl& view) { return static_cast<FakeWebView*>(view.GetView()); }

TEST_F(GameWindowsTest, WebGameAddressLoadingPageAndF5)
{
    uitest::FakeTimers timers;
    ShowOwner gameOwner;
    CDialogGame dialog;
    // The address has a query already, so the additions must be joined with "&"; a second "?"
    // would become part of the room's value.
    dialog.SetUrl(u"http://127.0.0.1:8080/game/dice.html?room=5");
    dialog.SetPageSize(440, 360);
    dialog.SetOwnerWnd(&gameOwner);
    ASSERT_TRUE(dialog.Create(IDD_GAME, nullptr));
    // GetUrl gives the address with the partner id but without sign and random number; those are
    // added for the navigation.
    EXPECT_EQ(dialog.GetUrl(), CString(u"http://127.0.0.1:8080/game/dice.html?room=5&parterid=1"));
    FakeWebView* game = Fake(dialog.GameView());
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->navigations.size(), 1u);
    const std::u16string first = game->navigations[0];
    // rfind with position 0 is a prefix test. The random number changes from run to run, so the
    // comparison stops at "rannum=".
    EXPECT_EQ(first.rfind(u"http://127.0.0.1:8080/game/dice.html?room=5&parterid=1&sign=S1&<x>&rannum=", 0), 0u)
        << WideToUtf8(first);
    EXPECT_TRUE(dialog.IsLoading());
    EXPECT_TRUE(Visible(&dialog.LoadingView()));
    EXPECT_FALSE(Visible(&dialog.GameView()));

    // The loading view finishing changes nothing; the game view does.
    dialog.SendMessage(WM_USER + 1284, reinterpret_cast<WPARAM>(dialog.LoadingView().GetSafeHwnd()), 0);
    EXPECT_TRUE(dialog.IsLoading());
    dialog.SendMessage(WM_USER + 1284, reinterpret_cast<WPARAM>(dialog.GameView().GetSafeHwnd()), 0);
    EXPECT_FALSE(dialog.IsLoading());
    EXPECT_TRUE(Visible(&dialog.GameView()));
    EXPECT_FALSE(Visible(&dialog.LoadingView()));
    // Passes the moment of the five-second fallback, which must be harmless once the game is
    // already showing.
    timers.Advance(5000); // nothing more to do

    // F5 twice: two new navigations, the partner id once.
    for (int i = 0; i < 2; ++i) {
        // 0x74 is VK_F5. The message is given to PreTranslateMessage by hand because no message
        // loop runs here; the key is addressed to the game view, where the focus would be.
        MSG key = {dialog.GameView().GetSafeHwnd(), WM_KEYDOWN, 0x74, 0, 0, {}};
        dialog.PreTranslateMessage(&key);
    }
    // One navigation from creation and one per key press. Each is rebuilt from the dialog's own
    // address; starting from the last navigated one would pile up partner ids and signs.
    ASSERT_EQ(game->navigations.size(), 3u);
    for (size_t i = 1; i < 3; ++i)
        EXPECT_EQ(game->navigations[i].rfind(u"http://127.0.0.1:8080/game/dice.html?room=5&parterid=1&sign=", 0), 0u);

    // Closing asks; no keeps the game.
    dialog.SendMessage(WM_SYSCOMMAND, 0xF060, 0);
    EXPECT_EQ(asked, (std::vector<CString>{u"您确定关闭游戏吗"}));
    EXPECT_TRUE(dialog.GetSafeHwnd());
    answer = true;
    dialog.SendMessage(WM_SYSCOMMAND, 0xF060, 0);
    EXPECT_FALSE(dialog.GetSafeHwnd());
    // The owner's notice may come through the message queue after the window is gone, so messages
    // are pumped until it arrives.
    EXPECT_TRUE(uitest::PumpUntil([&] { return !gameOwner.Of(WM_CLOSE_PENDING_POPUP).empty(); }));
}

TEST_F(GameWindowsTest, AGuestsWebGameIsTheBareAddressAndTheTimerShowsTheGame)
{
    uitest::FakeTimers timers;
    // For a guest neither partner id nor sign nor random number is added, so the whole address can
    // be compared and not just its beginning.
    g_GlobalData.CurrentUser.userId = static_cast<LONG>(1000000005u);
    CDialogGame dialog;
    dialog.SetUrl(u"http://127.0.0.1:8080/game/dice.html");
    ASSERT_TRUE(dialog.Create(IDD_GAME, nullptr));
    EXPECT_EQ(Fake(dialog.GameView())->navigations.at(0), u"http://127.0.0.1:8080/game/dice.html");
    CRect r;
    dialog.GetWindowRect(&r);
    EXPECT_EQ(r.Size(), CSize(1045, 650));
    // No completion message is sent in this test, so the timer is the one thing that can end the
    // loading state.
    timers.Advance(5000);
    EXPECT_FALSE(dialog.IsLoading()) << "a page that never completes is shown after 5 seconds";
    dialog.DestroyWindow();
}

TEST_F(GameWindowsTest, TheEggButtonOpensOnAReleaseAfterAPressInside)
{
    CZWGlodenEggBtn button;
    ASSERT_TRUE(button.Create(u"砸金蛋", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 90, 40), &room, 5001));
    // Pressed outside, released inside: nothing.
    button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 5));
    button.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(GetSharedEggDialog(), nullptr);
    button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    button.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(6, 6));
    ASSERT_NE(GetSharedEggDialog(), nullptr);
    // This path spells the folder "GAME", whereas the bar's egg game takes "Game" from its list
    // entry.
    EXPECT_EQ(GetSharedEggDialog()->GetMovie(), g_GlobalData.AppPath + u"GAME\\main.swf");
    EXPECT_EQ(GetSharedEggDialog()->GetOwnerWnd(), &button);
    CRect r;
    GetSharedEggDialog()->GetWindowRect(&r);
    EXPECT_EQ(r.Size(), CSize(438, 362));

    // Its results go to the room window, its parent.
    button.SendMessage(WM_GOLDEN_EGG_AWARD, 900, 20000);
    EXPECT_EQ(g_GlobalData.CurrentUser.dotMoney, 900);
    EXPECT_EQ(room.horns, 1);

    // A guest is sent to the login; before the download the room says so.
    g_GlobalData.CurrentUser.userId = static_cast<LONG>(1000000005u);
    button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    button.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(logins, 1);
    g_GlobalData.CurrentUser.userId = kViewer;
    downloaded = false;
    button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    button.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    // The old game is closed even though no new one can start, so the order is close first and
    // check the download afterwards.
    EXPECT_EQ(GetSharedEggDialog(), nullptr) << "the open one closed first";
    EXPECT_EQ(downloads, 1);
    EXPECT_EQ(room.texts.back(), CString(u"金蛋程序更新未完成"));
}

TEST_F(GameWindowsTest, TheChatEggClosesTheBarsEggGameAndReportsToItsRoom)
{
    bar.LaunchGame(2);
    ASSERT_NE(GetSharedEggDialog(), nullptr);
    // The window handle is kept because the dialog object may be gone by the time it is checked;
    // IsWindow accepts a stale handle, a stale pointer could not be used.
    const HWND barGame = GetSharedEggDialog()->GetSafeHwnd();
    CWndGlodenEgg egg;
    ASSERT_TRUE(egg.Create(&owner));
    EXPECT_EQ(egg.GetExStyle() & WS_EX_LAYERED, static_cast<DWORD>(WS_EX_LAYERED));
    // 3 is MA_NOACTIVATE: the click is still delivered to the egg, but the window that was active
    // stays active.
    EXPECT_EQ(egg.SendMessage(WM_MOUSEACTIVATE, 0, 0), 3) << "it never takes activation";
    // This egg opens on a double click, unlike the button, which needs a press and a release.
    egg.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(3, 3));
    ASSERT_NE(GetSharedEggDialog(), nullptr);
    EXPECT_FALSE(::IsWindow(barGame)) << "one golden egg at a time";
    EXPECT_EQ(GetSharedEggDialog()->GetOwnerWnd(), &egg);
    // The egg belongs to the same owner as the bar, so its reports end up in the same room.
    egg.SendMessage(WM_GOLDEN_EGG_RESULT, 1000, 1);
    EXPECT_EQ(room.gifts, 1);
    EXPECT_EQ(room.horns, 0);
    egg.DestroyWindow();
    EXPECT_EQ(GetSharedEggDialog(), nullptr) << "the egg's going closes its game";
}

// The game screen under the tab strip: what the strip asks of it.
class GameScreen : public uitest::RecordingWnd, public IGameTabOwner {
public:
    GameScreen() : RecordingWnd(CRect(0, 0, 800, 500)) {}
    void PlaceGamePage(CWnd* page) override { placed.push_back(page); }
    void ShowPopupVideo(bool show) override { calls.push_back(show ? "video on" : "video off"); }
    void ShowRoomPanels(bool show) override { calls.push_back(show ? "panels on" : "panels off"); }
    void SetFullScreen(bool on) override { calls.push_back(on ? "full on" : "full off"); }
    std::vector<CWnd*> placed;
    std::vector<std::string> calls;
    // Filters the recorded messages down to the strip's picks as pairs: the first value is 0 for
    // the room tab and 1 for a game page, the second is the tab's key.
    std::vector<std::pair<WPARAM, LPARAM>> Picks() const
    {
        std::vector<std::pair<WPARAM, LPARAM>> out;
        for (const auto& m : Of(WM_GAME_TAB_COMMAND))
            out.emplace_back(m.wParam, m.lParam);
        return out;
    }
};

TEST_F(GameWindowsTest, TheTabStripPagesPicksAndCloseBoxes)
{
    g_GlobalData.GAMELINK = u"http://127.0.0.1:8080/zone/index.aspx?site=1";
    // Replaces the temporary folder set up by the fixture, which has no pictures; TearDown
    // restores the saved path.
    g_GlobalData.AppPath = CString(Utf8ToWide(GAMES_PROGRAM_DIR "/")); // the skin's tab pictures
    GameScreen screen;
    CWndTabCtrl strip;
    ASSERT_TRUE(strip.Create(WS_CHILD | WS_VISIBLE, CRect(0, 42, 800, 72), &screen, 1300));
    // Tab 0 is the room and tab 1 the page of all games. Its key is noted because later calls
    // address tabs by key and not by position.
    const int all = strip.Tabs().Tabs().at(1).key;
    // The pick does not have to be there when Create returns, so messages are pumped until it has
    // come.
    ASSERT_TRUE(uitest::PumpUntil([&] { return screen.Picks().size() == 1; }));
    EXPECT_EQ(screen.Picks()[0], (std::pair<WPARAM, LPARAM>(1, all)));
    ASSERT_EQ(screen.placed.size(), 1u);
    CHtmlCtrl* allPage = strip.PageOf(all);
    ASSERT_NE(allPage, nullptr);
    // The strip creates and loads the page but leaves it hidden; showing it waits for the owner's
    // answer to the pick.
    EXPECT_FALSE(Visible(allPage));
    EXPECT_EQ(Fake(*allPage)->navigations.at(0).rfind(u"http://127.0.0.1:8080/zone/index.aspx?site=1&sign=", 0), 0u);

    // A game: "&gameid=" after the link's own query, signed as a whole.
    strip.AddGameTab(12, u"掷骰子");
    const int dice = strip.Tabs().LastAddedKey();
    ASSERT_NE(strip.PageOf(dice), nullptr);
    EXPECT_EQ(Fake(*strip.PageOf(dice))->navigations.at(0).rfind(
                  u"http://127.0.0.1:8080/zone/index.aspx?site=1&gameid=12&sign=S1&<x>&rannum=", 0),
              0u)
        << WideToUtf8(Fake(*strip.PageOf(dice))->navigations.at(0));
    strip.AddGameTab(12, u"掷骰子");
    // The three are the room, the page of all games and game 12; the second request for game 12
    // adds none.
    EXPECT_EQ(strip.Tabs().Tabs().size(), 3u) << "one tab a game";

    // The owner shows what was picked.
    strip.SelectTab(dice);
    EXPECT_TRUE(Visible(strip.PageOf(dice)));
    EXPECT_FALSE(Visible(allPage));
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"video on", "panels off"}));
    ASSERT_TRUE(uitest::PumpUntil([&] { return !screen.Of(WM_GAME_SCREEN_START).empty(); }));
    EXPECT_EQ(screen.Of(WM_GAME_SCREEN_START).back().wParam, 0u);

    // Refresh reloads the selected game's page, never the room.
    strip.SendMessage(WM_COMMAND, IDC_GAME_TAB_REFRESH, 0);
    EXPECT_EQ(Fake(*strip.PageOf(dice))->reloads, 1);

    // A press on the room tab is a pick; the selected tab's press is none.
    const RECT& roomRect = strip.Tabs().Tabs().at(0).rect;
    const size_t before = screen.Picks().size();
    strip.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(roomRect.left + 20, roomRect.top + 5));
    // Sent without a SelectTab in between, so the strip itself must remember the tab it has just
    // announced.
    strip.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(roomRect.left + 20, roomRect.top + 5));
    ASSERT_TRUE(uitest::PumpUntil([&] { return screen.Picks().size() == before + 1; }));
    // Gives a wrong second pick time to arrive; without this wait the count could be checked too
    // early and pass by luck.
    uitest::PumpFor(50);
    EXPECT_EQ(screen.Picks().size(), before + 1);
    EXPECT_EQ(screen.Picks().back(), (std::pair<WPARAM, LPARAM>(0, strip.Tabs().RoomKey())));
    strip.SelectTab(strip.Tabs().RoomKey());
    // With the room selected there is no page to reload, so the dice page's counter has to stay at
    // 1.
    strip.SendMessage(WM_COMMAND, IDC_GAME_TAB_REFRESH, 0);
    EXPECT_EQ(Fake(*strip.PageOf(dice))->reloads, 1);

    // The game's close box: the page goes, the room is announced.
    const RECT close = strip.Tabs().Find(dice)->closeRect;
    strip.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(close.left + 1, close.top + 1));
    EXPECT_EQ(strip.PageOf(dice), nullptr);
    EXPECT_EQ(strip.Tabs().Tabs().size(), 2u);
    // One pick came from the press on the room tab and one comes from closing the game, hence
    // before + 2, although the room was selected already.
    ASSERT_TRUE(uitest::PumpUntil([&] { return screen.Picks().size() == before + 2; }));
    EXPECT_EQ(screen.Picks().back(), (std::pair<WPARAM, LPARAM>(0, strip.Tabs().RoomKey())));

    // Full screen flips the toggle and tells the owner.
    screen.calls.clear();
    strip.SendMessage(WM_COMMAND, IDC_GAME_TAB_FULL, 0);
    strip.SendMessage(WM_COMMAND, IDC_GAME_TAB_FULL, 0);
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"full on", "full off"}));
    strip.DestroyWindow();
}

} // namespace
