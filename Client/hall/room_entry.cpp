/*
 * Takes the user into a room, whether it comes from a link, the hall's list, a notice text or a
 * random choice. Each way builds a RoomEntryRequest and ends in Enter, which makes or reuses the
 * single room window, connects, waits in a modal box and acts on the server's answer. When the
 * hall's data gives no address to dial, the hall client is asked about the room instead. The modal
 * boxes let other messages run, so members such as m_window can change during Enter and are
 * cleared or tested again around them.
 */
#include "room_entry.h"

#include "carrow.h"
#include "dialog_msg_box.h"
#include "dialog_notice_money.h"
#include "dialog_password.h"
#include "dialog_room_full.h"
#include "dialog_waitting.h"
#include "global_data.h"
#include "main_frame_dlg.h"
#include "player_dlg.h"
#include "room_entry_rules.h"
#include "room_gift_link.h"
#include "room_message_box.h"
#include "room_window_factory.h"
#include "user_rights.h"

#include <cstdlib>
#include <ctime>
#include <mutex>
#include <utility>

namespace {

// The source is shared by all CRoomEntry objects and is empty until SetRandomSource is called;
// EnterRandom then falls back to std::rand.
std::function<unsigned()>& RandomSource()
{
    static std::function<unsigned()> random;
    return random;
}

// The waiting box asks the room window through this.
class CWaitedRoomWindow : public IWaitedRoom {
public:
    CWaitedRoomWindow(CMainFrameDlg* main, CPlayerDlg* room) : m_main(main), m_room(room) {}
    int GetEnterResult(int* result) override { return m_room->Visit().GetEnterResult(result); }
    // The user gave up: the hall comes back without its room.
    void GiveUpEntry() override
    {
        // The window object is not deleted here, because Enter still holds it; Enter closes it
        // once the box returns something other than IDOK.
        m_main->RestoreWindow();
        m_main->HideRoomButton();
        m_room->Visit().CloseRoom();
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
    // This runs while static objects are initialised, so both hooks are in place without anyone
    // calling for them.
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

void CRoomEntry::SetRandomSource(std::function<unsigned()> random) { RandomSource() = std::move(random); }

// Returns 1 with m_window set, or 0 with it null. A window of the same kind is reused; one of
// another kind is closed and replaced.
int CRoomEntry::CreateRoomWindow(LONG kind, LONG partner)
{
    m_main.InstallRoomHost(true);
    if (m_window && m_window->GetRoomKind() != kind)
        CloseRoomWindow();
    if (m_window) {
        // A close timer left from the previous room must not close the window during the new
        // entry.
        m_window->Visit().KillCloseTimer();
        return 1;
    }
    CPlayerDlg* room = MakeRoomWindow(kind, g_GlobalData.ROOMMODE);
    if (!room)
        return 0;
    room->SetRoomKind(kind);
    room->SetPartnerId(partner);
    room->SetEmbedded(nullptr, 0);
    // m_window is set only after creation succeeds, so a failure has just the local object to
    // delete.
    if (!room->CreateRoomWindow()) {
        delete room;
        return 0;
    }
    m_window = room;
    return 1;
}

void CRoomEntry::CloseRoomWindow()
{
    if (!m_window)
        return;
    CPlayerDlg* room = m_window;
    // The member is cleared before the window is destroyed, so a call that arrives during the
    // destruction finds no window and cannot delete it twice.
    m_window = nullptr;
    room->DestroyWindow();
    delete room;
}

// Returns 1 once the room is entered and 0 otherwise. A password request is the one answer that
// leads to another connection attempt.
int CRoomEntry::Enter(const RoomEntryRequest& request)
{
    // A room-full box from an earlier entry may still be open; the new entry ends it.
    if (m_full) {
        m_full->EndDialog(IDOK);
        m_full = nullptr;
    }
    // This has to be read before CreateRoomWindow, which leaves m_window set whenever it succeeds.
    const bool existed = m_window != nullptr;
    if (request.roomId == 0) {
        ShowMessageBox(kRoomBusyText, 0x40, &m_main);
        return 0;
    }
    if (!CreateRoomWindow(request.roomKind, request.partnerCode))
        return 0;
    // An address that is not playable leaves this empty, and the ticket step below is then
    // skipped.
    CString streamUrl;
    if (IsPlayableStreamUrl(request.streamUrl))
        streamUrl = request.streamUrl;
    CString password;
    for (;;) {
        int connected = m_window->Visit().ConnectRoom(0, request.roomId, request.address, request.port,
                                                      request.partnerCode, password, request.invisible);
        // 0 means that no connection was made and 1 that the server's answer must be waited for;
        // any other value goes straight on to the steps after the loop.
        if (connected == 0) {
            CloseRoomWindow();
            return 0;
        }
        if (connected != 1)
            break;
        // An outer Enter is already waiting in its box, whose message loop let this call in. The
        // window is left to that outer call.
        if (m_waiting)
            return 0;
        CWaitedRoomWindow waited(&m_main, m_window);
        CDialogWaitting waiting(&m_main, CDialogWaitting::kRoomEntry);
        waiting.SetRoom(&waited);
        m_waiting = &waiting;
        INT_PTR answer = waiting.DoModal();
        m_waiting = nullptr;
        // The window may have been closed while the box ran, so it is tested before it is used
        // again.
        if (!m_window)
            return 0;
        if (answer != IDOK) {
            CloseRoomWindow();
            return 0;
        }
        int code = 0;
        int inRoom = m_window->Visit().GetEnterResult(&code);
        // Code 0 without being in the room means there is no refusal to explain, so the entry ends
        // without a message.
        if (code == 0 && !inRoom) {
            CloseRoomWindow();
            return 0;
        }
        if (code == kEnterPasswordRequired) {
            CDialogPassword ask(&m_main);
            ask.SetPromptText(nullptr);
            if (ask.DoModal() != IDOK) {
                CloseRoomWindow();
                return 0;
            }
            // The password is kept outside the loop, so the next ConnectRoom sends it.
            ask.GetPassword(password);
            continue;
        }
        if (code == kEnterRoomFull) {
            CloseRoomWindow();
            CDialogRoomFull full(&m_main);
            full.SetTitleText(u"提示");
            // While this box is open, a later Enter can end it through m_full.
            m_full = &full;
            full.DoModal();
            m_full = nullptr;
            return 0;
        }
        // A code without a refusal text falls through to the break and counts as entered.
        if (const char16_t* refusal = RoomEntryRefusalText(code)) {
            CloseRoomWindow();
            ShowMessageBox(refusal, 0x40, &m_main);
            return 0;
        }
        break;
    }
    if (!streamUrl.IsEmpty() && request.noStream == 0) {
        auto ticket = ParseStreamUrl(streamUrl);
        if (!ticket ||
            !m_window->Visit().ConfirmTicket(ticket->pid, ticket->type, ticket->tf, request.ticketText, 0))
            return 0;
    }
    m_window->ResetPanelHeight(!existed);
    if (request.roomKind == 10)
        ShowRoomGame(*m_window, request.gameId, request.gameName);
    // The room is maximised at once by SendMessage, while the hall's minimising is posted and
    // handled later from the message queue.
    if (m_window->GetSafeHwnd())
        m_window->SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    m_main.PostMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
    return 1;
}

void CRoomEntry::EnterById(DWORD roomId)
{
    // The record is copied, so no pointer into the room list is held while Enter runs its dialogs.
    BYTE copy[CHallRoomList::kRoomInfoSize];
    g_GlobalData.GetRoomInfo(static_cast<LONG>(roomId), copy);
    const auto* room = reinterpret_cast<const HallRoomRecord*>(copy);
    // The status field serves as the room's address; with 0 there is nothing to dial and the hall
    // is asked.
    if (room->status != 0) {
        RoomEntryRequest request;
        request.roomId = roomId;
        request.address = static_cast<DWORD>(room->status);
        request.port = static_cast<WORD>(room->tag114);
        request.roomKind = room->roomKind;
        request.invisible = CUserRights::IsInvisible(g_GlobalData.OwnRoomUser.roleWord);
        Enter(request);
        return;
    }
    if (CCarrow* hall = m_main.GetHallClient())
        hall->RequestText(roomId, g_GlobalData.GetNetworkArea(), 0);
}

// Enters at most one random room. The flag is set only when a room was found, so a call that finds
// none can be repeated.
void CRoomEntry::EnterRandom()
{
    if (m_randomDone)
        return;
    std::function<unsigned()> random = RandomSource();
    if (!random) {
        std::srand(static_cast<unsigned>(std::time(nullptr)));
        random = [] { return static_cast<unsigned>(std::rand()); };
    }
    LONG own = g_GlobalData.GetPartnerId();
    // The count guards the index; with a single site the own id is used for both.
    LONG second = g_GlobalData.PartnerSiteCount > 1 ? g_GlobalData.PartnerSites[1].id : own;
    auto request = ChooseRandomRoom(HallRooms(), own, second, m_main.GetConnector().m_nLoginValue,
                                    g_GlobalData.GetNetworkArea(), random);
    if (!request)
        return;
    request->invisible = OwnInvisible();
    // Set before Enter, whose message loops could otherwise lead to a second random choice.
    m_randomDone = true;
    Enter(*request);
}

void CRoomEntry::EnterAfterLogin()
{
    // A room already named takes precedence over a random one.
    if (g_GlobalData.RoomToEnter != 0) {
        EnterById(static_cast<DWORD>(g_GlobalData.RoomToEnter));
        return;
    }
    bool listed;
    {
        // The lock covers just the test for an empty list and is released before EnterRandom.
        std::lock_guard<CCriticalSection> lock(g_GlobalData.GetRoomListLock());
        listed = !g_GlobalData.GetRoomList().empty();
    }
    // The list comes on the streams that the login opens.
    if (!listed)
        m_randomPending = true;
    else
        EnterRandom();
}

void CRoomEntry::OnRoomListArrived()
{
    if (!m_randomPending)
        return;
    // Cleared first, so later lists do not start another random entry.
    m_randomPending = false;
    EnterRandom();
}

// The room window's menu (293) at the cursor; its commands go to the room.
void CRoomEntry::ShowMenu()
{
    if (!m_window || !m_window->GetSafeHwnd())
        return;
    POINT cursor{};
    GetCursorPos(&cursor);
    m_window->SettingsMenu().Show(cursor.x, cursor.y);
}

// The room a hall text names, of the second partner site for kind 6 or when asked.
void CRoomEntry::EnterTextNoticeRoom(const CString& text, bool secondPartner)
{
    RoomLinkValues room = ParseRoomLink(text);
    m_main.OnHideRoomWindow();
    if (m_window && m_window->GetSafeHwnd())
        m_window->ShowWindow(SW_HIDE);
    RoomEntryRequest request;
    request.roomId = room.roomId;
    request.address = room.address;
    request.port = room.port;
    request.roomKind = room.roomKind;
    // Kind 6 with two partner sites gives the second site's id; with only one site the code is 0
    // even when the second was asked for.
    request.partnerCode =
        (secondPartner || room.roomKind == 6) && g_GlobalData.PartnerSiteCount > 1 ? g_GlobalData.PartnerSites[1].id : 0;
    request.invisible = OwnInvisible();
    Enter(request);
}

// Only one link is kept for after the login, so a later one replaces it.
void CRoomEntry::RunLink(const CString& text)
{
    // A link that comes while the user logs in is followed once logged in,
    // not at once as a guest.
    if (m_main.IsLoginDialogOpen() && ParseRoomLink(text).roomId != 0)
        m_linkAfterLogin = text;
    else
        FollowLink(text);
}

void CRoomEntry::FollowLink(const CString& text)
{
    // The parsed link is kept because GetLinkServerIp later answers for this room only.
    m_lastLink = ParseRoomLink(text);
    const RoomLinkValues& link = m_lastLink;
    const int area = g_GlobalData.GetNetworkArea();
    RoomEntryRequest request;
    request.roomId = link.roomId;
    request.address = link.AddressFor(area);
    request.port = link.PortFor(area);
    request.roomKind = link.roomKind;
    request.invisible = link.invisible;
    // The pointer refers to text inside m_lastLink, which must stay unchanged until Enter has used
    // it.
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
            // EnterById dials the address from the hall's own record, so the one in the link is
            // not used.
            EnterById(link.roomId);
            return;
        }
    }
    Enter(request);
}

// Gives another address for the room of the last link, or 0. If the link named A and B and A was
// tried, B is returned when it is announced.
DWORD CRoomEntry::GetLinkServerIp(DWORD roomId, DWORD addressTried) const
{
    if (roomId == 0 || roomId != m_lastLink.roomId)
        return 0;
    // Only a room server the hall announced is offered to dial.
    const std::vector<HallRoomRecord> rooms = CopyHallRooms(g_GlobalData);
    for (DWORD address : {m_lastLink.address, m_lastLink.areaTwoAddress})
        if (address && address != addressTried && IsAnnouncedRoomServer(rooms, address))
            return address;
    return 0;
}

void CRoomEntry::EnterListedRoom(DWORD roomId)
{
    RoomEntryRequest request;
    bool found = false;
    {
        // The found record points into the shared list, so its values are copied under the lock.
        // The lock is released before Enter, which can stay in a dialog for a long time.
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
        if (CCarrow* hall = m_main.GetHallClient())
            hall->RequestText(roomId, g_GlobalData.GetNetworkArea(), 0);
        return;
    }
    request.invisible = OwnInvisible();
    Enter(request);
}

bool CRoomEntry::FollowLinkAfterLogin()
{
    if (m_linkAfterLogin.IsEmpty())
        return false;
    // The stored link is emptied before it is followed, so it is not followed twice and a new link
    // stored meanwhile is not wiped. The true result says that a link was followed, not that the
    // room was entered.
    FollowLink(std::exchange(m_linkAfterLogin, CString()));
    return true;
}
