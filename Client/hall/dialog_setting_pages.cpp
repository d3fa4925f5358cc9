/*
 * Implements the behaviour shared by the settings pages, and the general, room and network line
 * pages. Each page's OnInitDialog turns settings into ticked boxes and radio buttons, and its
 * Apply reads the controls back and passes the values to the model's rules. Until Apply runs,
 * clicks change only the controls and not g_GlobalData. Control ids are unique only within a page:
 * 1199 is a radio button on both the room and the line page.
 */
#include "dialog_setting_pages.h"

#include "combo_skin_colors.h"
#include "ctl_color.h"
#include "global_data.h"
#include "language_table.h"
#include "skin_manager.h"
#include "web_command_text.h"

IMPLEMENT_DYNAMIC(CSettingsPage, CDialog)

namespace {

constexpr DWORD kCheck = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
constexpr DWORD kRadio = WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON;
constexpr DWORD kPage = WS_CHILD;

// Any non-zero value ticks the box, while Checked below gives exactly 0 or 1, so its result can be
// stored as a setting.
void Check(CWnd* page, int id, int on) { page->CheckDlgButton(id, on ? BST_CHECKED : BST_UNCHECKED); }
int Checked(const CWnd* page, int id) { return page->IsDlgButtonChecked(id) == BST_CHECKED ? 1 : 0; }

} // namespace

BEGIN_MESSAGE_MAP(CSettingsPage, CDialog)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

BOOL CSettingsPage::PreTranslateMessage(MSG* msg)
{
    // Returning TRUE ends the handling here, so the keys reach neither the focused control nor the
    // dialog's default button.
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE))
        return TRUE;
    return CDialog::PreTranslateMessage(msg);
}

HBRUSH CSettingsPage::OnCtlColor(CDC* dc, CWnd* window, UINT ctlColor) { return SettingsCtlColorBrush(dc, window, ctlColor); }

// General ---------------------------------------------------------------

const DialogResource CDialogSettingNormal::kTemplate(
    {107, 420, 260, kPage, u"",
     {{WC_BUTTON, 5028, u"Windows 启动时自动运行客户端", 20, 16, 380, 22, kCheck},
      {WC_STATIC, 5029, u"全局热键（打开或隐藏客户端）：", 20, 50, 380, 20},
      {WC_BUTTON, 5030, u"使用系统默认键： Ctrl + Alt + V", 36, 74, 360, 22, kRadio | WS_GROUP},
      {WC_BUTTON, 5031, u"使用自定义快捷键：", 36, 102, 150, 22, kRadio},
      {HOTKEY_CLASS, 1035, u"", 190, 102, 160, 22, WS_VISIBLE | WS_TABSTOP | WS_BORDER},
      {WC_BUTTON, 1278, u"送出礼物总金额高于", 20, 146, 160, 22, kCheck | WS_GROUP},
      {WC_EDIT, 1280, u"", 184, 146, 90, 22, WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL},
      {WC_STATIC, 1281, u"点券需提示", 280, 148, 100, 20},
      {WC_BUTTON, 1279, u"请对方下麦时不提醒", 20, 180, 360, 22, kCheck}}});

BEGIN_MESSAGE_MAP(CDialogSettingNormal, CSettingsPage)
    ON_BN_CLICKED(5030, OnHotKeyChoice)
    ON_BN_CLICKED(5031, OnHotKeyChoice)
    ON_BN_CLICKED(1278, OnMoneyNotice)
END_MESSAGE_MAP()

CDialogSettingNormal::CDialogSettingNormal(CWnd* parent)
    : CSettingsPage(kTemplate, parent), m_values(NormalPageValues::From(g_GlobalData))
{
}

void CDialogSettingNormal::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, 1035, m_hotKey);
    DDX_Control(dx, 1280, m_amount);
}

