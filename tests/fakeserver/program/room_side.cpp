/*
 * Runs the room part of the fake server as two FakeRoomServer instances, the second for rooms that
 * have moved. TakeOption only collects: an option is parsed into a member, and nothing reaches a
 * server until Start, which creates both servers, applies the collected settings to them and then
 * opens them. Describe reads the same members back as text and needs a Start that succeeded,
 * because it asks both servers for their ports. Stop works at any time, with or without servers.
 */
#include "fake_room_server.h"
#include "fake_side.h"
#include "sample_accounts.h"
#include "sample_rooms.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

class RoomSide : public FakeSide {
public:
    RoomSide() { m_options.port = 1600; }

    const char* Name() const override { return "room"; }

    void PrintOptions(std::ostream& out) const override
    {
        out << "Room side (room server):\n"
               "  --room-port N          room server, TCP (default 1600)\n"
               "  --enter-result ROOM:CODE\n"
               "                         answer entries into the room with the code (repeatable),\n"
               "                         e.g. 4100 full, 4103 password, 4113 kicked, 4118 black list,\n"
               "                         4122 ticket, -1009 or -1010 IP banned\n"
               "  --room-password ROOM:HEX\n"
               "                         lock the room: the login's password field must hold HEX\n"
               "                         (the enciphered password as the client sends it; repeatable)\n"
               "  --room-chat-rate N     the chat room talks by itself: N lines a second from a\n"
               "                         resident, once someone is in it (default 0: quiet)\n"
               "  --room-chat-room ROOM  the room that talks (default 10001)\n"
               "  --room-chat-kind K     the lines' chat kind (default 257, a public line)\n"
               "  --room-chat-seconds S  for S seconds (default 0: as long as the server runs)\n"
               "  --second-room-port N   the second room server, TCP (default 1601), where moved\n"
               "                         rooms are served; the hall's room-server query names it\n"
               "  --room-moved ROOM      the room is served by the second room server: the first\n"
               "                         answers its entries with 0x2017 4101 (repeatable)\n"
               "  --crowd ROOM:N         N more members in the room: every rank, guests and\n"
               "                         invisible staff (the entry reply and 0x2000 frames list them)\n"
               "  --churn ROOM:RATE      RATE changes a second in the room once someone is in it:\n"
               "                         arrivals, departures, mic queue, manager, invisibility\n"
               "  --room-script FILE     timed pushes to the rooms, a line each, at their seconds\n"
               "                         after someone entered the room:\n"
               "                           SECONDS gift ROOM SENDER:NAME RECEIVER:NAME PROP COUNT [NOTE]\n"
               "                           SECONDS broadcast ROOM TEXT\n"
               "                           SECONDS manager-horn ROOM NAME TEXT\n"
               "                           SECONDS horn ROOM NAME TEXT\n"
               "                           SECONDS car ROOM USER NUMBER NAME\n"
               "                           SECONDS user ROOM ID NAME ROLE [WORDB [WORDA [WEEK [MONTH]]]]\n"
               "                           SECONDS item ROOM TYPE HEX | SECONDS notice ROOM SUB HEX\n"
               "  --mic-seat ACCOUNT:SEAT\n"
               "                         the account takes the mic seat (1 to 3 public, 4 and up\n"
               "                         private) whenever it enters a room (repeatable)\n";
    }

