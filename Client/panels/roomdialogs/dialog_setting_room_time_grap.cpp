/*
 * Shows the room's chat settings and collects changes until OK. RoomChatSettingsForm holds the
 * state and the rules: OnInitDialog loads it from the host and paints its view, the click handlers
 * report the new state of a box to it, and OnOK lets it apply the result to the host. Handlers
 * whose click can alter what is shown read the view again afterwards.
 */
#include "dialog_setting_room_time_grap.h"

#include "combo_skin_colors.h"
#include "message_box.h"
#include "room_message_box.h"
#include "skin_manager.h"

IMPLEMENT_DYNAMIC(CDialogSettingRoomTimeGrap, CDialogPopup)

namespace {
constexpr DWORD kCheck = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
}

// The interval is a CBS_DROPDOWN box, so besides picking a choice the user can type a text of
// their own. That is why OnOK has to deal with a rejected interval.
const DialogResource CDialogSettingRoomTimeGrap::kTemplate(
    {IDD_SETTING_ROOM_TIME, 300, 206, WS_POPUP, u"房间聊天设置",
     {{WC_BUTTON, IDC_ROOM_VIP_ONLY, u"禁止非VIP用户发言", 24, 44, 160, 22, kCheck},
      {WC_STATIC, 1240, u"发言时间间隔", 44, 74, 84, 22, WS_VISIBLE},
      {WC_COMBOBOX, IDC_ROOM_INTERVAL, u"", 130, 72, 70, 24, WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN},
      {WC_STATIC, 1241, u"秒", 206, 74, 24, 22, WS_VISIBLE},
      {WC_BUTTON, IDC_ROOM_GUESTS_SILENT, u"禁止未注册用户发言", 24, 102, 160, 22, kCheck},
      {WC_BUTTON, IDC_ROOM_AUTO_MIC, u"自动上麦", 190, 102, 96, 22, kCheck},
      {WC_BUTTON, IDC_ROOM_MYSTERY, u"允许神秘人发言", 24, 130, 160, 22, kCheck},
      {WC_BUTTON, IDC_ROOM_CONSENT, u"上麦需要同意", 190, 130, 96, 22, kCheck}}});

BEGIN_MESSAGE_MAP(CDialogSettingRoomTimeGrap, CDialogPopup)
    ON_BN_CLICKED(IDC_ROOM_VIP_ONLY, OnVipOnly)
    ON_BN_CLICKED(IDC_ROOM_AUTO_MIC, OnAutoMic)
    ON_BN_CLICKED(IDC_ROOM_GUESTS_SILENT, OnGuestsSilent)
    ON_BN_CLICKED(IDC_ROOM_MYSTERY, OnMystery)
    ON_BN_CLICKED(IDC_ROOM_CONSENT, OnConsent)
END_MESSAGE_MAP()

CDialogSettingRoomTimeGrap::CDialogSettingRoomTimeGrap(CWnd* roomWindow, IRoomSettingsHost& host)
    : CDialogPopup(kTemplate, roomWindow, kOkCancelButtons), m_host(host)
{
}

void CDialogSettingRoomTimeGrap::DoDataExchange(CDataExchange* dx)
{
    CDialogPopup::DoDataExchange(dx);
    DDX_Control(dx, IDC_ROOM_INTERVAL, m_interval);
}

BOOL CDialogSettingRoomTimeGrap::OnInitDialog()
{
    CDialogPopup::OnInitDialog();
    // Fills the form from the host; the view read below has the room's settings only after this.
    m_form.Load(m_host);
    const RoomChatSettingsForm::View& v = m_form.view();
    auto check = [this](int id, bool on) { CheckDlgButton(id, on ? BST_CHECKED : BST_UNCHECKED); };
    check(IDC_ROOM_VIP_ONLY, v.vipOnly);
    check(IDC_ROOM_MYSTERY, v.mysteryMaySpeak);
    check(IDC_ROOM_CONSENT, v.micNeedsConsent);
    // One flag of the view governs both the mystery and the consent box, while automatic mic has a
    // flag of its own.
    GetDlgItem(IDC_ROOM_MYSTERY)->EnableWindow(v.ownerOptionsEnabled);
    GetDlgItem(IDC_ROOM_CONSENT)->EnableWindow(v.ownerOptionsEnabled);
    check(IDC_ROOM_AUTO_MIC, v.autoMic);
    GetDlgItem(IDC_ROOM_AUTO_MIC)->EnableWindow(v.autoMicEnabled);
    check(IDC_ROOM_GUESTS_SILENT, v.guestsSilent);
    SetComboSkinColors(m_interval);
    m_interval.SetFont(&g_SkinManager.NormalFont);
    for (const char16_t* choice : kIntervalChoices)
        m_interval.AddString(choice);
    // Comes after the choices are added, so the box ends up showing the form's interval and not a
    // list entry.
    ShowIntervalState();
    return TRUE;
}

// Copies the interval's text and enabled state from the form to the combo box. It runs at the
// start and after a click on the VIP box, which can change them.
void CDialogSettingRoomTimeGrap::ShowIntervalState()
{
    m_interval.SetWindowText(m_form.view().intervalText);
    m_interval.EnableWindow(m_form.view().intervalEnabled);
}

void CDialogSettingRoomTimeGrap::OnVipOnly()
{
    // An automatic check box has already switched when its click arrives, so Checked gives the new
    // state. The other handlers rely on this too.
    m_form.ClickVipOnly(Checked(IDC_ROOM_VIP_ONLY));
    ShowIntervalState();
}

void CDialogSettingRoomTimeGrap::OnAutoMic() { m_form.ClickAutoMic(Checked(IDC_ROOM_AUTO_MIC)); }
void CDialogSettingRoomTimeGrap::OnMystery() { m_form.ClickMystery(Checked(IDC_ROOM_MYSTERY)); }
void CDialogSettingRoomTimeGrap::OnConsent() { m_form.ClickConsent(Checked(IDC_ROOM_CONSENT)); }

void CDialogSettingRoomTimeGrap::OnGuestsSilent()
{
    const bool checked = Checked(IDC_ROOM_GUESTS_SILENT);
    // The question is asked just when the box is being ticked. Unticking counts as confirmed at
    // once, because the left side of the || is already true.
    const bool confirmed = !checked || RoomMessageBox(kGuestsSilentQuestion, MB_YESNO, this) == IDYES;
    m_form.ClickGuestsSilent(checked, confirmed);
    // The box ticked itself before the question came up. If the form did not take the setting, for
    // instance after the answer No, the tick has to be removed to match.
    if (!m_form.view().guestsSilent)
        CheckDlgButton(IDC_ROOM_GUESTS_SILENT, BST_UNCHECKED);
}

void CDialogSettingRoomTimeGrap::OnOK()
{
    CString typed;
    m_interval.GetWindowText(typed);
    // Typing in the combo box has no handler here, so the form learns the text at this point; it
    // must get it before Ok judges the interval.
    m_form.SetIntervalText(typed);
    if (m_form.Ok(m_host) == RoomChatSettingsForm::OkResult::IntervalRejected) {
        RoomMessageBox(kIntervalRejectedText, MB_OK, this);
        // Keeps the dialog open so that the interval can be corrected.
        return;
    }
    EndDialog(IDOK);
}
