/*
 * Builds the child windows of a room window, places them and passes the room's events on to them.
 * OnInitDialog creates the panels and the three seat bars, then RecalcLayout gives them their
 * places. Arrivals go through the filter in Announced before they reach the user bar, the gift bar
 * and the chat. Seat changes go through ShowSeatChange to a seat bar or to m_micSeats, and then to
 * the user's row. A panel's window can fail to be created, so a null pointer or handle has to be
 * allowed for.
 */
#include "room_plain_layout.h"

#include "chat_view.h"
#include "dc_scopes.h"
#include "global_data.h"
#include "management_commands.h"
#include "room_frame_geometry.h"
#include "room_viewer_state.h"
#include "room_window_messages.h"
#include "settings_program.h"
#include "skin_manager.h"
#include "stage_bar.h"
#include "user_rights.h"
#include "wnd_horn_msg_bar.h"
#include "wnd_msg_bar.h"
#include "wnd_user_bar.h"

#include <algorithm>

BOOL CPlainRoomDlg::OnInitDialog()
{
    CPlayerDlg::OnInitDialog();
    CreateChatView();
    m_pUserBar = new CWndUserBar;
    m_pUserBar->Create(this, kUserBarId, &m_userBarLink);
    CreateHornBars();
    CreateGiftBar();
    m_settingsButton.Create(u"房间管理", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 80, 24), this,
                            ID_ROOM_SETTINGS_MENU);
    m_settingsButton.SetFont(&g_SkinManager.NormalFont, FALSE);
    for (int seat = 1; seat <= 3; ++seat) {
        auto bar = std::make_unique<CWndHostAVBar>();
        // A bar whose window fails is destroyed at the end of this pass and its slot stays null.
        // GetHostAVBar then answers null for that seat, while the other seats go on working.
        if (!bar->Create(this, seat))
            continue;
        bar->SetAVEngine(m_pAVEngine);
        bar->SetThemeColor(g_SkinManager.TintColor(0xF3E9D7));
        bar->SetOwnerWnd(this);
        m_hostBars[seat - 1] = std::move(bar);
    }
    // Comes last because the layout returns early until the chat view and the user bar have
    // windows, and it places a seat bar only once that bar is in m_hostBars.
    RecalcLayout(1, 0);
    return TRUE;
}

int CPlainRoomDlg::CreateChatView()
{
    if (m_pChatView)
        return 1;
    // The pointer is set before the window exists and stays set if Create fails. A second call
    // then returns 1 without another try, which is why callers test the window handle as well as
    // the pointer.
    m_pChatView = new CChatView;
    m_pChatView->SetPrivatePaneMinHeight(150);
    m_pChatView->SetPartnerId(static_cast<int>(GetPartnerId()));
    return m_pChatView->Create(u"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, CRect(0, 0, 10, 10), &m_chatHost,
                               kChatViewId);
}

void CPlainRoomDlg::CreateHornBars()
{
    m_pHornBar = new CWndHornMsgBar;
    m_pHornBar->SetRoom(this);
    if (m_pHornBar->Create(this)) {
        m_pHornBar->SetDlgCtrlID(kHornBarId);
        m_pHornBar->SetColor(g_SkinManager.PanelColor);
        m_pHornBar->SetBackground(g_SkinManager.m_hHornBarBk, 0, 0);
        m_pHornBar->SetTitle(u"小喇叭: ");
    }
    m_pMsgBar = new CWndMsgBar;
    m_pMsgBar->SetRoom(this);
    if (m_pMsgBar->Create(this, kMsgBarId))
        ApplyMsgBarSkin();
}

void CPlainRoomDlg::CreateGiftBar()
{
    m_pGiftBar = new CWndStageBar;
    m_pGiftBar->SetRoomWnd(&m_giftLink);
    m_pGiftBar->SetPartnerId(GetPartnerId());
    if (m_pGiftBar->CreateBar(this, kGiftBarId))
        m_pGiftBar->ShowWindow(SW_SHOW);
}

// Run for each announced arrival. The viewer is never offered as a receiver of his own gifts, and
// a user without one of the four roles is passed over silently.
void CPlainRoomDlg::OfferGiftReceiver(const RoomUserRecord& record)
{
    if (!m_pGiftBar || !m_pGiftBar->GetSafeHwnd() || g_GlobalData.IsCurrentUserId(static_cast<DWORD>(record.userId)))
        return;
    const DWORD role = record.roleWord;
    if (CUserRights::IsHost(role) || CUserRights::IsRoomOwner(role) || CUserRights::IsDeputyRoomOwner(role) ||
        CUserRights::IsRoomManager(role))
        m_pGiftBar->AddReceiver(RoomUserName(record), record.userId);
}

