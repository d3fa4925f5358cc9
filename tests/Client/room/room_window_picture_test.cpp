/*
 * Feeds a room window the raw notices of an entry, a welcome line, four members and three chat
 * lines, then saves a picture of it. The records are zero-filled buffers with fields copied to
 * fixed offsets. The Qt platform in the environment decides how the picture is taken and where it
 * is saved.
 */
#include "room_fixture.h"

#include "room_messages.h"

#include <cstdlib>
#include <filesystem>

namespace {

class RoomWindowPicture : public RoomWindowTest {};

// The room of the fake community as a member sees it: its name in the
// caption and the header, a few members, the welcome line and some chat.
TEST_F(RoomWindowPicture, StandardRoomWithMembersAndLines)
{
    // getenv gives null when the variable is unset, so the pointer is tested before a string is
    // made of it.
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const bool screen = platform && std::string(platform) == "xcb";
    Open();
    Enter();
    std::vector<BYTE> entered(180, 0);
    const LONG roomId = kRoomId, manager = kMemberId;
    std::memcpy(&entered[8], &roomId, 4);
    // Ten bytes are the five UTF-16 units of the name; the zero fill ends the string.
    std::memcpy(&entered[12], u"测试房间一", 10);
    std::memcpy(&entered[80], &manager, 4);
    Notice(1, entered.data(), 180);
    ChatMsgRecord welcome = MakeChatMsgRecord(4, 0, u"欢迎来到测试房间一，请文明聊天！");
    Notice(20, &welcome, sizeof welcome);
    AddMember(Member(kViewerId, u"测试员"));
    AddMember(Member(kMemberId, u"小明", 0x8));
    AddMember(Member(kMemberId + 1, u"小红"));
    AddMember(Member(kMemberId + 2, u"小刚"));
    const struct {
        LONG sender;
        const char16_t* text;
    } lines[] = {{kMemberId, u"大家好，欢迎新朋友！"}, {kMemberId + 1, u"晚上好"}, {kViewerId, u"你们好，我是新来的"}};
    for (const auto& line : lines) {
        std::vector<BYTE> chat(540, 0);
        // The length is the 100 bytes from offset 28 to the text plus two per unit: 晚上好 gives 106,
        // and the copy below takes 6.
        const WORD kind = 1, length = static_cast<WORD>(100 + std::char_traits<char16_t>::length(line.text) * 2);
        std::memcpy(&chat[12], &line.sender, 4);
        std::memcpy(&chat[28], &kind, 2);
        std::memcpy(&chat[30], &length, 2);
        std::memcpy(&chat[128], line.text, length - 100);
        Notice(4, chat.data(), 540);
    }
    room->ShowWindow(SW_SHOW);
    EXPECT_EQ(room->GetTitleText(), CString(u"视频房间(测试房间一)"));
    EXPECT_EQ(room->GetUserBar()->Users().size(), 4u);
    std::filesystem::create_directories(OSTREL_TEST_OUTPUT_DIR);
    if (screen) {
        uitest::PumpFor(600);
        EXPECT_TRUE(uitest::SaveScreenGrab(room.get(), std::string(OSTREL_TEST_OUTPUT_DIR) + "room_window_layout.png"));
    } else {
        EXPECT_TRUE(uitest::SaveScreenshot(room.get(), ::testing::TempDir() + "room_window.png"));
    }
}

} // namespace
