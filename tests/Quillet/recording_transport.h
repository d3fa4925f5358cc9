// A stand-in for the session's connection: records what is sent and how the
// session asks to connect, and answers sends as the test says.
#pragma once

#include "session/room_transport.h"

#include <functional>
#include <string>
#include <vector>

struct SentBytes {
    std::string bytes;
    LONG id;
};

class RecordingTransport : public IRoomTransport {
public:
    BOOL Connect(DWORD address, int port) override
    {
        ++connects;
        this->address = address;
        this->port = port;
        if (onConnect)
            onConnect();
        return connectResult;
    }
    BOOL Send(const BYTE* bytes, int length, LONG id) override
    {
        sent.push_back({std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length)), id});
        return sendResult;
    }
    void Redirect(DWORD address, int port) override
    {
        ++redirects;
        this->address = address;
        this->port = port;
    }
    void Disconnect() override { ++disconnects; }

    // The ids of the writes, in order.
    std::vector<LONG> Ids() const
    {
        std::vector<LONG> ids;
        for (const SentBytes& s : sent)
            ids.push_back(s.id);
        return ids;
    }

    // Runs inside Connect, as a network thread that reports the connect at once.
    std::function<void()> onConnect;
    BOOL connectResult = TRUE;
    BOOL sendResult = TRUE;
    int connects = 0;
    int redirects = 0;
    int disconnects = 0;
    DWORD address = 0;
    int port = 0;
    std::vector<SentBytes> sent;
};
