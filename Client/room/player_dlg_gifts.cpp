// Gift notices, horns, entrance cars and lucky wins: the viewer's balances a
// gift settles, and what the chat view shows of them (the gift lines and
// their queue, the horn lines, the car lines and the tip lines). The gift
// bar's statistics and the Flash shows come with the gift bar.
#include "player_dlg.h"

#include "chat_program_context.h"
#include "chat_view.h"
#include "global_data.h"
#include "gift_notice_record.h"
#include "horn_line_builder.h"
#include "wnd_horn_msg_bar.h"
#include "room_text_records.h"
#include "tip_line_builder.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr WORD kBalanceTooLow = 0x5502;
constexpr size_t kResultAt = 32;
constexpr LONG kPrivateGiftA = 2094, kPrivateGiftB = 2095;
constexpr LONG kFireworks = 2067, kGodOfWealth = 5046;
constexpr size_t kLuckyAt = 44;

WORD ResultOf(const BYTE* data, size_t size)
{
    WORD result = 0;
    if (size >= kResultAt + 2)
        std::memcpy(&result, data + kResultAt, 2);
    return result;
}

bool ChatViewOpen(const CChatView* view) { return view && view->GetSafeHwnd(); }

template <typename T>
T ReadAt(const BYTE* data, size_t size, size_t offset)
{
    T value{};
    if (offset + sizeof value <= size)
        std::memcpy(&value, data + offset, sizeof value);
    return value;
}

} // namespace

void CPlayerDlg::OnGiftNotice(const BYTE* data, size_t size, LONG extra, int replay)
{
    GiftNotice notice;
    if (!data || !ReadGiftNotice(data, size, notice))
        return;
    const GiftNoticeRecord& r = notice.record;
    const bool senderIsViewer = g_GlobalData.IsCurrentUserId(static_cast<DWORD>(r.senderId)) != 0;
    const bool receiverIsViewer = g_GlobalData.IsCurrentUserId(static_cast<DWORD>(r.receiverId)) != 0;
    const WORD result = ResultOf(data, size);
    if (result != 0) {
        if (senderIsViewer) {
            if (result == kBalanceTooLow)
                ShowSystemMessage(u"您的账户余额不足，请及时充值!", 9);
            else
                ShowSystemText(CString(FormatText(u"您为(%d)赠送道具失败！", static_cast<int>(r.receiverId))));
        }
        return;
    }
    if (senderIsViewer && replay)
        return;
    SettleGiftBalances(data, size, senderIsViewer, receiverIsViewer);
    if (r.otherRoom != 0 && receiverIsViewer)
        return;
    ShowGift(notice, extra);
    // A lucky gift that paid out carries its awards behind the names.
    if (ReadAt<BYTE>(data, size, kLuckyAt) != 0 && ChatViewOpen(m_pChatView))
        m_pChatView->ShowAwardList(data, size);
}

// A sender's own gift carries the new balance of the currency it was paid
// in; a receiver's adds its value to one of the viewer's balances or takes
// it away.
void CPlayerDlg::SettleGiftBalances(const BYTE* data, size_t size, bool senderIsViewer, bool receiverIsViewer)
{
    HallUserRecord& hall = g_GlobalData.CurrentUser;
    if (senderIsViewer) {
        const LONG balance = ReadAt<LONG>(data, size, 20);
        switch (ReadAt<BYTE>(data, size, 47)) {
        case 0: // the dot money the bar shows and the room was told at entry
            hall.dotMoney = balance;
            OnBalanceChanged();
            break;
        case 1: hall.money = balance; break;
        }
        RefreshBalance();
        return;
    }
    const LONG value = ReadAt<LONG>(data, size, 28);
    if (!receiverIsViewer || value <= 0)
        return;
    const LONG change = ReadAt<BYTE>(data, size, 35) != 0 ? -value : value;
    switch (ReadAt<BYTE>(data, size, 34)) {
    case 0: {
        hall.dotMoney += change;
        OnBalanceChanged();
        const LONG propId = ReadAt<LONG>(data, size, 12);
        if (propId == kFireworks)
            ShowActivityReward(FormatText(u"您在本次散烟花中得到%d点券！", value));
        else if (propId == kGodOfWealth)
            ShowActivityReward(FormatText(u"您在本次天降财神中得到%d点券！", value));
        break;
    }
    case 1: hall.coins += change; break;
    case 2: hall.money += change; break;
    }
    RefreshBalance();
}

void CPlayerDlg::ShowGift(const GiftNotice& notice, LPARAM extra)
{
    const GiftNoticeRecord& r = notice.record;
    if (r.roomId != m_nRoomId)
        return; // a gift of another room
    QueueGiftFlash(notice);
    const bool party = g_GlobalData.IsCurrentUserId(static_cast<DWORD>(r.senderId)) ||
                       g_GlobalData.IsCurrentUserId(static_cast<DWORD>(r.receiverId));
    if (r.propId == kPrivateGiftA || r.propId == kPrivateGiftB) {
        if (!party)
            return;
        AddGiftLines(notice, 1, 0);
    } else {
        AddGiftLines(notice, 0, static_cast<LONG>(extra));
    }
    if (g_BlockPropMessages) // the chat view's own switch
        AddChatGiftLine(notice);
    if (r.propId != kPrivateGiftA && r.propId != kPrivateGiftB)
        FlashIfInactive();
}

void CPlayerDlg::AddGiftLines(const GiftNotice& notice, int direct, LONG base)
{
    if (!ChatViewOpen(m_pChatView))
        return;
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
    if (!data || size < sizeof(HornNoticeRecord))
        return;
    HornNoticeRecord horn;
    std::memcpy(&horn, data, sizeof horn);
    if (horn.kind == kSystemBroadcastHorn || (horn.kind == kManagerHorn && g_GlobalData.NoGame == 0)) {
        if (ChatViewOpen(m_pChatView))
            m_pChatView->AddHornMessage(horn);
        return;
    }
    if (!m_pHornBar || !m_pHornBar->GetSafeHwnd())
        return;
    DWORD sender = 0, roomId = 0, role = 0;
    std::memcpy(&sender, data, 4);
    std::memcpy(&roomId, data + 12, 4);
    std::memcpy(&role, data + 64, 4);
    m_pHornBar->AddHornRecord(data + 80, size - 80, horn.source, roomId, role, sender);
}

// The car line of a user who enters; the visibility rules were applied by
// OnCarNotice.
void CPlayerDlg::OnCarEntrance(const BYTE* data, size_t size)
{
    if (!data || size < sizeof(RoomCarRecord) || !ChatViewOpen(m_pChatView))
        return;
    RoomCarRecord car;
    std::memcpy(&car, data, sizeof car);
    CarEntranceRecord record = {};
    std::memcpy(&record.userId, car.head, 4);
    std::memcpy(&record.carNumber, car.head + 4, 4);
    std::copy(std::begin(car.name), std::end(car.name), record.name); // the record's name field holds 16 units
    m_pChatView->AddCarEntranceLine(&record);
}
