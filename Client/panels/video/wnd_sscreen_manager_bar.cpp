/*
 * Runs a strip of mic and sound controls whose clicks and slider moves arrive in OnCommand and
 * OnVolumeChanged. Sound controls go straight to the system mixer, while mic commands become
 * requests to the room behind m_pRoom and do nothing without one. Which menu items, seat or way of
 * leaving apply is left to the mic rules, fed with values read afresh from the room and the
 * viewer's records. The second bar reuses the handlers and differs through the virtual picture,
 * colour, layout, frame and style functions. Layout waits until OnCreate has made the children.
 */
#include "wnd_sscreen_manager_bar.h"

#include "dc_scopes.h"
#include "global_data.h"
#include "memory_dc.h"
#include "paths.h"
#include "room_host.h"
#include "room_panel_hosts.h"
#include "room_viewer_state.h"
#include "settings_program.h"
#include "skin_draw.h"
#include "skin_manager.h"
#include "winuser.h"

IMPLEMENT_DYNAMIC(CWndSScreenManangerBar, CZWStatic)
IMPLEMENT_DYNAMIC(CWndNewSScreenManangerBar, CWndSScreenManangerBar)

BEGIN_MESSAGE_MAP(CWndSScreenManangerBar, CZWStatic)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_INITMENUPOPUP()
    ON_MESSAGE(WM_SLIDER_POS_CHANGED, OnVolumeChanged)
END_MESSAGE_MAP()

using namespace MicBarId;

namespace {

constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | BS_OWNERDRAW;
// Rows in a button picture. The three buttons with m_bExtendedRows set use 7 and the two plain
// ones 4, so a button that changes kind needs its row count in LoadPictures changed too.
constexpr int kPlainRows = 4, kToggleRows = 7;
constexpr int kVideoPage = 4;
// The right column of the old bar: the private-mic manager and "高级调节".
constexpr int kRightColumn = 73;

// No separator is put between the two parts, so the application path has to end in a backslash.
CString SkinFile(const char16_t* name) { return GetAppPath() + u"Skins\\CorvixClient\\Main\\" + name; }

// Takes the handle by reference and leaves it null, so a second call, or one before the first
// load, does nothing.
void Forget(HBITMAP& bitmap)
{
    if (bitmap)
        DeleteObject(bitmap);
    bitmap = nullptr;
}

// One hook shared by all bars. It lives in a function so that it is constructed on first use,
// whichever of SetSettingsDialog and OnAdvancedSettings comes first.
CWndNewSScreenManangerBar::SettingsDialog& SettingsDialogShower()
{
    static CWndNewSScreenManangerBar::SettingsDialog show;
    return show;
}

} // namespace

CWndSScreenManangerBar::CWndSScreenManangerBar() = default;

// The bar owns these three bitmaps. The sliders, which are members, are still alive while this
// body runs.
CWndSScreenManangerBar::~CWndSScreenManangerBar()
{
    Forget(m_hSlider);
    Forget(m_hThumb);
    Forget(m_hBackground);
}

BOOL CWndSScreenManangerBar::Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    // Fills only an empty m_pRoom, so a room given through SetRoom beforehand is kept. A parent
    // that is no panel host leaves it null.
    if (IRoomPanelHosts* room = PanelHostsOf(parent); room && !m_pRoom)
        m_pRoom = room->MicBarRoom();
    return CZWStatic::Create(text, style, rect, parent, id);
}

// Width and height are only a starting size at the origin; LayoutButtons moves the button to its
// place. The font belongs to the skin manager and is shared.
void CWndSScreenManangerBar::CreateButton(CSkinButtonEx& button, const char16_t* text, UINT id, int width, int height)
{
    button.Create(text, kButtonStyle, CRect(0, 0, width, height), this, id);
    button.SetFont(&g_SkinManager.NormalFont, FALSE);
}

