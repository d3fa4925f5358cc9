// Entering rooms: every way in (hall pages, web links, the command line,
// the hall's text reply, the automatic room after login) ends in EnterRoom,
// which makes the room window the kind needs, connects it, waits for the
// result and turns refusals into messages.
#include "main_frame_dlg.h"

#include "big_screen_dlg.h"
#include "carrow.h"
#include "dialog_black_list.h"
#include "dialog_game.h"
#include "dialog_login.h"
#include "dialog_mgr_modify.h"
#include "dialog_msg_box.h"
#include "dialog_notice_money.h"
#include "dialog_password.h"
#include "room_message_box.h"
#include "dialog_room_full.h"
#include "dialog_set_manager.h"
#include "dialog_settings.h"
#include "dialog_waitting.h"
#include "global_data.h"
#include "hall_messages.h"
#include "hall_page_links.h"
#include "html_messages.h"
#include "language_table.h"
#include "main_frame_events.h"
#include "room_entry_rules.h"
#include "room_gift_link.h"
#include "room_host.h"
#include "room_messages.h"
#include "game_screen_dlg.h"
#include "stage_bar.h"
#include "badge_drawer.h"
#include "std_room_dlg.h"
#include "text_utils.h"
#include "top_screen_dlg.h"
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

// What the room window asks of the main window. A move to another room is
// posted: the room window asking may be the one the entry replaces.
class CMainFrameRoomHost : public IRoomHost {
public:
    CMainFrameDlg* main = nullptr;
    CMainFrameEvents events;

    const IUserEventLookup* UserEvents() override { return main ? &events : nullptr; }
    CWnd* MainWindow() override { return main; }
    const IChatEvents* ChatEvents() override { return main ? &events : nullptr; }
    void ShowRecentRooms() override
    {
        if (main && main->m_leftView.GetSafeHwnd())
            main->m_leftView.UpdateRecentPage();
    }
    void ShowFavouriteRooms() override
    {
        if (main && main->m_leftView.GetSafeHwnd())
            main->m_leftView.UpdateFavouritesPage();
    }
    void OpenSettingsDialog(int page, CWnd* parent) override
    {
        CDialogSettings settings(page, parent);
        settings.DoModal();
    }
    DWORD GetLinkServerIp(LONG roomId, DWORD addressTried) override
    {
        return main ? main->GetLinkServerIp(static_cast<DWORD>(roomId), addressTried) : 0;
    }
    bool QueryRoomServer(LONG roomId, DWORD addressTried) override
    {
        CCarrow* hall = main ? main->GetHallClient() : nullptr;
        if (!hall)
            return false;
        hall->QueryRoomServer(static_cast<WPARAM>(roomId), static_cast<LPARAM>(addressTried));
        return true;
    }
    // The room window hides; the entry runs after the transfer message, on
    // the address the hall record gave.
    void MoveToRoom(LONG roomId, DWORD address, LONG port, LONG, LONG invisible) override
    {
        if (!main || !main->GetSafeHwnd())
            return;
        HideRoomWindow();
        RoomEntryRequest request;
        request.roomId = static_cast<DWORD>(roomId);
        request.address = address;
        request.port = port;
        request.invisible = invisible;
        {
            std::lock_guard<CCriticalSection> lock(g_GlobalData.GetRoomListLock());
            if (const HallRoomRecord* room = g_GlobalData.FindRoom(roomId)) {
                request.roomKind = room->roomKind;
                request.partnerCode = room->partnerId;
            }
        }
        const HWND window = main->GetSafeHwnd();
        CMainFrameDlg* frame = main;
        PostUiTask([window, frame, request] {
            if (::IsWindow(window))
                frame->EnterRoom(request);
        });
    }
    void RequestRoomText(LONG roomId) override
    {
        if (CCarrow* hall = main ? main->GetHallClient() : nullptr)
            hall->RequestText(static_cast<DWORD>(roomId), g_GlobalData.GetNetworkArea(), 0);
    }
    void SetRelayTarget(IRoomRelayTarget* room, bool open) override
    {
        if (main)
            main->SetRoomRelayTarget(room, open);
    }
    void LoginAccountAgain() override
    {
        if (main)
            main->LoginById(g_GlobalData.CurrentUser.userId, g_GlobalData.LastAccount.password, nullptr);
    }
    void ShowLoginDialog() override
    {
        if (!main)
            return;
        if (CDialogLogin* open = main->GetLoginDialog(); open && open->GetSafeHwnd())
            open->ShowWindow(SW_SHOW);
        else
            main->ShowLoginDialog();
    }
    void NotifyRoomActivity() override
    {
        if (main && main->GetSafeHwnd())
            main->SendMessage(WM_USER + 524, 0, 0); // the room button lights up
    }
    void RunManagerDialog(CWnd* room, LONG roomId, LONG userId, const CString& title) override
    {
        CDialogSetManager dialog(room, roomId, userId);
        dialog.SetTitleText(title);
        dialog.DoModal();
    }
    void RunBlackListDialog(CWnd* room, LONG roomId, LONG userId) override
    {
        CDialogBlackList dialog(room, roomId, userId);
        dialog.DoModal();
    }
    void RunRoomNameDialog(CWnd* room, LONG roomId, const CString& title) override
    {
        struct FixedRoom : IRoomIdSource {
            LONG id;
            LONG GetCurrentRoomId() override { return id; }
        } source;
        source.id = roomId;
        CDialogMgrModify dialog(room, &source);
        dialog.SetTitleText(title);
        dialog.DoModal();
    }
    void InviteToCardGame() override
    {
        if (!main)
            return;
        if (!main->GetGameDialog()) {
            GameInfo game = g_GlobalData.CardGames[0];
            const CString url = InviterUrl(CString(game.url), -1);
            const size_t length = std::min<size_t>(static_cast<size_t>(url.GetLength()), std::size(game.url) - 1);
            std::copy_n(url.GetString(), length, game.url);
            game.url[length] = 0;
            main->OpenGameDialog(game);
        }
        if (CDialogGame* dialog = main->GetGameDialog(); dialog && dialog->GetSafeHwnd())
            dialog->InvokeInvite(-1);
    }

private:
    void HideRoomWindow()
    {
        if (CPlayerDlg* room = main->GetRoomWindow(); room && room->GetSafeHwnd())
            room->ShowWindow(SW_HIDE);
    }
};

