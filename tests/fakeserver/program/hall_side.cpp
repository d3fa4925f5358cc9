#include "fake_hall_server.h"
#include "fake_side.h"

#include <cstdlib>
#include <vector>

namespace {

// Two channels of rooms on the room servers of this host (port 1600).
fake::RoomListScript SampleRoomList(uint32_t address)
{
    fake::RoomListScript list;
    list.version = 1;
    // Top-level channels (level 1) of the shown list (parent 3), with online counts (3).
    for (auto [id, name] : {std::pair<int32_t, const char*>{1, "热门频道"}, {2, "音乐频道"}}) {
        fake::FakeChannel channel;
        channel.id = id;
        channel.name = name;
        channel.tag75 = 1;
        channel.tag76 = 3;
        channel.tag77 = 3;
        channel.text = "http://127.0.0.1:8080/hall/channel" + std::to_string(id) + ".html";
        list.channels.push_back(channel);
    }
    int32_t roomId = 10001;
    for (const char* name : {"测试房间一", "测试房间二", "音乐房间"}) {
        fake::FakeRoom room;
        room.tag100 = roomId == 10003 ? 2 : 1;
        room.roomId = roomId;
        room.name = name;
        room.sortOrder = 10004 - roomId;
        room.address = address;
        room.port = 1600;
        list.rooms.push_back(room);
        ++roomId;
    }
    return list;
}

class HallSide : public FakeSide {
public:
    HallSide()
    {
        m_options.loginUdpPort = 1511;
        m_options.loginTcpPort = 1510;
        m_options.serviceUdpPort = 1501;
        m_options.keepAlivePort = 1540;
        m_options.channelPort = 1550;
        m_options.streamPort = 1500;
        m_options.serviceConnectionPort = 6751;
    }

    const char* Name() const override { return "hall"; }

    void PrintOptions(std::ostream& out) const override
    {
        out << "Hall side (login, service, keep-alive and channel servers):\n"
               "  --login-udp-port N     login server, UDP (default 1511)\n"
               "  --login-tcp-port N     login server's TCP fallback (default 1510)\n"
               "  --service-port N       service server, UDP (default 1501)\n"
               "  --keepalive-port N     channel keep-alive server, UDP (default 1540)\n"
               "  --channel-port N       channel server, UDP (default 1550)\n"
               "  --stream-port N        room list and the other hall streams, TCP (default 1500)\n"
               "  --service-conn-port N  service connection, TCP (default 6751)\n"
               "  --login-flags N        flags of the client-login reply (1: a silent client update)\n"
               "  --stage N              the gift-catalogue build number the status poll reports\n"
               "  --game N               the game-list build number the status poll reports\n"
               "  --account NAME:PASSWORD[:ID]\n"
               "                         an account that may log in (repeatable); without one,\n"
               "                         the test account \"tester\" with password \"ostrel123\"\n";
    }

    bool TakeOption(const std::string& name, const std::string& value, std::string& error) override
    {
        uint16_t* port = name == "--login-udp-port"   ? &m_options.loginUdpPort
                         : name == "--login-tcp-port" ? &m_options.loginTcpPort
                         : name == "--service-port"   ? &m_options.serviceUdpPort
                         : name == "--keepalive-port" ? &m_options.keepAlivePort
                         : name == "--channel-port"   ? &m_options.channelPort
                         : name == "--stream-port"    ? &m_options.streamPort
                         : name == "--service-conn-port" ? &m_options.serviceConnectionPort
                                                      : nullptr;
        if (port) {
            TakePortOption(name, value, *port, error);
            return true;
        }
        if (name == "--login-flags" || name == "--stage" || name == "--game") {
            char* end = nullptr;
            long number = std::strtol(value.c_str(), &end, 0);
            if (value.empty() || *end != '\0') {
                error = name + " takes a number";
                return true;
            }
            (name == "--login-flags" ? m_loginFlags : name == "--stage" ? m_stage : m_game) = static_cast<int32_t>(number);
            return true;
        }
        if (name != "--account")
            return false;
        size_t colon = value.find(':');
        if (colon == std::string::npos || colon == 0) {
            error = "--account takes NAME:PASSWORD[:ID]";
            return true;
        }
        fake::FakeAccount account;
        account.name = value.substr(0, colon);
        account.password = value.substr(colon + 1);
        size_t second = account.password.find(':');
        if (second != std::string::npos) {
            account.accountId = std::atoi(account.password.c_str() + second + 1);
            account.password.resize(second);
        }
        m_accounts.push_back(account);
        return true;
    }

    bool Start(const std::string& host, std::string& error) override
    {
        m_options.host = host;
        if (m_accounts.empty())
            m_accounts.push_back({10001, "tester", "ostrel123"});
        m_server = std::make_unique<fake::FakeHallServer>(m_options);
        int32_t nextUserId = 20000001;
        for (fake::FakeAccount account : m_accounts) {
            account.userId = nextUserId++;
            if (!account.accountId)
                account.accountId = account.userId;
            account.nick = account.name;
            account.money = 1000;
            m_server->AddAccount(account);
        }
        fake::ClientLoginScript login;
        login.loginFlags = m_loginFlags;
        m_server->SetClientLogin(login);
        m_server->SetStatusValues(m_stage, m_game);
        if (!m_server->Start(&error))
            return false;
        m_server->streams().SetRoomList(SampleRoomList(m_server->address()));
        return true;
    }

    void Describe(std::ostream& out) const override
    {
        out << "hall: login " << m_options.host << " UDP " << m_server->loginUdpPort() << ", TCP "
            << m_server->loginTcpPort() << "; service UDP " << m_server->serviceUdpPort() << "; keep-alive UDP "
            << m_server->keepAlivePort() << "; channel UDP " << m_server->channelPort() << "\n";
        out << "hall: streams TCP " << m_server->streamPort() << "; service connection TCP "
            << m_server->serviceConnectionPort() << "\n";
        for (const fake::FakeAccount& a : m_accounts)
            out << "hall: account \"" << a.name << "\" password \"" << a.password << "\"\n";
    }

    void Stop() override
    {
        if (m_server)
            m_server->Stop();
    }

private:
    fake::FakeHallServer::Options m_options;
    std::vector<fake::FakeAccount> m_accounts;
    int32_t m_loginFlags = 0, m_stage = 0, m_game = 0;
    std::unique_ptr<fake::FakeHallServer> m_server;
};

} // namespace

std::unique_ptr<FakeSide> MakeHallSide() { return std::make_unique<HallSide>(); }
