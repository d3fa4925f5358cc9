// The hall after a login against the fake community: the user panel, the
// community's home page, the channel tree with its online counts, a channel
// page, the room search, the empty favourites and the saved channel file.
#include "app_harness.h"
#include "page_text.h"
#include "sample_world.h"

#include "channel_file.h"
#include "cmenu.h"
#include "dialog_login.h"
#include "fake_timers.h"
#include "fake_web_view.h"
#include "global_data.h"
#include "hall_pages.h"
#include "latency_indicator.h"
#include "main_frame_dlg.h"
#include "paths.h"
#include "profile.h"
#include "sample_community.h"
#include "skin_manager.h"
#include "text_utils.h"
#include "textconv.h"
#include "next_modal.h"
#include "ui_testing.h"
#include "wnd_user_info.h"
#include "web_site.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <filesystem>

using apptest::AppHarness;
using apptest::RunInChild;
using apptest::StartCommunity;

namespace {

// The first command is silenced in the test with the silent hall, the second counted to tell how
// often the client logged in.
constexpr int32_t kClientLoginCommand = 8192, kAccountLogin = 8193;

CString Wide(const std::string& text) { return CString(Utf8ToWide(text)); }

// Fills in the start's login dialog and presses its button without waiting for the answer, so
// callers wait for the hall themselves. A failed ASSERT leaves only this helper, not the scenario
// that called it.
void LogIn(CMainFrameDlg& main)
{
    ASSERT_TRUE(apptest::PumpUntil([&] { return main.GetLoginDialog() && main.GetLoginDialog()->IsWindowVisible(); }));
    CDialogLogin* dialog = main.GetLoginDialog();
    dialog->GetDlgItem(IDC_LOGIN_NAME)->SetWindowText(u"tester");
    dialog->GetDlgItem(IDC_LOGIN_PASSWORD)->SetWindowText(u"ostrel123");
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LOGIN_BUTTON, BN_CLICKED), 0);
}

// Looks at the direct children only, or at the top level for a null parent, and gives the first
// match or null. The text has to begin with the prefix, so an item whose text goes on after the
// name, as with a count, is found too.
HTREEITEM FindChild(CTreeCtrl& tree, HTREEITEM parent, const CString& prefix)
{
    for (HTREEITEM item = parent ? tree.GetChildItem(parent) : tree.GetRootItem(); item;
         item = tree.GetNextSiblingItem(item))
        if (tree.GetItemText(item).Find(prefix) == 0)
            return item;
    return nullptr;
}

CString TabText(CMainFrameDlg& main)
{
    CString text;
    main.m_titleTab.GetWindowText(text);
    return text;
}

CString PageText(CHtmlCtrl& view) { return apptest::PageText(view.GetView()); }

// Stops at the first zero, or after units characters when the field is full and has none: a
// 32-unit name holding "ab" and zeros gives "ab".
std::string Narrow(const WCHAR* text, size_t units)
{
    return WideToUtf8(std::u16string(text, std::find(text, text + units, u'\0')));
}

