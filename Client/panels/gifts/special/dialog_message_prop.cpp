/*
 * A popup sends a gift picked from a list to one user, with a count and a short message. The
 * opener sets receiver and room, OnInitDialog fills the controls and creates the list, and
 * SetChosenProp stores the picked gift. OnOK then puts these together with the typed count and
 * message and closes the dialog only if SendMessageProp answers Close. Positions come from
 * LayoutControls, and the painted background uses the same measures.
 */
#include "dialog_message_prop.h"

#include "combo_skin_colors.h"
#include "global_data.h"
#include "room_gift_adapter.h"
#include "skin_manager.h"
#include "text_utils.h"

#include <mutex>

namespace {

constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW;

// The same constant limits the edit, so typing cannot take the number below zero: with a limit of
// 20 and 5 characters typed, 15 are left.
CString CharactersLeft(int length) { return FormatText(u"你还剩下%d个字", kMessagePropLength - length); }

} // namespace

// Most rectangles here are placeholders that LayoutControls replaces. CBS_DROPDOWN lets the user
// type a count as well as pick one.
const DialogResource CDialogMessageProp::kTemplate(
    {IDD_MESSAGE_PROP, 308, 387, WS_POPUP, u"赠言道具",
     {{WC_STATIC, 1313, u"你当前选择的道具是：", 8, 34, 280, 18},
      {WC_STATIC, 1314, u"请确定赠予对象和数目：", 0, 0, 10, 10},
      {WC_STATIC, 1315, u"赠予：", 0, 0, 10, 10},
      {WC_STATIC, IDC_MESSAGE_PROP_RECEIVER, u"", 0, 0, 10, 10},
      {WC_STATIC, 1316, u"数量：", 0, 0, 10, 10},
      {WC_COMBOBOX, IDC_MESSAGE_PROP_COUNT, u"", 0, 0, 10, 24, WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN | CBS_AUTOHSCROLL},
      {WC_STATIC, 1317, u"添加赠言：", 0, 0, 10, 10},
      {WC_STATIC, IDC_MESSAGE_PROP_LEFT, u"", 0, 0, 10, 10},
      {WC_EDIT, IDC_MESSAGE_PROP_EDIT, u"", 0, 0, 10, 10, WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL},
      {WC_BUTTON, IDOK, u"发送", 0, 0, 10, 10, kButton | BS_DEFPUSHBUTTON},
      {WC_BUTTON, IDCANCEL, u"取消", 0, 0, 10, 10, kButton}}});

// The map needs no entry for sending: that button carries IDOK, which arrives at the virtual OnOK.
BEGIN_MESSAGE_MAP(CDialogMessageProp, CDialogPopup)
END_MESSAGE_MAP()

CDialogMessageProp::CDialogMessageProp(CWnd* parent) : CDialogPopup(kTemplate, parent) { m_nBottomBarHeight = 0; }

void CDialogMessageProp::DoDataExchange(CDataExchange* dx)
{
    CDialogPopup::DoDataExchange(dx);
    DDX_Control(dx, IDOK, m_send);
    DDX_Control(dx, IDCANCEL, m_cancel);
    DDX_Control(dx, IDC_MESSAGE_PROP_EDIT, m_message);
    DDX_Control(dx, IDC_MESSAGE_PROP_LEFT, m_left);
    DDX_Control(dx, IDC_MESSAGE_PROP_RECEIVER, m_receiverName);
    DDX_Control(dx, IDC_MESSAGE_PROP_COUNT, m_count);
}

// The name is for display only. OnOK sends m_nReceiver, so the opener must set name and id for the
// same user.
void CDialogMessageProp::SetTargetName(const CString& name)
{
    m_strReceiver = name;
    if (m_receiverName.GetSafeHwnd())
        m_receiverName.SetText(name);
}

// Until a gift is picked m_nProp stays 0, and OnOK passes that 0 on as it is. The second argument
// has no effect here.
void CDialogMessageProp::SetChosenProp(LONG propId, int) { m_nProp = propId; }

