/*
 * Owns the room's single horn dialog and handles the messages around it. The dialog object and its
 * window are made separately, so both ways of showing it check for each. An accepted horn lowers
 * the local balance, is shown in the room and ends the dialog, while a refused one leaves it open
 * for another try. Horn notices and siege results need no dialog.
 */
#include "room_horns.h"

#include "global_data.h"
#include "new_dialog_horn.h"
#include "payload_reads.h"
#include "player_dlg.h"
#include "wnd_horn_msg_bar.h"
#include "wnd_user_bar.h"

#include <cstring>
#include <string>

namespace {

// A UTF-16 text of the payload at offset, up to its first zero or the end.
CString WideTextAt(const BYTE* p, size_t size, size_t offset)
{
    std::u16string text;
    // An offset past the end gives an empty text, and an odd last byte is ignored. With size 209
    // and offset 204, units are read at 204 and 206, and 208 stops the loop because 210 exceeds
    // 209.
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

int CRoomHorns::ShowDialog(int hornMode, int packageMode)
{
    // Both modes take effect only when the object is made here; a dialog that already exists is
    // shown as it is.
    if (!m_dialog) {
        IHornDialogRoom& host = m_room.m_links.hornHost;
        m_dialog = m_newDialog ? new CNewDialogHorn(host, hornMode) : new CDialogHorn(host, hornMode);
        m_dialog->SetPackageMode(packageMode);
    }
    if (!m_dialog->GetSafeHwnd()) {
        // A failed Create keeps the object, so the next call tries the window again with the same
        // dialog.
        if (!m_dialog->Create(IDD_HORN, &m_room))
            return 0;
        m_dialog->CenterWindow();
    }
    return m_dialog->ShowWindow(SW_SHOW);
}

void CRoomHorns::ShowDialogText(const CString& text)
{
    if (!m_dialog)
        m_dialog = new CDialogHorn(m_room.m_links.hornHost, 0);
    if (!m_dialog->GetSafeHwnd()) {
        // Without a window the text goes into the object first, so it is already there when Create
        // runs.
        m_dialog->SetText(text);
        if (!m_dialog->Create(IDD_HORN, &m_room))
            return;
        m_dialog->CenterWindow();
    } else {
        m_dialog->SetText(text);
    }
    m_dialog->ShowWindow(SW_SHOW);
}

void CRoomHorns::DestroyDialog()
{
    if (!m_dialog)
        return;
    // The member is cleared before the window goes, so code that runs during DestroyWindow finds
    // no dialog, and a nested call returns early instead of deleting it twice.
    CDialogHorn* dialog = m_dialog;
    m_dialog = nullptr;
    if (dialog->GetSafeHwnd())
        dialog->DestroyWindow();
    delete dialog;
}

int CRoomHorns::SendPackageHornRequest(LONG roomId, const char* json, LONG length)
{
    CRoomConnection& connection = m_room.GetConnection();
    // The connection's own room number decides whether the request goes out; roomId is passed on
    // without being compared with it.
    if (connection.GetRoomId() == 0)
        return 0;
    return connection.SendRoomRequest27(roomId, json, length);
}

int CRoomHorns::SendPackageFlyScreenRequest(LONG roomId, const char* json, LONG length)
{
    CRoomConnection& connection = m_room.GetConnection();
    if (connection.GetRoomId() == 0)
        return 0;
    return connection.SendRoomRequest26(roomId, json, length);
}

// Only a kind-260 record carries a result; the rest of it follows its first four bytes.
void CRoomHorns::OnSiegeResult(const BYTE* data, size_t size, LPARAM value)
{
    WORD kind = 0;
    if (!data || size < 4)
        return;
    std::memcpy(&kind, data, 2);
    if (kind != 260)
        return;
    CWndHornMsgBar* hornBar = m_room.GetHornBar();
    if (hornBar && hornBar->GetSafeHwnd())
        hornBar->OnSiegeResult(data + 4, size - 4, static_cast<int>(value));
    CWndUserBar* userBar = m_room.GetUserBar();
    // The user bar takes the result only with value 0. The two ids fill bytes 8 to 15, hence the
    // minimum of 16 bytes.
    if (value != 0 || size < 16 || !userBar || !userBar->GetSafeHwnd())
        return;
    LONG ids[2] = {};
    std::memcpy(ids, data + 8, sizeof ids);
    const auto first = m_room.GetConnection().FindUser(ids[0]), second = m_room.GetConnection().FindUser(ids[1]);
    // An id the connection does not find is passed as null, and the bar is called even if both
    // are.
    userBar->OnSiegeResult(first ? &*first : nullptr, second ? &*second : nullptr);
}

// {result at 12, cost at 16, the horn item from 24 (its kind at 28, its chat
// record at 104)}. Only an open horn dialog waits for it.
void CRoomHorns::OnHornResult(const BYTE* p, size_t size)
{
    if (!m_dialog || !m_dialog->GetSafeHwnd())
        return;
    constexpr size_t kRecordAt = 104, kTextAt = 204;
    // Any non-zero result is a refusal: nothing is charged and the dialog stays open with sending
    // enabled again.
    if (ReadPayload32(p, size, 12) != 0) {
        m_dialog->EnableSend();
        m_room.ShowSystemMessage(u"您的账户余额不足，请及时充值!", 9);
        return;
    }
    g_GlobalData.CurrentUser.dotMoney -= ReadPayload32(p, size, 16);
    m_room.Gifts().RefreshBalance();
    m_room.OnBalanceChanged();
    m_dialog->PostMessage(CDialogHorn::kSentMessage, 0, 0);
    if (ReadPayload32(p, size, 28) == 12)
        m_room.ShowPlayer().AddGiftShowLine(WideTextAt(p, size, kTextAt));
    else if (size > kRecordAt) {
        // A 300-byte answer gives 196 bytes from 104 as the viewer's own horn and 276 from 24 as
        // the room's.
        m_room.AddOwnHorn(p + kRecordAt, size - kRecordAt, ReadPayload32(p, size, 8));
        // From 24 the horn is the item the members get: the sender's bar shows it as theirs do.
        m_room.AddHornMessage(p + 24, size - 24);
    }
    DestroyDialog();
}

void CRoomHorns::OnHornNotice(const BYTE* p, size_t size)
{
    const LONG kind = ReadPayload32(p, size, 4);
    // A notice is the item alone, so its offsets are those of the answer less 24: the kind at 4
    // instead of 28, the text at 180 instead of 204. Kinds other than 3, 5 and 12 are dropped.
    if (kind == 12)
        m_room.ShowPlayer().AddGiftShowLine(WideTextAt(p, size, 180));
    else if (kind == 3 || kind == 5)
        m_room.AddHornMessage(p, size);
}
