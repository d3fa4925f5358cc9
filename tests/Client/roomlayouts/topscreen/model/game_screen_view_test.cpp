/*
 * Checks how the game screen popup changes its size and how its video is stopped and started again
 * around the change, along with the positions that depend on full screen and on the tab strip. A
 * mode change runs in two halves: SetViewMode stops the video and starts a timer, and
 * OnRestartTimer, called by hand here, brings the video back. The fake popup writes down the calls
 * it gets, so the tests compare their order as well as their arguments.
 */
#include "game_screen_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr LONG kViewer = 1000, kHost = 2000;

class FakePopup : public IGameScreenPopup {
public:
    bool window = true;
    LONG user = 0;
    CString name;
    std::vector<std::string> calls;

    bool HasWindow() const override { return window; }
    LONG UserId() const override { return user; }
    CString UserName() const override { return name; }
    // Mode 0 clears the shown user, so UserId() answers 0 after a stop. A restart that still names
    // user 2000 therefore needs the id to have been kept from before the stop.
    void SetPendingUser(LONG id, const CString&, int mode) override
    {
        calls.push_back("show " + std::to_string(id) + " " + std::to_string(mode));
        user = mode == 0 ? 0 : id;
    }
    void SetAudioEnabled(bool) override { calls.push_back("audio"); }
    void PlaceAtOwnTopLeft(int mode) override { calls.push_back("place " + std::to_string(mode)); }
    void ApplyViewModeConfig(int mode) override { calls.push_back("config " + std::to_string(mode)); }
    bool IsViewer(LONG id) const override { return id == kViewer; }
    void StartRestartTimer() override { calls.push_back("timer"); }
    void KillRestartTimer() override { calls.push_back("kill"); }
};

using Calls = std::vector<std::string>;

TEST(GameScreenView, SizesAndConfigurationsOfTheModes)
{
    struct Case {
        int mode;
        LONG cx, cy;
        const char16_t* config;
    } cases[] = {{0, 271, 211, u"Sorvane\\AVModule-4.xml"},
                 {1, 351, 271, u"Sorvane\\AVModule-5.xml"},
                 {2, 23, 50, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        bool known = false;
        const SIZE size = GameScreenPopupSize(c.mode, known);
        EXPECT_TRUE(known);
        EXPECT_EQ(size.cx, c.cx);
        EXPECT_EQ(size.cy, c.cy);
        EXPECT_EQ(GameScreenViewModeConfig(c.mode) == nullptr, c.config == nullptr);
        if (c.config) {
            EXPECT_EQ(std::u16string(GameScreenViewModeConfig(c.mode)), std::u16string(c.config));
        }
    }
    // Starts true so that only a write by the call can make it false; the loop above starts from
    // false for the same reason.
    bool known = true;
    GameScreenPopupSize(3, known);
    EXPECT_FALSE(known);
    // By size the modes run 1, 0, 2: two shrinks lead from 1 through 0 to 2, and enlarging goes
    // back the same way.
    EXPECT_EQ(CGameScreenViewMode::Shrunk(CGameScreenViewMode::Shrunk(1)), 2);
    EXPECT_EQ(CGameScreenViewMode::Enlarged(2), 0);
    EXPECT_EQ(CGameScreenViewMode::Enlarged(0), 1);
}

TEST(GameScreenView, ChangingTheModeStopsAndRestartsTheVideo)
{
    struct Case {
        const char* name;
        int mode;
        LONG shown;
        int expectedMode;
        // `calls` is what SetViewMode does and `afterTimer` what the timer then does. The viewer's
        // own video returns with mode 1 and audio, another user's with mode 2 and no audio call.
        Calls calls, afterTimer;
    } cases[] = {
        {"same mode", 0, kHost, 0, {}, {"kill"}},
        {"host, larger", 1, kHost, 1, {"show 2000 0", "place 1", "config 1", "timer"}, {"show 2000 2", "kill"}},
        {"viewer, smallest", 2, kViewer, 2, {"show 1000 0", "place 2", "config 2", "timer"},
         {"show 1000 1", "audio", "kill"}},
        // An unknown mode keeps the mode and the size but still restarts the video.
        {"mode 3", 3, kHost, 0, {"show 2000 0", "place 0", "config 0", "timer"}, {"show 2000 2", "kill"}},
        {"nobody shown", 1, 0, 1, {"place 1", "config 1", "timer"}, {"kill"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakePopup popup;
        popup.user = c.shown;
        popup.name = u"某人";
        CGameScreenViewMode view(popup);
        view.SetViewMode(c.mode);
        EXPECT_EQ(view.Mode(), c.expectedMode);
        EXPECT_EQ(popup.calls, c.calls);
        popup.calls.clear();
        view.OnRestartTimer();
        EXPECT_EQ(popup.calls, c.afterTimer);
    }
    // Without the popup's window the video is stopped and the mode kept, but nothing restarts.
    FakePopup hidden;
    hidden.window = false;
    hidden.user = kHost;
    hidden.name = u"某人";
    CGameScreenViewMode view(hidden);
    view.SetViewMode(1);
    EXPECT_EQ(view.Mode(), 1);
    EXPECT_EQ(hidden.calls, Calls{"show 2000 0"});
}

TEST(GameScreenView, FullScreenTopsComeBackWhenItEnds)
{
    CGameScreenFullScreen full;
    EXPECT_EQ(full.Tops().headerHeight, 39);
    EXPECT_TRUE(full.Set(1));
    // Without the 39 pixel header the other tops move up by the same amount: 64 - 39 = 25 and 68 -
    // 39 = 29.
    EXPECT_EQ(full.Tops().headerHeight, 0);
    EXPECT_EQ(full.Tops().stripBottom, 25);
    EXPECT_EQ(full.Tops().columnTop, 29);
    EXPECT_FALSE(full.Set(0));
    EXPECT_EQ(full.Tops().headerHeight, 39);
    EXPECT_EQ(full.Tops().stripBottom, 64);
    EXPECT_EQ(full.Tops().columnTop, 68);
    // Set answers the state it leaves behind; 2 does not switch full screen on.
    EXPECT_FALSE(full.Set(2));
    EXPECT_FALSE(full.IsOn());
}

TEST(GameScreenView, FansPopupsSitUnderTheTabStrip)
{
    // The content is inset by 6 on each side and the client's top is not 0, so an offset measured
    // from the wrong edge would miss the expected numbers.
    const RECT client{0, 10, 1400, 900}, content{6, 16, 1394, 894};
    EXPECT_EQ(GameScreenFansPopupPos(client, content, 1).x, 235);
    EXPECT_EQ(GameScreenFansPopupPos(client, content, 2).x, 919);
    EXPECT_EQ(GameScreenFansPopupPos(client, content, 2).y, 77);
}

} // namespace
