#include "dialog_login.h"

#include "dialog_msg_box.h"
#include "global_data.h"
#include "hall_messages.h"
#include "language_table.h"
#include "main_frame_dlg.h"
#include "picture_blit.h"
#include "skin_draw.h"
#include "skin_manager.h"

namespace {

constexpr COLORREF kBodyColor = 0xEAF6FF; // COLORREF of 0xFFF6EA
constexpr COLORREF kEdgeColor = 0x006EB2;
constexpr COLORREF kWaitingTextColor = 0x9B9999;
const CRect kWaitingArea(30, 289, 437, 325);
constexpr int kBandHeight = 77;

enum Picture { kTopLeft, kTopMid, kTopRight, kBottomLeft, kBottomMid, kBottomRight, kClose, kProgress, kFlash };
constexpr const char16_t* kPictureFiles[] = {u"login_topleft.bmp",    u"login_topmid.bmp",     u"login_topright.bmp",
                                             u"login_bottomleft.bmp", u"login_bottommid.bmp",  u"login_bottomright.bmp",
                                             u"login_close.bmp",      u"login_progress.png",   u"login_flash.png"};

} // namespace

const char16_t* LoginFailureTextKey(int result)
{
    switch (result) {
    case -1005: return u"IDS_LOGIN_PASSERROR";
    case -1004: return u"IDS_LOGIN_NOUSER";
    case -1002: return u"IDS_LOGIN_FAILED";
    default: return nullptr;
    }
}

LoginInput ParseLoginName(const CString& text)
{
    LoginInput input;
    for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] != u' ')
            input.name += CString(std::u16string(1, text[i]));
    bool digits = !input.name.IsEmpty();
    for (int i = 0; i < input.name.GetLength() && digits; ++i)
        digits = input.name[i] >= u'0' && input.name[i] <= u'9';
    if (digits) {
        input.byId = true;
        long long value = 0;
        for (int i = 0; i < input.name.GetLength() && value <= 0x7FFFFFFF; ++i)
            value = value * 10 + (input.name[i] - u'0');
        input.id = static_cast<LONG>(value > 0x7FFFFFFF ? 0x7FFFFFFF : value);
    }
    return input;
}

IMPLEMENT_DYNAMIC(CDialogLogin, CDialogPopup)

const DialogResource CDialogLogin::kTemplate(
    {IDD_LOGIN, 467, 348, WS_POPUP, u"用户登录",
     {{WC_STATIC, IDC_LOGIN_NAME_LABEL, u"用户名：", 110, 158, 64, 22, WS_VISIBLE | SS_RIGHT},
      {WC_COMBOBOX, IDC_LOGIN_NAME, u"", 176, 154, 190, 26, WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN},
      {WC_STATIC, IDC_LOGIN_PASSWORD_LABEL, u"密码：", 110, 204, 64, 22, WS_VISIBLE | SS_RIGHT},
      {WC_EDIT, IDC_LOGIN_PASSWORD, u"", 176, 200, 190, 26, WS_VISIBLE | WS_TABSTOP | ES_PASSWORD | ES_AUTOHSCROLL},
      {WC_BUTTON, IDC_LOGIN_BUTTON, u"登  录", 76, 296, 96, 30, WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW}}});

BEGIN_MESSAGE_MAP(CDialogLogin, CDialogPopup)
    ON_BN_CLICKED(IDC_LOGIN_BUTTON, OnLoginButton)
    ON_MESSAGE(WM_LOGIN_FINISHED, OnLoginResult)
    ON_WM_TIMER()
    ON_WM_SYSCOMMAND()
    ON_WM_DESTROY()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CDialogLogin::CDialogLogin(CWnd* owner) : CDialogPopup(kTemplate, owner)
{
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
}

