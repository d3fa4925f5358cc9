/*
 * Runs the window of a room built around one large host video: it creates the bars, buttons and
 * popups, paints the strip beside the video and hands the room's events to helper objects.
 * CurrentLayout works out the rectangles afresh from the window's size and from the pictures and
 * movies present, and placing, painting and mouse handling read them from there, so what is drawn
 * and what can be clicked agree. Pictures have to be loaded before the children that show them are
 * set up. Counters, effects and movies advance through OnTimer. ResetRoom returns the window to
 * its state between visits.
 */
#include "big_screen_dlg.h"

#include "room_bars.h"
#include "room_frame_paint.h"
#include "room_reset_steps.h"
#include "room_user_steps.h"
#include "room_header_steps.h"
#include "chat_tool_bar.h"

#include "chat_view.h"
#include "dialog_need_agree.h"
#include "mic_event_ranks.h"
#include "room_package_gift.h"
#include "room_user_text.h"
#include "user_menu_ids.h"
#include "shared_egg_dialog.h"
#include "dc_scopes.h"
#include "flash_host_wnd.h"
#include "free_gift_rules.h"
#include "gift_notice_record.h"
#include "global_data.h"
#include "room_host.h"
#include "room_viewer_state.h"
#include "settings_program.h"
#include "std_room_mic_events.h"
#include "skin_manager.h"
#include "user_rights.h"
#include "new_stage_bar.h"
#include "paths.h"
#include "textconv.h"
#include "wnd_new_horn_msg_bar.h"
#include "wnd_user_bar.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Ids of the status strip's own timers, clear of the room's.
constexpr UINT_PTR kCounterTimer = 1101, kCountdownTimer = 1102, kEffectBatchTimer = 10001, kEffectClearTimer = 10002;
// In milliseconds. An effect batch is shown every 3000 and cleared 1000 later, so a batch is gone
// well before the next one is due.
constexpr UINT kCounterMs = 100, kCountdownMs = 1000, kEffectBatchMs = 3000, kEffectClearMs = 1000;
// The activity movie's return to its base value, and its retry while the
// movie file is missing (the hall fetches it in the background).
constexpr UINT_PTR kActivityRevertTimer = 50015, kActivityRetryTimer = 50016;
constexpr UINT kActivityRetryMs = 300000;
constexpr const char16_t* kActivityMovie = u"Activity\\Activity.swf";

bool IsViewer(LONG userId) { return g_GlobalData.IsCurrentUserId(static_cast<DWORD>(userId)) != 0; }

// Owner-drawn children: child, visible, clipping, owner draw.
constexpr DWORD kStripChildStyle = 0x5600000B;
// A COLORREF holds its bytes as blue, green, red from the top, so 0xC85597 is red 0x97, green
// 0x55, blue 0xC8.
constexpr COLORREF kOnAirTextColor = 0xC85597, kOnAirSkinTextColor = 0xE583BB;

// Worked out on each call. A child that was given this colour has to be given it again after a
// skin change, as OnSkinChanged does for the egg and treasure buttons.
COLORREF WindowFace() { return g_SkinManager.TintColor(RGB(0xAD, 0xD9, 0xFF)); }

// The caller owns the bitmap; FreeStripPictures deletes those kept in m_pictures. The key colour
// is the one DrawRow and the level badge pass to TransparentBlt.
HBITMAP LoadStripPicture(const char16_t* name)
{
    return g_SkinManager.LoadBitmap(CSkinManager::SkinFolder() + name, 0xFF00FF);
}

// A missing picture measures 0 by 0, which is how DrawRow and the frame painter's stretch helper
// skip it without a test of their own.
SIZE PictureSize(HBITMAP picture)
{
    BITMAP info{};
    if (!picture || !::GetObjectW(picture, sizeof info, &info))
        return {};
    return {info.bmWidth, info.bmHeight};
}

// One row of a picture of equal state rows, drawn with the key colour clear.
void DrawRow(CDC* dc, HBITMAP picture, int rows, int row, const RECT& at)
{
    // Only the top left corner of the target rectangle counts; the row is drawn at its own size,
    // not scaled. In a picture 88 high with 4 rows, h is 22 and row 2 is read from y 44.
    const SIZE size = PictureSize(picture);
    if (size.cx == 0 || rows <= 0)
        return;
    const int h = size.cy / rows;
    CDC source;
    source.CreateCompatibleDC(dc);
    HGDIOBJ old = source.SelectObject(picture);
    ::TransparentBlt(dc->GetSafeHdc(), at.left, at.top, size.cx, h, source.GetSafeHdc(), 0, row * h, size.cx, h,
                     0xFF00FF);
    // GDI does not delete a bitmap that is still selected into a device context, so the old one
    // goes back before source ends.
    source.SelectObject(old);
}

// The consent prompt, registered in the room's table once its window is up
// so that a withdrawn request or a leave can close it.
class CMicPrompt : public CDialogNeedAgree {
public:
    CMicPrompt(CPlayerDlg* room, CMicPromptTable& table, LONG userId)
        : CDialogNeedAgree(&room->Links().micConsent), m_table(table), m_userId(userId)
    {
    }

protected:
    BOOL OnInitDialog() override
    {
        const BOOL result = CDialogNeedAgree::OnInitDialog();
        m_table.Register(m_userId, GetSafeHwnd());
        return result;
    }

private:
    CMicPromptTable& m_table;
    LONG m_userId;
};

} // namespace

// Messages without an entry here go on to CPlayerDlg's map. The move and mouse handlers call the
// base themselves, while OnTimer passes on only the ids it does not handle.
BEGIN_MESSAGE_MAP(CBigScreenDlg, CPlayerDlg)
    ON_WM_TIMER()
    ON_WM_MOUSEMOVE()
    ON_WM_MOVE()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDOWN()
    ON_MESSAGE(WM_FREE_GIFT_CLICKED, OnFreeGiftClicked)
    ON_COMMAND(kTreasureButtonId, OnTreasureButton)
END_MESSAGE_MAP()

CBigScreenDlg::~CBigScreenDlg()
{
    // The popups go before the engine module they were made from.
    for (auto& popup : m_fansPopups)
        if (popup && popup->GetSafeHwnd())
            popup->DestroyWindow();
    // Windows are destroyed while their C++ objects still exist; the members themselves are
    // released after this body ends.
    if (m_starStage && m_starStage->GetSafeHwnd())
        m_starStage->DestroyWindow();
    ClearEffects();
    if (m_freeStage)
        m_freeStage->Close();
    if (m_activityMovie)
        m_activityMovie->Close();
    FreeStripPictures();
}

// The order matters. The strip pictures come before CreateStripChildren, which hands their handles
// to the buttons and the clock, and before LoadLevelPicture, which does nothing without the badge
// picture. The bars exist before RecalcLayout places them, and the two movies come last and take
// their own places from CurrentLayout.
BOOL CBigScreenDlg::OnInitDialog()
{
    CPlayerDlg::OnInitDialog();
    m_userMenu.SetLayoutRule([this](UINT id) { return LayoutMenuRule(id); });
    m_roomHeader = MakeRoomHeader<CWndNewRoomHeader>(m_links.header, GetPartnerId());
    m_pUserBar = MakeUserBar(new CWndNewUserBar, this, kUserBarId, &m_userBarLink, GetRoomHost().UserEvents(), true);
    CreateGiftBar();
    CreateLeftBars();
    m_pHornBar = MakeHornBar(new CWndNewHornMsgBar, &m_links.hornBar, this, kHornBarId);
    CreateHostBar();
    if (m_fansBar.Create(u"", WS_CHILD | WS_VISIBLE, CRect(), &m_links.header, kBarId))
        m_fansBar.SetBkColor(g_SkinManager.PanelColor);
    CreateChatView();
    LoadStripPictures();
    CreateStripChildren();
    LoadLevelPicture(); // level 1's, until the room tells the host's experience
    CreateTips();
    CreateStarStagePopup();
    m_counter.SetValue(0);
    // This timer keeps running between batches; a tick with nothing pending just removes effect
    // windows that are left. The counter and count-down timers, by contrast, are stopped when they
    // come to rest.
    SetTimer(kEffectBatchTimer, kEffectBatchMs);
    RecalcLayout(1, 0);
    CreateActivityMovie();
    CreateFreeStageMovie();
    return TRUE;
}

void CBigScreenDlg::CreateGiftBar()
{
    PlaceGiftBar(new CWndNewStageBar, kGiftBarId);
}

void CBigScreenDlg::CreateLeftBars()
{
    m_micListBar.Create(u"", WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(), this, kBarId);
    if (m_managerBar.Create(u"", WS_CHILD | WS_VISIBLE, CRect(), this, kBarId)) {
        m_managerBar.SetFont(&g_SkinManager.NormalFont, FALSE);
        m_managerBar.SetBkColor(g_SkinManager.PanelColor);
    }
}

