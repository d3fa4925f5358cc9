/*
 * Shows lucky awards as a strip of scrolling lines and turns window events into calls on m_strip,
 * which holds the lines and the scroll offset. Notices enter through AddAwardList and
 * AddAwardSummary; the model asks back through Room() for props and names, and through Start and
 * Stop for timers. OnTimer hands the ticks to it, and OnPaint draws the current line and the next
 * from its state. A top window or a room override must be set before awards are added, or they are
 * dropped.
 */
#include "dialog_attach.h"

#include "dc_scopes.h"
#include "format_text.h"
#include "gift_catalogue.h"
#include "global_data.h"
#include "memory_dc.h"
#include "paths.h"
#include "skin_draw.h"
#include "skin_manager.h"
#include "text_utils.h"
#include "winuser.h"

#include <mutex>

CDialogAttach* g_pCurrentAwardWnd = nullptr;

namespace {

// Marks see-through pixels, both in the skin pictures and in the off-screen strip that OnPaint
// blits.
constexpr COLORREF kKey = 0xFF00FF;
constexpr COLORREF kTextColour = 0x074A65;

CString SkinPath(const char16_t* name) { return GetAppPath() + u"Skins\\CorvixClient\\Main\\" + name + u".bmp"; }

// The lock covers the null test and the search together, so the catalogue cannot be swapped in
// between by code that takes the same lock.
bool LookupProp(LONG propId, PropInfo& out)
{
    std::lock_guard<CCriticalSection> lock(g_GlobalData.GetCatalogueLock());
    return g_GlobalData.CurrentProps && FindProp(*g_GlobalData.CurrentProps, propId, out);
}

// A null bitmap gives an all-zero BITMAP, so callers see size 0 instead of having to test the
// handle.
BITMAP SizeOf(HBITMAP bitmap)
{
    BITMAP bm{};
    if (bitmap)
        ::GetObjectW(bitmap, sizeof bm, &bm);
    return bm;
}

} // namespace

const DialogResource CDialogAttach::kTemplate({IDD_ATTACH, kWidth, kHeight, WS_POPUP, u"", {}});

BEGIN_MESSAGE_MAP(CDialogAttach, CDialog)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_MOUSEHOVER, OnMouseHover)
    ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
END_MESSAGE_MAP()

CDialogAttach::CDialogAttach(CWnd* parent) : CDialog(kTemplate, parent), m_pOwner(parent) {}

// The global is cleared only if it still points here, because a strip created later may have
// replaced it.
CDialogAttach::~CDialogAttach()
{
    for (HBITMAP b : {m_hBack, m_hUp, m_hDown, m_hMid, m_hFirst, m_hLast})
        if (b)
            ::DeleteObject(b);
    if (g_pCurrentAwardWnd == this)
        g_pCurrentAwardWnd = nullptr;
}

BOOL CDialogAttach::Create()
{
    if (!CDialog::Create(kTemplate.Id(), m_pOwner))
        return FALSE;
    // Set after the window exists, so a failed creation leaves the earlier pointer in place.
    g_pCurrentAwardWnd = this;
    return TRUE;
}

