/*
 * Runs the top-screen room window: it creates the bars around the chat, places and paints them,
 * and answers room events. Places come from LayoutTopScreen through CurrentLayout, which resizing,
 * splitter moves and painting share, so the painted borders follow the children. Room events
 * mostly go to helpers and members such as m_visit and m_micEvents, with this window adding its
 * own bars' part. The bars may be missing or without a window, so many steps test for that first.
 */
#include "top_screen_dlg.h"

#include "room_bars.h"
#include "room_frame_paint.h"
#include "room_reset_steps.h"
#include "room_user_steps.h"
#include "room_header_steps.h"
#include "shared_egg_dialog.h"

#include "dialog_room_msg.h"
#include "global_data.h"
#include "horn_line_builder.h"
#include "room_package_gift.h"
#include "paths.h"
#include "room_host.h"
#include "room_user_text.h"
#include "room_viewer_state.h"
#include "settings_program.h"
#include "skin_manager.h"
#include "stage_bar.h"
#include "textconv.h"
#include "top_screen_chat_input_rules.h"
#include "top_screen_enter_result.h"
#include "top_screen_gift_broadcast.h"
#include "user_rights.h"
#include "wnd_horn_msg_bar.h"
#include "wnd_msg_bar.h"
#include "wnd_user_bar.h"

#include <cstdlib>
#include <cstring>

using R = CUserRights;
using T = TopScreenTarget;

namespace {

const COLORREF kSplitterColour = 0xEBAC62;

} // namespace

BEGIN_MESSAGE_MAP(CTopScreenDlg, CPlayerDlg)
    ON_MESSAGE(WM_SPLITTER_MOVED, OnSplitterMoved)
    ON_MESSAGE(WM_ROOM_CHAT_SETTINGS, OnChatSettingsMsg)
    ON_WM_MOVE()
    ON_COMMAND(ID_ROOM_MANAGERS, OnRoomManagers)
    ON_COMMAND(ID_RECHARGE_NOTICE, OnRechargeNotice)
END_MESSAGE_MAP()

// The room's settings over this layout's configuration, left unapplied.
CTopScreenDlg::CTopScreenDlg()
{
    m_nPanelHeight = kTopScreenStripHeight;
    // The callback captures this window and reaches m_hostBars, so it may run only while the
    // window object lives.
    m_av.SetLayout({.configFile = u"Sorvane\\AVModule-3.xml",
                    .applyOnConnect = false,
                    .releaseBars = [this] { m_hostBars.ReleaseEngine(); }});
    m_visit.SetLayout(*this);
}

CTopScreenDlg::~CTopScreenDlg()
{
    // The window owns the strip bitmap, a plain GDI handle that nothing else here frees.
    if (m_hStripBk)
        ::DeleteObject(m_hStripBk);
}

BOOL CTopScreenDlg::OnInitDialog()
{
    CPlayerDlg::OnInitDialog();
    m_roomHeader = MakeRoomHeader<CWndRoomHeader>(m_links.header, GetPartnerId());
    // Set again after the base's init, so the strip height holds whatever that left in it.
    m_nPanelHeight = kTopScreenStripHeight;
    CreateMsgBar();
    LoadBitmaps();
    CreateChildren();
    // Comes last because Place skips a child that has no window yet; the children made with an
    // empty rectangle get their size here.
    RecalcLayout(1, 0);
    return TRUE;
}

