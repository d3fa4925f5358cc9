#include "carrow.h"
#include "carrow_settings.h"
#include "cstring.h"
#include "carrow_test_support.h"
#include "recording_notify.h"
#include "ticks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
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
    // Nothing answers: the first report waits for its reply until release cuts it.
    CarrowSettings s;
    s.channelPort = 9;
    s.udpWaitMs = 600000;
    s.udpReceiveAttempts = 1000000;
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

namespace {

// Answers the status poll with one count, so that every poll is a sink call.
fake::FakeHallServer::ReplyScript CountedStatus()
{
    return [](const fake::HallMessage& request) {
        int32_t w[11] = {};
        w[1] = request.command();
        w[4] = 1;
        return fake::WriteHallMessage(w, std::string(8, '\x01'));
    };
}

// A sink whose user-update call holds the worker until it is let go, and
// which counts the calls that run after release returned.
class HeldSink : public RecordingNotify {
public:
    void OnUserUpdates(const BYTE* records, LONG count) override
    {
        {
            std::unique_lock<std::mutex> lock(m_lock);
            ++m_running;
            m_late += m_released;
            m_entered = true;
            m_changed.notify_all();
            m_changed.wait(lock, [&] { return m_letGo; });
        }
        RecordingNotify::OnUserUpdates(records, count);
        std::lock_guard<std::mutex> lock(m_lock);
        --m_running;
        m_late += m_released;
    }
    void OnPackages(LONG count, const PackageRecord* packages) override
    {
        CountIfLate();
        RecordingNotify::OnPackages(count, packages);
    }
    void OnLoginResult(LONG result, const ClientLoginResult* login) override
    {
        CountIfLate();
        RecordingNotify::OnLoginResult(result, login);
    }
    bool WaitInside()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        return m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_entered; });
    }
    void LetGo()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_letGo = true;
        m_changed.notify_all();
    }
    // Once release has returned: what is still running, and from now on every call is late.
    int Released()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_released = true;
        return m_running;
    }
    int LateCalls()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_late;
    }

private:
    void CountIfLate()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_late += m_released;
    }

    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_entered = false, m_letGo = false, m_released = false;
    int m_running = 0, m_late = 0;
};

} // namespace

TEST_F(CarrowAgainstFakeHall, ReleaseWaitsForTheSinkCallUnderWayAndNoneStartsAfterIt)
{
    server.ScriptReply(8452, CountedStatus());
    server.streams().SetPackagesJson(R"([{"packageid": 1}])");
    HeldSink held;
    CarrowSettings settings = QuickSettings(server);
    // The held call is let go only once release has told the worker to end.
    settings.onQuitting = [&] { held.LetGo(); };
    CCarrow* c = CreateCarrowObject();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->InitWithSettings(settings), 0);
    c->SetNotify(&held);
    c->SetUserId(555, 666);
    c->SetLoginServer(server.address(), settings.loginUdpPort);
    c->Login(1, 1000, 0, 0, 0);
    ASSERT_TRUE(held.WaitFor("OnLoginResult"));
    ASSERT_TRUE(server.WaitFor(8452, 1)); // the room list started the status poll
    ASSERT_TRUE(held.WaitInside());
    // More replies on their way: polls queued behind the held call, and
    // package streams whose threads hand in their connects and frames.
    for (int i = 0; i < 20; ++i) {
        c->OnTimer(120000);
        c->OpenPackageStream(0);
    }
    ReleaseCarrowObject(c);
    EXPECT_EQ(held.Released(), 0) << "release returned while a sink call ran";
    EXPECT_EQ(held.LateCalls(), 0);
    EXPECT_EQ(held.CountOf("OnUserUpdates"), 1u) << "nothing queued behind the held call was reported";
}

TEST_F(CarrowAgainstFakeHall, ASwitchedSinkIsNotCalledOnceTheSwitchReturns)
{
    server.ScriptReply(8452, CountedStatus());
    HeldSink held;
    RecordingNotify next;
    CarrowSettings settings = QuickSettings(server);
    CCarrow* c = CreateCarrowObject();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->InitWithSettings(settings), 0);
    c->SetNotify(&held);
    c->SetUserId(555, 666);
    c->SetLoginServer(server.address(), settings.loginUdpPort);
    c->Login(1, 1000, 0, 0, 0);
    ASSERT_TRUE(held.WaitInside());
    // The switch must wait for the held call; it is let go only after a
    // while, so a switch that returns at once is seen returning early.
    auto switched = std::async(std::launch::async, [&] {
        c->SetNotify(&next);
        return held.Released();
    });
    EXPECT_EQ(switched.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout)
        << "the switch returned while the old sink was in a call";
    held.LetGo();
    EXPECT_EQ(switched.get(), 0);
    c->OnTimer(120000);
    EXPECT_TRUE(next.WaitFor("OnUserUpdates"));
    ReleaseCarrowObject(c);
    EXPECT_EQ(held.LateCalls(), 0);
}

namespace {

// Hands the worker on to another sink from inside its own call.
class SwitchingSink : public RecordingNotify {
public:
    SwitchingSink(CCarrow& carrow, ICarrowNotify& next) : m_carrow(carrow), m_next(next) {}
    void OnLoginResult(LONG result, const ClientLoginResult* login) override
    {
        m_carrow.SetNotify(&m_next);
        RecordingNotify::OnLoginResult(result, login);
    }

private:
    CCarrow& m_carrow;
    ICarrowNotify& m_next;
};

} // namespace

TEST_F(CarrowAgainstFakeHall, ASinkMaySwitchToAnotherFromInsideItsCall)
{
    server.ScriptReply(8452, CountedStatus());
    RecordingNotify next;
    CarrowSettings settings = QuickSettings(server);
    CCarrow c;
    ASSERT_EQ(c.InitWithSettings(settings), 0);
    SwitchingSink first(c, next);
    c.SetNotify(&first);
    c.SetUserId(555, 666);
    c.SetLoginServer(server.address(), settings.loginUdpPort);
    c.Login(1, 1000, 0, 0, 0);
    ASSERT_TRUE(first.WaitFor("OnLoginResult"));
    c.OnTimer(120000);
    EXPECT_TRUE(next.WaitFor("OnUserUpdates"));
    EXPECT_EQ(first.CountOf("OnUserUpdates"), 0u);
    c.Uninit();
}
