// Pictures of the horn dialog and the notice editors with the default skin,
// for a look by eye: under a display server (xvfb-run) into build/tests/output.
#include "dialog_horn.h"
#include "dialog_room_msg.h"
#include "dialog_set_greetings.h"
#include "horn_dialog_fixture.h"
#include "horn_rules.h"
#include "next_modal.h"
#include "ui_testing.h"

#include <cstdlib>
#include <filesystem>

namespace {

// Skips itself unless Qt runs on xcb, since the pictures need a real screen to grab from.
class HornDialogPicture : public HornDialogTest {
protected:
    void SetUp() override
    {
        // The base set-up comes before the skip because TearDown runs for a skipped test too and
        // undoes what was set here.
        HornDialogTest::SetUp();
        const char* platform = std::getenv("QT_QPA_PLATFORM");
        if (!platform || std::string(platform) != "xcb")
            GTEST_SKIP() << "pictures are taken under a display server";
        std::filesystem::create_directories(OSTREL_TEST_OUTPUT_DIR);
    }
    // Joins without a separator, so the output macro must end in a slash.
    static std::string Path(const char* name) { return std::string(OSTREL_TEST_OUTPUT_DIR) + name; }
};

TEST_F(HornDialogPicture, HornDialogAndEditors)
{
    SetViewer(0x4); // a system manager sees the big horn too
    CDialogHorn horn(room, 1);
    horn.SetText(u"大家好，今晚八点房间有活动，欢迎来玩！");
    ASSERT_TRUE(horn.Create(IDD_HORN, &room.window));
    horn.SetWindowPos(nullptr, 100, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    horn.ShowWindow(SW_SHOW);
    // Messages have to be pumped before the grab, or the window may not have been painted yet.
    uitest::PumpFor(600);
    EXPECT_TRUE(uitest::SaveScreenGrab(&horn, Path("horn_dialog.png")));
    horn.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_HORN_FLY, BN_CLICKED), 0);
    uitest::PumpFor(300);
    EXPECT_TRUE(uitest::SaveScreenGrab(&horn, Path("horn_dialog_fly.png")));
    horn.DestroyWindow();

    // The modal editors sit over the room window.
    room.window.SetWindowPos(nullptr, 450, 300, 300, 200, SWP_NOZORDER);
    CDialogRoomMsg notice(&room.window);
    notice.SetRoomWindow(&room);
    // Parts 2 and 3 are the two texts and part 1 is the link, so the numbers don't follow the
    // order in which the notice is put together.
    notice.SetTimedNoticePart2(u"充值满100元送VIP一个月");
    notice.SetTimedNoticePart3(u"详情请咨询房间管理员");
    notice.SetTimedNoticePart1(u"http://127.0.0.1/pic/notice.jpg");
    // Has to be set up before DoModal, which doesn't return until the dialog ends; the callback
    // gets its turn while that call is running.
    uitest::NextModal<CDialogRoomMsg> shotNotice([&](CDialogRoomMsg& d) {
        uitest::PumpFor(600);
        EXPECT_TRUE(uitest::SaveScreenGrab(&d, Path("room_notice_editor.png")));
        // Without this DoModal would never return and the test would hang.
        d.EndDialog(IDCANCEL);
    });
    notice.SetTitleText(u"充值公告设置");
    notice.DoModal();

    CDialogSetGreetings greetings(&room);
    greetings.SetTitleText(u"设置问候语");
    uitest::NextModal<CDialogSetGreetings> shotGreetings([&](CDialogSetGreetings& d) {
        d.Edit().SetWindowText(u"欢迎来到本房间，祝您玩得开心！");
        uitest::PumpFor(600);
        EXPECT_TRUE(uitest::SaveScreenGrab(&d, Path("room_greeting_editor.png")));
        d.EndDialog(IDCANCEL);
    });
    greetings.DoModal();
}

} // namespace
