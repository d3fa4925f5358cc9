/*
 * Runs the big-screen room window: it creates the child bars, places them, paints the header and
 * status strip itself, and passes room events on to the children and the mic logic. OnInitDialog
 * builds the children and then lays them out; RecalcLayout and the painting both take their
 * rectangles from CurrentLayout, so they agree. A child may be null or have no window, so handlers
 * test for that before using it. Mic events go to m_micEvents, which reaches back into this window
 * through m_micLink. ResetRoom returns the children, mic state and timers to their idle state.
 */
#include "big_screen_dlg.h"

#include "chat_view.h"
#include "dc_scopes.h"
#include "flash_host_wnd.h"
#include "free_gift_rules.h"
#include "global_data.h"
#include "room_viewer_state.h"
#include "std_room_mic_events.h"
#include "skin_manager.h"
#include "user_rights.h"
#include "wnd_horn_msg_bar.h"
#include "wnd_user_bar.h"

namespace {

// Ids of the status strip's own timers, clear of the room's.
constexpr UINT_PTR kCounterTimer = 1101, kCountdownTimer = 1102;
constexpr UINT kCounterMs = 30, kCountdownMs = 1000;

bool IsViewer(LONG userId) { return g_GlobalData.IsCurrentUserId(static_cast<DWORD>(userId)) != 0; }

} // namespace

BEGIN_MESSAGE_MAP(CBigScreenDlg, CPlayerDlg)
    ON_WM_TIMER()
    ON_MESSAGE(WM_FREE_GIFT_CLICKED, OnFreeGiftClicked)
END_MESSAGE_MAP()

CBigScreenDlg::CBigScreenDlg() = default;

// The body runs before members and the base class are destroyed, so the windows are gone before
// the unique_ptrs delete their objects. Slots without a window are skipped.
CBigScreenDlg::~CBigScreenDlg()
{
    // The popups go before the engine module they were made from.
    for (auto& popup : m_fansPopups)
        if (popup && popup->GetSafeHwnd())
            popup->DestroyWindow();
}

BOOL CBigScreenDlg::OnInitDialog()
{
    CPlayerDlg::OnInitDialog();
    m_pUserBar = new CWndUserBar;
    if (m_pUserBar->Create(this, kUserBarId, &m_userBarLink))
        m_pUserBar->ShowWindow(SW_SHOW);
    CreateChatView();
    CreateHornBar();
    CreateHostBar();
    // Comes last because the layout moves only children that already have a window.
    RecalcLayout(1, 0);
    return TRUE;
}

int CBigScreenDlg::CreateChatView()
{
    // A repeated call keeps the existing view and reports success.
    if (m_pChatView)
        return 1;
    m_pChatView = new CChatView;
    m_pChatView->SetPrivatePaneMinHeight(kBigScreenPaneMinimum);
    m_pChatView->SetPartnerId(static_cast<int>(GetPartnerId()));
    // The rectangle is a placeholder; RecalcLayout gives the view its real place.
    return m_pChatView->Create(u"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, CRect(0, 40, 20, 20), &m_chatHost,
                               kChatViewId);
}

void CBigScreenDlg::CreateHornBar()
{
    m_pHornBar = new CWndHornMsgBar;
    m_pHornBar->SetRoom(this);
    // On failure the pointer stays set without a window, which is why later code checks the handle
    // and not just the pointer.
    if (!m_pHornBar->Create(this))
        return;
    m_pHornBar->SetDlgCtrlID(kHornBarId);
    m_pHornBar->SetColor(g_SkinManager.PanelColor);
    m_pHornBar->SetBackground(g_SkinManager.m_hHornBarBk, 3, 0);
    m_pHornBar->SetTitle(u"小喇叭: ");
}

void CBigScreenDlg::CreateHostBar()
{
    // Held locally until its window exists, so a failed Create frees the bar and leaves m_hostBar
    // as it was.
    auto bar = std::make_unique<CBigScreenAvBar>();
    if (!bar->Create(this, 1))
        return;
    bar->SetAVEngine(m_pAVEngine);
    bar->SetOwnerWnd(this);
    m_hostBar = std::move(bar);
}

