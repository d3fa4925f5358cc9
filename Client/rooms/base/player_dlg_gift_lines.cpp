// The chat view's lines of gifts, tips, lucky wins and entrance cars (the
// layouts without a chat view send them to their chat bars), and the horn
// lines.
#include "player_dlg.h"

#include "chat_view.h"
#include "global_data.h"
#include "horn_line_builder.h"
#include "wnd_horn_msg_bar.h"
#include "room_text_records.h"
#include "tip_line_builder.h"

#include <cstring>
#include <string>

namespace {

// Each line is handed to the chat view only while its window exists; otherwise it is dropped
// without a message. Horns are the exception: AddHornMessage reads the raw record and chooses
// between the chat view and the horn bar.
bool ChatViewOpen(const CChatView* view) { return view && view->GetSafeHwnd(); }

} // namespace

void CPlayerDlg::AddGiftLines(const GiftNotice& notice, int direct, LONG base)
{
    if (!ChatViewOpen(m_pChatView))
        return;
    // Only a direct gift with base 0 takes the default line; every other combination goes through
    // the view's queue.
    if (base == 0 && direct)
        m_pChatView->AddGiftLineDefault(notice);
    else
        m_pChatView->QueueGiftLines(notice, base);
}

void CPlayerDlg::AddChatGiftLine(const GiftNotice& notice)
{
    if (ChatViewOpen(m_pChatView))
        m_pChatView->AddGiftLine(notice);
}

void CPlayerDlg::AddChatTipLine(const CString& text, const CString& relayText)
{
    if (ChatViewOpen(m_pChatView))
        m_pChatView->AddTipLine(text, relayText);
}

void CPlayerDlg::AddLuckyWinLine(const CString& giftText, LONG hits10, LONG hits50, LONG hits500, LONG total)
{
    if (ChatViewOpen(m_pChatView))
        m_pChatView->AddTimesTipLine(giftText, hits10, hits50, hits500, total);
}

// System broadcasts and manager horns (unless NoGame) are chat lines; every
// other horn belongs to the horn bar.
void CPlayerDlg::AddHornMessage(const BYTE* data, size_t size)
{
    // The reads below go up to byte 80, so HornNoticeRecord must not become smaller than that:
    // size - 80 would wrap round.
    if (!data || size < sizeof(HornNoticeRecord))
        return;
    HornNoticeRecord horn;
    std::memcpy(&horn, data, sizeof horn);
    if (horn.kind == kSystemBroadcastHorn || (horn.kind == kManagerHorn && g_GlobalData.NoGame == 0)) {
        if (ChatViewOpen(m_pChatView))
            m_pChatView->AddHornMessage(horn);
        // Returns even when the chat view is closed, so such a horn never falls through to the
        // horn bar.
        return;
    }
    if (!m_pHornBar || !m_pHornBar->GetSafeHwnd())
        return;
    DWORD sender = 0, roomId = 0, role = 0;
    // Sender, room and role are copied from bytes 0, 12 and 64, which needs no alignment of data.
    // The rest from byte 80 is the bar's own record: 200 bytes received leave 120.
    std::memcpy(&sender, data, 4);
    std::memcpy(&roomId, data + 12, 4);
    std::memcpy(&role, data + 64, 4);
    m_pHornBar->AddHornRecord(data + 80, size - 80, horn.source, roomId, role, sender);
}

void CPlayerDlg::AddCarEntranceLine(const CarEntranceRecord& record)
{
    if (ChatViewOpen(m_pChatView))
        m_pChatView->AddCarEntranceLine(&record);
}

void CPlayerDlg::AddRelayTip(const CString& html)
{
    if (ChatViewOpen(m_pChatView))
        m_pChatView->AddRelayTip(html);
}

void CPlayerDlg::AddPlainTip(const CString& html)
{
    if (ChatViewOpen(m_pChatView))
        m_pChatView->AddPlainTip(html);
}

void CPlayerDlg::BlockAutoReply(LONG userId)
{
    if (ChatViewOpen(m_pChatView))
        m_pChatView->BlockAutoReply(userId);
}

