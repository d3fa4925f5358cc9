// The Flash host's rules with a stand-in player: creation, placement, the
// event table, the movie's commands and what reaches the parent, clicks, and
// an owner deleting the host while its close is still queued.
#include "cwinapp.h"
#include "flash_host_wnd.h"
#include "global_data.h"
#include "paths.h"
#include "recording_wnd.h"
#include "textconv.h"
#include "ui_testing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>

namespace {

// Takes the place of the web engine's player. What the host asks for goes into a Log owned by the
// test, so the record can still be read after the host and its player are gone.
struct FakePlayer : web::IFlashPlayer {
    struct Log {
        std::u16string loaded;
        std::vector<std::pair<std::u16string, std::vector<web::ScriptValue>>> calls;
        int stops = 0;
        // The host's receiving end, kept by the factory. A test calls it to speak as the movie.
        // Each new player overwrites it, so it belongs to the newest host.
        web::FlashPlayerSink* sink = nullptr;
        // Must be set before Create, because Load reads it when the host starts the movie.
        bool loadFails = false;
    };
    explicit FakePlayer(Log* log) : log(log) {}
    void SetGeometry(const RECT&) override {}
    bool Load(const std::u16string& path) override
    {
        // The path is recorded even when the load is about to fail.
        log->loaded = path;
        return !log->loadFails;
    }
    void Play() override {}
    void Stop() override { ++log->stops; }
    // The answer callback is dropped and never runs, so tests here check only the name and
    // arguments that went out.
    void CallExternal(const std::u16string& name, const std::vector<web::ScriptValue>& args,
                      std::function<void(const std::u16string&)>) override
    {
        log->calls.emplace_back(name, args);
    }
    Log* log;
};

class FlashHostTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        InitWindowLayer(0, nullptr);
        SetAppPathOverride(CString(Utf8ToWide(GAMES_PROGRAM_DIR "/")));
    }
    static void TearDownTestSuite() { SetAppPathOverride(CString()); }
    void SetUp() override
    {
        // The lambda holds the fixture's this and hands out pointers to its log, so the factory
        // must be taken back in TearDown before the fixture is destroyed.
        web::SetFlashPlayerFactory([this](HWND, const web::FlashPlayerOptions&, web::FlashPlayerSink* sink) {
            log.sink = sink;
            return std::make_unique<FakePlayer>(&log);
        });
    }
    void TearDown() override { web::SetFlashPlayerFactory(nullptr); }

    // Returns the host whatever Create gave. A wrong result is recorded as a test failure but does
    // not stop the caller, and on an expected 0 the caller gets a host whose creation failed.
    std::unique_ptr<CFlashHostWnd> Created(int expected = 1, const FlashClassId& id = CLSID_ShockwaveFlash)
    {
        auto host = std::make_unique<CFlashHostWnd>();
        host->SetMovie(CString(u"GAME\\main.swf"));
        host->m_nWidth = 100;
        host->m_nHeight = 80;
        EXPECT_EQ(expected, host->Create(id, WS_EX_LAYERED, WS_POPUP, parent.m_hWnd, nullptr));
        return host;
    }

    uitest::RecordingWnd parent;
    FakePlayer::Log log;
};

