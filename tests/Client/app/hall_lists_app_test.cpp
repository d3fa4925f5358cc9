// The hall's event, package and activity lists end to end: the fake hall
// streams them after login, the downloaders fetch their pictures and movies
// from the resource host, and their done messages write the files the gift
// and game windows read.
#include "app_harness.h"

#include "dialog_login.h"
#include "global_data.h"
#include "hall_messages.h"
#include "main_frame_dlg.h"
#include "profile.h"
#include "ui_testing.h"
#include "web_site.h"

#include "textconv.h"

#include <gtest/gtest.h>

#include <cstring>

using apptest::AppHarness;
using apptest::RunInChild;

namespace {

// Builds one 248-byte event record with the id at offset 0, the picture path at 36 and the time at
// 228, the numbers in the machine's own byte order. The zero fill ends the path, as strlen leaves
// out its terminator, so a path may have at most 191 characters before it runs into the time.
// "Event/1.gif" takes bytes 36 to 46.
std::string EventBytes(int32_t id, const char* picture, int32_t time)
{
    std::string record(248, '\0');
    std::memcpy(record.data(), &id, 4);
    std::memcpy(record.data() + 36, picture, std::strlen(picture));
    std::memcpy(record.data() + 228, &time, 4);
    return record;
}

} // namespace

TEST(LanmoorHallLists, StreamedListsFetchTheirFilesAndTheDoneMessagesWriteTheirFiles)
{
    EXPECT_TRUE(RunInChild([] {
        AppHarness app;
        ASSERT_TRUE(app.Start());
        fake::WebSite resources;
        ASSERT_TRUE(resources.listening());
        resources.Put("/Res/images/act/1.gif", "event one");
        resources.Put("/Res/images/act/2.gif", "event two");
        // Each file's content is its own name, so a picture saved under the wrong name shows up in
        // the checks below.
        for (const char* name : {"31_6.png", "31_4.png", "31_1.gif"})
            resources.Put(std::string("/gift/Rv/") + name, name);
        resources.Put("/act/a.swf", "activity movie");
        resources.Put("/act/e.swf", "effect movie");
        for (const char16_t* key : {u"FtpEvent", u"ActivityHost"})
            app.WriteSetting("diy.ini", u"OTHERS", key, "127.0.0.1");
        // The port is known only once the server listens, so the setting is written here, before
        // the client starts and reads it.
        app.WriteSetting("diy.ini", u"OTHERS", u"ResourcePort", std::to_string(resources.port()));
        // The package names only 31_6.png, yet 31_1.gif is also expected in the Package folder
        // afterwards.
        const std::string picture = "http://127.0.0.1:" + std::to_string(resources.port()) + "/gift/Rv/31_6.png";
        app.hall().streams().SetEventRecords({EventBytes(1, "Event/1.gif", 100), EventBytes(2, "Event/2.gif", 200)});
        app.hall().streams().SetPackagesJson(R"([{"packageid": 4, "packagename": "礼包", "modifytime": 17, "packagepic": ")" +
                                             picture + R"("}])");
        app.hall().SetActivityJson(R"({"id": 3, "isactive": 0, "createtime": 5, "game_stage_id": "1,2", )"
                                   R"("flash": "/act/a.swf", "effectflash": "/act/e.swf"})");
        app.RunClient({}, [&](CMainFrameDlg& main) {
            // The dialog must exist and be visible before its fields are filled in.
            ASSERT_TRUE(apptest::PumpUntil([&] { return main.GetLoginDialog() && main.GetLoginDialog()->IsWindowVisible(); }));
            CDialogLogin* dialog = main.GetLoginDialog();
            dialog->GetDlgItem(IDC_LOGIN_NAME)->SetWindowText(u"tester");
            dialog->GetDlgItem(IDC_LOGIN_PASSWORD)->SetWindowText(u"ostrel123");
            dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LOGIN_BUTTON, BN_CLICKED), 0);
            // This waits for the lists alone. Their files come later, so the ready flags are
            // awaited separately before anything is read from disk.
            ASSERT_TRUE(apptest::PumpUntil([&] {
                return !g_GlobalData.Packages.empty() && g_GlobalData.Activity.id == 3;
            }));
            EXPECT_EQ(g_GlobalData.Packages[0].packageId, 4);
            // The stage ids arrive as one string, "1,2", and must be split into the numbers 1 and
            // 2.
            EXPECT_EQ(g_GlobalData.ActivityStageIds, (std::vector<int>{1, 2}));

            ASSERT_TRUE(apptest::PumpUntil([&] { return g_GlobalData.PackageReady && g_GlobalData.ActivityReady; }));
            EXPECT_NE(app.ReadFile("Package/package.xml").find("ID=\"4\""), std::string::npos);
            EXPECT_EQ(app.ReadFile("Package/31_6.png"), "31_6.png");
            EXPECT_EQ(app.ReadFile("Package/31_1.gif"), "31_1.gif");
            EXPECT_EQ(app.ReadFile("Activity/Activity.swf"), "activity movie");
            EXPECT_EQ(app.ReadFile("Activity/Effect.swf"), "effect movie");
            // The version written is the activity's createtime, 5. The fallback of 0 makes a
            // missing file or key fail.
            EXPECT_EQ(GetPrivateProfileIntW(u"ACTIVITY", u"Version", 0,
                                            CString(Utf8ToWide(app.programFolder() + "Activity/activity.ini"))),
                      5u);

            // The events come on their stream once the list arrives.
            ASSERT_TRUE(apptest::PumpUntil([&] { return g_GlobalData.Events.size() == 2; }));
            EXPECT_NE(app.ReadFile("EventUserRv.xml").find("Event/2.gif"), std::string::npos);
            EXPECT_EQ(app.ReadFile("Event/1.gif"), "event one");
            EXPECT_EQ(app.ReadFile("Event/2.gif"), "event two");
            main.SendMessage(WM_COMMAND, ID_MAIN_QUIT, 0);
        });
    }));
}