BOOL CDialogSettingNormal::OnInitDialog()
{
    CSettingsPage::OnInitDialog();
    Check(this, 5028, m_values.runStartup);
    // The field reads the other way round from its name: non-zero selects 5031, the user's own
    // shortcut, and 0 selects 5030, the built-in one.
    Check(this, m_values.defaultHotkey ? 5031 : 5030, 1);
    // The low word holds the key and the high word the modifiers. Ctrl + Alt + V is key 0x56 with
    // modifiers 2 + 4 = 6, packed as 0x00060056.
    m_hotKey.SetHotKey(LOWORD(m_values.hotkeyValue), HIWORD(m_values.hotkeyValue));
    m_hotKey.EnableWindow(m_values.defaultHotkey == 1);
    Check(this, 1278, m_values.moneyNoticeAble);
    m_amount.SetFont(&g_SkinManager.NormalFont);
    m_amount.SetWindowText(CString(FormatText(u"%d", m_values.moneyNoticeNum)));
    m_amount.EnableWindow(m_values.moneyNoticeAble != 0);
    // The box says "do not remind" while the setting says "remind", so it is ticked when the
    // setting is 0. Apply inverts it back.
    Check(this, 1279, m_values.mikeDownNoticeAble == 0);
    g_LanguageTable.LocalizeDialog(this, 107);
    return TRUE;
}

// Both radio buttons lead here, so the shortcut field follows the choice in either direction. It
// takes the focus only when it has just become usable.
void CDialogSettingNormal::OnHotKeyChoice()
{
    bool own = Checked(this, 5031);
    m_hotKey.EnableWindow(own);
    if (own)
        m_hotKey.SetFocus();
}

void CDialogSettingNormal::OnMoneyNotice() { m_amount.EnableWindow(Checked(this, 1278)); }

int CDialogSettingNormal::Apply()
{
    // Works on a copy of the values taken when the page was constructed; a field not set below
    // keeps its value from then.
    NormalPageValues values = m_values;
    values.runStartup = Checked(this, 5028);
    values.defaultHotkey = Checked(this, 5031);
    // Preset to zero, so that an empty shortcut field is stored as 0.
    WORD key = 0, modifiers = 0;
    m_hotKey.GetHotKey(key, modifiers);
    values.hotkeyValue = MAKELONG(key, modifiers);
    values.moneyNoticeAble = Checked(this, 1278);
    m_amount.SetNumberOnly(1);
    m_amount.m_nMaxLength = 9;
    CString amount;
    m_amount.GetWindowText(amount);
    // Nine digits are the most an int holds whatever they are: 999999999 is below 2147483647,
    // while ten digits could overflow. A text of "1234567890" is read as 123456789.
    values.moneyNoticeNum = ReadDecimal(amount.Left(9));
    values.mikeDownNoticeAble = !Checked(this, 1279);
    return values.Apply(g_GlobalData);
}

// Room -------------------------------------------------------------------

const DialogResource CDialogSettingRoom::kTemplate(
    {296, 420, 260, kPage, u"",
     {{WC_BUTTON, 1219, u"屏蔽公聊消息", 20, 16, 180, 22, kCheck},
      {WC_BUTTON, 1220, u"屏蔽私聊消息", 210, 16, 180, 22, kCheck},
      {WC_BUTTON, 1221, u"屏蔽邀请消息", 20, 44, 180, 22, kCheck},
      {WC_BUTTON, 1222, u"屏蔽用户退出消息", 210, 44, 180, 22, kCheck},
      {WC_BUTTON, 1235, u"关闭大喇叭声音", 20, 72, 180, 22, kCheck},
      {WC_BUTTON, 1234, u"屏蔽道具信息", 210, 72, 180, 22, kCheck},
      {WC_BUTTON, 1238, u"屏蔽FLASH道具", 20, 100, 180, 22, kCheck},
      {WC_BUTTON, 1239, u"屏蔽彩条信息", 210, 100, 180, 22, kCheck},
      {WC_STATIC, 1240, u"视频模式设置(重进房间生效)", 20, 142, 380, 20},
      {WC_BUTTON, 1199, u"默认", 36, 168, 100, 22, kRadio | WS_GROUP},
      {WC_BUTTON, 1273, u"横三视频模式", 140, 168, 120, 22, kRadio},
      {WC_BUTTON, 1272, u"竖三视频模式", 264, 168, 120, 22, kRadio}}});