TEST_F(FlashHostTest, CreatePlacesTheWindowAndStartsTheMovie)
{
    auto idle = std::make_unique<CFlashHostWnd>();
    EXPECT_EQ(1, idle->Create(CLSID_ShockwaveFlash, WS_EX_LAYERED, WS_POPUP, parent.m_hWnd, nullptr));
    EXPECT_EQ(nullptr, idle->GetHostWindow()) << "no movie, nothing made";

    auto host = std::make_unique<CFlashHostWnd>();
    host->SetMovie(CString(u"GAME\\main.swf"));
    // Called while there is no window or player yet, so the host has to keep the call until Create
    // has loaded the movie.
    host->CallFlashFunction(CString(u"<invoke name=\"CallMeFromApplication\"><arguments><string>go</string>"
                                    u"</arguments></invoke>"));
    host->m_nWidth = 100;
    host->m_nHeight = 80;
    host->m_rcPlace = CRect(200, 100, 601, 400);
    ASSERT_EQ(1, host->Create(CLSID_ShockwaveFlash, WS_EX_LAYERED, WS_POPUP, parent.m_hWnd, nullptr));
    EXPECT_EQ(u"GAME\\main.swf", log.loaded);
    ASSERT_EQ(1u, log.calls.size()) << "a call stored before Create goes out with it";
    EXPECT_EQ(u"CallMeFromApplication", log.calls[0].first);
    EXPECT_EQ(web::ScriptValue::String(u"go"), log.calls[0].second.at(0));
    CRect r;
    ::GetWindowRect(host->GetHostWindow(), &r);
    // The area is 401 by 300 and the movie 100 by 80. Centring gives x = 200 + 301 / 2 = 350, with
    // the half dropped, and y = 100 + 220 / 2 = 210.
    EXPECT_EQ(CRect(350, 210, 450, 290), r);
    EXPECT_TRUE(::IsWindowVisible(host->GetHostWindow()));
    host->Close();
    // The player is stopped inside Close itself, before any message is pumped; the window's end is
    // only waited for afterwards.
    EXPECT_EQ(1, log.stops);
    uitest::PumpUntil([&] { return !host->GetHostWindow(); });
    EXPECT_EQ(nullptr, host->GetHostWindow());
}

TEST_F(FlashHostTest, PlacementAndMoviePath)
{
    // Mode 0 centres the movie in the area: the third row gives 10 + (101 - 50) / 2 = 35 and 20 +
    // 25 = 45. In the last row (100 - 301) / 2 is -100, where rounding down would give -101. Mode
    // 1 puts the same movie elsewhere in the same area.
    struct Case {
        RECT area;
        int width, height, mode;
        POINT at;
    } cases[] = {
        {{0, 0, 800, 600}, 200, 100, 0, {300, 250}},
        {{0, 0, 800, 600}, 200, 100, 1, {278, 50}},
        {{10, 20, 111, 121}, 50, 50, 0, {35, 45}},
        {{0, 0, 100, 100}, 301, 301, 0, {-100, -100}}, // truncated toward zero
    };
    for (const Case& c : cases) {
        const POINT p = FlashHostPosition(c.area, c.width, c.height, c.mode);
        EXPECT_EQ(c.at.x, p.x);
        EXPECT_EQ(c.at.y, p.y);
    }
    CFlashHostWnd host;
    host.SetMovie(CString(std::u16string(600, u'a')));
    // A longer path is cut to 511 characters, not refused.
    EXPECT_EQ(511, host.GetMovie().GetLength());
}

TEST_F(FlashHostTest, FailuresReturnZero)
{
    const FlashClassId other = {0x12345678, 0, 0, {}};
    Created(0, other);
    // The class id is right this time, so the failed load alone must turn the result into 0.
    log.loadFails = true;
    Created(0);
}

TEST_F(FlashHostTest, EventTable)
{
    // Never created: the event table has to answer without a window, player or parent.
    CFlashHostWnd host;
    // The rows change one thing at a time: FSCommand passes with two parameters, is invalid with
    // one, and is not implemented when the flags are not a method call.
    struct Case {
        DISPID dispid;
        WORD flags;
        size_t params;
        HRESULT hr;
    } cases[] = {
        {kDispidFSCommand, kDispatchMethod, 2, S_OK},
        {kDispidFSCommand, kDispatchMethod, 1, E_INVALIDARG},
        {kDispidFSCommand, 2, 2, E_NOTIMPL},
        {kDispidFlashCall, kDispatchMethod, 1, E_INVALIDARG},
        {kDispidProgress, kDispatchMethod, 1, S_OK},
        {kDispidReadyStateChange, kDispatchMethod, 1, E_NOTIMPL},
        {12, kDispatchMethod, 0, E_NOTIMPL},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.hr, host.Invoke(c.dispid, c.flags, std::vector<CString>(c.params, CString(u"x")))) << c.dispid;
}

