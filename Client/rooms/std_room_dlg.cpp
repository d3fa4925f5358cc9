#include "std_room_dlg.h"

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

// The caption bar takes the place of the frame's caption.
CStdRoomDlg::CStdRoomDlg()
{
    m_nCaptionHeight = 0;
    m_nTitleBarHeight = 0;
}

CStdRoomDlg::~CStdRoomDlg()
{
    if (m_hHostBarBk)
        ::DeleteObject(m_hHostBarBk);
}

BOOL CStdRoomDlg::OnInitDialog()
{
    CPlayerDlg::OnInitDialog();
    CreateRoomHeader();
    m_pUserBar = new CWndUserBar;
    if (m_pUserBar->Create(this, kUserBarId, &m_userBarLink, GetRoomHost().UserEvents()))
        m_pUserBar->ShowWindow(IsFullMode() ? SW_SHOW : SW_HIDE);
    CreateMsgBar();
    CreateChatView();
    CreateGiftBar();
    CreateHornBar();
    LoadHostBarBackground();
    CreateHostBars();
    CreateManagerBar();
    RecalcLayout(1, 0);
    return TRUE;
}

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

// The caption bar gives the room's settings menu, moves and sizes the window.
void CStdRoomDlg::CreateRoomHeader() { m_roomHeader = MakeRoomHeader<CWndRoomHeader>(*this, GetPartnerId()); }

void CStdRoomDlg::CreateGiftBar()
{
    PlaceGiftBar(new CWndStageBar, kGiftBarId);
}

void CStdRoomDlg::CreateManagerBar()
{
    if (!m_managerBar.Create(u"", WS_CHILD | WS_VISIBLE, CRect(), this, kManagerBarId))
        return;
    m_managerBar.SetFont(&g_SkinManager.NormalFont, FALSE);
}

void CStdRoomDlg::OfferGiftReceiver(const RoomUserRecord& record)
{
    if (!HasWindow(m_pGiftBar))
        return;
    m_pGiftBar->AddReceiver(RoomUserName(record), record.userId);
}

CWndRoomHeader* CStdRoomDlg::GetRoomHeader() const
{
    return HasWindow(m_roomHeader.get()) ? m_roomHeader.get() : nullptr;
}

CWndSScreenManangerBar* CStdRoomDlg::GetManagerBar() { return HasWindow(&m_managerBar) ? &m_managerBar : nullptr; }

void CStdRoomDlg::CreateMsgBar()
{
    m_pMsgBar = new CWndMsgBar;
    m_pMsgBar->SetRoom(this);
    if (m_pMsgBar->Create(this, kMsgBarId))
        ApplyMsgBarSkin();
}

void CStdRoomDlg::CreateHornBar()
{
    m_pHornBar = new CWndHornMsgBar;
    m_pHornBar->SetRoom(this);
    if (!m_pHornBar->Create(this))
        return;
    m_pHornBar->SetDlgCtrlID(kHornBarId);
    m_pHornBar->SetColor(g_SkinManager.PanelColor);
    m_pHornBar->SetBackground(g_SkinManager.m_hHornBarBk, 3, 0);
    m_pHornBar->SetTitle(u"小喇叭: ");
}

void CStdRoomDlg::LoadHostBarBackground()
{
    if (m_hHostBarBk)
        ::DeleteObject(m_hHostBarBk);
    m_hHostBarBk = g_SkinManager.LoadBitmap(CSkinManager::SkinFolder() + u"HostAvBar_bk.bmp", 0xFF00FF);
}

void CStdRoomDlg::CreateHostBars()
{
    for (int seat = 1; seat <= 3; ++seat) {
        auto bar = std::make_unique<CWndHostAVBar>();
        if (!bar->Create(this, seat))
            continue;
        bar->SetAVEngine(m_pAVEngine);
        bar->SetThemeColor(g_SkinManager.TintColor(0xF3E9D7));
        if (m_hHostBarBk)
            bar->SetBackground(m_hHostBarBk, 9, 0);
        bar->SetOwnerWnd(this);
        m_hostBars[seat - 1] = std::move(bar);
    }
}

