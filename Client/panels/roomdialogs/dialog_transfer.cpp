/*
 * Asks for a room number and has the room window move its users there. SetRoomWindow must be
 * called before OK, or the dialog closes without a transfer.
 */
#include "dialog_transfer.h"

#include "skin_manager.h"
#include "typed_number.h"

IMPLEMENT_DYNAMIC(CDialogTransfer, CDialogPopup)

const DialogResource CDialogTransfer::kTemplate(
    {IDD_TRANSFER, 300, 130, WS_POPUP, u"转移房间用户",
     {{WC_STATIC, IDC_TRANSFER_LABEL, u"用户转移到房间：", 24, 48, 120, 22},
      {WC_EDIT, IDC_TRANSFER_ROOM, u"", 146, 46, 128, 24, WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL}}});

CDialogTransfer::CDialogTransfer(CWnd* parent) : CDialogPopup(kTemplate, parent, kOkCancelButtons) {}

void CDialogTransfer::DoDataExchange(CDataExchange* dx)
{
    CDialogPopup::DoDataExchange(dx);
    DDX_Control(dx, IDC_TRANSFER_ROOM, m_room);
    DDX_Control(dx, IDC_TRANSFER_LABEL, m_label);
}

BOOL CDialogTransfer::OnInitDialog()
{
    CDialogPopup::OnInitDialog();
    m_label.SetBkColor(g_SkinManager.DialogColor);
    m_label.SetTextColor(g_SkinManager.ItemTextColor);
    m_label.SetText(u"用户转移到房间：");
    m_room.SetBkColor(0xFFFFFF);
    m_room.SetNumberOnly(1);
    // Nine digits give at most 999999999, which fits a LONG (up to 2147483647); ten digits could
    // overflow it.
    m_room.m_nMaxLength = 9;
    m_room.SetLimitText(9);
    GotoDlgCtrl(&m_room);
    // FALSE keeps the focus that was just put on the number box.
    return FALSE;
}

LONG CDialogTransfer::GetTargetRoom() const
{
    if (!m_room.GetSafeHwnd())
        return 0;
    CString typed;
    m_room.GetWindowText(typed);
    return ReadTypedNumber(typed);
}

void CDialogTransfer::OnOK()
{
    if (m_pRoom) {
        const LONG target = GetTargetRoom();
        // Target 0 means no number was typed. Nothing is moved then, yet the dialog still ends
        // with IDOK, so that result does not prove a transfer.
        if (target != 0)
            m_pRoom->TransferUsers(m_pRoom->GetRoomId(), target);
    }
    EndDialog(IDOK);
}
