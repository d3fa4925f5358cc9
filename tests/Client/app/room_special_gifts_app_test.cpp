// The spreading gift end to end: the dialog asks the hall about the room,
// and only the hall's answer, brought to the gift bar by the main window,
// sends the gift to the room server; a cancelled dialog asks nothing.
#include "app_harness.h"

#include "dialog_group_props.h"
#include "fake_room_server.h"
#include "html_messages.h"
#include "main_frame_dlg.h"
#include "next_modal.h"
#include "player_dlg.h"
#include "sample_rooms.h"
#include "sample_world.h"
#include "special_prop_entry.h"
#include "ui_testing.h"
#include "web_site.h"
#include "wire_bytes.h"

#include <gtest/gtest.h>

using apptest::AppHarness;
using apptest::RunInChild;

namespace {

// kTargetRoom is the same number the test types into the dialog as u"10002"; change both together.
constexpr int32_t kRoom = 10001, kTargetRoom = 10002;
constexpr int32_t kSpreading = 2099, kTextQuery = 8454;

// The gift requests for the spreading prop, their data after the sub-header.
std::vector<std::string> SpreadingGifts(const fake::FakeRoomServer& server)
{
    std::vector<std::string> out;
    for (const fake::RoomReceived& r : server.ReceivedOf(fake::kRoomRequest)) {
        // Only the low 16 bits of the word at body offset 12 count as the sub-command; the mask
        // drops the upper half.
        const int32_t sub = fake::Get32(r.frame.body, 12) & 0xFFFF;
        // The size test stands before the prop read, so a body shorter than 60 bytes is skipped
        // instead of being read past its end. Gift data begins at body offset 16, which puts the
        // prop id, at gift offset 12, at body offset 28.
        if ((sub == 1 || sub == 10) && r.frame.body.size() >= 16 + 44 && fake::Get32(r.frame.body, 16 + 12) == kSpreading)
            out.push_back(r.frame.body.substr(16));
    }
    return out;
}

// Counts over the hall's whole request log, so callers compare against a count taken earlier.
size_t TextQueries(const fake::FakeHallServer& hall)
{
    size_t n = 0;
    for (const fake::ReceivedRequest& r : hall.Requests())
        n += r.message.word[1] == kTextQuery;
    return n;
}

// The UTF-16 names of a gift request's name block.
std::vector<std::u16string> Names(const std::string& gift)
{
    std::vector<std::u16string> names;
    // The block's byte length is the 16-bit value at offset 2, and the block follows the 44 fixed
    // bytes.
    const size_t end = 44 + fake::Get16(gift, 2);
    // Each entry is a 4-byte length and then the text: u"tester" takes 4 + 12 bytes, so the entry
    // after it starts at 44 + 16 = 60.
    for (size_t at = 44; at + 4 <= end && at + 4 <= gift.size();) {
        const size_t length = static_cast<size_t>(fake::Get32(gift, at));
        at += 4;
        // Names read before a cut-off one are still returned.
        if (at + length > gift.size())
            break;
        // The length is in bytes, two to a char16_t: 祝福 has length 4 and gives 2 units.
        names.emplace_back(reinterpret_cast<const char16_t*>(gift.data() + at), length / 2);
        at += length;
    }
    return names;
}

} // namespace

