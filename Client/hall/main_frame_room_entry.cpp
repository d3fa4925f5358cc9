// Entering rooms: every way in (hall pages, web links, the command line,
// the hall's text reply, the automatic room after login) ends in EnterRoom,
// which makes the room window the kind needs, connects it, waits for the
// result and turns refusals into messages.
#include "main_frame_dlg.h"

#include "main_room_host.h"
#include "player_dlg.h"
#include "room_window_factory.h"

#include "badge_drawer.h"
#include "carrow.h"
#include "dialog_login.h"
#include "dialog_msg_box.h"
#include "dialog_notice_money.h"
#include "dialog_password.h"
#include "room_message_box.h"
#include "dialog_room_full.h"
#include "dialog_waitting.h"
#include "global_data.h"
#include "hall_messages.h"
#include "html_messages.h"
#include "language_table.h"
#include "room_entry_rules.h"
#include "room_gift_link.h"
#include "room_messages.h"
#include "stage_bar.h"
#include "text_utils.h"
#include "user_rights.h"
#include "web_command_text.h"

#include <cstdlib>
#include <ctime>
#include <mutex>
#include <utility>

namespace {

std::function<unsigned()>& RandomSource()
{
    static std::function<unsigned()> random;
    return random;
}

// The waiting box asks the room window through this.
class CWaitedRoomWindow : public IWaitedRoom {
public:
    CWaitedRoomWindow(CMainFrameDlg* main, CPlayerDlg* room) : m_main(main), m_room(room) {}
    int GetEnterResult(int* result) override { return m_room->GetEnterResult(result); }
    // The user gave up: the hall comes back without its room.
    void GiveUpEntry() override
    {
        m_main->RestoreWindow();
        m_main->HideRoomButton();
        m_room->CloseRoom();
        m_main->OnHideRoomWindow();
    }

private:
    CMainFrameDlg* m_main;
    CPlayerDlg* m_room;
};

std::vector<HallRoomRecord> HallRooms() { return CopyHallRooms(g_GlobalData); }

LONG OwnInvisible() { return CUserRights::IsInvisible(g_GlobalData.CurrentUser.roleWord); }

// The room window asks its yes/no questions with the skinned message box.
const bool kQuestionInstalled = [] {
    CPlayerDlg::SetQuestion([](CWnd* parent, const CString& text) { return ShowMessageBox(text, 0x4 | 0x20, parent) == 6; });
    SetRoomMessageBox(&ShowMessageBox);
    // The gift bars ask before a dear gift with the money notice.
    CRoomGiftLink::SetMoneyNotice([](CWnd* parent, const CString& lead, const CString& receiver, const CString& gift) {
        CDialogNoticeMoney notice(parent);
        notice.SetTexts(lead, receiver, gift);
        return notice.DoModal() == IDOK;
    });
    return true;
}();

} // namespace

void CMainFrameDlg::SetRoomRandomSource(std::function<unsigned()> random) { RandomSource() = std::move(random); }

void CMainFrameDlg::InstallRoomHost(bool install)
{
    InstallMainRoomHost(install ? this : nullptr);
    // The user lists animate the event logos of the main window's table.
    if (install)
        SetEventLogoSource([this](int n) { return m_eventTables.GetEventLogo(n); });
    else
        SetEventLogoSource(nullptr);
    InstallGameServices(install);
}

IUserInfoRoom* CMainFrameDlg::GetUserInfoRoom() const { return m_pRoomDlg; }

int CMainFrameDlg::CreateRoomWindow(LONG kind, LONG partner)
{
    InstallRoomHost(true);
    if (m_pRoomDlg && m_pRoomDlg->GetRoomKind() != kind)
        CloseRoomWindow();
    if (m_pRoomDlg) {
        m_pRoomDlg->KillCloseTimer();
        return 1;
    }
    CPlayerDlg* room = MakeRoomWindow(kind, g_GlobalData.ROOMMODE);
    if (!room)
        return 0;
    room->SetRoomKind(kind);
    room->SetPartnerId(partner);
    room->SetEmbedded(nullptr, 0);
    if (!room->CreateRoomWindow()) {
        delete room;
        return 0;
    }
    m_pRoomDlg = room;
    return 1;
}

