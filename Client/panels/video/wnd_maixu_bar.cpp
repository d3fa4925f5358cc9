/*
 * Paints a caption band with a fold button above a list of queued users, in a plain and a
 * private-mic look. The rows live in m_model and the list control reads them through a pointer, so
 * a change goes to the model first and then through AfterRowsChanged, which refreshes caption,
 * list and band. Create finds the room before the window exists, OnCreate builds the child
 * controls, and OnSize places them. The fold state is kept in the button's toggle, which painting
 * reads and the room is told about.
 */
#include "wnd_maixu_bar.h"

#include "dc_scopes.h"
#include "memory_dc.h"
#include "paths.h"
#include "room_panel_hosts.h"
#include "skin_draw.h"
#include "skin_manager.h"
#include "user_list_view.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CWndMaixuBar, CStatic)
IMPLEMENT_DYNAMIC(CWndNewMaixuBar, CWndMaixuBar)

BEGIN_MESSAGE_MAP(CWndMaixuBar, CStatic)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

namespace {

constexpr int kBand = 24;
constexpr COLORREF kPrivateBack = 0xFBF4F8;

CString SkinFile(const char16_t* name) { return GetAppPath() + u"Skins\\CorvixClient\\Main\\" + name; }

CSize SizeOfBitmap(HBITMAP bitmap)
{
    // A null or invalid handle gives 0 by 0, which the drawing helpers take as nothing to draw.
    BITMAP info{};
    if (!bitmap || !GetObjectW(bitmap, sizeof info, &info))
        return CSize(0, 0);
    return CSize(info.bmWidth, info.bmHeight);
}

// The band picture's colour at a height, behind the fold button's arrow.
COLORREF BandColourAt(HBITMAP band, int y, COLORREF otherwise)
{
    const CSize size = SizeOfBitmap(band);
    if (size.cx == 0 || size.cy == 0)
        return otherwise;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    HGDIOBJ old = dc.SelectObject(band);
    // Clamped to the picture's rows: in a band 24 high, a y of 30 reads row 23.
    const COLORREF colour = dc.GetPixel(size.cx / 2, std::clamp(y, 0, static_cast<int>(size.cy) - 1));
    // The band belongs to the skin manager and a bitmap fits in one DC at a time, so it must be
    // released here.
    dc.SelectObject(old);
    return colour;
}

// For pictures the bar loaded itself; those from g_SkinManager.Bitmap are borrowed and must not
// come here. Nulling the handle prevents a second delete.
void Forget(HBITMAP& bitmap)
{
    if (bitmap)
        DeleteObject(bitmap);
    bitmap = nullptr;
}

void DrawKeyed(CDC* dc, HBITMAP bitmap, int x, int y)
{
    const CSize size = SizeOfBitmap(bitmap);
    if (size.cx == 0)
        return;
    CDC src;
    src.CreateCompatibleDC(dc);
    HGDIOBJ old = src.SelectObject(bitmap);
    TransparentBlit(*dc, x, y, size.cx, size.cy, src, 0, 0, size.cx, size.cy, kSkinKey);
    src.SelectObject(old);
}

} // namespace

CWndMaixuBar::CWndMaixuBar(MicQueueBarKind kind) : m_model(kind) { m_strCaption = m_model.Caption(); }

// The list window goes before the rows are cleared, because it holds a pointer to them.
CWndMaixuBar::~CWndMaixuBar()
{
    Forget(m_hCode);
    if (m_pList && m_pList->GetSafeHwnd())
        m_pList->DestroyWindow();
    m_model.RemoveAll();
    if (m_btnFold.GetSafeHwnd())
        m_btnFold.DestroyWindow();
}

CWndNewMaixuBar::~CWndNewMaixuBar() { Forget(m_hIcon); }

BOOL CWndMaixuBar::Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    // Done before CStatic::Create, which sends WM_CREATE and WM_SIZE before it returns. A room set
    // earlier is kept; under a parent without panel hosts m_pRoom stays null.
    if (IRoomPanelHosts* room = PanelHostsOf(parent); room && !m_pRoom)
        m_pRoom = room->MicBarRoom();
    return CStatic::Create(text, style, rect, parent, id);
}

