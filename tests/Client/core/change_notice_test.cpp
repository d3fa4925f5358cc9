// Change notices: subscribers in order, unsubscribing by letting the
// subscription go (also from inside a notice, also after the notice is
// gone), and the global data object's setters and savers notifying only
// what changed.
#include "global_data.h"
#include "program_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(ChangeNotice, SubscribersInOrderUntilTheirSubscriptionGoes)
{
    CChangeNotice<int> notice;
    std::vector<std::string> calls;
    auto a = notice.Subscribe([&](int v) { calls.push_back("a" + std::to_string(v)); });
    CChangeNotice<int>::Subscription b;
    CChangeNotice<int>::Subscription c = notice.Subscribe([&](int v) {
        calls.push_back("c" + std::to_string(v));
        b.Reset(); // after c: b is not called in this notice
    });
    b = notice.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
    notice.Notify(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "c1"}));
    EXPECT_FALSE(b.IsActive());
    EXPECT_EQ(notice.SubscriberCount(), 2u);

    calls.clear();
    {
        auto moved = std::move(a);
        EXPECT_FALSE(a.IsActive());
        notice.Notify(2);
    }
    notice.Notify(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"a2", "c2", "c3"})) << "the moved-to subscription went";

    // A handler that drops its own subscription runs to its end.
    CChangeNotice<> self;
    int runs = 0;
    CChangeNotice<>::Subscription own;
    own = self.Subscribe([&] {
        own.Reset();
        ++runs;
    });
    self.Notify();
    self.Notify();
    EXPECT_EQ(runs, 1);

    // The notice may go first.
    auto late = std::make_unique<CChangeNotice<>>();
    auto kept = late->Subscribe([] {});
    late.reset();
    EXPECT_FALSE(kept.IsActive());
}

TEST(ChangeNotice, GlobalDataNotifiesWhatChanged)
{
    ProgramFolder folder;
    CGlobalData data;
    int users = 0, balances = 0;
    std::vector<SettingsKind> settings;
    auto u = data.Notices.CurrentUserChanged.Subscribe([&] { ++users; });
    auto m = data.Notices.BalanceChanged.Subscribe([&] { ++balances; });
    auto s = data.Notices.SettingsChanged.Subscribe([&](SettingsKind k) { settings.push_back(k); });

    HallUserRecord user{};
    user.userId = 1001;
    user.money = 500;
    data.SetCurrentUser(user);
    EXPECT_EQ(users, 1);
    EXPECT_EQ(balances, 1);
    user.experience = 7; // the same balances
    data.SetCurrentUser(user);
    EXPECT_EQ(users, 2);
    EXPECT_EQ(balances, 1);
    data.SetBalances(500, 0, 0);
    EXPECT_EQ(balances, 1) << "unchanged";
    data.SetBalances(400, 100, 3);
    EXPECT_EQ(balances, 2);
    EXPECT_EQ(data.CurrentUser.lockedMoney, 100);
    EXPECT_EQ(data.CurrentUser.experience, 7);

    data.SaveMoneyNotice();
    data.SaveFonts();
    EXPECT_EQ(settings, (std::vector<SettingsKind>{SettingsKind::MoneyNotice, SettingsKind::Fonts}));
}