void CMainFrameDlg::CloseRoomWindow()
{
    if (!m_pRoomDlg)
        return;
    CPlayerDlg* room = m_pRoomDlg;
    m_pRoomDlg = nullptr;
    room->DestroyWindow();
    delete room;
}

int CMainFrameDlg::EnterRoom(const RoomEntryRequest& request)
{
    if (m_pRoomFull) {
        m_pRoomFull->EndDialog(IDOK);
        m_pRoomFull = nullptr;
    }
    const bool existed = m_pRoomDlg != nullptr;
    if (request.roomId == 0) {
        ShowMessageBox(kRoomBusyText, 0x40, this);
        return 0;
    }
    if (!CreateRoomWindow(request.roomKind, request.partnerCode))
        return 0;
    CString streamUrl;
    if (IsPlayableStreamUrl(request.streamUrl))
        streamUrl = request.streamUrl;
    CString password;
    for (;;) {
        int connected = m_pRoomDlg->ConnectRoom(0, request.roomId, request.address, request.port, request.partnerCode,
                                                password, request.invisible);
        if (connected == 0) {
            CloseRoomWindow();
            return 0;
        }
        if (connected != 1)
            break;
        if (m_pEnterWaiting)
            return 0;
        CWaitedRoomWindow waited(this, m_pRoomDlg);
        CDialogWaitting waiting(this, CDialogWaitting::kRoomEntry);
        waiting.SetRoom(&waited);
        m_pEnterWaiting = &waiting;
        INT_PTR answer = waiting.DoModal();
        m_pEnterWaiting = nullptr;
        if (!m_pRoomDlg)
            return 0;
        if (answer != IDOK) {
            CloseRoomWindow();
            return 0;
        }
        int code = 0;
        int inRoom = m_pRoomDlg->GetEnterResult(&code);
        if (code == 0 && !inRoom) {
            CloseRoomWindow();
            return 0;
        }
        if (code == kEnterPasswordRequired) {
            CDialogPassword ask(this);
            ask.SetPromptText(nullptr);
            if (ask.DoModal() != IDOK) {
                CloseRoomWindow();
                return 0;
            }
            ask.GetPassword(password);
            continue;
        }
        if (code == kEnterRoomFull) {
            CloseRoomWindow();
            CDialogRoomFull full(this);
            full.SetTitleText(u"提示");
            m_pRoomFull = &full;
            full.DoModal();
            m_pRoomFull = nullptr;
            return 0;
        }
        if (const char16_t* refusal = RoomEntryRefusalText(code)) {
            CloseRoomWindow();
            ShowMessageBox(refusal, 0x40, this);
            return 0;
        }
        break;
    }
    if (!streamUrl.IsEmpty() && request.noStream == 0) {
        auto ticket = ParseStreamUrl(streamUrl);
        if (!ticket ||
            !m_pRoomDlg->ConfirmTicket(ticket->pid, ticket->type, ticket->tf, request.ticketText, 0))
            return 0;
    }
    m_pRoomDlg->ResetPanelHeight(!existed);
    if (request.roomKind == 10)
        ShowRoomGame(*m_pRoomDlg, request.gameId, request.gameName);
    if (m_pRoomDlg->GetSafeHwnd())
        m_pRoomDlg->SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    PostMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
    return 1;
}