// The file holds {count, 336} and the fake's channels as the hall sent them.
void ExpectTheSampleChannelFile(const std::string& bytes, const std::string& webBase)
{
    const auto& channels = fake::SampleChannels();
    ASSERT_GE(bytes.size(), 8u);
    int32_t header[2] = {};
    // memcpy, since the bytes of a string need not be aligned for an int32_t or a record.
    std::memcpy(header, bytes.data(), sizeof header);
    EXPECT_EQ(header[0], static_cast<int32_t>(channels.size()));
    EXPECT_EQ(header[1], 336);
    // The exact size also rules out trailing bytes: with 336-byte records, three channels take 8 +
    // 3 * 336 = 1016 bytes.
    ASSERT_EQ(bytes.size(), 8 + channels.size() * sizeof(HallChannelRecord));
    for (size_t i = 0; i < channels.size(); ++i) {
        HallChannelRecord r{};
        std::memcpy(&r, bytes.data() + 8 + i * sizeof r, sizeof r);
        const fake::SampleChannel& c = channels[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(r.channelId, c.id);
        EXPECT_EQ(Narrow(r.name, 32), c.name);
        EXPECT_EQ(r.tag74, 0);
        EXPECT_EQ(r.tag75, c.level);
        EXPECT_EQ(r.tag76, 3);
        EXPECT_EQ(r.tag77, c.parent);
        EXPECT_EQ(Narrow(r.text, 128), fake::SampleChannelPage(webBase, c.id));
        EXPECT_EQ(r.tag79, 0);
    }
}

// The sample channels as a saved file of an earlier run would hold them.
std::string SampleChannelFile()
{
    const auto& channels = fake::SampleChannels();
    // Zero-filled at full size first, so each record can be copied straight to its place: record 2
    // goes to 8 + 2 * sizeof r.
    std::string bytes(8 + channels.size() * sizeof(HallChannelRecord), '\0');
    const int32_t header[2] = {static_cast<int32_t>(channels.size()), 336};
    std::memcpy(bytes.data(), header, sizeof header);
    for (size_t i = 0; i < channels.size(); ++i) {
        // Starts as all zeros, which ends the name and leaves text empty, so these saved channels
        // carry no page address.
        HallChannelRecord r{};
        r.channelId = channels[i].id;
        const std::u16string name = Utf8ToWide(channels[i].name);
        // The copy has no bound of its own: a sample name has to fit in the 32 units with room for
        // the closing zero.
        std::copy(name.begin(), name.end(), r.name);
        r.tag75 = static_cast<BYTE>(channels[i].level);
        r.tag76 = 3;
        r.tag77 = channels[i].parent;
        std::memcpy(bytes.data() + 8 + i * sizeof r, &r, sizeof r);
    }
    return bytes;
}

// The open room window as the main window's relays see it: what it was asked.
class RoomWindowDouble : public IRoomRelayTarget {
public:
    LONG present = 0; // the one user in the room
    // User commands and invitations share this list, in the order of arrival; the LONG passed with
    // them is not kept.
    std::vector<std::pair<int, RelayCommand>> commands;
    std::vector<CString> texts;

    // Only present is known; for it the record is cleared first, so that the fields not set here
    // read as zero.
    bool GetUser(LONG id, RoomUserRecord& record) override
    {
        if (id != present)
            return false;
        record = {};
        record.userId = id;
        WideCopy(record.name, 32, u"小明");
        return true;
    }
    void SelectChatTarget(const CString&, LONG) override {}
    void RefreshUserList(LONG) override {}
    void ShowUserMenu(const RoomUserRecord&) override {}
    void SendUserCommand(int kind, LONG, const RelayCommand& c) override { commands.push_back({kind, c}); }
    void SendInviteCommand(int kind, LONG, const RelayCommand& c) override { commands.push_back({kind, c}); }
    void ShowSystemText(const CString& t) override { texts.push_back(t); }
    void ShowSystemMessage(const CString& t) override { texts.push_back(t); }
    bool IsAllowed(LONG) override { return false; }
    void AddAllowed(LONG) override {}
    void RemoveAllowed(LONG) override {}
    void SendToChatInput(LONG) override {}
    bool NeedsWatchRequest(LONG) override { return false; }
    void Watch(LONG) override {}
    void OnFansMicLeft(int, const RoomUserRecord&) override {}
    void BlockAutoReply(LONG) override {}
    // The prefix tells a horn text from the system texts in the same list.
    void ShowHornDialogText(const CString& t) override { texts.push_back(u"horn:" + t); }
};

} // namespace