int CWndMaixuBar::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    // Without SS_NOTIFY a static lets mouse clicks fall through to its parent and OnLButtonUp
    // would not run. WS_CLIPCHILDREN keeps the bar's painting off the list and the button.
    ModifyStyle(0, WS_CLIPSIBLINGS | WS_CLIPCHILDREN | SS_NOTIFY);

    m_pList = std::make_unique<CWideUserList>();
    if (m_pList->Create(this, IDC_MAIXU_LIST, CRect(0, 0, 0, 0))) {
        m_pList->SetListId(1);
        m_pList->SetPlainNames(TRUE);
        m_pList->SetSource(&m_model.Rows());
        if (m_model.Kind() == MicQueueBarKind::PrivateMics)
            m_pList->SetBkColor(kPrivateBack);
        // Hidden until UpdateQueue finds that the model wants the list visible; adding a user does
        // not show it.
        m_pList->ShowWindow(SW_HIDE);
    }

    m_btnFold.Create(u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 16, 16), this, IDC_MAIXU_FOLD);
    m_btnFold.SetFont(&g_SkinManager.NormalFont, FALSE);
    m_btnFold.SetBitmap(g_SkinManager.LoadBitmap(SkinFile(FoldPicture()), kSkinKey), kSkinKey, 7);
    m_btnFold.m_bExtendedRows = 1;
    m_btnFold.SetToggleMode(1);
    // Toggle 0 is unfolded, 1 is folded.
    m_btnFold.SetToggle(0);
    LoadPictures();
    return 0;
}

void CWndMaixuBar::LoadPictures()
{
    // The check keeps a repeated call from leaking the first bitmap.
    if (!m_hCode)
        m_hCode = g_SkinManager.LoadBitmap(SkinFile(u"two_dimension_code.bmp"), kSkinKey);
}

void CWndNewMaixuBar::LoadPictures()
{
    if (!m_hIcon)
        m_hIcon = g_SkinManager.LoadBitmap(SkinFile(u"simai.bmp"), kSkinKey);
    CWndMaixuBar::LoadPictures();
}

void CWndMaixuBar::OnSize(UINT type, int cx, int cy)
{
    CStatic::OnSize(type, cx, cy);
    if (type == SIZE_MINIMIZED)
        return;
    CRect client;
    GetClientRect(&client);
    if (m_pList && m_pList->GetSafeHwnd()) {
        // Leaves the one-pixel frame free at the sides and bottom. With a 200 by 300 client and a
        // ListTop of 24, the list is 198 by 275 and ends above row 299. The max calls stop a
        // negative size when the bar is folded lower than ListTop.
        m_pList->MoveWindow(1, ListTop(), std::max(0, client.Width() - 2), std::max(0, client.Height() - 1 - ListTop()));
        // Its one column as wide as the list: no sideways scrolling.
        CRect inside;
        // Measured after the move, so the column gets the new inner width.
        m_pList->GetClientRect(&inside);
        m_pList->SetColumnWidth(0, inside.Width());
    }
    if (m_btnFold.GetSafeHwnd())
        PlaceFoldButton(client);
    Invalidate(FALSE);
}

void CWndMaixuBar::PlaceFoldButton(const CRect& client)
{
    // 16 stands in when the button has no picture size. A 16 by 16 button in a client 200 wide
    // lands at x 174, y 4.
    const int w = m_btnFold.m_nWidth > 0 ? m_btnFold.m_nWidth : 16;
    const int h = m_btnFold.m_nRowHeight > 0 ? m_btnFold.m_nRowHeight : 16;
    m_btnFold.MoveWindow(client.right - 10 - w, (kBand - h) / 2, w, h);
    m_btnFold.SetBkColor(BandColourAt(g_SkinManager.Bitmap(SkinImage::HornBarBk), kBand / 2, 0xFFFFFF));
}