void CMainFrameDlg::EnterRoomById(DWORD roomId)
{
    BYTE copy[CHallRoomList::kRoomInfoSize];
    g_GlobalData.GetRoomInfo(static_cast<LONG>(roomId), copy);
    const auto* room = reinterpret_cast<const HallRoomRecord*>(copy);
    if (room->status != 0) {
        RoomEntryRequest request;
        request.roomId = roomId;
        request.address = static_cast<DWORD>(room->status);
        request.port = static_cast<WORD>(room->tag114);
        request.roomKind = room->roomKind;
        request.invisible = CUserRights::IsInvisible(g_GlobalData.OwnRoomUser.roleWord);
        EnterRoom(request);
        return;
    }
    if (m_pCarrow)
        m_pCarrow->RequestText(roomId, g_GlobalData.GetNetworkArea(), 0);
}

void CMainFrameDlg::EnterRandomRoom()
{
    if (m_bRandomRoomDone)
        return;
    std::function<unsigned()> random = RandomSource();
    if (!random) {
        std::srand(static_cast<unsigned>(std::time(nullptr)));
        random = [] { return static_cast<unsigned>(std::rand()); };
    }
    LONG own = g_GlobalData.GetPartnerId();
    LONG second = g_GlobalData.PartnerSiteCount > 1 ? g_GlobalData.PartnerSites[1].id : own;
    auto request = ChooseRandomRoom(HallRooms(), own, second, m_connector.m_nLoginValue,
                                    g_GlobalData.GetNetworkArea(), random);
    if (!request)
        return;
    request->invisible = OwnInvisible();
    m_bRandomRoomDone = 1;
    EnterRoom(*request);
}

void CMainFrameDlg::EnterRoomAfterLogin()
{
    if (g_GlobalData.RoomToEnter != 0) {
        EnterRoomById(static_cast<DWORD>(g_GlobalData.RoomToEnter));
        return;
    }
    bool listed;
    {
        std::lock_guard<CCriticalSection> lock(g_GlobalData.GetRoomListLock());
        listed = !g_GlobalData.GetRoomList().empty();
    }
    // The list comes on the streams that the login opens.
    if (!listed)
        m_bRandomRoomPending = 1;
    else
        EnterRandomRoom();
}

// wParam 1: only the "roomid=" room (a login no window asked for).
LRESULT CMainFrameDlg::OnRoomAfterLogin(WPARAM onlyNamedRoom, LPARAM)
{
    if (!m_strRoomLinkAfterLogin.IsEmpty()) {
        FollowRoomLink(std::exchange(m_strRoomLinkAfterLogin, CString()));
        return 0;
    }
    if (onlyNamedRoom && g_GlobalData.RoomToEnter == 0)
        return 0;
    EnterRoomAfterLogin();
    return 0;
}

void CMainFrameDlg::OnRoomListArrived()
{
    if (!m_bRandomRoomPending)
        return;
    m_bRandomRoomPending = 0;
    EnterRandomRoom();
}

LRESULT CMainFrameDlg::OnRoomHeaderMenu(WPARAM, LPARAM)
{
    ShowRoomMenu();
    return 0;
}

// The room window's menu (293) at the cursor; its commands go to the room.
void CMainFrameDlg::ShowRoomMenu()
{
    if (!m_pRoomDlg || !m_pRoomDlg->GetSafeHwnd())
        return;
    POINT cursor{};
    GetCursorPos(&cursor);
    m_pRoomDlg->ShowRoomSettingsMenu(cursor.x, cursor.y);
}

LRESULT CMainFrameDlg::OnExternalEnterRoom(WPARAM roomId, LPARAM)
{
    RoomEntryRequest request;
    bool found = false;
    {
        std::lock_guard<CCriticalSection> lock(g_GlobalData.GetRoomListLock());
        if (const HallRoomRecord* room = g_GlobalData.FindRoom(static_cast<LONG>(roomId))) {
            found = true;
            request.roomId = static_cast<DWORD>(roomId);
            request.address = static_cast<DWORD>(room->status);
            request.port = RoomPortFor(*room, g_GlobalData.GetNetworkArea());
            request.roomKind = room->roomKind;
            request.partnerCode = room->partnerId;
        }
    }
    if (!found) {
        if (m_pCarrow)
            m_pCarrow->RequestText(roomId, g_GlobalData.GetNetworkArea(), 0);
        return 0;
    }
    request.invisible = OwnInvisible();
    EnterRoom(request);
    return 0;
}

