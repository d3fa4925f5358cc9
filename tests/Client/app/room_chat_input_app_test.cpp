// The chat input end to end in a live room: the user picks a font and a
// colour in the chat view's tool bar, types a resident's name as the target,
// ticks the whisper box and whispers; sends a quick phrase; then the input
// bars, on the room window's real connection, send a public line, a whisper,
// a colour bar and a temporary notice. The fake room server's log holds
// each record byte for byte. A face picked in the emoticon picker goes
// out in a line, and a whisper from the resident gets the automatic answer.
#include "app_harness.h"
#include "player_dlg.h"

#include "chat_view.h"
#include "chat_view_messages.h"
#include "chat_tool_bar_rules.h"
#include "cmenu.h"
#include "common_dialogs.h"
#include "fake_room_server.h"
#include "global_data.h"
#include "input_chat_edit.h"
#include "main_frame_dlg.h"
#include "room_chat_input_owner.h"
#include "room_wire.h"
#include "sample_rooms.h"
#include "sample_world.h"
#include "textconv.h"
#include "ui_testing.h"
#include "wire_bytes.h"
#include "chat_view_parts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

using apptest::AppHarness;
using apptest::RunInChild;

namespace {

constexpr int32_t kRoom = 10001, kTesterId = 20000001;
// The word goes into the arriving user's role field as it stands and decides his rank in the room.
constexpr int32_t kStarId = 30000010, kStarRole = 0x2; // VIP 1
constexpr uint32_t kChosenColour = 0x00332211;

// What the server received for one chat line, read from its own bytes: the
// 540-byte room record holds the addressee at 4 and the sent record from 28.
struct Received {
    // Defaults describe an empty line. SentChat overwrites every field from the record's bytes, so
    // a check that sees a zero here is seeing what was sent.
    int32_t addressee = 0;
    int kind = 0;
    uint32_t colour = 0;
    int32_t height = 0, weight = 0;
    std::u16string face, text;
};

// Reads up to `units` 16-bit units from byte `at` and does not stop at a zero unit, so fixed
// fields come back with their padding. A body that ends early gives a shorter string.
std::u16string Utf16At(const std::string& bytes, size_t at, size_t units)
{
    std::u16string text;
    // Both bytes of a unit must lie inside the body: with at = 128 and 131 bytes, unit 0 (128,
    // 129) is read and unit 1 (130, 131) is not.
    for (size_t i = 0; i < units && at + 2 * i + 1 < bytes.size(); ++i)
        text.push_back(static_cast<char16_t>(fake::Get16(bytes, at + 2 * i)));
    return text;
}

// Decodes the server's whole chat log again on each call and keeps the user's own lines in the
// order received. Line n therefore keeps its index as more arrive, which lets the test address
// lines by number.
std::vector<Received> SentChat(const fake::FakeRoomServer& server)
{
    std::vector<Received> lines;
    for (const fake::RoomReceived& r : server.ReceivedOf(fake::kRoomChat)) {
        const std::string& b = r.frame.body;
        // Lines relayed from others are not the client's output. A body under 128 bytes ends
        // before the text starts, so its fixed fields could not all be read.
        if (r.userId != kTesterId || b.size() < 128)
            continue;
        Received line;
        line.addressee = fake::Get32(b, 4);
        line.kind = fake::Get16(b, 28);
        const int length = fake::Get16(b, 30);
        line.colour = static_cast<uint32_t>(fake::Get32(b, 32));
        line.height = fake::Get32(b, 36);
        line.weight = fake::Get32(b, 52);
        line.face = Utf16At(b, 64, 32);
        // The face field is 32 units wide whatever the name's length. Cutting at the first zero
        // drops the padding, without which the comparison with a plain literal would fail; c_str()
        // ends the scan even if all 32 units are used.
        line.face.resize(std::char_traits<char16_t>::length(line.face.c_str()));
        // The length counts bytes from offset 28, so it includes the 100 fixed bytes before the
        // text at 128: a length of 120 leaves 20 bytes, or 10 units. The clamp keeps a length
        // under 100 from turning into a huge size_t.
        line.text = Utf16At(b, 128, static_cast<size_t>(std::max(0, length - 100)) / 2);
        lines.push_back(line);
    }
    return lines;
}

// Waits for at least `count` lines, not exactly that many. Callers pass the running total for the
// whole test and must check the result before indexing SentChat.
bool WaitForLines(const fake::FakeRoomServer& server, size_t count)
{
    return apptest::PumpUntil([&] { return SentChat(server).size() >= count; });
}

// Replaces whatever the input holds, then reports the Return key as the edit control would.
// SendMessage returns only after the view has handled it, so the header may live on the stack.
void Enter(CChatView& chat, const char16_t* text)
{
    InputBoxOf(chat).SetWindowText(text);
    NMHDR header{InputBoxOf(chat).GetSafeHwnd(), IDC_CHAT_INPUT, NM_RETURN};
    chat.SendMessage(WM_NOTIFY, IDC_CHAT_INPUT, reinterpret_cast<LPARAM>(&header));
}

// Plays the typing and then the leaving of the box. Setting a combo box's text from code raises no
// CBN_EDITCHANGE in Win32, so both notifications are sent by hand, in the order a user would cause
// them.
void TypeTarget(CChatToolBar& bar, const char16_t* name)
{
    ChildWindow<CSkinComboBox>(bar, CChatToolBar::kTargetBoxId).SetWindowText(name);
    const LPARAM box = reinterpret_cast<LPARAM>(ChildWindow<CSkinComboBox>(bar, CChatToolBar::kTargetBoxId).GetSafeHwnd());
    bar.SendMessage(WM_COMMAND, MAKEWPARAM(CChatToolBar::kTargetBoxId, CBN_EDITCHANGE), box);
    bar.SendMessage(WM_COMMAND, MAKEWPARAM(CChatToolBar::kTargetBoxId, CBN_KILLFOCUS), box);
}

// Read afresh at each call, because the name is known only once the user has logged in.
std::u16string Nick() { return std::u16string(g_GlobalData.CurrentUser.nickName); }

// The resident's whisper to the user, as the room server relays it.
fake::TimedPush WhisperFromTheResident(const std::string& text)
{
    fake::ChatLine line;
    line.addressee = kTesterId;
    line.senderId = kStarId;
    line.roomId = kRoom;
    line.kind = 256;
    line.text = text;
    fake::TimedPush push;
    push.roomId = kRoom;
    push.frame = fake::WriteRoomFrame(fake::kRoomChat, fake::RoomItemBytes(5, fake::WriteChatLine(line)), {{4, kRoom}});
    return push;
}

} // namespace

