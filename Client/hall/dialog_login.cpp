/*
 * Collects a name and password, hands them to the main window and waits for WM_LOGIN_FINISHED.
 * OnLoginButton checks the input, DoLogin passes it on and starts the waiting animation, and
 * OnLoginResult either opens the input again or saves the account and finishes. Saved accounts
 * reach the controls through ShowChoice. The dialog serves two cases, told apart by m_pUserPanel:
 * with a panel the main window decides what follows a login, without one the dialog ends itself.
 */
#include "dialog_login.h"

#include "combo_skin_colors.h"
#include "dialog_msg_box.h"
#include "dialog_other_login.h"
#include "dialog_reg.h"
#include "global_data.h"
#include "hall_messages.h"
#include "hall_window_host.h"
#include "language_table.h"
#include "picture_blit.h"
#include "skin_draw.h"
#include "settings_files.h"
#include "sign_in_links.h"
#include "skin_manager.h"
#include "web_links.h"

namespace {

constexpr COLORREF kBodyColor = 0xEAF6FF; // COLORREF of 0xFFF6EA
constexpr COLORREF kEdgeColor = 0x006EB2;
constexpr COLORREF kWaitingTextColor = 0x9B9999;
// Covers the waiting text at y 289 and the bars at 310 and 311, so an animation step repaints this
// part alone.
const CRect kWaitingArea(30, 289, 437, 325);
constexpr int kBandHeight = 77;

// The values index both m_pictures and kPictureFiles, so the names and the files must keep the
// same order.
enum Picture { kTopLeft, kTopMid, kTopRight, kBottomLeft, kBottomMid, kBottomRight, kClose, kProgress, kFlash };
constexpr const char16_t* kPictureFiles[] = {u"login_topleft.bmp",    u"login_topmid.bmp",     u"login_topright.bmp",
                                             u"login_bottomleft.bmp", u"login_bottommid.bmp",  u"login_bottomright.bmp",
                                             u"login_close.bmp",      u"login_progress.png",   u"login_flash.png"};

} // namespace

// Null means that OnLoginResult opens the input again without a message box.
const char16_t* LoginFailureTextKey(int result)
{
    switch (result) {
    case -1005: return u"IDS_LOGIN_PASSERROR";
    case -1004: return u"IDS_LOGIN_NOUSER";
    case -1002: return u"IDS_LOGIN_FAILED";
    default: return nullptr;
    }
}

// Spaces are dropped wherever they stand, so "12 34" is read as id 1234. Only U+0020 counts as a
// space and only 0 to 9 as digits; a name with other characters is a login by name. The cleaned
// text is kept in name for an id too: "007" gives id 7 and name "007".
LoginInput ParseLoginName(const CString& text)
{
    LoginInput input;
    for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] != u' ')
            input.name += CString(std::u16string(1, text[i]));
    // An empty name must not count as a number, which the loop alone would let it do.
    bool digits = !input.name.IsEmpty();
    for (int i = 0; i < input.name.GetLength() && digits; ++i)
        digits = input.name[i] >= u'0' && input.name[i] <= u'9';
    if (digits) {
        input.byId = true;
        long long value = 0;
        // Stops at the first value above the LONG range, so a long digit string cannot overflow:
        // "99999999999" stops at 9999999999 after ten digits and becomes 2147483647.
        for (int i = 0; i < input.name.GetLength() && value <= 0x7FFFFFFF; ++i)
            value = value * 10 + (input.name[i] - u'0');
        input.id = static_cast<LONG>(value > 0x7FFFFFFF ? 0x7FFFFFFF : value);
    }
    return input;
}

IMPLEMENT_DYNAMIC(CDialogLogin, CDialogPopup)

