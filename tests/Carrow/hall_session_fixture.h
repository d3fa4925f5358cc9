// The hall session on a scripted transport: requests are answered at once
// from scripts written with the fake's own encoders (or go unanswered),
// queued messages wait until the test runs them, streams, fetches and
// publications are recorded, and the clock is the test's. Nothing here has
// a socket or a thread.
#pragma once

#include "hall_session.h"
#include "hall_stream_wire.h"
#include "hall_wire.h"
#include "recording_notify.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>

inline DWORD g_hallClock = 5000;
inline DWORD HallTestClock() { return g_hallClock; }

class ScriptedHall : public IHallTransport {
public:
    // The reply datagram to a request; empty: no reply in time.
    using Script = std::function<std::string(const fake::HallMessage& request)>;
    struct Request {
        DWORD address;
        int port;
        bool tcp;
        fake::HallMessage message;
    };
    struct Posted {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    struct StreamSend {
        HallStream stream;
        fake::HallMessage message;
        bool serviceOpenPublished; // as the caller could read it when this went out
    };

    std::map<int32_t, Script> scripts;
    std::map<std::string, DWORD> hosts; // names that resolve
    std::vector<Request> requests;
    std::deque<Posted> posted;
    std::vector<std::pair<HallStream, DWORD>> streamStarts;
    std::vector<StreamSend> streamSends;
    std::vector<HallStream> streamStops;
    bool streamConnected[kHallStreamCount] = {};
    std::vector<HttpFetchRequest> fetches;
    LONG fetchResult = -1;
    int backgroundFetches = 0;
    CarrowView view;
    int publications = 0;

    bool OpenUdp() override { return true; }
    LONG UdpRequest(const std::vector<BYTE>& request, DWORD address, int port, const LONG* match,
                    HallReply& reply) override
    {
        return Exchange(request, address, port, false, match, reply);
    }
    LONG TcpRequest(const std::vector<BYTE>& request, DWORD address, int port, HallReply& reply) override
    {
        return Exchange(request, address, port, true, nullptr, reply);
    }
    DWORD Resolve(const std::string& host) override
    {
        auto it = hosts.find(host);
        return it == hosts.end() ? 0xFFFFFFFFu : it->second;
    }
    bool Post(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        posted.push_back({message, wParam, lParam});
        return true;
    }
    bool StartStream(HallStream stream, DWORD server, int) override
    {
        streamStarts.emplace_back(stream, server);
        return true;
    }
    bool SendOnStream(HallStream stream, const std::vector<BYTE>& packet) override
    {
        fake::HallMessage m;
        std::string bytes(packet.begin(), packet.end());
        if (!fake::ReadHallMessage(bytes, m)) {
            m.raw = bytes;
            m.body = bytes.size() > fake::kHallHeaderSize ? bytes.substr(fake::kHallHeaderSize) : "";
        }
        streamSends.push_back({stream, m, view.serviceOpen});
        return true;
    }
    void StopStream(HallStream stream) override { streamStops.push_back(stream); }
    bool StreamConnected(HallStream stream) override { return streamConnected[static_cast<int>(stream)]; }
    LONG Fetch(const HttpFetchRequest& request) override
    {
        fetches.push_back(request);
        return fetchResult;
    }
    void FetchInBackground(CDownloadJob::Body, bool) override { ++backgroundFetches; }
    void Publish(const CarrowView& v) override
    {
        view = v;
        ++publications;
    }

