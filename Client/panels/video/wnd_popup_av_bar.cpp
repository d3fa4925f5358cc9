/*
 * Gives a user's video a floating window of its own, with an engine made by the room's AV module.
 * OnCreate makes the engine, ConnectPrivate logs it in to the channel of a seat, and OnDestroy
 * stops and releases it. Code that uses m_pEngine must allow for null, since the module or its
 * export may be absent. m_nKind decides what the close button does and enters the rule for forcing
 * a user off the mic; m_bConnected records a Start that no Stop has followed yet.
 */
#include "wnd_popup_av_bar.h"

#include "av_login_text.h"
#include "av_server_failover.h"
#include "dc_scopes.h"
#include "global_data.h"
#include "paths.h"
#include "room_window_messages.h"
#include "skin_manager.h"
#include "textconv.h"
#include "user_rights.h"
#include "winuser.h"

IMPLEMENT_DYNAMIC(CWndPopupAVBar, CWndHostAVBar)

BEGIN_MESSAGE_MAP(CWndPopupAVBar, CWndHostAVBar)
    ON_WM_DESTROY()
    ON_WM_LBUTTONDOWN()
    ON_MESSAGE(WM_LINK_CLICKED, OnNameDrag)
    ON_MESSAGE(WM_AV_USER_ACTION, OnVideoDrag)
END_MESSAGE_MAP()

namespace {

constexpr int kMaxNameWidth = 180;

} // namespace

CWndPopupAVBar::CWndPopupAVBar(int kind) : m_nKind(kind) { m_bHasDelayIndicator = 0; }

CWndPopupAVBar::~CWndPopupAVBar() = default;

// Seat and flag picture are set first because CreateEx runs OnCreate before it returns. The
// picture is loaded once and kept for later calls.
BOOL CWndPopupAVBar::Create(CWnd* parent, int seat)
{
    m_nSeat = seat;
    if (!m_hFlag)
        m_hFlag = g_SkinManager.LoadBitmap(GetAppPath() + u"Skins\\CorvixClient\\Main\\room_user_flag.bmp", kNoTint);
    // A window of its own beside the room, owned by it: CreateEx, since
    // Create makes children.
    return CWnd::CreateEx(0, nullptr, u"", WS_POPUP, CRect(0, 0, kWidth, kHeight), parent, 0);
}

int CWndPopupAVBar::OnCreate(LPCREATESTRUCT cs)
{
    if (CWndHostAVBar::OnCreate(cs) == -1)
        return -1;
    if (m_hLogo)
        DeleteObject(m_hLogo);
    m_hLogo = g_SkinManager.LoadBitmap(GetAppPath() + u"Sorvane\\ChatBmp\\prichatlogo.bmp", kNoTint);
    if (m_tip.Create(this)) {
        m_tip.SetDelayTime(3, 150);
        m_tip.SetDelayTime(2, 80);
        m_tip.SetMargin(CRect(0, 0, 0, 0));
        m_tip.SetItemSize(16, 16);
        m_tip.SetTipBkColor(0xFDEEE0);
        m_tip.AddTool(this, -1);
    }
    // An engine that is already set is kept; a new one is made only when the bar has none.
    if (!m_pEngine && m_pOwner && m_pOwner->GetAVModule())
        if (auto create = reinterpret_cast<CreateSorvaneObjectFn>(
                GetProcAddress(m_pOwner->GetAVModule(), "CreateSorvaneObject")))
            m_pEngine = create(this);
    return 0;
}

// The floating window moves with the mouse from its body, name and video.
void CWndPopupAVBar::StartDrag() { SendMessage(WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0); }

// The message sent by StartDrag runs the system's move loop and returns when the drag is over, so
// Default comes after the move.
void CWndPopupAVBar::OnLButtonDown(UINT, CPoint)
{
    StartDrag();
    Default();
}

// Selects the user as chat target before the drag, which would otherwise hold the selection back
// until the mouse is released. A bar without a name neither selects nor moves.
LRESULT CWndPopupAVBar::OnNameDrag(WPARAM, LPARAM)
{
    if (m_strUserName.IsEmpty())
        return 0;
    if (m_pOwner)
        m_pOwner->SelectChatTarget(m_strUserName, static_cast<LONG>(m_dwUserId), 1, 1);
    StartDrag();
    return 0;
}

