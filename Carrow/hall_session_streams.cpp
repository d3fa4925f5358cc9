// The hall's TCP streams: the room list, the event, package and account
// streams, each one request and one reply frame, and the service connection.
// Their connects and frames reach the session in its queue, like every other
// message, so they read and write its values as the rest does.
#include "hall_session.h"

#include "byte_order.h"
#include "codec/hall_command.h"
#include "codec/json_replies.h"
#include "codec/room_list.h"
#include "codec/stream_requests.h"

#include <algorithm>

namespace {

constexpr size_t kEventRecordSize = 248;

// Stream replies count the body only in word 0; the frame holds the header.
const BYTE* Body(const BYTE* frame) { return frame + kPacketHeaderSize; }
size_t BodySize(int length) { return length > kPacketHeaderSize ? static_cast<size_t>(length - kPacketHeaderSize) : 0; }

} // namespace

bool CHallSession::StartStream(HallStream stream, DWORD server, int port)
{
    // As with the UDP requests, no server is no connection (0.0.0.0 would be this machine).
    if (server == 0)
        return false;
    return m_transport.StartStream(stream, server, port);
}

void CHallSession::OnStreamFrame(HallStream stream, const BYTE* frame, int length)
{
    const int index = static_cast<int>(stream);
    if (frame) {
        // One reply frame per opening request: later ones of a closing line are dropped.
        if (!m_awaitingFrame[index])
            return;
        m_awaitingFrame[index] = false;
        if (stream != HallStream::Service)
            m_transport.StopStream(stream);
    }
    try {
        switch (stream) {
        case HallStream::RoomList: OnRoomListFrame(frame, length); break;
        case HallStream::Events: OnEventFrame(frame, length); break;
        case HallStream::Packages: OnPackageFrame(frame, length); break;
        case HallStream::Account: OnAccountFrame(frame, length); break;
        case HallStream::Service: OnServiceFrame(frame, length); break;
        }
    } catch (...) {
        // A frame that cannot be handled must not end the worker.
    }
    if (!frame)
        m_awaitingFrame[index] = true;
}

void CHallSession::StartStatusPoll()
{
    if (m_statusPeriod != 0)
        return;
    m_statusPeriod = 120000;
    Post(TM_REQUEST_8452);
    Post(TM_CONNECT_TCP2);
}

// ---- room list ----

bool CHallSession::ConnectRoomList()
{
    return StartStream(HallStream::RoomList, m_state.servers.serviceServer, m_settings.streamPort);
}

void CHallSession::OnConnectRoomList(WPARAM, LPARAM)
{
    m_state.roomListVersion = 0; // the next list is reported whatever its version
    ConnectRoomList();
}

void CHallSession::OnRoomListFrame(const BYTE* frame, int length)
{
    if (!frame) {
        HallRequestContext c = Context(true);
        m_transport.SendOnStream(HallStream::RoomList,
                                 BuildRoomListOpen(c.userId, m_state.roomListVersion, c.listValue, c.clientVersion));
        return;
    }
    RoomList list = DecodeRoomList(PacketHeader::Read(frame), Body(frame), BodySize(length));
    const bool changed = list.version != m_state.roomListVersion;
    if (changed) {
        m_state.roomListVersion = list.version;
        Notify([&](ICarrowNotify* n) {
            n->OnRoomList(static_cast<LONG>(list.channels.size()), list.channels.data(),
                          static_cast<LONG>(list.rooms.size()), list.rooms.data());
        });
    }
    StartStatusPoll();
}

// ---- event stream ----

void CHallSession::OnConnectEventStream(WPARAM, LPARAM)
{
    StartStream(HallStream::Events, m_state.servers.serviceServer, m_settings.streamPort);
}

