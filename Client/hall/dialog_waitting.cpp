/*
 * Polls on a timer for the end of a wait and closes the box with IDOK or IDCANCEL. The mode and
 * the room pointer decide what IsDone looks at: a login flag, the room's entry result or the
 * converter's window. SetRoom or SetAccount has to be called before the box runs, because
 * OnInitDialog and the first tick read what they set. A web login goes out in SetAccount and comes
 * back as a message to OnLoginFinished, which sets the flag that the next tick finds.
 */
#include "dialog_waitting.h"

#include "dialog_msg_box.h"
#include "dialog_login.h"
#include "global_data.h"
#include "hall_messages.h"
#include "hall_window_host.h"
#include "language_table.h"
#include "paths.h"
#include "picture_blit.h"
#include "process.h"
#include "skin_manager.h"
#include "winuser.h"
#include "cross_process_send.h"

namespace {

constexpr int kWidth = 267, kHeight = 88;
constexpr COLORREF kTextColor = 0x573F2B;

} // namespace

// 0 is not in the list. IsDone starts its result at 0, so a room that has reported nothing yet
// keeps the box waiting.
bool IsFinalEnterResult(int result)
{
    for (int code : {4100, 4103, 4113, 4118, 4122, -1010, -1009})
        if (result == code)
            return true;
    return false;
}

IMPLEMENT_DYNAMIC(CDialogWaitting, CDialog)

const DialogResource CDialogWaitting::kTemplate({IDD_WAITTING, kWidth, kHeight, WS_POPUP, u"", {}});

BEGIN_MESSAGE_MAP(CDialogWaitting, CDialog)
    ON_WM_CREATE()
    ON_WM_TIMER()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_CTLCOLOR()
    ON_WM_DESTROY()
    ON_BN_CLICKED(IDC_WAITTING_CLOSE, OnCloseButton)
    ON_MESSAGE(WM_LOGIN_FINISHED, OnLoginFinished)
END_MESSAGE_MAP()

CDialogWaitting::CDialogWaitting(CWnd* parent, int mode) : CDialog(kTemplate, parent), m_nMode(mode) {}

CDialogWaitting::~CDialogWaitting()
{
    if (m_hBackground)
        DeleteObject(m_hBackground);
}

void CDialogWaitting::SetAccount(const CString& name, const CString& password)
{
    m_strName = name;
    m_strPassword = password;
    IHallWindowHost* main = GetHallWindowHost();
    // Stays 0 without a hall window or when LoginByName refuses; the first tick then cancels the
    // box unless a result has already arrived.
    m_bHandedOver = main && main->LoginByName(name, password, nullptr) ? 1 : 0;
}

int CDialogWaitting::OnCreate(LPCREATESTRUCT cs)
{
    if (CDialog::OnCreate(cs) == -1)
        return -1;
    CRect rect;
    GetWindowRect(&rect);
    const CPoint centre = rect.CenterPoint();
    // Forces the size in pixels, whatever size the template produced, so that the window fits the
    // region and the button position computed below.
    MoveWindow(centre.x - kWidth / 2, centre.y - kHeight / 2, kWidth, kHeight);
    CenterWindow();
    CRgn region;
    region.CreateRoundRectRgn(0, 0, kWidth + 1, kHeight + 1, 5, 5);
    // The system owns the region after this call. Detach keeps the CRgn destructor from deleting
    // it.
    SetWindowRgn(static_cast<HRGN>(region.Detach()), TRUE);
    m_closeButton.Create(u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(kWidth - 19, 3, kWidth - 3, 19), this,
                         IDC_WAITTING_CLOSE);
    m_closeButton.SetBkColor(g_SkinManager.DialogColor);
    m_closeButton.SetBitmap(g_SkinManager.LoadBitmap(CSkinManager::SkinFolder() + u"waitting_close.bmp", kSkinKey),
                            kSkinKey, 4);
    m_hBackground = g_SkinManager.LoadBitmap(CSkinManager::SkinFolder() + u"waiting_bk.bmp", kSkinKey);
    ShowWindow(SW_SHOW);
    return 0;
}

BOOL CDialogWaitting::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Room mode without a room waits for the converter, so the program is started here.
    // ShellExecuteW reports success with a value above 32; at 32 or less there is nothing to wait
    // for.
    if (m_nMode == kRoomEntry && !m_pRoom) {
        const INT_PTR started = ShellExecuteW(m_hWnd, u"open", GetAppPath() + u"ZWConverter.exe", nullptr, nullptr, SW_SHOW);
        if (started <= 32) {
            EndDialog(IDCANCEL);
            return TRUE;
        }
    }
    SetTimer(kTimer, kTimerMs, nullptr);
    return TRUE;
}

bool CDialogWaitting::IsDone()
{
    if (m_nMode == kWebLogin)
        return m_bResultArrived != 0;
    if (m_pRoom) {
        int result = 0;
        // GetEnterResult runs first and fills result for the second test. A final failure ends the
        // wait as well, so IDOK means the wait is over and not that the room was entered.
        return m_pRoom->GetEnterResult(&result) != 0 || IsFinalEnterResult(result);
    }
    return FindWindowW(kConverterWindowClass, nullptr) != nullptr || FindCrossProcessWindow(kConverterWindowClass);
}

