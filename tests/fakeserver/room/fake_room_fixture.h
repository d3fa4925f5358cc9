// What the fake room server's tests share: a room like the sample
// community's first, Quillet clients in it, and a client that writes and
// reads its frames itself, for what Quillet would not send or does not hand
// on.
#pragma once

#include "fake_room_server.h"
#include "room_client.h"
#include "room_rights.h"
#include "wire_bytes.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace fake_test {

constexpr LONG kRoom = 10001;
constexpr LONG kOwner = 20000001, kGuest = 20000002, kPlain = 30000001, kManager = 30000002;

inline std::u16string Utf16At(const std::string& bytes, size_t at, size_t units)
{
    std::u16string out;
    for (size_t i = 0; i < units && at + 2 * i + 1 < bytes.size(); ++i) {
        char16_t c = static_cast<char16_t>(fake::Get16(bytes, at + 2 * i));
        if (!c)
            break;
        out += c;
    }
    return out;
}

inline fake::WireUser Resident(int32_t id, const char* name)
{
    fake::WireUser user;
    user.userId = id;
    user.name = name;
    return user;
}

// tester owns the room, 小红 manages it, 小明 is a plain user.
inline fake::RoomFurnishing TestRoom(uint32_t avAddress)
{
    fake::RoomFurnishing room;
    room.name = "测试房间一";
    room.managerId = kManager;
    room.avAddress = avAddress;
    room.avPort = 17600;
    room.welcomeName = "系统";
    room.welcome = "欢迎来到测试房间一！";
    room.residents = {Resident(kPlain, "小明"), Resident(kManager, "小红")};
    room.roles = {{kOwner, fake::kRoleRoomOwner}, {kManager, fake::kRoleRoomManager}};
    return room;
}

// A member that speaks the room protocol by hand: joins, enters and reads
// whole frames.
class RawRoomClient {
public:
    RawRoomClient(const fake::FakeRoomServer& server, int32_t userId, const char* name)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = server.address();
        to.sin_port = htons(server.port());
        m_connected = ::connect(m_fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
        m_user = Resident(userId, name);
    }
    ~RawRoomClient() { ::close(m_fd); }
    RawRoomClient(const RawRoomClient&) = delete;
    RawRoomClient& operator=(const RawRoomClient&) = delete;

    bool Send(const std::string& bytes)
    {
        return m_connected && ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }
    // Joins and enters the room; true once the login reply came.
    bool Enter(int32_t roomId)
    {
        return Send(fake::WriteRoomFrame(fake::kRoomJoin, fake::WriteWireUser(m_user) + std::string(64, '\0')) +
                    fake::WriteRoomFrame(fake::kRoomLogin, std::string(136, '\0'), {{4, roomId}})) &&
               NextFrame([](const fake::RoomFrame& f) { return f.id() == fake::kRoomLogin; }).has_value();
    }
    // The next frame that matches, skipping others; none after the wait.
    std::optional<fake::RoomFrame> NextFrame(const std::function<bool(const fake::RoomFrame&)>& match,
                                             int timeoutMs = 10000)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            while (m_in.size() >= fake::kRoomHeaderSize) {
                size_t length = static_cast<uint32_t>(fake::Get32(m_in, 0));
                if (length < fake::kRoomHeaderSize || m_in.size() < length)
                    break;
                fake::RoomFrame frame;
                fake::ReadRoomFrame(m_in.substr(0, length), frame);
                m_in.erase(0, length);
                if (match(frame))
                    return frame;
            }
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd p{m_fd, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0)
                return std::nullopt;
            char buffer[65536];
            ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                return std::nullopt;
            m_in.append(buffer, static_cast<size_t>(n));
        }
    }
    // The data of the first item of the type in the next frame that has one.
    std::optional<std::string> NextItem(int16_t type, int timeoutMs = 10000)
    {
        std::string found;
        auto frame = NextFrame(
            [&](const fake::RoomFrame& f) {
                for (size_t at = 0; at + 4 <= f.body.size();) {
                    size_t length = fake::Get16(f.body, at + 2);
                    if (at + 4 + length > f.body.size())
                        break;
                    if (static_cast<int16_t>(fake::Get16(f.body, at)) == type) {
                        found = f.body.substr(at + 4, length);
                        return true;
                    }
                    at += 4 + length;
                }
                return false;
            },
            timeoutMs);
        return frame ? std::optional<std::string>(found) : std::nullopt;
    }

private:
    int m_fd = -1;
    bool m_connected = false;
    fake::WireUser m_user;
    std::string m_in;
};

class FakeRoomServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.Start());
        server.SetRoom(kRoom, TestRoom(server.address()));
        server.SetUserAddress(kPlain, inet_addr("61.135.169.121"));
    }
    fake::FakeRoomServer server;
};

} // namespace fake_test
