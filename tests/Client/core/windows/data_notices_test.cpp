// A window subscribed to the current user's change notice redraws when an
// account refresh on Carrow's thread brings a new balance: the source copies
// the record there and hands it to the UI thread, where the global data
// object takes it and notifies.
#include "global_data.h"
#include "ui_testing.h"
#include "winuser.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Plays Carrow's side of an account refresh: the new user record arrives on
// a thread of its own, valid only during the call, and is copied and posted.
class FakeAccountRefresh {
public:
    void Refresh(LONG money, LONG coins)
    {
        std::thread carrow([=] {
            HallUserRecord record = g_GlobalData.CurrentUser; // what the reply carries
            record.money = money;
            record.coins = coins;
            OnAccountRecord(&record);
        });
        carrow.join();
    }

private:
    static void OnAccountRecord(const HallUserRecord* user)
    {
        PostUiTask([copy = *user] { g_GlobalData.SetCurrentUser(copy); });
    }
};

// Shows the current user's money; redraws on the user record's notice.
class BalanceWnd : public CWnd {
public:
    BalanceWnd()
    {
        CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 120, 30), nullptr, 0);
        m_subscription = g_GlobalData.Notices.CurrentUserChanged.Subscribe([this] { Invalidate(FALSE); });
    }
    int paints = 0;
    LONG shownMoney = -1;
    bool paintedOnUiThread = true;

protected:
    void OnPaint()
    {
        CPaintDC dc(this);
        ++paints;
        shownMoney = g_GlobalData.CurrentUser.money;
        paintedOnUiThread = paintedOnUiThread && IsUiThread();
    }
    DECLARE_MESSAGE_MAP()

private:
    CChangeNotice<>::Subscription m_subscription;
};

BEGIN_MESSAGE_MAP(BalanceWnd, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

} // namespace

TEST(DataNotices, ASubscribedWindowRedrawsWhenARefreshChangesTheBalance)
{
    HallUserRecord start{};
    start.userId = 20001;
    start.money = 300;
    g_GlobalData.CurrentUser = start;
    {
        BalanceWnd window;
        ASSERT_TRUE(uitest::PumpUntil([&] { return window.paints > 0; }));
        EXPECT_EQ(window.shownMoney, 300);
        int balances = 0;
        auto counted = g_GlobalData.Notices.BalanceChanged.Subscribe([&] { ++balances; });

        FakeAccountRefresh carrow;
        carrow.Refresh(800, 5);
        ASSERT_TRUE(uitest::PumpUntil([&] { return window.shownMoney == 800; }));
        EXPECT_EQ(g_GlobalData.CurrentUser.coins, 5);
        EXPECT_EQ(balances, 1);
        EXPECT_TRUE(window.paintedOnUiThread);
    }
    // The window is gone, and with it its subscription.
    EXPECT_EQ(g_GlobalData.Notices.CurrentUserChanged.SubscriberCount(), 0u);
    FakeAccountRefresh().Refresh(900, 5);
    ASSERT_TRUE(uitest::PumpUntil([&] { return g_GlobalData.CurrentUser.money == 900; }));
    g_GlobalData.CurrentUser = {};
}