    std::vector<int32_t> Commands() const
    {
        std::vector<int32_t> c;
        for (const Request& r : requests)
            c.push_back(r.message.command());
        return c;
    }
    size_t CountOf(int32_t command, bool tcp = false) const
    {
        size_t n = 0;
        for (const Request& r : requests)
            n += r.message.command() == command && r.tcp == tcp;
        return n;
    }
    const fake::HallMessage& Last(int32_t command) const
    {
        static const fake::HallMessage none;
        for (auto it = requests.rbegin(); it != requests.rend(); ++it)
            if (it->message.command() == command)
                return it->message;
        return none;
    }
    size_t PostedCount(UINT message) const
    {
        size_t n = 0;
        for (const Posted& p : posted)
            n += p.message == message;
        return n;
    }

private:
    // The worker's acceptance rules: the command sent and, when given, the match value.
    LONG Exchange(const std::vector<BYTE>& request, DWORD address, int port, bool tcp, const LONG* match,
                  HallReply& reply)
    {
        Request r{address, port, tcp, {}};
        fake::ReadHallMessage(std::string(request.begin(), request.end()), r.message);
        requests.push_back(r);
        auto it = scripts.find(r.message.command());
        std::string answer = it == scripts.end() ? std::string() : it->second(r.message);
        fake::HallMessage m;
        // Over TCP the worker takes whatever whole reply comes.
        if (answer.empty() || answer.size() > HallReply::kCapacity || !fake::ReadHallMessage(answer, m) ||
            (!tcp && m.command() != r.message.command()) || (match && m.word[4] != *match))
            return CHallSession::kNoReply;
        std::copy(answer.begin(), answer.end(), reply.bytes);
        reply.length = static_cast<int>(answer.size());
        reply.header = PacketHeader::Read(reply.bytes);
        return 0;
    }
};

// A reply to the request with the words given and the body; word 1 echoes the command.
inline ScriptedHall::Script Answer(std::map<int, int32_t> words, std::string body = "")
{
    return [words, body](const fake::HallMessage& request) {
        int32_t w[11] = {};
        w[1] = request.command();
        w[2] = request.word[2];
        for (auto [i, v] : words)
            w[i] = v;
        return fake::WriteHallMessage(w, body);
    };
}

inline std::string Int32s(std::initializer_list<int32_t> values)
{
    std::string body;
    for (int32_t v : values)
        for (int i = 0; i < 4; ++i)
            body.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF));
    return body;
}

class CarrowHallSession : public ::testing::Test {
protected:
    static constexpr LONG kVersion = 0x01000001;
    static constexpr DWORD kLoginServer = 0x0A00007F; // 127.0.0.10
    static constexpr DWORD kService = 0x0B00007F;
    static constexpr DWORD kKeepAlive = 0x0C00007F;
    static constexpr DWORD kChannel = 0x0D00007F;
    static constexpr DWORD kServiceConnection = 0x0E00007F;

    static CarrowSettings Settings()
    {
        CarrowSettings s;
        s.loginHost.clear();
        s.fallbackHost1.clear();
        s.fallbackHost2.clear();
        s.reportHost.clear();
        s.programUrlHost.clear();
        s.clock = HallTestClock;
        return s;
    }

    CarrowHallSession()
    {
        session.SetNotify(&sink);
        session.SetUserId(555, 666);
        session.SetLoginServer(kLoginServer, 1511, 1);
        // Login value 2 of 1000 leaves the program folder's Update.ini alone.
        session.SetLoginValues(kVersion, 1000, 0, 0, 0);
    }

    // The client login reply (login flags 0), with the servers set and the items given.
    static ScriptedHall::Script ClientLoginAnswer(std::string items = "", LONG serviceServer = kService)
    {
        return Answer({{4, kVersion},
                       {6, static_cast<int32_t>(serviceServer)},
                       {9, static_cast<int32_t>(kKeepAlive)},
                       {10, static_cast<int32_t>(kChannel)}},
                      fake::IntItem(28, 0) + fake::IntItem(29, static_cast<int32_t>(kServiceConnection)) + items);
    }
    // A client login that the hall answers; what it queued is dropped.
    void LogIn(std::string items = "")
    {
        hall.scripts[8192] = ClientLoginAnswer(items);
        session.Handle(TM_LOGIN, kVersion, 0);
        ASSERT_EQ(sink.LastResult("OnLoginResult"), 0);
        hall.posted.clear();
        hall.requests.clear();
        hall.streamStarts.clear();
    }
    // Runs what the session queued for itself, as the worker would.
    void RunPosted()
    {
        for (int i = 0; i < 1000 && !hall.posted.empty(); ++i) {
            ScriptedHall::Posted p = hall.posted.front();
            hall.posted.pop_front();
            session.Handle(p.message, p.wParam, p.lParam);
        }
    }
    std::vector<std::string> SinkCalls()
    {
        std::vector<std::string> names;
        for (const auto& c : sink.Calls())
            names.push_back(c.name);
        return names;
    }
    std::vector<LONG> ResultsOf(const std::string& name)
    {
        std::vector<LONG> results;
        for (const auto& c : sink.Calls())
            if (c.name == name)
                results.push_back(c.result);
        return results;
    }

    ScriptedHall hall;
    RecordingNotify sink;
    CHallSession session{hall, Settings()};
};