void CStdRoomDlg::OnSkinChanged()
{
    CPlayerDlg::OnSkinChanged();
    if (CWndSScreenManangerBar* bar = GetManagerBar())
        bar->ReloadSkin();
    if (CWndRoomHeader* header = GetRoomHeader())
        header->ReloadSkin();
    if (HasWindow(m_pGiftBar))
        m_pGiftBar->LoadSkin(1);
    if (HasWindow(m_pHornBar))
        m_pHornBar->ReloadSkin();
    ApplyMsgBarSkin();
    LoadHostBarBackground();
    for (const auto& bar : m_hostBars)
        if (HasWindow(bar.get())) {
            bar->SetThemeColor(g_SkinManager.TintColor(0xF3E9D7));
            if (m_hHostBarBk)
                bar->SetBackground(m_hHostBarBk, 9, 0);
            bar->ReloadSkin();
        }
}

void CStdRoomDlg::OnRoomTitleChanged() { ShowRoomTitle(GetRoomTitle(), m_pMsgBar, GetRoomHeader()); }

void CStdRoomDlg::SetHeaderNetState(LONG roundTripMs, int networkArea)
{
    ShowHeaderNetState(GetRoomHeader(), roundTripMs, networkArea);
}

void CStdRoomDlg::UpdateOnlineState() { ShowHeaderOnlineState(GetRoomHeader()); }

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
    for (int i = 0; i < 3; ++i)
        exists[i] = HasWindow(m_hostBars[i].get());
    return LayoutStdRoom(client, inner, IsFullMode() != 0, exists, HasWindow(m_pGiftBar));
}

BOOL CStdRoomDlg::RecalcLayout(int a, int b)
{
    CPlayerDlg::RecalcLayout(a, b);
    const StdRoomLayout l = CurrentLayout();
    const auto place = [](CWnd* child, const RECT& r) {
        if (child && child->GetSafeHwnd())
            child->MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top);
    };
    place(m_pMsgBar, l.msgBar);
    if (HasWindow(m_pMsgBar))
        m_pMsgBar->Redraw();
    if (!l.fullView)
        return TRUE;
    place(m_roomHeader.get(), l.header);
    for (int i = 0; i < 3; ++i)
        place(m_hostBars[i].get(), l.left.hostBars[i]);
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
    dc->FillSolidRect(left, top, right - left, bottom - top, g_SkinManager.TintColor(RGB(0xAD, 0xD9, 0xFF)));
    const COLORREF border = RGB(0x1F, 0x63, 0x85);
    dc->FillSolidRect(left, top, right - left, 1, border);
    dc->FillSolidRect(left, bottom - 1, right - left, 1, border);
    dc->FillSolidRect(left, top, 1, bottom - top, border);
    dc->FillSolidRect(right - 1, top, 1, bottom - top, border);
}

CWndHostAVBar* CStdRoomDlg::GetHostAVBar(int seat) const
{
    if (seat < 1 || seat > 3 || !HasWindow(m_hostBars[seat - 1].get()))
        return nullptr;
    return m_hostBars[seat - 1].get();
}

LONG CStdRoomDlg::GetMicUserId(int seat) const
{
    const CWndHostAVBar* bar = GetHostAVBar(seat);
    return bar ? static_cast<LONG>(bar->GetUserId()) : 0;
}

// The bars give the engine back before it goes: a bar that kept it would
// stop its video on a released object when it is destroyed.
void CStdRoomDlg::ReleaseAVEngine()
{
    for (const auto& bar : m_hostBars)
        if (bar)
            bar->SetAVEngine(nullptr);
    CPlayerDlg::ReleaseAVEngine();
}

void CStdRoomDlg::OnHostMicEvent(const MicRequestRecord& record, int flag) { m_micEvents.OnHostMicEvent(record, flag); }

void CStdRoomDlg::OnUserEntered(const RoomUserRecord& record, int mark, int isNew)
{
    if (ListEnteredUser(m_pUserBar, record, GetViewerExtraFlags()))
        AfterUserListed(record, mark, isNew != 0);
}

