// The hall's TCP streams: the room list, the event, package and account
// streams, each one request and one reply frame, and the service connection.
// Their callbacks run on the streams' own threads: they read the worker's
// values under its lock and post to the worker rather than ask the servers
// themselves.
#include "carrow_thread.h"

#include "byte_order.h"
#include "codec/hall_command.h"
#include "codec/json_replies.h"
#include "codec/room_list.h"
#include "codec/stream_requests.h"

#include <algorithm>

namespace {

// Each stream owns one CTcpClient in m_streams and one frame handler. A call without a frame is
// the cue to build and send the open request; a call with a frame brings the answer, upon which
// the handler requests the stop, decodes the body and passes the result to Notify. Values shared
// with the worker are copied under m_dataLock, which is released before anything is sent or
// notified. The service connection follows the same path but leaves its state to
// m_serviceExchange.
constexpr size_t kEventRecordSize = 248;

// Turns a member function into the plain function that CTcpClient calls. The context is the `this`
// that StartStream hands to Start, so the cast back must stay CCarrowThread*. Handler is a
// template argument because a plain function pointer has no room to carry it.
template <void (CCarrowThread::*Handler)(const BYTE*, int)>
void Received(void* context, const BYTE* frame, int length, LONG)
{
    (static_cast<CCarrowThread*>(context)->*Handler)(frame, length);
}

// Stream replies count the body only in word 0; the frame holds the header.
const BYTE* Body(const BYTE* frame) { return frame + kPacketHeaderSize; }
// A frame of the header alone, or a shorter one, gives 0; an unchecked subtraction would turn
// negative and become a huge size_t.
size_t BodySize(int length) { return length > kPacketHeaderSize ? static_cast<size_t>(length - kPacketHeaderSize) : 0; }

} // namespace

// True means that Start took the connection on; the request itself leaves later, from the
// callback's call without a frame.
bool CCarrowThread::StartStream(Stream stream, DWORD server, int port, TcpReceiveCallback callback)
{
    // As with the UDP requests, no server is no connection (0.0.0.0 would be this machine).
    if (server == 0)
        return false;
    return m_streams[stream].Start(this, server, port, callback) != FALSE;
}

void CCarrowThread::StopStreams()
{
    for (CTcpClient& client : m_streams)
        client.Stop();
}

DWORD CCarrowThread::ServiceServer()
{
    // The address is copied out, so the lock is free again before StartStream runs.
    std::lock_guard<std::mutex> lock(m_dataLock);
    return m_state.servers.serviceServer;
}

// ---- room list ----

bool CCarrowThread::ConnectRoomList()
{
    return StartStream(kRoomList, ServiceServer(), m_settings.streamPort,
                       Received<&CCarrowThread::OnRoomListFrame>);
}

void CCarrowThread::OnConnectRoomList(WPARAM, LPARAM)
{
    {
        std::lock_guard<std::mutex> lock(m_dataLock);
        m_state.roomListVersion = 0; // the next list is reported whatever its version
    }
    // Stays outside the block above: ServiceServer takes m_dataLock too, and a std::mutex must not
    // be locked twice by the same thread.
    ConnectRoomList();
}

