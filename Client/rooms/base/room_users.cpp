/*
 * Answers questions about the people in the room from three sources: the connection's user table,
 * the list in the user bar, and the global records of the viewer. Name lookups go through
 * FindUser, whose cached copies live until ForgetFound. Outgoing commands and greetings are packed
 * into chat records and sent to one user through the connection. Changes posted by the connection
 * are checked here and then passed to the room window.
 */
#include "room_users.h"

#include "chat_send_bytes.h"
#include "gift_show_text.h"
#include "global_data.h"
#include "player_dlg.h"
#include "room_greeting.h"
#include "room_user_text.h"
#include "user_menu_model.h"
#include "user_rights.h"
#include "wnd_user_bar.h"

#include <cstring>

namespace {

using R = CUserRights;

// The bar object can exist before or after its window does, so both are tested.
bool HasUserBar(const CWndUserBar* bar) { return bar && bar->GetSafeHwnd(); }

} // namespace

const RoomUserRecord* CRoomUsers::FindUser(LONG userId) const
{
    RoomUserRecord copy;
    if (userId == 0 || !m_room.m_connection.GetUser(userId, &copy))
        return nullptr;
    // Map nodes do not move, so pointers to other users survive this insertion. Looking up the
    // same id again overwrites its copy in place, and a pointer already held then shows the newer
    // data.
    return &(m_foundUsers[userId] = copy);
}

CString CRoomUsers::GetRoomUserName(LONG userId) const
{
    const RoomUserRecord* user = FindUser(userId);
    return user ? RoomUserName(*user) : CString();
}

CString CRoomUsers::VisibleNameOf(LONG userId) const
{
    const RoomUserRecord* user = FindUser(userId);
    // Callers get the same empty name for an unknown user and an invisible one, so they cannot
    // tell the two apart.
    if (!user || R::IsInvisible(user->roleWord))
        return CString();
    return RoomUserName(*user);
}

CString CRoomUsers::AnonymousNameOf(LONG userId, bool hidden) const
{
    const RoomUserRecord* user = FindUser(userId);
    // A user who is not in the table is still passed on, with his id, an empty name and role 0,
    // and the second field tells AnonymousGiftName that he was not found.
    GiftParty party{userId, user != nullptr, user ? RoomUserName(*user) : CString(), user ? user->roleWord : 0, hidden};
    const GiftViewer viewer{g_GlobalData.CurrentUser.userId, g_GlobalData.OwnRoomUser.roleWord,
                            static_cast<DWORD>(g_GlobalData.CurrentUser.extraFlags)};
    return AnonymousGiftName(party, viewer);
}

int CRoomUsers::GetUserInfo(LONG userId, WCHAR* name, DWORD* flags, LONG* word2) const
{
    return m_room.m_connection.GetUserInfo(userId, name, flags, word2);
}

LONG CRoomUsers::FindUserIdByName(const CString& name, int a) const
{
    // A result of 0 can also mean that the user bar has no window yet.
    return HasUserBar(m_room.m_pUserBar) ? m_room.m_pUserBar->FindUserIdByName(name, a) : 0;
}

int CRoomUsers::GetUserList(LONG* ids, int count) const
{
    return HasUserBar(m_room.m_pUserBar) ? m_room.m_pUserBar->GetUserIds(ids, count) : 0;
}

void CRoomUsers::SelectUserRow(LONG userId)
{
    if (HasUserBar(m_room.m_pUserBar))
        m_room.m_pUserBar->SelectUserById(userId);
}

void CRoomUsers::OnUserListChanged(int, int relayout)
{
    if (relayout)
        m_room.RecalcLayout(1, 0);
}

RoomViewer CRoomUsers::GetViewer() const
{
    RoomViewer v;
    // The role comes from the viewer's record in this room and accountRole from his account. The
    // two may differ, so a rule must pick the one it means.
    v.role = g_GlobalData.OwnRoomUser.roleWord;
    v.badgeWord = static_cast<DWORD>(g_GlobalData.OwnRoomUser.eventWordB);
    v.hallUserId = static_cast<DWORD>(g_GlobalData.CurrentUser.userId);
    v.roomUserId = static_cast<DWORD>(g_GlobalData.OwnRoomUser.userId);
    v.accountRole = g_GlobalData.CurrentUser.roleWord;
    v.micState = static_cast<DWORD>(g_GlobalData.OwnRoomUser.stateBits);
    return v;
}

DWORD CRoomUsers::GetViewerExtraFlags() const { return static_cast<DWORD>(g_GlobalData.CurrentUser.extraFlags); }