const DialogResource CDialogLogin::kTemplate(
    {IDD_LOGIN, 467, 348, WS_POPUP, u"用户登录",
     {{WC_STATIC, IDC_LOGIN_NAME_LABEL, u"用户名：", 24, 146, 70, 22, WS_VISIBLE | SS_RIGHT},
      {WC_COMBOBOX, IDC_LOGIN_NAME, u"", 96, 142, 176, 26, WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN},
      {WC_STATIC, IDC_LOGIN_DELETE, u"删除", 278, 146, 30, 20, WS_VISIBLE | SS_NOTIFY},
      {WC_STATIC, IDC_LOGIN_PASSWORD_LABEL, u"密码：", 24, 184, 70, 22, WS_VISIBLE | SS_RIGHT},
      {WC_EDIT, IDC_LOGIN_PASSWORD, u"", 96, 180, 176, 26, WS_VISIBLE | WS_TABSTOP | ES_PASSWORD | ES_AUTOHSCROLL},
      {WC_STATIC, IDC_LOGIN_FORGOT, u"忘记", 278, 184, 30, 20, WS_VISIBLE | SS_NOTIFY},
      {WC_BUTTON, IDC_LOGIN_AUTOSAVE, u"记住密码", 96, 216, 84, 20, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX},
      {WC_BUTTON, IDC_LOGIN_AUTOLOGIN, u"自动登录", 186, 216, 84, 20, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX},
      {WC_STATIC, 0xFFFF, u"连  接：", 24, 248, 70, 20, WS_VISIBLE | SS_RIGHT},
      {WC_BUTTON, IDC_LOGIN_AREA_AUTO, u"自动", 96, 246, 56, 22, WS_VISIBLE | BS_RADIOBUTTON},
      {WC_BUTTON, IDC_LOGIN_AREA_TELECOM, u"电信", 156, 246, 56, 22, WS_VISIBLE | BS_RADIOBUTTON},
      {WC_BUTTON, IDC_LOGIN_AREA_NETCOM, u"网通", 216, 246, 56, 22, WS_VISIBLE | BS_RADIOBUTTON},
      {WC_STATIC, 0xFFFF, u"其他方式登陆", 331, 140, 100, 20, WS_VISIBLE},
      {WC_BUTTON, IDC_LOGIN_QQ, u"QQ登录", 331, 167, 89, 26, WS_VISIBLE | BS_OWNERDRAW},
      {WC_BUTTON, IDC_LOGIN_WEIBO, u"微博登录", 331, 205, 89, 26, WS_VISIBLE | BS_OWNERDRAW},
      {WC_BUTTON, IDC_LOGIN_BUTTON, u"登  录", 76, 296, 110, 32, WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW},
      {WC_BUTTON, IDC_LOGIN_REGISTER, u"免费注册", 218, 296, 90, 32, WS_VISIBLE | BS_OWNERDRAW},
      {WC_BUTTON, IDC_LOGIN_GUEST, u"游客登录", 340, 296, 90, 32, WS_VISIBLE | BS_OWNERDRAW}}});

// Set in OnInitDialog and cleared in OnDestroy, so it never outlives the dialog's window.
CDialogLogin* CDialogLogin::s_pCurrent = nullptr;

BEGIN_MESSAGE_MAP(CDialogLogin, CDialogPopup)
    ON_BN_CLICKED(IDC_LOGIN_BUTTON, OnLoginButton)
    ON_BN_CLICKED(IDC_LOGIN_GUEST, OnGuestButton)
    ON_BN_CLICKED(IDC_LOGIN_REGISTER, OnRegister)
    ON_BN_CLICKED(IDC_LOGIN_QQ, OnQQLogin)
    ON_BN_CLICKED(IDC_LOGIN_WEIBO, OnWeiboLogin)
    ON_BN_CLICKED(IDC_LOGIN_AUTOLOGIN, OnAutoLoginBox)
    ON_BN_CLICKED(IDC_LOGIN_AUTOSAVE, OnAutoSaveBox)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_LOGIN_AREA_AUTO, IDC_LOGIN_AREA_NETCOM, OnAreaButton)
    ON_CBN_SELENDOK(IDC_LOGIN_NAME, OnAccountSelected)
    ON_MESSAGE(WM_LINK_CLICKED, OnLinkClicked)
    ON_MESSAGE(WM_SIGNIN_POPUP_CLOSED, OnSignInPopupClosed)
    ON_MESSAGE(WM_LOGIN_FINISHED, OnLoginResult)
    ON_WM_TIMER()
    ON_WM_SYSCOMMAND()
    ON_WM_DESTROY()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CDialogLogin::CDialogLogin(CWnd* owner) : CDialogPopup(kTemplate, owner)
{
    // Holds until OnInitDialog changes the inset to kBandHeight; the title bar stays at 31, the
    // height of the caption pictures.
    m_nExtraTopInset = 31;
    SetTitleBarHeight(31);
}

CDialogLogin::~CDialogLogin()
{
    for (HBITMAP& picture : m_pictures)
        if (picture) {
            DeleteObject(picture);
            picture = nullptr;
        }
}

void CDialogLogin::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, IDC_LOGIN_NAME, m_nameBox);
    DDX_Control(dx, IDC_LOGIN_PASSWORD, m_passwordEdit);
    DDX_Control(dx, IDC_LOGIN_BUTTON, m_loginButton);
    DDX_Control(dx, IDC_LOGIN_GUEST, m_guestButton);
    DDX_Control(dx, IDC_LOGIN_REGISTER, m_registerButton);
    DDX_Control(dx, IDC_LOGIN_QQ, m_qqButton);
    DDX_Control(dx, IDC_LOGIN_WEIBO, m_weiboButton);
    DDX_Control(dx, IDC_LOGIN_FORGOT, m_forgotLink);
    DDX_Control(dx, IDC_LOGIN_DELETE, m_deleteLink);
}