void CCarrowThread::OnRoomListFrame(const BYTE* frame, int length)
{
    CTcpClient& client = m_streams[kRoomList];
    if (!frame) {
        HallRequestContext c = Context(true);
        LONG version;
        {
            std::lock_guard<std::mutex> lock(m_dataLock);
            version = m_state.roomListVersion;
        }
        std::vector<BYTE> request = BuildRoomListOpen(c.userId, version, c.listValue, c.clientVersion);
        client.SendPacket(request.data(), static_cast<int>(request.size()), ToWord(HallCommand::OpenRoomList));
        return;
    }
    client.RequestStop();
    RoomList list = DecodeRoomList(PacketHeader::Read(frame), Body(frame), BodySize(length));
    bool changed;
    {
        std::lock_guard<std::mutex> lock(m_dataLock);
        // Compared and stored under one lock, so a reset by OnConnectRoomList cannot slip in
        // between. With 7 stored, a list of version 7 is dropped silently, while 8 is stored and
        // reported.
        changed = list.version != m_state.roomListVersion;
        if (changed)
            m_state.roomListVersion = list.version;
    }
    // Runs without the lock, so m_dataLock is not held during the notification. The pointers lead
    // into the local list and end with this call.
    if (changed)
        Notify([&](ICarrowNotify* n) {
            n->OnRoomList(static_cast<LONG>(list.channels.size()), list.channels.data(),
                          static_cast<LONG>(list.rooms.size()), list.rooms.data());
        });
    LONG idle = 0;
    // The first list moves statusPeriod from 0 to 120000 and posts the two messages; later lists
    // find it non-zero and post nothing. The exchange is atomic, so two threads cannot both see
    // the 0.
    if (statusPeriod.compare_exchange_strong(idle, 120000)) {
        Post(TM_REQUEST_8452, 0, 0, 1);
        Post(TM_CONNECT_TCP2, 0, 0, 1);
    }
}

// ---- event stream ----

void CCarrowThread::OnConnectEventStream(WPARAM, LPARAM)
{
    StartStream(kEventStream, ServiceServer(), m_settings.streamPort, Received<&CCarrowThread::OnEventFrame>);
}

void CCarrowThread::OnEventFrame(const BYTE* frame, int length)
{
    CTcpClient& client = m_streams[kEventStream];
    if (!frame) {
        LONG streamUserId, clientVersion;
        {
            // streamUserId is the value OnConnectAccountStream stored from its wParam, not the
            // user id of the login record.
            std::lock_guard<std::mutex> lock(m_dataLock);
            streamUserId = m_state.streamUserId;
            clientVersion = m_state.identity.clientVersion;
        }
        std::vector<BYTE> request = BuildEventStreamOpen(streamUserId, clientVersion);
        client.SendPacket(request.data(), static_cast<int>(request.size()), ToWord(HallCommand::OpenEventStream));
        return;
    }
    client.RequestStop();
    const size_t size = BodySize(length);
    // An event reply without a body ends silently, unlike the package and account streams, which
    // report an empty list.
    if (size == 0)
        return;
    // Never more records than the body holds, whatever word 5 announces.
    LONG announced = PacketHeader::Read(frame).word[5];
    // A body of 600 bytes announcing 5 records gives min(5, 600 / 248) = 2, and the 104 bytes left
    // over are ignored. A negative count gives 0 before the cast could make it huge.
    size_t count = announced > 0 ? std::min(static_cast<size_t>(announced), size / kEventRecordSize) : 0;
    std::vector<BYTE> records(Body(frame), Body(frame) + count * kEventRecordSize);
    Notify([&](ICarrowNotify* n) { n->OnEventRecords(static_cast<LONG>(count), records.data()); });
}

// ---- package stream ----

void CCarrowThread::OnConnectPackageStream(WPARAM, LPARAM)
{
    StartStream(kPackageStream, ServiceServer(), m_settings.streamPort, Received<&CCarrowThread::OnPackageFrame>);
}