// Makes the children in their first state, then loads the pictures. It runs after construction,
// when the window is created, so the virtual calls already reach the derived bar.
int CWndSScreenManangerBar::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    ModifyStyle(0, WS_CLIPSIBLINGS | WS_CLIPCHILDREN | SS_NOTIFY);

    CreateButton(m_btnAdvanced, u"高级调节", Advanced, 60, 46);
    m_btnAdvanced.m_bTransparent = 0;
    CreateButton(m_btnPrivateMgr, u"私麦管理", PrivateMicManager, 60, 23);
    m_btnPrivateMgr.m_bTransparent = 0;
    // Stays disabled until EnablePrivateMicManagerButton is called with a nonzero value.
    m_btnPrivateMgr.EnableWindow(FALSE);
    // A line without a mute control shows as muted.
    const struct {
        CSkinButtonEx& button;
        const char16_t* text;
        UINT id;
        int line;
    } mutes[] = {{m_btnMicMute, u"声音1", MicMute, kMicLine}, {m_btnSpeakerMute, u"声音2", SpeakerMute, kSpeakerLine}};
    for (const auto& m : mutes) {
        CreateButton(m.button, m.text, m.id, 60, 23);
        m.button.m_bExtendedRows = 1;
        m.button.SetToggleMode(1);
        m.button.SetToggle(m_mixer.GetMute(m.line) != 0 ? 1 : 0);
        if (IsNewStyle())
            m.button.SetBkColor(MuteButtonColor());
    }
    CreateButton(m_btnMicMenu, u"排麦", MicMenu, 60, 23);
    m_btnMicMenu.m_bTransparent = 0;
    m_btnMicMenu.m_bExtendedRows = 1;
    m_btnMicMenu.SetToggleMode(1);
    m_btnMicMenu.SetToggle(0);

    // The ids are qualified because inside the class the plain names MicSlider and SpeakerSlider
    // would find the accessor functions first.
    const struct {
        CSliderEx& slider;
        UINT id;
        int line;
    } sliders[] = {{m_micSlider, MicBarId::MicSlider, kMicLine}, {m_speakerSlider, MicBarId::SpeakerSlider, kSpeakerLine}};
    for (const auto& s : sliders) {
        s.slider.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 10), this, s.id);
        // The range is set before the position, so that the mixer's volume is placed on the 0 to
        // 100 scale.
        s.slider.SetRange(0, 100, FALSE);
        s.slider.SetPos(m_mixer.GetVolume(s.line));
    }
    m_nPrivateMicOpen = 0;
    LoadPictures();
    return 0;
}

const CWndSScreenManangerBar::Look& CWndSScreenManangerBar::Pictures() const
{
    // Filled by position: the order must be that of the fields of Look, or a control gets
    // another's picture. Being static, it outlives the returned reference.
    static const Look look{u"mgr_bar_slider.bmp",  u"sscreenmgr_bar_bk.bmp", u"mgr_bar_sliderthumb.bmp",
                           u"mgr_bar_snd2.bmp",    u"mgr_bar_primaimgr.bmp", u"mgr_bar_speaker.bmp",
                           u"mgr_bar_sound.bmp",   u"mgr_bar_008.bmp"};
    return look;
}

const CWndSScreenManangerBar::Look& CWndNewSScreenManangerBar::Pictures() const
{
    static const Look look{u"mgr_bar_slider2.bmp", u"sscreenmgr_bar_bk2.bmp", u"mgr_bar_sliderthumb2.bmp",
                           u"mgr_bar_snd4.bmp",    u"mgr_bar_primaimgr2.bmp", u"mgr_bar_speaker2.bmp",
                           u"mgr_bar_sound2.bmp",  u"mgr_bar_008_2.bmp"};
    return look;
}

COLORREF CWndSScreenManangerBar::MuteButtonColor() const { return g_SkinManager.TintColor(0xFCF9F1); }

// Frees the old slider bitmaps and loads the set named by the virtual Pictures(), so one function
// serves both bars. It may run repeatedly: OnCreate calls it once and ReloadSkin again for each
// skin change.
void CWndSScreenManangerBar::LoadPictures()
{
    const Look& look = Pictures();
    Forget(m_hSlider);
    Forget(m_hBackground);
    Forget(m_hThumb);
    m_hSlider = g_SkinManager.LoadBitmap(SkinFile(look.slider), kSkinKey);
    m_hBackground = g_SkinManager.LoadBitmap(SkinFile(look.background), kSkinKey);
    m_hThumb = g_SkinManager.LoadBitmap(SkinFile(look.thumb), kSkinKey);

    const COLORREF panel = g_SkinManager.TintColor(0xFCF9F1);
    const struct {
        CSkinButtonEx& button;
        const char16_t* picture;
        int rows;
        COLORREF back;
    } buttons[] = {
        {m_btnAdvanced, look.advanced, kPlainRows, panel},
        {m_btnPrivateMgr, look.privateMgr, kPlainRows, panel},
        {m_btnMicMute, look.micMute, kToggleRows, MuteButtonColor()},
        {m_btnSpeakerMute, look.speakerMute, kToggleRows, MuteButtonColor()},
        {m_btnMicMenu, look.micMenu, kToggleRows, panel},
    };
    for (const auto& b : buttons) {
        // Before OnCreate the buttons have no window and are passed over; the call at the end of
        // OnCreate then gives them their pictures.
        if (!b.button.GetSafeHwnd())
            continue;
        b.button.SetBkColor(b.back);
        b.button.SetBitmap(g_SkinManager.LoadBitmap(SkinFile(b.picture), kSkinKey), kSkinKey, b.rows);
    }
    // The sliders get the bar's own handles. As the old ones were deleted above, the new ones must
    // be handed over in this same call.
    for (CSliderEx* slider : {&m_micSlider, &m_speakerSlider}) {
        slider->m_crBk = g_SkinManager.TintColor(0xEBE0CE);
        slider->SetBitmaps(m_hBackground, m_hSlider, m_hThumb, 1, 2);
    }
}

