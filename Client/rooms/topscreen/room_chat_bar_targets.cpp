/*
 * Carries out the relay's decisions on the real windows: the two chat bars, the room's horn bar
 * and the connection. Each call maps a target to its window and casts the record to the form that
 * window takes. ShowHorn and EchoHorn also depend on the size member, which the routing sets just
 * before it calls the relay.
 */
#include "room_chat_bar_targets.h"

#include "global_data.h"
#include "horn_line_builder.h"
#include "player_dlg.h"
#include "room_bars.h"
#include "room_chat_bar.h"
#include "wnd_horn_msg_bar.h"

#include <algorithm>
#include <cstring>

using T = TopScreenTarget;

bool CRoomChatBarTargets::Has(T target) const
{
    // Upper and Lower count as present once their window exists, Horn once the room's horn bar has
    // one; a value outside the three gives false.
    switch (target) {
    case T::Upper: return m_upper.Wnd() != nullptr;
    case T::Lower: return m_lower.Wnd() != nullptr;
    case T::Horn: return HasWindow(m_room.GetHornBar());
    }
    return false;
}

bool CRoomChatBarTargets::IsViewer(LONG userId) const
{
    return g_GlobalData.IsCurrentUserId(static_cast<DWORD>(userId)) != 0;
}

int CRoomChatBarTargets::HornOption() const { return g_GlobalData.NoGame; }

bool CRoomChatBarTargets::ShowRoomChat(T pane, const void* record) { return Bar(pane).ShowRoomChat(record); }

void CRoomChatBarTargets::ShowMsgRecord(T target, const ChatMsgRecord& record)
{
    // Horn has to be split off first, since Bar() gives the lower bar for everything but Upper.
    if (target == T::Horn)
        m_room.GetHornBar()->AddChatRecord(reinterpret_cast<const BYTE*>(&record), sizeof record);
    else
        Bar(target).AddMsgRecordIfOpen(record);
}

void CRoomChatBarTargets::ShowNotice(T target, const void* notice)
{
    const auto* record = static_cast<const ChatMsgRecord*>(notice);
    if (target == T::Horn)
        m_room.GetHornBar()->AddBroadcastRecord(reinterpret_cast<const BYTE*>(record), sizeof *record);
    else
        Bar(target).AddTimedNotice(*record);
}

void CRoomChatBarTargets::ShowHorn(T target, const void* horn)
{
    const BYTE* data = static_cast<const BYTE*>(horn);
    HornNoticeRecord record{};
    // Copies no more than was received; fields beyond a short record's end stay zero.
    std::memcpy(&record, data, std::min(size, sizeof record));
    // The lower bar draws from the fixed record alone. The horn bar also needs the bytes that
    // follow, so it is served from the raw data.
    if (target == T::Lower) {
        Bar(T::Lower).AddHornMessage(record);
        return;
    }
    DWORD sender = 0, roomId = 0, role = 0;
    // The sender is at offset 0, the room at 12 and the role at 64, and the body starts at 80: a
    // horn of 200 bytes passes on 120.
    std::memcpy(&sender, data, 4);
    std::memcpy(&roomId, data + 12, 4);
    std::memcpy(&role, data + 64, 4);
    m_room.GetHornBar()->AddHornRecord(data + 80, size - 80, record.source, roomId, role, sender);
}

void CRoomChatBarTargets::AddGiftLine(const ChatMsgRecord& record, int value)
{
    // The text field holds the gift's bytes. The whole field's size is passed, not the length of
    // what is in it.
    m_room.AddGiftLine(reinterpret_cast<const BYTE*>(record.text), sizeof record.text, value);
}

void CRoomChatBarTargets::OnSiegeResult(const ChatMsgRecord& record, int value)
{
    m_room.OnSiegeResult(reinterpret_cast<const BYTE*>(record.text), sizeof record.text, value);
}

void CRoomChatBarTargets::FlashIfInactive() { m_room.FlashIfInactive(); }

int CRoomChatBarTargets::PaneSendRaw(const BYTE* data, int length, int type)
{
    return m_lower.SendRawData(data, length, type) ? 1 : 0;
}

// The chat record goes out as the lower pane's own send would send it.
int CRoomChatBarTargets::PaneSendChatText(const BYTE* data, int length, int)
{
    // Null or empty data gives 0 without a send. The type is not used, and any non-zero result of
    // SendChat becomes 1.
    return data && length > 0 && m_room.GetConnection().SendChat(data, length, 0, 0) != 0 ? 1 : 0;
}

int CRoomChatBarTargets::ConnectionSend(const BYTE* data, int length, int type)
{
    return m_room.GetConnection().SendData(data, length, type) != 0 ? 1 : 0;
}

void CRoomChatBarTargets::EchoGift(const BYTE* data, int length)
{
    // The gift is stored as the last one and then shown as a line with value 0, as no relayed
    // value comes with the viewer's own send.
    m_room.ShowPlayer().StoreLastGift(data, static_cast<size_t>(length));
    m_room.AddGiftLine(data, static_cast<size_t>(length), 0);
}

void CRoomChatBarTargets::EchoHorn(const BYTE* data, int type)
{
    // The size is the one SendRoomData stored for this send; room, role and sender go as 0.
    m_room.GetHornBar()->AddHornRecord(data, size, type, 0, 0, 0);
}
