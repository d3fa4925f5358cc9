// The manager bars and the queue bars as a user sees them, on a real screen.
#include "mic_bars_fixture.h"

#include <cstdlib>
#include <filesystem>

namespace {

class MicBarsPicture : public MicBarsTest {
protected:
    void SetUp() override
    {
        // Checked before the base set-up, so a skipped run loads no skins and opens no window.
        // Google Test still calls TearDown() after a skip, which works because resetting an empty
        // pointer does nothing.
        const char* platform = std::getenv("QT_QPA_PLATFORM");
        if (!platform || std::string(platform) != "xcb")
            GTEST_SKIP() << "needs a display server";
        MicBarsTest::SetUp();
        std::filesystem::create_directories(OSTREL_TEST_OUTPUT_DIR);
    }
    // Adds no separator, so the directory must end with one.
    static std::string Output(const char* name) { return std::string(OSTREL_TEST_OUTPUT_DIR) + name; }
};

TEST_F(MicBarsPicture, ManagerBars)
{
    // Values are maximum, then current. They are set before the bar opens because it reads the
    // mixer once, at creation.
    FakeMixerDevice& device = mixers.devices.emplace_back();
    device.Control(MixerLine::RecordingMicrophone, MixerControl::Volume) = {100, 70};
    device.Control(MixerLine::RecordingMicrophone, MixerControl::Mute) = {1, 0};
    device.Control(MixerLine::Speakers, MixerControl::Volume) = {100, 45};
    device.Control(MixerLine::Speakers, MixerControl::Mute) = {1, 1};
    // Room for two 232 pixel bars, one above the other, with a margin of 10: 10 + 232 + 10 wide,
    // and 77 + 56 + 10 = 143 high.
    window->MoveWindow(60, 60, 252, 143);
    CWndSScreenManangerBar& bar = OpenManagerBar();
    bar.MoveWindow(10, 10, 232, 59);
    bar.EnablePrivateMicManagerButton(1);
    CWndNewSScreenManangerBar newBar;
    newBar.SetRoom(&room);
    ASSERT_TRUE(newBar.Create(u"", WS_CHILD | WS_VISIBLE, CRect(10, 77, 242, 133), window.get(), 0xFFFF));
    newBar.MoveWindow(10, 77, 232, 56);
    window->ShowWindow(SW_SHOW);
    // Gives the display server time to map and paint the window before the grab. The test checks
    // that the picture was saved; its look is left to the eye.
    uitest::PumpFor(500);
    EXPECT_TRUE(uitest::SaveScreenGrab(window.get(), Output("mic_manager_bar.png")));
}

TEST_F(MicBarsPicture, QueueBars)
{
    window->MoveWindow(60, 60, 494, 260);
    CWndMaixuBar& bar = OpenQueueBar();
    bar.MoveWindow(10, 10, 232, 240);
    const char16_t* names[] = {u"春风十里", u"小桥流水", u"明月清风", u"星河滚烫"};
    for (LONG i = 0; i < 4; ++i) {
        // The user has to be in the room's table before the queue change, since that is where the
        // position is written and the record comes from.
        AddRoomUser(kOther + i, names[i]);
        room.table[kOther + i].roleWord = Role(i % 2 ? "vip1" : "vip3");
        // Queue places start at 14, so the four users are listed in the order of their names
        // above.
        bar.UpdateQueue(Change(0, 14 + i, kOther + i));
    }
    // The private-mic bar while nobody sits: its two-dimensional code.
    CWndNewMaixuBar privateBar;
    privateBar.SetRoom(&room);
    ASSERT_TRUE(privateBar.Create(u"", WS_CHILD | WS_VISIBLE, CRect(252, 10, 484, 250), window.get(), 0xFFFF));
    privateBar.MoveWindow(252, 10, 232, 240);
    window->ShowWindow(SW_SHOW);
    uitest::PumpFor(500);
    EXPECT_TRUE(uitest::SaveScreenGrab(window.get(), Output("mic_queue_bar.png")));
}

} // namespace