BOOL CDialogMessageProp::OnInitDialog()
{
    CDialogPopup::OnInitDialog();
    SetComboSkinColorsWhite(m_count);
    m_count.SetFont(&g_SkinManager.NormalFont, FALSE);
    m_count.SetWindowText(u"1");
    for (const char16_t* choice : kMessagePropCounts)
        m_count.AddString(choice);
    for (CZWStatic* s : {&m_receiverName, &m_left}) {
        s->SetTextFont(&g_SkinManager.NormalFont);
        s->SetBkColor(0xFFFFFF);
    }
    m_receiverName.SetText(m_strReceiver);
    m_left.SetText(CharactersLeft(0));
    m_message.SetBkColor(0xFFFFFF);
    m_message.SetLimitText(kMessagePropLength);
    // The list reads the catalogue the room's gift bar holds.
    m_list = std::make_unique<CWndStageList>(this, this, g_GlobalData.CurrentProps);
    m_list->CreateList(this);
    // The list is not in the template, and a layout made before it exists stops early, so
    // everything is placed once it has been created.
    LayoutControls();
    return TRUE;
}

void CDialogMessageProp::LayoutControls()
{
    CDialogPopup::LayoutControls();
    if (!m_list || !m_list->GetSafeHwnd())
        return;
    CRect a;
    GetClientArea(&a);
    a.DeflateRect(2, 2);
    const LONG L = a.left, T = a.top, R = a.right, B = a.bottom;
    // Takes four edges and turns them into a size: the send button runs from L + 52 to L + 127 and
    // is 75 wide. Ids without a control are skipped.
    const auto place = [this](UINT id, LONG l, LONG t, LONG r, LONG b) {
        if (CWnd* w = GetDlgItem(id))
            w->MoveWindow(l, t, r - l, b - t);
    };
    place(1313, L + 14, T + 4, R - 14, T + 20);
    // The list takes the height left between the headline and the fixed block below. With T = 0
    // and B = 350 its top is 25 and its bottom edge 188, between the lines painted at 24 and 189.
    m_list->MoveWindow(L + 1, T + 25, R - 1 - (L + 1), B - 162 - (T + 25));
    place(IDOK, L + 52, B - 24, L + 127, B);
    place(IDCANCEL, L + 154, B - 24, L + 229, B);
    place(IDC_MESSAGE_PROP_EDIT, L + 14, B - 59, R - 14, B - 36);
    place(1317, L + 14, B - 86, L + 80, B - 72);
    place(IDC_MESSAGE_PROP_LEFT, L + 80, B - 86, R - 14, B - 72);
    place(1315, L + 14, B - 106, L + 55, B - 92);
    place(IDC_MESSAGE_PROP_RECEIVER, L + 55, B - 106, L + 160, B - 92);
    place(1316, L + 160, B - 106, L + 200, B - 92);
    place(IDC_MESSAGE_PROP_COUNT, L + 200, B - 112, R - 14, B - 90);
    place(1314, L + 14, B - 126, R - 14, B - 112);
}

void CDialogMessageProp::OnPaintBackground(CDC* dc)
{
    CDialogPopup::OnPaintBackground(dc);
    CRect a;
    GetClientArea(&a);
    // The same inset as in LayoutControls; if only one changes, the lines no longer frame the
    // list.
    a.DeflateRect(2, 2);
    dc->FillSolidRect(&a, 0xFFFFFF);
    dc->FillSolidRect(a.left, a.top + 24, a.Width(), 1, 0xDDDDDD);
    dc->FillSolidRect(a.left, a.bottom - 161, a.Width(), 1, 0xDDDDDD);
}

BOOL CDialogMessageProp::PreTranslateMessage(MSG* msg)
{
    const BOOL handled = CDialogPopup::PreTranslateMessage(msg);
    // The count is posted so that it includes the character just typed, and the task tests the
    // handle in case the dialog has closed.
    if (msg->message == WM_CHAR && msg->hwnd == m_message.GetSafeHwnd())
        PostUiTask([this, hwnd = m_message.GetSafeHwnd()] {
            if (::IsWindow(hwnd))
                m_left.SetText(CharactersLeft(m_message.GetWindowTextLength()));
        });
    return handled;
}

// Any answer but Close leaves the dialog open with its text. The count goes along as text, so
// checking it is left to SendMessageProp.
void CDialogMessageProp::OnOK()
{
    CRoomGiftAdapter adapter(m_pRoom, this);
    ISpecialGiftRoom* room = m_pRoomOverride ? m_pRoomOverride : m_pRoom ? &adapter : nullptr;
    MessagePropForm form;
    form.propId = m_nProp;
    form.receiverId = m_nReceiver;
    m_count.GetWindowText(form.countText);
    m_message.GetWindowText(form.message);
    if (SendMessageProp(room, CurrentGiftViewer(), form) == GiftStep::Close)
        EndDialog(IDOK);
}