LRESULT CMainFrameDlg::OnEnterRoomIdMsg(WPARAM roomId, LPARAM)
{
    if (roomId == 0)
        return 0;
    g_GlobalData.RoomToEnter = static_cast<int>(roomId);
    if (!IsLoginDialogOpen())
        EnterRoomById(static_cast<DWORD>(roomId));
    return 0;
}

LRESULT CMainFrameDlg::OnRoomWindowClosed(WPARAM, LPARAM)
{
    CloseRoomWindow();
    ShowWindow(SW_RESTORE);
    SetForegroundWindow();
    return 0;
}

// The hall answers a text query for a room it did not list with where the
// room is: the hall's own word, so its address is dialled. A query of the
// gift bar's (a kind of its own) is answered to the open room's gift bar.
LRESULT CMainFrameDlg::OnHallTextNotice(WPARAM kind, LPARAM text)
{
    std::unique_ptr<CString> owned(reinterpret_cast<CString*>(text));
    if (!owned)
        return 0;
    if (kind != 0) {
        constexpr int kBarTextLength = 63;
        CWndStageBar* bar = m_pRoomDlg && m_pRoomDlg->GetSafeHwnd() ? m_pRoomDlg->GetGiftBar() : nullptr;
        if (bar && bar->GetSafeHwnd()) {
            const CString shown = owned->Left(kBarTextLength);
            bar->SendMessage(WM_STAGE_BAR_TEXT, 0, reinterpret_cast<LPARAM>(shown.GetString()));
        }
        return 0;
    }
    EnterTextNoticeRoom(*owned, false);
    return 0;
}

LRESULT CMainFrameDlg::OnHallTextNotice2(WPARAM, LPARAM text)
{
    std::unique_ptr<CString> owned(reinterpret_cast<CString*>(text));
    if (owned)
        EnterTextNoticeRoom(*owned, true);
    return 0;
}

// The room a hall text names, of the second partner site for kind 6 or when asked.
void CMainFrameDlg::EnterTextNoticeRoom(const CString& text, bool secondPartner)
{
    RoomLinkValues room = ParseRoomLink(text);
    OnHideRoomWindow();
    if (m_pRoomDlg && m_pRoomDlg->GetSafeHwnd())
        m_pRoomDlg->ShowWindow(SW_HIDE);
    RoomEntryRequest request;
    request.roomId = room.roomId;
    request.address = room.address;
    request.port = room.port;
    request.roomKind = room.roomKind;
    request.partnerCode =
        (secondPartner || room.roomKind == 6) && g_GlobalData.PartnerSiteCount > 1 ? g_GlobalData.PartnerSites[1].id : 0;
    request.invisible = OwnInvisible();
    EnterRoom(request);
}

// Sent while Carrow's thread holds the text.
LRESULT CMainFrameDlg::OnProgramUrl(WPARAM wParam, LPARAM record)
{
    if (m_pRoomDlg && m_pRoomDlg->GetSafeHwnd())
        return m_pRoomDlg->SendMessage(WM_PROGRAM_URL, wParam, record);
    return 0;
}

// Sent while Carrow's thread waits: the record lives on its side. The room
// connection acts only when the record names its room.
LRESULT CMainFrameDlg::OnRoomSessionUpdate(WPARAM, LPARAM lParam)
{
    const auto* record = reinterpret_cast<const RoomServerRecord*>(lParam);
    if (record && m_pRoomDlg && m_pRoomDlg->GetSafeHwnd())
        m_pRoomDlg->GetConnection().ChangeServer(record->roomId, record->address, record->port);
    return 0;
}

// Other windows (the kick box) make the room the shown one, so that the
// close that follows closes the room.
LRESULT CMainFrameDlg::OnShowRoomTab(WPARAM, LPARAM)
{
    ShowRoomTab();
    return 0;
}