CBigScreenAvBar* CBigScreenDlg::GetHostBar() const
{
    return HasWindow(m_hostBar.get()) ? m_hostBar.get() : nullptr;
}

CWndPopupAVBar* CBigScreenDlg::GetFansPopup(int seat) const
{
    // Seats 2 and 3 map to slots 0 and 1. A slot whose popup has no window also answers null.
    if (seat != 2 && seat != 3)
        return nullptr;
    CWndPopupAVBar* popup = m_fansPopups[seat - 2].get();
    return HasWindow(popup) ? popup : nullptr;
}

BigScreenLayout CBigScreenDlg::CurrentLayout()
{
    CRect client, inner;
    GetClientArea(&client);
    GetInnerArea(&inner);
    // The strip's pictures are drawn, the movies come with the Flash host.
    BigScreenWidgets widgets;
    return LayoutBigScreen(client, inner, true, widgets, m_panes);
}

BOOL CBigScreenDlg::RecalcLayout(int a, int b)
{
    CPlayerDlg::RecalcLayout(a, b);
    // The base class has already run, but the children keep their places while the window is
    // minimised.
    if (IsIconic())
        return TRUE;
    const BigScreenLayout l = CurrentLayout();
    if (!l.laidOut)
        return TRUE;
    const auto place = [](CWnd* child, const RECT& r) {
        // MoveWindow wants a width and height, so the edges are subtracted: left 100 and right 740
        // give a width of 640.
        if (child && child->GetSafeHwnd())
            child->MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top);
    };
    place(m_hostBar.get(), l.centre.hostVideo);
    place(m_pUserBar, l.left.userBar);
    place(m_pHornBar, l.right.hornBar);
    // The chat view holds both panes and its input bar.
    CRect chat(l.centre.panes.upper.left, l.centre.panes.upper.top, l.centre.inputBar.right, l.centre.inputBar.bottom);
    place(m_pChatView, chat);
    // The header and status strip are painted by this window and not by children, so they must be
    // redrawn at their new places.
    Invalidate(FALSE);
    return TRUE;
}

