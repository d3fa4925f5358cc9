// The hall's event, package and activity lists end to end: the fake hall
// streams them after login, and the downloaders' done messages write the
// files the gift and game windows read.
#include "app_harness.h"

#include "dialog_login.h"
#include "global_data.h"
#include "hall_messages.h"
#include "main_frame_dlg.h"
#include "profile.h"
#include "ui_testing.h"

#include "textconv.h"

#include <gtest/gtest.h>

#include <cstring>

using apptest::AppHarness;
using apptest::RunInChild;

namespace {

constexpr int kWaitMs = 20000;

std::string EventBytes(int32_t id, const char* picture, int32_t time)
{
    std::string record(248, '\0');
    std::memcpy(record.data(), &id, 4);
    std::memcpy(record.data() + 36, picture, std::strlen(picture));
    std::memcpy(record.data() + 228, &time, 4);
    return record;
}

} // namespace

TEST(LanmoorHallLists, StreamedListsAreKeptAndTheDoneMessagesWriteTheirFiles)
{
    EXPECT_TRUE(RunInChild([] {
        AppHarness app;
        ASSERT_TRUE(app.Start());
        app.hall().streams().SetEventRecords({EventBytes(1, "Event/1.gif", 100), EventBytes(2, "Event/2.gif", 200)});
        app.hall().streams().SetPackagesJson(R"([{"packageid": 4, "packagename": "礼包", "modifytime": 17}])");
        app.hall().SetActivityJson(R"({"id": 3, "isactive": 0, "createtime": 5, "game_stage_id": "1,2"})");
        app.RunClient({}, [&](CMainFrameDlg& main) {
            ASSERT_TRUE(uitest::PumpUntil([&] { return main.GetLoginDialog() && main.GetLoginDialog()->IsWindowVisible(); }));
            CDialogLogin* dialog = main.GetLoginDialog();
            dialog->GetDlgItem(IDC_LOGIN_NAME)->SetWindowText(u"tester");
            dialog->GetDlgItem(IDC_LOGIN_PASSWORD)->SetWindowText(u"ostrel123");
            dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LOGIN_BUTTON, BN_CLICKED), 0);
            ASSERT_TRUE(uitest::PumpUntil([&] {
                return !g_GlobalData.Packages.empty() && g_GlobalData.Activity.id == 3;
            }, kWaitMs));
            EXPECT_EQ(g_GlobalData.Packages[0].packageId, 4);
            EXPECT_EQ(g_GlobalData.ActivityStageIds, (std::vector<int>{1, 2}));
            EXPECT_FALSE(g_GlobalData.ActivityReady);

            main.SendMessage(WM_PACKAGE_PICTURES_DONE, 0, 0);
            main.SendMessage(WM_ACTIVITY_DONE, 0, 0);
            EXPECT_TRUE(g_GlobalData.PackageReady);
            EXPECT_TRUE(g_GlobalData.ActivityReady);
            EXPECT_NE(app.ReadFile("Package/package.xml").find("ID=\"4\""), std::string::npos);
            EXPECT_EQ(GetPrivateProfileIntW(u"ACTIVITY", u"Version", 0,
                                            CString(Utf8ToWide(app.programFolder() + "Activity/activity.ini"))),
                      5u);

            // The events come on their stream once the list arrives. The
            // client may not have read the stream's answer when the request
            // is seen, so the pictures are reported done until it has.
            ASSERT_TRUE(uitest::PumpUntil([&] { return app.hall().streams().CountOf(8215) > 0; }, kWaitMs));
            ASSERT_TRUE(uitest::PumpUntil([&] {
                main.SendMessage(WM_EVENT_PICTURES_DONE, 0, 0);
                return g_GlobalData.Events.size() == 2;
            }, kWaitMs));
            EXPECT_NE(app.ReadFile("EventUserRv.xml").find("Event/2.gif"), std::string::npos);
            main.SendMessage(WM_COMMAND, ID_MAIN_QUIT, 0);
        });
    }));
}
