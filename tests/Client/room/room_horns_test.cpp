/*
 * Checks which lines reach the room window's two web bars, the horn bar and the marquee, and which
 * go to the chat. Notices and records are built byte by byte, handed to the room, and the result
 * is read back from the fake web views behind the bars. A view has to finish loading before its
 * content means anything, so the helpers see to that first.
 */
#include "room_fixture.h"

#include "wnd_horn_msg_bar.h"
#include "wnd_msg_bar.h"

namespace {

class RoomHorns : public RoomWindowTest {
protected:
    // Finishes the load once and then pumps messages, so that lines still on their way are in the
    // body when it is read.
    std::string HornBody()
    {
        auto* view = static_cast<FakeWebView*>(room->GetHornBar()->Pane().GetView());
        if (!view->loaded)
            view->FinishLoad();
        uitest::Pump();
        return WideToUtf8(view->body);
    }
    FakeWebView& MarqueeView()
    {
        auto* view = static_cast<FakeWebView*>(room->GetMsgBar()->Pane().GetView());
        if (!view->loaded)
            view->FinishLoad();
        return *view;
    }
    // A horn notice (type 23): sender, kind, room, role and the horn chat record at 80.
    static std::vector<BYTE> HornNotice(WORD subKind, const std::u16string& text, LONG kind, LONG roomId, LONG sender)
    {
        std::vector<BYTE> notice(1104, 0);
        std::memcpy(&notice[0], &sender, 4);
        std::memcpy(&notice[4], &kind, 4);
        std::memcpy(&notice[12], &roomId, 4);
        std::memcpy(&notice[80], &subKind, 2);
        const WORD length = static_cast<WORD>(100 + text.size() * 2 + 2);
        std::memcpy(&notice[82], &length, 2);
        std::memcpy(&notice[180], text.data(), text.size() * 2);
        return notice;
    }
};

TEST_F(RoomHorns, HornsOfTheRoomReachTheBarNotTheChat)
{
    Open();
    Enter();
    ASSERT_NE(room->GetHornBar(), nullptr);
    ASSERT_NE(room->GetMsgBar(), nullptr);
    // The recording room writes horn notices down; the window's own routing is the base's.
    const auto user = HornNotice(0, u"小明:\r\n今晚有歌会", 5, 10002, kMemberId);
    room->recordingLines.CStdRoomLines::AddHornMessage(user.data(), user.size());
    // Differs from the horn before it in its sub kind, 1 instead of 0, and that sends it to the
    // chat.
    const auto broadcast = HornNotice(1, u"系统广播内容", 5, 0, 0);
    room->recordingLines.CStdRoomLines::AddHornMessage(broadcast.data(), broadcast.size());

    // A broadcast record of kind 3 carrying a stage horn.
    std::vector<BYTE> stage(1104, 0);
    const LONG three = 3;
    std::memcpy(&stage[4], &three, 4);
    const WORD sub = 2, length = 120;
    std::memcpy(&stage[80], &sub, 2);
    std::memcpy(&stage[82], &length, 2);
    // Seven characters are 14 bytes; the zeroed buffer ends the text.
    std::memcpy(&stage[180], u":\r\n送出烟花", 14);
    Notice(20, stage.data(), 1104);

    const std::string body = HornBody();
    EXPECT_NE(body.find("title=10002>"), std::string::npos);
    EXPECT_NE(body.find("今晚有歌会"), std::string::npos);
    EXPECT_NE(body.find("送出烟花"), std::string::npos);
    EXPECT_EQ(body.find("系统广播内容"), std::string::npos) << "the chat's";
    EXPECT_TRUE(ChatShows("系统广播内容"));
    EXPECT_FALSE(ChatShows("今晚有歌会"));

    // A siege result through a chat record of kind 6, said to the viewer.
    std::vector<BYTE> siege(4 + 68, 0);
    const WORD kind260 = 260;
    const LONG general = kViewerId, wife = kMemberId;
    std::memcpy(&siege[0], &kind260, 2);
    std::memcpy(&siege[4 + 4], &general, 4);
    std::memcpy(&siege[4 + 8], &wife, 4);
    ChatMsgRecord record = MakeChatMsgRecord(6, 0, u"");
    // The record is made with an empty text and filled by a raw copy, because these 72 bytes are
    // binary and contain zeros that would end a string.
    std::memcpy(record.text, siege.data(), siege.size());
    room->Lines().AddChatMessage(&record, 0);
    EXPECT_NE(HornBody().find("攻城信息"), std::string::npos);
    EXPECT_TRUE(ChatShows("成为本社区的大将军"));

    // A room reset empties the bar.
    room->ResetRoom(0);
    EXPECT_EQ(HornBody(), "");
}

TEST_F(RoomHorns, TheMarqueeWelcomesToTheRoom)
{
    Open();
    Enter();
    room->SetRoomTitle(u"测试房间一", kRoomId);
    FakeWebView& view = MarqueeView();
    // Stops the test here if nothing was called, as `back()` on an empty list is undefined.
    ASSERT_FALSE(view.functionCalls.empty());
    EXPECT_NE(WideToUtf8(view.functionCalls.back()).find("欢迎您来到 - 测试房间一(10001)"), std::string::npos)
        << WideToUtf8(view.functionCalls.back());
}

} // namespace