void CMainFrameDlg::ShowRoomTab()
{
    if (m_bRoomShown)
        return;
    m_bRoomShown = true;
    ShowRoomWindow(SW_SHOW);
    SetCloseTipText(u"关闭房间返回大厅");
}

void CMainFrameDlg::OnHideRoomWindow()
{
    if (m_userInfo.GetSafeHwnd())
        m_userInfo.RefreshBalances();
    if (!m_bRoomShown)
        return;
    m_bRoomShown = false;
    ShowRoomWindow(SW_HIDE);
    SetCloseTipText(g_LanguageTable.GetString(u"STRINGS", u"IDS_BUTTON_CLOSE"));
}

void CMainFrameDlg::RestoreWindow()
{
    if (m_userInfo.GetSafeHwnd())
        m_userInfo.RefreshBalances();
    if (!IsWindowVisible())
        ShowWindow(SW_SHOW);
    if (IsIconic())
        ShowWindow(SW_RESTORE);
}

void CMainFrameDlg::HideRoomButton()
{
    if (m_roomTab.GetSafeHwnd())
        m_roomTab.ShowWindow(SW_HIDE);
}

void CMainFrameDlg::ShowRoomWindow(int show)
{
    if (!m_pRoomDlg || !m_pRoomDlg->GetSafeHwnd())
        return;
    m_pRoomDlg->ShowChatFloatWnd(show);
    m_pRoomDlg->ShowPrivateMicPopups(show);
    m_pRoomDlg->ShowWindow(show);
    m_pRoomDlg->BringChatPopupToTop();
    if (show != SW_HIDE)
        m_cardGames.BringToTop(); // the game dialog stays over the room window it came from
}

// The room window had something new: a visible room tab not pressed lights up.
LRESULT CMainFrameDlg::OnRoomActivity(WPARAM, LPARAM)
{
    if (m_pRoomDlg && m_roomTab.GetSafeHwnd() && m_roomTab.IsWindowVisible() && m_roomTab.GetState() != 1)
        m_roomTab.SetState(1);
    return 0;
}

bool CMainFrameDlg::IsLoginDialogOpen() const
{
    if (m_pLoginDlg && m_pLoginDlg->GetSafeHwnd())
        return true;
    CDialogLogin* current = CDialogLogin::GetCurrent();
    return current && current->GetSafeHwnd();
}

void CMainFrameDlg::RunRoomLink(const CString& text)
{
    // A link that comes while the user logs in is followed once logged in,
    // not at once as a guest.
    if (IsLoginDialogOpen() && ParseRoomLink(text).roomId != 0)
        m_strRoomLinkAfterLogin = text;
    else
        FollowRoomLink(text);
}

void CMainFrameDlg::FollowRoomLink(const CString& text)
{
    m_lastRoomLink = ParseRoomLink(text);
    const RoomLinkValues& link = m_lastRoomLink;
    const int area = g_GlobalData.GetNetworkArea();
    RoomEntryRequest request;
    request.roomId = link.roomId;
    request.address = link.AddressFor(area);
    request.port = link.PortFor(area);
    request.roomKind = link.roomKind;
    request.invisible = link.invisible;
    request.gameName = link.gameName.IsEmpty() ? nullptr : link.gameName.GetString();
    request.gameId = link.gameId;
    request.partnerCode = link.partnerCode;
    // A page or another program may name any address: a room the hall did
    // not list is dialled only at a room server the hall announced, and
    // otherwise asked of the hall.
    if (link.roomId != 0) {
        std::vector<HallRoomRecord> rooms = HallRooms();
        bool listed = false;
        for (const HallRoomRecord& room : rooms)
            listed = listed || static_cast<DWORD>(room.roomId) == link.roomId;
        if (!listed && !IsAnnouncedRoomServer(rooms, request.address)) {
            EnterRoomById(link.roomId);
            return;
        }
    }
    EnterRoom(request);
}