void CWndNewMaixuBar::PlaceFoldButton(const CRect& client)
{
    m_btnFold.MoveWindow(client.right - 29, 4, 19, 18);
    // Row 13 is the middle of the button, which spans rows 4 to 21.
    m_btnFold.SetBkColor(BandColourAt(g_SkinManager.Bitmap(SkinImage::HornBarBk2), 13, kPrivateBack));
}

// Claims the erase is done, which avoids flicker; Paint starts by filling the whole client.
BOOL CWndMaixuBar::OnEraseBkgnd(CDC*) { return TRUE; }

void CWndMaixuBar::OnPaint()
{
    // Constructed before the empty check, since it validates the update region; otherwise WM_PAINT
    // would keep coming.
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty())
        return;
    CMemoryDC mem;
    mem.Create(&dc, client.Width(), client.Height(), FALSE);
    Paint(&mem, client);
    dc.BitBlt(0, 0, client.Width(), client.Height(), &mem, 0, 0, SRCCOPY);
}

// Left slice, middle slices repeated, right slice, at the band's top.
void CWndMaixuBar::DrawCaptionBand(CDC* dc, const CRect& client, HBITMAP band) const
{
    const CSize size = SizeOfBitmap(band);
    // A missing picture, or one under 3 pixels wide, gives 0; the return below also keeps the loop
    // from stepping by 0 forever.
    const int slice = size.cx / 3;
    if (slice <= 0)
        return;
    CDC src;
    src.CreateCompatibleDC(dc);
    HGDIOBJ old = src.SelectObject(band);
    const int width = client.Width();
    dc->BitBlt(0, 0, slice, size.cy, &src, 0, 0, SRCCOPY);
    for (int x = slice; x < width - 2 * slice; x += slice)
        dc->BitBlt(x, 0, slice, size.cy, &src, slice, 0, SRCCOPY);
    dc->BitBlt(width - slice, 0, slice, size.cy, &src, 2 * slice, 0, SRCCOPY);
    src.SelectObject(old);
}

void CWndMaixuBar::DrawCode(CDC* dc, const CRect& client, int bandHeight) const
{
    if (m_btnFold.GetToggle())
        return;
    const CSize size = SizeOfBitmap(m_hCode);
    const int below = client.Height() - bandHeight;
    // Centred in the area under the band: a 100 by 100 picture in a 200 by 300 client with a band
    // of 24 goes to x 50, y 112.
    DrawKeyed(dc, m_hCode, (client.Width() - size.cx) / 2, bandHeight + (below - size.cy) / 2);
}

void CWndMaixuBar::Paint(CDC* dc, const CRect& client)
{
    dc->FillSolidRect(&client, g_SkinManager.TintColor(0xFCF9F1));
    DrawCaptionBand(dc, client, g_SkinManager.Bitmap(SkinImage::HornBarBk));
    const COLORREF frame = g_SkinManager.TintColor(0xEBAC62);
    dc->Draw3dRect(&client, frame, frame);
    const CRect below(client.left, 23, client.right, client.bottom);
    dc->Draw3dRect(&below, frame, frame);
    // The default opaque mode would paint a box behind the caption.
    dc->SetBkMode(TRANSPARENT);
    CFont* oldFont = dc->SelectObject(&g_SkinManager.NormalFont);
    dc->TextOut(10, 7, m_strCaption);
    dc->SelectObject(oldFont);
    const COLORREF line = g_SkinManager.TintColor(0xF1DEB8);
    // Drawn after the frames, so these lines replace their top edges but leave the outermost
    // columns in the frame colour.
    dc->FillSolidRect(1, 0, client.Width() - 2, 1, line);
    dc->FillSolidRect(1, 23, client.Width() - 2, 1, line);
    DrawCode(dc, client, kBand);
}

void CWndNewMaixuBar::Paint(CDC* dc, const CRect& client)
{
    dc->FillSolidRect(&client, kPrivateBack);
    // The side edges come before the band, which then covers their top part.
    dc->FillSolidRect(0, 0, 1, client.Height(), 0xECCADD);
    dc->FillSolidRect(client.Width() - 1, 0, 1, client.Height(), 0xECCADD);
    DrawCaptionBand(dc, client, g_SkinManager.Bitmap(SkinImage::HornBarBk2));
    DrawKeyed(dc, m_hIcon, 10, 5);
    DrawCode(dc, client, 27);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(0xFFFFFF);
    CFont* oldFont = dc->SelectObject(&g_SkinManager.NormalFont);
    dc->TextOut(25, 7, m_strCaption);
    dc->SelectObject(oldFont);
}

