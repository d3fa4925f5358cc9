// What the room window puts into the room and sends for its panels: system
// lines, the routing of chat records, greetings, gift broadcasts, short
// records to users and the automatic mic.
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

namespace {

} // namespace

LONG CPlayerDlg::FindUserIdByName(const CString& name, int a) const
{
    return m_pUserBar && m_pUserBar->GetSafeHwnd() ? m_pUserBar->FindUserIdByName(name, a) : 0;
}

int CPlayerDlg::GetUserList(LONG* ids, int count) const
{
    return m_pUserBar && m_pUserBar->GetSafeHwnd() ? m_pUserBar->GetUserIds(ids, count) : 0;
}

void CPlayerDlg::ShowSystemText(const CString& text)
{
    ChatMsgRecord record = MakeChatMsgRecord(11, 0, text);
    AddChatMessage(&record, 0);
}

void CPlayerDlg::ShowSystemText12(const CString& text)
{
    ChatMsgRecord record = MakeChatMsgRecord(12, 0, text);
    AddChatMessage(&record, 0);
}

void CPlayerDlg::ShowSystemMessage(const CString& text, int kind)
{
    ChatMsgRecord record = MakeChatMsgRecord(kind, 0, text);
    AddChatMessage(&record, 0);
    if (kind == 10)
        RequestLogin();
}

LRESULT CPlayerDlg::OnAddChatRecord(WPARAM, LPARAM record)
{
    if (record)
        AddChatMessage(reinterpret_cast<const ChatMsgRecord*>(record), 0);
    return 0;
}

void CPlayerDlg::AddChatMessage(const ChatMsgRecord* record, LPARAM value)
{
    if (!record)
        return;
    switch (record->kind) {
    case 2:
    case 13: AddGiftLine(reinterpret_cast<const BYTE*>(record->text), sizeof record->text, value); return;
    case 3:
    case 5:
        if (m_pHornBar && m_pHornBar->GetSafeHwnd())
            m_pHornBar->AddChatRecord(reinterpret_cast<const BYTE*>(record), sizeof *record);
        return;
    case 6:
    case 14: m_horns.OnSiegeResult(reinterpret_cast<const BYTE*>(record->text), sizeof record->text, value); return;
    }
    if (m_pChatView && m_pChatView->GetSafeHwnd()) {
        m_pChatView->AddMsgRecordIfOpen(*record);
        FlashIfInactive();
    }
}

void CPlayerDlg::AddChatNotice(const ChatMsgRecord* record, LPARAM)
{
    if (!record)
        return;
    if (record->kind == 3 || record->kind == 5) {
        if (m_pHornBar && m_pHornBar->GetSafeHwnd())
            m_pHornBar->AddBroadcastRecord(reinterpret_cast<const BYTE*>(record), sizeof *record);
        return;
    }
    if (record->kind != 4)
        return;
    if (m_pChatView && m_pChatView->GetSafeHwnd()) {
        m_pChatView->AddKind4RecordIfOpen(*record);
        FlashIfInactive();
    }
}

void CPlayerDlg::AddRoomChat(const RoomChatRecord* record)
{
    if (record && m_pChatView && m_pChatView->GetSafeHwnd() && m_pChatView->OnChatMessageIfOpen(record))
        FlashIfInactive();
}

void CPlayerDlg::ShowChatFloatWnd(int show)
{
    if (m_pChatView && m_pChatView->GetSafeHwnd())
        m_pChatView->ShowFloatWnd(show);
}