// Works without a window too, and then only loads. The pictures come before the layout because the
// standard layout takes its left column from the mic button's measures.
void CWndSScreenManangerBar::ReloadSkin()
{
    LoadPictures();
    if (GetSafeHwnd()) {
        LayoutButtons();
        Invalidate(FALSE);
    }
}

void CWndSScreenManangerBar::OnSize(UINT type, int cx, int cy)
{
    CZWStatic::OnSize(type, cx, cy);
    // A minimized window has no useful client size, so the children keep their places until the
    // next real size.
    if (type == SIZE_MINIMIZED)
        return;
    LayoutButtons();
    Invalidate(FALSE);
}

// Three equal gaps around a left column as wide as the mic button and a
// right column of 73 pixels; the mutes and sliders share the left column.
void CWndSScreenManangerBar::LayoutButtons()
{
    // The mic button stands for the whole set: without its window the children have not been made
    // yet.
    if (!m_btnMicMenu.GetSafeHwnd())
        return;
    CRect c;
    GetClientRect(&c);
    const int w = m_btnMicMenu.m_nWidth > 0 ? m_btnMicMenu.m_nWidth : 60;
    const int h = m_btnMicMenu.m_nRowHeight > 0 ? m_btnMicMenu.m_nRowHeight : 23;
    // The gap is what remains after both columns, split in three. With a client width of 300 and w
    // of 60 it is (300 - 60 - 73) / 3 = 55, so the left column spans 55 to 115 and the right one
    // 172 to 245.
    const int g = (c.right - c.left - w - kRightColumn) / 3;
    // Centres a block 49 pixels high: a client height of 70 gives (70 - 49) / 2 + 1 = 11.
    const int top = c.top + (c.bottom - c.top - 49) / 2 + 1;
    m_btnMicMenu.MoveWindow(c.left + g, top, w, h);
    m_btnPrivateMgr.MoveWindow(c.right - g - kRightColumn, top, kRightColumn, 22);
    m_btnAdvanced.MoveWindow(c.right - g - kRightColumn, top + 26, kRightColumn, 22);
    // The 35 pixels are two mute buttons with their spacing, 15 each, and 5 between the pairs. For
    // w = 60 each slider gets 12 pixels; with g = 55 the speaker pair starts at 87 and ends at
    // 114, inside the column. A w below 35 would make the width negative.
    const int sliderWidth = (w - 35) / 2;
    m_btnMicMute.MoveWindow(g, top + 33, 14, 14);
    m_micSlider.MoveWindow(g + 15, top + 33, sliderWidth, 15);
    const int speakerLeft = g + 15 + sliderWidth + 5;
    m_btnSpeakerMute.MoveWindow(speakerLeft, top + 33, 14, 14);
    m_speakerSlider.MoveWindow(speakerLeft + 15, top + 33, sliderWidth, 14);
}

// The left column is fixed and the right one follows the right edge. At a width of 230 the right
// buttons span 149 to 225, clear of the mic button that ends at 142; below a width of 223 they
// would overlap it.
void CWndNewSScreenManangerBar::LayoutButtons()
{
    if (!m_btnMicMenu.GetSafeHwnd())
        return;
    CRect c;
    GetClientRect(&c);
    const int r = c.right;
    m_btnMicMenu.MoveWindow(4, 4, 138, 26);
    m_btnPrivateMgr.MoveWindow(r - 81, 5, 76, 20);
    m_btnAdvanced.MoveWindow(r - 81, 31, 76, 20);
    m_btnSpeakerMute.MoveWindow(5, 35, 16, 16);
    m_speakerSlider.MoveWindow(22, 38, 49, 13);
    m_btnMicMute.MoveWindow(76, 35, 15, 16);
    m_micSlider.MoveWindow(92, 38, 49, 13);
}

