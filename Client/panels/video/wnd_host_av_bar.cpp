/*
 * Shows one user's video in a room, with the name, badge, delay indicator and a user menu.
 * ShowUserVideo starts or stops the engine's stream, takes the engine's video window as a child
 * and sets m_dwUserId and m_nMode, which layout, painting, menu and the audio and video switches
 * read. Mode 1 is the local camera, mode 2 a user's stream, 0 an empty bar. Engine events arrive
 * as window messages, and the user's choices go to the room through m_pOwner, which may be null.
 * An engine must be set before anyone can be shown.
 */
#include "wnd_host_av_bar.h"

#include "clipboard.h"
#include "dc_scopes.h"
#include "global_data.h"
#include "menu_template.h"
#include "paths.h"
#include "program_resources.h"
#include "quick_gift_wnd.h"
#include "gift_room.h"
#include "room_host.h"
#include "room_panel_hosts.h"
#include "save_dialog.h"
#include "room_menus.h"
#include "skin_draw.h"
#include "skin_manager.h"
#include "skin_picture.h"
#include "user_rights.h"
#include "video_bar_rules.h"
#include "winuser.h"

#include <cstdio>
#include <filesystem>

IMPLEMENT_DYNAMIC(CWndHostAVBar, CStatic)

BEGIN_MESSAGE_MAP(CWndHostAVBar, CStatic)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_CREATE()
    ON_WM_TIMER()
    ON_MESSAGE(WM_SHOW_PENDING_USER, OnShowPendingUser)
    ON_MESSAGE(WM_LINK_CLICKED, OnNameClicked)
    ON_MESSAGE(WM_AV_VIDEO_CLOSED, OnVideoClosed)
    ON_MESSAGE(WM_AV_SNAPSHOT, OnSnapshot)
    ON_MESSAGE(WM_AV_REPORT, OnReport)
    ON_MESSAGE(WM_AV_AUDIO_STATE, OnAudioState)
    ON_MESSAGE(WM_AV_EVENT_8003, OnEvent8003)
    ON_MESSAGE(WM_AV_USER_ACTION, OnUserAction)
END_MESSAGE_MAP()

namespace {

using R = CUserRights;

const ResourceFileRegistration kDelayStrip(ResourceKind::Bitmap, IDB_NET_DELAY,
                                           u"Skins\\CorvixClient\\Main\\net_delay.bmp");

const char16_t* const kGuestOnly = u"该功能只对注册用户开放，请登录或注册";

// A function-local static is built on first use, so the question can be set at any time. While it
// is empty, SaveSnapshot asks with the file dialog.
CWndHostAVBar::SavePathQuestion& SaveQuestion()
{
    static CWndHostAVBar::SavePathQuestion ask;
    return ask;
}

CString SkinFile(const char16_t* name) { return GetAppPath() + u"Skins\\CorvixClient\\Main\\" + name; }

bool IsViewer(DWORD userId) { return g_GlobalData.IsCurrentUserId(userId) != 0; }

// Draws the four edges inside r. The right and bottom lines lie at right - 1 and bottom - 1,
// because those two sides of a rectangle are exclusive.
void Frame(CDC* dc, const CRect& r, COLORREF color)
{
    dc->FillSolidRect(r.left, r.top, r.Width(), 1, color);
    dc->FillSolidRect(r.left, r.bottom - 1, r.Width(), 1, color);
    dc->FillSolidRect(r.left, r.top, 1, r.Height(), color);
    dc->FillSolidRect(r.right - 1, r.top, 1, r.Height(), color);
}

} // namespace

void CWndHostAVBar::SetSavePathQuestion(SavePathQuestion ask) { SaveQuestion() = std::move(ask); }

CWndHostAVBar::CWndHostAVBar() : m_crTheme(g_SkinManager.TintColor(0xF3E9D7)) {}

CWndHostAVBar::~CWndHostAVBar()
{
    if (m_hLogo)
        DeleteObject(m_hLogo);
    if (m_nTimer && GetSafeHwnd())
        KillTimer(m_nTimer);
}

BOOL CWndHostAVBar::Create(CWnd* parent, int seat)
{
    if (!m_hFlag)
        m_hFlag = g_SkinManager.LoadBitmap(SkinFile(u"room_user_flag.bmp"), kNoTint);
    IRoomPanelHosts* room = PanelHostsOf(parent);
    // Owner and seat are stored before the window is made, since OnCreate and the first layout run
    // inside CWnd::Create. A parent that is no panel host leaves m_pOwner null, which later
    // methods test for.
    m_pOwner = room ? room->AVBarRoom() : nullptr;
    m_nSeat = seat;
    return CWnd::Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), parent, 0);
}

