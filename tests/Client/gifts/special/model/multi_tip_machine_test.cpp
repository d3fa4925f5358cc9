/*
 * Mouse messages relayed by hand drive CMultiTipMachine, which decides when a small tip window
 * appears and disappears. A move over a tool starts the show timer, and its callback places the
 * tip if the cursor is still inside. Leaving starts a repeated hide check, and a move over the tip
 * itself switches to a separate check. Timers and View only record state, so the tests call each
 * timer callback themselves.
 */
#include "multi_tip_machine.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

namespace {

struct Timers : IModelTimers {
    std::map<UINT, UINT> running;
    void Start(UINT id, UINT ms) override { running[id] = ms; }
    void Stop(UINT id) override { running.erase(id); }
    bool Running(UINT id) const override { return running.count(id) != 0; }
};

// The optional holds both the rectangle and the visibility: it is empty while the tip is hidden.
struct View : ITipView {
    std::optional<RECT> shown;
    void ShowTip(const RECT& r) override { shown = r; }
    void HideTip() override { shown.reset(); }
    bool TipVisible() const override { return shown.has_value(); }
};

// Not a real window; the handle is only compared, so any non-null value will do.
HWND Tool() { return reinterpret_cast<HWND>(0x10); }
const RECT kOwner{100, 200, 330, 401};

TipMessage Move(POINT p, bool isTool = true, bool inTool = true)
{
    return TipMessage{TipEvent::Move, Tool(), p, isTool, inTool, kOwner};
}

// Timers and view are declared before tip because members are built in that order and tip is
// constructed from both.
struct Fixture {
    Timers timers;
    View view;
    CMultiTipMachine tip{timers, view};
    Fixture()
    {
        tip.metrics.item = {16, 16};
        tip.metrics.cursor = {32, 32};
        tip.metrics.initialMs = 150;
        tip.metrics.hideCheckMs = 80;
        // The first message only sets the remembered cursor, so a test has to move to another
        // point, such as 151, before anything starts.
        tip.Relay(Move({150, 250}));
    }
};

} // namespace

TEST(MultiTip, AMoveOverAToolShowsTheTipAfterTheDelay)
{
    Fixture f;
    EXPECT_EQ(f.tip.CurrentTool(), nullptr); // the first message only gives the cursor
    f.tip.Relay(Move({151, 250}));
    EXPECT_EQ(f.tip.CurrentTool(), Tool());
    EXPECT_TRUE(f.tip.Pending());
    EXPECT_EQ(f.timers.running[kTipShowTimer], 150u);
    f.tip.OnShowTimer({151, 250});
    ASSERT_TRUE(f.view.shown);
    // 21 x 21, 23 px left of the owner's right edge and 2 px below its top.
    EXPECT_EQ(f.view.shown->left, 330 - 23);
    EXPECT_EQ(f.view.shown->top, 202);
    EXPECT_EQ(f.view.shown->right - f.view.shown->left, 21);
    EXPECT_EQ(f.view.shown->bottom - f.view.shown->top, 21);
    EXPECT_FALSE(f.tip.Pending());
}

TEST(MultiTip, KeptInsideTheScreen)
{
    Fixture f;
    f.tip.metrics.screen = {320, 210};
    f.tip.Relay(Move({151, 250}));
    f.tip.OnShowTimer({151, 250});
    ASSERT_TRUE(f.view.shown);
    // Unclamped, the tip would span 307 to 328 across and 202 to 223 down. The screen ends at 320
    // and 210, so it moves to 299 and 189 and keeps its size.
    EXPECT_EQ(f.view.shown->left, 320 - 21);
    EXPECT_EQ(f.view.shown->top, 210 - 21);
}

TEST(MultiTip, TheDelayEndingOutsideLeavesTheShowPending)
{
    Fixture f;
    f.tip.Relay(Move({151, 250}));
    // The timer stops but the show stays pending, so the next move over the tool starts the delay
    // again.
    f.tip.OnShowTimer({50, 50});
    EXPECT_FALSE(f.view.shown);
    EXPECT_TRUE(f.tip.Pending());
    EXPECT_FALSE(f.timers.Running(kTipShowTimer));
    f.tip.Relay(Move({152, 250}));
    EXPECT_TRUE(f.timers.Running(kTipShowTimer));
}

TEST(MultiTip, UnchangedCursorsAndOtherWindowsStartNothing)
{
    Fixture f;
    // The same point as the fixture's first message counts as no movement.
    f.tip.Relay(Move({150, 250}));
    EXPECT_EQ(f.tip.CurrentTool(), nullptr);
    f.tip.Relay(Move({160, 250}, false, false));
    EXPECT_EQ(f.tip.CurrentTool(), nullptr);
    EXPECT_TRUE(f.timers.running.empty());
}

TEST(MultiTip, HidesWhenTheCursorLeavesOrOnAClick)
{
    Fixture f;
    f.tip.Relay(Move({151, 250}));
    f.tip.OnShowTimer({151, 250});
    // Leaving does not hide the tip at once. It starts the 80 ms check, which hides it only if the
    // cursor is outside when the check runs.
    f.tip.Relay(Move({500, 600}, false, false));
    EXPECT_EQ(f.timers.running[kTipHideCheckTimer], 80u);
    f.tip.OnHideCheck({151, 250}, kOwner); // back inside: stays
    EXPECT_TRUE(f.view.shown);
    f.tip.OnHideCheck({500, 600}, kOwner);
    EXPECT_FALSE(f.view.shown);
    EXPECT_EQ(f.tip.CurrentTool(), nullptr);
    EXPECT_TRUE(f.timers.running.empty());

    f.tip.Relay(Move({152, 250}));
    // A click during the delay cancels the pending show and forgets the tool.
    f.tip.Relay(TipMessage{TipEvent::Button, Tool(), {152, 250}, true, true, kOwner});
    EXPECT_FALSE(f.tip.Pending());
    EXPECT_EQ(f.tip.CurrentTool(), nullptr);
    EXPECT_FALSE(f.timers.Running(kTipShowTimer));
}

TEST(MultiTip, OverTheTipItsOwnCheckRuns)
{
    Fixture f;
    f.tip.Relay(Move({151, 250}));
    f.tip.OnShowTimer({151, 250});
    // OnTipMove works in the tip's own coordinates, with 0, 0 at its corner.
    const RECT client{0, 0, 21, 21};
    f.tip.OnTipMove({10, 10}, client);
    EXPECT_TRUE(f.timers.Running(kTipOverTipTimer));
    EXPECT_FALSE(f.timers.Running(kTipHideCheckTimer));
    // One pixel from the edge already counts as leaving, so the ordinary hide check takes over
    // before the cursor is out.
    f.tip.OnTipMove({1, 10}, client);
    EXPECT_FALSE(f.timers.Running(kTipOverTipTimer));
    EXPECT_TRUE(f.timers.Running(kTipHideCheckTimer));
    // This check uses screen coordinates; the rectangle is where the tip was shown, 307 to 328 by
    // 202 to 223.
    f.tip.OnOverTipCheck({310, 210}, RECT{307, 202, 328, 223});
    EXPECT_TRUE(f.view.shown);
    f.tip.OnOverTipCheck({10, 10}, RECT{307, 202, 328, 223});
    EXPECT_FALSE(f.view.shown);
}
