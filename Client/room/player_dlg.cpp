/*
 * Holds the window of one room together with its connection. ConnectRoom finds the server in the
 * hall's room list and starts the entry; the answer comes back as a window message and ends in
 * OnEnterRoomResult, which marks the room as entered or tries again. Closing hides the window,
 * leaves the room and starts a timer, after which the main window is told. The link must be open
 * before the connection is created on it, and both are shut down in OnDestroy and again in the
 * destructor.
 */
#include "player_dlg.h"

#include "client_app.h"
#include "global_data.h"
#include "room_messages.h"
#include "skin_manager.h"

#include <mutex>

IMPLEMENT_DYNAMIC(CPlayerDlg, CDialogBase)

const DialogResource CPlayerDlg::kTemplate({IDD_PLAYER, 1000, 700, WS_POPUP | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, u"房间",
                                            {{WC_STATIC, IDC_PLAYER_ROOM_TEXT, u"", 20, 60, 960, 40}}});

namespace {

CPlayerDlg::Question& QuestionHook()
{
    static CPlayerDlg::Question ask;
    return ask;
}

// Null when the application or its main frame does not exist, so callers must test the result.
CWnd* MainWindow()
{
    CClientApp* app = GetClientApp();
    IClientMainFrame* frame = app ? app->GetMainFrame() : nullptr;
    return frame ? frame->FrameWindow() : nullptr;
}

} // namespace

void CPlayerDlg::SetQuestion(Question ask) { QuestionHook() = std::move(ask); }

BEGIN_MESSAGE_MAP(CPlayerDlg, CDialogBase)
    ON_WM_TIMER()
    ON_WM_SYSCOMMAND()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_ROOM_CONNECT_STATE, OnEnterResultMsg)
END_MESSAGE_MAP()

CPlayerDlg::CPlayerDlg() : CDialogBase(kTemplate, nullptr)
{
    SetMainFrameStyle(TRUE);
    SetResizableStyle(TRUE);
    SetMinTrackSize(800, 560);
}

CPlayerDlg::~CPlayerDlg()
{
    // Covers a dialog whose window was never made. After a normal OnDestroy this is a second call,
    // so Close and Release must bear repeating.
    m_link.Close();
    m_connection.Release(1);
}

BOOL CPlayerDlg::CreateRoomWindow() { return Create(IDD_PLAYER, nullptr); }

void CPlayerDlg::DoDataExchange(CDataExchange* dx)
{
    CDialogBase::DoDataExchange(dx);
    DDX_Control(dx, IDC_PLAYER_ROOM_TEXT, m_roomText);
}

BOOL CPlayerDlg::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    // The link is tied to this window's handle first, as the connection is then created on the
    // link.
    m_link.Open(GetSafeHwnd());
    m_connection.Create(&m_link);
    m_roomText.SetBkColor(g_SkinManager.PanelColor);
    m_roomText.SetTextColor(g_SkinManager.ItemTextColor);
    m_roomText.SetTextFont(&g_SkinManager.BoldFont);
    m_roomText.SetTextAlign(DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    ShowRoomText();
    return TRUE;
}

void CPlayerDlg::OnFrameResized()
{
    // A resize can come before the label is bound to its control.
    if (!m_roomText.GetSafeHwnd())
        return;
    CRect body = BodyRect();
    m_roomText.MoveWindow(body.left + 12, body.top + 8, body.Width() - 24, kHeaderHeight - 16);
}

// The body inside the skinned frame: a header band that names the room,
// the rest in the dialog colour until the room's panes fill it.
void CPlayerDlg::OnPaintBackground(CDC* dc)
{
    CRect body = BodyRect();
    // The order matters: the header is painted over the body colour, and the line over the
    // header's last pixel row.
    dc->FillSolidRect(&body, g_SkinManager.DialogColor);
    CRect header(body.left, body.top, body.right, body.top + kHeaderHeight);
    dc->FillSolidRect(&header, g_SkinManager.PanelColor);
    dc->FillSolidRect(header.left, header.bottom - 1, header.Width(), 1, g_SkinManager.LineColor);
}

// Client area without the drawn frame. With borders of 4 and a title bar of 30, a client of 1000 x
// 700 gives (4, 30, 996, 696).
CRect CPlayerDlg::BodyRect()
{
    CRect client;
    GetClientRect(&client);
    return CRect(GetLeftBorder(), GetTitleBarHeight(), client.right - GetRightBorder(), client.bottom - GetBottomBorder());
}

int CPlayerDlg::ConnectRoom(LONG, DWORD roomId, DWORD address, LONG port, LONG partner, const CString& password,
                            LONG invisible)
{
    // Returns 2 when already connected to this room, 1 when an entry was started and 0 when it
    // could not be. Room id 0 never counts as the current room.
    if (roomId != 0 && static_cast<DWORD>(m_connection.GetRoomId()) == roomId)
        return 2;
    int area = g_GlobalData.GetNetworkArea();
    CString name;
    {
        // The record belongs to the shared list, so what is needed is copied out under the lock,
        // and the entry itself starts after it is released.
        std::lock_guard<CCriticalSection> lock(g_GlobalData.GetRoomListLock());
        const HallRoomRecord* room = g_GlobalData.FindRoom(static_cast<LONG>(roomId));
        m_bFoundInList = room != nullptr;
        if (room) {
            // A listed room overrides the caller's address and port. Outside area 2 the port is
            // the low 16 bits of tag114: 0x00011F90 gives 0x1F90, or 8080.
            address = static_cast<DWORD>(room->status);
            port = area == 2 ? room->areaTwoPort : static_cast<WORD>(room->tag114);
            name = room->name;
        }
    }
    // A room that is not listed can still be entered when the caller supplies an address.
    if (!m_bFoundInList && address == 0)
        return 0;
    if (port == 0)
        port = kDefaultRoomPort;
    // Invisible entries are a manager's; the room's panes carry them later.
    (void)invisible;
    m_nPartnerId = partner;
    m_nEnteringRoom = static_cast<LONG>(roomId);
    m_nLastEnterResult = 0;
    if (!m_connection.EnterRoom(address, static_cast<LONG>(roomId), port, partner, password)) {
        m_bFoundInList = 0;
        return 0;
    }
    m_strRoomName = name.IsEmpty() ? CString(u"房间") : name;
    ShowRoomText();
    return 1;
}

