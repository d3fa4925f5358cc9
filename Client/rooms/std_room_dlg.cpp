/*
 * Builds the standard room window's child windows and passes room events on to them. OnInitDialog
 * makes the bars and the chat view, then RecalcLayout places them from the rectangles
 * CurrentLayout works out. Entering users are first checked for visibility and then go through
 * AfterUserListed, the shared path for single and batch entries, while host mic events go straight
 * to the mic machine. A child may be missing, so the handlers test its window, or use a getter
 * that gives null, before they touch it.
 */
#include "std_room_dlg.h"

#include "room_bars.h"
#include "room_frame_paint.h"
#include "room_reset_steps.h"
#include "room_user_steps.h"
#include "mic_event_ranks.h"
#include "room_header_steps.h"
#include "chat_view.h"
#include "shared_egg_dialog.h"
#include "global_data.h"
#include "room_package_gift.h"
#include "room_user_text.h"
#include "room_viewer_state.h"
#include "room_window_messages.h"
#include "settings_program.h"
#include "skin_manager.h"
#include "room_host.h"
#include "stage_bar.h"
#include "textconv.h"
#include "user_rights.h"
#include "wnd_horn_msg_bar.h"
#include "wnd_msg_bar.h"
#include "wnd_user_bar.h"

#include <algorithm>
#include <cstdlib>

using R = CUserRights;

namespace {

bool IsViewer(LONG userId) { return g_GlobalData.IsCurrentUserId(static_cast<DWORD>(userId)) != 0; }

} // namespace

BEGIN_MESSAGE_MAP(CStdRoomDlg, CPlayerDlg)
    ON_WM_MOVE()
END_MESSAGE_MAP()

BOOL CStdRoomDlg::OnInitDialog()
{
    CPlayerDlg::OnInitDialog();
    m_roomHeader = MakeRoomHeader<CWndRoomHeader>(m_links.header, GetPartnerId());
    m_pUserBar = MakeUserBar(new CWndUserBar, this, kUserBarId, &m_userBarLink, GetRoomHost().UserEvents(),
                             IsFullMode() != 0);
    CreateMsgBar();
    CreateChatView();
    PlaceGiftBar(new CWndStageBar, kGiftBarId);
    m_pHornBar = MakeHornBar(new CWndHornMsgBar, &m_links.hornBar, this, kHornBarId);
    m_hostBars.Make<CWndHostAVBar>(this, AVBarRoom(), m_av.Engine());
    CreateManagerBar();
    // Laid out last, because RecalcLayout skips a child without a window: one made after this call
    // would keep its makeshift rectangle until the next layout.
    RecalcLayout(1, 0);
    return TRUE;
}

// Returns 1 at once when the view object exists, so a second call makes no second view. The
// pointer is set before Create and stays set if that fails, which is why users of the view test
// its window and not the pointer alone.
int CStdRoomDlg::CreateChatView()
{
    if (m_pChatView)
        return 1;
    m_pChatView = new CChatView;
    m_pChatView->SetPrivatePaneMinHeight(GetRoomKind() == 2 ? 120 : 150);
    m_pChatView->SetPartnerId(static_cast<int>(GetPartnerId()));
    return m_pChatView->Create(u"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, CRect(0, 40, 20, 20), &m_chatHost,
                               kChatViewId);
}

void CStdRoomDlg::CreateManagerBar()
{
    if (!m_managerBar.Create(u"", WS_CHILD | WS_VISIBLE, CRect(), this, kManagerBarId))
        return;
    // Setting the font needs the window, so this is reached only when Create succeeded.
    m_managerBar.SetFont(&g_SkinManager.NormalFont, FALSE);
}

// A header object without a window counts as no header, so callers need only a null check.
CWndRoomHeader* CStdRoomDlg::GetRoomHeader() const
{
    return HasWindow(m_roomHeader.get()) ? m_roomHeader.get() : nullptr;
}

CWndSScreenManangerBar* CStdRoomDlg::GetManagerBar() { return HasWindow(&m_managerBar) ? &m_managerBar : nullptr; }

void CStdRoomDlg::CreateMsgBar()
{
    m_pMsgBar = new CWndMsgBar;
    // The bar gets the address of the same link that OnInitDialog hands to MakeHornBar afterwards;
    // no horn bar has been made yet at this point.
    m_pMsgBar->SetRoom(&m_links.hornBar);
    if (m_pMsgBar->Create(this, kMsgBarId))
        ApplyMsgBarSkin();
}

void CStdRoomDlg::OnSkinChanged()
{
    CPlayerDlg::OnSkinChanged();
    ReloadSkins(GetManagerBar(), GetRoomHeader(), m_pHornBar);
    if (HasWindow(m_pGiftBar))
        m_pGiftBar->LoadSkin(1);
    ApplyMsgBarSkin();
    m_hostBars.Reskin();
}