// A result signed with the shipped salt for the viewer, dated now.
CString Signed(long long stageId, long long num, long long ap)
{
    // The token is computed from this struct while the movie's text is written separately, so a
    // field changed in one must be changed in the other or the result no longer matches its
    // signature.
    GameResult r;
    r.userId = 4242;
    r.stageId = stageId;
    r.num = num;
    r.ap = ap;
    char date[32];
    const std::time_t now = std::time(nullptr);
    std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S", std::localtime(&now));
    // The same date text is signed and sent; formatting the time twice could straddle a second and
    // break the token.
    r.dt = CString(Utf8ToWide(date));
    return CString(Utf8ToWide("stageid=" + std::to_string(stageId) + "&num=" + std::to_string(num) +
                              "&userid=4242&tkn=" + GameResultToken(r, GameResultSalt()) + "&dt=" + date +
                              "&ap=" + std::to_string(ap)));
}

TEST_F(FlashHostTest, AcceptedResultsReachTheParent)
{
    g_GlobalData.CurrentUser.userId = 4242;
    g_GlobalData.SetClock(nullptr);
    // A result message needs both a stage and a number; an award needs only points. So {2001, 0,
    // 20000} gives the award alone, {2001, 5, 19999} gives both with the award first, and a row
    // with neither is silent.
    struct Case {
        long long stageId, num, ap;
        std::vector<UINT> messages;
    } cases[] = {
        {2001, 2, 0, {WM_GOLDEN_EGG_RESULT}},
        {0, 2, 300, {WM_GOLDEN_EGG_AWARD}},
        {2001, 0, 20000, {WM_GOLDEN_EGG_AWARD}},
        {2001, 5, 19999, {WM_GOLDEN_EGG_AWARD, WM_GOLDEN_EGG_RESULT}},
        {2001, 0, 0, {}},
    };
    auto host = Created();
    for (const Case& c : cases) {
        // The parent keeps what it received, so each row starts from an empty record.
        parent.Clear();
        log.sink->OnFSCommand(u"gd_showresult", Signed(c.stageId, c.num, c.ap).str());
        EXPECT_EQ(c.messages, parent.PrivateMessages()) << c.stageId << " " << c.num << " " << c.ap;
    }
    parent.Clear();
    // The number is changed from 9 to 99 after signing, so the token no longer fits. The next
    // command is validly signed and differs only in the capital R of its name, which shows that
    // names match by case.
    CString forged = Signed(2001, 9, 0);
    forged.Replace(u"num=9", u"num=99");
    log.sink->OnFSCommand(u"gd_showresult", forged.str());
    log.sink->OnFSCommand(u"gd_showResult", Signed(2001, 8, 0).str());
    EXPECT_TRUE(parent.PrivateMessages().empty());
}

TEST_F(FlashHostTest, ExitFromTheMovieClosesTheWindowAndAnOwnerMayDeleteFirst)
{
    auto host = Created();
    // Kept apart from the host, since the test must still ask about the window after the host
    // object is deleted.
    const HWND window = host->GetHostWindow();
    log.sink->OnFSCommand(u"zjd_exit", u"");
    EXPECT_EQ(1, log.stops);
    host.reset(); // the posted WM_CLOSE is still queued
    ASSERT_TRUE(uitest::PumpUntil([&] { return !::IsWindow(window); }));
}

// What the badge's window has drawn of its count box, read without painting.
std::vector<COLORREF> DrawnCountBox(CWnd* badge)
{
    std::vector<COLORREF> pixels;
    // Reads 24 by 24 pixels, 576 in all, row by row, so the same index in two results means the
    // same pixel.
    for (int y = 2; y < 26; ++y)
        for (int x = 0; x < 24; ++x)
            pixels.push_back(uitest::BackingPixel(badge, x, y));
    return pixels;
}

CRect ScreenRect(CWnd* window)
{
    CRect r;
    window->GetWindowRect(&r);
    return r;
}