    // Returns whether the name belongs to this side, not whether the value was good: a bad value
    // also returns true, with the reason in error. Values of repeatable options are appended in
    // the order given.
    bool TakeOption(const std::string& name, const std::string& value, std::string& error) override
    {
        if (name == "--room-port") {
            TakePortOption(name, value, m_options.port, error);
            return true;
        }
        if (name == kSecondRoomPortOption) {
            TakePortOption(name, value, m_second.port, error);
            return true;
        }
        if (name == "--room-moved") {
            char* end = nullptr;
            // The whole value has to be a number above 0: 10001 leaves end on the terminator,
            // while 10001x leaves it on the x and is refused.
            long room = std::strtol(value.c_str(), &end, 10);
            if (value.empty() || *end || room <= 0)
                error = "--room-moved takes a room id";
            else
                m_moved.push_back(static_cast<int32_t>(room));
            return true;
        }
        if (name == "--room-script") {
            std::ifstream file(value, std::ios::binary);
            std::stringstream text;
            text << file.rdbuf();
            std::string problem;
            // A file that could not be opened leaves the stream in a failed state, so this test
            // after the read still catches it; the parser's own complaint is reported with the
            // file name.
            if (!file)
                error = "--room-script: cannot read " + value;
            else if (!fake::ReadRoomScript(text.str(), m_script, problem))
                error = "--room-script " + value + ": " + problem;
            return true;
        }
        if (name == "--crowd" || name == "--churn") {
            const size_t colon = value.find(':');
            char* end = nullptr;
            const long room = std::strtol(value.c_str(), &end, 10);
            // For 10001:50, strtol stops at the colon with 10001 and strtod reads 50, moving end
            // to the terminator. Without a colon the amount becomes -1 and is refused, as are 0
            // and text after the number.
            const double amount = colon == std::string::npos ? -1 : std::strtod(value.c_str() + colon + 1, &end);
            // A crowd is counted in whole members, so 2.5 becomes 2, while a churn rate keeps its
            // fraction.
            if (colon == std::string::npos || room <= 0 || amount <= 0 || *end)
                error = name + " takes ROOM:" + (name == "--crowd" ? "N" : "RATE");
            else if (name == "--crowd")
                m_crowds.emplace_back(static_cast<int32_t>(room), static_cast<int>(amount));
            else
                m_churns.push_back({static_cast<int32_t>(room), amount});
            return true;
        }
        if (name == "--room-password") {
            size_t colon = value.find(':');
            // The colon may be neither first nor last, so both parts hold at least one character.
            // atoi stops at the colon, and the field is kept as text.
            if (colon == std::string::npos || colon == 0 || colon + 1 == value.size())
                error = "--room-password takes ROOM:HEX";
            else
                m_passwords.emplace_back(std::atoi(value.c_str()), value.substr(colon + 1));
            return true;
        }
        if (name == "--room-chat-rate" || name == "--room-chat-room" || name == "--room-chat-kind" ||
            name == "--room-chat-seconds") {
            char* end = nullptr;
            double v = std::strtod(value.c_str(), &end);
            // Returning early leaves m_chat as it was. 0 is allowed because it has a meaning: a
            // rate of 0 is quiet, and 0 seconds sets no end.
            if (value.empty() || *end || v < 0) {
                error = name + " takes a number of 0 or more";
                return true;
            }
            // Only the rate keeps its fraction, so 0.5 means one line in two seconds; the others
            // are cut to whole numbers.
            if (name == "--room-chat-rate")
                m_chat.linesPerSecond = v;
            else if (name == "--room-chat-room")
                m_chat.roomId = static_cast<int32_t>(v);
            else if (name == "--room-chat-kind")
                m_chat.kind = static_cast<uint16_t>(v);
            else
                m_chat.seconds = static_cast<int>(v);
            return true;
        }
        if (name == "--mic-seat") {
            const size_t colon = value.find(':');
            // A missing colon gives seat 0, which the range check below refuses, so substr is
            // reached only with a colon in place.
            const int seat = colon == std::string::npos ? 0 : std::atoi(value.c_str() + colon + 1);
            if (colon == 0 || seat < 1 || seat > fake::kMaxMicSeat)
                error = "--mic-seat takes ACCOUNT:SEAT with a seat from 1 to 13";
            else
                m_entrySeats.emplace_back(value.substr(0, colon), seat);
            return true;
        }
        // The last option left: a name that matches nothing is handed back to main, which reports
        // it if no other side takes it.
        if (name != "--enter-result")
            return false;
        size_t colon = value.find(':');
        if (colon == std::string::npos || colon == 0 || colon + 1 == value.size()) {
            error = "--enter-result takes ROOM:CODE";
            return true;
        }
        // atoi reads up to the colon and accepts a sign, so 10001:-1009 gives room 10001 and code
        // -1009.
        m_results.emplace_back(std::atoi(value.c_str()), std::atoi(value.c_str() + colon + 1));
        return true;
    }