void CTopScreenDlg::CreateMsgBar()
{
    m_pMsgBar = new CWndMsgBar;
    m_pMsgBar->SetRoom(&m_links.hornBar);
    // On failure the object stays without a window, and the layout passes over it through Place
    // and HasWindow.
    if (!m_pMsgBar->Create(this, kBarId))
        return;
    m_pMsgBar->SetFont(&g_SkinManager.NormalFont, FALSE);
    ApplyMsgBarSkin();
    m_pMsgBar->ModifyStyle(0, WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
}

void CTopScreenDlg::LoadBitmaps()
{
    // The old bitmap goes first, as this also runs on each skin change and would otherwise leak
    // one handle a time.
    if (m_hStripBk)
        ::DeleteObject(m_hStripBk);
    m_hStripBk = g_SkinManager.LoadBitmap(CSkinManager::SkinFolder() + u"BigScreen_bk.bmp", 0xFF00FF);
}

void CTopScreenDlg::CreateChildren()
{
    m_pUserBar = MakeUserBar(new CWndUserBar, this, kUserBarId, &m_userBarLink, GetRoomHost().UserEvents(),
                             IsFullMode() != 0);
    PlaceGiftBar(new CWndStageBar, kGiftBarId);
    m_pHornBar = MakeHornBar(new CWndHornMsgBar, &m_links.hornBar, this, kHornBarId);
    // The host bars draw on the engine held by m_av; its releaseBars callback makes them let go of
    // it.
    m_hostBars.Make<CWndNewHostAVBar>(this, AVBarRoom(), m_av.Engine());
    MakeChatBars(kBarId, true, WS_CHILD | WS_VISIBLE);
    MakeChatInput(std::make_unique<CInputChatEdit>(), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);

    m_managerBar.Create(u"", WS_CHILD | WS_VISIBLE, CRect(), this, kBarId);
    m_micQueueBar.Create(u"", WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(), this, kBarId);
    m_fansBar.Create(u"", WS_CHILD | WS_VISIBLE, CRect(), &m_links.header, kBarId);
    // The control id matters: OnSplitterMoved ignores a notice from any other. The colours are set
    // only once the window exists.
    if (m_splitter.Create(WS_CHILD | WS_VISIBLE, CRect(), this, IDC_ROOM_CHAT_SPLITTER, CSplitterBar::kHorizontal)) {
        m_splitter.SetBkColor(g_SkinManager.TintColor(kSplitterColour));
        m_splitter.SetBorder(g_SkinManager.TintColor(kSplitterColour), TRUE);
    }
}

CWndRoomHeader* CTopScreenDlg::GetRoomHeader() const
{
    // Null covers both no header and a header without a window, so callers have one case to test.
    return HasWindow(m_roomHeader.get()) ? m_roomHeader.get() : nullptr;
}

CWndHostAVBar* CTopScreenDlg::GetHostAVBar(int seat) const { return m_hostBars.At(seat); }

LONG CTopScreenDlg::GetMicUserId(int seat) const { return m_hostBars.UserAt(seat); }

// ---- layout and painting

bool CTopScreenDlg::CurrentLayout(TopScreenLayout& out)
{
    CRect client, inner;
    GetClientRect(&client);
    GetInnerArea(&inner);
    // More than a query: the layout passes the chat height to m_split, which may rescale the lower
    // pane. A repeated call with the same height changes nothing.
    return LayoutTopScreen(client, inner, GetMicQueueCollapsed() != 0, m_split, out);
}

namespace {
void Place(CWnd* child, const RECT& r)
{
    // MoveWindow takes a width and height, not a right and bottom: {10, 20, 110, 70} becomes 100
    // by 50 at (10, 20).
    if (child && child->GetSafeHwnd())
        child->MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top);
}
} // namespace

void CTopScreenDlg::PlaceChatPanes(const TopScreenChatPanes& panes)
{
    Place(m_lowerChat.Wnd(), panes.lower);
    Place(&m_splitter, panes.splitter);
    Place(m_upperChat.Wnd(), panes.upper);
}

BOOL CTopScreenDlg::RecalcLayout(int a, int b)
{
    CPlayerDlg::RecalcLayout(a, b);
    TopScreenLayout l;
    // Without inner height the children keep their last places, and the window's rectangle is not
    // noted.
    if (!CurrentLayout(l))
        return TRUE;
    Place(m_roomHeader.get(), l.header);
    Place(&m_managerBar, l.left.managerBar);
    Place(&m_micQueueBar, l.left.micQueueBar);
    Place(m_pUserBar, l.left.userBar);
    Place(&m_fansBar, l.right.fansBar);
    Place(m_pGiftBar, l.right.giftBar);
    Place(m_pHornBar, l.right.hornBar);
    Place(m_pMsgBar, l.msgBar);
    if (HasWindow(m_pMsgBar))
        m_pMsgBar->Redraw();
    for (int i = 0; i < 3; ++i)
        Place(m_hostBars.Slot(i), l.hostBars[i]);
    PlaceChatPanes(l.chat);
    Place(m_pChatInput.get(), l.chatInput);
    NoteWindowRect();
    return TRUE;
}

// The left column again after the queue bar folded or opened.
void CTopScreenDlg::SetMicQueueCollapsed(int folded)
{
    // The base is told first, so that later full layouts, which ask GetMicQueueCollapsed, agree
    // with the places set here.
    CPlayerDlg::SetMicQueueCollapsed(folded);
    CRect inner;
    GetInnerArea(&inner);
    // The client area's top is 0, so the bare column top gives the same rectangles as
    // LayoutTopScreen. Only the left column depends on the fold, so nothing else is moved.
    const TopScreenLeftColumn l = LayoutTopScreenLeftColumn(
        {inner.left, kTopScreenColumnsTop, inner.left + kTopScreenLeftWidth, inner.bottom}, folded != 0);
    Place(&m_managerBar, l.managerBar);
    Place(&m_micQueueBar, l.micQueueBar);
    Place(m_pUserBar, l.userBar);
}

