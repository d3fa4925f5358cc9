// The hall's TCP side of the fake: the service server's stream port (room
// list 8209, event stream 8215, package stream 8213, account stream 8214)
// and the service connection server (24577, 24578, 24580). Each connection
// reads whole requests and answers each with scripted frames; the client
// ends the connection after its reply.
#pragma once

#include "hall_stream_wire.h"
#include "hall_wire.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fake {

struct ServiceScript {
    int32_t openResult = 0;  // int32 at 56 of the 24577 reply; not 0 refuses
    int32_t session = 77;    // int32 at 52
    // The answer to 24578, sent when the client asks for it (24579).
    uint16_t dataLength = 28; // uint16 at 46; 0 says the session ended
    int16_t c = 0;            // at 62
    int32_t values[8] = {};   // int32s at 64, 68, ... 92
};

class HallStreamServer {
public:
    // Frames to send for one request, in order; none leaves it unanswered.
    using Handler = std::function<std::vector<std::string>(const HallMessage& request)>;

    HallStreamServer();
    ~HallStreamServer();
    HallStreamServer(const HallStreamServer&) = delete;
    HallStreamServer& operator=(const HallStreamServer&) = delete;

    // Address in network order, inside 127.0.0.0/8; ports 0: the system picks.
    bool Start(uint32_t address, uint16_t streamPort, uint16_t servicePort, std::string* error);
    void Stop();
    uint16_t streamPort() const { return m_ports[0]; }
    uint16_t servicePort() const { return m_ports[1]; }

    void SetRoomList(const RoomListScript& list);
    int32_t RoomListVersion() const;
    RoomListScript RoomList() const;
    // Word 5 of the event frame (-1: the records' number) and the 248-byte records.
    void SetEventRecords(std::vector<std::string> records, int32_t announced = -1);
    void SetPackagesJson(std::string json);
    void SetAccountJson(std::string json);
    void SetService(const ServiceScript& script);
    // Replaces the scripted answer of a command.
    void SetHandler(int32_t command, Handler handler);

    std::vector<HallMessage> Requests() const;
    size_t CountOf(int32_t command) const;
    bool WaitFor(int32_t command, size_t count, int timeoutMs = 5000) const;

private:
    void AcceptLoop(int index);
    void Serve(int fd);
    std::vector<std::string> Answer(const HallMessage& request);

    int m_listen[2] = {-1, -1};
    uint16_t m_ports[2] = {};
    std::atomic<bool> m_stopping{false};
    std::vector<std::thread> m_acceptThreads;

    mutable std::mutex m_lock;
    mutable std::condition_variable m_changed;
    std::vector<std::thread> m_connectionThreads;
    std::vector<int> m_openFds;
    std::vector<HallMessage> m_requests;
    RoomListScript m_roomList;
    std::vector<std::string> m_events;
    int32_t m_announcedEvents = -1;
    std::string m_packages = "[]";
    std::string m_account = "{\"errorno\":0,\"userid\":0,\"info\":[]}";
    ServiceScript m_service;
    std::map<int32_t, Handler> m_handlers;
};

} // namespace fake