// The one table that both loading and freeing walk, so a picture added here is handled by both;
// the array's size has to grow with it. The entries point into this object's own members and are
// valid only as long as it lives.
std::array<std::pair<HBITMAP*, const char16_t*>, 14> CBigScreenDlg::StripPictures::Files()
{
    return {{{&frame, u"HostScreen_bk.bmp"}, {&frameLeft, u"HostScreen_bk_left.bmp"},
             {&frameMid, u"HostScreen_bk_mid.bmp"}, {&frameRight, u"HostScreen_bk_right.bmp"},
             {&frameBottomLeft, u"HostScreen_bk_bottom_left.bmp"}, {&frameBottomRight, u"HostScreen_bk_bottom_right.bmp"},
             {&frameBottomMid, u"HostScreen_bk_bottom_mid.bmp"}, {&egg, u"GlodenEgg.bmp"}, {&treasure, u"Treasure.bmp"},
             {&follow, u"Attention.bmp"}, {&starGrab, u"Star_Competition.bmp"}, {&levelUp, u"LevelUp.bmp"},
             {&counter, u"TreasureNum.bmp"}, {&anchorName, u"AnchorName.bmp"}}};
}

// Also called on a skin change, which deletes the handles the egg button, treasure button and
// clock were given; the caller has to pass them the new ones. A handle that stays null marks the
// picture as absent, and CurrentLayout reports that to the layout.
void CBigScreenDlg::LoadStripPictures()
{
    FreeStripPictures();
    for (auto [picture, file] : m_pictures.Files())
        *picture = LoadStripPicture(file);
    m_hostStage.Load(CSkinManager::SkinFolder() + u"HostScreen_bk.jpg");
    m_counterDigits.Load(CSkinManager::SkinFolder() + u"Number.png");
    m_countdownTrack.Load(CSkinManager::SkinFolder() + u"daojishi01.png");
    m_countdownFill.Load(CSkinManager::SkinFolder() + u"daojishi02.png");
}

// Setting the handles to null lets this run again without deleting twice: LoadStripPictures calls
// it before each load, and the destructor calls it once more.
void CBigScreenDlg::FreeStripPictures()
{
    for (auto [picture, file] : m_pictures.Files())
        if (*picture) {
            ::DeleteObject(*picture);
            *picture = nullptr;
        }
}

// The golden-egg and treasure buttons beside the host screen, the on-air
// clock under its left corner.
void CBigScreenDlg::CreateStripChildren()
{
    // The egg's face is round: the window's face shows around it.
    if (m_eggButton.Create(u"", kStripChildStyle, CRect(), this, kEggButtonId)) {
        m_eggButton.SetBkColor(WindowFace());
        m_eggButton.SetBitmap(m_pictures.egg, 0xFF00FF, 4);
    }
    if (m_treasureButton.Create(u"", kStripChildStyle, CRect(), this, kTreasureButtonId)) {
        m_treasureButton.SetBkColor(WindowFace());
        m_treasureButton.SetBitmap(m_pictures.treasure, 0xFF00FF, 4);
    }
    if (!m_onAirClock.Create(u"", WS_CHILD | WS_VISIBLE, CRect(), this, kOnAirClockId))
        return;
    m_onAirClock.SetText(OnAirClockText(std::nullopt));
    m_onAirClock.SetTextFont(&g_SkinManager.NormalFont);
    m_onAirClock.SetHoverFont(&g_SkinManager.NormalFont);
    m_onAirClock.SetTextAlign(DT_CENTER);
    m_onAirClock.SetTextColor(kOnAirTextColor);
    m_onAirClock.SetBackground(m_pictures.anchorName, 1, 0, 0);
}

// The free-gift box left of the host screen, its badge the free gifts held;
// a click on a badge above 0 sends one to the room's manager.
void CBigScreenDlg::CreateFreeStageMovie()
{
    m_freeStage.reset();
    const CString movie = CSkinManager::SkinFolder() + u"FreeStage.swf";
    // Room kind 11 goes without this box. PaintStatusStrip leaves out the count-down bar for the
    // same kind.
    if (GetRoomKind() == 11 || !FileExists(movie))
        return;
    auto host = std::make_unique<CFlashHostWnd>();
    host->SetMovie(movie);
    host->m_nPlaceMode = 0;
    host->m_nWidth = kBigScreenFreeStageWidth;
    host->m_nHeight = kBigScreenFreeStageHeight;
    CRect place = FreeStageMovieRect(CurrentLayout().centre.hostVideo);
    // The movie sits in a popup window, which is placed in screen coordinates, while the layout
    // works in client coordinates.
    ClientToScreen(&place);
    host->m_rcPlace = place;
    host->m_nBadgeMode = 1;
    host->m_pTooltipParent = this;
    // The host becomes m_freeStage only once its window exists. On failure it is discarded and the
    // member stays null, so CurrentLayout reports no box.
    if (!host->Create(CLSID_ShockwaveFlash, WS_EX_LAYERED, WS_POPUP | WS_CLIPSIBLINGS, GetSafeHwnd(), nullptr) ||
        !host->GetHostWindow())
        return;
    m_freeStage = std::move(host);
}