void CPlainRoomDlg::ApplyMsgBarSkin()
{
    if (!m_pMsgBar || !m_pMsgBar->GetSafeHwnd())
        return;
    m_pMsgBar->SetBkColor(g_SkinManager.PanelColor);
    // The bitmap loaded here belongs to this method, which runs at creation and again at each skin
    // change. Without the DeleteObject below, every change would leave one more GDI handle behind.
    HBITMAP band = g_SkinManager.LoadBitmap(CSkinManager::SkinFolder() + u"msg_bar_bk_1.bmp", kNoTint);
    m_pMsgBar->SetBackground(band, 3, 0, 0);
    if (band)
        ::DeleteObject(band);
    m_pMsgBar->Redraw();
}

void CPlainRoomDlg::OnSkinChanged()
{
    CPlayerDlg::OnSkinChanged();
    if (m_pHornBar && m_pHornBar->GetSafeHwnd())
        m_pHornBar->ReloadSkin();
    if (m_pGiftBar && m_pGiftBar->GetSafeHwnd())
        m_pGiftBar->LoadSkin(1);
    ApplyMsgBarSkin();
}

void CPlainRoomDlg::OnRoomTitleChanged()
{
    if (m_pMsgBar && m_pMsgBar->GetSafeHwnd())
        m_pMsgBar->SetWelcome(GetRoomTitle().GetString(), nullptr);
}

// A nonzero full stops half way: it ends the settings program, marks the room as left and empties
// the horn lines and gift receivers. Only full 0 goes on to drop the users, the title and the
// viewer's state in the room.
void CPlainRoomDlg::ResetRoom(int full)
{
    EndSettingsProgram();
    m_connection.SetInRoom(0);
    if (m_pHornBar && m_pHornBar->GetSafeHwnd())
        m_pHornBar->ClearLines();
    if (m_pGiftBar && m_pGiftBar->GetSafeHwnd())
        m_pGiftBar->ResetReceivers();
    if (full)
        return;
    m_connection.SetKeepAliveValues(0, 0);
    m_connection.ClearUsers();
    if (m_pUserBar)
        m_pUserBar->RemoveAll();
    SetRoomTitle(nullptr, 0);
    // Clears one bit and keeps the rest of the role, so 0xC1 becomes 0x41. Both copies of the
    // viewer's record are changed, so that they agree on this bit.
    g_GlobalData.CurrentUser.roleWord &= ~0x80u;
    g_GlobalData.OwnRoomUser.roleWord &= ~0x80u;
    g_RoomViewer().EnteredInvisibly = 0;
}

// An invisible user is announced only to the user himself and to those who
// may see invisible users.
bool CPlainRoomDlg::Announced(const RoomUserRecord& record) const
{
    const DWORD viewerRole = g_GlobalData.OwnRoomUser.roleWord;
    const bool self = g_GlobalData.IsCurrentUserId(static_cast<DWORD>(record.userId)) != 0;
    // The viewer's rights come from his own room record, the invisible mark from the arriving one.
    // The self test lets a viewer who entered invisibly still find himself in the list.
    return self || !CUserRights::IsInvisible(record.roleWord) || CUserRights::IsSysManager(viewerRole) ||
           CUserRights::IsPatrolManager(viewerRole);
}

// A user held back by Announced gets no row, no place among the gift receivers, no greeting and no
// chat line. OnUsersEntered keeps the same rule for a whole list, so a change here usually belongs
// there too.
void CPlainRoomDlg::OnUserEntered(const RoomUserRecord& record, int mark, int isNew)
{
    if (!Announced(record))
        return;
    if (m_pUserBar)
        m_pUserBar->AddUser(record);
    OfferGiftReceiver(record);
    AnnounceEntry(record, mark);
}

// The user bar takes the list sorted once; the chat announces each in turn.
void CPlainRoomDlg::OnUsersEntered(const std::vector<RoomUserRecord>& records, int mark)
{
    std::vector<RoomUserRecord> shown;
    shown.reserve(records.size());
    for (const RoomUserRecord& record : records)
        if (Announced(record))
            shown.push_back(record);
    if (m_pUserBar)
        m_pUserBar->AddUsers(shown);
    for (const RoomUserRecord& record : shown) {
        OfferGiftReceiver(record);
        AnnounceEntry(record, mark);
    }
}