void CDialogLogin::SetButtonPicture(CZWDlgBtn& button, const char16_t* file)
{
    // The picture holds four button states one below the other; LayoutControls divides its height
    // by the same 4.
    button.SetBitmap(g_SkinManager.LoadBitmap(CSkinManager::SkinFolder() + file, kSkinKey), kSkinKey, 4);
    button.SetBkColor(kBodyColor);
}

BOOL CDialogLogin::OnInitDialog()
{
    // The controls are attached to their members in the base call, so it must come before the
    // button and link settings.
    CDialogPopup::OnInitDialog();
    m_nExtraTopInset = kBandHeight;
    m_nBottomBarHeight = 0;
    // Only empty slots are loaded, so a bitmap already held is not overwritten and lost.
    for (int i = 0; i < static_cast<int>(std::size(kPictureFiles)); ++i)
        if (!m_pictures[i])
            m_pictures[i] = g_SkinManager.LoadBitmap(CSkinManager::SkinFolder() + kPictureFiles[i], kSkinKey);
    SetButtonPicture(m_loginButton, u"login_login.bmp");
    SetButtonPicture(m_guestButton, u"login_userlogin.bmp");
    SetButtonPicture(m_registerButton, u"login_regsiter.bmp");
    SetButtonPicture(m_qqButton, u"QQ.bmp");
    SetButtonPicture(m_weiboButton, u"weibo.bmp");
    // The default skin's faces carry no words: the buttons draw their texts.
    for (CZWDlgBtn* button : {&m_loginButton, &m_guestButton, &m_registerButton, &m_qqButton, &m_weiboButton})
        button->SetFont(&g_SkinManager.NormalFont);
    m_loginButton.SetFont(&g_SkinManager.BoldFont14);
    m_loginButton.m_crText = 0xFFFFFF;
    for (int id : {IDC_LOGIN_NAME_LABEL, IDC_LOGIN_PASSWORD_LABEL, IDC_LOGIN_NAME, IDC_LOGIN_PASSWORD,
                   IDC_LOGIN_AUTOSAVE, IDC_LOGIN_AUTOLOGIN, IDC_LOGIN_AREA_AUTO, IDC_LOGIN_AREA_TELECOM,
                   IDC_LOGIN_AREA_NETCOM})
        GetDlgItem(id)->SetFont(&g_SkinManager.NormalFont);
    GetDlgItem(IDC_LOGIN_PASSWORD_LABEL)->SetWindowText(u"密码：");
    const CString autoSave = g_LanguageTable.GetString(u"STRINGS", u"IDS_CHECK_AUTOSAVE");
    const CString autoLogin = g_LanguageTable.GetString(u"STRINGS", u"IDS_CHECK_AUTOLOGIN");
    // An empty table entry leaves the template's own words in place.
    if (!autoSave.IsEmpty())
        GetDlgItem(IDC_LOGIN_AUTOSAVE)->SetWindowText(autoSave);
    if (!autoLogin.IsEmpty())
        GetDlgItem(IDC_LOGIN_AUTOLOGIN)->SetWindowText(autoLogin);
    m_forgotLink.SetText(u"忘记");
    m_forgotLink.SetBkColor(kBodyColor);
    m_forgotLink.SetTextColor(g_SkinManager.BlueTextColor);
    m_forgotLink.SetTextFont(&g_SkinManager.NormalFont);
    m_forgotLink.SetHoverFont(&g_SkinManager.LinkFont);
    m_deleteLink.SetText(u"删除");
    m_deleteLink.SetBkColor(kBodyColor);
    m_deleteLink.SetTextColor(0x777777);
    m_deleteLink.SetTextFont(&g_SkinManager.NormalFont);
    m_passwordEdit.SetBkColor(0xFFFFFF);
    SetComboSkinColorsWhite(m_nameBox);
    m_nameBox.SetFont(&g_SkinManager.NormalFont);
    // OnCtlColor hands this brush out for labels and check boxes.
    if (!m_bodyBrush.m_hObject)
        m_bodyBrush.CreateSolidBrush(kBodyColor);
    // The guest button needs a user panel; SetUserPanel shows it if a panel is set later.
    if (!m_pUserPanel || m_bGuestHidden)
        m_guestButton.ShowWindow(SW_HIDE);

    // The accounts must be loaded before the box is filled from them.
    m_accounts.Load();
    FillAccountBox();
    s_pCurrent = this;
    // The value is added to the first radio button's id, so it has to stay within 0 to 2. A stored
    // 5 becomes 2 here, and OnDestroy then finds a difference and saves the 2.
    m_nNetworkArea = std::clamp(g_GlobalData.NetworkArea, 0, 2);
    TickArea(IDC_LOGIN_AREA_AUTO + m_nNetworkArea);
    LayoutControls();
    CRect client;
    GetClientRect(&client);
    const int caption = GetTitleBarHeight(); // the 31-pixel caption pictures
    // If the strip cannot be created or no address is set, nothing is loaded and the greeting
    // painted by OnPaintBackground is what this band has to show.
    if (m_webStrip.CreateAt(this, CRect(1, caption + 5, client.right - 1, caption + 75), IDC_LOGIN_WEB_STRIP) &&
        !g_GlobalData.LoginWebLink.IsEmpty())
        m_webStrip.Navigate(g_GlobalData.LoginWebLink);
    return TRUE;
}

