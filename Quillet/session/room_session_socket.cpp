/*
 * Binds the session to the TCP client in both directions: the static callbacks recover this object
 * from the context pointer and pass frames and ticks to the session, whose sends and connects come
 * back through the overrides.
 */
#include "room_session_socket.h"

CRoomSessionSocket::CRoomSessionSocket(const QuilletSettings& settings) : m_session(*this, settings)
{
    m_client.SetSettings(settings.tcp);
}

CRoomSessionSocket::~CRoomSessionSocket()
{
    // Before the session goes: no callback may reach it afterwards.
    m_client.Stop();
}

void CRoomSessionSocket::Destroy(CRoomSessionSocket* socket)
{
    if (!socket)
        return;
    // Close must run first: its Leave packet needs the connection that Stop ends. Only after Stop
    // can the object be deleted without a callback still using it.
    socket->m_session.Close();
    socket->m_client.Stop();
    delete socket;
}

BOOL CRoomSessionSocket::Connect(DWORD address, int port)
{
    return m_client.Start(this, address, port, &CRoomSessionSocket::OnReceive, &CRoomSessionSocket::OnIdle);
}

BOOL CRoomSessionSocket::Send(const BYTE* bytes, int length, LONG id) { return m_client.SendPacket(bytes, length, id); }

void CRoomSessionSocket::Redirect(DWORD address, int port) { m_client.SetServerAddress(address, port); }

void CRoomSessionSocket::Disconnect() { m_client.Stop(); }

void CRoomSessionSocket::OnReceive(void* context, const BYTE* frame, int length, LONG id)
{
    static_cast<CRoomSessionSocket*>(context)->m_session.OnPacket(frame, length, id);
}

void CRoomSessionSocket::OnIdle(void* context) { static_cast<CRoomSessionSocket*>(context)->m_session.OnIdle(); }
