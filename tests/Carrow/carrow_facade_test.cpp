#include "carrow.h"
#include "carrow_settings.h"
#include "cstring.h"
#include "recording_notify.h"
#include "ticks.h"

#include <gtest/gtest.h>

#include <string>

TEST(CarrowFacade, WithoutAWorkerCodesAreMinus10007UnlessTheOperationSaysOtherwise)
{
    CCarrow c;
    AccountLoginRecord account{};
    PartnerSite sites[10];
    EXPECT_EQ(c.LoginAccount(account), -10007);
    EXPECT_EQ(c.RefreshAccount(1), -10007);
    EXPECT_EQ(c.SendReport("x", 1, 0), -10007);
    EXPECT_EQ(c.SetNoticePeriod(0, 200), -10007);
    EXPECT_EQ(c.SetIdListPeriod(1, 2, 300), -10007);
    EXPECT_EQ(c.EnableBulletins(1), -10007);
    EXPECT_EQ(c.DownloadFile("a.txt"), -10007);
    EXPECT_EQ(c.DownloadUpdater(), 0);
    EXPECT_EQ(c.SetServiceRequest(1, 2, 3, "t", 1), 1);
    EXPECT_EQ(c.SetServiceRequestEx(1, 2, 3, 4, "t", 1), 1);
    EXPECT_EQ(c.QueryProgramUrl(1, 1), 1);
    EXPECT_EQ(c.QueryValue(), 1);
    EXPECT_EQ(c.GetServerList(sites, sizeof sites), 0);
    EXPECT_EQ(c.GetLoginValue(), 0);
    EXPECT_EQ(c.GetRoundTrip(), 0xffff);
    EXPECT_EQ(c.GetLocalIp(), 0u);
    EXPECT_EQ(c.Login(1, 2, 3, 4, 5), 0u);
    c.OnTimer(1000); // setters and posts do nothing
    c.SetLoginHost("x");
    c.Uninit();
}

TEST(CarrowFacade, InitTwiceFailsAndTheWorkerStartsWithItsDefaults)
{
    CCarrow c;
    ASSERT_EQ(c.Init(), 0);
    EXPECT_EQ(c.Init(), -1);
    EXPECT_EQ(c.GetRoundTrip(), 35);
    HallUserRecord user{};
    c.GetUserRecord(&user);
    EXPECT_GE(static_cast<DWORD>(user.userId), 1000000000u);
    EXPECT_EQ(std::u16string(user.nickName), u"游客" + std::u16string(FormatText(u"%u", static_cast<DWORD>(user.userId))));
    c.Uninit();
    EXPECT_EQ(c.GetRoundTrip(), 0xffff);
    EXPECT_EQ(c.Init(), 0) << "a released worker can be replaced";
    c.Uninit();
}

TEST(CarrowFacade, ASecondReportWaitsForTheFirst)
{
    CarrowSettings s;
    s.channelPort = 9; // nothing answers; the report waits for its reply
    s.udpWaitMs = 300;
    CCarrow c;
    ASSERT_EQ(c.InitWithSettings(s), 0);
    c.SetChannelServer(0x0100007F, 9);
    EXPECT_EQ(c.SendReport("first", 5, 1), 1);
    EXPECT_EQ(c.SendReport("second", 6, 1), 0);
    c.Uninit();
}

TEST(CarrowFacade, ExportsMakeAndFreeTheFacade)
{
    ReleaseCarrowObject(nullptr);
    CCarrow* c = CreateCarrowObject();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetRoundTrip(), 0xffff);
    EXPECT_EQ(c->Init(), 0);
    EXPECT_EQ(c->GetRoundTrip(), 35);
    ReleaseCarrowObject(c); // stops the worker first
}

TEST(CarrowFacade, ReleaseDoesNotWaitForASinkThatBlocks)
{
    // A sink that never returns in time must not hold the caller, nor crash
    // the worker when it finally returns.
    struct SlowSink : RecordingNotify {
        void OnLoginResult(LONG result, const ClientLoginResult* r) override
        {
            Sleep(1500);
            RecordingNotify::OnLoginResult(result, r);
        }
    };
    static SlowSink sink; // outlives the worker
    CarrowSettings s;
    s.loginHost.clear();
    s.fallbackHost1.clear();
    s.fallbackHost2.clear();
    s.tcpRequestMs = 100;
    s.udpWaitMs = 50;
    CCarrow* c = CreateCarrowObject();
    ASSERT_EQ(c->InitWithSettings(s), 0);
    c->SetNotify(&sink);
    c->Login(1, 0, 0, 0, 0);
    Sleep(500); // the login fails fast and the worker sits in the sink
    DWORD start = GetTickCount();
    ReleaseCarrowObject(c);
    EXPECT_LT(GetTickCount() - start, 1400u);
    Sleep(1500);
}