// Called from PlaceChildren and also from OnMove, because a popup does not move along with its
// owner as a child window would. The flags show the window as well as placing it.
void CBigScreenDlg::PlaceFreeStageMovie(const RECT& hostVideo)
{
    if (!m_freeStage || !m_freeStage->GetHostWindow())
        return;
    CRect place = FreeStageMovieRect(hostVideo);
    ClientToScreen(&place);
    ::SetWindowPos(m_freeStage->GetHostWindow(), nullptr, place.left, place.top, place.Width(), place.Height(),
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

// The activity's level beside the host screen, only while an activity runs;
// without its movie file it is tried again every five minutes.
void CBigScreenDlg::CreateActivityMovie()
{
    const ActivityRecord& activity = g_GlobalData.Activity;
    if (!activity.isActive)
        return;
    // A host without a size takes the whole room's: an activity record
    // without one leaves the movie out rather than cover the room.
    if (activity.swfWidth <= 0 || activity.swfHeight <= 0)
        return;
    const CString movie = GetAppPath() + kActivityMovie;
    if (!FileExists(movie)) {
        if (m_activityMovie)
            m_activityMovie->Close();
        m_activityMovie.reset();
        // The stored id keeps a second call from starting the wait over. OnTimer clears it once
        // the file is there and then calls this method again.
        if (!m_activityRetryTimer && GetSafeHwnd()) {
            SetTimer(kActivityRetryTimer, kActivityRetryMs);
            m_activityRetryTimer = kActivityRetryTimer;
        }
        return;
    }
    if (!m_activityMovie)
        m_activityMovie = std::make_unique<CFlashHostWnd>();
    // An existing host is reused: its settings are refreshed here, and Create below runs only if
    // it has no window yet.
    CFlashHostWnd& host = *m_activityMovie;
    host.SetMovie(movie);
    host.m_nBadgeMode = 2;
    host.m_pTooltipParent = this;
    host.m_nPlaceMode = 0;
    // The size has to be set before CurrentLayout is called, because CurrentLayout reads it back
    // from m_activityMovie.
    host.m_nHeight = static_cast<int>(activity.swfHeight);
    host.m_nWidth = static_cast<int>(activity.swfWidth);
    CRect place = ActivityMovieRect(CurrentLayout().centre.hostVideo, SIZE{host.m_nWidth, host.m_nHeight});
    ClientToScreen(&place);
    host.m_rcPlace = place;
    host.SetClickUrl(g_GlobalData.ActivityLink);
    host.CallFlashFunction(ActivityShowCall(m_activity.Value()));
    m_activityShown = m_activity.Value();
    // If no window comes of it, the host is dropped again, so that a non-null m_activityMovie does
    // not make the layout count a movie that cannot be seen.
    if (!host.GetHostWindow() &&
        (!host.Create(CLSID_ShockwaveFlash, WS_EX_LAYERED, WS_POPUP | WS_CLIPSIBLINGS, GetSafeHwnd(), nullptr) ||
         !host.GetHostWindow())) {
        host.Close();
        m_activityMovie.reset();
    }
}

// Moves the movie without resizing it; the size remains the one it was created with.
void CBigScreenDlg::PlaceActivityMovie(const RECT& hostVideo)
{
    if (!m_activityMovie || !m_activityMovie->GetHostWindow())
        return;
    CRect place = ActivityMovieRect(hostVideo, SIZE{m_activityMovie->m_nWidth, m_activityMovie->m_nHeight});
    ClientToScreen(&place);
    ::SetWindowPos(m_activityMovie->GetHostWindow(), nullptr, place.left, place.top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

// Uses m_activityMovie unchecked, so callers test it first, as ShowActivityValue and the revert
// timer do.
void CBigScreenDlg::ShowActivityCall(int value)
{
    m_activityMovie->CallFlashFunction(ActivityShowCall(value));
    m_activityShown = value;
}

// The value is kept without a movie too, so one that comes later shows it.
void CBigScreenDlg::ShowActivityValue(int first, int second)
{
    const CActivityValue::Shown shown = m_activity.Show(first, second);
    if (!m_activityMovie)
        return;
    // SetTimer with an id already in use restarts the wait, so of two values in quick succession
    // the second gets its full time. In the other case a wait still running is stopped, or it
    // would later put the base value over the one now shown.
    if (shown.revert == CActivityValue::Revert::Start) {
        SetTimer(kActivityRevertTimer, CActivityValue::kRevertMs);
        m_activityRevertTimer = kActivityRevertTimer;
    } else if (m_activityRevertTimer) {
        KillTimer(kActivityRevertTimer);
        m_activityRevertTimer = 0;
    }
    ShowActivityCall(shown.value);
}

void CBigScreenDlg::SetSpecialPackageLeft(LONG count)
{
    if (m_freeStage)
        m_freeStage->SetBadgeCount(static_cast<int>(count));
}

// The star-grab button's and the level badge's tips, shown while the
// pointer is over them.
void CBigScreenDlg::CreateTips()
{
    // The tool is the whole window with an empty text, so the tips start switched off. OnMouseMove
    // sets the text and switches a tip on while the pointer is inside its rectangle; otherwise it
    // could appear anywhere in the window.
    for (CToolTipCtrl* tip : {&m_starTip, &m_levelTip}) {
        if (!tip->Create(this))
            continue;
        tip->Activate(FALSE);
        tip->SetMaxTipWidth(300);
        tip->AddTool(this, u"");
    }
}

// A tooltip control learns of mouse movement only from the messages relayed to it. The handle test
// covers a tip whose Create failed.
BOOL CBigScreenDlg::PreTranslateMessage(MSG* msg)
{
    for (CToolTipCtrl* tip : {&m_starTip, &m_levelTip})
        if (tip->GetSafeHwnd())
            tip->RelayEvent(msg);
    return CPlayerDlg::PreTranslateMessage(msg);
}

// This getter and those below return null for a bar without a window as well as for one that was
// never made, so callers need test only the pointer.
CWndNewRoomHeader* CBigScreenDlg::GetRoomHeader() const
{
    return HasWindow(m_roomHeader.get()) ? m_roomHeader.get() : nullptr;
}

CWndNewSScreenManangerBar* CBigScreenDlg::GetManagerBar() { return HasWindow(&m_managerBar) ? &m_managerBar : nullptr; }
CWndNewMaixuBar* CBigScreenDlg::GetMicListBar() { return HasWindow(&m_micListBar) ? &m_micListBar : nullptr; }
CWndNewFansBar* CBigScreenDlg::GetFansBar() { return HasWindow(&m_fansBar) ? &m_fansBar : nullptr; }
CZWGlodenEggBtn* CBigScreenDlg::GetEggButton() { return HasWindow(&m_eggButton) ? &m_eggButton : nullptr; }
CZWTreasureBtn* CBigScreenDlg::GetTreasureButton()
{
    return HasWindow(&m_treasureButton) ? &m_treasureButton : nullptr;
}
CZWStatic* CBigScreenDlg::GetOnAirClock() { return HasWindow(&m_onAirClock) ? &m_onAirClock : nullptr; }
CWndTabCtrl* CBigScreenDlg::GetGameTabs() const { return HasWindow(m_gameTabs.get()) ? m_gameTabs.get() : nullptr; }

// The pictures are reloaded before the children are given their handles again, because the old
// bitmaps are deleted in that step. The closing RecalcLayout is needed since a skin may lack a
// picture the last one had, which changes what CurrentLayout reports.
void CBigScreenDlg::OnSkinChanged()
{
    CPlayerDlg::OnSkinChanged();
    ReloadSkins(GetRoomHeader(), GetManagerBar(), GetFansBar(), m_pHornBar, GetGameTabs(), GetHostBar());
    if (HasWindow(m_pGiftBar))
        m_pGiftBar->LoadSkin(1);
    LoadStripPictures();
    if (CZWGlodenEggBtn* egg = GetEggButton()) {
        egg->SetBkColor(WindowFace());
        egg->SetBitmap(m_pictures.egg, 0xFF00FF, 4);
    }
    if (CZWTreasureBtn* treasure = GetTreasureButton()) {
        treasure->SetBkColor(WindowFace());
        treasure->SetBitmap(m_pictures.treasure, 0xFF00FF, 4);
    }
    if (CZWStatic* clock = GetOnAirClock()) {
        clock->SetBkColor(g_SkinManager.PanelColor);
        clock->SetTextColor(kOnAirSkinTextColor);
        clock->SetBackground(m_pictures.anchorName, 1, 0, 0);
        clock->Invalidate(FALSE);
    }
    for (auto& popup : m_fansPopups)
        if (popup && popup->GetSafeHwnd())
            popup->Invalidate(FALSE);
    RecalcLayout(1, 0);
}

void CBigScreenDlg::OnRoomTitleChanged()
{
    CWndNewRoomHeader* header = GetRoomHeader();
    if (!header || GetRoomTitle().IsEmpty())
        return;
    // The title is "name(id)"; the caption bar puts the id first.
    const std::u16string title = GetRoomTitle().str();
    // The last bracket is taken, so a name may contain brackets itself: "My(Fun) Room(1234)" gives
    // the name "My(Fun) Room" and the id 1234. A title without any bracket leaves the header as it
    // was.
    const size_t open = title.rfind(u'(');
    if (open == std::u16string::npos)
        return;
    // strtol stops at the closing bracket by itself and gives 0 when no digits follow the opening
    // one.
    const LONG roomId = std::strtol(WideToUtf8(title.substr(open + 1)).c_str(), nullptr, 10);
    header->SetRoomTitle(roomId, CString(title.substr(0, open).c_str()));
    // The room's name and its manager, as the room-entered record gives them.
    header->SetRoomInfo(CString(title.substr(0, open).c_str()), static_cast<int>(GetManagerId()));
}

// Reached through the layout reference that the constructor hands to m_visit. The shared handling
// comes first, and the ranking page is loaded only for code 0, so a refused entry leaves the fans
// bar alone.
void CBigScreenDlg::OnEnterRoomResult(LONG code, LONG roomId)
{
    m_visit.OnEnterRoomResult(code, roomId);
    if (code == 0)
        AfterRoomEntered();
}

// The fans bar shows the room's ranking.
void CBigScreenDlg::AfterRoomEntered()
{
    if (CWndNewFansBar* fans = GetFansBar())
        fans->NavigateRoomPage();
}

void CBigScreenDlg::SetTreasureBoxCount(LONG count)
{
    CZWTreasureBtn* treasure = GetTreasureButton();
    if (!treasure)
        return;
    treasure->SetCountText(CString(FormatText(u"%d", static_cast<int>(count))));
    treasure->Invalidate(FALSE);
}

// SetValue's answer decides whether the rolling timer is started; OnTimer stops it when Tick
// reports that the digits are at rest. Before the window exists the value is kept without a timer.
void CBigScreenDlg::SetTreasurePool(LONG value)
{
    if (m_counter.SetValue(static_cast<DWORD>(value)) && GetSafeHwnd())
        SetTimer(kCounterTimer, kCounterMs);
}

// OnGiftLine examines the bytes and answers with offsets into them, where a recordOffset of 0
// means there is nothing to show. With 120 bytes and an offset of 8, the gift record has 112 bytes
// available. The subtraction is unsigned, so the offsets have to lie within the data.
void CBigScreenDlg::AddGiftLine(const BYTE* data, size_t size, LPARAM flag)
{
    const GiftLineSteps steps = m_giftLines.OnGiftLine(data, size, static_cast<int>(flag), GetRoomKind() == 11);
    if (steps.recordOffset == 0)
        return;
    const BYTE* gift = data + steps.recordOffset;
    const size_t available = size - steps.recordOffset;
    // A record that ReadGiftNotice cannot read is merely not queued as a show; the recent gifts
    // and the broadcasts below are handled all the same.
    if (steps.showGift)
        if (GiftNotice notice; ReadGiftNotice(gift, available, notice))
            m_shows.QueueGiftShow(notice);
    if (CWndNewRoomHeader* header = GetRoomHeader(); header && steps.addRecentGift)
        header->AddRecentGift(gift, available);
    for (const GiftLineSteps::Broadcast& b : steps.broadcasts)
        Lines().ShowGiftBroadcast(data + b.offset, size - b.offset, b.skipHorn);
}

// The banner is added whatever the value of own. The texts follow only for 0 or 1, and only when
// BuildPackageGiftShow produced a notice.
void CBigScreenDlg::OnPackageGift(const PackageResult& r, int own)
{
    const PackageGiftParties parties = GatherPackageGiftParties(r, own, m_connection);
    const PackageGiftShow show = BuildPackageGiftShow(parties, r.packageid);
    AddPackageBanner({show.bannerSender, parties.receiverName, static_cast<DWORD>(show.bannerSenderId),
                      static_cast<DWORD>(parties.receiverId), parties.unit, parties.propName,
                      static_cast<DWORD>(r.packageid), static_cast<int>(parties.count)});
    if (show.notice && (own == 0 || own == 1))
        ShowPackageGiftTexts(*this, parties, *show.notice);
}

void CBigScreenDlg::AddPackageBanner(const PackageGift& banner)
{
    if (HasWindow(m_pChatView))
        m_pChatView->AddPackageGiftLine(banner);
}

void CBigScreenDlg::SelectChatTarget(const CString& name, LONG userId, int giftFlag, int listFlag)
{
    // The role starts at 0 and stays so when the user table has no entry for this id, so the
    // choice is still made for someone who is not listed.
    ChatTargetCandidate user{userId, m_connection.FindUser(userId).has_value(), 0};
    DWORD role = 0;
    if (m_users.GetUserInfo(userId, nullptr, &role, nullptr))
        user.role = role;
    const LONG viewerId = static_cast<LONG>(g_GlobalData.CurrentUser.userId);
    const ChatTargetChoice choice = ChooseChatTarget(user, viewerId, g_GlobalData.CurrentUser.roleWord, giftFlag != 0,
                                                     HasWindow(m_pGiftBar), listFlag != 0);
    if (!choice.toolBar)
        return;
    if (CChatToolBar* bar = Lines().ChatTargetBar())
        bar->SetTarget(name, static_cast<DWORD>(userId));
    // The bar is not tested again here. Its presence went into ChooseChatTarget, which therefore
    // must not ask for a gift recipient when the bar has no window.
    if (choice.giftRecipient)
        m_pGiftBar->SelectReceiver(name, userId);
    if (choice.refreshList)
        m_users.SelectUserRow(userId);
}

int CBigScreenDlg::SendRoomData(const void* data, LONG length, LONG type)
{
    // Types 2, 3 and 5 are also shown locally by this layout once they have been sent; the other
    // types take the base class's route.
    if (type != 2 && type != 3 && type != 5)
        return CPlayerDlg::SendRoomData(data, length, type);
    // A failed send returns 0 before anything is shown, so the viewer does not see a line that
    // never left.
    if (!m_connection.SendData(data, length, type))
        return 0;
    const BYTE* bytes = static_cast<const BYTE*>(data);
    // The viewer's own gift takes the same path as other gift lines. A negative length is raised
    // to 0 first, because cast to size_t it would become an enormous size.
    if (type == 2)
        AddGiftLine(bytes, static_cast<size_t>(std::max<LONG>(length, 0)), 0);
    else if (HasWindow(m_pHornBar))
        m_pHornBar->AddHornRecord(bytes, static_cast<size_t>(std::max<LONG>(length, 0)), type, 0, 0, 0);
    return 1;
}

void CBigScreenDlg::SetHeaderNetState(LONG roundTripMs, int networkArea)
{
    ShowHeaderNetState(GetRoomHeader(), roundTripMs, networkArea);
}

void CBigScreenDlg::UpdateOnlineState() { ShowHeaderOnlineState(GetRoomHeader()); }

int CBigScreenDlg::GetPopupAreaLeft()
{
    CRect inner;
    GetInnerArea(&inner);
    return BigScreenPopupGridOrigin(inner).x;
}

int CBigScreenDlg::GetPopupAreaTop()
{
    CRect inner;
    GetInnerArea(&inner);
    return BigScreenPopupGridOrigin(inner).y;
}

// Folding the private-mic list gives the user bar its space.
void CBigScreenDlg::SetMicQueueCollapsed(int value)
{
    // Moves only the two bars that share the left column instead of laying out the whole window.
    // With an empty inner area nothing is moved; the next full layout asks GetMicQueueCollapsed
    // again.
    CPlayerDlg::SetMicQueueCollapsed(value);
    CRect client, inner;
    GetClientRect(&client);
    GetInnerArea(&inner);
    if (inner.bottom <= inner.top)
        return;
    const BigScreenLeftColumn left = RelayoutBigScreenLeftColumn(client, inner, value != 0);
    if (CWndNewMaixuBar* list = GetMicListBar())
        list->MoveWindow(left.micList.left, left.micList.top, left.micList.right - left.micList.left,
                         left.micList.bottom - left.micList.top);
    if (HasWindow(m_pUserBar))
        m_pUserBar->MoveWindow(left.userBar.left, left.userBar.top, left.userBar.right - left.userBar.left,
                               left.userBar.bottom - left.userBar.top);
}

// The window's own frame pieces under the caption bar; without them a
// plain tinted face with a one-pixel border.
void CBigScreenDlg::DrawFrame(CDC* dc, int left, int top, int right, int bottom)
{
    // The left, middle and right pieces are needed together; if one is missing, the plain face is
    // drawn instead. The content is painted last so that it lies over the frame.
    const RECT client{left, top, right, bottom};
    if (m_pictures.frameLeft && m_pictures.frameMid && m_pictures.frameRight) {
        PaintWindowFrame(dc, client);
    } else {
        PaintPlainRoomFrame(dc, client, WindowFace(), RGB(0x1F, 0x63, 0x85));
    }
    OnPaintBackground(dc);
}

void CBigScreenDlg::PaintWindowFrame(CDC* dc, const RECT& c)
{
    CDC source;
    source.CreateCompatibleDC(dc);
    const auto stretch = [&](HBITMAP picture, int x, int y, int w, int h) {
        const SIZE size = PictureSize(picture);
        if (size.cx == 0 || w <= 0 || h <= 0)
            return;
        HGDIOBJ old = source.SelectObject(picture);
        dc->StretchBlt(x, y, w, h, &source, 0, 0, size.cx, size.cy, SRCCOPY);
        source.SelectObject(old);
    };
    // The sides run from 39 below the top to 6 above the bottom, where the corner pieces begin. In
    // a client area 1000 by 700 they are 655 high, the middle piece is 994 wide and the bottom
    // strip between the corners 988.
    const int top = c.top + 39, sideHeight = c.bottom - 6 - top;
    stretch(m_pictures.frameLeft, c.left, top, PictureSize(m_pictures.frameLeft).cx, sideHeight);
    const int rightWidth = PictureSize(m_pictures.frameRight).cx;
    stretch(m_pictures.frameRight, c.right - rightWidth, top, rightWidth, sideHeight);
    // Painted after the two sides and from 3 pixels inside each edge, so it covers the inner part
    // of any side piece wider than that.
    stretch(m_pictures.frameMid, c.left + 3, top, c.right - 3 - (c.left + 3), sideHeight);
    stretch(m_pictures.frameBottomLeft, c.left, c.bottom - 6, 6, 6);
    stretch(m_pictures.frameBottomRight, c.right - 6, c.bottom - 6, 6, 6);
    stretch(m_pictures.frameBottomMid, c.left + 6, c.bottom - 6, c.right - 6 - (c.left + 6), 5);
}

int CBigScreenDlg::CreateChatView()
{
    if (m_pChatView)
        return 1;
    // The pointer stays set even if Create fails, which is why users of the chat view test it with
    // HasWindow. The rectangle given to Create is provisional; PlaceChildren sets the real one.
    m_pChatView = new CChatView;
    m_pChatView->SetPrivatePaneMinHeight(kBigScreenPaneMinimum);
    m_pChatView->SetPartnerId(static_cast<int>(GetPartnerId()));
    return m_pChatView->Create(u"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, CRect(0, 40, 20, 20), &m_chatHost,
                               kChatViewId);
}

void CBigScreenDlg::CreateHostBar()
{
    auto bar = std::make_unique<CBigScreenAvBar>();
    if (!bar->Create(this, 1))
        return;
    // The bar uses the engine from here on. The releaseBars callback set in the constructor takes
    // it away again when the engine's side asks for it.
    bar->SetAVEngine(m_av.Engine());
    bar->SetOwnerWnd(AVBarRoom());
    bar->EnableMirror(); // the host sees himself as in a mirror
    m_hostBar = std::move(bar);
}

CBigScreenAvBar* CBigScreenDlg::GetHostBar() const
{
    return HasWindow(m_hostBar.get()) ? m_hostBar.get() : nullptr;
}

// Seat 1 is the host's bar; seats 2 and 3 are the fans popups, which GetFansPopup returns. Other
// seats give null from both.
CWndHostAVBar* CBigScreenDlg::GetHostAVBar(int seat) const { return seat == 1 ? GetHostBar() : nullptr; }

// The popups are stored from index 0, so seat 2 is entry 0 and seat 3 is entry 1. The range check
// has to come before the index is formed.
CWndPopupAVBar* CBigScreenDlg::GetFansPopup(int seat) const
{
    if (seat != 2 && seat != 3)
        return nullptr;
    CWndPopupAVBar* popup = m_fansPopups[seat - 2].get();
    return HasWindow(popup) ? popup : nullptr;
}

// What is missing is reported along with the sizes, so the layout knows which pictures and movies
// it has to place. The result can come back without laidOut set, and callers must then not use its
// rectangles.
BigScreenLayout CBigScreenDlg::CurrentLayout()
{
    CRect client, inner;
    GetClientRect(&client);
    GetInnerArea(&inner);
    BigScreenWidgets widgets;
    if (m_activityMovie)
        widgets.activityMovie = SIZE{m_activityMovie->m_nWidth, m_activityMovie->m_nHeight};
    widgets.freeStageMovie = m_freeStage != nullptr;
    widgets.counterPicture = m_pictures.counter != nullptr;
    widgets.followPicture = m_pictures.follow != nullptr;
    widgets.starGrabPicture = m_pictures.starGrab != nullptr;
    widgets.levelPicture = m_pictures.levelUp != nullptr;
    return LayoutBigScreen(client, inner, GetMicQueueCollapsed() != 0, widgets, m_panes);
}

BOOL CBigScreenDlg::RecalcLayout(int a, int b)
{
    CPlayerDlg::RecalcLayout(a, b);
    // A minimised window has no useful client area, so the children keep their places until it is
    // restored.
    if (!IsIconic())
        PlaceChildren();
    return TRUE;
}

void CBigScreenDlg::PlaceSideBars(const RECT& header, const BigScreenLeftColumn& left,
                                  const BigScreenRightColumn& right)
{
    PlaceChild(m_roomHeader.get(), header);
    PlaceChild(m_pUserBar, left.userBar);
    PlaceChild(&m_micListBar, left.micList);
    PlaceChild(&m_managerBar, left.managerBar);
    PlaceChild(&m_fansBar, right.fansBar);
    PlaceChild(m_pGiftBar, right.giftBar);
    PlaceChild(m_pHornBar, right.hornBar);
}

void CBigScreenDlg::PlaceChildren()
{
    const BigScreenLayout l = CurrentLayout();
    if (!l.laidOut)
        return;
    PlaceSideBars(l.header, l.left, l.right);
    if (CWndTabCtrl* tabs = GetGameTabs()) {
        PlaceChild(tabs, l.gameTabs);
        tabs->MoveTabPages(l.tabPages);
    }
    PlaceChild(m_hostBar.get(), l.centre.hostVideo);
    PlaceChild(&m_eggButton, l.centre.goldenEgg);
    PlaceChild(&m_treasureButton, l.centre.treasure);
    PlaceChild(&m_onAirClock, l.centre.onAirClock);
    PlaceActivityMovie(l.centre.hostVideo);
    PlaceFreeStageMovie(l.centre.hostVideo);
    // The chat view holds both panes and its input bar.
    PlaceChild(m_pChatView,
               {l.centre.panes.upper.left, l.centre.panes.upper.top, l.centre.inputBar.right, l.centre.inputBar.bottom});
    // The follow and star-grab buttons, the level badge and the counter are painted on the window
    // itself and are not children. After a change of layout they appear in their new places only
    // through a repaint.
    Invalidate(FALSE);
}

void CBigScreenDlg::OnPaintBackground(CDC* dc)
{
    CPlayerDlg::OnPaintBackground(dc);
    CRect inner;
    GetInnerArea(&inner);
    // With the middle frame piece loaded, DrawFrame has already covered this area. The stage
    // picture and then the strip are painted afterwards, so they lie on top of either.
    if (!m_pictures.frameMid)
        dc->FillSolidRect(&inner, WindowFace());
    const BigScreenLayout l = CurrentLayout();
    if (!l.laidOut)
        return;
    if (!GetRoomHeader()) {
        CRect header(l.header);
        dc->FillSolidRect(&header, g_SkinManager.PanelColor);
    }
    PaintHostStage(dc, inner);
    PaintStatusStrip(dc, l.centre);
}

// The stage picture above the host screen, centred when narrower than its
// place, else its middle part.
void CBigScreenDlg::PaintHostStage(CDC* dc, const RECT& content)
{
    if (!m_hostStage.IsValid())
        return;
    CRect client;
    GetClientRect(&client);
    // The stage leaves 229 pixels on the left and 274 on the right. Content from 0 to 1000 gives a
    // width of 497, and the height is limited to 392 - 43 = 349.
    const int left = content.left + 229, right = content.right - 274, top = client.top + 43;
    const int width = right - left, height = std::min(m_hostStage.GetHeight(), client.top + 392 - top);
    if (width <= 0 || height <= 0)
        return;
    const int picture = m_hostStage.GetWidth();
    // With a width of 497, a picture 400 wide starts 48 pixels in, while one 600 wide is drawn
    // from its own column 51 so that the middle shows.
    if (width > picture)
        m_hostStage.DrawPart(dc, left + (width - picture) / 2, top, 0, 0, picture, height);
    else
        m_hostStage.DrawPart(dc, left, top, (picture - width) / 2, 0, width, height);
}

// The follow and star-grab buttons and the level badge left of the host
// screen, the count-down bar to the next free gift above them, the counter's
// rolling digits under the treasure button.
void CBigScreenDlg::PaintStatusStrip(CDC* dc, const BigScreenCentre& c)
{
    CDCSaver saved(dc);
    dc->SetBkMode(TRANSPARENT);
    dc->SelectObject(&g_SkinManager.NormalFont);
    // The follow picture has four state rows and the star-grab picture three. Clamping makes a
    // state out of range draw the first or last row instead of reading outside the bitmap.
    DrawRow(dc, m_pictures.follow, 4, std::clamp(m_followState, 0, 3), c.follow);
    DrawRow(dc, m_pictures.starGrab, 3, std::clamp(m_starGrabState, 0, 2), c.starGrab);

    if (m_pictures.levelUp) {
        // The upper half is the empty badge, the lower the full one, shown
        // from the bottom as the host nears the next level.
        const SIZE size = PictureSize(m_pictures.levelUp);
        // In a badge picture 100 high, half is 50. With a progress of 20, the lowest 20 lines are
        // read from y 80 and drawn 30 below the badge's top, over the empty badge. The limit keeps
        // the fill from growing past the badge.
        const int half = size.cy / 2, filled = std::min(m_level.Progress(), half);
        DrawRow(dc, m_pictures.levelUp, 2, 0, c.level);
        CDC source;
        source.CreateCompatibleDC(dc);
        HGDIOBJ old = source.SelectObject(m_pictures.levelUp);
        ::TransparentBlt(dc->GetSafeHdc(), c.level.left, c.level.top + half - filled, size.cx, filled,
                         source.GetSafeHdc(), 0, size.cy - filled, size.cx, filled, 0xFF00FF);
        source.SelectObject(old);
        if (m_levelPicture.IsLoaded())
            m_levelPicture.Render(dc, c.level.left + 17, c.level.top + 10, 16, 16);
        dc->SetTextColor(0xBB4DB0);
        CRect level(c.level);
        CRect percent(level.left, level.top + 28, level.right, level.bottom);
        dc->DrawText(m_level.PercentText(), &percent, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }

    if (m_pictures.counter) {
        DrawRow(dc, m_pictures.counter, 1, 0, c.counter);
        // Each digit rolls through the strip of ten glyphs, wrapping to its top.
        constexpr int kDigitWidth = 7;
        for (int i = 0; i < CRollingCounter::kDigits; ++i) {
            // A digit that stands near the end of the strip is drawn in two parts. If glyphs were
            // 16 high and the strip 160, an offset of 150 would draw 10 lines from the end and
            // then 6 from the top beneath them.
            const int offset = m_counter.Shown()[static_cast<size_t>(i)] % CRollingCounter::kStrip;
            const int first = std::min(CRollingCounter::kGlyphHeight, CRollingCounter::kStrip - offset);
            const int x = c.counter.left + 4 + kDigitWidth * i, y = c.counter.top + 2;
            m_counterDigits.DrawPart(dc, x, y, 0, offset, kDigitWidth, first);
            if (first < CRollingCounter::kGlyphHeight)
                m_counterDigits.DrawPart(dc, x, y + first, 0, 0, kDigitWidth, CRollingCounter::kGlyphHeight - first);
        }
    }

    if (GetRoomKind() != 11) {
        const CRect countdown(c.countdown);
        m_countdownTrack.DrawPart(dc, countdown.left, countdown.top, 0, 0, CFreeGiftCountdown::kBarWidth, 16);
        // The fill is drawn over the full track and cut to the width the count-down reports, so
        // the uncovered rest of the track shows the part that remains outside it.
        m_countdownFill.DrawPart(dc, countdown.left, countdown.top, 0, 0, m_countdown.Width(), 16);
        // Made on the first paint and kept from then on. The negative height asks for the height
        // of the characters, not of the whole line cell.
        if (!m_countdownFont.GetSafeHandle())
            m_countdownFont.CreateFont(-12, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, u"宋体");
        dc->SetTextColor(RGB(0xF7, 0xEE, 0xFE));
        dc->SelectObject(&m_countdownFont);
        CRect text(countdown.left, countdown.top + 2, countdown.left + CFreeGiftCountdown::kBarWidth, countdown.top + 16);
        dc->DrawText(m_countdown.Text(), &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
}

void CBigScreenDlg::SetCountdown(LONG remaining)
{
    // Negative values become 0 before the cast, since -1 as a DWORD would be 4294967295. A
    // count-down already running is replaced, and its timer's wait begins again.
    m_countdown.Start(static_cast<DWORD>(std::max<LONG>(remaining, 0)));
    if (GetSafeHwnd()) {
        SetTimer(kCountdownTimer, kCountdownMs);
        Invalidate(FALSE);
    }
}

// Only adds to the pending count. The windows appear at the next batch tick, so up to three
// seconds may pass.
void CBigScreenDlg::OnSpecialPackageUsed(int count) { m_effects.Add(count); }

// The list holds windows whose Create succeeded, so the pointers are never null; a handle may
// still be gone if the window was destroyed by other means.
void CBigScreenDlg::ClearEffects()
{
    for (auto& effect : m_effectWindows)
        if (effect->GetSafeHwnd())
            effect->DestroyWindow();
    m_effectWindows.clear();
}

// The effects pending since the last batch, at most eleven, each at a
// random place inside the host video; they go again a second later.
void CBigScreenDlg::ShowEffectBatch()
{
    ClearEffects();
    const int batch = m_effects.TakeBatch();
    if (batch == 0)
        return;
    const RECT video = CurrentLayout().centre.hostVideo;
    for (int i = 0; i < batch; ++i) {
        auto effect = std::make_unique<CEffectWnd>();
        effect->SetSize(kFreeGiftEffectSize, kFreeGiftEffectSize);
        // An effect that cannot be created is left out and the rest of the batch goes on.
        if (!effect->Create(this))
            continue;
        POINT at = FreeGiftEffectPosition(video, static_cast<unsigned>(m_random()), static_cast<unsigned>(m_random()));
        ClientToScreen(&at);
        effect->SetWindowPos(nullptr, at.x, at.y, kFreeGiftEffectSize, kFreeGiftEffectSize,
                             SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        m_effectWindows.push_back(std::move(effect));
    }
    // Works as a single shot, because OnTimer kills the timer when it fires.
    SetTimer(kEffectClearTimer, kEffectClearMs);
}

void CBigScreenDlg::OnTimer(UINT_PTR id)
{
    if (id == kEffectBatchTimer) {
        ShowEffectBatch();
        return;
    }
    if (id == kEffectClearTimer) {
        ClearEffects();
        KillTimer(kEffectClearTimer);
        return;
    }
    // The count-down bar and the rolling counter tick until they rest.
    if (id == kCountdownTimer || id == kCounterTimer) {
        // The two timers share this branch, and id picks the object to advance. Tick returning
        // false means nothing is left to animate; the repaint still follows, so the final state is
        // drawn.
        if (!(id == kCountdownTimer ? m_countdown.Tick() : m_counter.Tick()))
            KillTimer(id);
        Invalidate(FALSE);
        return;
    }
    if (id == kActivityRetryTimer) {
        if (FileExists(GetAppPath() + kActivityMovie)) {
            // The timer is stopped and its stored id cleared before the new attempt, so that
            // CreateActivityMovie can start the wait again should the file be missing after all.
            KillTimer(kActivityRetryTimer);
            m_activityRetryTimer = 0;
            CreateActivityMovie();
        }
        return;
    }
    if (id == kActivityRevertTimer) {
        // KillTimer does not remove a WM_TIMER already in the queue. The stored id, cleared when
        // ShowActivityValue cancels the wait, keeps such a late message from showing the base
        // value.
        KillTimer(kActivityRevertTimer);
        if (m_activityRevertTimer && m_activityMovie)
            ShowActivityCall(m_activity.Base());
        m_activityRevertTimer = 0;
        return;
    }
    CPlayerDlg::OnTimer(id);
}

// The fans-mic popups float beside the host screen and follow the window.
void CBigScreenDlg::OnMove(int x, int y)
{
    // Taken before the base class runs, which records the new position in the same field. The
    // difference is the distance moved: a left edge going from 100 to 130 gives dx 30.
    const CRect before = m_frame.lastWindowRect;
    CPlayerDlg::OnMove(x, y);
    // The movies are placed from the layout and not shifted by the distance, so they are handled
    // before the early return below, even on the first move.
    if (const BigScreenLayout l = CurrentLayout(); l.laidOut) {
        PlaceActivityMovie(l.centre.hostVideo);
        PlaceFreeStageMovie(l.centre.hostVideo);
    }
    const int dx = m_frame.lastWindowRect.left - before.left, dy = m_frame.lastWindowRect.top - before.top;
    // A null rectangle means no earlier position is known, so there is no distance to apply.
    if (before.IsRectNull() || (dx == 0 && dy == 0))
        return;
    if (HasWindow(m_pChatView))
        m_pChatView->MoveFloatWndWithParent(m_frame.lastWindowRect, before);
    // Shifting by the distance keeps each popup where it stood relative to the window, also when
    // it is no longer at its first place.
    for (auto& popup : m_fansPopups) {
        if (!popup || !popup->GetSafeHwnd())
            continue;
        CRect r;
        popup->GetWindowRect(&r);
        popup->SetWindowPos(nullptr, r.left + dx, r.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CBigScreenDlg::ShowPrivateMicPopups(int show)
{
    CPlayerDlg::ShowPrivateMicPopups(show);
    // The value goes to ShowWindow as it is: 0 is SW_HIDE and 1 is SW_SHOWNORMAL.
    for (auto& popup : m_fansPopups)
        if (popup && popup->GetSafeHwnd())
            popup->ShowWindow(show);
}

void CBigScreenDlg::OnMouseMove(UINT flags, CPoint point)
{
    const BigScreenLayout l = CurrentLayout();
    if (l.laidOut && m_pictures.follow) {
        // The button is repainted only when its state changes; otherwise each pointer movement
        // would cause a repaint.
        const int state = FollowHoverState(m_followState, ::PtInRect(&l.centre.follow, point) != 0);
        if (state != m_followState) {
            m_followState = state;
            InvalidateRect(&l.centre.follow, FALSE);
        }
    }
    if (l.laidOut && m_pictures.starGrab) {
        const bool inside = ::PtInRect(&l.centre.starGrab, point) != 0;
        // While the button is held, the pressed row set by OnLButtonDown stays, and moving in or
        // out has no effect until the release.
        if (!m_starGrabPressed && (inside ? 1 : 0) != m_starGrabState) {
            m_starGrabState = inside ? 1 : 0;
            InvalidateRect(&l.centre.starGrab, FALSE);
        }
        if (m_starTip.GetSafeHwnd()) {
            if (inside)
                m_starTip.UpdateTipText(::StarGrabTip(ViewerSetsStarGifts(), true), this);
            m_starTip.Activate(inside);
        }
    }
    if (l.laidOut && m_pictures.levelUp && m_levelTip.GetSafeHwnd()) {
        const bool inside = ::PtInRect(&l.centre.level, point) != 0;
        if (inside)
            m_levelTip.UpdateTipText(m_level.NeededTip(), this);
        m_levelTip.Activate(inside);
    }
    CPlayerDlg::OnMouseMove(flags, point);
}

void CBigScreenDlg::OnLButtonDown(UINT flags, CPoint point)
{
    const BigScreenLayout l = CurrentLayout();
    if (l.laidOut && m_pictures.starGrab && ::PtInRect(&l.centre.starGrab, point)) {
        m_starGrabPressed = true;
        m_starGrabState = 2;
        InvalidateRect(&l.centre.starGrab, FALSE);
    }
    CPlayerDlg::OnLButtonDown(flags, point);
}

// Made hidden with the window, so the star-grab props and the balance reach
// it before the first click.
void CBigScreenDlg::CreateStarStagePopup()
{
    // Handed to m_starStage only after Create succeeds, so a failed popup leaves the member null
    // and GetStarStagePopup covers that case for its callers.
    auto popup = std::make_unique<CDialogStarStage>(this);
    popup->SetRoomWnd(SpecialGiftRoom());
    popup->SetSize(326, 129);
    if (popup->Create(0, this))
        m_starStage = std::move(popup);
}

void CBigScreenDlg::OnStarPropListChanged()
{
    if (CDialogStarStage* popup = GetStarStagePopup())
        popup->LoadPropList();
}

void CBigScreenDlg::OnBalanceChanged()
{
    CPlayerDlg::OnBalanceChanged();
    if (CDialogStarStage* popup = GetStarStagePopup())
        popup->ShowBalance();
}

// The experience's low and high halves, as the room sends them.
void CBigScreenDlg::OnGrabStarState(LONG low, LONG high)
{
    // Both halves pass through DWORD before they are joined. A low half with its top bit set is
    // negative as a LONG and would otherwise be sign-extended over the high half. High 1 with low
    // 0x80000000 gives 0x180000000, which is 6442450944.
    SetHostExperience(static_cast<LONGLONG>((static_cast<ULONGLONG>(static_cast<DWORD>(high)) << 32) |
                                            static_cast<DWORD>(low)));
}

void CBigScreenDlg::SetHostExperience(LONGLONG value)
{
    // The second argument tells the level object whether there is a badge to fill. A negative
    // value is still passed on but does not reload the level's picture.
    m_level.SetExperience(value, m_pictures.levelUp != nullptr);
    if (value >= 0)
        LoadLevelPicture();
}

void CBigScreenDlg::AddHostExperience(LONGLONG amount)
{
    // Zero and negative amounts are ignored, so this path can only raise the experience;
    // SetHostExperience is the one that replaces it.
    if (amount <= 0)
        return;
    m_level.AddExperience(amount, m_pictures.levelUp != nullptr);
    LoadLevelPicture();
}

void CBigScreenDlg::LoadLevelPicture()
{
    // Without the badge picture the level is not painted, so its small picture is not loaded
    // either. That picture comes from the program's folder and not from the skin's.
    if (!m_pictures.levelUp)
        return;
    m_levelPicture.Load(GetAppPath() + m_level.PicturePath());
    InvalidateLevelBadge();
}

void CBigScreenDlg::InvalidateLevelBadge()
{
    if (!m_pictures.levelUp || !GetSafeHwnd())
        return;
    if (const BigScreenLayout l = CurrentLayout(); l.laidOut)
        InvalidateRect(&l.centre.level, FALSE);
}

CDialogStarStage* CBigScreenDlg::GetStarStagePopup() const
{
    return HasWindow(m_starStage.get()) ? m_starStage.get() : nullptr;
}

bool CBigScreenDlg::ViewerSetsStarGifts() const
{
    // Two conditions: the viewer's role is a host's, and he is the manager of this very room. The
    // answer chooses between the two dialogs in OpenStarGrab and is also passed on for the
    // button's tip.
    return CUserRights::IsHost(static_cast<DWORD>(g_GlobalData.CurrentUser.roleWord)) != 0 &&
           g_GlobalData.CurrentUser.userId == GetManagerId();
}

// The room's own host gets the setup dialog, which is modal, so the call returns only when it is
// closed. Other viewers get the popup made in CreateStarStagePopup, refreshed and shown without
// blocking. The anchor is in screen coordinates for both.
void CBigScreenDlg::OpenStarGrab()
{
    CRect client;
    GetClientRect(&client);
    ClientToScreen(&client);
    if (ViewerSetsStarGifts()) {
        CDialogSetStage dialog(this);
        dialog.SetRoomWnd(SpecialGiftRoom());
        dialog.SetAnchorRect(client.left, client.top, client.right, client.bottom);
        dialog.SetSize(388, 269);
        dialog.DoModal();
        return;
    }
    if (!m_starStage || !m_starStage->GetSafeHwnd())
        return;
    m_starStage->SetAnchorRect(client.left, client.top, client.right, client.bottom);
    m_starStage->SetSize(326, 129);
    m_starStage->LoadPropList();
    m_starStage->ShowBalance();
    m_starStage->ShowWindow(SW_SHOW);
}

void CBigScreenDlg::OnLButtonUp(UINT flags, CPoint point)
{
    const BigScreenLayout l = CurrentLayout();
    const LONG roomId = m_connection.GetRoomId();
    // The room id has to be positive because the click adds or removes that room in the viewer's
    // favourites.
    if (l.laidOut && m_pictures.follow && ::PtInRect(&l.centre.follow, point) && roomId > 0) {
        const bool guest = CUserRights::IsGuestId(static_cast<DWORD>(g_GlobalData.CurrentUser.userId)) != 0;
        FollowClick click;
        {
            // The lock covers the change to the favourites list alone. The message or the
            // favourites window comes after it is released, so no user interface work runs while
            // it is held.
            std::lock_guard<CCriticalSection> lock(g_GlobalData.GetFavouriteRoomLock());
            click = ClickFollow(m_followState, guest, g_GlobalData.FavouriteRooms, roomId,
                                static_cast<LONG>(g_GlobalData.Now()));
        }
        if (click == FollowClick::GuestRefused)
            Lines().ShowSystemMessage(kGuestFollowRefusal, 10);
        else
            GetRoomHost().ShowFavouriteRooms();
        InvalidateRect(&l.centre.follow, FALSE);
    }
    if (l.laidOut && m_pictures.starGrab && ::PtInRect(&l.centre.starGrab, point)) {
        // Put back before OpenStarGrab, whose dialog may stay open for a long time; otherwise the
        // button would look pressed throughout.
        m_starGrabState = 0;
        InvalidateRect(&l.centre.starGrab, FALSE);
        OpenStarGrab();
    }
    // Cleared wherever the button is released, also outside the star-grab rectangle, so that
    // OnMouseMove resumes the hover state.
    m_starGrabPressed = false;
    CPlayerDlg::OnLButtonUp(flags, point);
}

// The boxes held come back with the account's record.
void CBigScreenDlg::OnTreasureButton() { m_connection.UpdateUserInfo(); }

LRESULT CBigScreenDlg::OnFreeGiftClicked(WPARAM, LPARAM)
{
    SendFreeGift();
    return 0;
}

// Returns the request that was sent, or an empty string when it was refused and the reason was
// shown in the chat instead.
std::string CBigScreenDlg::SendFreeGift()
{
    const LONG viewerId = g_GlobalData.CurrentUser.userId;
    const LONG managerId = GetManagerId();
    const bool managerInRoom = m_connection.FindUser(managerId).has_value();
    if (const auto refusal = FreeGiftRefusal(managerInRoom, viewerId, managerId)) {
        Lines().ShowSystemText(*refusal);
        return {};
    }
    FreeGiftRequest request;
    request.userId = viewerId;
    request.managerId = managerId;
    request.partnerCode = static_cast<int>(g_GlobalData.GetSecondPartnerId()); // the free gift's site
    request.roomId = GetRoomNumber();
    request.ownName = CString(g_GlobalData.CurrentUser.nickName);
    request.roomName = GetRoomTitle();
    std::string json = BuildFreeGiftRequest(request);
    // The length is the number of bytes without the closing zero, so the receiver has to go by the
    // length.
    m_connection.SendJsonRequest(GetRoomNumber(), json.data(), static_cast<LONG>(json.size()), managerId);
    return json;
}

void CBigScreenDlg::OnFansMicLeft(WPARAM seat, LPARAM target)
{
    // The parameter carries the address of a record and is read during this call, so the record
    // has to stay alive until the handler returns. A null one is ignored.
    if (target)
        m_micEvents.WatchFansMic(static_cast<int>(seat), *reinterpret_cast<const RoomUserRecord*>(target));
}

void CBigScreenDlg::CheckDualScreen(CWnd* wnd)
{
    if (wnd && ::GetSystemMetrics(SM_CMONITORS) <= 1)
        Lines().ShowSystemMessage(u"你暂未设置双屏模式，", 511);
}

LONG CBigScreenDlg::GetMicUserId(int seat) const { return m_micEvents.GetMicUserId(seat); }

// A snapshot used both by the menu rules and by OnMicDown, so an item is offered and carried out
// on the same grounds. Seats 1 to 3 go to seatUser entries 0 to 2, and fans seats 2 and 3 to
// entries 0 and 1 of their arrays.
BigScreenMicMenuState CBigScreenDlg::MicMenuState() const
{
    BigScreenMicMenuState s;
    s.viewer = m_users.GetViewer();
    s.selected = m_userMenu.GetMenuTarget();
    for (int seat = 1; seat <= 3; ++seat)
        s.seatUser[seat - 1] = GetMicUserId(seat);
    for (int seat = 2; seat <= 3; ++seat) {
        s.fansMicUser[seat - 2] = MicEvents().FansMicUser(seat);
        s.fansPopupOpen[seat - 2] = GetFansPopup(seat) != nullptr;
    }
    s.privateMicOpen = m_privateMics.IsOffered();
    s.roomKind = m_nRoomKind;
    return s;
}

// An empty answer means that this layout has no rule for the id, which differs from false, a
// definite no.
std::optional<bool> CBigScreenDlg::LayoutMenuRule(UINT id) const
{
    switch (id) {
    case UserMenuId::InviteMic1: return CanInviteToHostScreen(MicMenuState());
    case UserMenuId::InviteFansMic1: return CanPutOnFansMic(MicMenuState(), 2);
    case UserMenuId::InviteFansMic2: return CanPutOnFansMic(MicMenuState(), 3);
    case UserMenuId::WatchFansMic1: return CanWatchFansMic(MicMenuState(), 2);
    case UserMenuId::WatchFansMic2: return CanWatchFansMic(MicMenuState(), 3);
    case UserMenuId::MicDown: return CanTakeOffMic(MicMenuState());
    default: return std::nullopt;
    }
}

void CBigScreenDlg::OnMicDown()
{
    // One decision can hold a public and a private leave, and both are then sent. For the public
    // one the viewer's own seat flag is cleared before the request goes out, and the automatic
    // seat's timer is stopped after it.
    const MicDownRequests requests = DecideMicDown(MicMenuState());
    if (requests.publicLeave) {
        g_RoomViewer().OwnMicSeatFlag = 0;
        MicRequestRecord leave = *requests.publicLeave;
        m_connection.MicRequest(&leave);
        m_visit.StopAutoMicTimer();
    }
    if (requests.privateLeaveUser != 0)
        m_privateMics.Request(requests.privateLeaveUser, 0, 0);
}

CBigScreenDlg::CBigScreenDlg()
{
    // The callback may run when no host bar was ever created, hence the test. It captures this, so
    // m_av must not call it once the window object is gone.
    m_av.SetLayout({.configFile = kAVConfigFile, .releaseBars = [this] {
                        if (m_hostBar)
                            m_hostBar->SetAVEngine(nullptr);
                    }});
    m_visit.SetLayout(*this);
}

void CBigScreenDlg::OnHostMicEvent(const MicRequestRecord& record, int flag)
{
    // A consent prompt still open for the target is told to close before the event itself is
    // processed.
    if (record.operation == 1)
        CloseMicPrompts(record.targetId);
    m_micEvents.OnHostMicEvent(record, flag);
}

void CBigScreenDlg::ShowMicPrompt(LONG userId)
{
    // The prompt lives on this stack frame, and DoModal returns only when it is closed. Messages
    // go on being handled meanwhile, so CloseMicPrompts can reach it through the table. Finished
    // then removes the entry so that no dead handle stays behind.
    CMicPrompt prompt(this, m_prompts, userId);
    prompt.SetTitleText(u"上麦提示");
    prompt.SetRequest(userId);
    prompt.DoModal();
    m_prompts.Finished(userId);
}

void CBigScreenDlg::CloseMicPrompts(LONG userId)
{
    // The close messages are posted because sending them would wait for each dialog to close while
    // the consent lock is held. TakeAll hands over the handles and leaves the table without them.
    std::lock_guard<CCriticalSection> hold(ConsentLock());
    for (HWND prompt : m_prompts.TakeAll(userId))
        ::PostMessageW(prompt, WM_CLOSE, 0, 0);
}

void CBigScreenDlg::OpenPrivateMics(bool open, CWndNewSScreenManangerBar* bar)
{
    if (bar)
        bar->SetPrivateMicOpen(open ? 1 : 0);
    m_privateMics.SetOffered(open);
}

void CBigScreenDlg::NoteListedStaff(const RoomUserRecord& record, bool self)
{
    if (m_managersPresent.NoteListed(record, self))
        OfferGiftReceiver(m_pGiftBar, record);
}

void CBigScreenDlg::EnableForceOffButtons(CWndHostAVBar* hostBar)
{
    const DWORD role = g_GlobalData.OwnRoomUser.roleWord;
    // A bar qualifies only if it has a window, someone is on its seat and the viewer may take that
    // user off. Room staff get this for the host's bar, the room's owner for the two fans popups
    // as well.
    auto enable = [](CWndHostAVBar* bar) {
        if (bar && bar->GetSafeHwnd() && bar->GetUserId() != 0 && bar->CanForceOffMic(bar->GetUserId()))
            bar->UpdateFuncButton();
    };
    if (IsRoomStaff(role))
        enable(hostBar);
    if (CUserRights::IsRoomOwner(role))
        for (int seat = 2; seat <= 3; ++seat)
            enable(GetFansPopup(seat));
}

void CBigScreenDlg::ForgetLeavingUser(LONG userId, bool closePrompts)
{
    if (CWndNewMaixuBar* listBar = GetMicListBar())
        listBar->RemoveUser(static_cast<int>(userId));
    if (closePrompts)
        CloseMicPrompts(userId);
    DropGiftReceiver(m_pGiftBar, userId, true);
}

// Unlike the destructor, which only destroys the windows, this also drops the objects, so
// GetFansPopup returns null for both seats until new popups are made.
void CBigScreenDlg::DestroyFansPopups()
{
    for (auto& popup : m_fansPopups) {
        if (popup && popup->GetSafeHwnd()) {
            popup->SetPendingUser(popup->GetUserId(), CString(), 0);
            popup->DestroyWindow();
        }
        popup.reset();
    }
}

void CBigScreenDlg::OnUserEntered(const RoomUserRecord& record, int mark, int isNew)
{
    // When the user could not be put in the list, the rest is skipped: no greeting, no mic
    // handling and no gift receiver.
    if (!ListEnteredUser(m_pUserBar, record, m_users.GetViewerExtraFlags()))
        return;
    const bool self = IsViewer(record.userId);
    // A user the table knew already (a re-entry's list) is not announced again.
    GreetEnteredUser(*this, record, mark, isNew != 0);
    if (isNew && HasWindow(m_pChatView))
        m_pChatView->OnChatMessage(EnterLineCode(mark),
                                   reinterpret_cast<LPARAM>(&record));
    // A user with a host level opens the private mics by entering, and OnUserLeft closes them when
    // such a user goes.
    const bool hostLevel = CUserRights::GetHostLevel(record.roleWord, nullptr) != 0;
    if (hostLevel)
        OpenPrivateMics(true, GetManagerBar());
    // The viewer's own entry sets up his mic state and, if his role allows it, the buttons for
    // taking others off.
    if (self) {
        m_micEvents.OnViewerEntered();
        EnableForceOffButtons(GetHostBar());
    }
    // With a mark of 0 the seats are not checked for stale entries and no gift receiver is
    // offered; the handling of a user already on a mic below still runs.
    if (mark != 0) {
        m_micEvents.DropStaleSeats(record);
        if (hostLevel)
            OfferGiftReceiver(m_pGiftBar, record);
        NoteListedStaff(record, self);
    }
    m_micEvents.OnUserListedOnMic(record, CUserRights::IsGuestId(static_cast<DWORD>(g_GlobalData.CurrentUser.userId)) != 0);
}

void CBigScreenDlg::OnUserLeft(WPARAM, LONG userId)
{
    // The role is read from the connection's record before the helpers below drop what they hold
    // on the user. Without a record the role is unknown, and the private mics stay as they are.
    RoomUserRecord leaving{};
    if (m_connection.GetUser(userId, &leaving) && CUserRights::GetHostLevel(leaving.roleWord, nullptr) != 0)
        OpenPrivateMics(false, GetManagerBar());
    m_managersPresent.NoteLeft(userId);
    m_micEvents.OnUserLeft(userId);
    ForgetLeftUser(*this, userId);
    if (HasWindow(m_pUserBar))
        m_pUserBar->RemoveUser(userId, true);
    if (HasWindow(m_pChatView))
        m_pChatView->UnblockAutoReply(userId);
    ForgetLeavingUser(userId, true);
}

void CBigScreenDlg::ResetRoom(int full)
{
    m_visit.ResetRoomBars(full);
    if (CWndNewMaixuBar* list = GetMicListBar())
        list->RemoveAllUsers();
    m_shows.ClearGiftShows();
    m_giftLines.Reset();
    ClearChatLines();
    CloseSharedEggDialog();
    ClearHostVideos();
    DestroyFansPopups();
    ResetRoomMics(*this, MicMachine(), GetManagerBar(), m_managersPresent);
    g_RoomViewer().OnHostScreen = 0;
    // A timer belongs to a window, so these calls need a handle. The effect batch timer is left
    // running, as it serves the window and not one visit.
    if (GetSafeHwnd()) {
        KillTimer(kCountdownTimer);
        KillTimer(kCounterTimer);
    }
    // Stopping the timer does not clear the bar: PaintStatusStrip draws from m_countdown whether
    // or not it ticks, so the remaining time is set to none here.
    m_countdown.Start(0);
    m_visit.EndRoomVisit(full);
}

void CBigScreenDlg::ClearChatLines()
{
    if (HasWindow(m_pChatView))
        m_pChatView->ClearPendingLines();
}

void CBigScreenDlg::ClearHostVideos()
{
    if (CBigScreenAvBar* bar = GetHostBar())
        bar->SetPendingUser(bar->GetUserId(), CString(), 0);
}
