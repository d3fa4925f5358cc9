#include "fake_room_server.h"
#include "fake_side.h"
#include "sample_rooms.h"

#include <cstdlib>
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
               "  --room-chat-seconds S  for S seconds (default 0: as long as the server runs)\n";
    }

    bool TakeOption(const std::string& name, const std::string& value, std::string& error) override
    {
        if (name == "--room-port") {
            TakePortOption(name, value, m_options.port, error);
            return true;
        }
        if (name == "--room-password") {
            size_t colon = value.find(':');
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
            if (value.empty() || *end || v < 0) {
                error = name + " takes a number of 0 or more";
                return true;
            }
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
        if (name != "--enter-result")
            return false;
        size_t colon = value.find(':');
        if (colon == std::string::npos || colon == 0 || colon + 1 == value.size()) {
            error = "--enter-result takes ROOM:CODE";
            return true;
        }
        m_results.emplace_back(std::atoi(value.c_str()), std::atoi(value.c_str() + colon + 1));
        return true;
    }

    bool Start(const std::string& host, std::string& error) override
    {
        m_options.host = host;
        m_server = std::make_unique<fake::FakeRoomServer>(m_options);
        fake::FurnishSampleRooms(*m_server);
        if (m_chat.linesPerSecond > 0)
            m_server->StartChat(m_chat);
        for (const auto& [room, code] : m_results)
            m_server->SetEnterResult(room, code);
        for (const auto& [room, field] : m_passwords)
            m_server->SetRoomPassword(room, field);
        return m_server->Start(&error);
    }

    void Describe(std::ostream& out) const override
    {
        out << "room: server " << m_options.host << " TCP " << m_server->port() << "\n";
        for (const fake::SampleResident& r : fake::SampleResidents())
            out << "room: " << r.name << " (" << r.userId << ") is in room " << r.roomId << "\n";
        if (m_chat.linesPerSecond > 0)
            out << "room: room " << m_chat.roomId << " talks, " << m_chat.linesPerSecond << " lines a second of kind "
                << m_chat.kind << (m_chat.seconds ? " for " + std::to_string(m_chat.seconds) + " s" : std::string())
                << "\n";
        for (const auto& [room, code] : m_results)
            out << "room: entries into room " << room << " are answered with " << code << "\n";
        for (const auto& [room, field] : m_passwords)
            out << "room: room " << room << " is locked\n";
    }

    void Stop() override
    {
        if (m_server)
            m_server->Stop();
    }

private:
    fake::FakeRoomServer::Options m_options;
    std::vector<std::pair<int32_t, int32_t>> m_results;
    std::vector<std::pair<int32_t, std::string>> m_passwords;
    fake::ChatGenerator m_chat{10001};
    std::unique_ptr<fake::FakeRoomServer> m_server;
};

} // namespace

std::unique_ptr<FakeSide> MakeRoomSide() { return std::make_unique<RoomSide>(); }
