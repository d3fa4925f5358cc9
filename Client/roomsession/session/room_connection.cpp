/*
 * Stands between the room window and a network session object that the registered factory makes.
 * Calls from the window go out through m_pQuillet after a check that it exists, and for many room
 * commands that m_nRoomId is set; messages for the window pass through PostToWindow and
 * SendToWindow. m_targetLock and a count of running calls keep Release from returning while such a
 * call is under way. A factory has to be set before Create, Create comes before EnterRoom, and
 * Release detaches the window.
 */
#include "room_connection.h"

#include "global_data.h"
#include "room_messages.h"
#include "text_scramble.h"
#include "text_utils.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <mutex>

namespace {

CRoomConnection::QuilletFactory& Factory()
{
    // A static inside the function is built on first use, so a factory can be registered from
    // other static initialisers whatever their order.
    static CRoomConnection::QuilletFactory factory;
    return factory;
}

constexpr LONG kLoginRecordSize = sizeof(RoomLoginRecord);

} // namespace

void CRoomConnection::SetQuilletFactory(QuilletFactory factory) { Factory() = std::move(factory); }

void FillRoomPassword(RoomLoginRecord& login, const CString& password)
{
    // Clearing first drops an earlier password and leaves zeros after a text shorter than the
    // field; a longer text is cut at the field's size.
    std::memset(login.password, 0, sizeof login.password);
    if (password.IsEmpty())
        return;
    std::string hex = WideToUtf8String(ScrambleText(password, 1));
    std::memcpy(login.password, hex.data(), std::min(hex.size(), sizeof login.password));
}

CRoomConnection::CRoomConnection() : m_clock([] { return static_cast<long long>(std::time(nullptr)); }) {}

CRoomConnection::~CRoomConnection()
{
    // Comes first: it waits for window calls to end and destroys the session, which has this
    // object as its sink, before users and notices are cleared.
    Release(1);
    ClearUsers();
    ClearNotices();
}

void CRoomConnection::SetClock(std::function<long long()> clock) { m_clock = std::move(clock); }

void CRoomConnection::ResetFlood()
{
    {
        std::lock_guard<CCriticalSection> lock(m_lock2);
        m_nHeldBack = 0;
    }
    m_bBurst = 0;
}

// Returns 0 when no factory is set or it yields null; the target is stored even then. After
// Release(0) the old session is still there and is reused, with only the window and the login
// values set anew.
int CRoomConnection::Create(IRoomWindowTarget* target)
{
    ResetFlood();
    {
        std::lock_guard<std::mutex> lock(m_targetLock);
        m_target = target;
    }
    if (!m_pQuillet) {
        m_pQuillet = Factory().create ? Factory().create() : nullptr;
        if (!m_pQuillet)
            return 0;
        m_pQuillet->CreateSession();
        m_pQuillet->SetSink(this);
    }
    SetUserRecord();
    SetUserExtra();
    m_pQuillet->SetClientVersion(static_cast<LONG>(g_GlobalData.ClientVersion));
    m_pQuillet->SetClientValue(static_cast<LONG>(g_GlobalData.MachineId));
    m_pQuillet->SetLoginValue(g_GlobalData.GetNetworkArea());
    return 1;
}

// With destroy 0 only the window is detached and the session lives on for the next Create. Must
// not be called from within a Post or Send of the target: that call's own count would keep the
// wait from ending.
void CRoomConnection::Release(int destroy)
{
    ResetFlood();
    {
        std::unique_lock<std::mutex> lock(m_targetLock);
        // Cleared before the wait, so AcquireTarget hands out no new calls and the count can only
        // fall.
        m_target = nullptr;
        m_targetIdle.wait(lock, [this] { return m_nTargetCalls == 0; });
    }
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
    // Leaves m_nRoomId at 0, so if the session refuses the entry below, the commands that need a
    // room stay off.
    LeaveRoom();
    std::memset(&m_login, 0, sizeof m_login);
    m_login.size = kLoginRecordSize;
    m_login.roomId = roomId;
    std::memcpy(m_login.loginData, g_GlobalData.CurrentUser.token, sizeof m_login.loginData);
    FillRoomPassword(m_login, password);
    // Has to be set before SetUserRecord, which picks the pair of star values by it.
    m_nPartner = partner;
    SetUserRecord();
    if (!m_pQuillet->EnterRoom(address, roomId, port, partner, &m_login))
        return 0;
    m_dwAddress = address;
    m_nRoomId = roomId;
    // Keeps the low 16 bits, so a port that was sign-extended to -25536 is stored as 40000.
    m_nPort = port & 0xFFFF;
    return 1;
}