// Each row carries the address of its account in m_accounts, by which DeleteShownAccount finds the
// row. Loading the accounts again therefore calls for filling the box again.
void CDialogLogin::FillAccountBox()
{
    m_nameBox.ResetContent();
    AccountChoice start;
    for (const CSavedAccountList::BoxEntry& entry : m_accounts.BoxEntries(&start)) {
        const int item = m_nameBox.AddString(entry.text);
        m_nameBox.SetItemData(item, reinterpret_cast<DWORD_PTR>(entry.account));
    }
    ShowChoice(start);
}

// CheckDlgButton sends no click, so OnAutoLoginBox and OnAutoSaveBox do not run and both ticks
// appear just as the choice gives them.
void CDialogLogin::ShowChoice(const AccountChoice& choice)
{
    m_nameBox.SetWindowText(choice.name);
    m_passwordEdit.SetWindowText(choice.password);
    CheckDlgButton(IDC_LOGIN_AUTOSAVE, choice.AutoSave ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_LOGIN_AUTOLOGIN, choice.AutoLogin ? BST_CHECKED : BST_UNCHECKED);
}

void CDialogLogin::OnAccountSelected()
{
    const int item = m_nameBox.GetCurSel();
    if (item < 0)
        return;
    CString text;
    // Read from the chosen row, because the edit field may still hold the old text when this
    // notification arrives.
    m_nameBox.GetLBText(item, text);
    if (const std::optional<AccountChoice> choice = m_accounts.Choose(text))
        ShowChoice(*choice);
}

// Automatic login needs a saved password. Ticking it ticks saving too, and OnAutoSaveBox clears it
// when saving is cleared, so clicks cannot leave it ticked alone.
void CDialogLogin::OnAutoLoginBox()
{
    if (IsDlgButtonChecked(IDC_LOGIN_AUTOLOGIN))
        CheckDlgButton(IDC_LOGIN_AUTOSAVE, BST_CHECKED);
}

void CDialogLogin::OnAutoSaveBox()
{
    if (!IsDlgButtonChecked(IDC_LOGIN_AUTOSAVE))
        CheckDlgButton(IDC_LOGIN_AUTOLOGIN, BST_UNCHECKED);
}

// The buttons are plain BS_RADIOBUTTON, which Windows does not tick or clear by itself; this keeps
// exactly one of the three on. The three ids must stay consecutive.
void CDialogLogin::TickArea(int id)
{
    for (int button = IDC_LOGIN_AREA_AUTO; button <= IDC_LOGIN_AREA_NETCOM; ++button)
        CheckDlgButton(button, button == id ? BST_CHECKED : BST_UNCHECKED);
}

void CDialogLogin::OnAreaButton(UINT id)
{
    TickArea(static_cast<int>(id));
    // Gives 0, 1 or 2. The choice stays in the dialog until OnDestroy stores it.
    m_nNetworkArea = static_cast<int>(id) - IDC_LOGIN_AREA_AUTO;
}

// Both links send the same message, and wParam holds the window of the one clicked.
LRESULT CDialogLogin::OnLinkClicked(WPARAM link, LPARAM)
{
    if (reinterpret_cast<HWND>(link) == m_forgotLink.m_hWnd)
        OpenUrl(m_hWnd, g_GlobalData.FindPassword, SW_SHOWNORMAL);
    else if (reinterpret_cast<HWND>(link) == m_deleteLink.m_hWnd)
        DeleteShownAccount();
    return 0;
}