// Reports the background as erased, because OnPaint covers the whole client area itself and a
// separate erase would flicker.
BOOL CWndSScreenManangerBar::OnEraseBkgnd(CDC*) { return TRUE; }

void CWndSScreenManangerBar::OnPaint()
{
    // Constructed before the empty check on purpose: it validates the update region, without which
    // Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty())
        return;
    // Background and frame are composed in memory and copied in one step, so no half-drawn state
    // shows.
    CMemoryDC mem;
    mem.Create(&dc, client.Width(), client.Height(), FALSE);
    if (m_hBackground)
        DrawNinePart(&mem, 0, 0, client.Width(), client.Height(), m_hBackground, TRUE);
    else
        mem.FillSolidRect(&client, m_crBk);
    DrawFrame(&mem, client);
    dc.BitBlt(0, 0, client.Width(), client.Height(), &mem, 0, 0, SRCCOPY);
}

void CWndSScreenManangerBar::DrawFrame(CDC* dc, const CRect& client)
{
    const COLORREF frame = g_SkinManager.TintColor(0xEBAC62);
    dc->Draw3dRect(&client, frame, frame);
}

LONG CWndSScreenManangerBar::ViewerId() { return g_GlobalData.CurrentUser.userId; }

// The seat bits of the account record, and of the viewer's record in the
// room, which the room keeps up to date as seats change.
DWORD CWndSScreenManangerBar::ViewerMicFlags(const RoomUserRecord& own)
{
    // Either record is enough to set a bit, and others are masked off: account flags 0x2 with room
    // bits 0x5 give 0x7, masked to 0x6.
    return (static_cast<DWORD>(g_GlobalData.CurrentUser.secondFlags) | static_cast<DWORD>(own.stateBits)) & 0x6;
}

// Gathers what MicMenuItemState judges by, for the opening menu as well as for a command that
// comes without it.
MicMenuContext CWndSScreenManangerBar::MakeMenuContext()
{
    MicMenuContext c;
    c.hasRoom = m_pRoom != nullptr;
    c.newBar = IsNewStyle();
    c.privateMicOpen = m_nPrivateMicOpen;
    c.loggedInRole = g_GlobalData.CurrentUser.roleWord;
    c.ownRole = g_GlobalData.OwnRoomUser.roleWord;
    c.ownBadgeWord = static_cast<DWORD>(g_GlobalData.OwnRoomUser.eventWordB);
    // Zeroed first, so without a room the seat value is 0 and the mic flags come from the account
    // record alone.
    RoomUserRecord own{};
    if (m_pRoom) {
        c.roomKind = m_pRoom->GetRoomKind();
        m_pRoom->GetUser(ViewerId(), own);
        c.vipSeats = m_pRoom->PrivateMicSeatCount(false);
        c.consentSeats = m_pRoom->PrivateMicSeatCount(true);
    }
    c.ownMicPosition = own.seatValue;
    c.micFlags = ViewerMicFlags(own);
    return c;
}

// A menu command may come without the menu: one the menu would grey out
// does nothing.
bool CWndSScreenManangerBar::ItemAllowed(UINT id)
{
    // Unchanged passes as well as Enabled; only an explicit Disabled stops the command.
    return MicMenuItemState(id, MakeMenuContext()) != MenuItemState::Disabled;
}

// Uses m_pRoom unchecked, so callers must have tested it. The viewer fills both the first and the
// last field of the request.
void CWndSScreenManangerBar::SendMicRequest(LONG operation, LONG seat)
{
    const LONG viewer = ViewerId();
    m_pRoom->MicRequest({viewer, operation, seat, viewer});
}

