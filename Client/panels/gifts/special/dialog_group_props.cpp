/*
 * Two popups send a prop to one of four classes of users, in this room or in another one. Each
 * starts with a class already checked, and its send button reads the four class buttons into an
 * array, passes that to a rules function together with the room, and closes the dialog only on the
 * answer Close. The fireworks dialog needs nothing after that call. The spreading dialog keeps its
 * outcome in m_result, which the opener can read after the window has gone.
 */
#include "dialog_group_props.h"

#include "format_text.h"
#include "room_gift_adapter.h"
#include "skin_manager.h"

namespace {

constexpr DWORD kRadio = WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON;
constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW;
// The order gives checked[0] to checked[3] their meaning: hosts, managers, vip, registered. The
// send functions get the array without the ids, so a reordering here would change who receives the
// prop.
constexpr UINT kClassButtons[4] = {IDC_CLASS_HOSTS, IDC_CLASS_MANAGERS, IDC_CLASS_VIP, IDC_CLASS_REGISTERED};

} // namespace

// Serves both dialogs, since their templates use the same four ids. With managers chosen the
// result is {false, true, false, false}; a button that does not exist counts as unchecked.
void ReadReceiverClasses(CWnd& dialog, bool checked[4])
{
    for (int i = 0; i < 4; ++i) {
        const auto* b = static_cast<CButton*>(dialog.GetDlgItem(kClassButtons[i]));
        checked[i] = b && b->GetCheck() == BST_CHECKED;
    }
}

// WS_GROUP on the first class button joins the four into one radio group, so a click on one clears
// the others.
const DialogResource CDialogFireWorks::kTemplate(
    {IDD_FIRE_WORKS, 280, 170, WS_POPUP, u"烟花",
     {{WC_STATIC, 0, u"选择赠送对象：", 20, 42, 120, 18},
      {WC_BUTTON, IDC_CLASS_HOSTS, u"所有主持", 30, 66, 100, 20, kRadio | WS_GROUP},
      {WC_BUTTON, IDC_CLASS_MANAGERS, u"所有管理", 150, 66, 100, 20, kRadio},
      {WC_BUTTON, IDC_CLASS_VIP, u"vip用户以上", 30, 92, 110, 20, kRadio},
      {WC_BUTTON, IDC_CLASS_REGISTERED, u"注册用户以上", 150, 92, 110, 20, kRadio},
      {WC_BUTTON, IDC_FIRE_WORKS_SEND, u"发送", 56, 130, 74, 24, kButton},
      {WC_BUTTON, IDCANCEL, u"取消", 150, 130, 74, 24, kButton}}});

BEGIN_MESSAGE_MAP(CDialogFireWorks, CDialogPopup)
    ON_BN_CLICKED(IDC_FIRE_WORKS_SEND, OnSend)
END_MESSAGE_MAP()

CDialogFireWorks::CDialogFireWorks(CWnd* parent) : CDialogPopup(kTemplate, parent) { m_nBottomBarHeight = 0; }

void CDialogFireWorks::DoDataExchange(CDataExchange* dx)
{
    CDialogPopup::DoDataExchange(dx);
    DDX_Control(dx, IDC_FIRE_WORKS_SEND, m_send);
    DDX_Control(dx, IDCANCEL, m_cancel);
}

BOOL CDialogFireWorks::OnInitDialog()
{
    CDialogPopup::OnInitDialog();
    // Without a preset, a send made straight away would pass four false values.
    CheckDlgButton(IDC_CLASS_MANAGERS, BST_CHECKED);
    return TRUE;
}

void CDialogFireWorks::OnSend()
{
    // The adapter lives only for this call, which is enough because the dialog waits for no later
    // answer. It is built in any case, but handed on only if there is a room window and no
    // override; with neither, SendFireworks gets null.
    CRoomGiftAdapter adapter(m_pRoom, this);
    ISpecialGiftRoom* room = m_pRoomOverride ? m_pRoomOverride : m_pRoom ? &adapter : nullptr;
    bool checked[4];
    ReadReceiverClasses(*this, checked);
    if (SendFireworks(room, CurrentGiftViewer(), m_nPropId, m_nMode, checked) == GiftStep::Close)
        EndDialog(IDOK);
}