void CHallSession::OnEventFrame(const BYTE* frame, int length)
{
    if (!frame) {
        m_transport.SendOnStream(HallStream::Events,
                                 BuildEventStreamOpen(m_state.streamUserId, m_state.identity.clientVersion));
        return;
    }
    const size_t size = BodySize(length);
    if (size == 0)
        return;
    // Never more records than the body holds, whatever word 5 announces.
    LONG announced = PacketHeader::Read(frame).word[5];
    size_t count = announced > 0 ? std::min(static_cast<size_t>(announced), size / kEventRecordSize) : 0;
    std::vector<BYTE> records(Body(frame), Body(frame) + count * kEventRecordSize);
    Notify([&](ICarrowNotify* n) { n->OnEventRecords(static_cast<LONG>(count), records.data()); });
}

// ---- package stream ----

void CHallSession::OnConnectPackageStream(WPARAM, LPARAM)
{
    StartStream(HallStream::Packages, m_state.servers.serviceServer, m_settings.streamPort);
}

void CHallSession::OnPackageFrame(const BYTE* frame, int length)
{
    if (!frame) {
        HallRequestContext c = Context();
        m_transport.SendOnStream(HallStream::Packages, BuildPackageStreamOpen(c.userId, c.clientVersion));
        return;
    }
    const size_t size = BodySize(length);
    if (size == 0) {
        Notify([](ICarrowNotify* n) { n->OnPackages(0, nullptr); });
        return;
    }
    auto packages = DecodePackages(Body(frame), size);
    if (!packages)
        return;
    Notify([&](ICarrowNotify* n) {
        n->OnPackages(static_cast<LONG>(packages->size()), packages->empty() ? nullptr : packages->data());
    });
}

// ---- account stream ----

void CHallSession::OnConnectAccountStream(WPARAM wParam, LPARAM)
{
    m_state.streamUserId = static_cast<LONG>(wParam);
    StartStream(HallStream::Account, m_state.servers.serviceServer, m_settings.streamPort);
}

void CHallSession::OnAccountFrame(const BYTE* frame, int length)
{
    if (!frame) {
        m_transport.SendOnStream(HallStream::Account, BuildAccountStreamOpen(m_state.streamUserId,
                                                                             m_state.identity.clientVersion,
                                                                             m_state.signText));
        return;
    }
    const size_t size = BodySize(length);
    std::optional<std::vector<AccountStreamItem>> items;
    if (size > 0) {
        items = DecodeAccountStream(Body(frame), size);
        if (!items)
            return;
    }
    Notify([&](ICarrowNotify* n) {
        if (!items || items->empty())
            n->OnAccountStream(0, nullptr);
        else
            n->OnAccountStream(static_cast<LONG>(items->size()), items->data());
    });
}

// ---- service connection ----

void CHallSession::StartServiceRequest(const ServiceRequestValues& values)
{
    if (!m_serviceExchange.Begin(values, m_transport.StreamConnected(HallStream::Service)))
        return;
    StartStream(HallStream::Service, m_state.servers.serviceConnectionServer, m_settings.serviceConnectionPort);
}

void CHallSession::OnServiceFrame(const BYTE* frame, int length)
{
    if (!frame) {
        m_serviceExchange.Opened(
            m_transport.SendOnStream(HallStream::Service, m_serviceExchange.OpenRequest(m_state.user.userId)));
        return;
    }
    // Every frame ends the exchange. Published before the answer goes out, so
    // that a request made once the server has it starts a new connection
    // instead of being refused.
    CServiceExchange::Step step = m_serviceExchange.OnFrame(frame, static_cast<size_t>(length), m_state.user.userId);
    Publish();
    if (step.reply) {
        const CServiceExchange::Reply& r = *step.reply;
        Notify([&](ICarrowNotify* n) { n->OnServiceReply(r.flag, r.a, r.b, r.c, r.d, r.e); });
    }
    for (const std::vector<BYTE>& send : step.sends)
        m_transport.SendOnStream(HallStream::Service, send);
    m_transport.StopStream(HallStream::Service);
}
