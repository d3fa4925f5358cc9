/*
 * Runs the hall's web popups against a fake web engine, fake timers and an owner window that
 * records private messages. The fixture points the branding links at local addresses and fixes the
 * clock, so page addresses and signs can be predicted. A table then drives the ordinary popups
 * through one shared scenario: create the window, read the first navigation, and swap the loading
 * view for the page by timer or by completion. The remaining tests cover what differs between
 * popups, such as room ids, lookup of open popups, closing and self-deletion. A popup's page view
 * can be inspected only after Create.
 */
#include "cstring_print.h"
#include "dialog_black_list.h"
#include "dialog_change_bean.h"
#include "dialog_change_name.h"
#include "dialog_icon_explain.h"
#include "dialog_mgr_modify.h"
#include "dialog_other_login.h"
#include "dialog_reg.h"
#include "dialog_room_full.h"
#include "dialog_set_manager.h"
#include "dialog_show_update.h"
#include "dialog_store_money.h"
#include "fake_timers.h"
#include "fake_web_view.h"
#include "global_data.h"
#include "recording_wnd.h"
#include "textconv.h"
#include "ui_testing.h"
#include "web_popup_pages.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The cast is unchecked, so it holds only for views made by the fake engine. A null view stays
// null, which is why callers assert the result before using it.
FakeWebView* Fake(CHtmlCtrl& view) { return static_cast<FakeWebView*>(view.GetView()); }

// Looks at the window's own style bit, so the answer does not depend on whether its parents are
// visible.
bool Shown(CWnd& window) { return (window.GetStyle() & WS_VISIBLE) != 0; }

// Searching backwards from position 0 can match only at the very start, which makes this a prefix
// test. An empty head matches any text.
bool StartsWith(const std::u16string& text, const CString& head) { return text.rfind(head.str(), 0) == 0; }

// A window that records what it is sent and posted.
class Owner : public uitest::RecordingWnd {
public:
    Owner() : uitest::RecordingWnd(CRect(0, 0, 400, 300)) {}
    std::vector<UINT> got;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The range runs from WM_USER up to but not including WM_APP. This keeps ordinary window
        // traffic out of the list, so tests can compare it exactly. The message is passed on to
        // the base either way.
        if (message >= WM_USER && message < WM_APP)
            got.push_back(message);
        return uitest::RecordingWnd::WindowProc(message, wParam, lParam);
    }
};

class RoomWindow : public Owner, public IRoomIdSource {
public:
    LONG GetCurrentRoomId() override { return 88001; }
};

// Replaces the process-wide branding links and clock for one test and puts them back afterwards.
class WebPopupsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Copies only the CBrandingSettings part of the global object; its other members are
        // neither saved nor restored.
        m_saved = g_GlobalData;
        CBrandingSettings& b = g_GlobalData;
        b.MinRegisterLink = u"http://127.0.0.1:8080/reg.htm";
        b.ChangeNameLink = u"http://127.0.0.1:8080/name.aspx";
        b.StoreMoneyLink = u"http://127.0.0.1:8080/box.aspx";
        b.GlodenBeanChange = u"http://127.0.0.1:8080/bean.aspx";
        b.ROOMBLACKLIST = u"http://127.0.0.1:8080/black.aspx";
        b.SetMgrLink = u"http://127.0.0.1:8080/mgr.aspx";
        b.RoomModifyLink = u"http://127.0.0.1:8080/roomimage.aspx";
        b.UpdateChangeLink = u"http://127.0.0.1:8080/notes.html";
        b.ROOMFULL = u"http://127.0.0.1:8080/full.html";
        b.IconExplainLink = u"http://127.0.0.1:8080/icons.html";
        // This must be the same instant that Cases() signs with, otherwise the expected
        // registration address would not match.
        g_GlobalData.SetClock([] { return 1797480000LL; });
    }
    void TearDown() override
    {
        // The cast makes the assignment touch only the base part, matching what SetUp saved.
        static_cast<CBrandingSettings&>(g_GlobalData) = m_saved;
        g_GlobalData.SetClock({});
    }

    // Members are destroyed in reverse order, so the owner window goes before the timers and the
    // engine. Popups are locals of the test bodies and are gone before any of them.
    FakeWebEngine engine;
    uitest::FakeTimers timers;
    Owner owner;

private:
    CBrandingSettings m_saved;
};