void CStdRoomDlg::OnRoomTitleChanged() { ShowRoomTitle(GetRoomTitle(), m_pMsgBar, GetRoomHeader()); }

void CStdRoomDlg::SetHeaderNetState(LONG roundTripMs, int networkArea)
{
    ShowHeaderNetState(GetRoomHeader(), roundTripMs, networkArea);
}

void CStdRoomDlg::UpdateOnlineState() { ShowHeaderOnlineState(GetRoomHeader()); }

// Without a header the count is dropped, as this window keeps no copy to hand over later. The next
// two setters work the same way.
void CStdRoomDlg::SetTreasureBoxCount(LONG count)
{
    if (CWndRoomHeader* header = GetRoomHeader())
        header->SetTreasureBoxCount(static_cast<int>(count));
}

void CStdRoomDlg::SetTreasurePool(LONG value)
{
    if (CWndRoomHeader* header = GetRoomHeader())
        header->SetTreasurePool(static_cast<DWORD>(value));
}

void CStdRoomDlg::SetJackpotWinner(const BYTE* record)
{
    if (CWndRoomHeader* header = GetRoomHeader())
        header->SetJackpotWinner(record);
}

StdRoomLayout CStdRoomDlg::CurrentLayout()
{
    CRect client, inner;
    GetClientRect(&client);
    GetInnerArea(&inner);
    std::array<bool, 3> exists{};
    // Host bars are asked for by seat, 1 to 3, while the array counts from 0: seat 1 fills
    // exists[0].
    for (int i = 0; i < 3; ++i)
        exists[i] = m_hostBars.At(i + 1) != nullptr;
    return LayoutStdRoom(client, inner, IsFullMode() != 0, exists, HasWindow(m_pGiftBar));
}

BOOL CStdRoomDlg::RecalcLayout(int a, int b)
{
    CPlayerDlg::RecalcLayout(a, b);
    const StdRoomLayout l = CurrentLayout();
    // Turns edges into a position and size: {10, 20, 110, 70} becomes 10, 20 with 100 by 50.
    // Children that are null or have no window are passed over.
    const auto place = [](CWnd* child, const RECT& r) {
        if (child && child->GetSafeHwnd())
            child->MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top);
    };
    place(m_pMsgBar, l.msgBar);
    if (HasWindow(m_pMsgBar))
        m_pMsgBar->Redraw();
    // Outside the full view only the message bar is placed here; the other children are not moved
    // by the steps below.
    if (!l.fullView)
        return TRUE;
    place(m_roomHeader.get(), l.header);
    // Slot counts from 0, unlike At, which takes the seat number.
    for (int i = 0; i < 3; ++i)
        place(m_hostBars.Slot(i), l.left.hostBars[i]);
    place(&m_managerBar, l.left.managerBar);
    place(m_pUserBar, l.right.userBar);
    place(m_pGiftBar, l.right.giftBar);
    place(m_pHornBar, l.right.hornBar);
    place(m_pChatView, l.chatView);
    return TRUE;
}

// A plain tinted face with a one-pixel border instead of the skinned frame.
void CStdRoomDlg::DrawFrame(CDC* dc, int left, int top, int right, int bottom)
{
    // The face colour goes through the skin's tint, while the border colour stays fixed.
    PaintPlainRoomFrame(dc, {left, top, right, bottom}, g_SkinManager.TintColor(RGB(0xAD, 0xD9, 0xFF)),
                        RGB(0x1F, 0x63, 0x85));
}

CWndHostAVBar* CStdRoomDlg::GetHostAVBar(int seat) const { return m_hostBars.At(seat); }

LONG CStdRoomDlg::GetMicUserId(int seat) const { return m_hostBars.UserAt(seat); }

// The host bars are made only in OnInitDialog, so the callback captures the window and looks up
// its bars when it is called.
CStdRoomDlg::CStdRoomDlg() { m_av.SetLayout({.releaseBars = [this] { m_hostBars.ReleaseEngine(); }}); }

void CStdRoomDlg::OnHostMicEvent(const MicRequestRecord& record, int flag) { m_micEvents.OnHostMicEvent(record, flag); }

void CStdRoomDlg::OnUserEntered(const RoomUserRecord& record, int mark, int isNew)
{
    // A user who could not be listed, being hidden or without a user bar to go in, gets none of
    // the later steps, so the greeting and enter line cannot give him away.
    if (ListEnteredUser(m_pUserBar, record, m_users.GetViewerExtraFlags()))
        AfterUserListed(record, mark, isNew != 0);
}