// Works on the name now in the edit field, which may be typed rather than chosen; a name without a
// saved account changes nothing.
void CDialogLogin::DeleteShownAccount()
{
    CString text;
    m_nameBox.GetWindowText(text);
    const LoginAccount* gone = m_accounts.Find(text);
    if (!gone)
        return;
    // The row goes first, while the account's address is still valid to compare; Delete below
    // removes the account itself.
    for (int i = 0; i < m_nameBox.GetCount(); ++i)
        if (m_nameBox.GetItemData(i) == reinterpret_cast<DWORD_PTR>(gone)) {
            m_nameBox.DeleteString(static_cast<UINT>(i));
            break;
        }
    const CSavedAccountList::Deletion deletion = m_accounts.Delete(text);
    ShowChoice(deletion.shown);
    // The list may ask for an immediate login with the account just shown. OnLoginButton reads the
    // controls, so ShowChoice has to run before it.
    if (deletion.loginNow)
        OnLoginButton();
}

void CDialogLogin::OnGuestButton()
{
    if (!m_pUserPanel) {
        // Names the base class's OnCancel, since this class's own would only hide the start
        // dialog.
        CDialogPopup::OnCancel();
        return;
    }
    if (IHallWindowHost* main = GetHallWindowHost())
        main->ShowAfterLogin(2);
}

void CDialogLogin::OnRegister()
{
    CDialogReg popup(this);
    popup.SetTitleText(u"免费注册");
    // DoModal runs its own message loop, during which LoginWithCredentials can be called. The
    // pointer is valid just for that time, as popup lives on the stack.
    m_pRegister = &popup;
    popup.DoModal();
    m_pRegister = nullptr;
}

// Fills the controls and presses the login button in code, so the checks for typed input apply
// here too. Saving is ticked; the automatic login box stays as it was.
void CDialogLogin::LoginWithCredentials(const CString& name, const CString& password)
{
    if (m_pRegister && m_pRegister->GetSafeHwnd())
        m_pRegister->PostMessage(WM_CLOSE);
    m_nameBox.SetWindowText(name);
    m_passwordEdit.SetWindowText(password);
    CheckDlgButton(IDC_LOGIN_AUTOSAVE, BST_CHECKED);
    OnLoginButton();
}

void CDialogLogin::OnQQLogin() { OpenSignIn(0); }
void CDialogLogin::OnWeiboLogin() { OpenSignIn(1); }

// Keeps one sign-in popup at a time: the earlier one is destroyed before the next is created. kind
// is 0 for QQ and 1 for Weibo and is cast to SignInKind, so the two numberings must agree.
void CDialogLogin::OpenSignIn(int kind)
{
    const CString url = SignInAddress(static_cast<SignInKind>(kind), SignInSettings::Load(), g_GlobalData.GetPartnerId(),
                                      static_cast<int>(g_GlobalData.MachineId));
    ForgetSignInPopup(true);
    auto* popup = new CDialogOtherLogin(this);
    popup->SetMode(kind);
    popup->SetUrl(url);
    // Until Create succeeds the object is owned here and must be deleted on failure. It is
    // recorded in the members only afterwards, when it frees itself with its window.
    if (!popup->Create(IDD_OTHER_LOGIN, this)) {
        delete popup;
        return;
    }
    popup->SetTitleText(kind == 0 ? u"QQ" : u"新浪微博");
    popup->ShowWindow(SW_SHOW);
    m_pSignInPopup = popup;
    m_hSignInPopup = popup->m_hWnd;
}

void CDialogLogin::ForgetSignInPopup(bool destroy)
{
    // The popup frees itself with its window, which may already be gone
    // (destroyed with this dialog's own windows): only a live window is
    // reached through the pointer.
    CDialogOtherLogin* popup = m_pSignInPopup;
    const HWND window = m_hSignInPopup;
    // Both members are cleared before DestroyWindow, so a closing message that arrives meanwhile
    // finds nothing to destroy a second time.
    m_pSignInPopup = nullptr;
    m_hSignInPopup = nullptr;
    if (destroy && popup && ::IsWindow(window))
        popup->DestroyWindow();
}

LRESULT CDialogLogin::OnSignInPopupClosed(WPARAM, LPARAM)
{
    // The popup is closing by itself, so it is only forgotten.
    ForgetSignInPopup(false);
    return 0;
}

void CDialogLogin::SetUserPanel(CWnd* panel)
{
    m_pUserPanel = panel;
    // Before the controls exist only the pointer is kept, and OnInitDialog applies the same test
    // to the guest button.
    if (m_guestButton.m_hWnd) {
        m_guestButton.ShowWindow(panel && !m_bGuestHidden ? SW_SHOW : SW_HIDE);
        LayoutControls();
    }
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW | SWP_NOZORDER);
    CenterWindow();
}