// One login carries the whole walk, since the steps work on the same running hall. Pages and
// counts arrive while messages are pumped, hence the waits; a plain check after a wait reads what
// that wait made sure of.
TEST(LanmoorHall, ShowsTheUserTheHomePageAndTheChannelTreeAndSavesTheChannels)
{
    EXPECT_TRUE(RunInChild([] {
        AppHarness app;
        ASSERT_TRUE(app.Start());
        // Needs the started harness. It is declared after app and so goes away before it, and
        // stays up until the file check at the end has used its address.
        auto web = StartCommunity(app);
        app.RunClient({}, [&](CMainFrameDlg& main) {
            LogIn(main);
            ASSERT_TRUE(apptest::PumpUntil([&] { return main.IsWindowVisible() && main.IsZoomed(); }));
            EXPECT_TRUE(apptest::PumpUntil([&] { return main.m_userInfo.GetLineText(IDC_USER_NAME) == u"tester(20000001)"; }))
                << WideToUtf8(main.m_userInfo.GetLineText(IDC_USER_NAME).GetString());
            EXPECT_EQ(main.m_userInfo.GetLineText(IDC_USER_DOTMONEY).Find(u"点券："), 0);
            EXPECT_EQ(main.m_userInfo.GetLineText(IDC_USER_BEANS).Find(u"金豆："), 0);
            EXPECT_TRUE(main.m_userInfo.m_dotMoney.IsWindowVisible() && main.m_userInfo.m_beans.IsWindowVisible());
            EXPECT_TRUE(apptest::PumpUntil([&] { return TabText(main) == u"社区首页"; }))
                << WideToUtf8(TabText(main).GetString());

            // The banner strip at the top, centred where the room allows but
            // never over the settings link, shows the community's banner page
            // on its own background colour.
            CRect client, banner, link;
            // Gives up the maximised size for a fixed one, so the banner's place does not depend
            // on the screen.
            main.MoveWindow(0, 0, 1021, 736);
            main.GetClientRect(&client);
            main.m_banner.GetWindowRect(&banner);
            main.ScreenToClient(&banner);
            main.GetDlgItem(IDC_MAIN_SETTINGS_LINK)->GetWindowRect(&link);
            main.ScreenToClient(&link);
            EXPECT_TRUE(main.m_banner.IsWindowVisible());
            EXPECT_EQ(banner.top, 6);
            EXPECT_EQ(banner.Height(), 45);
            EXPECT_TRUE(banner.Width() >= 215 && banner.Width() <= 430) << banner.Width();
            EXPECT_LE(banner.right, link.left) << "the banner covers 个人设置";
            EXPECT_TRUE(apptest::PumpUntil([&] { return PageText(main.m_banner).Find(u"精彩直播每一天") >= 0; }))
                << WideToUtf8(main.m_banner.m_strUrl.GetString());
            const CString bannerLink = main.m_banner.m_strUrl;
            EXPECT_GE(bannerLink.Find(u"/ad/banner.aspx?parterid="), 0);
            const CString colour = u"&bgcolor=" + ColorToHex(0x3DADF5);
            EXPECT_EQ(bannerLink.Right(colour.GetLength()), colour) << WideToUtf8(bannerLink.GetString());

            // The advert pane stands in the hall view's place, hidden while
            // the hall view shows, and holds the Ad2 strip on the theme colour.
            CRect hall, ad;
            // A hidden window still has a rectangle and a page, so the pane can be checked without
            // being shown.
            main.m_hallView.GetWindowRect(&hall);
            main.m_adPane.GetWindowRect(&ad);
            EXPECT_EQ(ad, hall);
            EXPECT_FALSE(main.m_adPane.IsWindowVisible());
            EXPECT_TRUE(apptest::PumpUntil([&] { return PageText(main.m_adPane).Find(u"新人注册送金豆") >= 0; }))
                << WideToUtf8(main.m_adPane.m_strUrl.GetString());
            const CString adLink = main.m_adPane.m_strUrl;
            EXPECT_EQ(adLink.Find(Wide(web->baseUrl() + "/ad/hall.aspx?parterid=")), 0) << WideToUtf8(adLink.GetString());
            const CString theme = u"&bgcolor=" + ColorToHex(g_SkinManager.ThemeColor);
            EXPECT_EQ(adLink.Right(theme.GetLength()), theme) << WideToUtf8(adLink.GetString());

            CTreeCtrl& tree = main.m_leftView.m_tree;
            HTREEITEM lists = nullptr, hot = nullptr, music = nullptr;
            // The items are looked up again on each pass, so the handles used below come from the
            // pass in which the whole tree and the count of channel 101 were there. hasCount tells
            // a count that has come from a default value.
            ASSERT_TRUE(apptest::PumpUntil([&] {
                lists = FindChild(tree, nullptr, u"关注及最近去过的房间");
                hot = FindChild(tree, nullptr, u"热门频道");
                music = FindChild(tree, nullptr, u"音乐频道");
                const ChannelNode* counted = main.m_leftView.m_model.FindById(101);
                return lists && hot && music && counted && counted->hasCount && counted->count == 12;
            }));
            EXPECT_NE(FindChild(tree, lists, u"关注房间"), nullptr);
            EXPECT_NE(FindChild(tree, lists, u"最近去过的房间"), nullptr);
            EXPECT_NE(FindChild(tree, music, u"流行金曲"), nullptr);

            // The latency strip's tip names the line and the last round trip,
            // and goes once the pointer leaves the strip.
            const CRect strip = main.LatencyStripRect();
            ASSERT_FALSE(strip.IsRectEmpty());
            uitest::MouseMove(&main, strip.CenterPoint());
            CString tip;
            main.GetLatencyTip().GetText(tip, &main, 1);
            // The expected text is made from the window's own values, so the test does not depend
            // on how long a round trip took.
            EXPECT_EQ(tip, LatencyTip(static_cast<int>(main.GetLastRoundTrip()), main.GetAreaInUse()));
            EXPECT_TRUE(main.GetLatencyTip().IsActive());
            // 60 pixels left of the strip is outside it; the tool is then removed, not merely
            // hidden, hence the count of 0.
            uitest::MouseMove(&main, CPoint(strip.left - 60, strip.top));
            EXPECT_EQ(main.GetLatencyTip().GetToolCount(), 0);
            EXPECT_FALSE(main.GetLatencyTip().IsActive());

            // A page's script calls reach the room window with the logged-in
            // account as the sender; without a room window nothing happens.
            RoomWindowDouble room;
            // The double has to know this user, as the text shown in the room takes the name from
            // GetUser.
            room.present = 30000002;
            // Sent with no target set: it only has to pass without one. The same message after
            // SetRoomRelayTarget gives the single command expected below.
            main.SendMessage(WM_USER + 5002, 30000002, 0);
            main.SetRoomRelayTarget(&room);
            main.SendMessage(WM_USER + 5002, 30000002, 0);
            const char16_t horn[] = u"喇叭";
            // SendMessage returns only after the message has been handled, so a pointer to the
            // local array is enough.
            main.SendMessage(WM_USER + 5007, 0, reinterpret_cast<LPARAM>(horn));
            // Taken back before room goes out of scope, as the window would otherwise keep a
            // pointer to it.
            main.SetRoomRelayTarget(nullptr);
            ASSERT_EQ(room.commands.size(), 1u);
            EXPECT_EQ(room.commands[0].first, 268);
            // 20000001 is the user id of the harness's tester account, so the sender comes from
            // the login and not from the message, which carries 30000002.
            EXPECT_EQ(room.commands[0].second, (RelayCommand{20000001, 0, 0}));
            ASSERT_EQ(room.texts.size(), 2u);
            EXPECT_EQ(room.texts[0], u"您已经申请观看小明(30000002)的私麦，请等待对方回应");
            EXPECT_EQ(room.texts[1], u"horn:喇叭");

            // A sub-channel opens its page.
            HTREEITEM sub = FindChild(tree, hot, u"新人推荐");
            main.OnTreeItemAction(sub, tree.GetItemData(sub), tree.GetItemText(sub));
            EXPECT_TRUE(apptest::PumpUntil([&] { return main.m_hallView.GetCurrentUrl().Find(u"/hall/channel101.html") > 0; }));

            main.m_leftView.m_search.SetWindowText(u"测试");
            main.m_leftView.Search();
            // The tab's title shows that the result page is there, so its text can be read once
            // without another wait.
            ASSERT_TRUE(apptest::PumpUntil([&] { return TabText(main) == u"房间搜索"; }));
            const CString found = PageText(main.m_hallView.m_view);
            EXPECT_GE(found.Find(u"测试房间一"), 0) << WideToUtf8(found.GetString());
            EXPECT_GE(found.Find(u"测试房间二"), 0);

            // No favourites: the local page of the program folder.
            HTREEITEM favourites = FindChild(tree, lists, u"关注房间");
            main.OnTreeItemAction(favourites, tree.GetItemData(favourites), tree.GetItemText(favourites));
            EXPECT_TRUE(apptest::PumpUntil([&] { return main.m_hallView.GetCurrentUrl().Find(u"Web/room.htm") >= 0; }))
                << WideToUtf8(main.m_hallView.GetCurrentUrl().GetString());

            main.SendMessage(WM_COMMAND, ID_MAIN_QUIT, 0);
        });
        // Read only after RunClient has returned, so a file written while the client shuts down
        // counts too.
        ExpectTheSampleChannelFile(app.ReadFile("Profile/ChnlInfo.dat"), web->baseUrl());
    }));
}

