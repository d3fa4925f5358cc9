// The hall after a login against the fake community: the user panel, the
// community's home page, the channel tree with its online counts, a channel
// page, the room search, the empty favourites and the saved channel file.
#include "app_harness.h"

#include "channel_file.h"
#include "dialog_login.h"
#include "global_data.h"
#include "hall_pages.h"
#include "main_frame_dlg.h"
#include "paths.h"
#include "profile.h"
#include "sample_community.h"
#include "textconv.h"
#include "ui_testing.h"
#include "web_site.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using apptest::AppHarness;
using apptest::RunInChild;

namespace {

constexpr int kWaitMs = 20000;

CString Wide(const std::string& text) { return CString(Utf8ToWide(text)); }

// The fake's web host on the hall's address, named in diy.ini, and the
// sample community's room list and online counts on the hall side.
std::unique_ptr<fake::WebSite> StartCommunity(AppHarness& app)
{
    auto web = std::make_unique<fake::WebSite>(app.host(), 0);
    web->SetPages(fake::CommunityPage);
    const std::string base = web->baseUrl();
    const CString diy = Wide(app.programFolder() + "diy.ini");
    const std::pair<const char16_t*, std::string> links[] = {
        {u"PeldraLink", base + "/hall/index.html"},
        {u"RoomSearchLink", base + "/room/temp/search.aspx?key="},
        {u"StoreRoomLink", base + "/search/showstoreroom.htm?key="},
        {u"VisitedRoomLink", base + "/search/showvisitedroom.htm?key="},
        {u"RoomTempLink", base + "/room/temp"}};
    for (const auto& [key, value] : links)
        WritePrivateProfileStringW(u"OTHERS", key, Wide(value), diy);
    app.hall().streams().SetRoomList(fake::SampleRoomList(base, app.hall().address(), 1600));
    fake::AnswerStatusPollWithSampleCounts(app.hall());
    return web;
}

void LogIn(CMainFrameDlg& main)
{
    ASSERT_TRUE(uitest::PumpUntil([&] { return main.GetLoginDialog() && main.GetLoginDialog()->IsWindowVisible(); }, kWaitMs));
    CDialogLogin* dialog = main.GetLoginDialog();
    dialog->GetDlgItem(IDC_LOGIN_NAME)->SetWindowText(u"tester");
    dialog->GetDlgItem(IDC_LOGIN_PASSWORD)->SetWindowText(u"ostrel123");
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LOGIN_BUTTON, BN_CLICKED), 0);
}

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

CString PageText(CMainFrameDlg& main)
{
    CString text;
    bool done = false;
    main.m_hallView.m_view.GetView()->Evaluate(u"document.body ? document.body.innerText : ''",
                                               [&](const std::u16string& value) { text = value, done = true; });
    uitest::PumpUntil([&] { return done; }, kWaitMs);
    return text;
}

} // namespace

TEST(LanmoorHall, ShowsTheUserTheHomePageAndTheChannelTreeAndSavesTheChannels)
{
    EXPECT_TRUE(RunInChild([] {
        AppHarness app;
        ASSERT_TRUE(app.Start());
        auto web = StartCommunity(app);
        app.RunClient({}, [&](CMainFrameDlg& main) {
            LogIn(main);
            ASSERT_TRUE(uitest::PumpUntil([&] { return main.IsWindowVisible() && main.IsZoomed(); }, kWaitMs));
            EXPECT_TRUE(uitest::PumpUntil([&] { return main.m_userInfo.GetLineText(IDC_USER_NAME) == u"tester(20000001)"; },
                                          kWaitMs))
                << WideToUtf8(main.m_userInfo.GetLineText(IDC_USER_NAME).GetString());
            EXPECT_EQ(main.m_userInfo.GetLineText(IDC_USER_DOTMONEY).Find(u"点券："), 0);
            EXPECT_EQ(main.m_userInfo.GetLineText(IDC_USER_BEANS).Find(u"金豆："), 0);
            EXPECT_TRUE(main.m_userInfo.m_dotMoney.IsWindowVisible() && main.m_userInfo.m_beans.IsWindowVisible());
            EXPECT_TRUE(uitest::PumpUntil([&] { return TabText(main) == u"社区首页"; }, kWaitMs))
                << WideToUtf8(TabText(main).GetString());

            CTreeCtrl& tree = main.m_leftView.m_tree;
            HTREEITEM lists = nullptr, hot = nullptr, music = nullptr;
            ASSERT_TRUE(uitest::PumpUntil([&] {
                lists = FindChild(tree, nullptr, u"关注及最近去过的房间");
                hot = FindChild(tree, nullptr, u"热门频道");
                music = FindChild(tree, nullptr, u"音乐频道");
                const ChannelNode* counted = main.m_leftView.m_model.FindById(101);
                return lists && hot && music && counted && counted->hasCount && counted->count == 12;
            }, kWaitMs));
            EXPECT_NE(FindChild(tree, lists, u"关注房间"), nullptr);
            EXPECT_NE(FindChild(tree, lists, u"最近去过的房间"), nullptr);
            EXPECT_NE(FindChild(tree, music, u"流行金曲"), nullptr);

            // A sub-channel opens its page.
            HTREEITEM sub = FindChild(tree, hot, u"新人推荐");
            main.OnTreeItemAction(sub, tree.GetItemData(sub), tree.GetItemText(sub));
            EXPECT_TRUE(uitest::PumpUntil([&] { return main.m_hallView.GetCurrentUrl().Find(u"/hall/channel101.html") > 0; }));

            main.m_leftView.m_search.SetWindowText(u"测试");
            main.m_leftView.Search();
            ASSERT_TRUE(uitest::PumpUntil([&] { return TabText(main) == u"房间搜索"; }, kWaitMs));
            const CString found = PageText(main);
            EXPECT_GE(found.Find(u"测试房间一"), 0) << WideToUtf8(found.GetString());
            EXPECT_GE(found.Find(u"测试房间二"), 0);

            // No favourites: the local page of the program folder.
            HTREEITEM favourites = FindChild(tree, lists, u"关注房间");
            main.OnTreeItemAction(favourites, tree.GetItemData(favourites), tree.GetItemText(favourites));
            EXPECT_TRUE(uitest::PumpUntil([&] { return main.m_hallView.GetCurrentUrl().Find(u"Web/room.htm") >= 0; }))
                << WideToUtf8(main.m_hallView.GetCurrentUrl().GetString());

            if (const char* folder = std::getenv("OSTREL_HALL_SHOT")) {
                main.SendMessage(WM_COMMAND, IDC_MAIN_TITLE_TAB, 0);
                uitest::PumpUntil([&] { return TabText(main) == u"社区首页"; }, kWaitMs);
                uitest::PumpUntil([] { return false; }, 1500);
                EXPECT_TRUE(uitest::SaveScreenGrab(&main, std::string(folder) + "hall.png"));
            }
            main.SendMessage(WM_COMMAND, ID_MAIN_QUIT, 0);
        });
        const std::vector<HallChannelRecord> saved = LoadChannelFile(Wide(app.programFolder() + "Profile/ChnlInfo.dat"));
        EXPECT_EQ(saved.size(), fake::SampleChannels().size());
    }));
}