int CDialogAttach::OnCreate(LPCREATESTRUCT cs)
{
    if (CDialog::OnCreate(cs) == -1)
        return -1;
    ModifyStyle(0, WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    // The pictures are loaded in WM_CREATE because OnInitDialog, which comes later, lays out the
    // arrows from the height and width of m_hUp.
    m_hBack = g_SkinManager.LoadBitmap(SkinPath(u"attach_bk"), kKey);
    m_hUp = g_SkinManager.LoadBitmap(SkinPath(u"attach_up"), kKey);
    m_hDown = g_SkinManager.LoadBitmap(SkinPath(u"attach_down"), kKey);
    m_hMid = g_SkinManager.LoadBitmap(SkinPath(u"attach_nummid"), kKey);
    m_hFirst = g_SkinManager.LoadBitmap(SkinPath(u"attach_numfrist"), kKey);
    m_hLast = g_SkinManager.LoadBitmap(SkinPath(u"attach_numlast"), kKey);
    LOGFONTW bold{};
    // A negative height asks for 14 pixels of character height, not of cell height.
    bold.lfHeight = -14;
    bold.lfWeight = FW_BOLD;
    bold.lfCharSet = GB2312_CHARSET;
    // Copies two characters without a terminator; the zeroed LOGFONTW supplies it.
    std::char_traits<char16_t>::copy(bold.lfFaceName, u"宋体", 2);
    m_boldFont.CreateFontIndirect(&bold);
    return 0;
}

BOOL CDialogAttach::OnInitDialog()
{
    CDialog::OnInitDialog();
    CRect rc;
    GetClientRect(&rc);
    OnSize(0, rc.Width(), rc.Height());
    return TRUE;
}

void CDialogAttach::OnSize(UINT, int cx, int cy)
{
    CRgn region;
    region.CreateRoundRectRgn(0, 0, cx + 1, cy + 1, 4, 4);
    // The system owns the region after SetWindowRgn, so it is detached first; otherwise the CRgn
    // destructor would delete a region in use.
    SetWindowRgn(static_cast<HRGN>(region.Detach()), TRUE);
    const BITMAP up = SizeOf(m_hUp);
    // The arrow picture stacks four state rows, so one arrow is a quarter of its height.
    const int r = up.bmHeight / 4;
    // Leaves equal gaps above, between and below the arrows. With cy 28 and r 8 the gap is (28 -
    // 16) / 3 = 4, so the up arrow covers 4 to 12 and the down arrow 16 to 24.
    const int m = (cy - 2 * r) / 3;
    m_upRect.SetRect(cx - up.bmWidth - 5, m, cx - 5, m + r);
    m_downRect.SetRect(cx - up.bmWidth - 5, cy - m - r, cx - 5, cy - m);
}

// Running() answers from m_running, so Start and Stop must update the set along with the system
// timer, even when there is no window.
void CDialogAttach::Start(UINT id, UINT ms)
{
    if (GetSafeHwnd())
        SetTimer(id, ms, nullptr);
    m_running.insert(id);
}

void CDialogAttach::Stop(UINT id)
{
    if (GetSafeHwnd())
        KillTimer(id);
    m_running.erase(id);
}

bool CDialogAttach::HasProp(LONG propId)
{
    PropInfo prop{};
    return LookupProp(propId, prop);
}

bool CDialogAttach::GetUserName(LONG userId, CString& name) { return m_userLookup && m_userLookup(userId, name); }

bool CDialogAttach::ViewerIsSysManager() { return CUserRights::IsSysManager(g_GlobalData.OwnRoomUser.roleWord) != 0; }

bool CDialogAttach::TopMinimized() const { return m_pTop && m_pTop->GetSafeHwnd() && m_pTop->IsIconic(); }

void CDialogAttach::ShowAndScroll()
{
    if (!GetSafeHwnd())
        return;
    // While the room is minimized, or when no top window is set, the strip is repainted but not
    // shown. Showing it does not take the focus from the chat.
    if (m_pTop && !TopMinimized())
        SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    Invalidate(FALSE);
}

void CDialogAttach::AddAwardList(const BYTE* notice, size_t size)
{
    if (!m_pTop && !m_pRoomOverride)
        return;
    if (m_strip.AddAwardList(Room(), notice, size))
        ShowAndScroll();
}

void CDialogAttach::AddAwardSummary(const BYTE* summary, size_t size, const CString& senderName)
{
    if (!m_pTop && !m_pRoomOverride)
        return;
    if (m_strip.AddAwardSummary(summary, size, senderName))
        ShowAndScroll();
}

void CDialogAttach::OnTimer(UINT_PTR id)
{
    switch (id) {
    case kStripScrollTimer:
        m_strip.OnScrollTick();
        Invalidate(FALSE);
        break;
    case kStripCloseTimer: {
        Stop(kStripCloseTimer);
        // The owner is read before DestroyWindow, and no member is touched after it. The message
        // is posted, not sent, so an owner that deletes the strip does so after this handler has
        // returned.
        CWnd* owner = m_pOwner;
        DestroyWindow();
        if (owner && owner->GetSafeHwnd())
            owner->PostMessage(WM_AWARD_STRIP_CLOSED, 0, 0);
        break;
    }
    case kStripShakeTimer:
        // The model gets its tick even while the room is minimized; just the move is skipped. The
        // move is relative to where the window is now, so a strip the user dragged shakes in its
        // new place.
        if (const std::optional<POINT> move = m_strip.OnShakeTick(); move && !TopMinimized()) {
            CRect rc;
            GetWindowRect(&rc);
            SetWindowPos(nullptr, rc.left + move->x, rc.top + move->y, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        break;
    default: CDialog::OnTimer(id); break;
    }
}

// Stops the timers while the handle is still valid, which also empties their entries in m_running.
void CDialogAttach::OnDestroy()
{
    for (UINT id : {kStripScrollTimer, kStripCloseTimer, kStripShakeTimer})
        Stop(id);
    CDialog::OnDestroy();
}

void CDialogAttach::OnMouseMove(UINT, CPoint point)
{
    // States are 0 for idle, 1 for hovered and 2 for pressed, and serve as the picture row in
    // OnPaint. A pressed arrow stays pressed while the pointer moves within it and drops to 0 once
    // it leaves.
    const int up = m_upRect.PtInRect(point) ? (m_upState == 2 ? 2 : 1) : 0;
    const int down = m_downRect.PtInRect(point) ? (m_downState == 2 ? 2 : 1) : 0;
    if (up != m_upState || down != m_downState) {
        m_upState = up;
        m_downState = down;
        Invalidate(FALSE);
    }
    // Tracking ends with the leave message, so it is requested again on the first move after
    // OnMouseLeave has cleared the flag.
    if (!m_tracking) {
        TRACKMOUSEEVENT track{sizeof track, TME_HOVER | TME_LEAVE, GetSafeHwnd(), 10};
        m_tracking = TrackMouseEvent(&track) != 0;
    }
}

LRESULT CDialogAttach::OnMouseHover(WPARAM, LPARAM)
{
    m_strip.OnHover();
    return 0;
}

LRESULT CDialogAttach::OnMouseLeave(WPARAM, LPARAM)
{
    m_strip.OnLeave();
    m_tracking = false;
    m_upState = m_downState = 0;
    Invalidate(FALSE);
    return 0;
}

void CDialogAttach::OnLButtonDown(UINT, CPoint point)
{
    if (m_upRect.PtInRect(point)) {
        m_upState = 2;
        m_downState = 0;
    } else if (m_downRect.PtInRect(point)) {
        m_downState = 2;
        m_upState = 0;
    } else {
        // A press outside both arrows becomes a system move command, so the strip can be dragged
        // by its body.
        SendMessage(WM_SYSCOMMAND, 0xF012, 0);
        return;
    }
    Invalidate(FALSE);
}

// The step happens on release, by where the pointer is then, so sliding off an arrow before
// letting go does not step.
void CDialogAttach::OnLButtonUp(UINT, CPoint point)
{
    if (m_upRect.PtInRect(point)) {
        m_strip.StepUp();
        m_upState = 1;
    } else if (m_downRect.PtInRect(point)) {
        m_strip.StepDown();
        m_downState = 1;
    }
    Invalidate(FALSE);
}

// Draws each digit on its own tile and returns the right edge of the last one. Tiles overlap by a
// pixel so their borders merge: with width 14, "1205" puts tiles at x, x+13, x+26 and x+39 and
// returns x+53.
int CDialogAttach::DrawDigits(CDC* dc, LONG amount, int x, int y)
{
    const CString digits = FormatText(u"%d", amount);
    const BITMAP tile = SizeOf(m_hMid);
    const int width = tile.bmWidth > 0 ? tile.bmWidth : 14;
    for (int i = 0; i < digits.GetLength(); ++i) {
        HBITMAP picture = i == 0 ? m_hFirst : i + 1 == digits.GetLength() ? m_hLast : m_hMid;
        if (digits.GetLength() == 1)
            picture = m_hFirst;
        if (picture)
            DrawStripRow(dc, x, y - 5, picture, 1, 0, kKey);
        const CString digit = digits.Mid(i, 1);
        dc->TextOut(x + 4, y, digit);
        x += width - 1;
    }
    return x + 1;
}

// Slot 0 is the current line and slot 1 the one below it; the slot picks the cached picture and
// its height in the strip. Kind 1 names a single prop, and other kinds name a package, which has
// no picture.
void CDialogAttach::DrawLine(CDC* dc, const AwardLine& line, int y, int slot)
{
    PropInfo prop{};
    CString gift;
    if (line.kind == 1) {
        if (!LookupProp(line.propId, prop))
            return;
        gift = FieldText(prop.Name);
    } else {
        g_GlobalData.GetPackagePropName(line.propId, gift);
    }
    CRect rc;
    GetClientRect(&rc);
    int x = 0;
    // Each piece of text moves x on by its own width, so the calls below must stay in reading
    // order.
    const auto text = [&](const CString& s, CFont* font, COLORREF colour) {
        CDCSelector select(dc, font);
        dc->SetTextColor(colour);
        dc->TextOut(x, y, s);
        x += dc->GetTextExtent(s).cx;
    };
    CFont* regular = &g_SkinManager.Font14;
    CFont* bold = m_boldFont.GetSafeHandle() ? &m_boldFont : &g_SkinManager.BoldFont14;
    text(FormatText(u"%d.", line.sequence), bold, kTextColour);
    if (line.kind == 1) {
        // The picture is loaded again only when the slot gets another prop, not on each scroll
        // tick.
        if (m_pictureProps[slot] != line.propId) {
            m_pictureProps[slot] = line.propId;
            m_pictures[slot].Load(GetAppPath() + FieldText(prop.PICPATH));
        }
        int w = 0, h = 0;
        if (m_pictures[slot].IsLoaded() && m_pictures[slot].GetSize(w, h) && h > 0) {
            const int height = rc.Height() - 4;
            // Keeps the proportions: in a 28 pixel strip the height is 24, so a 48 x 32 picture is
            // drawn 36 wide.
            const int width = w * height / h;
            m_pictures[slot].Render(dc, x, slot == 0 ? 1 : 27, width, height);
            x += width;
        }
    }
    text(FormatText(u"%s送出%s后得到", line.senderName.GetString(), gift.GetString()), regular, kTextColour);
    text(FormatText(u" %d倍奖金 ", line.multiplier), bold, kTextColour);
    text(u"共 ", regular, kTextColour);
    if (line.amount != 0) {
        CDCSelector select(dc, bold);
        // COLORREF keeps red in the low byte, so this is red.
        dc->SetTextColor(0x0000FF);
        x = DrawDigits(dc, line.amount, x, y);
    }
    text(u" 点券！", regular, kTextColour);
}

void CDialogAttach::OnPaint()
{
    CPaintDC paint(this);
    CRect rc;
    GetClientRect(&rc);
    CMemoryDC surface;
    surface.Create(&paint, rc.Width(), rc.Height(), FALSE);
    surface.FillSolidRect(&rc, 0xE6F7FF);
    if (m_hBack)
        DrawThreePartH(&surface, 0, 0, rc.right, rc.bottom, m_hBack, 1, 0, nullptr);
    if (m_hUp)
        DrawStripRow(&surface, m_upRect.left, m_upRect.top, m_hUp, 4, m_upState, kKey);
    if (m_hDown)
        DrawStripRow(&surface, m_downRect.left, m_downRect.top, m_hDown, 4, m_downState, kKey);
    const auto& lines = m_strip.Lines();
    const int index = m_strip.CurrentIndex();
    if (index >= 0 && static_cast<size_t>(index) < lines.size()) {
        // Holds two rows of 26 pixels in a 28 pixel window; the 30 pixels taken off the width keep
        // the text clear of the arrows.
        const int width = rc.Width() - 30, height = 2 * rc.Height() - 4;
        CMemoryDC strip;
        strip.Create(&paint, width, height, FALSE);
        strip.FillSolidRect(0, 0, width, height, kKey);
        strip.SetBkMode(TRANSPARENT);
        DrawLine(&strip, lines[static_cast<size_t>(index)], 6, 0);
        if (static_cast<size_t>(index) + 1 < lines.size())
            DrawLine(&strip, lines[static_cast<size_t>(index) + 1], 32, 1);
        // Copies a one-row window out of the two-row strip. Its top is how far the scroll has gone
        // past the current line, so at 0 that line shows alone and larger values bring in the
        // next. Pixels still in the key colour let the background through.
        TransparentBlit(surface.GetSafeHdc(), 5, 1, width, rc.Height() - 2, strip.GetSafeHdc(), 0,
                        m_strip.Offset() - index * kAwardLineHeight, width, rc.Height() - 2, kKey);
    }
    paint.BitBlt(0, 0, rc.Width(), rc.Height(), &surface, 0, 0, SRCCOPY);
}