// The picture of the hall as a user first sees it, under a real X server
// (the Xvfb run names the folder): the maximised window with the home page
// and the counted tree.
TEST(LanmoorHall, PictureAfterLogin)
{
    const char* folder = std::getenv("OSTREL_HALL_SHOT");
    // An ordinary run has no folder set and skips the picture. The value has to end in a slash, as
    // hall.png is appended to it directly.
    if (!folder)
        GTEST_SKIP() << "OSTREL_HALL_SHOT names the picture folder";
    EXPECT_TRUE(RunInChild([folder] {
        AppHarness app;
        ASSERT_TRUE(app.Start());
        auto web = StartCommunity(app);
        app.RunClient({}, [&](CMainFrameDlg& main) {
            LogIn(main);
            ASSERT_TRUE(apptest::PumpUntil([&] { return main.IsWindowVisible() && main.IsZoomed(); }));
            // Xvfb runs no window manager to give a maximised window the
            // work area: do what one would.
            RECT area{};
            SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
            main.MoveWindow(area.left, area.top, area.right - area.left, area.bottom - area.top);
            ASSERT_TRUE(apptest::PumpUntil([&] {
                const ChannelNode* counted = main.m_leftView.m_model.FindById(101);
                return TabText(main) == u"社区首页" && counted && counted->hasCount;
            }));
            // The banner's orange on the screen: the page has been drawn.
            CRect page;
            main.m_hallView.m_view.GetWindowRect(&page);
            main.ScreenToClient(&page);
            const CPoint banner(page.left + 40, page.top + 80);
            // Red above 0xC0 with blue below 0x80 leaves out both a white and a black surface, so
            // an undrawn page does not pass.
            EXPECT_TRUE(apptest::PumpUntil([&] {
                const COLORREF c = uitest::ScreenPixel(&main, banner);
                return c != CLR_INVALID && GetRValue(c) > 0xC0 && GetBValue(c) < 0x80;
            }));
            // The banner strip's page drawn on its own background (the
            // empty view is white).
            CRect strip;
            main.m_banner.GetWindowRect(&strip);
            main.ScreenToClient(&strip);
            // CLR_INVALID is 0xFFFFFFFF and so differs from white, 0x00FFFFFF; without its own
            // test an unreadable pixel would pass as drawn.
            EXPECT_TRUE(apptest::PumpUntil([&] {
                const COLORREF c = uitest::ScreenPixel(&main, CPoint(strip.left + 4, strip.top + 4));
                return c != CLR_INVALID && c != RGB(0xFF, 0xFF, 0xFF);
            }));
            EXPECT_TRUE(uitest::SaveScreenGrab(&main, std::string(folder) + "hall.png"));
            main.SendMessage(WM_COMMAND, ID_MAIN_QUIT, 0);
        });
    }));
}