void CDialogLogin::LayoutControls()
{
    CDialogPopup::LayoutControls();
    // A layout can be asked for before the controls are attached; there is nothing to move then.
    if (!m_loginButton.m_hWnd)
        return;
    // Sizes a button to one of its picture's four states, so a picture 128 high gives a button 32
    // high. Without a picture the present size stays. The right edge is returned, and the next
    // button is placed from it.
    auto place = [](CZWDlgBtn& button, int x, int y) {
        BITMAP bm = PictureSize(static_cast<HBITMAP>(button.m_bitmap.m_hObject));
        CRect now;
        button.GetWindowRect(&now);
        const int width = bm.bmWidth > 0 ? bm.bmWidth : now.Width();
        const int height = bm.bmHeight > 0 ? bm.bmHeight / 4 : now.Height();
        button.MoveWindow(x, y, width, height);
        return x + width;
    };
    m_qqButton.MoveWindow(331, 167, 89, 26);
    m_weiboButton.MoveWindow(331, 205, 89, 26);
    const int loginRight = place(m_loginButton, 76, 296);
    // With widths of 110 and 90 the register button starts at 76 + 110 + 32 = 218 and the guest
    // button at 218 + 90 + 32 = 340, as in the template. When the guest button is hidden, the
    // wider gap puts the register button at 296.
    const int registerRight = place(m_registerButton, loginRight + (m_bGuestHidden ? 110 : 32), 296);
    place(m_guestButton, registerRight + 32, 296);
}

BOOL CDialogLogin::PreTranslateMessage(MSG* msg)
{
    // The message is tested along with wParam, which means something else in other messages. Both
    // halves of the Enter key are consumed, so the dialog's default handling never sees it. Login
    // starts on release, so holding the key down starts it once, and during a login the key does
    // nothing.
    if (msg->wParam == VK_RETURN && (msg->message == WM_KEYDOWN || msg->message == WM_KEYUP)) {
        if (msg->message == WM_KEYUP && !m_bLoggingIn)
            OnLoginButton();
        return TRUE;
    }
    return CDialogPopup::PreTranslateMessage(msg);
}

void CDialogLogin::OnLoginButton()
{
    // The ticks are kept as they are at this moment, because OnLoginResult saves them when the
    // answer comes.
    m_bAutoSave = IsDlgButtonChecked(IDC_LOGIN_AUTOSAVE) != 0;
    m_bAutoLogin = IsDlgButtonChecked(IDC_LOGIN_AUTOLOGIN) != 0;
    CString text, password;
    m_nameBox.GetWindowText(text);
    m_passwordEdit.GetWindowText(password);
    const LoginInput input = ParseLoginName(text);
    // A name of nothing but spaces is empty after parsing and ends here as well.
    if (input.name.IsEmpty()) {
        ShowMessageBox(g_LanguageTable.GetString(u"TIPS", u"IDS_USERNAME_EMPTY"), 0, this);
        return;
    }
    if (password.IsEmpty()) {
        ShowMessageBox(g_LanguageTable.GetString(u"TIPS", u"IDS_PASSWORD_EMPTY"), 0, this);
        return;
    }
    // Stored only after both checks, so a rejected attempt leaves the earlier input in place.
    m_input = input;
    m_strPassword = password;
    DoLogin();
}

void CDialogLogin::DoLogin()
{
    IHallWindowHost* main = GetHallWindowHost();
    if (!main)
        return;
    // A non-zero return means only that the request was taken; the login's outcome comes later as
    // WM_LOGIN_FINISHED. On 0 no answer is awaited, so the input stays enabled.
    const int handed = m_input.byId ? main->LoginById(m_input.id, m_strPassword, this)
                                    : main->LoginByName(m_input.name, m_strPassword, this);
    if (!handed) {
        ShowMessageBox(g_LanguageTable.GetString(u"TIPS", u"IDS_LOGIN_FAILED"), 0, this);
        return;
    }
    EnableInput(FALSE);
    // The buttons are hidden as well as disabled because the waiting text and bars are painted
    // where they stand.
    m_loginButton.ShowWindow(SW_HIDE);
    m_guestButton.ShowWindow(SW_HIDE);
    m_registerButton.ShowWindow(SW_HIDE);
    m_bLoggingIn = TRUE;
    m_nOffset = 0;
    InvalidateWaitingArea();
    SetTimer(kAnimationTimer, kAnimationMs, nullptr);
}

void CDialogLogin::EnableInput(BOOL enable)
{
    m_nameBox.EnableWindow(enable);
    m_passwordEdit.EnableWindow(enable);
    m_loginButton.EnableWindow(enable);
    m_guestButton.EnableWindow(enable);
    m_registerButton.EnableWindow(enable);
    GetDlgItem(IDC_LOGIN_AUTOSAVE)->EnableWindow(enable);
    GetDlgItem(IDC_LOGIN_AUTOLOGIN)->EnableWindow(enable);
}

