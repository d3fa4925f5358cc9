// A Carrow facade wired to a fake hall server on loopback, with the waits
// shortened so that silent servers do not hold the tests.
#pragma once

#include "carrow.h"
#include "carrow_settings.h"
#include "fake_hall_server.h"
#include "recording_notify.h"
#include "ticks.h"

#include <gtest/gtest.h>

inline CarrowSettings QuickSettings(const fake::FakeHallServer& server)
{
    CarrowSettings s;
    s.loginHost.clear(); // straight to the configured server unless a test names hosts
    s.fallbackHost1.clear();
    s.fallbackHost2.clear();
    s.loginUdpPort = server.loginUdpPort();
    s.loginTcpPort = server.loginTcpPort();
    s.serviceUdpPort = server.serviceUdpPort();
    s.keepAlivePort = server.keepAlivePort();
    s.channelPort = server.channelPort();
    s.streamPort = server.streamPort();
    s.serviceConnectionPort = server.serviceConnectionPort();
    s.reportHost.clear(); // no report unless a test serves one
    s.programUrlHost.clear();
    s.udpWaitMs = 300;
    s.udpReceiveTimeoutMs = 100;
    s.tcpRequestMs = 1500;
    s.tcpRetrySleepMs = 50;
    return s;
}

class CarrowAgainstFakeHall : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.Start());
        fake::FakeAccount tester;
        tester.accountId = 10001;
        tester.name = "tester";
        tester.password = "ostrel123";
        tester.userId = 20000001;
        tester.nick = "测试";
        tester.money = 1000;
        tester.dotMoney = 5000;
        tester.lockedMoney = 25;
        server.AddAccount(tester);
    }
    void TearDown() override { carrow.Uninit(); }

    void StartCarrow() { StartCarrow(QuickSettings(server)); }
    void StartCarrow(const CarrowSettings& settings)
    {
        ASSERT_EQ(carrow.InitWithSettings(settings), 0);
        carrow.SetNotify(&sink);
        carrow.SetUserId(555, 666);
        carrow.SetLoginServer(server.address(), settings.loginUdpPort);
    }
    static AccountLoginRecord Account(const char* name, const char* password, LONG id = 0)
    {
        AccountLoginRecord r{};
        r.accountId = id;
        std::snprintf(r.name, sizeof r.name, "%s", name);
        std::snprintf(r.password, sizeof r.password, "%s", password);
        return r;
    }

    fake::FakeHallServer server;
    RecordingNotify sink;
    CCarrow carrow;
};