    bool Start(const std::string& host, std::string& error) override
    {
        // The host is known only now, as main checks it after the last option; both servers share
        // it and differ by port.
        m_options.host = host;
        m_second.host = host;
        // Accounts are known once every option is read.
        for (const auto& [account, seat] : m_entrySeats)
            if (fake::CommunityUserId(account) == 0) {
                // An id of 0 means there is no such account. Refusing here comes before this call
                // creates a server.
                error = "--mic-seat: no account " + account;
                return false;
            }
        m_server = std::make_unique<fake::FakeRoomServer>(m_options);
        m_secondServer = std::make_unique<fake::FakeRoomServer>(m_second);
        // Both serve the same rooms; a moved room's members are on the second.
        for (fake::FakeRoomServer* server : {m_server.get(), m_secondServer.get()}) {
            // Settings go in before the ports are opened at the end of Start, so the first client
            // already meets the furnished rooms.
            fake::FurnishSampleRooms(*server);
            server->SetGiftEcho(true); // every paid gift runs along the marquees of all rooms
            if (m_chat.linesPerSecond > 0)
                server->StartChat(m_chat);
            for (const auto& [room, code] : m_results)
                server->SetEnterResult(room, code);
            for (const auto& [room, field] : m_passwords)
                server->SetRoomPassword(room, field);
            server->SchedulePushes(m_script);
            // The options hold account names and the server takes user ids; the check above made
            // sure that each lookup finds one.
            for (const auto& [account, seat] : m_entrySeats)
                server->SetEntrySeat(fake::CommunityUserId(account), seat);
            for (const auto& [room, count] : m_crowds)
                server->SetCrowd(room, count);
            for (const fake::ChurnGenerator& churn : m_churns)
                server->StartChurn(churn);
        }
        // Only the first server is told: the second must go on serving the room, or a client sent
        // there would be turned away again.
        for (int32_t room : m_moved)
            m_server->MoveRoom(room);
        // The second server is not started when the first fails, so error holds the first failure;
        // main then stops both.
        return m_server->Start(&error) && m_secondServer->Start(&error);
    }

    void Describe(std::ostream& out) const override
    {
        // The ports come from the servers and not from the options, so the line shows what they
        // report.
        out << "room: server " << m_options.host << " TCP " << m_server->port() << ", second server TCP "
            << m_secondServer->port() << "\n";
        for (int32_t room : m_moved)
            out << "room: room " << room << " is served by the second server\n";
        for (const auto& [account, seat] : m_entrySeats)
            out << "room: " << account << " takes mic seat " << seat << " on entering\n";
        if (!m_script.empty())
            out << "room: the script pushes " << m_script.size() << " times\n";
        for (const fake::SampleResident& r : fake::SampleResidents())
            out << "room: " << r.name << " (" << r.userId << ") is in room " << r.roomId << "\n";
        // A duration of 0 means no end, so the part with the seconds is left out.
        if (m_chat.linesPerSecond > 0)
            out << "room: room " << m_chat.roomId << " talks, " << m_chat.linesPerSecond << " lines a second of kind "
                << m_chat.kind << (m_chat.seconds ? " for " + std::to_string(m_chat.seconds) + " s" : std::string())
                << "\n";
        for (const auto& [room, code] : m_results)
            out << "room: entries into room " << room << " are answered with " << code << "\n";
        for (const auto& [room, field] : m_passwords)
            out << "room: room " << room << " is locked\n";
        for (const auto& [room, count] : m_crowds)
            out << "room: room " << room << " holds a crowd of " << count << "\n";
        for (const fake::ChurnGenerator& churn : m_churns)
            out << "room: room " << churn.roomId << " churns " << churn.perSecond << " changes a second\n";
    }

    void Stop() override
    {
        // The servers do not exist before Start, or if it refused a --mic-seat account, and main
        // stops all sides even then.
        if (m_server)
            m_server->Stop();
        if (m_secondServer)
            m_secondServer->Stop();
    }

private:
    fake::FakeRoomServer::Options m_options;
    // Has its port from the start, for when no option sets it; the host given here is replaced in
    // Start.
    fake::FakeRoomServer::Options m_second{"127.0.0.1", kSecondRoomPort};
    std::vector<int32_t> m_moved;
    std::vector<fake::TimedPush> m_script;
    std::unique_ptr<fake::FakeRoomServer> m_secondServer;
    std::vector<std::pair<int32_t, int32_t>> m_results;
    std::vector<std::pair<int32_t, std::string>> m_passwords;
    std::vector<std::pair<int32_t, int>> m_crowds;
    std::vector<fake::ChurnGenerator> m_churns;
    // 10001 is the room that talks unless --room-chat-room names another.
    fake::ChatGenerator m_chat{10001};
    std::vector<std::pair<std::string, int>> m_entrySeats; // account, seat
    std::unique_ptr<fake::FakeRoomServer> m_server;
};

} // namespace

std::unique_ptr<FakeSide> MakeRoomSide() { return std::make_unique<RoomSide>(); }