LRESULT CTopScreenDlg::OnSplitterMoved(WPARAM id, LPARAM data)
{
    // The data is a pointer carried in the message, so it is tested before it is read.
    if (id != IDC_ROOM_CHAT_SPLITTER || !data)
        return 0;
    // The split changes before the layout is asked for, so the new pane height is what gets
    // placed; a distance of 20 downwards takes 20 off the lower pane, within its limits.
    m_split.OnSplitterMoved(reinterpret_cast<const SplitterNotify*>(data)->distance);
    // Where the full layout puts the chat area, so the panes stay in it.
    TopScreenLayout l;
    if (CurrentLayout(l))
        PlaceChatPanes(l.chat);
    return 0;
}

void CTopScreenDlg::DrawFrame(CDC* dc, int left, int top, int right, int bottom)
{
    PaintPlainRoomFrame(dc, {left, top, right, bottom}, g_SkinManager.TintColor(RGB(0xAD, 0xD9, 0xFF)),
                        RGB(0x1F, 0x63, 0x85));
    // Comes after the frame, since it fills the whole inner area and would be covered the other
    // way round.
    OnPaintBackground(dc);
}

void CTopScreenDlg::OnPaintBackground(CDC* dc)
{
    CRect client, inner;
    GetClientRect(&client);
    GetInnerArea(&inner);
    dc->FillSolidRect(&inner, g_SkinManager.TintColor(RGB(0xAD, 0xD9, 0xFF)));
    TopScreenLayout l;
    // With no layout the flat fill above is all that is painted.
    if (!CurrentLayout(l))
        return;
    const COLORREF border = g_SkinManager.LineColor;
    dc->Draw3dRect(inner.left, client.top + kTopScreenColumnsTop, kTopScreenLeftWidth,
                   inner.bottom - client.top - kTopScreenColumnsTop, border, border);
    // The strip's background along its top, its last copy cut to fit.
    const CRect strip(l.hostBars[0].left, l.hostBars[0].top, l.hostBars[2].right, l.hostBars[0].bottom);
    if (m_hStripBk) {
        // Zeroed first, so if GetObject fails the width is 0 and the loop below does not run.
        BITMAP bm{};
        ::GetObjectW(m_hStripBk, sizeof bm, &bm);
        CDC source;
        source.CreateCompatibleDC(dc);
        // The DC's former bitmap is kept and put back after the loop: a bitmap still selected into
        // a DC cannot be deleted, and LoadBitmaps deletes this one later.
        HGDIOBJ old = ::SelectObject(source.GetSafeHdc(), m_hStripBk);
        const CRect painted = TopScreenPaintedStrip(client, inner);
        // A bitmap 200 wide fills a strip of 500 as 200, 200 and 100. The test on the width also
        // keeps a step of 0 from looping for ever.
        for (int x = painted.left; bm.bmWidth > 0 && x < painted.right; x += bm.bmWidth)
            dc->BitBlt(x, painted.top, std::min<int>(bm.bmWidth, painted.right - x), bm.bmHeight, &source, 0, 0,
                       SRCCOPY);
        ::SelectObject(source.GetSafeHdc(), old);
    }
    // The border lies one pixel outside the bars at the left and right, where they do not cover
    // it.
    dc->Draw3dRect(strip.left - 1, strip.top, strip.Width() + 2, strip.Height(), border, border);
    const RECT chatRight = l.chat.upper;
    // One frame goes round both panes and the splitter, from a row above the upper pane to a row
    // below the lower.
    dc->Draw3dRect(chatRight.left - 1, l.chat.upper.top - 1, chatRight.right - chatRight.left + 2,
                   l.chat.lower.bottom - l.chat.upper.top + 2, border, border);
}

void CTopScreenDlg::OnMove(int x, int y)
{
    CPlayerDlg::OnMove(x, y);
    // The title button is laid out again only when MoveChatBarsWithWindow reports true.
    if (MoveChatBarsWithWindow())
        m_lowerChat.LayoutTitleButton();
}

// The height asked for is ignored; this room's strip is fixed at 220.
void CTopScreenDlg::ResetPanelHeight(int) { m_nPanelHeight = kTopScreenResetPanelHeight; }

