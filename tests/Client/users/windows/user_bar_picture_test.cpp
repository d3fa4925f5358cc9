/*
 * Fills the fixture's user bar with 120 users of mixed ranks and 10 guests, opens the card of the
 * fifth listed user and saves a screen grab as user_bar.png. The image is not compared with
 * another one; the test only demands that the card is shown and the file is saved. The window is
 * shown before the card, and events are pumped before the grab so that painting can happen.
 */
#include "user_window_fixture.h"

#include <cstdlib>
#include <filesystem>

// The crowded room's user bar with a user's card open, on a real screen.
TEST_F(UserBarTest, PictureOfACrowdedBarWithTheCardOpen)
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    // The null test comes first because building a std::string from a null pointer is undefined.
    if (!platform || std::string(platform) != "xcb")
        GTEST_SKIP() << "needs a display server";
    Open();
    window->MoveWindow(40, 40, 280, 600);
    const char* ranks[] = {"owner", "deputy", "roommgr", "vip7", "vip6", "vip5", "vip4", "vip3", "vip2", "vip1",
                           "star5", "star3", "superhost", "golden", "seller", "", "", ""};
    const char16_t* names[] = {u"春风十里", u"小桥流水", u"明月清风", u"星河滚烫", u"山海有约", u"云淡风轻",
                               u"一叶知秋", u"花开半夏", u"北城以北", u"南风知我意"};
    std::vector<RoomUserRecord> crowd;
    for (LONG i = 0; i < 120; ++i) {
        RoomUserRecord u = User(ranks[i % std::size(ranks)], 30001000 + i * 13, i % 27, names[i % std::size(names)]);
        // Every fourth user gets a value at bit 12: i = 1 gives 0x1000, i = 5 gives 0x2000.
        if (i % 4 == 1)
            u.eventWordB |= (i % 8 == 1 ? 1 : 2) << 12; // phones
        if (i % 6 == 2)
            u.stateBits |= 0x2; // on the public mic
        std::copy_n(u"gtouxiang0.gif", 14, u.secondText);
        u.value1 = 1000 + i * 97;
        crowd.push_back(u);
    }
    for (LONG i = 0; i < 10; ++i)
        crowd.push_back(User("", 1000000100 + i, 0, u"游客"));
    bar->AddUsers(crowd);
    bar->SetGuestCount(10);
    window->ShowWindow(SW_SHOW);
    const RoomUserRecord shown = bar->Users()[4]; // a row near the top, the card below it
    bar->ShowUserCard(shown);
    ASSERT_TRUE(bar->GetCurrentList()->Card().IsShown());
    uitest::PumpFor(700);
    const std::string folder = std::string(OSTREL_TEST_OUTPUT_DIR);
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(uitest::SaveScreenGrab(window.get(), folder + "user_bar.png"));
}