// The user bar takes the list sorted once; the rest follows user by user.
void CStdRoomDlg::OnUsersEntered(const std::vector<RoomUserRecord>& records, int mark)
{
    if (!HasWindow(m_pUserBar))
        return;
    const DWORD viewerRole = g_GlobalData.OwnRoomUser.roleWord;
    std::vector<RoomUserRecord> shown;
    shown.reserve(records.size());
    for (const RoomUserRecord& record : records)
        if (!IsHiddenFromViewer(record, IsViewer(record.userId), viewerRole, GetViewerExtraFlags()))
            shown.push_back(record);
    m_pUserBar->AddUsers(shown);
    for (const RoomUserRecord& record : shown)
        AfterUserListed(record, mark, true);
}

void CStdRoomDlg::AfterUserListed(const RoomUserRecord& record, int mark, bool announce)
{
    const bool self = IsViewer(record.userId);
    if (GreetsEnteredUser(record, mark, announce))
        SendRoomGreeting(record);
    if (announce && HasWindow(m_pChatView))
        m_pChatView->OnChatMessage(EnterLineCode(mark),
                                   reinterpret_cast<LPARAM>(&record));
    if (self) {
        m_micEvents.OnViewerEntered();
        if (IsRoomStaff(record.roleWord))
            for (const auto& bar : m_hostBars)
                if (HasWindow(bar.get()) && bar->GetUserId() != 0 && bar->CanForceOffMic(bar->GetUserId()))
                    bar->UpdateFuncButton();
    }
    if (mark != 0 && record.seatValue == 0)
        m_micEvents.DropStaleSeats(record.userId);
    if (m_managersPresent.NoteListed(record, self))
        OfferGiftReceiver(record);
    m_micEvents.OnUserListedOnMic(record);
}

void CStdRoomDlg::OnUserLeft(WPARAM, LONG userId)
{
    m_managersPresent.NoteLeft(userId);
    m_micEvents.OnUserLeft(userId);
    if (m_connection.FindUser(userId)) {
        OnPrivateMicVideo(1, userId);
        SendToChatInput(userId);
    }
    if (g_GlobalData.OwnRoomUser.stateBits & 0x4)
        std::erase_if(m_watchers, [userId](const RoomUserRecord& w) { return w.userId == userId; });
    if (HasWindow(m_pUserBar))
        m_pUserBar->RemoveUser(userId, true);
    if (HasWindow(m_pGiftBar))
        m_pGiftBar->RemoveReceiver(userId);
    if (HasWindow(m_pChatView))
        m_pChatView->UnblockAutoReply(userId);
}

void CStdRoomDlg::ResetRoom(int full)
{
    ResetRoomBars(full);
    if (HasWindow(m_pChatView))
        m_pChatView->ClearPendingLines();
    CloseSharedEggDialog();
    for (const auto& bar : m_hostBars)
        if (HasWindow(bar.get()))
            bar->SetPendingUser(bar->GetUserId(), CString(), 0);
    ClearGiftShows();
    ResetMicState();
    m_micEvents.Reset();
    // The input back to sending chat (its "focus mode" 3).
    if (HasWindow(m_pChatView))
        m_pChatView->SetChatMode();
    if (CWndSScreenManangerBar* bar = GetManagerBar())
        bar->ResetMicButtons(3);
    m_managersPresent.Clear();
    EndRoomVisit(full);
}

void CStdRoomDlg::BringChatPopupToTop()
{
    if (HasWindow(m_pChatView))
        m_pChatView->BringInputPopupToTop();
}

void CStdRoomDlg::NotifyChatInputBar()
{
    if (HasWindow(m_pChatView))
        m_pChatView->NotifyInputBar();
}

void CStdRoomDlg::OnMove(int x, int y)
{
    const CRect before = m_lastWindowRect;
    CPlayerDlg::OnMove(x, y);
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
    const auto notice = BuildPackageGiftNotice(parties);
    if (!notice)
        return;
    if (parties.ownRequest)
        ShowSystemText(notice->ownText);
    else
        AddChatTipLine(notice->roomText, notice->firstPersonText);
}