void CPlainRoomDlg::AnnounceEntry(const RoomUserRecord& record, int mark)
{
    const DWORD viewerRole = g_GlobalData.OwnRoomUser.roleWord;
    const bool self = g_GlobalData.IsCurrentUserId(static_cast<DWORD>(record.userId)) != 0;
    // Only a live arrival, mark 0, is greeted. A greeting from an invisible viewer would show the
    // others that he is there, and the viewer does not greet himself.
    if (mark == 0 && !CUserRights::IsInvisible(viewerRole) && !self)
        SendRoomGreeting(record);
    // The low word 1 tells the chat that the pointer is an arriving user's record; the mark
    // travels in the high word, so mark 2 gives 0x20001. The record is only lent for the call.
    if (m_pChatView && m_pChatView->GetSafeHwnd())
        m_pChatView->OnChatMessage(mark == 0 ? 1 : (static_cast<WPARAM>(mark) << 16) | 1,
                                   reinterpret_cast<LPARAM>(&record));
}

// There is no Announced test here, so the id may belong to a user who was never put in the panels.
void CPlainRoomDlg::OnUserLeft(WPARAM, LONG userId)
{
    if (m_pUserBar)
        m_pUserBar->RemoveUser(userId, true);
    if (m_pGiftBar && m_pGiftBar->GetSafeHwnd())
        m_pGiftBar->RemoveReceiver(userId);
    if (m_pChatView && m_pChatView->GetSafeHwnd())
        m_pChatView->UnblockAutoReply(userId);
}

void CPlainRoomDlg::OnHostMicEvent(const MicRequestRecord& record, int)
{
    // The seat bars and the connection's seat number are brought up to date before the user's row
    // is redrawn. The row is touched only when UpdateMicState gives back a target.
    ShowSeatChange(record);
    if (!m_pUserBar || !m_pUserBar->GetSafeHwnd())
        return;
    const ::MicRequest request{record.ownId, record.operation, record.seat, record.targetId};
    if (const auto target = m_pUserBar->UpdateMicState(request))
        m_pUserBar->UpdateUserRow(*target);
}

CRect CPlainRoomDlg::HeaderRect()
{
    CRect inner;
    GetInnerArea(&inner);
    return CRect(inner.left, inner.top, inner.right, inner.top + kRoomHeaderBand);
}

BOOL CPlainRoomDlg::RecalcLayout(int a, int b)
{
    CPlayerDlg::RecalcLayout(a, b);
    if (!m_pChatView || !m_pChatView->GetSafeHwnd() || !m_pUserBar || !m_pUserBar->GetSafeHwnd())
        return TRUE;
    CRect inner;
    GetInnerArea(&inner);
    const int top = inner.top + kRoomHeaderBand + 4;
    const int right = inner.right - GetRightColumnWidth();
    // The left column: the three seats, 202 pixels each, 205 apart.
    int barTop = top;
    // The offset grows only for bars that exist, so a missing bar leaves no gap: without seat 2,
    // seat 3 moves up into the second place.
    for (const auto& bar : m_hostBars)
        if (bar && bar->GetSafeHwnd()) {
            bar->MoveWindow(inner.left + 1, barTop, kLeftColumnWidth - 1, 202);
            barTop += 205;
        }
    const int chatLeft = inner.left + kLeftColumnWidth + 4;
    // The marquee over the chat, the horn bar under the users.
    int chatTop = top;
    if (m_pMsgBar && m_pMsgBar->GetSafeHwnd()) {
        m_pMsgBar->MoveWindow(chatLeft, top, right - 4 - chatLeft, kMsgBarHeight);
        m_pMsgBar->Redraw();
        chatTop += kMsgBarHeight + 4;
    }
    m_pChatView->MoveWindow(chatLeft, chatTop, right - 4 - chatLeft, inner.bottom - chatTop);
    int usersBottom = inner.bottom;
    if (m_pHornBar && m_pHornBar->GetSafeHwnd()) {
        // The right column is filled from the bottom up. With inner.bottom 700 and both bars
        // present, usersBottom is 534 and the horn bar takes 538 to 700; the gift bar takes 302 to
        // 534 and the users end at 298. The max calls keep these edges from rising above top in a
        // low window.
        usersBottom = std::max(top, inner.bottom - kHornBarHeight - 4);
        m_pHornBar->MoveWindow(right, usersBottom + 4, inner.right - right, inner.bottom - usersBottom - 4);
    }
    if (m_pGiftBar && m_pGiftBar->GetSafeHwnd()) {
        const int giftTop = std::max(top, usersBottom - kGiftBarHeight);
        m_pGiftBar->MoveWindow(right, giftTop, inner.right - right, usersBottom - giftTop);
        usersBottom = std::max(top, giftTop - 4);
    }
    m_pUserBar->MoveWindow(right, top, inner.right - right, usersBottom - top);
    if (m_settingsButton.GetSafeHwnd()) {
        const CRect header = HeaderRect();
        // The button is 80 by 24, ends 12 pixels from the right edge and is centred in the
        // header's height.
        m_settingsButton.MoveWindow(header.right - 12 - 80, header.top + (header.Height() - 24) / 2, 80, 24);
    }
    return TRUE;
}