void CDialogLogin::InvalidateWaitingArea() { InvalidateRect(&kWaitingArea, FALSE); }

LRESULT CDialogLogin::OnLoginResult(WPARAM, LPARAM result)
{
    // Either outcome ends the animation.
    KillTimer(kAnimationTimer);
    if (result != 0) {
        EnableInput(TRUE);
        // Cleared before the repaint, so that OnPaintBackground leaves out the waiting text and
        // bars. The controls are back before the message box opens, since the box holds up this
        // handler.
        m_bLoggingIn = FALSE;
        InvalidateWaitingArea();
        m_loginButton.ShowWindow(SW_SHOW);
        m_registerButton.ShowWindow(SW_SHOW);
        if (!m_bGuestHidden && m_pUserPanel)
            m_guestButton.ShowWindow(SW_SHOW);
        if (const char16_t* key = LoginFailureTextKey(static_cast<int>(result)))
            ShowMessageBox(g_LanguageTable.GetString(u"TIPS", key), 0, this);
        return 0;
    }
    SuccessfulLogin login;
    // The typed name and the name from the hall are both passed on, as they can differ, for
    // example after a login by id.
    login.typedName = m_input.name;
    login.hallUserName = CString(g_GlobalData.CurrentUser.userName);
    login.userId = static_cast<LONG>(g_GlobalData.CurrentUser.userId);
    login.byId = m_input.byId;
    login.password = m_strPassword;
    login.AutoSave = m_bAutoSave;
    login.AutoLogin = m_bAutoLogin;
    {
        // LastAccount is global data, so it is written under the settings lock; the inner braces
        // release the lock before other windows are called.
        std::lock_guard<CCriticalSection> lock(g_GlobalData.GetSettingsLock());
        g_GlobalData.LastAccount = m_accounts.SaveAfterLogin(login);
    }
    EnableInput(TRUE);
    // With a user panel the dialog does not end itself; what happens next is left to the main
    // window.
    if (m_pUserPanel) {
        if (IHallWindowHost* main = GetHallWindowHost())
            main->ShowAfterLogin(1);
        return 0;
    }
    if (IHallWindowHost* main = GetHallWindowHost())
        main->LoginDialogEnded();
    EndDialog(IDOK);
    return 0;
}

void CDialogLogin::OnTimer(UINT_PTR id)
{
    if (id != kAnimationTimer) {
        CDialogPopup::OnTimer(id);
        return;
    }
    // Moves the light 5 pixels a step. After 320 comes 325 % 324 = 1, so the next pass starts at 1
    // and its positions differ slightly from the last.
    m_nOffset = (m_nOffset + 5) % 324;
    InvalidateWaitingArea();
}

void CDialogLogin::OnSysCommand(UINT id, LPARAM lParam)
{
    // Windows uses the low four bits of the command itself, so they are masked off before the
    // comparison.
    if ((id & 0xFFF0) == SC_CLOSE) {
        if (IHallWindowHost* main = GetHallWindowHost())
            main->ShowAfterLogin(0);
        OnCancel();
        return;
    }
    CDialogPopup::OnSysCommand(id, lParam);
}

void CDialogLogin::OnCancel()
{
    // The start's dialog stays until the main window closes it; the user
    // panel's modal one ends, or its caller would wait on a hidden dialog.
    IHallWindowHost* main = GetHallWindowHost();
    if (main && main->IsStartLoginDialog(this))
        ShowWindow(SW_HIDE);
    else
        CDialogPopup::OnCancel();
}

void CDialogLogin::OnDestroy()
{
    // The settings file is written only when the area has changed. The global value is set before
    // ApplyNetworkArea is called, so the main window finds the new one there.
    if (m_nNetworkArea != g_GlobalData.NetworkArea) {
        g_GlobalData.NetworkArea = m_nNetworkArea;
        CSettingsFiles::SetIniInt(CSettingsFiles::kMainFile, u"SETTING", u"NetworkArea", m_nNetworkArea);
        if (IHallWindowHost* main = GetHallWindowHost())
            main->ApplyNetworkArea();
    }
    // A login dialog opened later may have taken the pointer, so only its own entry is cleared.
    if (s_pCurrent == this)
        s_pCurrent = nullptr;
    KillTimer(kAnimationTimer);
    ForgetSignInPopup(true);
    CDialogPopup::OnDestroy();
}