// One row of the shared scenario. The factory is a function because the scenario builds the popup
// twice, once for the timer path and once for the completion path.
struct PopupCase {
    const char* name;
    std::function<CDialogWebPopup*(CWnd* parent)> make;
    UINT templateId;
    CString address;  // the page address, before any sign
    // When true, only the start of the address is compared, because a sign follows it. The
    // registration row says false since its expected address already contains the whole sign.
    bool signed_;
    const char16_t* loadingPage; // null: a single view
    UINT timerMs;
    // Tells whether the timer is still running after the page completed first. It differs between
    // popups: the 3000 ms rows keep it, the others stop it.
    bool completeKeepsTimer;
};

std::vector<PopupCase> Cases()
{
    // Built from the same machine id, partner id and fixed time as the popup's own sign, so the
    // full registration address can be compared for equality.
    const CString sign = RegisterSign(MakeRegisterRecord(static_cast<int>(g_GlobalData.MachineId),
                                                         g_GlobalData.GetPartnerId(), 1797480000));
    const CString withHeight = u"Web\\loading.html?h=100";
    return {
        {"registration", [](CWnd* p) { return new CDialogReg(p); }, IDD_REG,
         CString(FormatText(u"http://127.0.0.1:8080/reg.htm?parterid=%d&parterid1=%d&clientid=%d&sign=",
                            g_GlobalData.InstallId, g_GlobalData.GetPartnerId(),
                            static_cast<int>(g_GlobalData.MachineId))) + sign,
         false, u"Web\\loading.html?h=100", 2000, false},
        {"profile", [](CWnd* p) { return new CDialogChangeName(p, 0); }, IDD_CHANGE_NAME,
         u"http://127.0.0.1:8080/name.aspx", true, u"Web\\loading.html?h=100", 5000, false},
        {"password", [](CWnd* p) { return new CDialogChangeName(p, 1); }, IDD_CHANGE_NAME,
         u"http://127.0.0.1:8080/name.aspx?t=1", true, u"Web\\loading.html?h=100", 5000, false},
        {"safe box", [](CWnd* p) { return new CDialogStoreMoney(p); }, IDD_STORE_MONEY,
         u"http://127.0.0.1:8080/box.aspx", true, u"Web\\loading.html?h=100", 2000, false},
        {"beans", [](CWnd* p) { return new CDialogChangeBean(p); }, IDD_CHANGE_BEAN,
         u"http://127.0.0.1:8080/bean.aspx", true, u"Web\\loading.html?h=100", 2000, false},
        {"black list", [](CWnd* p) { return new CDialogBlackList(p, 88001, 1001); }, IDD_BLACK_LIST,
         u"http://127.0.0.1:8080/black.aspx?roomid=88001&uid=1001", true, u"Web\\loading.html?h=100", 3000, true},
        {"managers", [](CWnd* p) { return new CDialogSetManager(p, 88001, 1001); }, IDD_SET_MANAGER,
         u"http://127.0.0.1:8080/mgr.aspx?roomid=88001&uid=1001", true, u"Web\\loading.html?h=100", 3000, true},
        {"update notes", [](CWnd* p) { return new CDialogShowUpdate(p); }, IDD_SHOW_UPDATE,
         u"http://127.0.0.1:8080/notes.html", true, u"Web\\loading.html?h=100", 3000, true},
        {"room full", [](CWnd* p) { return new CDialogRoomFull(p); }, IDD_ROOM_FULL, u"http://127.0.0.1:8080/full.html",
         true, nullptr, 0, false},
        {"badges", [](CWnd* p) { return new CDialogIconExplain(p); }, IDD_ICON_EXPLAIN,
         u"http://127.0.0.1:8080/icons.html", false, u"Web\\loading.html", 5000, false},
    };
}

} // namespace

