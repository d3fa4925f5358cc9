/*
 * Puts the fake hall server behind the program's options and fills it with sample data. Options
 * are collected in fields first; Start turns them into the server's ports, accounts, login answer
 * and status values, starts it and then hands over rooms, events, packages and the activity.
 * Describe and Stop work on the server that Start made. Accounts pass through the community's
 * shared list, which is replaced only when options named some.
 */
#include "fake_hall_server.h"
#include "fake_side.h"
#include "hall_wire.h"
#include "sample_accounts.h"
#include "sample_community.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// One 248-byte record of the event stream: id, name (ANSI code page, "新春活动" below; 32 bytes), the
// picture, room picture and flash paths (64 bytes each), the change time.
std::string EventRecord(int32_t id, const std::string& name, const std::string& picture, int32_t time)
{
    // The fields take 4 + 32 + 3 * 64 + 4 = 232 bytes, and the other 16 stay zero. So do the room
    // picture at 100 and the flash path at 164, which are not filled in.
    std::string record(248, '\0');
    auto put32 = [&](size_t at, int32_t value) {
        for (int i = 0; i < 4; ++i)
            record[at + i] = static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF);
    };
    put32(0, id);
    // At most 31 of the 32 bytes are used, so a NUL always ends the name; the paths keep one in
    // the same way with 63 of 64. As many bytes are replaced as are written, so the record stays
    // 248 long.
    record.replace(4, std::min<size_t>(name.size(), 31), name.substr(0, 31));
    record.replace(36, std::min<size_t>(picture.size(), 63), picture.substr(0, 63));
    put32(228, time);
    return record;
}