// The free-gift badge draws the heart and the count over the movie at once,
// in a window of its own that follows the host, and a click reports only
// while there are gifts to send.
TEST_F(FlashHostTest, TheFreeGiftBadgeDrawsItsHeartAndCountAndReportsClicks)
{
    // All three points are in the host window's coordinates. The badge's own coordinates start at
    // the heart point, so inHeart becomes (41, 50) - (37, 44) = (4, 6) there.
    const CPoint heart(37, 44), inHeart(41, 50), belowHeart(50, 30);
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        auto host = std::make_unique<CFlashHostWnd>();
        host->SetMovie(CString(u"Item\\heart.swf"));
        host->m_nWidth = 85;
        host->m_nHeight = 70;
        host->m_nBadgeMode = mode;
        host->m_pTooltipParent = &parent;
        ASSERT_EQ(1, host->Create(CLSID_ShockwaveFlash, WS_EX_LAYERED, WS_POPUP, parent.m_hWnd, nullptr));
        CWnd* window = CWnd::FromHandle(host->GetHostWindow());
        host->SetBadgeCount(1);
        EXPECT_NE(0xFFE82048u, uitest::GrabbedPixel(window, belowHeart));
        // Mode 0 is the plain host: it accepts a count but makes no badge window, so the rest of
        // the loop applies to mode 1 only.
        if (mode == 0) {
            EXPECT_EQ(host->GetBadgeWindow(), nullptr);
            continue;
        }
        ASSERT_NE(host->GetBadgeWindow(), nullptr);
        CWnd* badge = CWnd::FromHandle(host->GetBadgeWindow());
        EXPECT_TRUE(badge->IsWindowVisible());
        EXPECT_EQ(ScreenRect(badge).TopLeft(), ScreenRect(window).TopLeft() + heart);
        EXPECT_EQ(0xFFE82048u, uitest::GrabbedPixel(badge, inHeart - heart))
            << std::hex << uitest::GrabbedPixel(badge, inHeart - heart);
        const std::vector<COLORREF> one = DrawnCountBox(badge);
        // The same red as 0xFFE82048 above, written as a COLORREF because the backing pixels come
        // in that form.
        EXPECT_GT(std::count(one.begin(), one.end(), RGB(0xE8, 0x20, 0x48)), 100);
        host->SetBadgeCount(88);
        // Read straight after the count changes, with no messages pumped, so the new number must
        // already be drawn. Only the digits need differ, hence a low limit of 20 out of 576
        // pixels.
        const std::vector<COLORREF> eightyEight = DrawnCountBox(badge);
        int changed = 0;
        for (size_t i = 0; i < one.size(); ++i)
            changed += one[i] != eightyEight[i];
        EXPECT_GT(changed, 20);

        // The badge goes where the host goes, and hides with it.
        window->SetWindowPos(nullptr, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        // The host's new corner (300, 200) plus the badge offset (37, 44) gives (337, 244). The
        // move may take some messages to arrive, so it is waited for, while hiding is checked at
        // once.
        EXPECT_TRUE(uitest::PumpUntil([&] { return ScreenRect(badge).TopLeft() == CPoint(337, 244); }, 5000))
            << ScreenRect(badge).left << "," << ScreenRect(badge).top;
        window->ShowWindow(SW_HIDE);
        EXPECT_FALSE(badge->IsWindowVisible());
        window->ShowWindow(SW_SHOWNOACTIVATE);

        // With no gifts left, neither a click on the host window nor one passed on by the player
        // may reach the parent.
        host->SetBadgeCount(0);
        uitest::Click(window, CPoint(45, 60));
        log.sink->OnPlayerMouse(WM_LBUTTONDOWN, POINT{5, 5});
        EXPECT_TRUE(parent.Of(WM_FREE_GIFT_CLICKED).empty());
        host->SetBadgeCount(3);
        log.sink->OnPlayerMouse(WM_LBUTTONDOWN, POINT{5, 5});
        EXPECT_EQ(1u, parent.Of(WM_FREE_GIFT_CLICKED).size());
        // On the heart, above the movie.
        uitest::Click(badge, CPoint(8, 16));
        // The record was not cleared after the click on the movie, so the count of two means the
        // heart added exactly one.
        EXPECT_EQ(2u, parent.Of(WM_FREE_GIFT_CLICKED).size());
    }
}

} // namespace