void CPlayerDlg::ResetChatPanes()
{
    if (m_pChatView && m_pChatView->GetSafeHwnd())
        m_pChatView->ResetPanes();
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

// A peer's latency report reaches the host video bar showing him.
void CPlayerDlg::ShowLatency(LONG userId, LONG delay)
{
    for (int seat = 1; seat <= 3; ++seat)
        if (CWndHostAVBar* bar = GetHostAVBar(seat); bar && static_cast<LONG>(bar->GetUserId()) == userId) {
            if (bar->GetSafeHwnd())
                bar->SetNetworkDelay(static_cast<DWORD>(delay));
            return;
        }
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

void CPlayerDlg::SendToChatInput(LONG userId)
{
    if (CChatToolBar* bar = ChatTargetBar())
        bar->OnUserLeft(static_cast<DWORD>(userId));
}

void CPlayerDlg::ShowGiftBroadcast(const BYTE* gift, size_t size, int flag)
{
    GiftBroadcastLine line;
    line.head = ReadGiftBroadcastHead(gift, size);
    if (line.head.dataLength < 4) {
        WCHAR name[32] = {};
        if (m_connection.GetUserInfo(line.head.senderId, name, nullptr, nullptr))
            line.senderName = CString(name, 32).str().c_str();
        std::memset(name, 0, sizeof name);
        if (m_connection.GetUserInfo(line.head.receiverId, name, nullptr, nullptr))
            line.receiverName = CString(name, 32).str().c_str();
        else if (line.head.propId == 1020)
            line.receiverName = u"导播";
    } else {
        GiftBroadcastTexts texts = ReadGiftBroadcastTexts(gift, size);
        line.senderName = texts.sender;
        line.receiverName = texts.receiver;
        line.message = texts.message;
    }
    if (flag == 0) {
        line.senderIsViewer = g_GlobalData.IsCurrentUserId(static_cast<DWORD>(line.head.senderId)) != 0;
        line.receiverIsViewer = g_GlobalData.IsCurrentUserId(static_cast<DWORD>(line.head.receiverId)) != 0;
        PropInfo prop{};
        if (GetPropInfo(line.head.propId, prop)) {
            line.propName = FieldText(prop.Name);
            line.unit = FieldText(prop.UNIT);
        }
        // The server list names the sender's server; the last entry of the id wins.
        for (int i = 0; i < g_GlobalData.PartnerSiteCount && i < CMainSettings::kMaxPartnerSites; ++i)
            if (line.head.serverNumber != 0 && g_GlobalData.PartnerSites[i].id == line.head.serverNumber)
                line.area = FieldText(g_GlobalData.PartnerSites[i].name);
        // The horn record holds what 512 bytes do after its 100-byte head.
        constexpr int kMaxChars = (512 - 100) / 2;
        CString text = CString(u":\r\n") + ComposeGiftBroadcastLine(line);
        if (text.GetLength() > kMaxChars)
            text = text.Left(kMaxChars);
        ChatSendBytes send = MakeChatSendText(1, nullptr, text);
        const LONG fixedColor = 255;
        std::memcpy(send.data.data() + 4, &fixedColor, 4);
        ChatMsgRecord record = MakeChatMsgRecord(3, 0, CString());
        std::memcpy(record.text, send.data.data(), std::min<size_t>(sizeof record.text, send.length));
        AddChatMessage(&record, 0);
    }
    if (m_pChatView && m_pChatView->GetSafeHwnd()) {
        const std::vector<BYTE> whole = BroadcastLineRecord(gift, size);
        if (!whole.empty())
            m_pChatView->SendMessage(WM_BROADCAST_LINE, 0, reinterpret_cast<LPARAM>(whole.data()));
    }
}

void CPlayerDlg::OnUserRankChanged(const RoomUserRecord& record, int kind)
{
    if (!HasRankLinePane())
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
        AddRankLine(*updated, kind);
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

bool CPlayerDlg::HasRankLinePane() const { return m_pChatView && m_pChatView->GetSafeHwnd(); }

void CPlayerDlg::AddRankLine(const RoomUserRecord& record, int kind)
{
    if (HasRankLinePane())
        m_pChatView->AddBannerLine(record, kind);
}

void CPlayerDlg::ShowTempNotice(const PackageResult& result, const CString& senderName)
{
    if (m_pChatView && m_pChatView->GetSafeHwnd())
        m_pChatView->ShowAwardSummary(reinterpret_cast<const BYTE*>(&result), sizeof result, senderName);
}