int CWndHostAVBar::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    if (!m_hLogo)
        m_hLogo = g_SkinManager.LoadBitmap(GetAppPath() + u"Sorvane\\ChatBmp\\FerrowLogo.bmp", kSkinKey);
    CreateNameLabel(WS_CHILD | WS_VISIBLE | SS_NOTIFY | SS_CENTER);
    m_nameLabel.SetTextColor(g_SkinManager.ItemTextColor);
    m_nameLabel.SetBkColor(g_SkinManager.TintColor(0xF3E9D7)); // the name strip's own colour
    SizeLabelToText();
    CreateFuncButton(u"mini_func_btn.bmp");
    AttachDelayIndicator();
    // Comes last, because the layout places the label and the button by the sizes they have by
    // now.
    RecalcLayout();
    return 0;
}

CString CWndHostAVBar::SkinPath(const char16_t* name) { return SkinFile(name); }

void CWndHostAVBar::CreateNameLabel(DWORD style)
{
    m_nameLabel.Create(u"", style, CRect(0, 0, 60, 18), this, IDC_AVBAR_NAME);
    m_nameLabel.SetTextAlign(1);
    m_nameLabel.SetTextFont(&g_SkinManager.NormalFont);
}

void CWndHostAVBar::CreateFuncButton(const char16_t* picture)
{
    m_funcButton.Create(u"功能按钮", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 30, 23), this, IDC_AVBAR_FUNC);
    m_funcButton.SetFont(&g_SkinManager.NormalFont, FALSE);
    m_funcButton.SetBitmap(g_SkinManager.LoadBitmap(SkinFile(picture), kSkinKey), kSkinKey, 4);
    // Disabled while the bar is empty: ShowUserVideo enables it after a successful start and
    // StopShown disables it again.
    m_funcButton.EnableWindow(FALSE);
}

void CWndHostAVBar::AttachDelayIndicator()
{
    m_delay.SetOwner(this);
    // The indicator takes over the bitmap and deletes it, so it must not be freed here. The strip
    // has five rows, one per level.
    m_delay.SetStrip(LoadBitmapW(nullptr, MAKEINTRESOURCEW(IDB_NET_DELAY)), kSkinKey, 5);
}

