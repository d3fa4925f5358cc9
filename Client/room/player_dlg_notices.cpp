// The room's notices and the connection's direct messages, turned into
// calls on the panels. Every notice is handed back once handled, except the
// one that starts a burst of chat: the flood control's tick delivers it.
#include "player_dlg.h"

#include "chat_view.h"
#include "global_data.h"
#include "room_messages.h"
#include "room_title_rules.h"
#include "room_timers.h"
#include "user_rights.h"
#include "wnd_user_bar.h"

#include <cstring>

namespace {

enum NoticeType : WPARAM {
    kRoomEntered = 1,
    kRoomText = 2,
    kChatLine = 4,
    kUserUpdate = 13,
    kKnownUserChanged = 19,
    kBroadcast = 20,
    kChatBurst = 21,
};

template <typename T>
T ReadAt(const RoomNotice& n, size_t offset)
{
    T value{};
    if (offset + sizeof value <= static_cast<size_t>(n.length))
        std::memcpy(&value, n.payload + offset, sizeof value);
    return value;
}

// A payload read as a record of its layout; the connection zero-fills short
// payloads to the layout, so a shorter one is not read at all.
template <typename T>
const T* PayloadAs(const RoomNotice& n)
{
    return static_cast<size_t>(n.length) >= sizeof(T) ? reinterpret_cast<const T*>(n.payload) : nullptr;
}

} // namespace

LRESULT CPlayerDlg::OnRoomNotice(WPARAM type, LPARAM lParam)
{
    auto* notice = reinterpret_cast<RoomNotice*>(lParam);
    if (!notice)
        return 0;
    if (type == kChatBurst) {
        StopRoomTimer(room_timers::kChatFlush);
        StartRoomTimer(room_timers::kChatFlush, room_timers::kChatFlushMs);
        return 0; // stays queued for the tick
    }
    const RoomNotice& n = *notice;
    switch (type) {
    case kRoomEntered: OnRoomEntered(n.payload, static_cast<size_t>(n.length)); break;
    case kRoomText:
        if (const auto* record = PayloadAs<ChatMsgRecord>(n)) {
            if (record->kind == 15)
                OpenRoomGame(n.payload);
            else
                AddChatMessage(record, n.extra);
        }
        break;
    case kChatLine:
        if (const auto* record = PayloadAs<RoomChatRecord>(n)) {
            // Gifts (260), latency reports (264) and package results (277)
            // have panels of their own, which come later.
            const WORD kind = n.ChatKind();
            if (kind != 260 && kind != 264 && kind != 277)
                AddRoomChat(record);
        }
        break;
    case kUserUpdate:
        if (n.length >= 28)
            m_connection.UpdateUserRecord(n.payload);
        break;
    case kKnownUserChanged:
        if (const auto* record = PayloadAs<RoomUserRecord>(n); record && record->userId != 0) {
            int isNew = 0;
            if (m_connection.MergeUser(record, &isNew, n.extra, 0)) {
                RoomUserRecord copy;
                if (m_connection.GetUser(record->userId, &copy))
                    OnUserEntered(copy, n.extra, isNew);
            }
        }
        break;
    case kBroadcast:
        if (const auto* record = PayloadAs<ChatMsgRecord>(n))
            AddChatNotice(record, n.extra);
        break;
    }
    m_connection.ReleaseNotice(notice);
    return 0;
}

LRESULT CPlayerDlg::OnRoomTextNotice(WPARAM, LPARAM lParam)
{
    // The catalogue's messages come with the gift bar.
    if (auto* notice = reinterpret_cast<RoomNotice*>(lParam))
        m_connection.ReleaseNotice(notice);
    return 0;
}

void CPlayerDlg::OnRoomEntered(const BYTE* payload, size_t size)
{
    auto read32 = [&](size_t offset) {
        LONG v = 0;
        if (offset + 4 <= size)
            std::memcpy(&v, payload + offset, 4);
        return v;
    };
    const LONG roomId = read32(8);
    const LONG managerId = read32(80);
    WCHAR nameUnits[34] = {};
    if (size >= 80)
        std::memcpy(nameUnits, payload + 12, 66);
    const CString name(CString(nameUnits, 33).str().c_str());
    WORD roomValue = 0;
    SHORT avPort = 0;
    if (size >= 86)
        std::memcpy(&roomValue, payload + 84, 2);
    if (size >= 178)
        std::memcpy(&avPort, payload + 176, 2);

    SetRoomTitle(name, roomId);
    m_nRoomId = roomId;
    m_strRoomName = name;
    WCHAR managerName[32] = {};
    if (m_connection.GetUserInfo(managerId, managerName, nullptr, nullptr))
        SelectChatTarget(CString(managerName, 32).str().c_str(), managerId, 1, 1);
    const CString caption = FormatRoomCaption(m_nRoomKind, name);
    SetTitleText(caption);
    if (GetSafeHwnd()) {
        SetWindowText(caption);
        Invalidate(FALSE);
    }
    if (m_pUserBar && m_pUserBar->GetSafeHwnd()) {
        m_pUserBar->SetRoomValue(roomValue);
        m_pUserBar->SetRoomName(name);
    }
    m_dwAVServer = static_cast<DWORD>(read32(96));
    m_nAVPort = avPort == 0 ? kDefaultAVPort : avPort;
    m_nManagerId = managerId;
}

LRESULT CPlayerDlg::OnRoomSettingsStored(WPARAM, LPARAM)
{
    RoomChatSettings settings{};
    m_connection.GetRoomSettings(&settings);
    if (!m_pChatView || !m_pChatView->GetSafeHwnd())
        return 0;
    int vipOnly = m_pChatView->IsVipOnly(), registeredOnly = m_pChatView->IsRegisteredOnly();
    int interval = m_pChatView->GetSpeakingInterval();
    if (settings.options & 0x01) {
        vipOnly = 0;
        interval = settings.interval * 5;
    } else {
        vipOnly = 1;
    }
    registeredOnly = (settings.options & 0x10) ? 0 : 1;
    m_pChatView->SetSpeakingRules(vipOnly, registeredOnly, interval);
    return 0;
}

// The record is copied out of the user table under its lock: Quillet's
// thread may be replacing it in place.
LRESULT CPlayerDlg::OnUserUpdated(WPARAM wParam, LPARAM userId)
{
    RoomUserRecord record;
    if (userId == 0 || !m_connection.GetUser(static_cast<LONG>(userId), &record) || record.userId == 0)
        return 0;
    OnUserEntered(record, static_cast<int>(wParam >> 16), static_cast<int>(wParam & 0xFFFF));
    return 0;
}

LRESULT CPlayerDlg::OnUserListChangedMsg(WPARAM wParam, LPARAM userId)
{
    if (userId == 0)
        return 0;
    OnUserLeft(wParam, static_cast<LONG>(userId));
    m_connection.RemoveUser(static_cast<LONG>(userId));
    return 0;
}