// The band's repaint, after the caption changed.
void CWndMaixuBar::AfterRowsChanged()
{
    // Expects the model to be changed already. The caption is renewed even without a window, so
    // the first paint shows it.
    m_strCaption = m_model.Caption();
    if (m_pList && m_pList->GetSafeHwnd())
        m_pList->SyncRows();
    if (GetSafeHwnd()) {
        CRect band;
        GetClientRect(&band);
        // Just the band is invalidated; the list has its own window and was synced above.
        band.bottom = kBand;
        InvalidateRect(&band, FALSE);
    }
}

std::optional<RoomUserRecord> CWndMaixuBar::UpdateQueue(const MicQueueChange* change)
{
    if (!change)
        return std::nullopt;
    // Apply can change the number of rows without returning a user, so the count is compared as
    // well.
    const int rows = m_model.RowCount();
    std::optional<RoomUserRecord> user = m_model.Apply(*change, m_pRoom);
    if (user || rows != m_model.RowCount())
        AfterRowsChanged();
    if (m_pList && m_pList->GetSafeHwnd())
        m_pList->ShowWindow(m_model.ListVisible() ? SW_SHOW : SW_HIDE);
    return user;
}

void CWndMaixuBar::AddUserInOrder(const RoomUserRecord* user)
{
    if (!user || !m_pList)
        return;
    // A user the model does not add causes no refresh. Before OnCreate there is no list and the
    // call does nothing.
    if (m_model.AddUserInOrder(*user))
        AfterRowsChanged();
}

void CWndMaixuBar::RemoveUser(int userId)
{
    if (userId == 0 || !m_pList)
        return;
    m_model.RemoveUser(userId);
    AfterRowsChanged();
}

void CWndMaixuBar::RemoveUserRecord(const RoomUserRecord* user)
{
    if (!user)
        return;
    // Goes by the id alone, so the record may be a copy of the row.
    m_model.RemoveUserRecord(user->userId);
    AfterRowsChanged();
}

void CWndMaixuBar::RemoveAllUsers()
{
    m_model.RemoveAll();
    AfterRowsChanged();
}

std::optional<RoomUserRecord> CWndMaixuBar::WalkQueue() const
{
    if (auto id = m_model.WalkQueue())
        if (const RoomUserRecord* row = m_model.Rows().Find(*id))
            return *row;
    return std::nullopt;
}

void CWndMaixuBar::OnFoldButton()
{
    // Flipped first, because both the repaint and the room's notification read the new state.
    m_btnFold.SetToggle(m_btnFold.GetToggle() ? 0 : 1);
    if (GetSafeHwnd())
        Invalidate(FALSE);
    if (m_pRoom)
        m_pRoom->OnMicQueueFolded(m_btnFold.GetToggle());
}

// The whole band folds, at any x: y 23 counts, y 24 does not.
bool CWndMaixuBar::IsFoldClick(CPoint point) const { return point.y >= 0 && point.y < kBand; }

bool CWndNewMaixuBar::IsFoldClick(CPoint point) const
{
    if (!m_btnFold.GetSafeHwnd())
        return false;
    CRect button;
    m_btnFold.GetWindowRect(&button);
    // GetWindowRect gives screen coordinates, while the click point is relative to the bar.
    ScreenToClient(&button);
    return button.PtInRect(point) != FALSE;
}

void CWndMaixuBar::OnLButtonUp(UINT flags, CPoint point)
{
    // Handles clicks on the bar's own surface; the button is a child window and reports through
    // OnCommand.
    if (IsFoldClick(point))
        OnFoldButton();
    else
        Default();
}

BOOL CWndMaixuBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == IDC_MAIXU_FOLD) {
        OnFoldButton();
        return TRUE;
    }
    return CStatic::OnCommand(wParam, lParam);
}
