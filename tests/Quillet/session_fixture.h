// A room session over a recording transport, with a clock the test moves:
// the enter sequence, the keep-alive and the dispatch run without a socket.
#pragma once

#include "record_text.h"
#include "recording_room_sink.h"
#include "recording_transport.h"
#include "room_wire.h"
#include "session/room_session.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>

inline std::atomic<DWORD> g_testClock{100000};
inline DWORD TestClock() { return g_testClock.load(); }

class SessionTest : public ::testing::Test {
protected:
    static constexpr LONG kRoom = 777;
    static constexpr LONG kUser = 1001;
    static constexpr DWORD kServer = 0x0100007F; // 127.0.0.1
    static constexpr LONG kPort = 1600;
    static constexpr LONG kEnterValue = 9;

    static QuilletSettings Settings()
    {
        QuilletSettings s;
        s.clock = TestClock;
        return s;
    }

    void SetUp() override
    {
        session.SetSink(&sink);
        own.userId = kUser;
        session.SetUserRecord(own);
        session.SetClientValue(0x55);
        session.SetClientVersion(0x01020304);
        session.SetLoginValue(3);
        login.size = sizeof login;
        login.roomId = kRoom;
        std::memcpy(login.password, "pw", 2);
        std::memset(login.loginData, 'L', sizeof login.loginData);
    }

    void Enter() { ASSERT_EQ(session.EnterRoom(kServer, kRoom, kPort, kEnterValue, &login), 1); }
    void Connected(LONG event = 0) { session.OnPacket(nullptr, 0, event); }
    // Entered: connected, the login answered with success, what was sent and reported forgotten.
    void Entered()
    {
        Enter();
        Connected();
        Receive(fake::WriteRoomFrame(0x200B, ""));
        transport.sent.clear();
        sink.Clear();
    }
    // Hands a frame over in a buffer of exactly its size, so a read past it trips the sanitizer.
    void Receive(const std::string& frame)
    {
        std::unique_ptr<BYTE[]> copy(new BYTE[frame.size() ? frame.size() : 1]);
        std::memcpy(copy.get(), frame.data(), frame.size());
        LONG id = frame.size() >= 8 ? fake::Get32(frame, 4) : 0;
        session.OnPacket(copy.get(), static_cast<int>(frame.size()), id);
    }
    std::string Sent(size_t i) const { return transport.sent.at(i).bytes; }

    RecordingTransport transport;
    RecordingRoomSink sink;
    CRoomSession session{transport, Settings()};
    RoomUserRecord own{};
    RoomLoginRecord login{};
};
