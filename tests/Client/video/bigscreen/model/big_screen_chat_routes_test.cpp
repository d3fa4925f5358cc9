#include "big_screen_chat_routes.h"

#include "rank_words.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(BigScreenChatRoutes, ChatMessagesByKind)
{
    using Route = ChatMessageRoute;
    const std::pair<LONG, Route> cases[] = {
        {0, Route::LowerThenUpper}, {4, Route::LowerThenUpper}, {2, Route::GiftLine}, {13, Route::GiftLine},
        {3, Route::HornBar},        {5, Route::HornBar},        {6, Route::Siege},    {14, Route::Siege},
        {7, Route::LowerOnly},      {12, Route::LowerOnly},     {15, Route::LowerOnly}, {-1, Route::None},
    };
    for (const auto& [kind, route] : cases)
        EXPECT_EQ(RouteChatMessage(kind), route) << kind;
}

TEST(BigScreenChatRoutes, RoomChatPaneAndHorns)
{
    constexpr LONG me = 20000001, other = 30000001;
    EXPECT_EQ(RoomChatPane(1, me, me), ChatPane::Lower) << "one's own line";
    EXPECT_EQ(RoomChatPane(1, other, me), ChatPane::Upper);
    EXPECT_EQ(RoomChatPane(261, me, me), ChatPane::Upper) << "dice always up";
    EXPECT_EQ(RoomChatPane(266, other, me), ChatPane::Lower) << "a temporary notice";

    EXPECT_TRUE(HornGoesToLowerPane(1, true));
    EXPECT_TRUE(HornGoesToLowerPane(4, false));
    EXPECT_FALSE(HornGoesToLowerPane(4, true));
    EXPECT_FALSE(HornGoesToLowerPane(2, false));
}

class FakeSendTarget : public IBigScreenSendTarget {
public:
    bool HasLowerPane() const override { return lowerPane; }
    int SendRawData(const BYTE*, size_t, int) override { return log.push_back("raw"), rawResult; }
    int SendChatText(const BYTE*, size_t, int) override { return log.push_back("text"), 0; }
    int SendData(const BYTE*, size_t, int) override { return log.push_back("send"), accepted; }
    void RememberLastGift(const BYTE*, size_t length) override { kept = length, log.push_back("keep"); }
    void AddGiftLine(const BYTE*, size_t, int flag) override { log.push_back("gift line " + std::to_string(flag)); }
    void AddHornRecord(const BYTE*, int) override { log.push_back("horn"); }

    bool lowerPane = true;
    int rawResult = 7, accepted = 1;
    size_t kept = 0;
    std::vector<std::string> log;
};

TEST(BigScreenChatRoutes, SendRoomDataReportsTheConnection)
{
    const std::vector<BYTE> gift(5000, 0);
    FakeSendTarget target;
    EXPECT_EQ(RouteRoomData(target, gift.data(), gift.size(), 2), 1);
    EXPECT_EQ(target.kept, kLastGiftBufferSize) << "the kept copy stays within its buffer";
    EXPECT_EQ(target.log, (std::vector<std::string>{"send", "keep", "gift line 0"}));

    FakeSendTarget refused;
    refused.accepted = 0;
    EXPECT_EQ(RouteRoomData(refused, gift.data(), 100, 2), 0) << "a refused gift";
    EXPECT_EQ(RouteRoomData(refused, gift.data(), 100, 5), 0) << "a refused horn";
    EXPECT_EQ(refused.log, (std::vector<std::string>{"send", "send"})) << "nothing shown";

    FakeSendTarget horn;
    EXPECT_EQ(RouteRoomData(horn, gift.data(), 100, 3), 1);
    EXPECT_EQ(horn.log.back(), "horn");

    FakeSendTarget raw;
    EXPECT_EQ(RouteRoomData(raw, gift.data(), 10, 1), 7);
    raw.lowerPane = false;
    EXPECT_EQ(RouteRoomData(raw, gift.data(), 10, 4), 1);
    EXPECT_EQ(RouteRoomData(raw, gift.data(), 10, 9), 1);
    EXPECT_EQ(raw.log, (std::vector<std::string>{"raw"}));
}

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
    EXPECT_TRUE(ChooseChatTarget(hidden, me, Role("sys"), true, true, false).giftRecipient);
    EXPECT_TRUE(ChooseChatTarget(hidden, me, Role("vip4"), true, true, false).giftRecipient);
}

TEST(BigScreenChatRoutes, RoomGameLine)
{
    const auto line = ParseRoomGameLine(R"({"HEIGHT":"300","WIDTH":"400","GAMEURL":"http://127.0.0.1/g.swf"})");
    ASSERT_TRUE(line);
    EXPECT_EQ(line->height, CString(u"300"));
    EXPECT_EQ(line->width, CString(u"400"));
    EXPECT_EQ(line->url, CString(u"http://127.0.0.1/g.swf"));
    const auto partial = ParseRoomGameLine(R"({"GAMEURL":"u","WIDTH":5})");
    ASSERT_TRUE(partial);
    EXPECT_TRUE(partial->height.IsEmpty() && partial->width.IsEmpty());
    EXPECT_FALSE(ParseRoomGameLine("{\"HEIGHT\":"));
    EXPECT_FALSE(ParseRoomGameLine("[1]"));
}

TEST(BigScreenEffects, AtMostElevenAllInsideTheHostVideo)
{
    CFreeGiftEffects effects;
    effects.Add(15);
    effects.Add(5);
    EXPECT_EQ(effects.TakeBatch(), kMaxFreeGiftEffects);
    EXPECT_EQ(effects.Pending(), 0);
    EXPECT_EQ(effects.TakeBatch(), 0);

    const RECT video{300, 113, 700, 413};
    const unsigned randoms[] = {0, 1, 59, 341, 399, 400, 12345, 0xFFFFFFFFu};
    for (unsigned x : randoms)
        for (unsigned y : randoms) {
            const POINT at = FreeGiftEffectPosition(video, x, y);
            EXPECT_GE(at.x, video.left);
            EXPECT_GE(at.y, video.top);
            EXPECT_LE(at.x + kFreeGiftEffectSize, video.right) << x;
            EXPECT_LE(at.y + kFreeGiftEffectSize, video.bottom) << y;
        }
    EXPECT_EQ(FreeGiftEffectPosition(video, 399, 10).x, 700 - 60);
}

} // namespace