TEST_F(WebPopupsTest, EachPopupLoadsItsPageBehindTheLoadingPage)
{
    // The table is built here, in the test body, because it reads global settings and must run
    // after SetUp.
    for (const PopupCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CDialogWebPopup> popup(c.make(&owner));
        ASSERT_TRUE(popup->Create(c.templateId, &owner));
        FakeWebView* page = Fake(popup->PageView());
        ASSERT_TRUE(page);
        ASSERT_EQ(page->navigations.size(), 1u);
        if (c.signed_)
            EXPECT_TRUE(StartsWith(page->navigations[0], c.address)) << WideToUtf8(page->navigations[0]);
        else
            EXPECT_EQ(CString(page->navigations[0]), c.address);
        // A popup with a single view has no loading window at all, so its page must be visible
        // from the start and the timer checks do not apply.
        if (!c.loadingPage) {
            EXPECT_FALSE(popup->LoadingView().m_hWnd);
            EXPECT_TRUE(Shown(popup->PageView()));
            continue;
        }
        FakeWebView* loading = Fake(popup->LoadingView());
        ASSERT_TRUE(loading);
        EXPECT_EQ(loading->navigations, std::vector<std::u16string>{LocalPageUrl(c.loadingPage).str()});
        EXPECT_TRUE(popup->IsLoadingShown());
        EXPECT_FALSE(Shown(popup->PageView()));

        // The loading page's own completion changes nothing; the timer shows
        // the page at its time, once.
        loading->FinishLoad();
        uitest::Pump();
        EXPECT_TRUE(popup->IsLoadingShown());
        // Stops one millisecond short to pin the boundary: for a 2000 ms row the loading page is
        // still up at 1999 and gone at 2000.
        timers.Advance(c.timerMs - 1);
        EXPECT_TRUE(popup->IsLoadingShown());
        timers.Advance(1);
        EXPECT_FALSE(popup->IsLoadingShown());
        EXPECT_TRUE(Shown(popup->PageView()));
        EXPECT_EQ(popup->GetTimerId(), 0u);
        popup->DestroyWindow();

        // A page that completes first shows at once.
        popup.reset(c.make(&owner));
        // A fresh popup is needed because the first one has already switched to its page.
        ASSERT_TRUE(popup->Create(c.templateId, &owner));
        Fake(popup->PageView())->FinishLoad();
        uitest::Pump();
        EXPECT_FALSE(popup->IsLoadingShown());
        EXPECT_EQ(popup->GetTimerId() != 0, c.completeKeepsTimer);
        // Lets a timer that was kept run out. The page must stay shown and the id must drop to 0,
        // whether or not the timer was still running.
        timers.Advance(c.timerMs);
        EXPECT_FALSE(popup->IsLoadingShown());
        EXPECT_EQ(popup->GetTimerId(), 0u);
        popup->DestroyWindow();
    }
}

TEST_F(WebPopupsTest, RoomPicturePopupAsksItsRoomWindowForTheRoom)
{
    RoomWindow room;
    // The room window is passed in both roles, as it is both a window and a source of room ids.
    CDialogMgrModify withRoom(&room, &room);
    ASSERT_TRUE(withRoom.Create(IDD_MGR_MODIFY, &room));
    EXPECT_EQ(withRoom.PageView().GetDlgCtrlID(), static_cast<int>(IDC_MGR_MODIFY_VIEW));
    const std::u16string url = Fake(withRoom.PageView())->navigations.at(0);
    EXPECT_TRUE(StartsWith(url, u"http://127.0.0.1:8080/roomimage.aspx"));
    // The tail "&roomid=88001" is 8 characters of key plus 5 digits, hence 13. Checking the end
    // avoids spelling out what lies between the address and the room id.
    EXPECT_EQ(url.substr(url.size() - 13), u"&roomid=88001");
    withRoom.DestroyWindow();

    // The room window is gone: nothing after "&roomid=".
    CDialogMgrModify gone(nullptr, &room);
    ASSERT_TRUE(gone.Create(IDD_MGR_MODIFY, nullptr));
    const std::u16string bare = Fake(gone.PageView())->navigations.at(0);
    EXPECT_EQ(bare.substr(bare.size() - 8), u"&roomid=");
    CRect client, view;
    gone.GetClientRect(&client);
    gone.PageView().GetWindowRect(&view);
    // GetWindowRect gives screen coordinates, so they are converted before being compared with a
    // client layout.
    gone.ScreenToClient(&view);
    // The page view keeps 1 pixel free at the left and right, 3 below the title bar and 6 at the
    // bottom.
    EXPECT_EQ(view, CRect(1, gone.GetTitleBarHeight() + 3, client.right - 1, client.bottom - 6));
    gone.DestroyWindow();
}