// Before the hall answers (here it never does), the tree shows the channels
// of the last run's file.
TEST(LanmoorHall, StartAgainstASilentHallShowsTheSavedChannels)
{
    EXPECT_TRUE(RunInChild([] {
        AppHarness app;
        ASSERT_TRUE(app.Start());
        // Silenced with and without the last flag, in the way the login counts elsewhere add up
        // both; with one left out, the hall could still answer.
        app.hall().SetBehaviour(kClientLoginCommand, fake::Behaviour::Silent);
        app.hall().SetBehaviour(kClientLoginCommand, fake::Behaviour::Silent, true);
        std::filesystem::create_directories(app.programFolder() + "Profile");
        // Written before the client starts. The temporary stream closes at the end of the
        // statement, so the file is complete by then.
        std::ofstream(app.programFolder() + "Profile/ChnlInfo.dat", std::ios::binary) << SampleChannelFile();
        app.RunClient({}, [&](CMainFrameDlg& main) {
            CTreeCtrl& tree = main.m_leftView.m_tree;
            ASSERT_TRUE(apptest::PumpUntil([&] { return FindChild(tree, nullptr, u"音乐频道") != nullptr; }));
            // Channels of level 1 are looked for at the top, those of level 2 under the item of
            // their parent, so a channel in the wrong place fails even if it is listed.
            for (const fake::SampleChannel& c : fake::SampleChannels()) {
                if (c.level != 1)
                    continue;
                HTREEITEM top = FindChild(tree, nullptr, Wide(c.name));
                ASSERT_NE(top, nullptr) << c.name;
                for (const fake::SampleChannel& sub : fake::SampleChannels())
                    if (sub.level == 2 && sub.parent == c.id)
                        EXPECT_NE(FindChild(tree, top, Wide(sub.name)), nullptr) << sub.name;
            }
            EXPECT_NE(FindChild(tree, nullptr, u"关注及最近去过的房间"), nullptr);
            EXPECT_FALSE(main.IsWindowVisible()) << "the hall has not let anyone in";
            main.SendMessage(WM_COMMAND, ID_MAIN_QUIT, 0);
        });
    }));
}

