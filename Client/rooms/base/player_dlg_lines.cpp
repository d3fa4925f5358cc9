// What the room window puts into the room and sends for its panels: chat
// records posted to it, rank changes, greetings, short records to users and
// the automatic mic.
#include "player_dlg.h"

#include "chat_view.h"
#include "global_data.h"
#include "room_host.h"
#include "room_greeting.h"
#include "room_viewer_state.h"
#include "room_window_messages.h"
#include "text_utils.h"
#include "user_rights.h"
#include "wnd_host_av_bar.h"
#include "wnd_horn_msg_bar.h"
#include "wnd_user_bar.h"

#include <cstring>

LONG CPlayerDlg::FindUserIdByName(const CString& name, int a) const
{
    return m_pUserBar && m_pUserBar->GetSafeHwnd() ? m_pUserBar->FindUserIdByName(name, a) : 0;
}

int CPlayerDlg::GetUserList(LONG* ids, int count) const
{
    return m_pUserBar && m_pUserBar->GetSafeHwnd() ? m_pUserBar->GetUserIds(ids, count) : 0;
}

LRESULT CPlayerDlg::OnAddChatRecord(WPARAM, LPARAM record)
{
    if (record)
        Lines().AddChatMessage(reinterpret_cast<const ChatMsgRecord*>(record), 0);
    return 0;
}

void CPlayerDlg::FlashIfInactive()
{
    if (!GetSafeHwnd())
        return;
    HWND foreground = ::GetForegroundWindow();
    if (!m_frame.embedded) {
        if (foreground != GetSafeHwnd())
            ::FlashWindow(GetSafeHwnd(), TRUE);
    } else if (CWnd* parent = GetParent(); parent && foreground != parent->GetSafeHwnd()) {
        ::FlashWindow(parent->GetSafeHwnd(), TRUE);
        GetRoomHost().NotifyRoomActivity();
    }
}

void CPlayerDlg::RequestLogin() { GetRoomHost().ShowLoginDialog(); }

void CPlayerDlg::SendUserCommand(const void* body, LONG userId, WORD kind)
{
    ChatSendBytes record = MakeChatSendPayload(kind, nullptr, body, 12);
    m_connection.SendChat(record.data.data(), record.length, userId, userId);
}

CString CPlayerDlg::GetMicName(int seat) const
{
    const bool fans = IsBigScreenKind(m_nRoomKind);
    switch (seat) {
    case 1: return u"一麦";
    case 2: return fans ? u"粉丝一麦" : u"二麦";
    case 3: return fans ? u"粉丝二麦" : u"三麦";
    }
    return u"私麦";
}

int CPlayerDlg::PackGiftNames(LONG senderId, LONG receiverId, LONG propId, BYTE* out)
{
    WCHAR sender[32] = {}, receiver[32] = {};
    m_connection.GetUserInfo(senderId, sender, nullptr, nullptr);
    if (!m_connection.GetUserInfo(receiverId, receiver, nullptr, nullptr) && propId == 1020)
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

int CPlayerDlg::SendRoomData(const void* data, LONG length, LONG type)
{
    const bool chat = m_pChatView && m_pChatView->GetSafeHwnd();
    if (type < 0 || type > 5) {
        if (chat)
            m_pChatView->SendChatRecord(data, length, static_cast<DWORD>(type), 0);
        return 1;
    }
    if (type == 0 || type == 1 || type == 4)
        return chat ? m_pChatView->SendRawData(data, length, type) : 1;
    if (type == 2) {
        if (m_connection.SendData(static_cast<const WCHAR*>(data), length, 2))
            AddGiftLine(static_cast<const BYTE*>(data), static_cast<size_t>(length), 0);
        return 1;
    }
    if (type == 3 || type == 5) {
        const bool sent = m_connection.SendData(static_cast<const WCHAR*>(data), length, type);
        if (sent && m_pHornBar && m_pHornBar->GetSafeHwnd())
            m_pHornBar->AddHornRecord(static_cast<const BYTE*>(data), static_cast<size_t>(std::max<LONG>(length, 0)),
                                      type, 0, 0, 0);
        return 1;
    }
    return 1;
}

void CPlayerDlg::SendRoomGreeting(const RoomUserRecord& entered)
{
    const RoomUserRecord& own = g_GlobalData.OwnRoomUser;
    const DWORD role = own.roleWord;
    const LONG roomId = m_connection.GetRoomId();
    CString greeting = g_GlobalData.GetGreetingText(roomId);
    if (!MayGreet(role) || greeting.IsEmpty())
        return;
    CString text = ComposeGreeting(CString(g_GlobalData.CurrentUser.nickName), CString(entered.name, 32).str().c_str(),
                                   greeting);
    if (!KeepsClassDEmoticons(role, static_cast<DWORD>(own.eventWordA), static_cast<DWORD>(own.eventWordB)))
        text = ReplaceClassDEmoticons(text, [](const CString& code) { return !g_GlobalData.GetFacePath(code).IsEmpty(); });
    TextFormat format{};
    g_GlobalData.GetGreetingFormat(format, roomId);
    ChatSendBytes record = BuildGreetingRecord(text, format);
    m_connection.SendChat(record.data.data(), record.length, entered.userId, entered.userId);
}

void CPlayerDlg::OnUserRankChanged(const RoomUserRecord& record, int kind)
{
    if (!Lines().HasRankLinePane())
        return;
    constexpr DWORD kHostLevelBits = 0x1F000000;
    if (kind == 1) {
        m_connection.SetUserFlags(record.userId, kHostLevelBits, record.roleWord & kHostLevelBits);
        if (CWndHostAVBar* bar = GetHostAVBar(1); bar && bar->GetSafeHwnd())
            bar->OnUserUpdated(&record);
    } else {
        m_connection.SetUserValues(record.userId, record.value1 / 10, record.value2);
    }
    if (auto updated = m_connection.FindUser(record.userId))
        Lines().AddRankLine(*updated, kind);
    if (m_pUserBar && m_pUserBar->GetSafeHwnd())
        m_pUserBar->UpdateUserField(record, kind);
    if (!g_GlobalData.IsCurrentUserId(static_cast<DWORD>(record.userId)))
        return;
    HallUserRecord& hall = g_GlobalData.CurrentUser;
    RoomUserRecord& own = g_GlobalData.OwnRoomUser;
    hall.tag5 = own.value2 = record.value2; // the level follows the role word by eight bytes
    hall.experience = own.value1 = record.value1 / 10;
    if (kind == 1) {
        hall.roleWord = (hall.roleWord & ~kHostLevelBits) | (record.roleWord & kHostLevelBits);
        own.roleWord = (own.roleWord & ~kHostLevelBits) | (record.roleWord & kHostLevelBits);
    }
    GetRoomHost().LoginAccountAgain();
    g_RoomViewer().AccountRefreshDue = 1;
}