void CWndHostAVBar::ReloadSkin()
{
    if (m_hLogo)
        DeleteObject(m_hLogo);
    m_hLogo = g_SkinManager.LoadBitmap(GetAppPath() + u"Sorvane\\ChatBmp\\FerrowLogo.bmp", kSkinKey);
    m_nameLabel.SetTextColor(g_SkinManager.ItemTextColor);
    m_funcButton.SetBitmap(g_SkinManager.LoadBitmap(SkinFile(u"mini_func_btn.bmp"), kSkinKey), kSkinKey, 4);
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void CWndHostAVBar::SetAVEngine(ISorvaneChat* engine)
{
    // The current user is stopped while the old engine is still set. Once m_pEngine is null,
    // ShowUserVideo returns at once and the stream would keep running.
    if (!engine)
        ShowUserVideo(m_dwUserId, CString(), 0);
    m_pEngine = engine;
}

void CWndHostAVBar::StoreBackground(HBITMAP bitmap, int mode, int offsetFlag)
{
    // Only the handle is kept and the bar does not delete it, so the caller must keep the bitmap
    // alive as long as the bar may paint with it.
    m_hBackground = bitmap;
    m_nBackgroundMode = mode;
    m_bBackgroundOffset = offsetFlag;
}

void CWndHostAVBar::SetBackground(HBITMAP bitmap, int mode, int offsetFlag)
{
    StoreBackground(bitmap, mode, offsetFlag);
    if (m_nameLabel.GetSafeHwnd())
        m_nameLabel.SetBackground(bitmap, 3, 1, 0);
}

// Stores the user and then shows them through a message to the bar itself, posted when deferred
// and otherwise sent and finished before this returns. There is one pending slot, and the handler
// reads it instead of the message's id: after two deferred calls in a row, the first message
// already shows the second user, and the second message finds that user shown. An id of 0 is
// ignored, and without a window the values are only stored.
void CWndHostAVBar::SetPendingUser(DWORD userId, const CString& name, int mode, int deferred)
{
    if (userId == 0)
        return;
    m_dwPendingUser = userId;
    m_strPendingName = name;
    m_nPendingMode = mode;
    if (!GetSafeHwnd())
        return;
    if (deferred)
        PostMessage(WM_SHOW_PENDING_USER, userId, 0);
    else
        SendMessage(WM_SHOW_PENDING_USER, userId, 0);
}

LRESULT CWndHostAVBar::OnShowPendingUser(WPARAM userId, LPARAM)
{
    if (userId)
        ShowUserVideo(m_dwPendingUser, m_strPendingName, m_nPendingMode);
    return 0;
}

// Ends the current stream and empties the bar. The engine is used without a check, so callers must
// make sure that an engine is set and a user is shown, as ShowUserVideo does.
void CWndHostAVBar::StopShown()
{
    m_delay.Show(0);
    if (m_nMode == 1) {
        if (m_nTimer)
            KillTimer(m_nTimer);
        m_nTimer = 0;
        m_pEngine->StopLocalVideo();
    } else {
        m_pEngine->StopUserVideo(m_dwUserId);
        // What was remembered about the last user's sound and picture must not carry over, so the
        // next user starts with both taken as on.
        m_bAudioWasOn = m_bVideoWasOn = 1;
    }
    m_nMode = 0;
    m_dwUserId = 0;
    m_bSoundArriving = 0;
    m_strUserName.Empty();
    m_nameLabel.SetText(u"");
    // The label is measured from m_strUserName, so the name has to be emptied first. The layout
    // then places the label by its new width.
    SizeLabelToText();
    RecalcLayout();
    m_funcButton.EnableWindow(FALSE);
}

// Mode 0 stops the given user if that is the one shown; modes 1 and 2 start a stream after
// stopping whoever else is shown. The user already shown is not restarted, even for the other
// mode. Mode, id and name are set only when the engine reports a start, so a failed start leaves
// the bar empty.
void CWndHostAVBar::ShowUserVideo(DWORD userId, const CString& name, int mode)
{
    if (!m_pEngine)
        return;
    if (mode == 0) {
        if (userId != 0 && userId == m_dwUserId)
            StopShown();
    } else if ((mode == 1 || mode == 2) && userId != m_dwUserId) {
        if (m_dwUserId)
            StopShown();
        CRect rect;
        GetVideoRect(&rect);
        // The start call gets the rectangle in the room window's coordinates when there is an
        // owner; this copy stays in the bar's own for the move below.
        CRect inBar = rect;
        if (m_pOwner)
            MapWindowPoints(m_pOwner->RoomWindow(), &rect);
        CWnd* video = nullptr;
        BOOL started = FALSE;
        if (mode == 1) {
            // SelectVideo counts from 1 and the engine's index from 0: a setting of 3 gives camera
            // 2, while 1, 0 and negative values give camera 0.
            const int camera = g_GlobalData.SelectVideo > 0 ? g_GlobalData.SelectVideo - 1 : 0;
            started = m_pEngine->StartLocalVideo(userId, name, rect, kVideoWindowStyle, camera, nullptr);
            if (started) {
                video = m_pEngine->GetLocalVideoWnd();
                m_pEngine->SetLocalMirror(m_bMirror);
                // Runs only for the local stream, and checking m_nTimer keeps it to one timer,
                // which ticks every 30 seconds.
                if (!m_nTimer && m_bHasDelayIndicator)
                    m_nTimer = SetTimer(kAVBarLatencyTimer, 30000, nullptr);
            }
        } else {
            started = m_pEngine->StartUserVideo(userId, name, rect, kVideoWindowStyle, nullptr);
            if (started) {
                video = m_pEngine->GetUserVideoWnd(userId);
                // The bar's switches outlast a single user, so they are applied to each newly
                // started stream. If sound is off here, m_bAudioWasOn notes whether the user had
                // any, so that SetAudioEnabled can bring it back.
                m_pEngine->SetUserVideo(userId, m_bVideoEnabled);
                if (!m_bAudioEnabled) {
                    m_bAudioWasOn = m_pEngine->IsUserAudioOn(userId) ? 1 : 0;
                    if (m_bAudioWasOn)
                        m_pEngine->SetUserAudio(userId, 0);
                }
            }
        }
        if (video && video->GetSafeHwnd()) {
            // The new parent comes first: a child's position is relative to its parent, and inBar
            // is in this bar's coordinates.
            video->SetParent(this);
            video->MoveWindow(inBar);
            OnVideoWindowTaken(video);
        }
        if (started) {
            // These fields are set before the sizing and layout below: SizeLabelToText measures
            // m_strUserName, and MoveVideoWindow does nothing until m_dwUserId is set.
            m_nMode = mode;
            m_dwUserId = userId;
            m_strUserName = name;
            m_nameLabel.SetText(FitName(name));
            SizeLabelToText();
            RecalcLayout();
            m_delay.Show(m_bHasDelayIndicator);
            m_funcButton.EnableWindow(TRUE);
        }
    }
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

// Switching off notes in m_bAudioWasOn whether the user could be heard, and switching on restores
// sound only if it could. A user who was silent before thus stays silent afterwards. Outside mode
// 2 only the switch is stored, and ShowUserVideo applies it to the next stream.
void CWndHostAVBar::SetAudioEnabled(BOOL on)
{
    m_bAudioEnabled = on ? 1 : 0;
    if (m_nMode != 2 || !m_dwUserId || !m_pEngine)
        return;
    if (on) {
        if (m_bAudioWasOn && !m_pEngine->IsUserAudioOn(m_dwUserId))
            m_pEngine->SetUserAudio(m_dwUserId, 1);
    } else if (m_pEngine->IsUserAudioOn(m_dwUserId)) {
        m_bAudioWasOn = 1;
        m_pEngine->SetUserAudio(m_dwUserId, 0);
    } else {
        m_bAudioWasOn = 0;
    }
}

void CWndHostAVBar::SetVideoEnabled(BOOL on)
{
    m_bVideoEnabled = on ? 1 : 0;
    if (m_nMode != 2 || !m_dwUserId || !m_pEngine)
        return;
    if (on) {
        // Restores only a picture that was on when the switch went off and is not running now.
        if (!m_bVideoWasOn || m_pEngine->GetUserVideoState(m_dwUserId) != 0)
            return;
        CWnd* video = m_pEngine->GetUserVideoWnd(m_dwUserId);
        CWnd* toggle = video && video->GetSafeHwnd() ? video->GetDlgItem(kVideoSwitchChildId) : nullptr;
        // A disabled switch inside the video window blocks the restore; a missing window or a
        // missing switch does not.
        if (!toggle || toggle->IsWindowEnabled())
            m_pEngine->SetUserVideo(m_dwUserId, 1);
    } else if (m_pEngine->GetUserVideoState(m_dwUserId) != 0) {
        m_bVideoWasOn = 1;
        m_pEngine->SetUserVideo(m_dwUserId, 0);
    } else {
        m_bVideoWasOn = 0;
    }
}

void CWndHostAVBar::OnUserUpdated(const RoomUserRecord* record)
{
    if (!record || static_cast<DWORD>(record->userId) != m_dwUserId)
        return;
    // The role word may have changed, and with it the badge.
    ComputeBadge(record);
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void CWndHostAVBar::SetNetworkDelay(DWORD value)
{
    if (m_pEngine)
        m_delay.SetDelay(static_cast<int>(value >> 16));
}

BOOL CWndHostAVBar::CanForceOffMic(DWORD userId)
{
    if (!m_pOwner)
        return FALSE;
    WCHAR name[32] = {};
    DWORD flags = 0;
    LONG word2 = 0;
    // A user the room has no information on cannot be removed. After that the two role words
    // decide, with 0 for a user without a record.
    if (!m_pOwner->GetUserInfo(static_cast<LONG>(userId), name, &flags, &word2))
        return FALSE;
    const RoomUserRecord* user = m_pOwner->FindUser(static_cast<LONG>(userId));
    return HostBarMayForceOffMic(g_GlobalData.OwnRoomUser.roleWord, user ? user->roleWord : 0, IsViewer(userId));
}

void CWndHostAVBar::UpdateFuncButton()
{
    if (m_funcButton.GetSafeHwnd())
        m_funcButton.EnableWindow(m_dwUserId != 0);
}

void CWndHostAVBar::GetVideoRect(RECT* out)
{
    CRect rc;
    // Keeps 4 pixels free on three sides and 24 at the bottom for the name: a bar of 200 by 174
    // has a video of 192 by 146.
    GetClientRect(&rc);
    *out = CRect(rc.left + 4, rc.top + 4, rc.right - 4, rc.bottom - 24);
}

void CWndHostAVBar::SizeLabelToText()
{
    if (!m_nameLabel.GetSafeHwnd())
        return;
    CClientDC dc(&m_nameLabel);
    CDCSaver saved(&dc);
    dc.SelectObject(&g_SkinManager.NormalFont);
    CRect text(0, 0, 0, 0);
    // An empty text would measure zero high, so a space stands in and the label keeps a line's
    // height.
    const CString name = m_strUserName.IsEmpty() ? CString(u" ") : FitName(m_strUserName);
    dc.DrawText(name, &text, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    m_nameLabel.SetWindowPos(nullptr, 0, 0, text.Width() + 5, text.Height(), SWP_NOMOVE | SWP_NOZORDER);
}

void CWndHostAVBar::RecalcLayout()
{
    if (!GetSafeHwnd())
        return;
    CRect video;
    GetVideoRect(&video);
    // The video is moved first and only if someone is shown; the rest is placed whether the bar is
    // empty or not.
    MoveVideoWindow(video);
    CRect rc;
    GetClientRect(&rc);
    rc.DeflateRect(1, 1);
    m_delay.SetRect(CRect(rc.left + 6, rc.bottom - 23, rc.left + 26, rc.bottom - 3));
    if (m_nameLabel.GetSafeHwnd()) {
        CRect label;
        m_nameLabel.GetWindowRect(&label);
        const int width = label.Width();
        // Centres the name about 8 pixels right of the bar's middle. In a bar 200 wide rc.right is
        // 199 after the deflation, so the centre is 215 / 2 = 107 and a label 60 wide starts at
        // 77.
        m_nameLabel.MoveWindow((rc.right + 16) / 2 - width / 2, rc.bottom - 18, width, 16);
    }
    if (m_funcButton.GetSafeHwnd()) {
        CRect button;
        m_funcButton.GetWindowRect(&button);
        // Centres the button in the bottom 23 pixels: one 19 high sits 2 pixels below their top.
        const int top = rc.bottom - 23 + (23 - button.Height()) / 2;
        m_funcButton.MoveWindow(rc.right - 5 - button.Width(), top, button.Width(), button.Height());
    }
}

void CWndHostAVBar::MoveVideoWindow(const RECT& rect)
{
    if (!m_pEngine || !m_dwUserId)
        return;
    // The mode decides which of the engine's windows is meant, since the local picture has a
    // window of its own. It is looked up on each call, and a stream without a window is passed
    // over.
    CWnd* window = m_nMode == 1 ? m_pEngine->GetLocalVideoWnd() : m_pEngine->GetUserVideoWnd(m_dwUserId);
    if (window && window->GetSafeHwnd())
        window->MoveWindow(&rect);
}

void CWndHostAVBar::DrawLogoCentred(CDC* dc, const RECT& area)
{
    // Only an empty bar shows the logo; otherwise the video window takes this place.
    if (m_dwUserId != 0 || !m_hLogo)
        return;
    const CRect r(area);
    BITMAP bm{};
    GetObjectW(m_hLogo, sizeof bm, &bm);
    DrawStripRow(dc, r.left + (r.Width() - bm.bmWidth) / 2, r.top + (r.Height() - bm.bmHeight) / 2, m_hLogo, 1, 0,
                 kSkinKey);
}

void CWndHostAVBar::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    RecalcLayout();
}

void CWndHostAVBar::OnPaint()
{
    CPaintDC dc(this);
    Paint(&dc);
}

// With a background picture the erase is reported as done, because Paint draws that picture itself
// and clearing first would only flicker.
BOOL CWndHostAVBar::OnEraseBkgnd(CDC* dc) { return m_hBackground ? TRUE : CWnd::OnEraseBkgnd(dc); }

void CWndHostAVBar::Paint(CDC* target)
{
    CClientDC windowDc(this);
    // A null target paints straight onto the window, for callers outside WM_PAINT.
    CDC* dc = target ? target : &windowDc;
    CRect rc;
    GetClientRect(&rc);
    if (m_hBackground)
        DrawBackground(dc, rc);
    else
        dc->FillSolidRect(&rc, g_SkinManager.TintColor(0xF3E9D7));
    Frame(dc, rc, g_SkinManager.GreyBorderColor);
    CRect inner(rc.left + 3, rc.top + 3, rc.right - 3, rc.bottom - 23);
    dc->FillSolidRect(&inner, 0xFFFFFF);
    DrawLogoCentred(dc, inner);
    Frame(dc, inner, g_SkinManager.TintColor(0xDCCC9D));
    m_delay.Draw(dc);
    const RoomUserRecord* shown = m_pOwner && m_dwUserId ? m_pOwner->FindUser(static_cast<LONG>(m_dwUserId)) : nullptr;
    // Sets m_nBadge and m_dwBadgeRole from the current record, so it has to run before DrawBadge.
    ComputeBadge(shown);
    DrawBadge(dc, rc.bottom - 4);
    // Drawn a second time so that the edge lies on top of whatever the steps between have painted
    // over it.
    Frame(dc, rc, g_SkinManager.GreyBorderColor);
}

void CWndHostAVBar::DrawBackground(CDC* dc, RECT rect)
{
    const CRect r(rect);
    if (m_nBackgroundMode == 9) {
        DrawNinePart(dc, r.left, r.top, r.right, r.bottom, m_hBackground, TRUE);
        return;
    }
    BITMAP bm{};
    // The height is a divisor below, so an unreadable or empty picture has to end here.
    if (!GetObjectW(m_hBackground, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0)
        return;
    CPictureDC source(dc, m_hBackground);
    int offsetY = 0;
    if (m_bBackgroundOffset) {
        if (m_pOwner) {
            CRect mine, owner;
            GetWindowRect(&mine);
            m_pOwner->RoomWindow()->ScreenToClient(&mine);
            m_pOwner->RoomWindow()->GetClientRect(&owner);
            // Lines the picture's rows up with the bottom of the room window; offsetY is the row
            // that falls on the bar's top edge. With a picture 100 high, a room 600 high and the
            // bar at 530, it is 530 + 100 - 600 = 30.
            offsetY = mine.top + bm.bmHeight - owner.Height();
        } else {
            offsetY = 2;
        }
    }
    // Mode 3 tiles only the middle third of the picture: of 90 columns, 30 to 59 are used.
    const int tileLeft = m_nBackgroundMode == 3 ? bm.bmWidth / 3 : 0;
    const int tileWidth = m_nBackgroundMode == 3 ? bm.bmWidth / 3 : bm.bmWidth;
    // In C++ the remainder of a negative number is negative, so the height is added before the
    // second remainder. With a height of 100, -30 becomes 70. The offset then lies between 0 and
    // the height less 1, which leaves at least one row to tile.
    offsetY = ((offsetY % bm.bmHeight) + bm.bmHeight) % bm.bmHeight;
    TileBlit(dc->GetSafeHdc(), r.left, r.top, r.Width(), r.Height(), source.GetSafeHdc(), tileLeft, offsetY, tileWidth,
             bm.bmHeight - offsetY, SRCCOPY);
}

int CWndHostAVBar::ComputeBadge(const RoomUserRecord* record)
{
    m_nBadge = ComputeVideoBadge(record, GetRoomHost().UserEvents());
    if (record)
        m_dwBadgeRole = record->roleWord;
    return m_nBadge;
}

// Draws the badge left of the name label, so the label has to be in its final place. A nonzero
// strip is the height of a bottom strip to centre the badge in; with 0 the badge stands on bottom.
void CWndHostAVBar::DrawBadge(CDC* dc, int bottom, int strip)
{
    if (m_nBadge == 0 || !m_nameLabel.GetSafeHwnd())
        return;
    CRect label;
    m_nameLabel.GetWindowRect(&label);
    ScreenToClient(&label);
    const VideoBadgePicture picture = VideoBadgePictureOf(m_nBadge);
    auto place = [&](int width, int height, int& x, int& y) {
        x = picture.startsLeftOfLabel ? label.left - 16 : label.left - width;
        // With bottom at 200, a strip of 29 and a picture 15 high, y is 200 - 2 - 15 - 7 = 176.
        // Without a strip it is 200 - 15 = 185.
        y = strip ? bottom - 2 - height - (strip - height) / 2 : bottom - height;
    };
    int x = 0, y = 0;
    switch (picture.kind) {
    case VideoBadgePicture::RedVip:
    case VideoBadgePicture::PurpleVip:
    case VideoBadgePicture::HostLevelImage: {
        HBITMAP bitmap = picture.kind == VideoBadgePicture::RedVip      ? g_SkinManager.GetRedVipBitmap()
                         : picture.kind == VideoBadgePicture::PurpleVip ? g_SkinManager.GetPurpleVipBitmap()
                                                                        : g_SkinManager.GetHostLevelImage(picture.value);
        BITMAP bm{};
        if (bitmap && GetObjectW(bitmap, sizeof bm, &bm)) {
            place(bm.bmWidth, bm.bmHeight, x, y);
            DrawStripRow(dc, x, y, bitmap, 1, 0, kSkinKey);
        }
        return;
    }
    case VideoBadgePicture::FlagFrame: {
        BITMAP bm{};
        if (!m_hFlag || !GetObjectW(m_hFlag, sizeof bm, &bm))
            return;
        // The frames lie side by side: a picture 384 wide has 24 frames of 16, and frame 3 starts
        // at column 48.
        const int frame = bm.bmWidth / kFlagFrames;
        place(frame, bm.bmHeight, x, y);
        CPictureDC source(dc, m_hFlag);
        TransparentBlit(dc->GetSafeHdc(), x, y, frame, bm.bmHeight, source.GetSafeHdc(), frame * picture.value, 0,
                        frame, bm.bmHeight, kSkinKey);
        return;
    }
    case VideoBadgePicture::SkinGif:
    case VideoBadgePicture::HostLevelIcon: {
        CString path;
        if (picture.kind == VideoBadgePicture::SkinGif) {
            path = SkinFile(picture.file.c_str());
        } else {
            char16_t icon[MAX_PATH] = {};
            int animated = 0;
            // The icon follows from the role stored by ComputeBadge; if the lookup finds none, no
            // badge is drawn.
            if (!R::GetHostLevelIcon(m_dwBadgeRole, icon, &animated))
                return;
            path = GetAppPath() + icon;
        }
        CSkinPicture gif;
        int width = 0, height = 0;
        if (!gif.Load(path) || !gif.GetSize(width, height, dc))
            return;
        place(width, height, x, y);
        gif.Render(dc, x, y, width, height);
        return;
    }
    case VideoBadgePicture::EventLogo: {
        // The logo of the main window's badge table, when it has one.
        const IUserEventLookup* events = GetRoomHost().UserEvents();
        UserEventBadge badge;
        if (!events || !events->FindEventUser(picture.value, badge) || !badge.hasLogo || badge.logoUrl.IsEmpty())
            return;
        CSkinPicture logo;
        int width = 0, height = 0;
        if (!logo.Load(GetAppPath() + badge.logoUrl) || !logo.GetSize(width, height, dc))
            return;
        place(width, height, x, y);
        logo.Render(dc, x, y, width, height);
        return;
    }
    default: return;
    }
}

void CWndHostAVBar::OnTimer(UINT_PTR id)
{
    if (id == kAVBarLatencyTimer && m_pEngine) {
        const uint32_t delay = m_pEngine->GetNetDelay();
        m_delay.SetDelay(static_cast<int>(delay >> 16));
        // The room gets the whole value, while the indicator above shows only its high 16 bits.
        if (m_pOwner)
            m_pOwner->SendLatencyReport(static_cast<LONG>(delay));
    }
    CWnd::OnTimer(id);
}

void CWndHostAVBar::OnDestroy()
{
    if (m_nTimer)
        KillTimer(m_nTimer);
    m_nTimer = 0;
    m_delay.Show(0);
    // The stream is stopped while the engine's video window still exists; as a child of this bar
    // it is destroyed along with it. Clearing the id and the mode then keeps later calls from
    // acting on the stopped stream.
    if (m_dwUserId && m_pEngine) {
        if (m_nMode == 1)
            m_pEngine->StopLocalVideo();
        else
            m_pEngine->StopUserVideo(m_dwUserId);
        m_dwUserId = 0;
        m_nMode = 0;
    }
    CWnd::OnDestroy();
    if (m_hFlag)
        DeleteObject(m_hFlag);
    m_hFlag = nullptr;
}

BOOL CWndHostAVBar::PreTranslateMessage(MSG* msg)
{
    // The tooltip sees the mouse only through messages passed on to it, so this has to run for
    // every message before normal handling.
    m_delay.RelayEvent(msg);
    return CStatic::PreTranslateMessage(msg);
}

BOOL CWndHostAVBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    switch (id) {
    case IDC_AVBAR_NOTHING: return TRUE;
    case IDC_AVBAR_FUNC: ShowUserMenu(); return TRUE;
    case IDC_AVBAR_CLOSE: OnCloseCommand(); return TRUE;
    case IDC_AVBAR_GIFT:
        if (m_pOwner)
            OpenQuickGift(m_quickGift, this, m_pOwner->GiftRoom(), m_nSeat);
        return TRUE;
    default: break;
    }
    // Only ids from the bar's own menu are taken here. Zeros in that list are separators and must
    // not match a command with id 0.
    for (UINT menuId : AVBarMenuResourceIds())
        if (menuId != 0 && menuId == id) {
            OnCommandId(id);
            return TRUE;
        }
    return CStatic::OnCommand(wParam, lParam);
}

// Loads the menu resource, empties the bar's submenu and fills it again from BuildMenu, so the
// items fit the current user and viewer. The choice is not returned by TrackPopupMenu; it reaches
// this window as WM_COMMAND and goes through OnCommand to OnCommandId.
void CWndHostAVBar::ShowUserMenu()
{
    HMENU menu = LoadMenuW(nullptr, MAKEINTRESOURCEW(IDR_USER_MENU));
    if (!menu)
        return;
    HMENU popup = GetSubMenu(menu, kUserMenuAVBar);
    if (popup && m_pOwner) {
        // Position 0 is deleted until nothing is left, as the remaining items move up after each
        // deletion.
        while (GetMenuItemCount(popup) > 0)
            DeleteMenu(popup, 0, MF_BYPOSITION);
        const AVBarMenu items = BuildMenu();
        for (UINT id : items.items) {
            if (id == 0)
                AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
            else
                AppendMenuW(popup, MF_STRING, id,
                            items.forceOffText && id == AVBarMenuId::MicDown ? items.forceOffName : AVBarMenuText(id));
        }
        POINT cursor{};
        GetCursorPos(&cursor);
        TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON, cursor.x, cursor.y, 0, GetSafeHwnd(),
                       nullptr);
    }
    // This also destroys the submenu, which belongs to the loaded menu, so popup needs no call of
    // its own.
    DestroyMenu(menu);
}

// Uses m_pOwner without a check; ShowUserMenu calls it only when there is an owner.
AVBarMenu CWndHostAVBar::BuildMenu()
{
    AVBarMenuContext context;
    context.userInRoomTable = m_pOwner->FindUser(static_cast<LONG>(m_dwUserId)) != nullptr;
    context.userIsViewer = IsViewer(m_dwUserId);
    // Stays false on the viewer's own bar, where leaving the mic is not a forced removal.
    context.mayForceOffMic = !context.userIsViewer && CanForceOffMic(m_dwUserId);
    context.viewerOffersPrivateChat = HostMenuOffersPrivateChat(g_GlobalData.OwnRoomUser.roleWord);
    context.viewerIsSysManager = R::IsSysManager(g_GlobalData.OwnRoomUser.roleWord) != 0;
    context.roomKind = m_pOwner->GetRoomKind();
    return BuildAVBarMenu(context);
}

bool CWndHostAVBar::MayChatPrivately(DWORD viewerRole) const { return HostBarMayChatPrivately(viewerRole); }

void CWndHostAVBar::OnCommandId(UINT id)
{
    using namespace AVBarMenuId;
    // The commands act on the user shown when they arrive. That can be another one than when the
    // menu opened, because messages keep running while it is up.
    if (!m_pOwner || m_dwUserId == 0)
        return;
    const LONG user = static_cast<LONG>(m_dwUserId);
    const DWORD viewerRole = g_GlobalData.OwnRoomUser.roleWord;
    switch (id) {
    case MicDown: TakeOffMic(); break;
    case PrivateChat:
        // The menu hides the item from those without the right; the command
        // checks again, since it can arrive without the menu.
        if (!IsViewer(m_dwUserId) && MayChatPrivately(viewerRole)) {
            m_pOwner->SelectChatTarget(m_strUserName, user, 1, 1);
            m_pOwner->StartPrivateChat(1);
        }
        break;
    case GiftTarget:
        // Viewers cannot pick themselves as the target of their own gifts.
        if (!IsViewer(m_dwUserId))
            m_pOwner->SelectGiftTarget(m_strUserName, user, 1);
        break;
    case CopyId: SetClipboardUnicodeText(FormatText(u"%d", user)); break;
    case CopyName: SetClipboardUnicodeText(m_strUserName); break;
    case LocateUser: m_pOwner->SelectUserRow(user); break;
    default: break;
    }
}

// Viewers may leave the mic themselves without a right or a question. For anyone else the guest
// check comes first, then the right, and the confirmation last, so nobody is asked about something
// that would be refused anyway.
void CWndHostAVBar::TakeOffMic()
{
    if (!m_pOwner || m_dwUserId == 0)
        return;
    const LONG viewer = g_GlobalData.CurrentUser.userId;
    if (!IsViewer(m_dwUserId)) {
        if (R::IsGuestId(static_cast<DWORD>(viewer))) {
            m_pOwner->ShowSystemMessage(kGuestOnly, 10);
            return;
        }
        if (!CanForceOffMic(m_dwUserId)) {
            m_pOwner->ShowSystemText(u"对不起，您没有权限抱该用户下麦！");
            return;
        }
        if (g_GlobalData.MikeDownNoticeAble &&
            !m_pOwner->Confirm(FormatText(u"您确定要把%s(%d)请下麦", m_strUserName.GetString(),
                                          static_cast<LONG>(m_dwUserId))))
            return;
    }
    // This only sends a request to the room; the bar keeps showing the user until it is told to
    // stop.
    m_pOwner->MicRequest({viewer, 3, m_nSeat, static_cast<LONG>(m_dwUserId)});
}

LRESULT CWndHostAVBar::OnNameClicked(WPARAM, LPARAM)
{
    if (m_pOwner && !m_strUserName.IsEmpty())
        m_pOwner->SelectChatTarget(m_strUserName, static_cast<LONG>(m_dwUserId), 1, 1);
    return 0;
}

LRESULT CWndHostAVBar::OnUserAction(WPARAM user, LPARAM)
{
    // Has the same effect as a click on the name, but only if the message is about the user shown
    // here.
    if (m_pEngine && user == m_dwUserId)
        OnNameClicked(0, 0);
    return 1;
}

LRESULT CWndHostAVBar::OnVideoClosed(WPARAM user, LPARAM ofUser)
{
    if (!m_pEngine)
        return 1;
    if (ofUser) {
        m_pEngine->StopUserVideo(static_cast<uint32_t>(user));
    } else {
        m_pEngine->StopLocalVideo();
        m_dwUserId = 0;
    }
    return 1;
}

LRESULT CWndHostAVBar::OnAudioState(WPARAM user, LPARAM arriving)
{
    if (!m_pEngine || user != m_dwUserId)
        return 1;
    m_bSoundArriving = arriving ? 1 : 0;
    // A change in the sound state is also the moment to enforce the bar's switches: a picture
    // switched off here is switched off again.
    if (!m_bVideoEnabled)
        m_pEngine->SetUserVideo(m_dwUserId, 0);
    if (!m_bAudioEnabled) {
        if (arriving) {
            // Sound that starts while the bar is muted is noted as on and silenced, so
            // SetAudioEnabled brings it back later. Sound that stops is noted as off and is not
            // brought back.
            m_bAudioWasOn = 1;
            m_pEngine->SetUserAudio(m_dwUserId, 0);
        } else {
            m_bAudioWasOn = 0;
        }
    }
    return 1;
}

LRESULT CWndHostAVBar::OnEvent8003(WPARAM, LPARAM hasMic)
{
    if (m_pEngine)
        m_bAudioWasOn = hasMic ? 1 : 0;
    return 1;
}

LRESULT CWndHostAVBar::OnReport(WPARAM value, LPARAM)
{
    // Reports are sent only from the bar that shows the viewer.
    if (m_pEngine && m_pOwner && IsViewer(m_dwUserId))
        m_pOwner->SendAVReport(static_cast<LONG>(value), static_cast<LONG>(m_dwUserId), m_nSeat);
    return 1;
}

LRESULT CWndHostAVBar::OnSnapshot(WPARAM flag, LPARAM pathParam)
{
    // The path comes as a bare pointer, so the sender must keep the text valid until the message
    // has been handled.
    const auto* text = reinterpret_cast<const char16_t*>(pathParam);
    if (!m_pEngine || !flag || !text)
        return 1;
    SaveSnapshot(CString(text));
    return 1;
}

// The engine's picture goes where the user says, a new name or (once the
// dialog asked) an existing file; the engine's file goes in every case.
void CWndHostAVBar::SaveSnapshot(const CString& path)
{
    const std::filesystem::path file = NativePath(path);
    (void)file;
    if (R::IsGuestId(static_cast<DWORD>(g_GlobalData.CurrentUser.userId))) {
        if (m_pOwner)
            m_pOwner->ShowSystemMessage(kGuestOnly, 10);
    } else {
        CString target;
        // A question set through SetSavePathQuestion takes the place of the file dialog. A refusal
        // and an empty path both mean that nothing is copied.
        const bool chosen = SaveQuestion() ? SaveQuestion()(this, target)
                                           : AskSaveFileName(GetSafeHwnd(), u"Picture File(*.bmp)|*.bmp|", target);
        if (chosen && !target.IsEmpty()) {
            // With an error_code a failed copy does not throw, so the removal below is still
            // reached.
            std::error_code error;
            std::filesystem::copy_file(file, NativeWritePath(target), std::filesystem::copy_options::overwrite_existing,
                                       error);
        }
    }
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
}