// "换号登录" of the user menu: the modal login dialog, whose login ends it
// and leaves the hall showing the account.
TEST(LanmoorHall, SwitchingAccountsLogsInThroughTheModalDialog)
{
    EXPECT_TRUE(RunInChild([] {
        AppHarness app;
        ASSERT_TRUE(app.Start());
        auto web = StartCommunity(app);
        app.RunClient({}, [&](CMainFrameDlg& main) {
            LogIn(main);
            ASSERT_TRUE(apptest::PumpUntil([&] { return main.m_userInfo.GetLineText(IDC_USER_NAME) == u"tester(20000001)"; }));
            // The name link opens the user menu half a second after the last
            // click on it.
            int menus = 0;
            bool switchOffered = false;
            // Takes the place of the menu on the screen, which would wait for a choice; 0 means
            // that nothing was chosen. GetMenuState gives -1 for a command the menu lacks.
            SetPopupMenuRunner([&](HMENU menu, POINT) -> UINT {
                ++menus;
                switchOffered = GetMenuState(menu, ID_USER_SWITCH, MF_BYCOMMAND) != static_cast<UINT>(-1);
                return 0;
            });
            {
                // Time moves only through Advance. The second click comes at 300 ms, so a delay
                // not restarted would end at 500, inside the 499 ms step; the restarted one ends
                // at 800, which the 1 ms step reaches. The last 1000 ms show that it does not
                // repeat.
                uitest::FakeTimers timers;
                CStateBar& link = main.m_userInfo.m_nameLink;
                CRect area;
                link.GetClientRect(&area);
                uitest::Click(&link, area.CenterPoint());
                uitest::Pump();
                timers.Advance(300);
                uitest::Click(&link, area.CenterPoint());
                uitest::Pump();
                timers.Advance(499);
                EXPECT_EQ(menus, 0) << "the second click starts the delay again";
                timers.Advance(1);
                EXPECT_EQ(menus, 1);
                EXPECT_TRUE(switchOffered);
                timers.Advance(1000);
                EXPECT_EQ(menus, 1);
            }
            // The runner refers to menus and switchOffered, which end with this scenario.
            SetPopupMenuRunner({});

            // The first login has been counted already, so the switch is measured against this
            // number.
            const size_t loginsBefore = app.hall().CountOf(kAccountLogin) + app.hall().CountOf(kAccountLogin, true);
            // Set up before the command below, which does not return while the dialog is open.
            uitest::NextModal<CDialogLogin> next([&](CDialogLogin& dialog) {
                EXPECT_NE(&dialog, main.GetLoginDialog()) << "a dialog of its own, not the start's";
                dialog.GetDlgItem(IDC_LOGIN_NAME)->SetWindowText(u"tester");
                dialog.GetDlgItem(IDC_LOGIN_PASSWORD)->SetWindowText(u"ostrel123");
                dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LOGIN_BUTTON, BN_CLICKED), 0);
            });
            // Returns once the dialog has ended.
            main.m_userInfo.SendMessage(WM_COMMAND, ID_USER_SWITCH, 0);
            EXPECT_TRUE(next.Ran());
            // The account is the same as before, so the name alone cannot show that a login took
            // place; the count can.
            EXPECT_GT(app.hall().CountOf(kAccountLogin) + app.hall().CountOf(kAccountLogin, true), loginsBefore);
            EXPECT_TRUE(apptest::PumpUntil([&] {
                return main.IsWindowVisible() && main.m_userInfo.GetLineText(IDC_USER_NAME) == u"tester(20000001)";
            }));
            main.SendMessage(WM_COMMAND, ID_MAIN_QUIT, 0);
        });
    }));
}