// The user bar takes the list sorted once; the rest follows user by user.
void CStdRoomDlg::OnUsersEntered(const std::vector<RoomUserRecord>& records, int mark)
{
    // Without a user bar the whole batch ends here, as a single entry does when ListEnteredUser
    // returns false.
    if (!HasWindow(m_pUserBar))
        return;
    const DWORD viewerRole = g_GlobalData.OwnRoomUser.roleWord;
    std::vector<RoomUserRecord> shown;
    shown.reserve(records.size());
    // Filtering comes before both later steps. With three records and one hidden, two are added to
    // the bar and the same two are followed up.
    for (const RoomUserRecord& record : records)
        if (!IsHiddenFromViewer(record, IsViewer(record.userId), viewerRole, m_users.GetViewerExtraFlags()))
            shown.push_back(record);
    m_pUserBar->AddUsers(shown);
    // Everyone shown is in the bar before the first follow-up runs. Each is treated as announced,
    // where a single entry takes that from isNew.
    for (const RoomUserRecord& record : shown)
        AfterUserListed(record, mark, true);
}

// The enter line goes to the chat view; the viewer's own entry as staff
// shows the force-off buttons of the host bars.
void CStdRoomDlg::AfterUserListed(const RoomUserRecord& record, int mark, bool announce)
{
    // The record travels as a pointer in the LPARAM, so it must stay alive until OnChatMessage
    // returns. For a batch it points into the caller's local list.
    const auto enterLine = [&](WPARAM code) {
        if (HasWindow(m_pChatView))
            m_pChatView->OnChatMessage(code, reinterpret_cast<LPARAM>(&record));
    };
    const auto ownEntry = [&] {
        if (IsRoomStaff(record.roleWord))
            m_hostBars.ShowForceOffButtons();
    };
    // Both lambdas capture by reference and are valid only while this method runs, so the steps
    // must be called during FollowUserListing and not stored for later.
    FollowUserListing(*this, m_micEvents, m_managersPresent, record, mark, announce, {enterLine, ownEntry});
}

void CStdRoomDlg::OnUserLeft(WPARAM, LONG userId)
{
    m_managersPresent.NoteLeft(userId);
    m_micEvents.OnUserLeft(userId);
    ForgetLeftUser(*this, userId);
    if (HasWindow(m_pUserBar))
        m_pUserBar->RemoveUser(userId, true);
    // The false keeps his gift records; he is only taken off as a receiver.
    DropGiftReceiver(m_pGiftBar, userId, false);
    if (HasWindow(m_pChatView))
        m_pChatView->UnblockAutoReply(userId);
}

// The value of full goes to the first and last steps alone; everything between them runs whatever
// it is.
void CStdRoomDlg::ResetRoom(int full)
{
    m_visit.ResetRoomBars(full);
    if (HasWindow(m_pChatView))
        m_pChatView->ClearPendingLines();
    CloseSharedEggDialog();
    m_hostBars.ClearPending();
    m_shows.ClearGiftShows();
    // The input back to sending chat (its "focus mode" 3).
    if (HasWindow(m_pChatView))
        m_pChatView->SetChatMode();
    ResetRoomMics(*this, m_micEvents, GetManagerBar(), m_managersPresent);
    m_visit.EndRoomVisit(full);
}

void CStdRoomDlg::OnMove(int x, int y)
{
    // Read before the base class handles the move, so that an update of the stored rectangle there
    // cannot lose the old position. The floating windows need both the old and the new rectangle
    // to follow.
    const CRect before = m_frame.lastWindowRect;
    CPlayerDlg::OnMove(x, y);
    // Windows can send a move before OnInitDialog has made the chat view.
    if (!GetSafeHwnd() || !HasWindow(m_pChatView))
        return;
    CRect now;
    GetWindowRect(&now);
    m_pChatView->MoveFloatWndWithParent(now, before);
    m_pChatView->MovePopupWithParent(now, before);
    m_pChatView->LayoutTitleButton();
}

// A package gift: its line in the public pane, then the sender's own text,
// or the room's with its first-person form for the receiver.
void CStdRoomDlg::OnPackageGift(const PackageResult& r, int own)
{
    const PackageGiftParties parties = GatherPackageGiftParties(r, own, m_connection);
    if (m_pChatView && m_pChatView->GetSafeHwnd())
        m_pChatView->AddPackageGiftLine(PackageGiftLine(parties, r.packageid));
    // Independent of the public line: the texts appear whenever a notice could be built, even
    // without a chat view.
    if (const auto notice = BuildPackageGiftNotice(parties))
        ShowPackageGiftTexts(*this, parties, *notice);
}