void CTopScreenDlg::OnSkinChanged()
{
    CPlayerDlg::OnSkinChanged();
    // The strip bitmap is loaded anew before the repaint at the end, which would otherwise draw
    // the old skin's.
    LoadBitmaps();
    ApplyMsgBarSkin();
    ReloadSkins(GetRoomHeader(), ManagerBar(), FansBar());
    if (HasWindow(m_pGiftBar))
        m_pGiftBar->LoadSkin(1);
    ReskinChatBars();
    ReskinHornBar(m_pHornBar);
    m_hostBars.Reskin();
    // Last, so that the repaint finds all bars and bitmaps in the new skin.
    if (GetSafeHwnd())
        Invalidate(TRUE);
}

void CTopScreenDlg::OnRoomTitleChanged() { ShowRoomTitle(GetRoomTitle(), m_pMsgBar, GetRoomHeader()); }

void CTopScreenDlg::SetHeaderNetState(LONG roundTripMs, int networkArea)
{
    ShowHeaderNetState(GetRoomHeader(), roundTripMs, networkArea);
}

void CTopScreenDlg::UpdateOnlineState() { ShowHeaderOnlineState(GetRoomHeader()); }

// ---- chat routing

// A package gift: its line in the upper pane; the sender's own text, or the
// room's with its first-person form, as tips.
void CTopScreenDlg::OnPackageGift(const PackageResult& r, int own)
{
    const PackageGiftParties parties = GatherPackageGiftParties(r, own, m_connection);
    // The line is added even when no notice can be built; only the tips depend on the notice.
    m_upperChat.AddPackageGiftLine(PackageGiftLine(parties, r.packageid));
    if (const auto notice = BuildPackageGiftNotice(parties))
        ShowPackageGiftTexts(*this, parties, *notice);
}

void CTopScreenDlg::UncheckChatInput()
{
    if (CInputChatEdit* input = ChatInput())
        input->SetCheckOff();
}

LRESULT CTopScreenDlg::OnChatSettingsMsg(WPARAM wParam, LPARAM lParam) { return ApplyChatSettings(wParam, lParam); }

LRESULT CTopScreenDlg::ApplyChatSettings(WPARAM, LPARAM)
{
    // The message's parameters are not used: the settings are read afresh from the connection into
    // a zeroed record.
    RoomChatSettings settings{};
    m_connection.GetRoomSettings(&settings);
    CInputChatEdit* input = ChatInput();
    if (!input)
        return 0;
    const TopScreenChatInputRules rules = TopScreenChatInputRulesFor(settings.options, settings.interval);
    input->SetVipOnly(rules.vipOnly ? 1 : 0);
    // The interval is optional; when the rules give none, the input keeps the one it has.
    if (rules.interval)
        input->SetSpeakInterval(static_cast<unsigned>(*rules.interval));
    input->SetRegisteredOnly(rules.guestsBlocked ? 1 : 0);
    return 0;
}

void CTopScreenDlg::OnRoomManagers()
{
    // Stays 0 when there is no input or no tool bar, and the dialog is then opened with no chosen
    // user.
    LONG target = 0;
    if (CInputChatEdit* input = ChatInput())
        if (CChatToolBar* bar = input->GetToolBar())
            target = static_cast<LONG>(bar->GetTargetId());
    m_settingsMenu.ShowManagerDialog(target);
}

void CTopScreenDlg::OnRechargeNotice()
{
    CDialogRoomMsg dialog(this);
    dialog.SetTitleText(u"充值公告设置");
    dialog.SetRoomWindow(&m_links.hornHost);
    // The three notice parts are handed over before DoModal, which does not return until the
    // dialog closes.
    dialog.SetTimedNoticePart2(m_lowerChat.TimedNoticePart(2));
    dialog.SetTimedNoticePart3(m_lowerChat.TimedNoticePart(3));
    dialog.SetTimedNoticePart1(m_lowerChat.TimedNoticePart(1));
    dialog.DoModal();
}

// ---- room events

void CTopScreenDlg::OnHostMicEvent(const MicRequestRecord& record, int flag) { m_micEvents.OnHostMicEvent(record, flag); }

void CTopScreenDlg::RemoveMicQueueUser(const RoomUserRecord& record)
{
    if (CWndMaixuBar* bar = MicQueueBar())
        bar->RemoveUserRecord(&record);
}