void CDialogLogin::DrawCaptionBar(HDC hdc, int x, int y, int right, int)
{
    CDC* dc = CDC::FromHandle(hdc);
    BITMAP left = PictureSize(Picture(kTopLeft)), mid = PictureSize(Picture(kTopMid)), rightCap = PictureSize(Picture(kTopRight));
    // The caption is drawn from all three pictures or, if one is missing, wholly by the base
    // class.
    if (!left.bmWidth || !mid.bmWidth || !rightCap.bmWidth) {
        CDialogPopup::DrawCaptionBar(hdc, x, y, right, 0);
        return;
    }
    BlitPicture(dc, x, y, Picture(kTopLeft));
    // The middle picture is repeated between the two corners, so the bar fits whatever width it is
    // given.
    TilePictureRow(dc, x + left.bmWidth, y, right - rightCap.bmWidth, Picture(kTopMid));
    BlitPicture(dc, right - rightCap.bmWidth, y, Picture(kTopRight));
}

void CDialogLogin::DrawCloseButton(HDC hdc, int left, int top, int, int, int state)
{
    BITMAP bm = PictureSize(Picture(kClose));
    if (!bm.bmWidth) {
        CDialogPopup::DrawCloseButton(hdc, left, top, 0, 0, state);
        return;
    }
    const int row = bm.bmHeight / 4;
    // States above 3 use the last row: with rows 20 high, state 5 is drawn from y 60.
    BlitPicture(CDC::FromHandle(hdc), left, top, Picture(kClose), bm.bmWidth, row, row * std::min(state, 3));
}

void CDialogLogin::OnPaintBackground(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    const int captionBottom = GetCaptionHeight();
    BITMAP bottomLeft = PictureSize(Picture(kBottomLeft)), bottomRight = PictureSize(Picture(kBottomRight)),
           bottomMid = PictureSize(Picture(kBottomMid));
    // Without the bottom pictures the height would be 0; at least one row is kept for the
    // subtractions below.
    const int bottomHeight = std::max<int>(bottomMid.bmHeight, 1);
    dc->FillSolidRect(0, captionBottom, client.Width(), client.Height() - captionBottom - bottomHeight, kBodyColor);
    CPen pen(PS_SOLID, 1, kEdgeColor);
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(0, captionBottom);
    dc->LineTo(0, client.bottom - bottomHeight);
    dc->MoveTo(client.right - 1, captionBottom);
    dc->LineTo(client.right - 1, client.bottom - bottomHeight);
    // The pen is on the stack and must be out of the DC before it is destroyed.
    dc->SelectObject(old);
    const int y = client.bottom - bottomHeight;
    BlitPicture(dc, 0, y, Picture(kBottomLeft));
    TilePictureRow(dc, bottomLeft.bmWidth, y, client.right - bottomRight.bmWidth, Picture(kBottomMid));
    BlitPicture(dc, client.right - bottomRight.bmWidth, y, Picture(kBottomRight));

    // Under the advertisement strip: the product name until its page comes.
    CRect band(1, GetTitleBarHeight() + 5, client.right - 1, GetTitleBarHeight() + 75);
    dc->FillSolidRect(&band, 0xF7E6D2);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(0x8A5A2B);
    CFont* font = dc->SelectObject(&g_SkinManager.YaHeiBoldFont20);
    dc->DrawText(g_GlobalData.FrameName + u"  欢迎您", &band, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc->SelectObject(font);

    if (!m_bLoggingIn)
        return;
    font = dc->SelectObject(&g_SkinManager.NormalFont);
    dc->SetTextColor(kWaitingTextColor);
    dc->TextOut(183, 289, CString(u"正在登录请稍后……"));
    dc->SelectObject(font);
    BlitPicture(dc, 30, 310, Picture(kProgress));
    // Drawn after the bar and one pixel lower, so the light lies on top of it; m_nOffset carries
    // it along from x 30.
    BlitPicture(dc, 30 + m_nOffset, 311, Picture(kFlash));
}

HBRUSH CDialogLogin::OnCtlColor(CDC* dc, CWnd* window, UINT ctlColor)
{
    // Labels, check boxes and radio buttons stand on the body colour; the
    // account box's dropped list keeps the box's own (white) colours.
    if (ctlColor == CTLCOLOR_STATIC && m_bodyBrush.m_hObject) {
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor(g_SkinManager.StaticTextColor);
        // Windows paints with the brush after this returns, so it has to be a member and not a
        // local. The transparent mode above lets its colour show behind the letters.
        return static_cast<HBRUSH>(m_bodyBrush.m_hObject);
    }
    if (ctlColor == CTLCOLOR_LISTBOX && window == &m_nameBox)
        return CDialogPopup::CWnd::OnCtlColor(dc, window, ctlColor);
    return CDialogPopup::OnCtlColor(dc, window, ctlColor);
}
