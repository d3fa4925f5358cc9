// A Quillet facade with a recording sink, as the room window would drive
// it, against the fake room server on loopback with shortened waits.
#pragma once

#include "fake_room_server.h"
#include "quillet.h"
#include "quillet_settings.h"
#include "recording_room_sink.h"

#include <gtest/gtest.h>

#include <cstring>

// Back-off and retries shortened; the keep-alive as the test says.
inline QuilletSettings QuickSettings(DWORD keepAliveMs = 3000)
{
    QuilletSettings s;
    s.keepAliveMs = keepAliveMs;
    s.tcp.backoffSleepMs = 20;
    s.tcp.backoffPasses = 5;
    s.tcp.readErrorSleepMs = 20;
    s.tcp.selectErrorSleepMs = 20;
    s.tcp.sendRetryMs = 5;
    return s;
}

class RoomClient {
public:
    static constexpr LONG kClientValue = 0x55;
    static constexpr LONG kClientVersion = 0x01020304;

    RoomClient(LONG userId, const std::u16string& name, const QuilletSettings& settings = QuickSettings())
        : userId(userId)
    {
        EXPECT_EQ(quillet.CreateSessionWithSettings(settings), 0);
        quillet.SetSink(&sink);
        quillet.SetClientVersion(kClientVersion);
        quillet.SetClientValue(kClientValue);
        quillet.SetLoginValue(3);
        RoomUserRecord own{};
        own.userId = userId;
        std::memcpy(own.name, name.data(), std::min(name.size(), std::size(own.name) - 1) * 2);
        quillet.SetUserRecord(&own);
    }

    // Starts entering; true once the enter result arrived.
    bool Enter(const fake::FakeRoomServer& server, LONG roomId, size_t results = 1)
    {
        RoomLoginRecord login{};
        login.size = sizeof login;
        login.roomId = roomId;
        std::memset(login.loginData, 'T', sizeof login.loginData);
        return quillet.EnterRoom(server.address(), roomId, server.port(), 0, &login) == 1 &&
               sink.WaitFor("OnEnterResult", results);
    }

    LONG userId;
    RecordingRoomSink sink;
    CQuillet quillet; // after the sink: ends first, so no call reaches a sink that is gone
};