void CWndSScreenManangerBar::OnMicMenu()
{
    if (MicMenuRefused(g_GlobalData.OwnRoomUser.roleWord) || !m_pRoom)
        return;
    RoomUserRecord own{};
    m_pRoom->GetUser(ViewerId(), own);
    HMENU menu = CreatePopupMenu();
    // The seat value decides which items are listed. Their grey state is set later, in
    // OnInitMenuPopup, which TrackPopupMenu triggers before the menu shows.
    for (UINT id : MicMenuItems(own.seatValue))
        AppendMenuW(menu, MF_STRING, id, MicMenuText(id));
    POINT cursor{};
    GetCursorPos(&cursor);
    // Returns once the menu is closed. The choice comes as a separate WM_COMMAND to this window,
    // so destroying the menu next does not lose it.
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON, cursor.x, cursor.y, 0, GetSafeHwnd(), nullptr);
    DestroyMenu(menu);
}

void CWndSScreenManangerBar::OnInitMenuPopup(CMenu* menu, UINT, BOOL systemMenu)
{
    if (systemMenu || !menu)
        return;
    // Built once, so all items of one opening are judged by the same snapshot.
    const MicMenuContext context = MakeMenuContext();
    for (UINT i = 0; i < menu->GetMenuItemCount(); ++i) {
        const UINT id = menu->GetMenuItemID(static_cast<int>(i));
        switch (MicMenuItemState(id, context)) {
        case MenuItemState::Enabled: menu->EnableMenuItem(id, MF_BYCOMMAND | MF_ENABLED); break;
        case MenuItemState::Disabled: menu->EnableMenuItem(id, MF_BYCOMMAND | MF_GRAYED); break;
        case MenuItemState::Unchanged: break;
        }
    }
}

void CWndSScreenManangerBar::OnTakePublicMic()
{
    if (!m_pRoom || !ItemAllowed(TakePublicMic))
        return;
    m_btnMicMenu.SetToggle(0);
    // Seats are numbered from 1 in the room but sit at index 0 to 2 here.
    const LONG seats[3] = {m_pRoom->GetMicUserId(1), m_pRoom->GetMicUserId(2), m_pRoom->GetMicUserId(3)};
    const int seat = ChoosePublicSeat(g_GlobalData.OwnRoomUser.roleWord, m_pRoom->GetRoomKind(), seats,
                                      g_RoomViewer().OwnMicSeatFlag != 0);
    // A nonzero seat is asked for with operation 2. Zero means that the rules chose none, and
    // operation 0 goes out without a seat.
    if (seat != 0)
        SendMicRequest(2, seat);
    else
        SendMicRequest(0, 0);
}

void CWndSScreenManangerBar::OnCancelQueue()
{
    if (!m_pRoom)
        return;
    m_btnMicMenu.SetToggle(0);
    SendMicRequest(1, 0);
    m_pRoom->StopAutoMicTimer();
}

void CWndSScreenManangerBar::OnTakeVipPrivateMic()
{
    if (!m_pRoom || !m_btnMicMenu.GetSafeHwnd() || !ItemAllowed(TakeVipPrivateMic))
        return;
    m_btnMicMenu.SetToggle(0);
    // The second argument is 1 to take a private mic and 0 to leave it, as in OnLeaveMic; the
    // third is 0 for a VIP seat and 1 for a consent seat.
    m_pRoom->RequestPrivateMic(ViewerId(), 1, 0);
}

void CWndSScreenManangerBar::OnTakeConsentPrivateMic()
{
    if (!m_pRoom || !m_btnMicMenu.GetSafeHwnd() || !ItemAllowed(TakeConsentPrivateMic))
        return;
    m_btnMicMenu.SetToggle(0);
    m_pRoom->RequestPrivateMic(ViewerId(), 1, 1);
    // The manager button opens up as soon as the request is made; OnLeaveMic or ResetMicButtons(3)
    // closes it again.
    EnablePrivateMicManagerButton(1);
}

// Lets the rules pick what to give up from the three public seats and the viewer's flags, then
// undoes just that. The manager button is disabled whatever the outcome.
void CWndSScreenManangerBar::OnLeaveMic()
{
    if (!m_pRoom)
        return;
    const LONG viewer = ViewerId();
    const LONG seats[3] = {m_pRoom->GetMicUserId(1), m_pRoom->GetMicUserId(2), m_pRoom->GetMicUserId(3)};
    RoomUserRecord own{};
    m_pRoom->GetUser(viewer, own);
    switch (ChooseLeaveMic(viewer, m_pRoom->GetRoomKind(), seats, ViewerMicFlags(own))) {
    case LeaveMicTarget::PublicSeat:
        // ChoosePublicSeat reads this flag, so it is cleared here to keep the next request from
        // counting a seat already given up.
        g_RoomViewer().OwnMicSeatFlag = 0;
        SendMicRequest(3, 0);
        m_pRoom->StopAutoMicTimer();
        break;
    case LeaveMicTarget::PrivateSeat:
        m_pRoom->RequestPrivateMic(viewer, 0, 0);
        break;
    case LeaveMicTarget::Queue:
        SendMicRequest(1, 0);
        m_pRoom->StopAutoMicTimer();
        break;
    }
    EnablePrivateMicManagerButton(0);
}

