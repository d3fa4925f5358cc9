// The room session: everything the room protocol needs about the local
// user and the room, the enter sequence that runs whenever the connection
// comes up, the keep-alive, re-entry after a lost connection, leaving, and
// the receive dispatch that turns frames into IRoomSink calls. It only
// takes events, frames and idle ticks and gives sends through its
// transport, so it runs the same over a socket and in a test.
//
// The session's state belongs to the network thread, which runs OnPacket
// and OnIdle. The caller's set-up calls, EnterRoom, LeaveRoom's end of the
// join and ChangeServer reach it as commands, run in order before the next
// event or tick; while no network thread runs (before the first enter and
// once a leave or close stopped it), the caller's thread owns the state and
// runs them itself. The caller's requests are built from one published view
// of the header values and the joined flag.
#pragma once

#include "codec/room_packet.h"
#include "quillet_settings.h"
#include "room_sink.h"
#include "room_transport.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

struct RoomItem;
struct TextField;

class CRoomSession {
public:
    static constexpr LONG kConnectFailed = 4101;

    CRoomSession(IRoomTransport& transport, const QuilletSettings& settings);
    CRoomSession(const CRoomSession&) = delete;
    CRoomSession& operator=(const CRoomSession&) = delete;

    void SetSink(IRoomSink* sink);
    void SetUserRecord(const RoomUserRecord& record);
    void SetUserExtra(const RoomUserExtra& record);
    void SetClientVersion(LONG value);
    void SetClientValue(LONG value);
    void SetLoginValue(LONG value);
    void SetKeepAliveValues(LONG first, LONG second);

    LONG EnterRoom(DWORD address, LONG roomId, LONG port, LONG enterValue, const RoomLoginRecord* record);
    LONG LeaveRoom(LONG roomId, LONG value);
    void ChangeServer(LONG roomId, DWORD address, LONG port);
    // Leaves the room when joined; from then on the sink is never called and
    // nothing more is sent.
    void Close();

    // What a request's header carries, as last published, and its send (0
    // for an empty, refused packet).
    RoomPacketContext Context() const;
    BOOL SendRequest(const std::vector<BYTE>& packet);
    DWORD Now() const { return m_settings.clock(); }
    LONG RoomId() const { return Context().roomId; }

    // The network thread: connection events (null frame; id 0 connected,
    // 1 connected again, -1 a connect failed) and whole frames.
    void OnPacket(const BYTE* frame, int length, LONG id);
    // After every connected pass of the network thread.
    void OnIdle();

    bool Joined() const;
    // The network thread's own count.
    LONG ReconnectCount() const { return m_reconnectCount; }

private:
    struct Frame;
    struct WalkFlags;
    using Command = std::function<void()>;
    // What the caller's thread reads, published whole by the owner.
    struct View {
        RoomPacketContext context;
        bool joined = false;
    };

    void Post(Command command);
    // The commands posted so far, on the thread that owns the state.
    void RunCommands();
    void Publish();
    // The owner's header values.
    RoomPacketContext OwnContext() const;

    template <class Call>
    void Notify(Call call);
    BOOL SendBytes(const BYTE* bytes, size_t size, RoomMessage id);
    template <class Packet>
    BOOL SendPacket(const Packet& packet, RoomMessage id) { return SendBytes(packet.data(), packet.size(), id); }
    BOOL SendWord4(RoomMessage id, LONG word4);
    // Join (and join names) unless joined, then the login.
    BOOL LoginStep();

    // Receive dispatch (room_dispatch.cpp).
    void OnConnectEvent(LONG id);
    void OnFrame(const Frame& frame);
    void OnLoginFrame(const Frame& frame);
    void OnJoinFrame(const Frame& frame);
    void OnAfterEnterFrame(const Frame& frame);
    void OnInvisibleFrame(const Frame& frame);
    void OnFindUserFrame(const Frame& frame);
    // Items (room_items.cpp).
    void WalkItems(const Frame& frame, bool enterReply);
    void OnItem(const RoomItem& item, const WalkFlags& flags);
    void OnTextItem(const RoomItem& item, const WalkFlags& flags);
    template <class Record, class Report>
    void EachRecord(const RoomItem& item, Report report);
    template <class Record, class Report>
    void EachConverted(const RoomItem& item, std::span<const TextField> texts, Report report);
    // At most `size` bytes of data in a zeroed record of that size, its texts converted.
    const BYTE* PaddedCopy(const BYTE* data, size_t length, size_t size, std::span<const TextField> texts);
    void ReportUserUpdates(const BYTE* data, size_t length);
    void ReportValueList(const BYTE* data, size_t length);
    // Notifications (room_notify.cpp).
    void OnNotifyFrame(const Frame& frame);
    void ReportRecordList(const BYTE* data, size_t length);

    IRoomTransport& m_transport;
    const QuilletSettings m_settings;
    // Set by Close on the caller's thread: from then on nothing reaches the sink.
    std::atomic<bool> m_closing{false};

    std::mutex m_commandLock;
    std::vector<Command> m_commands;
    mutable std::mutex m_viewLock;
    View m_view;

    // Owned by the network thread.
    IRoomSink* m_sink = nullptr;
    LONG m_clientVersion = 0;
    LONG m_clientValue = 0;
    LONG m_loginValue = 0;
    LONG m_reconnectCount = 0;
    RoomLoginRecord m_login{};
    RoomUserRecord m_own{};
    RoomUserExtra m_extra{};
    LONG m_roomId = 0;
    DWORD m_address = 0;
    LONG m_port = 0;
    LONG m_sessionId = 0;
    DWORD m_keepAliveTime;
    LONG m_loginRetry = -1; // -1 after a sent login, 10 after a failed one
    bool m_loggedIn = false;
    LONG m_enterValue = 0;
    bool m_joined = false;
    LONG m_keepAliveCounter = 0;
    LONG m_keepAliveFirst = 0;
    LONG m_keepAliveSecond = 0;

    // The network thread's work buffers: text records are handed over from
    // here, converted, so a frame costs no allocation.
    alignas(8) BYTE m_record[1104] = {};
    alignas(8) BYTE m_source[1104] = {};
    std::unique_ptr<BYTE[]> m_large; // copies of variable-size data, up to 65,535 bytes and a NUL
};

template <class Call>
void CRoomSession::Notify(Call call)
{
    IRoomSink* sink = m_sink;
    if (sink && !m_closing)
        call(*sink);
}