// Selects only when the message is about the user this bar shows, but starts the drag in either
// case.
LRESULT CWndPopupAVBar::OnVideoDrag(WPARAM user, LPARAM)
{
    if (m_pOwner && user == m_dwUserId && !m_strUserName.IsEmpty()) {
        m_pOwner->SelectChatTarget(m_strUserName, static_cast<LONG>(m_dwUserId), 1, 1);
        m_pOwner->SelectUserRow(static_cast<LONG>(m_dwUserId));
    }
    StartDrag();
    return 1;
}

// Ends a running session first, then sets server, login, configuration and mode before Start. Port
// 0 is replaced by kFallbackAVPort. m_bConnected says that Start was called, not that the server
// answered; OnDestroy goes by it to call Stop.
void CWndPopupAVBar::ConnectPrivate(LONG roomId, DWORD address, LONG port, int seat)
{
    if (!m_pEngine)
        return;
    if (m_bConnected) {
        m_bConnected = 0;
        m_pEngine->Stop();
    }
    if (port == 0)
        port = kFallbackAVPort;
    m_pEngine->SetServer(CString(AnsiToWide(DottedAddress(address))), static_cast<int>(port));
    m_pEngine->Login(static_cast<uint32_t>(PrivateChannel(roomId, seat)),
                     static_cast<uint32_t>(g_GlobalData.CurrentUser.userId), GetAVLoginText());
    m_pEngine->LoadConfig(GetAppPath() + u"Sorvane\\AVModule.xml");
    m_pEngine->SetMode(0);
    m_pEngine->Start();
    m_bConnected = 1;
}

void CWndPopupAVBar::SetAudioParams(BYTE kind, LONG rate, BYTE channels, LONG bits, LONG bitrate)
{
    if (!m_pEngine)
        return;
    // Kind 0 ignores the other arguments and uses the fixed values below.
    if (kind != 0)
        m_pEngine->SetAudioParams(kind, rate, channels, bits, bitrate, 1, 0);
    else
        m_pEngine->SetAudioParams(0, 16000, 2, 16, 32000, 1, 0);
}

void CWndPopupAVBar::SetServer(const CString& address, LONG port)
{
    if (m_pEngine)
        m_pEngine->SetServer(address, static_cast<int>(port));
}

