/*
 * Checks two pieces of big-screen logic that need no window. ChooseChatTarget turns a candidate,
 * the viewer and a few conditions into separate answers for the tool bar, the gift recipient and
 * the list refresh. CFreeGiftEffects collects gift counts and hands them out as one capped batch,
 * and FreeGiftEffectPosition turns two random numbers into a place inside the video.
 */
#include "big_screen_chat_routes.h"

#include "rank_words.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(BigScreenChatRoutes, ChatTarget)
{
    constexpr LONG me = 20000001;
    const ChatTargetCandidate plain{30000001, true, 0};
    const ChatTargetCandidate hidden{30000002, true, Role("vip7 invisible")};
    EXPECT_FALSE(ChooseChatTarget({me, true, 0}, me, 0, true, true, true).toolBar) << "oneself";
    EXPECT_FALSE(ChooseChatTarget({30000001, false, 0}, me, 0, true, true, true).toolBar) << "someone who left";

    ChatTargetChoice c = ChooseChatTarget(plain, me, 0, true, true, true);
    EXPECT_TRUE(c.toolBar && c.giftRecipient && c.refreshList);
    EXPECT_FALSE(ChooseChatTarget(plain, me, 0, false, true, false).giftRecipient);
    EXPECT_FALSE(ChooseChatTarget(plain, me, 0, true, false, false).giftRecipient) << "no gift bar";

    c = ChooseChatTarget(hidden, me, 0, true, true, false);
    EXPECT_TRUE(c.toolBar);
    EXPECT_FALSE(c.giftRecipient) << "an invisible user is no ordinary viewer's recipient";
    // The viewer's role decides here: with role 0 the hidden user was refused as recipient, with
    // sys or vip4 he is accepted.
    EXPECT_TRUE(ChooseChatTarget(hidden, me, Role("sys"), true, true, false).giftRecipient);
    EXPECT_TRUE(ChooseChatTarget(hidden, me, Role("vip4"), true, true, false).giftRecipient);
}

TEST(BigScreenEffects, AtMostElevenAllInsideTheHostVideo)
{
    CFreeGiftEffects effects;
    effects.Add(15);
    effects.Add(5);
    // 15 and 5 make 20, above the cap; the surplus is dropped, not kept for the next batch.
    EXPECT_EQ(effects.TakeBatch(), kMaxFreeGiftEffects);
    EXPECT_EQ(effects.Pending(), 0);
    EXPECT_EQ(effects.TakeBatch(), 0);

    const RECT video{300, 113, 700, 413};
    // The video is 400 by 300, so these values lie at both ends, just past the width and at the
    // top of the unsigned range.
    const unsigned randoms[] = {0, 1, 59, 341, 399, 400, 12345, 0xFFFFFFFFu};
    for (unsigned x : randoms)
        for (unsigned y : randoms) {
            const POINT at = FreeGiftEffectPosition(video, x, y);
            EXPECT_GE(at.x, video.left);
            EXPECT_GE(at.y, video.top);
            EXPECT_LE(at.x + kFreeGiftEffectSize, video.right) << x;
            EXPECT_LE(at.y + kFreeGiftEffectSize, video.bottom) << y;
        }
    // 300 + 399 would be 699, where the effect would stick out; it is placed at 640 instead.
    EXPECT_EQ(FreeGiftEffectPosition(video, 399, 10).x, 700 - 60);
}

} // namespace
