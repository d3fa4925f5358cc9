/*
 * Hands the room's line calls to one of two chat bars, or to both for a broadcast. The bars belong
 * to the room window and are only referenced here. The chat input is held as a reference to its
 * owning pointer, so an input created after this object is still found.
 */
#include "room_chat_bar_lines.h"

#include "gift_notice_record.h"
#include "input_chat_edit.h"
#include "prop_result_json.h"
#include "room_chat_bar.h"

#include <vector>

void CRoomChatBarLines::ShowTempNotice(const PackageResult& result, const CString& senderName)
{
    m_upper.ShowAwardSummary(reinterpret_cast<const BYTE*>(&result), sizeof result, senderName);
}

void CRoomChatBarLines::AddGiftLines(const GiftNotice& notice, int direct, LONG base)
{
    m_upper.AddGiftLines(notice, direct, base);
}

void CRoomChatBarLines::AddChatGiftLine(const GiftNotice& notice) { m_upper.AddGiftSummaryLine(notice); }

void CRoomChatBarLines::AddCarEntranceLine(const CarEntranceRecord& record) { m_upper.AddCarEntranceLine(record); }

void CRoomChatBarLines::AddChatTipLine(const CString& text, const CString& relayText)
{
    // A tip is dropped while the lower bar has no window.
    if (m_lower.Wnd())
        m_lower.AddTipLine(text, relayText);
}

void CRoomChatBarLines::AddLuckyWinLine(const CString& gift, LONG times10, LONG times50, LONG times500, LONG total)
{
    m_lower.AddTimesTip(gift, times10, times50, times500, total);
}

void CRoomChatBarLines::AddRelayTip(const CString& html) { m_lower.AddThanksTip(html); }

void CRoomChatBarLines::AddPlainTip(const CString& html) { m_lower.AddPlainTip(html); }

void CRoomChatBarLines::ShowBroadcastRecord(const BYTE* gift, size_t size)
{
    // An empty result means there is no line to show. Otherwise both bars read the same buffer,
    // which lives until the end of this call; the first argument, 0 or 1, tells the two forms
    // apart.
    const std::vector<BYTE> whole = BroadcastLineRecord(gift, size);
    if (whole.empty())
        return;
    m_lower.ShowBroadcastLine(0, whole.data());
    m_upper.ShowBroadcastLine(1, whole.data());
}

// Rank changes show their line in the lower bar.
bool CRoomChatBarLines::HasRankLinePane() const { return m_lower.Wnd() != nullptr; }

void CRoomChatBarLines::AddRankLine(const RoomUserRecord& record, int kind) { m_lower.AddBannerLine(record, kind); }

void CRoomChatBarLines::BlockAutoReply(LONG userId) { m_lower.BlockAutoReply(userId); }

void CRoomChatBarLines::ShowChatFloatWnd(int show) { m_lower.ShowFloatWnd(show); }

void CRoomChatBarLines::ResetChatPanes()
{
    m_upper.ResetChat();
    m_lower.ResetChat();
}

CChatToolBar* CRoomChatBarLines::ChatTargetBar()
{
    // Null until the input exists and has its window, so callers must test the result.
    return m_input && m_input->GetSafeHwnd() ? m_input->GetToolBar() : nullptr;
}