// "自动登录" saved by one start: the next logs the account in by itself.
TEST(LanmoorHall, WithAutomaticLoginSavedTheNextStartLogsInByItself)
{
    // Made outside the child processes so both starts share one set of folders. Each child works
    // on a copy of the harness and leaves by _exit, which skips the harness's destructor; what the
    // first client saved on disk is there for the second, while its memory is gone.
    AppHarness app;
    EXPECT_TRUE(RunInChild([&] {
        FakeWebEngine engine;
        ASSERT_TRUE(app.Start());
        app.RunClient({}, [&](CMainFrameDlg& main) {
            ASSERT_TRUE(apptest::PumpUntil([&] { return main.GetLoginDialog() && main.GetLoginDialog()->IsWindowVisible(); }));
            main.GetLoginDialog()->CheckDlgButton(IDC_LOGIN_AUTOSAVE, BST_CHECKED);
            main.GetLoginDialog()->CheckDlgButton(IDC_LOGIN_AUTOLOGIN, BST_CHECKED);
            LogIn(main);
            ASSERT_TRUE(apptest::PumpUntil([&] { return main.m_userInfo.GetLineText(IDC_USER_NAME) == u"tester(20000001)"; }));
            main.SendMessage(WM_COMMAND, ID_MAIN_QUIT, 0);
        });
    }));
    EXPECT_TRUE(RunInChild([&] {
        FakeWebEngine engine;
        // The hall of the first child ended with it; this child starts a new one, with its counts
        // at zero.
        ASSERT_TRUE(app.Start());
        app.RunClient({}, [&](CMainFrameDlg& main) {
            EXPECT_TRUE(apptest::PumpUntil([&] {
                return main.IsWindowVisible() && main.m_userInfo.GetLineText(IDC_USER_NAME) == u"tester(20000001)";
            })) << WideToUtf8(main.m_userInfo.GetLineText(IDC_USER_NAME).GetString());
            EXPECT_EQ(main.GetLoginDialog(), nullptr);
            // Exactly one login, over both values of the flag: the client did not try again after
            // it was let in.
            EXPECT_EQ(app.hall().CountOf(kAccountLogin) + app.hall().CountOf(kAccountLogin, true), 1u);
            main.SendMessage(WM_COMMAND, ID_MAIN_QUIT, 0);
        });
    }));
}

// A guest enters the hall from the start's dialog; the safe box, like the
// panel's other account commands, asks a guest to log in first, in a modal
// login dialog without the guest entry, which its close ends.
TEST(LanmoorHall, AGuestAskingForTheSafeBoxGetsTheLoginDialog)
{
    EXPECT_TRUE(RunInChild([] {
        FakeWebEngine engine;
        AppHarness app;
        ASSERT_TRUE(app.Start());
        app.RunClient({}, [&](CMainFrameDlg& main) {
            CDialogLogin* start = nullptr;
            // Waits for the guest button as well as the dialog, since the click is sent only where
            // a user could press it.
            ASSERT_TRUE(apptest::PumpUntil([&] {
                start = main.GetLoginDialog();
                return start && start->IsWindowVisible() && start->GetDlgItem(IDC_LOGIN_GUEST)->IsWindowVisible();
            }));
            start->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LOGIN_GUEST, BN_CLICKED), 0);
            // GetLoginDialog is null once this holds, so start is not used after it.
            ASSERT_TRUE(apptest::PumpUntil([&] { return main.IsWindowVisible() && !main.GetLoginDialog(); }));
            EXPECT_EQ(main.m_userInfo.GetLineText(IDC_USER_NAME).Find(u"游客("), 0)
                << WideToUtf8(main.m_userInfo.GetLineText(IDC_USER_NAME).GetString());

            // Starts as true, so the check fails as well if the dialog never comes.
            bool guestEntryShown = true;
            uitest::NextModal<CDialogLogin> next([&](CDialogLogin& dialog) {
                guestEntryShown = dialog.GetDlgItem(IDC_LOGIN_GUEST)->IsWindowVisible() != FALSE;
                dialog.SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
            });
            // Returns once the dialog has ended.
            main.m_userInfo.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_USER_SAFE_BOX, BN_CLICKED),
                                        reinterpret_cast<LPARAM>(main.m_userInfo.m_safeBox.m_hWnd));
            EXPECT_TRUE(next.Ran());
            EXPECT_FALSE(guestEntryShown);
            // Closing the dialog only gives up the login; the guest stays in the hall.
            EXPECT_TRUE(main.IsWindowVisible());
            main.SendMessage(WM_COMMAND, ID_MAIN_QUIT, 0);
        });
    }));
}