void CWndPopupAVBar::ApplyThemeColor()
{
    m_nameLabel.SetTextColor(g_SkinManager.ItemTextColor);
    m_funcButton.SetBitmap(g_SkinManager.LoadBitmap(GetAppPath() + u"Skins\\CorvixClient\\Main\\mini_func_btn.bmp",
                                                    kSkinKey),
                           kSkinKey, 4);
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void CWndPopupAVBar::GetVideoRect(RECT* out)
{
    CRect rc;
    GetClientRect(&rc);
    *out = CRect(rc.left + 3, rc.top + 3, rc.right - 3, rc.bottom - 22);
}

void CWndPopupAVBar::RecalcLayout()
{
    if (!GetSafeHwnd())
        return;
    CRect video;
    GetVideoRect(&video);
    MoveVideoWindow(video);
    CRect rc;
    GetClientRect(&rc);
    if (m_nameLabel.GetSafeHwnd()) {
        CRect label;
        m_nameLabel.GetWindowRect(&label);
        // At a client width of 200 the centre is 108, so a 60-pixel label starts at 78; (23 - 18)
        // / 2 puts it 2 pixels below the top of the strip.
        m_nameLabel.MoveWindow((rc.right + 16) / 2 - label.Width() / 2, rc.bottom - 23 + (23 - 18) / 2,
                               label.Width(), 18);
    }
    if (m_funcButton.GetSafeHwnd()) {
        CRect button;
        m_funcButton.GetWindowRect(&button);
        m_funcButton.MoveWindow(rc.right - 5 - button.Width(), rc.bottom - 23 + (23 - button.Height()) / 2,
                                button.Width(), button.Height());
    }
}

// Drops one character at a time from the end and measures again with the dots added, until the
// result fits kMaxNameWidth. The dots go on the bare text, not on shown, so they do not pile up:
// "abcdef" becomes "abcde...", then "abcd...". Without a label window there is nothing to measure
// with and the name comes back whole, so create the label first.
CString CWndPopupAVBar::FitName(const CString& name)
{
    if (!m_nameLabel.GetSafeHwnd())
        return name;
    CClientDC dc(&m_nameLabel);
    CDCSaver saved(&dc);
    dc.SelectObject(&g_SkinManager.NormalFont);
    auto width = [&](const CString& text) {
        CRect r(0, 0, 0, 0);
        dc.DrawText(text, &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
        return r.Width();
    };
    std::u16string text = name.str();
    CString shown = name;
    while (!text.empty() && width(shown) > kMaxNameWidth) {
        text.pop_back();
        shown = CString(text) + u"...";
    }
    return shown;
}

// Answers no for a user the room can no longer find, as the rule needs that user's role word
// beside the viewer's own.
BOOL CWndPopupAVBar::CanForceOffMic(DWORD userId)
{
    if (!m_pOwner)
        return FALSE;
    const RoomUserRecord* user = m_pOwner->FindUser(static_cast<LONG>(userId));
    if (!user)
        return FALSE;
    return PopupBarMayForceOffMic(m_nKind, g_GlobalData.OwnRoomUser.roleWord, user->roleWord);
}

AVBarMenu CWndPopupAVBar::BuildMenu()
{
    AVBarMenuContext context;
    context.userIsViewer = g_GlobalData.IsCurrentUserId(m_dwUserId) != 0;
    context.mayForceOffMic = !context.userIsViewer && CanForceOffMic(m_dwUserId);
    context.viewerOffersPrivateChat =
        PopupMenuOffersPrivateChat(g_GlobalData.OwnRoomUser.roleWord, static_cast<DWORD>(g_GlobalData.OwnRoomUser.eventWordB));
    return BuildPopupBarMenu(context);
}

// The command checks the roles its menu item is offered for: it can arrive
// without the menu.
bool CWndPopupAVBar::MayChatPrivately(DWORD viewerRole) const
{
    return PopupMenuOffersPrivateChat(viewerRole, static_cast<DWORD>(g_GlobalData.OwnRoomUser.eventWordB));
}

// Closing another user's video goes through the room: kind 0 sends it the user id, kind 1 the
// user's record. For the viewer's own video both kinds give up the mic and close the window. Kind
// 1 just closes when the user is no longer found, as does a bar without an owner or of another
// kind.
void CWndPopupAVBar::OnCloseButton()
{
    const bool self = g_GlobalData.IsCurrentUserId(m_dwUserId) != 0;
    if (m_pOwner && m_nKind == 0) {
        if (self) {
            OnCommandId(AVBarMenuId::MicDown);
            Close();
        } else {
            m_pOwner->RoomWindow()->SendMessage(WM_MIC_STATE_CHANGED, 2, static_cast<LPARAM>(m_dwUserId));
        }
        return;
    }
    if (m_pOwner && m_nKind == 1) {
        if (self) {
            OnCommandId(AVBarMenuId::MicDown);
            Close();
        } else if (const RoomUserRecord* user = m_pOwner->FindUser(static_cast<LONG>(m_dwUserId))) {
            // SendMessage returns after the room has handled the message, so the record pointer
            // need only last for this call.
            m_pOwner->RoomWindow()->SendMessage(WM_AV_PANEL_COMMAND, 1, reinterpret_cast<LPARAM>(user));
        } else {
            Close();
        }
        return;
    }
    Close();
}

void CWndPopupAVBar::OnVideoWindowTaken(CWnd* video) { m_tip.AddTool(video, -1); }

BOOL CWndPopupAVBar::PreTranslateMessage(MSG* msg)
{
    if (m_tip.GetSafeHwnd())
        m_tip.RelayEvent(msg);
    return CWndHostAVBar::PreTranslateMessage(msg);
}

// Posted rather than sent, so that the calling handler finishes before the window begins to close.
void CWndPopupAVBar::Close() { PostMessage(WM_SYSCOMMAND, SC_CLOSE, 0); }

// The popup's own engine goes with its window, through the module it came from.
void CWndPopupAVBar::OnDestroy()
{
    // The stream stops before the session does. Clearing user and mode tells the host bar's
    // OnDestroy, called further down, that nothing is on show any more.
    if (m_pEngine && m_dwUserId) {
        if (m_nMode == 1)
            m_pEngine->StopLocalVideo();
        else
            m_pEngine->StopUserVideo(m_dwUserId);
        m_dwUserId = 0;
        m_nMode = 0;
    }
    if (m_pEngine && m_bConnected) {
        m_bConnected = 0;
        m_pEngine->Stop();
    }
    if (m_tip.GetSafeHwnd())
        m_tip.DestroyWindow();
    CWndHostAVBar::OnDestroy();
    // Comes last, when the handlers above are done with the engine. The module that created the
    // object has to release it, so the owner must still exist at this point.
    if (m_pEngine && m_pOwner && m_pOwner->GetAVModule())
        if (auto release = reinterpret_cast<ReleaseSorvaneObjectFn>(
                GetProcAddress(m_pOwner->GetAVModule(), "ReleaseSorvaneObject"))) {
            release(m_pEngine);
            m_pEngine = nullptr;
        }
    m_bConnected = 0;
}