BOOL CDialogLogin::OnInitDialog()
{
    CDialogPopup::OnInitDialog();
    m_nExtraTopInset = kBandHeight;
    m_nBottomBarHeight = 0;
    for (int i = 0; i < static_cast<int>(std::size(kPictureFiles)); ++i)
        if (!m_pictures[i])
            m_pictures[i] = g_SkinManager.LoadBitmap(CSkinManager::SkinFolder() + kPictureFiles[i], kSkinKey);
    m_loginButton.SetBitmap(g_SkinManager.LoadBitmap(CSkinManager::SkinFolder() + u"login_login.bmp", kSkinKey),
                            kSkinKey, 4);
    m_loginButton.SetBkColor(kBodyColor);
    for (int id : {IDC_LOGIN_NAME_LABEL, IDC_LOGIN_PASSWORD_LABEL, IDC_LOGIN_NAME, IDC_LOGIN_PASSWORD})
        GetDlgItem(id)->SetFont(&g_SkinManager.NormalFont);
    GetDlgItem(IDC_LOGIN_PASSWORD_LABEL)->SetWindowText(u"密码：");
    m_passwordEdit.SetBkColor(0xFFFFFF);
    m_nameBox.SetFrameColors(0xFFFFFF, 0xF0F0F0);
    m_nameBox.SetBackgroundColor(0xFFFFFF);
    m_nameBox.m_crText = 0x000000;
    m_nameBox.m_crListText = 0x000000;
    m_nameBox.SetBorderColor(0xB5C9DD);
    m_bodyBrush.CreateSolidBrush(kBodyColor);
    m_nameBox.SetWindowText(g_GlobalData.LastAccount.name);
    LayoutControls();
    return TRUE;
}

void CDialogLogin::SetUserPanel(CWnd* panel)
{
    m_pUserPanel = panel;
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW | SWP_NOZORDER);
    CenterWindow();
}

void CDialogLogin::LayoutControls()
{
    CDialogPopup::LayoutControls();
    if (!m_loginButton.m_hWnd)
        return;
    // Until the other buttons of the row come, the login button stands alone
    // under the fields.
    BITMAP bm = PictureSize(static_cast<HBITMAP>(m_loginButton.m_bitmap.m_hObject));
    CRect client;
    GetClientRect(&client);
    const int width = bm.bmWidth > 0 ? bm.bmWidth : 96;
    const int height = bm.bmHeight > 0 ? bm.bmHeight / 4 : 30;
    m_loginButton.MoveWindow((client.Width() - width) / 2, 250, width, height);
}

BOOL CDialogLogin::PreTranslateMessage(MSG* msg)
{
    if (msg->wParam == VK_RETURN && (msg->message == WM_KEYDOWN || msg->message == WM_KEYUP)) {
        if (msg->message == WM_KEYUP && !m_bLoggingIn)
            OnLoginButton();
        return TRUE;
    }
    return CDialogPopup::PreTranslateMessage(msg);
}

void CDialogLogin::OnLoginButton()
{
    CString text, password;
    m_nameBox.GetWindowText(text);
    m_passwordEdit.GetWindowText(password);
    const LoginInput input = ParseLoginName(text);
    if (input.name.IsEmpty()) {
        ShowMessageBox(g_LanguageTable.GetString(u"TIPS", u"IDS_USERNAME_EMPTY"), 0, this);
        return;
    }
    if (password.IsEmpty()) {
        ShowMessageBox(g_LanguageTable.GetString(u"TIPS", u"IDS_PASSWORD_EMPTY"), 0, this);
        return;
    }
    m_input = input;
    m_strPassword = password;
    DoLogin();
}

void CDialogLogin::DoLogin()
{
    CMainFrameDlg* main = GetMainFrame();
    if (!main)
        return;
    const int handed = m_input.byId ? main->LoginById(m_input.id, m_strPassword, this)
                                    : main->LoginByName(m_input.name, m_strPassword, this);
    if (!handed) {
        ShowMessageBox(g_LanguageTable.GetString(u"TIPS", u"IDS_LOGIN_FAILED"), 0, this);
        return;
    }
    EnableInput(FALSE);
    m_loginButton.ShowWindow(SW_HIDE);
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
}

void CDialogLogin::InvalidateWaitingArea() { InvalidateRect(&kWaitingArea, FALSE); }