class HallSide : public FakeSide {
public:
    // These defaults are in place before options are read, so an option overrides them.
    // PrintOptions repeats the numbers in its text: change both together.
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
               "  --account NAME:PASSWORD[:ID[:ROLE]]\n"
               "                         an account that may log in (repeatable), by name or by\n"
               "                         the account id ID, with the role word ROLE (e.g. 0x4, a\n"
               "                         system manager); without one, \"tester\" (also by id\n"
               "                         10001), \"tester2\" and the system manager \"admin\", each\n"
               "                         with password \"ostrel123\"\n";
    }

    // The return value only says whose option it is. A bad value still returns true, with error
    // set.
    bool TakeOption(const std::string& name, const std::string& value, std::string& error) override
    {
        // Picks the field that the option fills; null means that it is not one of these port
        // options and the tests below go on.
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
        if (name == kSecondRoomPortOption) {
            TakePortOption(name, value, m_secondRoomPort, error);
            return true;
        }
        if (name == kClientUpdateOption) {
            TakeClientUpdateOption(value, m_update, error);
            return true;
        }
        if (name == "--login-flags" || name == "--stage" || name == "--game") {
            char* end = nullptr;
            // Base 0 takes hexadecimal and octal as well: "0x10" is 16 and "010" is 8. The whole
            // text must be a number, so "5x" is refused.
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
        std::vector<std::string> parts;
        // Splits at every colon and keeps empty parts: "ann:pw::0x4" gives "ann", "pw", "" and
        // "0x4". A password therefore cannot contain a colon.
        for (size_t at = 0;;) {
            size_t colon = value.find(':', at);
            parts.push_back(value.substr(at, colon == std::string::npos ? std::string::npos : colon - at));
            if (colon == std::string::npos)
                break;
            at = colon + 1;
        }
        // Writes out even when the text is bad; that does no harm, as such an account is dropped
        // below.
        auto number = [](const std::string& text, int32_t& out) {
            char* end = nullptr;
            long v = std::strtol(text.c_str(), &end, 0);
            out = static_cast<int32_t>(v);
            return !text.empty() && *end == '\0';
        };
        fake::FakeAccount account;
        // Name and password are required, but only the name must not be empty. Every later step
        // checks ok first, so a missing part is never read.
        bool ok = parts.size() >= 2 && parts.size() <= 4 && !parts[0].empty();
        if (ok) {
            account.name = parts[0];
            account.password = parts[1];
        }
        if (ok && parts.size() >= 3)
            ok = parts[2].empty() || number(parts[2], account.accountId);
        if (ok && parts.size() == 4)
            ok = number(parts[3], account.roleWord);
        // The option may be repeated, and each good one adds an account.
        if (!ok)
            error = "--account takes NAME:PASSWORD[:ID[:ROLE]]";
        else
            m_accounts.push_back(account);
        return true;
    }

    bool Start(const std::string& host, std::string& error) override
    {
        m_options.host = host;
        if (!m_accounts.empty())
            fake::SetCommunityAccounts(m_accounts);
        // Read back from the shared list, so that Describe also names the accounts in use when no
        // option gave one.
        m_accounts = fake::CommunityAccounts();
        m_server = std::make_unique<fake::FakeHallServer>(m_options);
        // Works on copies: the money goes to the server's accounts, while m_accounts stays without
        // it.
        for (fake::FakeAccount account : m_accounts) {
            account.money = 1000;
            account.dotMoney = 5000;
            m_server->AddAccount(account);
        }
        fake::ClientLoginScript login;
        login.loginFlags = m_loginFlags;
        if (m_update.version) {
            login.serverVersion = static_cast<int32_t>(m_update.version);
            // Adds the silent-update bit to the flags chosen by option: with --login-flags 4 the
            // outdated flags are 5, while loginFlags stays 4.
            login.outdatedFlags = m_loginFlags | 1;
        }
        m_server->SetClientLogin(login);
        m_server->SetStatusValues(m_stage, m_game);
        // Accounts, login answer and status values are set before this, so they are in place when
        // the first client can connect. On failure the server has been given error to fill in, and
        // m_server stays set for Stop.
        if (!m_server->Start(&error))
            return false;
        // Base address of the sample web server on the same host, passed to the room list.
        const std::string web = "http://" + host + ":" + std::to_string(fake::SampleWebPort());
        // The rooms carry the client's partner id (builder 1), so it enters one by itself after login.
        m_server->streams().SetRoomList(fake::SampleRoomList(web, m_server->address(), 1600, 1));
        // This room is given to the text query and not put in the list above; it gets the same
        // address and 1600 as the listed ones.
        m_server->SetTextQueryRooms({fake::SampleUnlistedRoomRecord(m_server->address(), 1600)});
        // The second room server has the hall's address too and differs by port, which
        // --second-room-port sets.
        m_server->SetSecondRoomServer(m_server->address(), m_secondRoomPort);
        fake::AnswerStatusPollWithSampleCounts(*m_server);
        // The first name is written as bytes because the record wants the ANSI code page, whatever
        // encoding the source has. Its 8 bytes fit the field uncut.
        m_server->streams().SetEventRecords({EventRecord(1, "\xD0\xC2\xB4\xBA\xBB\xEE\xB6\xAF", "Event/1.gif", 100),
                                             EventRecord(2, "Summer", "Event/2.gif", 200)});
        m_server->streams().SetPackagesJson(
            R"([{"packageid": 1, "packagename": "新人礼包", "packagepic": "Package/1.png", "modifytime": 17}])");
        // Two raw literals that the compiler joins into one JSON object, so the comma at the end
        // of the first is needed.
        m_server->SetActivityJson(R"({"id": 3, "flash": "Activity/3.swf", "isactive": 1, "createtime": 20240101,)"
                                  R"( "swfwidth": 94, "swfheight": 94, "game_stage_id": "1,2", "need_stage_count": "5,10"})");
        return true;
    }

    void Describe(std::ostream& out) const override
    {
        // The ports come from the server and not from the options, so m_server must exist: call
        // this only after Start.
        out << "hall: login " << m_options.host << " UDP " << m_server->loginUdpPort() << ", TCP "
            << m_server->loginTcpPort() << "; service UDP " << m_server->serviceUdpPort() << "; keep-alive UDP "
            << m_server->keepAlivePort() << "; channel UDP " << m_server->channelPort() << "\n";
        out << "hall: streams TCP " << m_server->streamPort() << "; service connection TCP "
            << m_server->serviceConnectionPort() << "\n";
        if (m_update.version)
            out << "hall: offers version " << m_update.versionText << " as a silent update to other versions\n";
        // The role is printed in decimal, so one given as 0x10 shows as 16, and a role of 0 is
        // left out.
        for (const fake::FakeAccount& a : m_accounts)
            out << "hall: account \"" << a.name << "\" password \"" << a.password << "\" (user " << a.userId
                << (a.roleWord ? ", role " + std::to_string(a.roleWord) : std::string()) << ")\n";
    }

    void Stop() override
    {
        // Null when Start was never called.
        if (m_server)
            m_server->Stop();
    }

private:
    fake::FakeHallServer::Options m_options;
    // Holds the accounts from the options until Start, and from then on the community's list.
    std::vector<fake::FakeAccount> m_accounts;
    int32_t m_loginFlags = 0, m_stage = 0, m_game = 0;
    uint16_t m_secondRoomPort = kSecondRoomPort;
    ClientUpdateOffer m_update;
    // Made in Start, since its constructor takes the finished options.
    std::unique_ptr<fake::FakeHallServer> m_server;
};

} // namespace

std::unique_ptr<FakeSide> MakeHallSide() { return std::make_unique<HallSide>(); }
