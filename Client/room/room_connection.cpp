/*
 * Drives one Quillet session on behalf of a room window: it enters, re-enters and leaves rooms,
 * and posts the enter result back to the window. Create has to succeed first, since without a
 * Quillet the room calls fail or do nothing. The login record filled on entry is kept, and
 * re-entry sends it again with a fresh token.
 */
#include "room_connection.h"

#include "cwnd.h"
#include "winuser.h"
#include "global_data.h"
#include "room_messages.h"
#include "text_scramble.h"
#include "text_utils.h"

#include <algorithm>
#include <cstring>

namespace {

CRoomConnection::QuilletFactory& Factory()
{
    // Built on first use, so a factory can be set even during static initialisation; it must be
    // set before Create, which otherwise returns 0.
    static CRoomConnection::QuilletFactory factory;
    return factory;
}

constexpr LONG kLoginRecordSize = sizeof(RoomLoginRecord);

} // namespace

void CRoomConnection::SetQuilletFactory(QuilletFactory factory) { Factory() = std::move(factory); }

void FillRoomPassword(RoomLoginRecord& login, const CString& password)
{
    std::memset(login.password, 0, sizeof login.password);
    if (password.IsEmpty())
        return;
    std::string hex = WideToUtf8String(ScrambleText(password, 1));
    // Longer text is cut to the field and shorter text is padded by the zeros above; a full field
    // has no terminator.
    std::memcpy(login.password, hex.data(), std::min(hex.size(), sizeof login.password));
}

CRoomConnection::~CRoomConnection() { Release(1); }

int CRoomConnection::Create(CWnd* window)
{
    m_hWindow = window ? window->GetSafeHwnd() : nullptr;
    // A repeated call keeps the existing session and only renews the window and the values sent
    // below.
    if (!m_pQuillet) {
        m_pQuillet = Factory().create ? Factory().create() : nullptr;
        if (!m_pQuillet)
            return 0;
        m_pQuillet->CreateSession();
        m_pQuillet->SetSink(this);
    }
    m_pQuillet->SetClientVersion(static_cast<LONG>(g_GlobalData.ClientVersion));
    m_pQuillet->SetClientValue(static_cast<LONG>(g_GlobalData.MachineId));
    m_pQuillet->SetLoginValue(g_GlobalData.GetNetworkArea());
    SetUserRecord();
    SetUserExtra();
    return 1;
}

void CRoomConnection::Release(int destroy)
{
    // Cleared before the session ends, so results arriving during the teardown are no longer
    // posted. With destroy 0 the session itself stays.
    m_hWindow = nullptr;
    if (destroy && m_pQuillet) {
        m_pQuillet->DestroySession();
        if (Factory().release)
            Factory().release(m_pQuillet);
        m_pQuillet = nullptr;
    }
}

int CRoomConnection::EnterRoom(DWORD address, LONG roomId, LONG port, LONG partner, const CString& password)
{
    if (!m_pQuillet || (roomId == m_nRoomId && m_bInRoom))
        return 0;
    // The old room is left before the new one is tried, so a refused entry ends with no current
    // room.
    LeaveRoom();
    std::memset(&m_login, 0, sizeof m_login);
    m_login.size = kLoginRecordSize;
    m_login.roomId = roomId;
    std::memcpy(m_login.loginData, g_GlobalData.CurrentUser.token, sizeof m_login.loginData);
    FillRoomPassword(m_login, password);
    m_nPartner = partner;
    SetUserRecord();
    if (!m_pQuillet->EnterRoom(address, roomId, port, partner, &m_login))
        return 0;
    m_dwAddress = address;
    m_nRoomId = roomId;
    // Only the low 16 bits are kept: 1600 stays 1600, 65537 becomes 1.
    m_nPort = port & 0xFFFF;
    return 1;
}

int CRoomConnection::ReEnterRoom(DWORD address, LONG roomId, LONG port)
{
    // Room 0 means the current one; if there is none either, the call fails.
    if (roomId == 0)
        roomId = m_nRoomId;
    if (!m_pQuillet || roomId == 0)
        return 0;
    m_pQuillet->LeaveRoom(roomId, 0);
    SetUserRecord();
    SetUserExtra();
    std::memcpy(m_login.loginData, g_GlobalData.CurrentUser.token, sizeof m_login.loginData);
    if (!m_pQuillet->EnterRoom(address, roomId, port, m_nPartner, &m_login))
        return 0;
    m_dwAddress = address;
    m_nRoomId = roomId;
    m_nPort = port & 0xFFFF;
    return 1;
}

void CRoomConnection::LeaveRoom()
{
    if (m_pQuillet && m_nRoomId != 0) {
        m_pQuillet->LeaveRoom(m_nRoomId, 0);
        // Zeroing the id makes a second call harmless and ChangeServer ignore late redirects.
        m_nRoomId = 0;
    }
}

void CRoomConnection::ChangeServer(LONG roomId, DWORD address, LONG port)
{
    if (!m_pQuillet || roomId == 0 || roomId != m_nRoomId)
        return;
    m_dwAddress = address;
    m_nPort = port & 0xFFFF;
    m_pQuillet->ChangeServer(roomId, address, port);
}

// The room's user list comes with the room's panes; until then nobody is known.
int CRoomConnection::GetUser(LONG, RoomUserRecord*) const { return 0; }
const RoomUserRecord* CRoomConnection::FindUser(LONG) const { return nullptr; }

void CRoomConnection::SetUserRecord()
{
    if (!m_pQuillet)
        return;
    const HallUserRecord& hall = g_GlobalData.CurrentUser;
    RoomUserRecord own{};
    own.userId = hall.userId;
    own.stateBits = HasVideoCaptureDevice() ? 1 : 0;
    DWORD role = hall.roleWord;
    // True when the high bit is set and the rest is 0 or 1: 0x800001 gets the 0x10 state, 0x800002
    // does not.
    if ((role & 0x800000) && (role & ~0x800000u) <= 1)
        own.stateBits |= 0x10;
    own.roleWord = role;
    own.eventWordB = hall.extraFlags | 0x3000;
    own.eventWordA = hall.hdFlag;
    own.value1 = hall.experience;
    own.balance = hall.dotMoney;
    WideCopy(own.name, std::size(own.name), hall.nickName);
    WideCopy(own.secondText, std::size(own.secondText), hall.avatar);
    m_pQuillet->SetUserRecord(&own);
}

void CRoomConnection::SetUserExtra()
{
    if (!m_pQuillet)
        return;
    RoomUserExtra extra{};
    extra.userId = g_GlobalData.CurrentUser.userId;
    m_pQuillet->SetUserExtra(&extra);
}

void CRoomConnection::PostToWindow(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The handle is loaded once, so the test and the post use the same value even if Release
    // clears it in between.
    if (HWND window = m_hWindow.load())
        ::PostMessageW(window, message, wParam, lParam);
}

void CRoomConnection::OnEnterResult(LONG result, LONG roomId)
{
    // Going through DWORD stops sign extension in a 64-bit WPARAM: -1 arrives as 0xFFFFFFFF.
    PostToWindow(WM_ROOM_CONNECT_STATE, static_cast<WPARAM>(static_cast<DWORD>(result)), roomId);
}