void CWndSScreenManangerBar::OnPrivateMicManager()
{
    RoomUserRecord own{};
    if (m_pRoom)
        m_pRoom->GetUser(ViewerId(), own);
    // An enabled button is not enough: the flag bit 0x4 is checked again at the click, in the
    // account and room records together.
    if (m_pRoom && (ViewerMicFlags(own) & 0x4))
        m_pRoom->ShowPrivateMicManager();
}

void CWndSScreenManangerBar::OnAdvancedSettings()
{
    if (!IsNewStyle()) {
        StartSettingsProgram();
        return;
    }
    // A hook that has been set replaces the room host's dialog; an empty one falls through to it.
    if (SettingsDialogShower()) {
        SettingsDialogShower()(this, kVideoPage);
        return;
    }
    GetRoomHost().OpenSettingsDialog(kVideoPage, this);
}

void CWndSScreenManangerBar::OnMicMute()
{
    // Flips the toggle first and then passes its new state on, so button and mixer agree even when
    // the handler is called without a click.
    m_btnMicMute.SetToggle(!m_btnMicMute.GetToggle());
    m_mixer.SetMute(kMicLine, m_btnMicMute.GetToggle());
}

void CWndSScreenManangerBar::OnSpeakerMute()
{
    m_btnSpeakerMute.SetToggle(!m_btnSpeakerMute.GetToggle());
    m_mixer.SetMute(kSpeakerLine, m_btnSpeakerMute.GetToggle());
}

LRESULT CWndSScreenManangerBar::OnVolumeChanged(WPARAM, LPARAM slider)
{
    // The pointer is only compared with the two members and never followed, so a message from
    // another slider is ignored.
    auto* reporting = reinterpret_cast<CSliderEx*>(slider);
    if (reporting == &m_micSlider)
        m_mixer.SetVolume(kMicLine, m_micSlider.GetPos());
    else if (reporting == &m_speakerSlider)
        m_mixer.SetVolume(kSpeakerLine, m_speakerSlider.GetPos());
    return 0;
}

void CWndSScreenManangerBar::ResetMicButtons(int state)
{
    if (m_btnMicMenu.GetSafeHwnd())
        m_btnMicMenu.SetToggle(0);
    // Other states clear the toggle but leave the manager button as it was.
    if (state == 3)
        EnablePrivateMicManagerButton(0);
    else if (state == 2)
        EnablePrivateMicManagerButton(1);
}

void CWndSScreenManangerBar::EnablePrivateMicManagerButton(int enable)
{
    if (m_btnPrivateMgr.GetSafeHwnd())
        m_btnPrivateMgr.EnableWindow(enable ? TRUE : FALSE);
}

BOOL CWndSScreenManangerBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Dispatches on the id alone, so a menu choice and a button notification with the same id take
    // the same path.
    switch (LOWORD(wParam)) {
    case MicMenu: OnMicMenu(); return TRUE;
    case Advanced: OnAdvancedSettings(); return TRUE;
    case MicMute: OnMicMute(); return TRUE;
    case SpeakerMute: OnSpeakerMute(); return TRUE;
    case PrivateMicManager: OnPrivateMicManager(); return TRUE;
    case TakePublicMic: OnTakePublicMic(); return TRUE;
    case TakeVipPrivateMic: OnTakeVipPrivateMic(); return TRUE;
    case TakeConsentPrivateMic: OnTakeConsentPrivateMic(); return TRUE;
    case CancelQueue: OnCancelQueue(); return TRUE;
    case LeaveMic: OnLeaveMic(); return TRUE;
    default: return CZWStatic::OnCommand(wParam, lParam);
    }
}

void CWndNewSScreenManangerBar::ResetMicButton()
{
    if (m_btnMicMenu.GetSafeHwnd())
        m_btnMicMenu.SetToggle(0);
}

// Applies to all bars at once. An empty function brings back the room host's dialog.
void CWndNewSScreenManangerBar::SetSettingsDialog(SettingsDialog show) { SettingsDialogShower() = std::move(show); }