// Enters again with the login record of the last EnterRoom, so the password need not be passed
// again; only the token is copied afresh. A roomId of 0 means the current room.
int CRoomConnection::ReEnterRoom(DWORD address, LONG roomId, LONG port)
{
    if (roomId == 0)
        roomId = m_nRoomId;
    if (!m_pQuillet || roomId == 0)
        return 0;
    // Goes to the session directly, since this class's LeaveRoom would zero m_nRoomId and a failed
    // attempt could not be repeated through ReEnterSameRoom.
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

int CRoomConnection::ReEnterSameRoom()
{
    if (m_dwAddress == 0 || m_nPort == 0 || m_nRoomId == 0)
        return 0;
    return ReEnterRoom(m_dwAddress, m_nRoomId, m_nPort);
}

void CRoomConnection::LeaveRoom()
{
    // The zeroed id makes a second call do nothing. Address and port stay, but ReEnterSameRoom
    // refuses without a room id.
    if (m_pQuillet && m_nRoomId != 0) {
        m_pQuillet->LeaveRoom(m_nRoomId, 0);
        m_nRoomId = 0;
    }
}

void CRoomConnection::ChangeServer(LONG roomId, DWORD address, LONG port)
{
    if (!m_pQuillet || roomId == 0 || roomId != m_nRoomId)
        return;
    // Stored so that a later ReEnterSameRoom goes to the new server.
    m_dwAddress = address;
    m_nPort = port & 0xFFFF;
    m_pQuillet->ChangeServer(roomId, address, port);
}

// A non-null result must be paired with ReturnTarget once the call is done, or Release never stops
// waiting; after null nothing was counted and ReturnTarget must not be called.
IRoomWindowTarget* CRoomConnection::AcquireTarget()
{
    std::lock_guard<std::mutex> lock(m_targetLock);
    if (m_target)
        ++m_nTargetCalls;
    return m_target;
}

void CRoomConnection::ReturnTarget()
{
    std::lock_guard<std::mutex> lock(m_targetLock);
    if (--m_nTargetCalls == 0)
        m_targetIdle.notify_all();
}

// Whatever goes to the window after an entry list's newcomers goes after
// them, as it would have one message per newcomer.
void CRoomConnection::PostEntryNewcomers()
{
    // The swap empties the shared list under the lock, so each batch is posted by one caller only,
    // and PostNotice runs with the lock released.
    std::vector<LONG> ids;
    LONG mark;
    {
        std::lock_guard<std::mutex> lock(m_entryLock);
        ids.swap(m_entryNewcomers);
        mark = m_nEntryMark;
    }
    if (ids.empty())
        return;
    const LONG length = static_cast<LONG>(ids.size() * sizeof(LONG));
    PostNotice(kEntryNewcomersNotice, ids.data(), length, length, mark);
}

void CRoomConnection::PostToWindow(UINT message, WPARAM wParam, LPARAM lParam)
{
    PostEntryNewcomers();
    if (IRoomWindowTarget* target = AcquireTarget()) {
        target->Post(message, wParam, lParam);
        ReturnTarget();
    }
}

LRESULT CRoomConnection::SendToWindow(UINT message, WPARAM wParam, LPARAM lParam)
{
    PostEntryNewcomers();
    IRoomWindowTarget* target = AcquireTarget();
    if (!target)
        return 0;
    const LRESULT result = target->Send(message, wParam, lParam);
    ReturnTarget();
    return result;
}

void CRoomConnection::GetRedirect(LONG out[3]) const
{
    std::lock_guard<CCriticalSection> lock(m_lock1);
    std::copy(std::begin(m_redirect), std::end(m_redirect), out);
}

// The own records.

void CRoomConnection::SetUserRecord()
{
    if (!m_pQuillet)
        return;
    HallUserRecord& hall = g_GlobalData.CurrentUser;
    RoomUserRecord own{};
    // Rooms of another partner site show the other pair of star values.
    const bool otherSite = m_nPartner != 0 && m_nPartner != g_GlobalData.GetPartnerId();
    const DWORD pair = static_cast<DWORD>(otherSite ? hall.tag19 : hall.tag68);
    // Low half first: a pair of 0x00050003 gives 3 and 5.
    own.pairValue1 = static_cast<WORD>(pair & 0xFFFF);
    own.pairValue2 = static_cast<WORD>(pair >> 16);
    own.userId = hall.userId;
    own.stateBits = HasVideoCaptureDevice() ? 1 : 0;
    const DWORD role = hall.roleWord;
    // Bit 0x800000 counts here only when nothing but bit 0 is set beside it: 0x800001 gets 0x10,
    // 0x800002 does not.
    if ((role & 0x800000) && (role & ~0x800000u) <= 1)
        own.stateBits |= 0x10;
    own.roleWord = role;
    own.eventWordB = hall.extraFlags | 0x3000;
    own.value2 = hall.tag5; // the level follows the role word by eight bytes
    own.value1 = hall.experience;
    own.eventWordA = hall.hdFlag;
    own.balance = hall.dotMoney;
    WideCopy(own.secondText, 20, hall.avatar);
    WideCopy(own.name, std::size(own.name), hall.nickName);
    m_pQuillet->SetUserRecord(&own);
}

void CRoomConnection::SetUserExtra()
{
    const AccountInfoRecord& account = g_GlobalData.AccountInfo;
    if (!m_pQuillet || account.valid == 0)
        return;
    RoomUserExtra extra = BuildUserExtra(g_GlobalData.CurrentUser.userId, account.valid, account.tag62,
                                         sizeof account.tag62, account.tag63, sizeof account.tag63);
    m_pQuillet->SetUserExtra(&extra);
}

// Forwarders.

void CRoomConnection::SetKeepAliveValues(LONG a, LONG b)
{
    if (m_pQuillet)
        m_pQuillet->SetKeepAliveValues(a, b);
}

LONG CRoomConnection::KickUser(RoomUserCommand* record)
{
    if (!m_pQuillet || m_nRoomId == 0 || !record)
        return 0;
    // Overwrites whatever the caller put there, so the command names the room this connection is
    // in. MuteUser and UnmuteUser do the same.
    record->roomId = m_nRoomId;
    return m_pQuillet->KickUser(record);
}

LONG CRoomConnection::MuteUser(RoomUserCommand* record)
{
    if (!m_pQuillet || m_nRoomId == 0 || !record)
        return 0;
    record->roomId = m_nRoomId;
    return m_pQuillet->MuteUser(record);
}

LONG CRoomConnection::UnmuteUser(RoomUnmuteCommand* record)
{
    if (!m_pQuillet || m_nRoomId == 0 || !record)
        return 0;
    record->roomId = m_nRoomId;
    return m_pQuillet->UnmuteUser(record);
}

LONG CRoomConnection::SendChat(const void* record, LONG length, LONG target, LONG target2)
{
    if (!m_pQuillet || m_nRoomId == 0)
        return 0;
    return m_pQuillet->SendChat(record, length, m_nRoomId, target, target2);
}

LONG CRoomConnection::SendData(const void* data, LONG length, LONG kind)
{
    if (!m_pQuillet || m_nRoomId == 0)
        return 0;
    return m_pQuillet->SendData(data, length, m_nRoomId, kind, 0);
}

LONG CRoomConnection::SetRoomPassword(const char* text, LONG length, LONG roomId)
{
    if (!m_pQuillet || m_nRoomId == 0)
        return 0;
    // The caller's roomId is sent; m_nRoomId only serves to check that a room was entered.
    return m_pQuillet->SetRoomPassword(text, length, roomId);
}

LONG CRoomConnection::SendGift(BYTE* gift, LONG mode)
{
    if (!m_pQuillet || m_nRoomId == 0 || !gift)
        return 0;
    // Bytes 28 to 31 take the room id, so the caller's buffer needs at least 32 bytes; memcpy
    // works for any alignment.
    std::memcpy(gift + 28, &m_nRoomId, sizeof m_nRoomId);
    return m_pQuillet->SendGift(m_nRoomId, gift, mode);
}

LONG CRoomConnection::QueryPropVersion(LONG userId)
{
    if (!m_pQuillet || m_nRoomId == 0)
        return 0;
    return m_pQuillet->QueryPropVersion(userId);
}

LONG CRoomConnection::MicRequest(const void* record)
{
    if (!m_pQuillet || m_nRoomId == 0)
        return 0;
    return m_pQuillet->MicRequest(m_nRoomId, record);
}

LONG CRoomConnection::SetRoomTime(const void* record)
{
    if (!m_pQuillet || m_nRoomId == 0)
        return 0;
    return m_pQuillet->SetRoomTime(m_nRoomId, record);
}

LONG CRoomConnection::SetManager(LONG a, LONG b)
{
    if (!m_pQuillet || m_nRoomId == 0)
        return 0;
    return m_pQuillet->SetManager(m_nRoomId, a, b);
}

LONG CRoomConnection::AddToBlacklist(LONG a, LONG b)
{
    if (!m_pQuillet || m_nRoomId == 0)
        return 0;
    return m_pQuillet->AddToBlacklist(m_nRoomId, a, b);
}

LONG CRoomConnection::QueryUserIp(LONG userId)
{
    if (!m_pQuillet || m_nRoomId == 0)
        return 0;
    return m_pQuillet->QueryUserIp(m_nRoomId, userId);
}

LONG CRoomConnection::ExchangePoints(LONG a)
{
    if (!m_pQuillet || m_nRoomId == 0)
        return 0;
    return m_pQuillet->ExchangePoints(m_nRoomId, a);
}

LONG CRoomConnection::TransferUsers(LONG sourceRoom, LONG targetRoom)
{
    if (!m_pQuillet || m_nRoomId == 0 || sourceRoom == 0 || targetRoom == 0)
        return 0;
    const LONG record[3] = {sourceRoom, targetRoom, 1};
    return m_pQuillet->TransferUsers(m_nRoomId, record);
}

// Returns 1 even when nothing was sent, so the result does not tell the caller whether the horn
// went out.
LONG CRoomConnection::SendHorn(const WCHAR* text, LONG length, LONG c)
{
    if (m_pQuillet && m_nRoomId != 0)
        m_pQuillet->SendHorn(text, length, m_nRoomId, c, 0);
    return 1;
}

void CRoomConnection::SetInvisible(LONG flag)
{
    if (m_pQuillet && m_nRoomId != 0)
        m_pQuillet->SetInvisible(m_nRoomId, g_GlobalData.CurrentUser.userId, flag);
}

void CRoomConnection::RequestFindUser(LONG userId)
{
    if (m_pQuillet)
        m_pQuillet->FindUser(userId);
}

LONG CRoomConnection::UpdateUserInfo()
{
    if (!m_pQuillet)
        return 0;
    const RoomUserRecord& own = g_GlobalData.OwnRoomUser;
    IRoomWindowTarget* target = AcquireTarget();
    CString roomName;
    if (target) {
        roomName = target->RoomName();
        ReturnTarget();
    }
    // target serves only as a flag here, its count being returned already; the name is held in
    // roomName. The null pointer tells BuildUserInfo that there was no window, as distinct from an
    // empty name.
    auto record = BuildUserInfo(g_GlobalData.CurrentUser.userId, m_nRoomId, own.name,
                                static_cast<BYTE>(g_GlobalData.GetPartnerId()), target ? &roomName : nullptr);
    m_pQuillet->UpdateUserInfo(record.data());
    return 1;
}

void CRoomConnection::SetTempManager(LONG operation, LONG userId)
{
    if (!m_pQuillet || m_nRoomId == 0)
        return;
    auto record = BuildTempManager(static_cast<WORD>(operation), g_GlobalData.CurrentUser.userId, userId, m_nRoomId);
    m_pQuillet->SetTempManager(1, record.data(), static_cast<LONG>(record.size()));
}

LONG CRoomConnection::RequestPropCatalogue(LONG userId)
{
    if (!m_pQuillet)
        return 0;
    m_pQuillet->RequestPropCatalogue(userId);
    return 1;
}

// No room is required; with none entered the report carries room id 0.
LONG CRoomConnection::SendAVReport(LONG a, LONG b, LONG c)
{
    if (!m_pQuillet)
        return 0;
    RoomAVReport record = BuildAVReport(a, b, c, m_nRoomId);
    m_pQuillet->SendAVReport(m_nRoomId, &record);
    return 1;
}

LONG CRoomConnection::SendJsonRequest(LONG a, const void* text, LONG b, LONG c)
{
    if (!m_pQuillet)
        return 0;
    // Goes out through SendPaperCrane. The 1 returned says only that the request was handed to the
    // session, and the same holds for the requests below.
    m_pQuillet->SendPaperCrane(a, text, b, c);
    return 1;
}

LONG CRoomConnection::SendFireworks(LONG a, const char* text, LONG b, LONG c)
{
    if (!m_pQuillet)
        return 0;
    m_pQuillet->SendFireworks(a, text, b, c);
    return 1;
}

LONG CRoomConnection::SetStage(LONG a, const char* data, LONG b)
{
    if (!m_pQuillet)
        return 0;
    m_pQuillet->SetStage(a, data, b);
    return 1;
}

LONG CRoomConnection::GrabStarRequest24(LONG a)
{
    if (!m_pQuillet)
        return 0;
    m_pQuillet->GrabStarRequest24(a);
    return 1;
}

LONG CRoomConnection::GrabStarRequest25(LONG a)
{
    if (!m_pQuillet)
        return 0;
    m_pQuillet->GrabStarRequest25(a);
    return 1;
}

LONG CRoomConnection::GrabStarRequest31(LONG a, const char* data, LONG b)
{
    if (!m_pQuillet)
        return 0;
    m_pQuillet->GrabStarRequest31(a, data, b);
    return 1;
}

// Like the calls around it, needs no entered room and adds no room id; a, b and c go through as
// given.
LONG CRoomConnection::SendRoomRequest26(LONG a, const void* b, LONG c)
{
    if (!m_pQuillet)
        return 0;
    m_pQuillet->RoomRequest26(a, b, c);
    return 1;
}

LONG CRoomConnection::SendRoomRequest27(LONG a, const char* b, LONG c)
{
    if (!m_pQuillet)
        return 0;
    m_pQuillet->RoomRequest27(a, b, c);
    return 1;
}