// A stored 0 can mean success or no answer yet, as ConnectRoom resets it; the return value tells
// the two apart.
int CPlayerDlg::GetEnterResult(int* result)
{
    if (result)
        *result = m_nLastEnterResult;
    return m_connection.IsInRoom();
}

void CPlayerDlg::GiveUpEntry() { m_connection.LeaveRoom(); }

int CPlayerDlg::ConfirmTicket(LONG programId, LONG, LONG tf, const char16_t*, LONG)
{
    // A nonzero tf needs a yes from the hook, so with no hook set the answer is no. The program id
    // is kept only after consent.
    if (tf != 0 && !(QuestionHook() && QuestionHook()(this, u"该节目需要向管理员赠送一张电影票，您同意赠送么？")))
        return 0;
    m_nProgramId = programId;
    return 1;
}

void CPlayerDlg::CloseRoom()
{
    m_connection.LeaveRoom();
    m_connection.SetInRoom(0);
    SetTimer(kCloseTimer, kCloseTimerMs, nullptr);
    m_bCloseTimer = 1;
}

void CPlayerDlg::KillCloseTimer()
{
    if (m_bCloseTimer && GetSafeHwnd())
        KillTimer(kCloseTimer);
    m_bCloseTimer = 0;
}

void CPlayerDlg::OnTimer(UINT_PTR id)
{
    if (id != kCloseTimer) {
        CDialogBase::OnTimer(id);
        return;
    }
    // Makes the repeating window timer fire just once. The message is posted, not sent, so this
    // handler finishes before the main window acts on it.
    KillCloseTimer();
    if (CWnd* main = MainWindow())
        main->PostMessage(WM_ROOM_WINDOW_CLOSED, 0, 0);
}

void CPlayerDlg::Reconnect()
{
    // Read before the reset, so that re-entry does not depend on what the reset leaves behind.
    DWORD address = m_connection.GetServerAddress();
    LONG port = m_connection.GetServerPort();
    LONG roomId = m_nEnteringRoom;
    ResetRoom(0);
    ShowRoomText();
    if (address && roomId)
        m_connection.ReEnterRoom(address, roomId, port);
}

void CPlayerDlg::ResetRoom(int)
{
    m_connection.SetInRoom(0);
}

void CPlayerDlg::SetHeaderNetState(LONG roundTrip, int networkArea)
{
    m_nRoundTrip = roundTrip;
    m_nNetworkArea = networkArea;
}

void CPlayerDlg::SetRoomTitle(const CString& name, LONG roomId)
{
    // Drops a title meant for another room; an id of 0 applies to the current one.
    if (roomId != 0 && roomId != m_nEnteringRoom)
        return;
    m_strRoomName = name;
    ShowRoomText();
}

// Before any room is set the title bar falls back to a general word while the label stays empty.
// Without a window only the title text is stored.
void CPlayerDlg::ShowRoomText()
{
    CString text;
    if (m_nEnteringRoom != 0)
        text.Format(u"%s（房间号：%d）", m_strRoomName.GetString(), m_nEnteringRoom);
    SetTitleText(text.IsEmpty() ? u"房间" : text.GetString());
    if (GetSafeHwnd()) {
        SetWindowText(text);
        if (m_roomText.GetSafeHwnd())
            m_roomText.SetText(text);
        Invalidate();
    }
}

LRESULT CPlayerDlg::OnEnterResultMsg(WPARAM code, LPARAM roomId)
{
    // The code is cut to 32 bits before it is made signed, so 0xFFFFFFFF arrives as -1 in a 64-bit
    // build too.
    OnEnterRoomResult(static_cast<LONG>(static_cast<DWORD>(code)), static_cast<LONG>(roomId));
    return 0;
}

void CPlayerDlg::OnEnterRoomResult(LONG code, LONG roomId)
{
    m_nLastEnterResult = code;
    if (code == 0) {
        m_connection.SetInRoom(1);
    } else if (code == 4099) {
        // Code 4099 enters again at the same server, with the room id from the message. Other
        // nonzero codes are only recorded for GetEnterResult.
        ResetRoom(1);
        m_connection.ReEnterRoom(m_connection.GetServerAddress(), roomId, m_connection.GetServerPort());
    }
}

void CPlayerDlg::OnSysCommand(UINT id, LPARAM lParam)
{
    // The close box leaves the room; the main window then deletes the window.
    if ((id & 0xFFF0) == SC_CLOSE) {
        // Hidden at once, because the window itself lives on until the close timer has fired.
        ShowWindow(SW_HIDE);
        CloseRoom();
        return;
    }
    CDialogBase::OnSysCommand(id, lParam);
}

void CPlayerDlg::OnDestroy()
{
    // The timer goes first, while the window handle that KillTimer needs still exists; the room is
    // left before the link closes.
    KillCloseTimer();
    m_connection.LeaveRoom();
    m_link.Close();
    m_connection.Release(1);
    CDialogBase::OnDestroy();
}