namespace {

// The check boxes in their order, whether they show the setting inverted.
struct RoomCheck {
    int id;
    // A pointer to member lets one loop handle every box, both when showing and when applying, so
    // a new box needs only a row in the table and a control in the template.
    int RoomPageValues::*field;
    bool inverted;
};
// The first four boxes say "block" while their settings say "show": publishChatMsg 0 shows 1219
// ticked, and ticking it stores 0. The last four settings already mean "suppress" and are copied
// as they are.
constexpr RoomCheck kRoomChecks[] = {{1219, &RoomPageValues::publishChatMsg, true},
                                     {1220, &RoomPageValues::privateChatMsg, true},
                                     {1221, &RoomPageValues::inviteMsg, true},
                                     {1222, &RoomPageValues::vipInOutMsg2, true},
                                     {1235, &RoomPageValues::noHornSound, false},
                                     {1234, &RoomPageValues::noStageMsg2, false},
                                     {1238, &RoomPageValues::noFlashMsg, false},
                                     {1239, &RoomPageValues::noCaiTiaoMsg, false}};
// The position is the value of roomMode, so the order matters and is not that of the ids: mode 1
// is 1273 and mode 2 is 1272.
constexpr int kLayoutRadios[] = {1199, 1273, 1272};

} // namespace

CDialogSettingRoom::CDialogSettingRoom(CWnd* parent) : CSettingsPage(kTemplate, parent) {}

BOOL CDialogSettingRoom::OnInitDialog()
{
    CSettingsPage::OnInitDialog();
    RoomPageValues values = RoomPageValues::From(g_GlobalData);
    for (const RoomCheck& c : kRoomChecks)
        Check(this, c.id, c.inverted ? values.*c.field == 0 : values.*c.field != 0);
    // A mode outside 0 to 2 would index past the table; it leaves all three buttons clear.
    if (values.roomMode >= 0 && values.roomMode < 3)
        Check(this, kLayoutRadios[values.roomMode], 1);
    g_LanguageTable.LocalizeDialog(this, 296);
    return TRUE;
}

int CDialogSettingRoom::Apply()
{
    // Starts from the current settings rather than those shown at opening. If no layout button is
    // ticked, roomMode therefore keeps its stored value, even one outside the table.
    RoomPageValues values = RoomPageValues::From(g_GlobalData);
    for (const RoomCheck& c : kRoomChecks)
        values.*c.field = c.inverted ? !Checked(this, c.id) : Checked(this, c.id);
    for (int mode = 0; mode < 3; ++mode)
        if (Checked(this, kLayoutRadios[mode]))
            values.roomMode = mode;
    return values.Apply(g_GlobalData);
}

// Network line -------------------------------------------------------------

const DialogResource CDialogSettingSpeed::kTemplate(
    {117, 420, 260, kPage, u"",
     {{WC_STATIC, 1201, u"宽带上网线路", 20, 16, 380, 20},
      {WC_BUTTON, 1199, u"默认线路", 36, 44, 200, 22, kRadio | WS_GROUP},
      {WC_BUTTON, 1202, u"电信线路", 36, 72, 200, 22, kRadio},
      {WC_BUTTON, 1203, u"网通线路", 36, 100, 200, 22, kRadio}}});

namespace {
// The position is the value of NetworkArea: ticking 1202 stores 1.
constexpr int kLineRadios[] = {1199, 1202, 1203};
}

CDialogSettingSpeed::CDialogSettingSpeed(CWnd* parent) : CSettingsPage(kTemplate, parent) {}

BOOL CDialogSettingSpeed::OnInitDialog()
{
    CSettingsPage::OnInitDialog();
    int line = g_GlobalData.NetworkArea;
    if (line >= 0 && line < 3)
        Check(this, kLineRadios[line], 1);
    g_LanguageTable.LocalizeDialog(this, 117);
    return TRUE;
}

int CDialogSettingSpeed::Apply()
{
    // The stored line is the fallback when no button is ticked, as happens when it was out of
    // range at opening.
    int line = g_GlobalData.NetworkArea;
    for (int i = 0; i < 3; ++i)
        if (Checked(this, kLineRadios[i]))
            line = i;
    return ApplyNetworkLine(g_GlobalData, line);
}
