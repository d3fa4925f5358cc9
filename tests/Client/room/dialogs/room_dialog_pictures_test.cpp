// Pictures of the room's dialogs with the default skin, for a look by eye:
// under a display server (xvfb-run) into build/tests/output.
#include "dialog_kick_box.h"
#include "dialog_set_pwd.h"
#include "dialog_setting_room_time_grap.h"
#include "dialog_transfer.h"
#include "next_modal.h"
#include "room_dialog_fixture.h"
#include "ui_testing.h"

#include <cstdlib>
#include <filesystem>

namespace {

// Takes pictures only when Qt runs on xcb; elsewhere the test is skipped, not failed.
class RoomDialogPictures : public RoomDialogTest {
protected:
    void SetUp() override
    {
        RoomDialogTest::SetUp();
        const char* platform = std::getenv("QT_QPA_PLATFORM");
        // GTEST_SKIP returns from SetUp, so the output folder is not created and the test body
        // does not run.
        if (!platform || std::string(platform) != "xcb")
            GTEST_SKIP() << "pictures are taken under a display server";
        std::filesystem::create_directories(OSTREL_TEST_OUTPUT_DIR);
    }

    // Shows one dialog modally, optionally prepares it through the callback, grabs it and closes
    // it again.
    template <class Dialog>
    void Save(Dialog& dialog, const char* name, const std::function<void(Dialog&)>& before = {})
    {
        // Must be in place before DoModal, which does not return until the dialog ends. The
        // callback therefore has to do the grab and end the dialog itself.
        uitest::NextModal<Dialog> next([&](Dialog& shown) {
            if (before)
                before(shown);
            uitest::PumpFor(600); // the display server shows it
            EXPECT_TRUE(uitest::SaveScreenGrab(&shown, std::string(OSTREL_TEST_OUTPUT_DIR) + name));
            shown.EndDialog(IDCANCEL);
        });
        dialog.DoModal();
        // Without this check, a dialog that never opened would pass with no picture taken.
        EXPECT_TRUE(next.Ran());
    }
};

class NoTransfer : public IRoomTransferHost {
    LONG GetRoomId() const override { return 10001; }
    void TransferUsers(LONG, LONG) override {}
};

TEST_F(RoomDialogPictures, ChatSettingsKickBoxPasswordAndTransfer)
{
    SettingsRoom room;
    room.settings.options = 0x01 | 0x20;
    room.settings.interval = 10;
    CDialogSettingRoomTimeGrap settings(nullptr, room);
    Save(settings, "room_chat_settings.png");

    CDialogKickBox kick;
    kick.SetMessage(u"(30000001)被管理员tester(20000001)踢出客户端！\n请遵守房间的规则。", 0x40);
    Save(kick, "room_kick_box.png");

    // This is global state read by the password dialog, so it is set back to 0 once the picture is
    // taken.
    g_GlobalData.RoomHasPassword = 1;
    CDialogSetPwd password;
    Save(password, "room_set_password.png");
    g_GlobalData.RoomHasPassword = 0;

    NoTransfer host;
    CDialogTransfer transfer;
    transfer.SetRoomWindow(&host);
    // The lambda is wrapped explicitly because Dialog is deduced from this argument too, and a
    // bare lambda would make that deduction fail.
    Save(transfer, "room_transfer.png", std::function<void(CDialogTransfer&)>([](CDialogTransfer& d) {
             d.GetDlgItem(IDC_TRANSFER_ROOM)->SetWindowText(u"10002");
         }));
}

} // namespace
