/*
 * Answers the chat view's questions and orders by passing them to the parts of the room window:
 * its lines, connection, private mics, horns and gifts. Single users are read through GetUser, on
 * which both AddWatcher and GetUsers rely, so a user the connection cannot supply appears in
 * neither result. Work for the window itself goes out with SendMessage, which returns only once it
 * is handled. The object keeps just a reference to the room, which must outlive it.
 */
#include "room_chat_host.h"

#include "gift_notice_record.h"
#include "player_dlg.h"
#include "room_host.h"
#include "room_viewer_state.h"
#include "room_window_messages.h"

#include <algorithm>

CWnd* CRoomChatHost::RoomWindow() { return &m_room; }
// A room without a window counts as not minimized.
bool CRoomChatHost::IsRoomMinimized() { return m_room.GetSafeHwnd() && m_room.IsIconic(); }
void CRoomChatHost::ShowSystemMessage(const CString& text, int kind) { m_room.Lines().ShowSystemMessage(text, kind); }

// The user bar moves the rows; the table and the viewer's words follow.
void CRoomChatHost::SetUserManagerFlag(DWORD userId, int mark)
{
    m_room.Links().management.ApplyRoleChange(static_cast<LONG>(userId), mark);
}

void CRoomChatHost::MicStateChanged(int state, DWORD userId)
{
    // Without a window the change is dropped; with one, the caller waits until the room has
    // handled it.
    if (m_room.GetSafeHwnd())
        m_room.SendMessage(WM_MIC_STATE_CHANGED, static_cast<WPARAM>(state), static_cast<LPARAM>(userId));
}

// The room's own watcher list, which its private-mic dialog shows.
bool CRoomChatHost::HasWatcher(DWORD userId) const
{
    const std::vector<RoomUserRecord>& watchers = m_room.PrivateMics().Watchers();
    return std::any_of(watchers.begin(), watchers.end(),
                       [&](const RoomUserRecord& user) { return static_cast<DWORD>(user.userId) == userId; });
}

void CRoomChatHost::AddWatcher(DWORD userId)
{
    RoomUserRecord user{};
    // The list is searched first, so a known watcher costs no lookup and is not added twice. A
    // failed lookup or a record with id 0 adds nothing.
    if (!HasWatcher(userId) && GetUser(userId, user) && user.userId != 0)
        m_room.PrivateMics().Watchers().push_back(user);
}

const IChatEvents* CRoomChatHost::ChatEvents() const { return GetRoomHost().ChatEvents(); }
const int* CRoomChatHost::RoomHornSoundOff() const { return &g_RoomViewer().HornSoundOff; }

void CRoomChatHost::AddRoomChat(const void* record) { m_room.Lines().AddRoomChat(static_cast<const RoomChatRecord*>(record)); }
void CRoomChatHost::FlashIfInactive() { m_room.FlashIfInactive(); }
void CRoomChatHost::NotifyRoomWindow() { m_room.Lines().ResetChatPanes(); }

// The notice command opens the dialog in notice mode; a relayed text
// presets it.
void CRoomChatHost::ShowHornDialog(const CString& text)
{
    if (text.IsEmpty())
        m_room.Horns().ShowDialog(0, 0);
    else
        m_room.Horns().ShowDialogText(text);
}

// A gift carried in a chat line: its fixed part only.
void CRoomChatHost::ShowGift(const BYTE* record68, int extra)
{
    GiftNotice notice;
    // The record comes without a length, so the size of the fixed part is passed as its bound; the
    // caller must supply that many bytes. Null, or a record the reader refuses, shows nothing.
    if (record68 && ReadGiftNotice(record68, sizeof(GiftNoticeRecord), notice))
        m_room.Gifts().ShowGift(notice, extra);
}

void CRoomChatHost::OpenUserMenu(const RoomUserRecord& user)
{
    // The message carries a plain pointer, so the handler gets a copy and cannot change the
    // caller's record. The copy lives only until SendMessage returns: the handler must not keep
    // the pointer, and posting instead would leave it dangling.
    RoomUserRecord copy = user;
    if (m_room.GetSafeHwnd())
        m_room.SendMessage(WM_USER + 2003, 0, reinterpret_cast<LPARAM>(&copy));
}

bool CRoomChatHost::SendChat(const void* record, int length, DWORD target, DWORD target2)
{
    return m_room.GetConnection().SendChat(record, length, static_cast<LONG>(target), static_cast<LONG>(target2)) != 0;
}

bool CRoomChatHost::SendData(const void* data, int length, int kind)
{
    return m_room.GetConnection().SendData(data, length, kind) != 0;
}

bool CRoomChatHost::SendMicRequest(const ChatMicRequest& request)
{
    return m_room.GetConnection().MicRequest(&request) != 0;
}

bool CRoomChatHost::GetUser(DWORD userId, RoomUserRecord& user) const
{
    return m_room.GetConnection().GetUser(static_cast<LONG>(userId), &user) != 0;
}

std::vector<RoomUserRecord> CRoomChatHost::GetUsers() const
{
    // Room for 1000 ids; users beyond that are not returned.
    std::vector<LONG> ids(1000);
    const int count = m_room.Users().GetUserList(ids.data(), static_cast<int>(ids.size()));
    std::vector<RoomUserRecord> users;
    // The second bound keeps the loop inside the buffer if the count is larger than it, and a
    // count of 0 or less gives an empty list.
    for (int i = 0; i < count && i < static_cast<int>(ids.size()); ++i) {
        RoomUserRecord user{};
        // An id whose record cannot be read is skipped, so the result may be shorter than the
        // count.
        if (GetUser(static_cast<DWORD>(ids[i]), user))
            users.push_back(user);
    }
    return users;
}

DWORD CRoomChatHost::RoomId() const { return static_cast<DWORD>(m_room.GetConnection().GetRoomId()); }
DWORD CRoomChatHost::ManagerId() const { return static_cast<DWORD>(m_room.GetManagerId()); }
int CRoomChatHost::RoomKind() const { return static_cast<int>(m_room.GetRoomKind()); }
LONG CRoomChatHost::GetMicUserId(int seat) { return m_room.GetMicUserId(seat); }
void CRoomChatHost::ClearOwnMicSeatFlag() { g_RoomViewer().OwnMicSeatFlag = 0; }
void CRoomChatHost::StopAutoMicTimer() { m_room.Visit().StopAutoMicTimer(); }

void CRoomChatHost::RequestPrivateMic(DWORD userId, int up, int consent)
{
    m_room.PrivateMics().Request(static_cast<LONG>(userId), up, consent);
}

void CRoomChatHost::PrivateMicListSizes(size_t& vip, size_t& consent)
{
    // One lock spans both counts, so the two sizes belong to the same moment.
    std::lock_guard<std::recursive_mutex> hold(m_room.PrivateMics().Seats().Lock());
    vip = m_room.PrivateMics().Seats().Count(false);
    consent = m_room.PrivateMics().Seats().Count(true);
}