void CTopScreenDlg::OnUserEntered(const RoomUserRecord& record, int mark, int isNew)
{
    // When the user bar does not list the user, the rest is skipped: no enter line, no mic or
    // manager follow-up.
    if (!ListEnteredUser(m_pUserBar, record, m_users.GetViewerExtraFlags()))
        return;
    // The enter line in the upper pane; the viewer's own entry sets the chat
    // line's text format again.
    const auto enterLine = [&](WPARAM code) { m_upperChat.ShowEnterLine(code, record); };
    const auto ownEntry = [&] {
        if (CInputChatEdit* input = ChatInput())
            input->ReapplyTextFormat();
    };
    // The two lambdas are this room's part in the shared steps. The first captures by reference
    // the record it shows, so it must not be kept beyond this call.
    FollowUserListing(*this, m_micEvents, m_managersPresent, record, mark, isNew != 0, {enterLine, ownEntry});
}

void CTopScreenDlg::OnUserLeft(WPARAM, LONG userId)
{
    m_managersPresent.NoteLeft(userId);
    m_micEvents.OnUserLeft(userId);
    ForgetLeftUser(*this, userId);
    // The user bar entry is removed only when the upper pane has a window as well.
    if (HasWindow(m_pUserBar) && m_upperChat.Wnd())
        m_pUserBar->RemoveUser(userId, true);
    if (CWndMaixuBar* bar = MicQueueBar())
        bar->RemoveUser(static_cast<int>(userId));
    // Lifts the block that BlockAutoReply put on the lower bar, so it does not outlast the user's
    // stay.
    m_lowerChat.UnblockAutoReply(userId);
    DropGiftReceiver(m_pGiftBar, userId, true);
}

void CTopScreenDlg::ResetRoom(int full)
{
    // ResetRoomBars opens the reset and EndRoomVisit closes it, both with the same flag; the
    // clearing between them is done whatever the flag.
    m_visit.ResetRoomBars(full);
    if (CWndMaixuBar* bar = MicQueueBar())
        bar->RemoveAllUsers();
    m_upperChat.ClearChat();
    m_lowerChat.ClearChat();
    CloseSharedEggDialog();
    m_hostBars.ClearPending();
    m_shows.ClearGiftShows();
    ResetRoomMics(*this, m_micEvents, ManagerBar(), m_managersPresent);
    m_visit.EndRoomVisit(full);
}

// The base's handling but for an entry, which this room's own rules settle.
void CTopScreenDlg::OnEnterRoomResult(LONG code, LONG roomId)
{
    // The visit's FoundInList is passed as the link flag, so the same code can lead to different
    // actions.
    switch (TopScreenEnterActionFor(static_cast<int>(code), m_visit.FoundInList())) {
    case TopScreenEnterAction::Entered: {
        // An entry returns without reaching m_visit.OnEnterRoomResult, so the result is recorded
        // by hand here.
        m_visit.SetLastEnterResult(code);
        const bool ownPartner = m_nPartnerId == g_GlobalData.GetPartnerId();
        CString key(u"Version");
        // The viewer's own partner uses the plain key "Version"; a room of partner 7 reads
        // "Version7", which keeps the stored versions apart.
        if (!ownPartner)
            key.Format(u"Version%d", m_nPartnerId);
        m_catalogue.ReadStoredVersion(key);
        AddTopScreenRecentRoom(g_GlobalData.RecentRooms, roomId);
        GetRoomHost().ShowRecentRooms();
        m_connection.SetInRoom(1);
        // Taken from the role held at this moment, as a record of the state on entry.
        g_RoomViewer().InvisibleAtEntry = R::IsInvisible(g_GlobalData.OwnRoomUser.roleWord) ? 1 : 0;
        if (CInputChatEdit* input = ChatInput())
            input->ReapplyTextFormat();
        m_lowerChat.AddPromotionLine();
        // The mic button's toggle is cleared; the other buttons keep theirs.
        if (CWndSScreenManangerBar* bar = ManagerBar(); bar && bar->MicMenuButton().GetSafeHwnd())
            bar->MicMenuButton().SetToggle(0);
        // The fans bar opens its room page only now that the entry is settled and the connection
        // marked as in the room.
        if (CWndFansBar* bar = FansBar())
            bar->NavigateRoomPage();
        m_visit.RefreshPropsOnEntry();
        return;
    }
    case TopScreenEnterAction::DisableChatInput:
        // The visit handles the code first, and the text format is applied to the input
        // afterwards, so it reflects what that handling set.
        m_visit.OnEnterRoomResult(code, roomId);
        if (CInputChatEdit* input = ChatInput())
            input->ReapplyTextFormat();
        return;
    // Entries aside, the remaining actions need nothing of this window and go to the visit with
    // the code and room unchanged.
    default: m_visit.OnEnterRoomResult(code, roomId); return;
    }
}
