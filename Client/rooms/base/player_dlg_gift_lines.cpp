// The horns: the answer to the viewer's own horn and the horn notices.
#include "player_dlg.h"

#include "dialog_horn.h"
#include "chat_view.h"
#include "global_data.h"
#include "horn_line_builder.h"
#include "payload_reads.h"
#include "wnd_horn_msg_bar.h"
#include "room_text_records.h"
#include "tip_line_builder.h"

#include <cstring>
#include <string>

namespace {

// A UTF-16 text of the payload at offset, up to its first zero or the end.
CString WideTextAt(const BYTE* p, size_t size, size_t offset)
{
    std::u16string text;
    for (size_t i = offset; i + 2 <= size; i += 2) {
        char16_t unit;
        std::memcpy(&unit, p + i, 2);
        if (!unit)
            break;
        text.push_back(unit);
    }
    return CString(text);
}

} // namespace

// The answer to the viewer's horn: {result at 12, cost at 16, the horn
// item from 24 (its kind at 28, its chat record at 104)}. Only an open horn
// dialog waits for it.
void CPlayerDlg::OnHornResult(const BYTE* p, size_t size)
{
    if (!m_horns.Dialog() || !m_horns.Dialog()->GetSafeHwnd())
        return;
    constexpr size_t kRecordAt = 104, kTextAt = 204;
    if (ReadPayload32(p, size, 12) != 0) {
        m_horns.Dialog()->EnableSend();
        Lines().ShowSystemMessage(u"您的账户余额不足，请及时充值!", 9);
        return;
    }
    g_GlobalData.CurrentUser.dotMoney -= ReadPayload32(p, size, 16);
    m_gifts.RefreshBalance();
    OnBalanceChanged();
    m_horns.Dialog()->PostMessage(CDialogHorn::kSentMessage, 0, 0);
    if (ReadPayload32(p, size, 28) == 12)
        m_shows.AddGiftShowLine(WideTextAt(p, size, kTextAt));
    else if (size > kRecordAt) {
        Lines().AddOwnHorn(p + kRecordAt, size - kRecordAt, ReadPayload32(p, size, 8));
        // From 24 the horn is the item the members get: the sender's bar shows it as theirs do.
        Lines().AddHornMessage(p + 24, size - 24);
    }
    m_horns.DestroyDialog();
}

void CPlayerDlg::OnHornNotice(const BYTE* p, size_t size)
{
    const LONG kind = ReadPayload32(p, size, 4);
    if (kind == 12)
        m_shows.AddGiftShowLine(WideTextAt(p, size, 180));
    else if (kind == 3 || kind == 5)
        Lines().AddHornMessage(p, size);
}