void CRoomUsers::SendUserCommand(const void* body, LONG userId, WORD kind)
{
    // The body is read as 12 bytes whatever its type, so a smaller object would be read past its
    // end.
    ChatSendBytes record = MakeChatSendPayload(kind, nullptr, body, 12);
    m_room.m_connection.SendChat(record.data.data(), record.length, userId, userId);
}

void CRoomUsers::SendRoomGreeting(const RoomUserRecord& entered)
{
    const RoomUserRecord& own = g_GlobalData.OwnRoomUser;
    const DWORD role = own.roleWord;
    const LONG roomId = m_room.m_connection.GetRoomId();
    CString greeting = g_GlobalData.GetGreetingText(roomId);
    // Without the right to greet, or with no greeting text for this room, nothing is sent.
    if (!MayGreet(role) || greeting.IsEmpty())
        return;
    // Passing the name through c_str ends it at its first zero, which keeps the padding of the
    // 32-character field out of the greeting.
    CString text = ComposeGreeting(CString(g_GlobalData.CurrentUser.nickName), CString(entered.name, 32).str().c_str(),
                                   greeting);
    // The callback accepts a code as an emoticon only if a face path is known for it.
    if (!KeepsClassDEmoticons(role, static_cast<DWORD>(own.eventWordA), static_cast<DWORD>(own.eventWordB)))
        text = ReplaceClassDEmoticons(text, [](const CString& code) { return !g_GlobalData.GetFacePath(code).IsEmpty(); });
    TextFormat format{};
    g_GlobalData.GetGreetingFormat(format, roomId);
    ChatSendBytes record = BuildGreetingRecord(text, format);
    m_room.m_connection.SendChat(record.data.data(), record.length, entered.userId, entered.userId);
}

// Writes two entries to out, each a 4-byte length in bytes followed by the UTF-16 text without its
// terminator, and returns the total. Names of 2 and 3 characters give 4 + 4 + 4 + 6 = 18. With
// names of up to 31 characters, out needs room for 132 bytes.
int CRoomUsers::PackGiftNames(LONG senderId, LONG receiverId, LONG propId, BYTE* out) const
{
    WCHAR sender[32] = {}, receiver[32] = {};
    m_room.m_connection.GetUserInfo(senderId, sender, nullptr, nullptr);
    // The fixed name stands in only for prop 1020 when the receiver is unknown. The three
    // characters copied include the terminator that the length count below relies on. Other
    // unknown names stay empty and are written as a length of 0.
    if (!m_room.m_connection.GetUserInfo(receiverId, receiver, nullptr, nullptr) && propId == 1020)
        std::memcpy(receiver, u"导播", 3 * sizeof(WCHAR));
    LONG at = 0;
    for (const WCHAR* name : {sender, receiver}) {
        const LONG bytes = static_cast<LONG>(std::char_traits<char16_t>::length(name) * 2);
        std::memcpy(out + at, &bytes, 4);
        std::memcpy(out + at + 4, name, static_cast<size_t>(bytes));
        at += 4 + bytes;
    }
    return at;
}

CString CRoomUsers::GetMicName(int seat) const
{
    // In big-screen rooms seats 2 and 3 are the fans mics, so their names start again at one.
    const bool fans = IsBigScreenKind(m_room.GetRoomKind());
    switch (seat) {
    case 1: return u"一麦";
    case 2: return fans ? u"粉丝一麦" : u"二麦";
    case 3: return fans ? u"粉丝二麦" : u"三麦";
    }
    return u"私麦";
}

// The record is copied out of the user table under its lock: Quillet's
// thread may be replacing it in place.
LRESULT CRoomUsers::OnUserUpdated(WPARAM wParam, LPARAM userId)
{
    RoomUserRecord record;
    // A record that comes back with user id 0 counts as no user.
    if (userId == 0 || !m_room.m_connection.GetUser(static_cast<LONG>(userId), &record) || record.userId == 0)
        return 0;
    // The room window still hears of an invisible user below, but no animation draws attention to
    // him.
    if (!R::IsInvisible(record.roleWord))
        m_room.m_shows.PlayEventAnimations(record);
    // wParam carries two values: 0x00030001 is passed on as 3 and 1.
    m_room.OnUserEntered(record, static_cast<int>(wParam >> 16), static_cast<int>(wParam & 0xFFFF));
    return 0;
}

LRESULT CRoomUsers::OnUserListChangedMsg(WPARAM wParam, LPARAM userId)
{
    if (userId == 0)
        return 0;
    // The room window is told first, while the user's record is still in the table for its
    // handlers to look up.
    m_room.OnUserLeft(wParam, static_cast<LONG>(userId));
    m_room.m_connection.RemoveUser(static_cast<LONG>(userId));
    return 0;
}
