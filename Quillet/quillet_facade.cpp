// The facade's session, set-up and room operations.
#include "quillet.h"

#include "quillet_settings.h"
#include "session/room_session_socket.h"

#include <new>

// After ReleaseQuilletObject the session is already gone, so this second call hands null to
// Destroy, which has to accept it.
CQuillet::~CQuillet() { DestroySession(); }

LONG CQuillet::CreateSessionWithSettings(const QuilletSettings& settings)
{
    // A second call leaves the running session untouched; DestroySession must come first to get a
    // new one.
    if (m_session)
        return -1;
    m_session = new (std::nothrow) CRoomSessionSocket(settings);
    return m_session ? 0 : -1;
}

LONG CQuillet::CreateSession() { return CreateSessionWithSettings(QuilletSettings{}); }

void CQuillet::DestroySession()
{
    CRoomSessionSocket* session = m_session;
    // Cleared before Destroy runs, so the member never keeps a pointer to an ended session, even
    // when Destroy throws.
    m_session = nullptr;
    try {
        CRoomSessionSocket::Destroy(session);
    } catch (...) {
        // The facade forgets the session whatever its end raised.
    }
}

// The facade stores none of these settings. One given before CreateSession is lost, and after
// DestroySession they must be given again to the next session.
void CQuillet::SetSink(IRoomSink* sink)
{
    if (m_session)
        m_session->Session().SetSink(sink);
}

void CQuillet::SetUserRecord(const RoomUserRecord* record)
{
    // The record is passed by reference, so a null one is dropped here.
    if (m_session && record)
        m_session->Session().SetUserRecord(*record);
}

void CQuillet::SetUserExtra(const RoomUserExtra* record)
{
    if (m_session && record)
        m_session->Session().SetUserExtra(*record);
}

void CQuillet::SetClientVersion(LONG value)
{
    if (m_session)
        m_session->Session().SetClientVersion(value);
}

void CQuillet::SetClientValue(LONG value)
{
    if (m_session)
        m_session->Session().SetClientValue(value);
}

void CQuillet::SetLoginValue(LONG value)
{
    if (m_session)
        m_session->Session().SetLoginValue(value);
}

void CQuillet::SetKeepAliveValues(LONG first, LONG second)
{
    if (m_session)
        m_session->Session().SetKeepAliveValues(first, second);
}

LONG CQuillet::EnterRoom(DWORD address, LONG roomId, LONG port, LONG enterValue, const RoomLoginRecord* record)
{
    // The 1 given without a session equals the answer for a started attempt, so it alone does not
    // show that connecting began.
    return m_session ? m_session->Session().EnterRoom(address, roomId, port, enterValue, record) : 1;
}

LONG CQuillet::LeaveRoom(LONG roomId, LONG value)
{
    return m_session ? m_session->Session().LeaveRoom(roomId, value) : 1;
}

void CQuillet::ChangeServer(LONG roomId, DWORD address, LONG port)
{
    if (m_session)
        m_session->Session().ChangeServer(roomId, address, port);
}