CMainFrameRoomHost& RoomHost()
{
    static CMainFrameRoomHost host;
    return host;
}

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
    RoomHost().main = install ? this : nullptr;
    RoomHost().events.SetMainWindow(RoomHost().main);
    SetRoomHost(install ? &RoomHost() : nullptr);
    // The user lists animate the event logos of the main window's table.
    if (install)
        SetEventLogoSource([this](int n) { return GetEventLogo(n); });
    else
        SetEventLogoSource(nullptr);
    InstallGameServices(install);
}

IUserInfoRoom* CMainFrameDlg::GetUserInfoRoom() const { return m_pRoomDlg ? &m_pRoomDlg->UserInfoRoom() : nullptr; }

int CMainFrameDlg::CreateRoomWindow(LONG kind, LONG partner)
{
    InstallRoomHost(true);
    if (m_pRoomDlg && m_pRoomDlg->GetRoomKind() != kind)
        CloseRoomWindow();
    if (m_pRoomDlg) {
        m_pRoomDlg->KillCloseTimer();
        return 1;
    }
    CPlayerDlg* room = nullptr;
    switch (RoomWindowClassFor(kind, g_GlobalData.ROOMMODE)) {
    case RoomWindowClass::BigScreen:
        room = new CBigScreenDlg;
        g_GlobalData.KtvRoom = kind == 11;
        break;
    case RoomWindowClass::GameScreen: room = new CGameScreenDlg; break;
    case RoomWindowClass::Standard: room = new CStdRoomDlg; break;
    case RoomWindowClass::TopScreen: room = new CTopScreenDlg; break;
    case RoomWindowClass::None: return 0;
    }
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
        static_cast<CGameScreenDlg*>(m_pRoomDlg)->SetCurrentGame(request.gameId, request.gameName);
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
        BringRoomPopupsToTop();
}

// The game dialog stays over the room window it came from.
void CMainFrameDlg::BringRoomPopupsToTop()
{
    if (m_pGameDlg && m_pGameDlg->GetSafeHwnd())
        m_pGameDlg->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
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