TEST(LanmoorSpecialGifts, TheSpreadingGiftGoesOnTheHallsAnswerAndNeverAfterACancel)
{
    EXPECT_TRUE(RunInChild([] {
        AppHarness app;
        ASSERT_TRUE(app.Start());
        fake::FakeRoomServer server(fake::FakeRoomServer::Options{app.host(), 0});
        ASSERT_TRUE(server.Start());
        fake::FurnishSampleRooms(server);
        auto web = apptest::StartCommunity(app, &server);

        app.RunClient({}, [&](CMainFrameDlg& main) {
            ASSERT_TRUE(apptest::LogInUntilListed(main, u"tester", kRoom));
            // Posting returns before the room is entered, hence the wait below for the window, its
            // room id and its gift bar together.
            main.PostMessage(WM_EXTERNAL_ENTER_ROOM, kRoom, 0);
            ASSERT_TRUE(apptest::PumpUntil([&] {
                CPlayerDlg* room = main.GetRoomWindow();
                return room && room->GetConnection().GetRoomId() == kRoom && room->GetGiftBar();
            }));
            CPlayerDlg& room = *main.GetRoomWindow();
            PropInfo spreading{};
            spreading.ID = kSpreading;
            const size_t queriesBefore = TextQueries(app.hall());

            // Cancelled: the hall is not asked, nothing goes.
            {
                // The handler has to be in place before the dialog opens, because a modal dialog
                // holds the caller until it is closed.
                uitest::NextModal<CDialogSpreading> next([](CDialogSpreading& d) { d.EndDialog(IDCANCEL); });
                OpenSpecialPropDialog(*room.SpecialGiftRoom(), spreading, 0, false);
                ASSERT_TRUE(next.Ran());
            }
            // A query that never comes cannot be waited for, so messages are pumped for a while to
            // let a stray one show up.
            uitest::PumpFor(300);
            EXPECT_EQ(TextQueries(app.hall()), queriesBefore);

            {
                uitest::NextModal<CDialogSpreading> next([](CDialogSpreading& d) {
                    d.GetDlgItem(IDC_SPREADING_ROOM)->SetWindowText(u"10002");
                    d.GetDlgItem(IDC_SPREADING_MESSAGE)->SetWindowText(u"祝福");
                    static_cast<CButton*>(d.GetDlgItem(IDC_CLASS_REGISTERED))->SetCheck(BST_CHECKED);
                    uitest::Click(d.GetDlgItem(IDC_SPREADING_SEND), CPoint(10, 10));
                });
                OpenSpecialPropDialog(*room.SpecialGiftRoom(), spreading, 0, false);
                ASSERT_TRUE(next.Ran());
            }
            // Nothing pumps messages between the dialog's end and this check, so a gift found here
            // would have gone without waiting for the answer.
            EXPECT_TRUE(SpreadingGifts(server).empty()) << "not before the hall answers";
            ASSERT_TRUE(apptest::PumpUntil([&] { return SpreadingGifts(server).size() == 1; }));
            EXPECT_EQ(TextQueries(app.hall()), queriesBefore + 1);
            // Offsets below count from the gift data, not the body: offset 8 here is body byte 24.
            const std::string gift = SpreadingGifts(server)[0];
            EXPECT_EQ(fake::Get32(gift, 8), kTargetRoom) << "the room is the receiver";
            EXPECT_EQ(fake::Get32(gift, 16), 1);
            EXPECT_EQ(fake::Get32(gift, 28), kRoom);
            EXPECT_EQ(fake::Get16(gift, 32), 4);
            EXPECT_EQ(static_cast<uint8_t>(gift[34]), 1);
            const std::vector<std::u16string> names = Names(gift);
            // Must stop here on a mismatch, since the lines below index three names.
            ASSERT_EQ(names.size(), 3u);
            EXPECT_EQ(names[0], u"tester");
            // rfind from position 0 matches only at the start; the rest of the answer is left
            // unchecked. The id in it is the sender's room, not the target.
            EXPECT_EQ(names[1].rfind(u"roomid=10001&", 0), 0u) << "the hall's answer";
            EXPECT_EQ(names[2], u"祝福");
            uitest::PumpFor(300);
            EXPECT_EQ(SpreadingGifts(server).size(), 1u) << "one answer, one gift";

            // The room reference is not to be used past this point: the main window drops the room
            // window before the quit is sent.
            room.SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
            EXPECT_TRUE(apptest::PumpUntil([&] { return main.GetRoomWindow() == nullptr; }));
            main.SendMessage(WM_COMMAND, ID_MAIN_QUIT, 0);
        });
    }));
}
