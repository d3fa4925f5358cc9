#include "room_session_socket.h"

// Counts the network thread in and out of the session; the last one out of
// an orphaned session frees it. Nothing of the object is touched after that.
class CRoomSessionSocket::Inside {
public:
    explicit Inside(CRoomSessionSocket& socket) : m_socket(socket), m_life(socket.m_life)
    {
        std::lock_guard<std::mutex> lock(m_life->lock);
        ++m_life->inside;
    }
    ~Inside()
    {
        bool free;
        {
            std::lock_guard<std::mutex> lock(m_life->lock);
            free = --m_life->inside == 0 && m_life->orphaned;
        }
        if (free)
            delete &m_socket;
    }

private:
    CRoomSessionSocket& m_socket;
    std::shared_ptr<Life> m_life;
};

CRoomSessionSocket::CRoomSessionSocket(const QuilletSettings& settings)
    : CTcpClient(TcpClientForm::Room), m_session(*this, settings)
{
    SetTiming(settings.tcp);
}

CRoomSessionSocket::~CRoomSessionSocket()
{
    // Before the session goes: no callback may reach it afterwards.
    CTcpClient::Stop();
}

void CRoomSessionSocket::Destroy(CRoomSessionSocket* socket)
{
    if (!socket)
        return;
    socket->m_session.Close();
    socket->CTcpClient::Stop();
    std::shared_ptr<Life> life = socket->m_life;
    {
        std::lock_guard<std::mutex> lock(life->lock);
        if (life->inside > 0) {
            life->orphaned = true;
            return;
        }
    }
    delete socket;
}

BOOL CRoomSessionSocket::Connect(DWORD address, int port) { return CTcpClient::Start(this, address, port, nullptr); }

BOOL CRoomSessionSocket::Send(const BYTE* bytes, int length, LONG id) { return SendPacket(bytes, length, id); }

void CRoomSessionSocket::Redirect(DWORD address, int port) { SetServerAddress(address, port); }

void CRoomSessionSocket::Disconnect() { CTcpClient::Stop(); }

void CRoomSessionSocket::OnReceive(const BYTE* frame, int length, LONG id)
{
    Inside inside(*this);
    m_session.OnPacket(frame, length, id);
}

void CRoomSessionSocket::OnIdle()
{
    Inside inside(*this);
    m_session.OnIdle();
}