LRESULT CDialogLogin::OnLoginResult(WPARAM, LPARAM result)
{
    KillTimer(kAnimationTimer);
    m_bLoggingIn = FALSE;
    EnableInput(TRUE);
    InvalidateWaitingArea();
    if (result != 0) {
        m_loginButton.ShowWindow(SW_SHOW);
        if (const char16_t* key = LoginFailureTextKey(static_cast<int>(result)))
            ShowMessageBox(g_LanguageTable.GetString(u"TIPS", key), 0, this);
        return 0;
    }
    LoginAccount& account = g_GlobalData.LastAccount;
    account.name = m_input.byId ? CString(g_GlobalData.CurrentUser.userName) : m_input.name;
    account.password = m_strPassword;
    if (CMainFrameDlg* main = GetMainFrame())
        main->ShowAfterLogin(1);
    return 0;
}

void CDialogLogin::OnTimer(UINT_PTR id)
{
    if (id != kAnimationTimer) {
        CDialogPopup::OnTimer(id);
        return;
    }
    m_nOffset = (m_nOffset + 5) % 324;
    InvalidateWaitingArea();
}

void CDialogLogin::OnSysCommand(UINT id, LPARAM lParam)
{
    if ((id & 0xFFF0) == SC_CLOSE) {
        if (CMainFrameDlg* main = GetMainFrame())
            main->ShowAfterLogin(0);
        OnCancel();
        return;
    }
    CDialogPopup::OnSysCommand(id, lParam);
}

void CDialogLogin::OnCancel() { ShowWindow(SW_HIDE); }

void CDialogLogin::OnDestroy()
{
    KillTimer(kAnimationTimer);
    CDialogPopup::OnDestroy();
}

void CDialogLogin::DrawCaptionBar(HDC hdc, int x, int y, int right, int)
{
    CDC* dc = CDC::FromHandle(hdc);
    BITMAP left = PictureSize(Picture(kTopLeft)), mid = PictureSize(Picture(kTopMid)), rightCap = PictureSize(Picture(kTopRight));
    if (!left.bmWidth || !mid.bmWidth || !rightCap.bmWidth) {
        CDialogPopup::DrawCaptionBar(hdc, x, y, right, 0);
        return;
    }
    BlitPicture(dc, x, y, Picture(kTopLeft));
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
    BlitPicture(CDC::FromHandle(hdc), left, top, Picture(kClose), bm.bmWidth, row, row * std::min(state, 3));
}

void CDialogLogin::OnPaintBackground(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    const int captionBottom = GetCaptionHeight();
    BITMAP bottomLeft = PictureSize(Picture(kBottomLeft)), bottomRight = PictureSize(Picture(kBottomRight)),
           bottomMid = PictureSize(Picture(kBottomMid));
    const int bottomHeight = std::max<int>(bottomMid.bmHeight, 1);
    dc->FillSolidRect(0, captionBottom, client.Width(), client.Height() - captionBottom - bottomHeight, kBodyColor);
    CPen pen(PS_SOLID, 1, kEdgeColor);
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(0, captionBottom);
    dc->LineTo(0, client.bottom - bottomHeight);
    dc->MoveTo(client.right - 1, captionBottom);
    dc->LineTo(client.right - 1, client.bottom - bottomHeight);
    dc->SelectObject(old);
    const int y = client.bottom - bottomHeight;
    BlitPicture(dc, 0, y, Picture(kBottomLeft));
    TilePictureRow(dc, bottomLeft.bmWidth, y, client.right - bottomRight.bmWidth, Picture(kBottomMid));
    BlitPicture(dc, client.right - bottomRight.bmWidth, y, Picture(kBottomRight));

    // The advertisement strip's place: the product name until the page comes.
    CRect band(1, captionBottom + 5, client.right - 1, captionBottom + 75);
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
    BlitPicture(dc, 30 + m_nOffset, 311, Picture(kFlash));
}

HBRUSH CDialogLogin::OnCtlColor(CDC* dc, CWnd* window, UINT ctlColor)
{
    // Labels stand on the body colour.
    if (ctlColor == CTLCOLOR_STATIC && m_bodyBrush.m_hObject) {
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor(g_SkinManager.StaticTextColor);
        return static_cast<HBRUSH>(m_bodyBrush.m_hObject);
    }
    return CDialogPopup::OnCtlColor(dc, window, ctlColor);
}