void CBigScreenDlg::OnPaintBackground(CDC* dc)
{
    CPlayerDlg::OnPaintBackground(dc);
    CRect inner;
    GetInnerArea(&inner);
    // Filled before the layout is checked, so the inner area gets its colour even when there is no
    // room to lay anything out.
    dc->FillSolidRect(&inner, g_SkinManager.TintColor(RGB(0xAD, 0xD9, 0xFF)));
    const BigScreenLayout l = CurrentLayout();
    if (!l.laidOut)
        return;
    CRect header(l.header);
    dc->FillSolidRect(&header, g_SkinManager.PanelColor);
    dc->FillSolidRect(header.left, header.bottom - 1, header.Width(), 1, g_SkinManager.LineColor);
    CDCSaver saved(dc);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(g_SkinManager.ItemTextColor);
    dc->SelectObject(&g_SkinManager.BoldFont);
    if (!GetRoomTitle().IsEmpty()) {
        CRect text(header.left + 12, header.top, header.right - 12, header.bottom);
        dc->DrawText(GetRoomTitle(), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    PaintStatusStrip(dc, l.centre);
}

// The counter's digits as they roll, the host's level, the count-down bar
// to the next free gift and the on-air clock.
void CBigScreenDlg::PaintStatusStrip(CDC* dc, const BigScreenCentre& c)
{
    dc->SelectObject(&g_SkinManager.NormalFont);
    CString digits;
    // Each shown value is a roll offset, and dividing by the glyph height gives the digit. With a
    // glyph height h, 3h up to just below 4h shows 3, and 12h wraps to 2.
    for (int shown : m_counter.Shown())
        digits += static_cast<char16_t>(u'0' + (shown / CRollingCounter::kGlyphHeight) % 10);
    CRect counter(c.counter);
    dc->FillSolidRect(&counter, RGB(0x30, 0x30, 0x30));
    dc->SetTextColor(RGB(0xFF, 0xD7, 0x40));
    dc->DrawText(digits, &counter, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);

    dc->SetTextColor(g_SkinManager.ItemTextColor);
    CRect level(c.level);
    dc->FillSolidRect(&level, g_SkinManager.PanelColor);
    // The badge fills from the bottom up. Multiplying before dividing keeps the integer result
    // from collapsing to zero: a 40-pixel badge at half of kBadgeHeight is filled for 20 pixels.
    CRect levelFill(level.left, level.bottom - level.Height() * m_level.Progress() / CHostLevel::kBadgeHeight,
                    level.right, level.bottom);
    dc->FillSolidRect(&levelFill, g_SkinManager.TintColor(RGB(0xFF, 0xC0, 0x60)));
    dc->DrawText(CString(FormatText(u"%d级", m_level.Level())), &level,
                 DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);

    CRect countdown(c.countdown);
    dc->FillSolidRect(&countdown, RGB(0xE0, 0xE0, 0xE0));
    dc->FillSolidRect(countdown.left, countdown.top, m_countdown.Width(), countdown.Height(), RGB(0x60, 0xC0, 0x60));
    dc->DrawText(m_countdown.Text(), &countdown, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);

    CRect clock(c.onAirClock);
    dc->DrawText(OnAirClockText(std::nullopt), &clock, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);

    for (const auto& [rect, text] : {std::pair{c.follow, u"关注"}, std::pair{c.starGrab, u"抢星"}}) {
        CRect r(rect);
        dc->FillSolidRect(&r, g_SkinManager.PanelColor);
        dc->DrawText(text, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
}

void CBigScreenDlg::SetCountdown(LONG remaining)
{
    // Clamped before the cast, since -1 as a DWORD would be a count-down of 4294967295.
    m_countdown.Start(static_cast<DWORD>(std::max<LONG>(remaining, 0)));
    // Without a window only the value is stored and no timer starts. With one, SetTimer on the
    // same id replaces a running timer, so repeated calls do not stack up.
    if (GetSafeHwnd()) {
        SetTimer(kCountdownTimer, kCountdownMs);
        Invalidate(FALSE);
    }
}

void CBigScreenDlg::OnTimer(UINT_PTR id)
{
    if (id == kCountdownTimer) {
        // Tick answers false once nothing is left to count; the timer then stops, and the repaint
        // below still shows the final state.
        if (!m_countdown.Tick())
            KillTimer(kCountdownTimer);
        Invalidate(FALSE);
        return;
    }
    if (id == kCounterTimer) {
        if (!m_counter.Tick())
            KillTimer(kCounterTimer);
        Invalidate(FALSE);
        return;
    }
    // Ids other than the strip's two belong to the base room window and must reach it.
    CPlayerDlg::OnTimer(id);
}

LRESULT CBigScreenDlg::OnFreeGiftClicked(WPARAM, LPARAM)
{
    SendFreeGift();
    return 0;
}

std::string CBigScreenDlg::SendFreeGift()
{
    const LONG viewerId = g_GlobalData.CurrentUser.userId;
    const LONG managerId = GetManagerId();
    // The manager counts as present only while the connection's user list has him.
    const bool managerInRoom = m_connection.FindUser(managerId).has_value();
    if (const auto refusal = FreeGiftRefusal(managerInRoom, viewerId, managerId)) {
        ShowSystemText(*refusal);
        return {};
    }
    FreeGiftRequest request;
    request.userId = viewerId;
    request.managerId = managerId;
    request.partnerCode = static_cast<int>(GetPartnerId());
    request.roomId = GetRoomNumber();
    request.ownName = CString(g_GlobalData.CurrentUser.nickName);
    request.roomName = GetRoomTitle();
    std::string json = BuildFreeGiftRequest(request);
    // The result of the send is not looked at, so a non-empty answer means the request was handed
    // to the connection, not that the gift was accepted.
    m_connection.SendJsonRequest(GetRoomNumber(), json.data(), static_cast<LONG>(json.size()), managerId);
    return json;
}

void CBigScreenDlg::OnFansMicLeft(WPARAM seat, LPARAM target)
{
    // The LPARAM carries a pointer to a RoomUserRecord that must stay valid for this call; zero is
    // ignored.
    if (target)
        m_micEvents.WatchFansMic(static_cast<int>(seat), *reinterpret_cast<const RoomUserRecord*>(target));
}

void CBigScreenDlg::CheckDualScreen(CWnd* wnd)
{
    if (wnd && ::GetSystemMetrics(SM_CMONITORS) <= 1)
        ShowSystemMessage(u"你暂未设置双屏模式，", 511);
}

LONG CBigScreenDlg::GetMicUserId(int seat) const { return m_micEvents.GetMicUserId(seat); }

void CBigScreenDlg::ReleaseAVEngine()
{
    // The bar gives up its engine pointer before the base class releases the engine. The member is
    // used directly, not GetHostBar, so a bar whose window is gone is covered too.
    if (m_hostBar)
        m_hostBar->SetAVEngine(nullptr);
    CPlayerDlg::ReleaseAVEngine();
}

void CBigScreenDlg::OnHostMicEvent(const MicRequestRecord& record, int flag) { m_micEvents.OnHostMicEvent(record, flag); }

void CBigScreenDlg::OnUserEntered(const RoomUserRecord& record, int mark, int)
{
    const bool self = IsViewer(record.userId);
    const DWORD viewerRole = g_GlobalData.OwnRoomUser.roleWord;
    // A user hidden from this viewer stops here: no row, no greeting, no chat line and no mic
    // handling.
    if (IsHiddenFromViewer(record, self, viewerRole, GetViewerExtraFlags()))
        return;
    if (!HasWindow(m_pUserBar))
        return;
    m_pUserBar->AddUser(record);
    // Only a mark of 0 brings a greeting, never for the viewer himself, and not from an invisible
    // viewer, whose presence it would reveal.
    if (mark == 0 && !self && !CUserRights::IsInvisible(viewerRole))
        SendRoomGreeting(record);
    // The low word is 1 and the high word holds the low 16 bits of the mark: a mark of 2 gives
    // 0x20001.
    if (HasWindow(m_pChatView))
        m_pChatView->OnChatMessage(mark == 0 ? 1 : (static_cast<WPARAM>(mark & 0xFFFF) << 16) | 1,
                                   reinterpret_cast<LPARAM>(&record));
    if (self)
        m_micEvents.OnViewerEntered();
    // Old seats are dropped before the record's own mic state is applied below, so the clearing
    // cannot undo it.
    if (mark != 0)
        m_micEvents.DropStaleSeats(record);
    m_micEvents.OnUserListedOnMic(record, CUserRights::IsGuestId(static_cast<DWORD>(g_GlobalData.CurrentUser.userId)) != 0);
}

void CBigScreenDlg::OnUserLeft(WPARAM, LONG userId)
{
    m_micEvents.OnUserLeft(userId);
    // Skipped when the connection has no record of the user, so this handler has to run while he
    // is still listed there.
    if (m_connection.FindUser(userId))
        OnPrivateMicVideo(1, userId);
    if (HasWindow(m_pUserBar))
        m_pUserBar->RemoveUser(userId, true);
    if (HasWindow(m_pChatView))
        m_pChatView->UnblockAutoReply(userId);
}

void CBigScreenDlg::ResetRoom(int full)
{
    ClearAVServerList();
    if (HasWindow(m_pUserBar))
        m_pUserBar->Reset();
    if (HasWindow(m_pHornBar))
        m_pHornBar->ClearLines();
    // A zero argument clears more: the title here, and the keep-alive values and user list at the
    // end. A non-zero one keeps all three.
    if (!full)
        SetRoomTitle(nullptr, 0);
    if (HasWindow(m_pChatView))
        m_pChatView->ClearPendingLines();
    if (m_hostBar && m_hostBar->GetSafeHwnd())
        m_hostBar->SetPendingUser(0, CString(), 0);
    ResetMicState();
    m_micEvents.Reset();
    g_RoomViewer().OnMic = 0;
    m_connection.SetInRoom(0);
    if (GetSafeHwnd()) {
        KillTimer(kCountdownTimer);
        KillTimer(kCounterTimer);
    }
    // Start is called directly because SetCountdown(0) would set the timer just killed again.
    m_countdown.Start(0);
    if (!full) {
        m_connection.SetKeepAliveValues(0, 0);
        m_connection.ClearUsers();
    }
}