const DialogResource CDialogSpreading::kTemplate(
    {IDD_SPREADING, 266, 254, WS_POPUP, u"仙女散花",
     {{WC_STATIC, 0, u"请输入房间ID：", 20, 40, 200, 18},
      {WC_STATIC, 0, u"房间ID：", 20, 66, 60, 18},
      {WC_EDIT, IDC_SPREADING_ROOM, u"", 82, 63, 150, 22, WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL | ES_NUMBER},
      {WC_STATIC, 0, u"选择赠送对象：", 20, 96, 120, 18},
      {WC_BUTTON, IDC_CLASS_HOSTS, u"所有主持", 30, 118, 100, 20, kRadio | WS_GROUP},
      {WC_BUTTON, IDC_CLASS_MANAGERS, u"所有管理", 140, 118, 100, 20, kRadio},
      {WC_BUTTON, IDC_CLASS_VIP, u"vip用户以上", 30, 142, 110, 20, kRadio},
      {WC_BUTTON, IDC_CLASS_REGISTERED, u"注册用户以上", 140, 142, 110, 20, kRadio},
      {WC_STATIC, 0, u"添加发射内容", 20, 170, 90, 18},
      {WC_STATIC, IDC_SPREADING_LEFT, u"你还剩下20个字", 112, 170, 130, 18},
      {WC_EDIT, IDC_SPREADING_MESSAGE, u"", 20, 190, 226, 22, WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL},
      {WC_BUTTON, IDC_SPREADING_SEND, u"发送", 50, 222, 74, 24, kButton},
      {WC_BUTTON, IDCANCEL, u"取消", 142, 222, 74, 24, kButton}}});

BEGIN_MESSAGE_MAP(CDialogSpreading, CDialogPopup)
    ON_BN_CLICKED(IDC_SPREADING_SEND, OnSend)
END_MESSAGE_MAP()

CDialogSpreading::CDialogSpreading(CWnd* parent) : CDialogPopup(kTemplate, parent) { m_nBottomBarHeight = 0; }

void CDialogSpreading::DoDataExchange(CDataExchange* dx)
{
    CDialogPopup::DoDataExchange(dx);
    DDX_Control(dx, IDC_SPREADING_ROOM, m_roomEdit);
    DDX_Control(dx, IDC_SPREADING_MESSAGE, m_message);
    DDX_Control(dx, IDC_SPREADING_LEFT, m_left);
    DDX_Control(dx, IDC_SPREADING_SEND, m_send);
    DDX_Control(dx, IDCANCEL, m_cancel);
}

// The id is kept for OnInitDialog if there is no field yet. An id of 0 is shown as "0", not as an
// empty field.
void CDialogSpreading::SetRoomId(LONG id)
{
    m_nRoomId = id;
    if (m_roomEdit.GetSafeHwnd())
        m_roomEdit.SetWindowText(CString(FormatText(u"%d", id)));
}

// The values come from m_result and not from the controls, so they can be fetched after the dialog
// has ended. SetPropId writes straight into the same structure.
void CDialogSpreading::GetResult(CString& message, LONG& targetRoomId, LONG& propId, LONG& receiverClass) const
{
    message = m_result.message;
    targetRoomId = m_result.targetRoomId;
    propId = m_result.propId;
    receiverClass = m_result.receiverClass;
}

BOOL CDialogSpreading::OnInitDialog()
{
    CDialogPopup::OnInitDialog();
    m_roomEdit.SetBkColor(0xFFFFFF);
    m_roomEdit.SetNumberOnly(1);
    m_roomEdit.SetWindowText(CString(FormatText(u"%d", m_nRoomId)));
    m_message.SetBkColor(0xFFFFFF);
    // Same number as in the template's caption of characters left.
    m_message.SetLimitText(20);
    m_left.SetBkColor(g_SkinManager.DialogColor);
    m_left.SetTextFont(&g_SkinManager.NormalFont);
    m_left.SetText(CharactersLeftText(0));
    CheckDlgButton(IDC_CLASS_MANAGERS, BST_CHECKED);
    return TRUE;
}

BOOL CDialogSpreading::PreTranslateMessage(MSG* msg)
{
    const BOOL handled = CDialogPopup::PreTranslateMessage(msg);
    // Posted, so that the length already includes the character being typed.
    if (msg->message == WM_CHAR && msg->hwnd == m_message.GetSafeHwnd())
        PostUiTask([this, hwnd = m_message.GetSafeHwnd()] {
            // The dialog may have closed before the task runs, hence the test on the copied
            // handle.
            if (::IsWindow(hwnd))
                m_left.SetText(CharactersLeftText(m_message.GetWindowTextLength()));
        });
    return handled;
}

void CDialogSpreading::OnSend()
{
    CRoomGiftAdapter adapter(m_pRoom, this);
    ISpecialGiftRoom* room = m_pRoomOverride ? m_pRoomOverride : m_pRoom ? &adapter : nullptr;
    CString roomId, message;
    m_roomEdit.GetWindowText(roomId);
    m_message.GetWindowText(message);
    bool checked[4];
    ReadReceiverClasses(*this, checked);
    // The prop id is already in m_result, while room id and message go in as typed, so making a
    // number of the room id is left to SendSpreading.
    if (SendSpreading(room, m_result, roomId, message, checked) == GiftStep::Close)
        EndDialog(IDOK);
}