// One running list of lines ties the steps together: index 0 is the whisper, 1 the quick phrase, 2
// to 5 the input bars, 6 the face and 7 the automatic answer. The font, the target and the whisper
// state carry over between steps, so moving or adding a send shifts the later indices and
// expectations.
TEST(LanmoorRoomChatInput, FontColourWhisperAndTheInputBarsReachTheRoom)
{
    EXPECT_TRUE(RunInChild([] {
        AppHarness app;
        app.InstallWebBridge();
        ASSERT_TRUE(app.Start());
        fake::FakeRoomServer server(fake::FakeRoomServer::Options{app.host(), 0});
        ASSERT_TRUE(server.Start());
        fake::FurnishSampleRooms(server);
        auto web = apptest::StartCommunity(app, &server, 9);

        app.RunClient({}, [&](CMainFrameDlg& main) {
            ASSERT_TRUE(apptest::LogInUntilListed(main, u"tester", kRoom));
            ASSERT_TRUE(apptest::PressEnterOnSearchPage(main, u"测试", kRoom));
            // The window alone is not enough: the steps below dereference the chat view, send on
            // the room's connection and rely on the user's own rights in the room, so all of these
            // must be in place first.
            ASSERT_TRUE(apptest::PumpUntil([&] {
                CPlayerDlg* room = main.GetRoomWindow();
                return room && room->GetConnection().GetRoomId() == kRoom && room->GetChatView() &&
                       g_GlobalData.OwnRoomUser.userId == kTesterId;
            }));
            CPlayerDlg* room = main.GetRoomWindow();
            CChatView& chat = *room->GetChatView();
            CChatToolBar& bar = chat.ToolBar();

            fake::WireUser star;
            star.userId = kStarId;
            star.name = "星光";
            star.roleWord = kStarRole;
            fake::TimedPush arrival;
            arrival.roomId = kRoom;
            arrival.arrival = star;
            server.SchedulePushes({arrival});
            // The target is typed by name and must resolve to an id, so the resident has to be in
            // the room's user list before TypeTarget runs.
            ASSERT_TRUE(apptest::PumpUntil([&] { return room->Users().FindUserIdByName(u"星光", 0) == kStarId; }));

            // The font dialog answers 黑体, 20 pixels, bold, in the chosen colour.
            SetFontDialogRunner([](CHOOSEFONTW& choice) {
                // A negative lfHeight asks for a character height, here 20 pixels. The record is
                // expected to carry 16, positive, so this also covers the limit on size.
                choice.lpLogFont->lfHeight = -20;
                choice.lpLogFont->lfWeight = 700;
                // sizeof takes in the terminating zero: two characters and the zero, 6 bytes.
                std::memcpy(choice.lpLogFont->lfFaceName, u"黑体", sizeof(u"黑体"));
                choice.rgbColors = kChosenColour;
                return TRUE;
            });
            bar.SendMessage(WM_COMMAND, CChatToolBar::kFontCommand, 0);
            // The command was sent, not posted, so the dialog has already been answered and the
            // runner can be removed at once.
            SetFontDialogRunner(nullptr);

            TypeTarget(bar, u"星光");
            ASSERT_EQ(bar.GetTargetId(), static_cast<DWORD>(kStarId));
            bar.SendMessage(WM_COMMAND, CChatToolBar::kWhisperBoxId, 0);
            ASSERT_EQ(bar.IsWhisper(), 1) << "the room owner may whisper";
            Enter(chat, u"你好:0A01");
            ASSERT_TRUE(WaitForLines(server, 1));
            {
                const Received whisper = SentChat(server)[0];
                EXPECT_EQ(whisper.kind, 256);
                EXPECT_EQ(whisper.addressee, kStarId);
                EXPECT_EQ(whisper.colour, kChosenColour);
                EXPECT_EQ(whisper.height, 16) << "held to 16";
                EXPECT_EQ(whisper.weight, 700);
                EXPECT_EQ(whisper.face, u"黑体");
                // The client itself puts the speaker, target and manner of speaking in front of
                // the words. The face code :0A01 travels as plain text.
                EXPECT_EQ(whisper.text, Nick() + u" 对： 星光 悄悄地说： 你好:0A01");
            }

            // A quick phrase goes at once as a public line to the target.
            bar.SetWhisper(false);
            g_GlobalData.QuickWords[0] = u"欢迎光临";
            // Answers the menu with command 10000, which picks the first quick phrase, the one set
            // just above.
            SetPopupMenuRunner([](HMENU, POINT) -> UINT { return 10000; });
            bar.SendMessage(WM_COMMAND, CChatToolBar::kQuickPhraseCommand, 0);
            SetPopupMenuRunner(nullptr);
            ASSERT_TRUE(WaitForLines(server, 2));
            EXPECT_EQ(SentChat(server)[1].kind, 257);
            EXPECT_EQ(SentChat(server)[1].text, Nick() + u" 对： 星光 说： 欢迎光临");

            // The input bars on the room window's connection.
            CRoomChatInputOwner owner(*room);
            CInputChatEdit input;
            input.SetOwner(&owner);
            ASSERT_TRUE(input.Create(u"", WS_CHILD | WS_VISIBLE, CRect(240, 420, 840, 510), room, 2450));
            // The size matches the rectangle above: 840 - 240 = 600 wide and 510 - 420 = 90 high.
            input.SendMessage(WM_SIZE, 0, MAKELPARAM(600, 90));
            input.Entry().SetWindowText(u"大家好");
            input.SendMessage(WM_COMMAND, CInputChatEdit::kSendId, 0);
            // These bars keep a target and whisper state of their own: the line just sent is
            // expected with addressee 0, although the chat view's tool bar still aims at the
            // resident. The font and colour are shared by both.
            input.GetToolBar()->SetTarget(u"星光", kStarId);
            input.GetToolBar()->SetWhisper(true);
            input.Entry().SetWindowText(u"悄悄话");
            input.SendMessage(WM_COMMAND, CInputChatEdit::kSendId, 0);
            const CString colourBar = u"<number>3<number>";
            // The first parameter is the kind the line goes out with, the second a pointer to its
            // text, which stays valid during the synchronous send. Whisper is still on here, yet
            // the line is expected with the public wording.
            input.SendMessage(WM_CHAT_INSERT_TEXT, 261, reinterpret_cast<LPARAM>(colourBar.GetString()));
            input.SendMessage(WM_COMMAND, CInputChatEdit::kNoticeModeItem, 0);
            ASSERT_EQ(input.IsNoticeMode(), 1) << "the room owner may publish notices";
            input.Entry().SetWindowText(u"今晚八点开唱");
            input.SendMessage(WM_COMMAND, CInputChatEdit::kSendId, 0);
            // Six in all: the whisper and the phrase from the chat view, then four from the bars.
            ASSERT_TRUE(WaitForLines(server, 6));
            const std::vector<Received> lines = SentChat(server);
            // In sending order. The notice goes to the user's own id instead of the target and
            // carries a signature with his name and id.
            const struct {
                int kind;
                int32_t addressee;
                std::u16string text;
            } expected[] = {
                {257, 0, Nick() + u" 说： 大家好"},
                {256, kStarId, Nick() + u" 对： 星光 悄悄地说： 悄悄话"},
                {261, kStarId, Nick() + u" 对： 星光 说： <number>3<number>"},
                {266, kTesterId, u"今晚八点开唱    －－【" + Nick() + u"】(20000001)发布"},
            };
            for (size_t i = 0; i < std::size(expected); ++i) {
                SCOPED_TRACE(i);
                // Skips the two lines the chat view sent earlier.
                const Received& line = lines[2 + i];
                EXPECT_EQ(line.kind, expected[i].kind);
                EXPECT_EQ(line.addressee, expected[i].addressee);
                EXPECT_EQ(line.text, expected[i].text);
                EXPECT_EQ(line.colour, kChosenColour) << "every line carries the chat format";
                EXPECT_EQ(line.face, u"黑体");
            }

            // A face from the picker: the face button opens it over the strip
            // and a click on the first cell puts its code in the input.
            g_ChatInputChoices.faceCategory = 0;
            // Emptied so that a code found later can only have come from the picker.
            InputBoxOf(chat).SetWindowText(u"");
            bar.SendMessage(WM_COMMAND, CChatToolBar::kFaceCommand, 0);
            CWnd* picker = bar.GetFacePicker();
            ASSERT_TRUE(picker && picker->GetSafeHwnd());
            uitest::Click(picker, CPoint(15, 37));
            ASSERT_TRUE(apptest::PumpUntil([&] {
                CString typed;
                InputBoxOf(chat).GetWindowText(typed);
                return typed.Find(u":0A01") >= 0;
            }));
            // Enter() is not used here, because it would replace the text the picker has just put
            // in.
            NMHDR enter{InputBoxOf(chat).GetSafeHwnd(), IDC_CHAT_INPUT, NM_RETURN};
            chat.SendMessage(WM_NOTIFY, IDC_CHAT_INPUT, reinterpret_cast<LPARAM>(&enter));
            ASSERT_TRUE(WaitForLines(server, 7));
            EXPECT_EQ(SentChat(server)[6].kind, 257);
            EXPECT_EQ(SentChat(server)[6].text, Nick() + u" 对： 星光 说： :0A01");

            // With an automatic answer set, the resident's whisper gets one.
            ASSERT_FALSE(g_GlobalData.PresetAutoAnswers.empty());
            // Set before the whisper is pushed, so that it is already on when the whisper arrives.
            g_GlobalData.AutoAnswerStatus = 1;
            server.SchedulePushes({WhisperFromTheResident("星光 对： tester 悄悄地说： 在吗？")});
            ASSERT_TRUE(WaitForLines(server, 8));
            EXPECT_EQ(SentChat(server)[7].kind, 270);
            EXPECT_EQ(SentChat(server)[7].addressee, kStarId);
            // Looks for the preset answer within the line, as the client may put other words
            // around it.
            EXPECT_NE(SentChat(server)[7].text.find(std::u16string(g_GlobalData.PresetAutoAnswers[0].GetString())),
                      std::u16string::npos);
            g_GlobalData.AutoAnswerStatus = 0;

            // Optional: pictures are taken only when the variable is set. Its value is joined to
            // the file name without a separator, so it must end in a slash.
            if (const char* folder = std::getenv("OSTREL_CHAT_INPUT_SHOT")) {
                CNewInputChatEdit newInput;
                newInput.SetOwner(&owner);
                ASSERT_TRUE(newInput.Create(u"", WS_CHILD | WS_VISIBLE, CRect(240, 520, 840, 578), room, 2451));
                newInput.SendMessage(WM_SIZE, 0, MAKELPARAM(600, 58));
                input.Entry().SetWindowText(u"输入要说的话");
                // Raises the room window without moving or resizing it, then lets messages run for
                // 1500 ms so that the bars are painted before the grab.
                room->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
                uitest::PumpFor(1500);
                EXPECT_TRUE(uitest::SaveScreenGrab(room, std::string(folder) + "chat_input_bars.png"));
            }
            // The bar's window is a child of the room's, but the object lives on this stack, so
            // its window is destroyed before the room closes.
            input.DestroyWindow();
            // Closing ends the life of the room window, so `room`, `chat` and `bar` must not be
            // used after this.
            room->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
            EXPECT_TRUE(apptest::PumpUntil([&] { return main.GetRoomWindow() == nullptr; }));
            main.SendMessage(WM_COMMAND, ID_MAIN_QUIT, 0);
        });
    }));
}