void CPlainRoomDlg::OnPaintBackground(CDC* dc)
{
    CPlayerDlg::OnPaintBackground(dc);
    CRect header = HeaderRect();
    // The band and its bottom line are painted before the title test, so a room without a title
    // still has its header.
    dc->FillSolidRect(&header, g_SkinManager.PanelColor);
    dc->FillSolidRect(header.left, header.bottom - 1, header.Width(), 1, g_SkinManager.LineColor);
    if (GetRoomTitle().IsEmpty())
        return;
    CDCSaver saved(dc);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(g_SkinManager.ItemTextColor);
    dc->SelectObject(&g_SkinManager.BoldFont);
    CRect text(header.left + 12, header.top, header.right - 12, header.bottom);
    dc->DrawText(GetRoomTitle(), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

CWndHostAVBar* CPlainRoomDlg::GetHostAVBar(int seat) const
{
    if (seat < 1 || seat > 3 || !m_hostBars[seat - 1] || !m_hostBars[seat - 1]->GetSafeHwnd())
        return nullptr;
    return m_hostBars[seat - 1].get();
}

// 0 stands both for an empty seat and for a seat without a bar.
LONG CPlainRoomDlg::GetMicUserId(int seat) const
{
    const CWndHostAVBar* bar = GetHostAVBar(seat);
    return bar ? static_cast<LONG>(bar->GetUserId()) : 0;
}

// The bars give the engine back before it goes: a bar that kept it would
// stop its video on a released object when it is destroyed.
void CPlainRoomDlg::ReleaseAVEngine()
{
    for (const auto& bar : m_hostBars)
        if (bar)
            bar->SetAVEngine(nullptr);
    CPlayerDlg::ReleaseAVEngine();
}

// userId 0 clears the seat.
void CPlainRoomDlg::ShowSeat(int seat, LONG userId)
{
    CWndHostAVBar* bar = GetHostAVBar(seat);
    if (!bar)
        return;
    // A seat is cleared by handing the bar its present user again with an empty name and state 0.
    if (userId == 0) {
        bar->SetPendingUser(bar->GetUserId(), CString(), 0);
        return;
    }
    // A repeated report for the user already shown changes nothing. Otherwise the former user is
    // cleared first, and only then is the new one set.
    if (bar->GetUserId() == static_cast<DWORD>(userId))
        return;
    if (bar->GetUserId() != 0)
        bar->SetPendingUser(bar->GetUserId(), CString(), 0);
    RoomUserRecord user{};
    // A user not in the connection's table is still seated, with an empty name.
    const CString name = m_connection.GetUser(userId, &user) ? RoomUserName(user) : CString();
    const bool viewer = g_GlobalData.IsCurrentUserId(static_cast<DWORD>(userId)) != 0;
    bar->SetPendingUser(static_cast<DWORD>(userId), name, viewer ? 1 : 2);
}

void CPlainRoomDlg::ShowSeatChange(const MicRequestRecord& record)
{
    const LONG target = record.targetId, seat = record.seat;
    if (target == 0)
        return;
    if (record.operation == 2 && seat >= 1) {
        if (seat <= 3) {
            // A user holds one host seat at a time: if he moves from seat 1 to seat 3, seat 1 is
            // cleared before seat 3 shows him.
            for (int s = 1; s <= 3; ++s)
                if (s != seat && GetMicUserId(s) == target)
                    ShowSeat(s, 0);
            ShowSeat(static_cast<int>(seat), target);
        } else {
            // VIP seats are watched freely, consent seats once admitted.
            const bool consent = seat % 2 == 1;
            // Odd seats above 3 are consent seats, even ones VIP seats: 5 is added with a last
            // value of 0, 4 with 1. The user is removed from both lists first, so he is never
            // listed twice, and the lock covers all three steps so that no other holder of it
            // finds him missing in between.
            std::lock_guard<std::recursive_mutex> hold(m_micSeats.Lock());
            m_micSeats.Remove(true, target);
            m_micSeats.Remove(false, target);
            m_micSeats.Add(consent, {seat, target, consent ? 0 : 1});
        }
        m_connection.SetUserSeat(target, seat);
    } else if (record.operation == 1 || record.operation == 3) {
        // The seat in the record is not used when a user leaves; the bars are searched for him
        // instead. His seat number in the connection then goes back to 0.
        for (int s = 1; s <= 3; ++s)
            if (GetMicUserId(s) == target)
                ShowSeat(s, 0);
        OnPrivateMicVideo(1, target);
        m_connection.SetUserSeat(target, 0);
    }
}