// The popups register at different moments. The profile popup can be found from Create until
// DestroyWindow, while the safe box and bean popups can be found from construction until
// destruction, even though no window is created for them here.
TEST_F(WebPopupsTest, OpenPopupsCanBeFoundWhileTheyLive)
{
    {
        CDialogChangeName profile(&owner);
        EXPECT_EQ(CDialogChangeName::GetOpen(), nullptr) << "registered at initialisation";
        ASSERT_TRUE(profile.Create(IDD_CHANGE_NAME, &owner));
        EXPECT_EQ(CDialogChangeName::GetOpen(), &profile);
        profile.DestroyWindow();
        EXPECT_EQ(CDialogChangeName::GetOpen(), nullptr);
    }
    {
        CDialogStoreMoney box(&owner);
        CDialogChangeBean beans(&owner);
        EXPECT_EQ(CDialogStoreMoney::Open(), &box) << "registered at construction";
        EXPECT_EQ(CDialogChangeBean::Open(), &beans);
    }
    EXPECT_EQ(CDialogStoreMoney::Open(), nullptr);
    EXPECT_EQ(CDialogChangeBean::Open(), nullptr);
}

// A system close does not destroy this popup. It only sends its owner WM_BAR_LAYOUT, so the window
// lives until someone calls DestroyWindow.
TEST_F(WebPopupsTest, BadgePopupAsksItsOwnerToCloseIt)
{
    CDialogIconExplain badges(&owner);
    badges.SetOwner(&owner);
    ASSERT_TRUE(badges.Create(IDD_ICON_EXPLAIN, &owner));
    CRect client;
    badges.GetClientRect(&client);
    EXPECT_EQ(client.Size(), CSize(500, 400));
    badges.SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    uitest::Pump();
    EXPECT_EQ(owner.got, std::vector<UINT>{WM_BAR_LAYOUT});
    EXPECT_TRUE(::IsWindow(badges.m_hWnd)) << "still open";
    badges.DestroyWindow();
}

// This popup is allocated with new and never deleted here, since closing the window frees the
// object. Nothing may use the pointer after the close message.
TEST_F(WebPopupsTest, SignInPopupSizesByNetworkAndFreesItselfWhenClosed)
{
    struct Case {
        int mode;
        CSize size;
        int viewBottom;
        bool scrollBars;
    };
    for (const Case& c : {Case{0, {580, 638}, 605, true}, Case{1, {610, 438}, 405, false}}) {
        SCOPED_TRACE(c.mode);
        // The owner is shared by both rounds, so the messages of the previous one must be dropped.
        owner.got.clear();
        auto* popup = new CDialogOtherLogin(&owner);
        // Mode and address are set before Create, because the size, scroll bars and first
        // navigation are checked right after it.
        popup->SetMode(c.mode);
        popup->SetUrl(u"http://127.0.0.1:8080/oauth2/authorize?x=1");
        ASSERT_TRUE(popup->Create(IDD_OTHER_LOGIN, &owner));
        CRect client, view;
        popup->GetClientRect(&client);
        EXPECT_EQ(client.Size(), c.size);
        popup->PageView().GetWindowRect(&view);
        popup->ScreenToClient(&view);
        // Both modes leave 33 pixels under the view: 638 - 605 in mode 0 and 438 - 405 in mode 1.
        EXPECT_EQ(view, CRect(1, popup->GetCaptionHeight() + 5, c.size.cx - 1, c.viewBottom));
        FakeWebView* page = Fake(popup->PageView());
        EXPECT_EQ(page->navigations, std::vector<std::u16string>{u"http://127.0.0.1:8080/oauth2/authorize?x=1"});
        EXPECT_EQ(page->scrollBars, c.scrollBars);
        // Twice the longest timer in the table above, so a timer of that kind would have fired by
        // now.
        timers.Advance(10000);
        EXPECT_TRUE(popup->IsLoadingShown()) << "no timer: only the page's completion shows it";
        page->FinishLoad();
        uitest::Pump();
        EXPECT_FALSE(popup->IsLoadingShown());

        // The handle is copied first because the popup object no longer exists when the window is
        // checked below.
        const HWND window = popup->m_hWnd;
        popup->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
        EXPECT_EQ(owner.got, std::vector<UINT>{WM_SIGNIN_POPUP_CLOSED});
        EXPECT_FALSE(::IsWindow(window)) << "destroyed, and the object with it";
    }
}
