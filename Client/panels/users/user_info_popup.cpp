/*
 * Draws a user's details in a small topmost window and takes it away when the pointer has gone.
 * The owner calls Create once, fills the card through the setters and then calls ShowAt, which
 * places the window and starts the owner timer. RelayEvent sees the owner's messages and pushes
 * that timer back when the pointer moves, while OnMouseMove hands over to the card timer once the
 * pointer is on the card. A timer tick compares the pointer with the owner or the card and calls
 * Hide, which also stops both timers and forgets the owner. OnPaint reads just the stored values,
 * so a setter shows at the next repaint.
 */
#include "user_info_popup.h"

#include "dc_scopes.h"
#include "global_data.h"
#include "language_table.h"
#include "memory_dc.h"
#include "ole_picture.h"
#include "paths.h"
#include "skin_draw.h"
#include "skin_manager.h"
#include "web_links.h"

#include <algorithm>
#include <utility>

BEGIN_MESSAGE_MAP(CUserInfoPopup, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
    ON_WM_MOUSEMOVE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_BN_CLICKED(CUserInfoPopup::kUserCentreButton, OnUserCentre)
    ON_BN_CLICKED(CUserInfoPopup::kAccountButton, OnAccount)
END_MESSAGE_MAP()

CPoint CUserInfoPopup::s_lastPoint;
// Static like the point itself, so all cards share one last position; the point means nothing
// until this is true.
bool CUserInfoPopup::s_hasLastPoint = false;

namespace {

// The walk starts at the window itself, so a window counts as its own descendant.
bool IsSelfOrDescendant(HWND window, HWND ancestor)
{
    for (CWnd* w = CWnd::FromHandle(window); w; w = w->GetParent())
        if (w->GetSafeHwnd() == ancestor)
            return true;
    return false;
}

CString LanguageString(const char16_t* key) { return g_LanguageTable.GetString(u"STRINGS", key); }

const char16_t* const kClassName = u"UserInfo";

// Registered on every call: a second registration fails and the first stays.
void RegisterCardClass()
{
    WNDCLASSW info{};
    info.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    info.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // Windows wants a system colour here as its index plus one, since zero means no brush.
    info.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    info.lpszClassName = kClassName;
    RegisterClassW(&info);
}

} // namespace

CUserInfoPopup::CUserInfoPopup() = default;

CUserInfoPopup::~CUserInfoPopup()
{
    // These three handles belong to the card, the two from g_SkinManager.LoadBitmap included. The
    // other skin bitmaps that OnPaint draws are not the card's to delete.
    for (HBITMAP* b : {&m_hLevelBack, &m_hLevelFill, &m_hFlags})
        if (*b)
            ::DeleteObject(*b);
}

BOOL CUserInfoPopup::Create(CWnd* parent)
{
    RegisterCardClass();
    // Created hidden and with no size; ShowAt gives it both a place and a size.
    if (!CreateEx(0, kClassName, u"", WS_POPUP, CRect(0, 0, 0, 0), parent, 0))
        return FALSE;
    SetOwner(parent);
    for (auto [button, id] : {std::pair{&m_account, kAccountButton}, std::pair{&m_userCentre, kUserCentreButton}}) {
        button->Create(u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 60, 23), this, id);
        if (m_pButtonFont)
            button->SetFont(m_pButtonFont, FALSE);
        // SetButtonsHidden may have been called before the buttons existed, so its stored answer
        // is applied here.
        if (m_bButtonsHidden)
            button->ShowWindow(SW_HIDE);
    }
    m_hFlags = static_cast<HBITMAP>(
        ::LoadImageW(nullptr, CSkinManager::SkinFolder() + u"room_user_flag.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    LoadLevelBar(FALSE);
    UpdateButtons();
    return TRUE;
}

void CUserInfoPopup::LoadLevelBar(BOOL repaint)
{
    const CString skin = CSkinManager::SkinFolder();
    // Cleared before loading, so a picture that fails to load leaves a null handle: OnPaint then
    // leaves out the bar, and the destructor has nothing to delete twice.
    for (HBITMAP* b : {&m_hLevelBack, &m_hLevelFill})
        if (*b) {
            ::DeleteObject(*b);
            *b = nullptr;
        }
    m_hLevelBack = g_SkinManager.LoadBitmap(skin + u"user_level_bk.bmp", 0xFF00FF);
    m_hLevelFill = g_SkinManager.LoadBitmap(skin + u"user_level_left.bmp", 0xFF00FF);
    for (CZWDlgBtn* button : {&m_account, &m_userCentre})
        if (button->GetSafeHwnd()) {
            button->m_crBk = g_SkinManager.ButtonBackColor;
            if (g_SkinManager.Bitmap(SkinImage::DlgButton))
                button->SetBitmap(g_SkinManager.Bitmap(SkinImage::DlgButton), 0xFF00FF, 4);
        }
    if (repaint && GetSafeHwnd())
        Invalidate(FALSE);
}

void CUserInfoPopup::UpdateButtons()
{
    if (m_account.GetSafeHwnd())
        m_account.SetWindowText(LanguageString(u"IDS_BUTTON_UNREGISTER"));
    if (m_userCentre.GetSafeHwnd())
        m_userCentre.SetWindowText(LanguageString(u"IDS_BUTTON_USERCENTER"));
}

void CUserInfoPopup::SetButtonsHidden(BOOL hidden)
{
    m_bButtonsHidden = hidden;
    for (CZWDlgBtn* button : {&m_account, &m_userCentre})
        if (button->GetSafeHwnd())
            button->ShowWindow(hidden ? SW_HIDE : SW_SHOW);
}

void CUserInfoPopup::PlaceButtons()
{
    CRect client;
    GetClientRect(&client);
    // Both buttons are 60 wide with 10 pixels between them and at the right edge: on a card 260
    // wide, the user centre spans 190 to 250 and the account button 120 to 180.
    if (m_userCentre.GetSafeHwnd())
        m_userCentre.MoveWindow(client.right - 70, client.bottom - 29, 60, 23, FALSE);
    if (m_account.GetSafeHwnd())
        m_account.MoveWindow(client.right - 140, client.bottom - 29, 60, 23, FALSE);
}

void CUserInfoPopup::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    PlaceButtons();
}

void CUserInfoPopup::OnUserCentre()
{
    Hide();
    if (!g_GlobalData.UserCenter.IsEmpty())
        OpenUrl(m_hWnd, g_GlobalData.UserCenter, SW_SHOW);
}

// The owner's user panel answers 65041 with the login dialog.
void CUserInfoPopup::OnAccount()
{
    // Taken before Hide, which sets m_pOwner to null.
    CWnd* owner = m_pOwner;
    Hide();
    // Posted, not sent, so this click handler has returned before the owner acts on the command.
    if (owner && owner->GetSafeHwnd())
        owner->PostMessage(WM_COMMAND, 65041, 0);
}

int CUserInfoPopup::SetDelay(int type, int ms)
{
    // Type 2 is the hide delay that restarts the timers; an unknown type changes nothing, and ms
    // is returned either way.
    switch (type) {
    case 1: m_nDelay1 = ms; break;
    case 2: m_nHideDelay = ms; break;
    case 3: m_nDelay3 = ms; break;
    default: break;
    }
    return ms;
}

void CUserInfoPopup::SetUserIdText(int id) { m_strUserId.Format(u"%d", id); }

void CUserInfoPopup::SetUser(const RoomUserRecord* user)
{
    static const NoUserEvents none;
    const UserCardTag previous = m_tag;
    m_tag = ChooseCardTag(user, m_pEvents ? *m_pEvents : none);
    // With no user the tag number is the one ChooseCardTag gives for null, while the previous tag
    // text and role word stay.
    if (!user) {
        m_tag.text = previous.text;
        return;
    }
    m_role = user->roleWord;
    if (m_tag.stringsKey) {
        // The key is narrow text and is widened one character at a time, which holds for ASCII
        // keys only.
        const std::string key = m_tag.stringsKey;
        m_tag.text = LanguageString(std::u16string(key.begin(), key.end()).c_str());
    }
}

void CUserInfoPopup::SetExperience(int64_t experience)
{
    m_experience = std::max<int64_t>(experience, 0);
    m_nPercent = ExperiencePercent(experience);
}

void CUserInfoPopup::SetExpValue(int value)
{
    // Looked up again with each value, so the label follows the language table. OnPaint draws the
    // row once the value text is not empty.
    m_strExpLabel = LanguageString(u"IDS_USER_TAG_EXP");
    m_strExpValue.Format(u"%d", value);
}

void CUserInfoPopup::Restart(UINT_PTR timer, int ms)
{
    if (!GetSafeHwnd())
        return;
    // Setting a timer that already runs replaces it, so each call starts the wait afresh. The
    // timer repeats until Stop. The id also indexes m_running, which has six elements, so a new
    // timer id must stay below 6.
    SetTimer(timer, static_cast<UINT>(std::max(ms, 1)), nullptr);
    m_running[timer] = true;
}

void CUserInfoPopup::Stop(UINT_PTR timer)
{
    if (m_running[timer] && GetSafeHwnd())
        KillTimer(timer);
    m_running[timer] = false;
}

CPoint CUserInfoPopup::Cursor() const
{
    if (m_cursor)
        return m_cursor();
    POINT p{};
    ::GetCursorPos(&p);
    return CPoint(p.x, p.y);
}

void CUserInfoPopup::ShowAt(int x, int y, CWnd* owner, int, int, int firstDelay)
{
    // Hide comes first because it clears m_pOwner and stops the timers of the previous showing;
    // the new owner must be set after it.
    Hide();
    m_pOwner = owner;
    if (!GetSafeHwnd())
        return;
    const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN), screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
    // Moved back just enough to fit at the right and bottom: on a screen 1920 wide, a card of 260
    // asked for at 1800 opens at 1660.
    if (x + m_size.cx > screenWidth)
        x = screenWidth - m_size.cx;
    if (y + m_size.cy > screenHeight)
        y = screenHeight - m_size.cy;
    SetWindowPos(&wndTopMost, x, y, m_size.cx, m_size.cy, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // firstDelay covers just this first wait; later moves of the pointer restart the timer with
    // m_nHideDelay.
    Restart(kOwnerTimer, firstDelay > 0 ? firstDelay : m_nHideDelay);
    CRgn region;
    // The right and bottom edges of a region are exclusive, hence the extra pixel.
    region.CreateRoundRectRgn(0, 0, m_size.cx + 1, m_size.cy + 1, 11, 11);
    // Windows owns the region after SetWindowRgn, so it is detached; otherwise CRgn would delete a
    // handle still in use.
    SetWindowRgn(static_cast<HRGN>(region.Detach()), TRUE);
    PlaceButtons();
    SetFocus();
    Invalidate(FALSE);
}

void CUserInfoPopup::Hide()
{
    if (GetSafeHwnd() && IsWindowVisible())
        ShowWindow(SW_HIDE);
    Stop(kOwnerTimer);
    Stop(kCardTimer);
    m_pOwner = nullptr;
}

void CUserInfoPopup::RelayEvent(const MSG* msg)
{
    if (!msg || !GetSafeHwnd())
        return;
    // The cursor is asked of the display (a round trip) only when a move
    // needs it, not for every message the list relays (its timers' ticks).
    if (!s_hasLastPoint) {
        s_lastPoint = Cursor();
        s_hasLastPoint = true;
    }
    // The card's own messages stop here, so a click on one of its buttons reaches the button and
    // does not hide the card first.
    if (msg->hwnd == m_hWnd || IsSelfOrDescendant(msg->hwnd, m_hWnd))
        return;
    switch (msg->message) {
    case WM_MOUSEMOVE: {
        const CPoint point = Cursor();
        // Windows also sends WM_MOUSEMOVE when the pointer has not moved, for example after a
        // window changes under it. Such a message must not push the hiding back.
        if (point == s_lastPoint)
            return;
        if (m_pOwner && (IsSelfOrDescendant(msg->hwnd, m_pOwner->GetSafeHwnd()) || IsWindowVisible()))
            Restart(kOwnerTimer, m_nHideDelay);
        s_lastPoint = point;
        break;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP: Hide(); break;
    default: break;
    }
}

void CUserInfoPopup::OnTimer(UINT_PTR id)
{
    const CPoint point = Cursor();
    if (id == kOwnerTimer) {
        // The owner can be destroyed while the card is up, and its rectangle could not be asked
        // then.
        if (!m_pOwner || !m_pOwner->GetSafeHwnd()) {
            Hide();
            return;
        }
        CRect owner;
        m_pOwner->GetWindowRect(&owner);
        // Inside the owner nothing is done and the timer keeps running, so the test comes again at
        // the next tick.
        if (!owner.PtInRect(point))
            Hide();
        return;
    }
    if (id == kCardTimer) {
        CRect card;
        GetClientRect(&card);
        // Cursor answers in screen coordinates, so the client rectangle is converted before the
        // test.
        ClientToScreen(&card);
        if (!card.PtInRect(point)) {
            Stop(kCardTimer);
            if (IsWindowVisible())
                Hide();
        }
    }
}

void CUserInfoPopup::OnMouseMove(UINT, CPoint point)
{
    Stop(kOwnerTimer);
    CRect inner;
    GetClientRect(&inner);
    // The outer two pixels count as leaving: there the owner timer runs, and its tick hides the
    // card unless the pointer is back over the owner. Further in, the card timer runs in its
    // place.
    inner.DeflateRect(2, 2);
    if (inner.PtInRect(point)) {
        Restart(kCardTimer, m_nHideDelay);
    } else {
        Restart(kOwnerTimer, m_nHideDelay);
        Stop(kCardTimer);
    }
}

void CUserInfoPopup::OnDestroy()
{
    // Stopped before the base class handler, while the window the timers belong to still exists.
    Stop(kOwnerTimer);
    Stop(kCardTimer);
    CWnd::OnDestroy();
}

namespace {

void DrawPictureFile(CDC* dc, const CString& path, const CRect& box, bool centred)
{
    IPicture* picture = nullptr;
    if (FAILED(::OleLoadPicturePath(path, &picture)) || !picture)
        return;
    SIZE size = picture->PixelSize();
    // A centred picture is cut down to the box on each side separately, so its proportions can
    // change: 100 by 40 in a box of 46 by 46 is drawn 46 by 40. The other pictures keep their
    // size.
    int w = std::min<int>(size.cx, box.Width()), h = std::min<int>(size.cy, box.Height());
    if (!centred) {
        w = size.cx;
        h = size.cy;
    }
    // The second form shifts the picture by 16 - w from the centre, which is nothing for a picture
    // 16 wide and moves a wider one left.
    const int x = centred ? box.left + (box.Width() - w) / 2 : box.left + (box.Width() - w) / 2 + 16 - w;
    const int y = box.top + (box.Height() - h) / 2;
    OLE_XSIZE_HIMETRIC hw = 0;
    OLE_YSIZE_HIMETRIC hh = 0;
    picture->get_Width(&hw);
    picture->get_Height(&hh);
    // OLE measures a picture from the bottom up, so the source starts at its full height and runs
    // by a negative one; with plain values it would be drawn upside down.
    picture->Render(dc->m_hDC, x, y, w, h, 0, hh, hw, -hh, nullptr);
    picture->Release();
}

} // namespace

void CUserInfoPopup::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CMemoryDC mem;
    // Returning early is harmless to the message loop: CPaintDC has already begun the paint and
    // ends it on leaving.
    if (client.IsRectEmpty() || !mem.Create(&paint, client.Width(), client.Height(), FALSE))
        return;
    CDC* dc = &mem;
    dc->FillSolidRect(&client, g_SkinManager.LineColor);
    {
        CBrush edge(g_SkinManager.PanelColor), face(g_SkinManager.TintColor(0xF5EACF));
        // Two filled round rectangles without a pen: the second lies one pixel further in, so the
        // first stays visible around it as the outline.
        CRect r = client;
        r.DeflateRect(1, 1);
        CDCSelector b(dc, &edge);
        CDCSelector p(dc, static_cast<CPen*>(CGdiObject::FromHandle(::GetStockObject(NULL_PEN))));
        dc->RoundRect(&r, CPoint(11, 11));
        r.DeflateRect(1, 1);
        dc->SelectObject(&face);
        dc->RoundRect(&r, CPoint(11, 11));
    }
    const CRect avatar(10, 10, 56, 56);
    CDCSaver saved(dc);
    dc->SetBkMode(TRANSPARENT);
    dc->SelectObject(&g_SkinManager.NormalFont);
    // With the margins (5, 8, 5, 5) and a card of 260 by 150, the text runs from 66 to 255 across
    // and from 8 to 145 down.
    CRect text(avatar.right + 2 * m_margins.left, client.top + m_margins.top, client.right - m_margins.right,
               client.bottom - m_margins.bottom);
    int y = text.top;
    if (!m_strNickname.IsEmpty()) {
        dc->SetTextColor(g_SkinManager.TintColor(0xE39D03));
        CRect row(text.left, y, text.right, y + 18);
        dc->DrawText(CardNameLine(m_strNickname, m_strUserId), &row, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    // The name row keeps its height even when there is no name, while the experience row takes
    // space only when it is drawn.
    y += 18;
    if (!m_strExpValue.IsEmpty()) {
        dc->SetTextColor(m_crText);
        CRect row(text.left, y, text.right, y + 18);
        dc->DrawText(m_strExpLabel, &row, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        const CSize label = dc->GetTextExtent(m_strExpLabel);
        row.left += label.cx + 1;
        dc->DrawText(m_strExpValue, &row, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        y += 18;
    }
    if (m_hLevelBack && m_hLevelFill) {
        const CRect bar(text.left, y + 1, text.right - 6, y + 16);
        DrawThreePartH(dc, bar.left, bar.top, bar.right, bar.bottom, m_hLevelBack, 1, 0, nullptr);
        if (m_nPercent > 0) {
            // Percent of the bar's inner width, rounded down: from 67 to 248 that is 181 pixels,
            // so 50 percent adds 90 and the fill ends at 157.
            const int fillRight = bar.left + 1 + m_nPercent * (bar.right - 1 - (bar.left + 1)) / 100;
            DrawTiledRow(dc, bar.left + 1, bar.top, fillRight, bar.bottom, m_hLevelFill, 1, 0, nullptr);
        }
        dc->SetTextColor(m_crText);
        CRect barText = bar;
        dc->DrawText(CardPercentText(m_nPercent), &barText, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    {
        CPen frame(PS_SOLID, 1, 0x808080);
        CDCSelector p(dc, &frame);
        CDCSelector b(dc, static_cast<CBrush*>(CGdiObject::FromHandle(::GetStockObject(NULL_BRUSH))));
        dc->Rectangle(std::max(avatar.left - 1, 0), std::max(avatar.top - 1, 0), avatar.right + 1, avatar.bottom + 1);
    }
    if (!m_strAvatar.IsEmpty())
        DrawPictureFile(dc, m_strAvatar, avatar, true);
    if (m_tag.tag != 0) {
        static const NoUserEvents none;
        const CRect band(avatar.left - 1, avatar.bottom + 5, avatar.right, avatar.bottom + 23);
        const UserCardPicture picture = CardTagPicture(m_tag.tag, m_role, m_pEvents ? *m_pEvents : none);
        HBITMAP bitmap = nullptr;
        // The skin bitmaps are only chosen here and drawn after the switch; the other kinds draw
        // themselves and leave bitmap null.
        switch (picture.kind) {
        case UserCardPicture::SkinBitmap:
            bitmap = picture.file == u"redvip.bmp" ? g_SkinManager.GetRedVipBitmap() : g_SkinManager.GetPurpleVipBitmap();
            break;
        case UserCardPicture::HostLevelBitmap: bitmap = g_SkinManager.GetHostLevelImage(picture.index); break;
        case UserCardPicture::SkinPicture: DrawPictureFile(dc, CSkinManager::SkinFolder() + picture.file, band, false); break;
        case UserCardPicture::ProgramFile: DrawPictureFile(dc, GetAppPath() + picture.file, band, false); break;
        case UserCardPicture::FlagCell:
            if (m_hFlags) {
                BITMAP info{};
                ::GetObjectW(m_hFlags, sizeof info, &info);
                // The strip is cut into 24 equal cells: one 384 pixels wide has cells of 16.
                const int c = info.bmWidth / 24;
                DrawTransparentCell(dc, band.left + (band.Width() - c) / 2 + 16 - c,
                                    band.top + (band.Height() - info.bmHeight) / 2, 0, 0, m_hFlags, 24, picture.index,
                                    nullptr, 0xFF00FF);
            }
            break;
        default: break;
        }
        if (bitmap) {
            BITMAP info{};
            ::GetObjectW(bitmap, sizeof info, &info);
            DrawStripRow(dc, band.left + (band.Width() - info.bmWidth) / 2, band.top + (band.Height() - info.bmHeight) / 2,
                         bitmap, 1, 0, 0xFF00FF);
        }
        dc->SetTextColor(0x0000FF);
        // One row below the picture and 100 pixels wider than it, so a longer caption is not cut
        // at the avatar's width.
        CRect tagText(band.left, band.top + 18, band.right + 100, band.bottom + 18);
        dc->DrawText(m_tag.text, &tagText, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    // The card reaches the screen in a single copy, so the drawing steps above cannot flicker.
    paint.BitBlt(0, 0, client.Width(), client.Height(), &mem, 0, 0, SRCCOPY);
}