void CDialogWaitting::OnTimer(UINT_PTR id)
{
    if (id != kTimer) {
        CDialog::OnTimer(id);
        return;
    }
    // Checked before the limits below, so a result that is there on the last tick still wins over
    // giving up.
    if (IsDone()) {
        KillTimer(kTimer);
        EndDialog(IDOK);
        return;
    }
    // A web login that never reached Carrow has no result to wait for.
    if (m_nMode == kWebLogin && !m_bHandedOver) {
        KillTimer(kTimer);
        EndDialog(IDCANCEL);
        return;
    }
    ++m_nTicks;
    // 60 ticks of 1000 ms make about a minute. The limit covers room mode, with or without a room;
    // a web login that was handed over waits for its result or the close button.
    if (m_nMode == kRoomEntry && m_nTicks >= kGiveUpTicks) {
        KillTimer(kTimer);
        EndDialog(IDCANCEL);
    }
}

void CDialogWaitting::OnCloseButton()
{
    // OnOK and OnCancel are empty, so Enter and Escape do not close the box and this button is the
    // user's way out. A room is told before the box ends.
    if (m_nMode == kRoomEntry && m_pRoom)
        m_pRoom->GiveUpEntry();
    EndDialog(IDCANCEL);
}

LRESULT CDialogWaitting::OnLoginFinished(WPARAM, LPARAM result)
{
    if (m_nMode != kWebLogin)
        return 0;
    if (result != 0) {
        if (const char16_t* key = LoginFailureTextKey(static_cast<int>(result)))
            ShowMessageBox(g_LanguageTable.GetString(u"TIPS", key), 0, this);
    } else {
        SaveAccount();
        if (IHallWindowHost* main = GetHallWindowHost())
            main->ShowAfterLogin(1);
    }
    // Set last, for failure and success alike. The message box above runs its own message loop, in
    // which the timer still ticks; an earlier flag would let a tick end this dialog beneath it.
    m_bResultArrived = 1;
    return 0;
}

void CDialogWaitting::SaveAccount()
{
    const CString file = CSettingsFiles::kMainFile;
    const int count = CSettingsFiles::GetIniInt(file, u"LOGININFO", u"UserCount", 0);
    LoginAccount account;
    for (int i = 0; i < count; ++i) {
        LoginAccount saved;
        if (!ReadSavedAccount(i, saved) || saved.name != m_strName)
            continue;
        // A remembered password is renewed; one the user chose not to keep
        // stays empty.
        saved.password = saved.AutoSave ? m_strPassword : CString();
        WriteSavedAccount(saved);
        // LastAccount gets the password just used even if the file keeps none, so the copy is
        // changed only after it has been written.
        saved.password = m_strPassword;
        g_GlobalData.LastAccount = saved;
        return;
    }
    // A new account takes the old count as its index: with 2 saved accounts it becomes index 2,
    // and UserCount becomes 3.
    CSettingsFiles::SetIniInt(file, u"LOGININFO", u"UserCount", count + 1);
    CSettingsFiles::SetIniInt(file, u"LOGININFO", u"UserIndex", count);
    account.name = m_strName;
    account.password = m_strPassword;
    account.AutoSave = 1;
    account.AutoLogin = 0;
    account.LoginWithId = 0;
    account.index = count;
    WriteSavedAccount(account);
    g_GlobalData.LastAccount = account;
}

// OnPaint fills the whole client area, so erasing first would only add flicker.
BOOL CDialogWaitting::OnEraseBkgnd(CDC*) { return TRUE; }

void CDialogWaitting::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, g_SkinManager.DialogColor);
    BlitPicture(&dc, 0, 0, m_hBackground);
    CFont* old = dc.SelectObject(&g_SkinManager.NormalFont);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kTextColor);
    CRect text(client.left + 4, client.top, client.right, client.bottom - 22);
    dc.DrawText(m_nMode == kWebLogin ? CString(u"正在登陆，请稍等...") : CString(u"正在进入房间，请稍等..."), &text,
                DT_SINGLELINE | DT_CENTER | DT_BOTTOM);
    dc.SelectObject(old);
}

HBRUSH CDialogWaitting::OnCtlColor(CDC* dc, CWnd*, UINT)
{
    // The brush is rebuilt when the skin's dialog colour differs from the one it was made for.
    // m_crBrush starts as CLR_INVALID, which makes the first call create it.
    if (m_crBrush != g_SkinManager.DialogColor) {
        m_staticBrush.DeleteObject();
        m_staticBrush.CreateSolidBrush(g_SkinManager.DialogColor);
        m_crBrush = g_SkinManager.DialogColor;
    }
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(g_SkinManager.StaticTextColor);
    return static_cast<HBRUSH>(m_staticBrush.m_hObject);
}

void CDialogWaitting::OnDestroy()
{
    KillTimer(kTimer);
    m_staticBrush.DeleteObject();
    CDialog::OnDestroy();
}