void CCarrowThread::OnPackageFrame(const BYTE* frame, int length)
{
    CTcpClient& client = m_streams[kPackageStream];
    if (!frame) {
        HallRequestContext c = Context();
        std::vector<BYTE> request = BuildPackageStreamOpen(c.userId, c.clientVersion);
        client.SendPacket(request.data(), static_cast<int>(request.size()), ToWord(HallCommand::OpenPackageStream));
        return;
    }
    client.RequestStop();
    const size_t size = BodySize(length);
    // No body means no packages and is reported as such; a body that fails to decode returns
    // further down without a notification.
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

void CCarrowThread::OnConnectAccountStream(WPARAM wParam, LPARAM)
{
    {
        // Stored before the start, because OnAccountFrame reads it on the stream's thread as soon
        // as the connection asks for its request.
        std::lock_guard<std::mutex> lock(m_dataLock);
        m_state.streamUserId = static_cast<LONG>(wParam);
    }
    StartStream(kAccountStream, ServiceServer(), m_settings.streamPort, Received<&CCarrowThread::OnAccountFrame>);
}

void CCarrowThread::OnAccountFrame(const BYTE* frame, int length)
{
    CTcpClient& client = m_streams[kAccountStream];
    if (!frame) {
        LONG streamUserId, clientVersion;
        std::string sign;
        {
            std::lock_guard<std::mutex> lock(m_dataLock);
            streamUserId = m_state.streamUserId;
            clientVersion = m_state.identity.clientVersion;
            // A full copy of the string, so the worker may change signText while the request is
            // being built.
            sign = m_state.signText;
        }
        std::vector<BYTE> request = BuildAccountStreamOpen(streamUserId, clientVersion, sign);
        client.SendPacket(request.data(), static_cast<int>(request.size()), ToWord(HallCommand::OpenAccountStream));
        return;
    }
    client.RequestStop();
    const size_t size = BodySize(length);
    // Stays unset for a reply without a body. Unset and empty both end as a count of 0 with a null
    // pointer; a failed decode leaves without notifying.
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

LONG CCarrowThread::StartServiceRequest(LONG a, LONG b, LONG c, LONG d, const char* text, LONG length)
{
    ServiceRequestValues values{a, b, c, d, {}};
    // Text is cut to 128 bytes, so a length of 200 keeps the first 128. A null pointer or a length
    // of 0 or less leaves it empty.
    if (text && length > 0)
        values.text.assign(text, std::min<size_t>(static_cast<size_t>(length), 128));
    DWORD server;
    {
        std::lock_guard<std::mutex> lock(m_dataLock);
        // Begin decides under the lock, with the connection state at hand, whether a new
        // connection is due; on false none is started and the result is 0.
        if (!m_serviceExchange.Begin(values, m_streams[kService].IsConnected()))
            return 0;
        server = m_state.servers.serviceConnectionServer;
    }
    return StartStream(kService, server, m_settings.serviceConnectionPort, Received<&CCarrowThread::OnServiceFrame>)
               ? 1
               : 0;
}

void CCarrowThread::OnServiceFrame(const BYTE* frame, int length)
{
    CTcpClient& client = m_streams[kService];
    if (!frame) {
        std::vector<BYTE> request;
        {
            std::lock_guard<std::mutex> lock(m_dataLock);
            // Built under the lock but sent after it, so a slow send does not hold up the worker.
            // The lock is taken again to record the outcome in the exchange.
            request = m_serviceExchange.OpenRequest(m_state.user.userId);
        }
        bool sent = client.SendPacket(request.data(), static_cast<int>(request.size()),
                                      ToWord(HallCommand::ServiceOpen)) != FALSE;
        std::lock_guard<std::mutex> lock(m_dataLock);
        m_serviceExchange.Opened(sent);
        return;
    }
    // Every frame ends the connection. Marked before the answer goes out, so
    // that a request made once the server has it starts a new connection
    // instead of joining this one as it closes.
    client.RequestStop();
    CServiceExchange::Step step;
    {
        std::lock_guard<std::mutex> lock(m_dataLock);
        step = m_serviceExchange.OnFrame(frame, static_cast<size_t>(length), m_state.user.userId);
    }
    if (step.reply) {
        const CServiceExchange::Reply& r = *step.reply;
        Notify([&](ICarrowNotify* n) { n->OnServiceReply(r.flag, r.a, r.b, r.c, r.d, r.e); });
    }
    // The command passed along is read from the packet itself: bytes 4 to 7 are header word 1.
    for (const std::vector<BYTE>& send : step.sends)
        client.SendPacket(send.data(), static_cast<int>(send.size()), GetLE32(send.data() + 4));
}
