/*
 * Shows one gift notice or one plain message as outlined text in a floating window, with the
 * gift's picture before it. PrepareGift and ShowMessage drop the previous content, then AddPiece
 * measures each text and stores it with its position; OnPaint only draws what is stored. m_pieces
 * and m_drawers match index by index, so they must be filled and cleared together. Create supplies
 * the room that PrepareGift asks for props and names, so it comes first.
 */
#include "gift_show_wnd.h"

#include "cdc.h"
#include "gdiplus.h"
#include "global_data.h"
#include "paths.h"
#include "resource_names.h"
#include "text_drawer.h"
#include "winuser.h"

BEGIN_MESSAGE_MAP(CGiftShowWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_DESTROY()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {

const char16_t* const kClassName = u"GiftShowWnd";
constexpr int kFontSize = 24;
constexpr int kBaseline = 50;
constexpr int kPictureX = 30, kPictureSize = 48;
constexpr COLORREF kNameColor = 0x8A4EC6, kWordColor = 0x28AC00;
constexpr Gdiplus::ARGB kTextFill = 0xFFFFFBB3, kShadow = 0x50922020;

bool RegisterShowClass()
{
    WNDCLASSW info{};
    // Registering the same name again would fail, so a second window finds the class here and goes
    // on.
    if (GetClassInfoW(nullptr, kClassName, &info))
        return true;
    info.style = CS_DBLCLKS;
    info.hCursor = LoadCursorW(nullptr, IDC_HAND);
    info.lpszClassName = kClassName;
    return RegisterClassW(&info) != 0;
}

// The strip's font: its own family, or the common one where it is missing.
const Gdiplus::FontFamily& ShowFamily()
{
    // Both families are built on first use and then kept, so GDI+ must be running before anything
    // is measured or painted.
    static const Gdiplus::FontFamily own(u"微软雅黑");
    static const Gdiplus::FontFamily fallback(u"宋体");
    return own.GetLastStatus() == Gdiplus::Ok ? own : fallback;
}

// COLORREF keeps red in its low byte while GDI+ wants it above green and blue, so the outer bytes
// swap: 0x8A4EC6 becomes 0xFFC64E8A, the leading FF being full opacity.
Gdiplus::ARGB Opaque(COLORREF color)
{
    return 0xFF000000u | (static_cast<Gdiplus::ARGB>(GetRValue(color)) << 16) |
           (static_cast<Gdiplus::ARGB>(GetGValue(color)) << 8) | GetBValue(color);
}

// "name(id)", or "神秘人" for a hidden user other than the viewer.
CString Shown(const CString& name, LONG id, bool hidden)
{
    // A hidden viewer still sees his own name. A user "Li" with id 42 who is not hidden reads
    // "Li(42)".
    if (hidden && !g_GlobalData.IsCurrentUserId(static_cast<DWORD>(id)))
        return u"神秘人";
    return name + CString(FormatText(u"(%d)", static_cast<int>(id)));
}

// One measurer serves all windows of the class. While it is empty, AddPiece measures with GDI+
// instead.
std::function<int(const CString&)>& Measurer()
{
    static std::function<int(const CString&)> measure;
    return measure;
}

} // namespace

void CGiftShowWnd::SetMeasurer(std::function<int(const CString&)> measure) { Measurer() = std::move(measure); }

CString GiftShowPicture(LONG propId, LONG partnerId, int roomKind)
{
    // Where the downloader puts the pictures of the room's partner.
    constexpr int kKtvRoom = 11;
    const GiftImageSite site = GiftImageSiteFor(partnerId, g_GlobalData.GetPartnerId(), roomKind == kKtvRoom);
    // Prop 123 gives the site's folder followed by "\123_6.png"; PrepareGift puts the program
    // folder in front.
    return site.folder + CString(FormatText(u"\\%d_6.png", static_cast<int>(propId)));
}

CGiftShowWnd::CGiftShowWnd() : m_nPartnerId(g_GlobalData.GetPartnerId()) {}

CGiftShowWnd::~CGiftShowWnd()
{
    // Done while the object is still a CGiftShowWnd, so that WM_DESTROY reaches OnDestroy. The
    // ReleaseShow below also covers an object whose window was never made.
    if (GetSafeHwnd())
        DestroyWindow();
    ReleaseShow();
}

BOOL CGiftShowWnd::Create(CWnd* owner, IGiftShowRoom* room)
{
    m_pRoom = room;
    if (!RegisterShowClass())
        return FALSE;
    // Without WS_VISIBLE the window starts hidden and waits to be shown.
    return CreateEx(WS_EX_TOOLWINDOW, kClassName, u"", WS_POPUP, 0, 0, 500, 48,
                    owner ? owner->GetSafeHwnd() : nullptr, nullptr);
}

int CGiftShowWnd::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    // White is left out: only the texts and the picture show.
    ModifyStyleEx(0, WS_EX_LAYERED);
    // With LWA_COLORKEY alone the 128 has no effect: pixels of exactly 0xFFFFFF vanish and the
    // others stay opaque. The fill in OnPaint must use the same colour.
    SetLayeredWindowAttributes(m_hWnd, 0xFFFFFF, 128, LWA_COLORKEY);
    return 0;
}

void CGiftShowWnd::ReleaseShow()
{
    // Setting the pointer to null lets this run repeatedly, as it does on destruction, without
    // releasing the picture twice.
    if (m_pPicture) {
        m_pPicture->Release();
        m_pPicture = nullptr;
    }
    m_drawers.clear();
    m_pieces.clear();
    m_nContentWidth = 0;
}

void CGiftShowWnd::OnDestroy()
{
    ReleaseShow();
    CWnd::OnDestroy();
}

void CGiftShowWnd::PrepareGift(const GiftNotice& notice)
{
    if (!m_pRoom)
        return;
    ReleaseShow();
    const GiftNoticeRecord& r = notice.record;
    PropInfo prop{};
    const bool known = m_pRoom->GetPropInfo(r.propId, prop) != 0;
    if (known) {
        const CString path = GetAppPath() + GiftShowPicture(r.propId, m_nPartnerId, m_pRoom->GetRoomKind());
        // Without a loaded picture the pointer must be null, since it decides where the texts
        // start and whether OnPaint renders anything.
        if (OleLoadPicturePath(path, &m_pPicture) != S_OK)
            m_pPicture = nullptr;
    }
    CString sender, receiver;
    // Below 4 the names come from the room; otherwise they come from the notice, cut to 255
    // characters and subject to the hidden flags.
    if (r.dataLength < 4) {
        sender = m_pRoom->GetRoomUserName(r.senderId) + CString(FormatText(u"(%d)", static_cast<int>(r.senderId)));
        receiver = m_pRoom->GetRoomUserName(r.receiverId) + CString(FormatText(u"(%d)", static_cast<int>(r.receiverId)));
    } else {
        // A name the record does not hold stays empty, and so does what follows it.
        if (!notice.sender.IsEmpty())
            sender = Shown(notice.sender.Left(255), r.senderId, r.senderHidden != 0);
        if (!notice.receiver.IsEmpty())
            receiver = Shown(notice.receiver.Left(255), r.receiverId, r.receiverHidden != 0);
    }
    // Three of a prop with unit "朵" and name "玫瑰" read "3朵玫瑰"; a prop the room does not know
    // leaves just "3".
    const CString count = known ? CString(FormatText(u"%d%s%s", static_cast<int>(r.count), prop.UNIT, prop.Name))
                                : CString(FormatText(u"%d", static_cast<int>(r.count)));
    // The texts start right of the picture as it is drawn.
    int x = m_pPicture ? kPictureX + kPictureSize : 0;
    const std::pair<CString, COLORREF> texts[] = {{sender, kNameColor},
                                                  {u"送给", kWordColor},
                                                  {receiver, kNameColor},
                                                  {count, kWordColor},
                                                  {notice.note.Left(255), kNameColor}};
    // Array order is the order on screen. With a picture the first text starts at 78; if it
    // measures 40 wide, the next starts at 78 + 40 + 1 = 119. An empty text still moves the start
    // by 1.
    for (const auto& [text, color] : texts) {
        AddPiece(text, color, x);
        x = m_nContentWidth;
    }
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void CGiftShowWnd::ShowMessage(const CString& text)
{
    ReleaseShow();
    CString plain = text;
    // The strip is a single line, so CR LF pairs are taken out before measuring.
    plain.Replace(u"\r\n", u"");
    AddPiece(plain, kNameColor, 0);
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

// An outlined, shadowed text measured where it starts; the content ends
// behind it.
void CGiftShowWnd::AddPiece(const CString& text, COLORREF color, int x)
{
    auto drawer = std::make_unique<CTextDrawer>();
    drawer->UseOutline(kTextFill, Opaque(color), 5);
    drawer->EnableShadow(true);
    drawer->ClearShadow();
    drawer->SetDiffusedShadow(kShadow, 3, 3, 3);
    // Measuring needs a Graphics, and a one-pixel bitmap provides one outside a paint.
    Gdiplus::Bitmap canvas(1, 1);
    Gdiplus::Graphics g(&canvas);
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    g.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
    float sx = 0, sy = 0, w = 0, h = 0;
    if (Measurer())
        w = static_cast<float>(Measurer()(text));
    else if (!text.IsEmpty())
        drawer->MeasureAt(&g, &ShowFamily(), Gdiplus::FontStyleBold, kFontSize, text, Gdiplus::Point{0, 0},
                          Gdiplus::StringFormat::GenericDefault(), &sx, &sy, &w, &h);
    // A measurer gives only a width and an empty text is not measured, so in both cases the last
    // known height stays.
    if (h > 0)
        m_nTextHeight = static_cast<int>(h);
    m_nContentWidth = x + static_cast<int>(w) + 1;
    m_pieces.push_back({text, color, x});
    m_drawers.push_back(std::move(drawer));
}

void CGiftShowWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, 0xFFFFFF);
    Gdiplus::Graphics g(dc.m_hDC);
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    g.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
    // The top of each text is 50 less the shared text height, so a height of 30 puts it at y 20.
    for (size_t i = 0; i < m_pieces.size(); ++i)
        if (!m_pieces[i].text.IsEmpty())
            m_drawers[i]->DrawStringAt(&g, &ShowFamily(), Gdiplus::FontStyleBold, kFontSize, m_pieces[i].text,
                                       Gdiplus::Point{m_pieces[i].x, kBaseline - m_nTextHeight},
                                       Gdiplus::StringFormat::GenericDefault());
    if (m_pPicture) {
        OLE_XSIZE_HIMETRIC w = 0;
        OLE_YSIZE_HIMETRIC h = 0;
        m_pPicture->get_Width(&w);
        m_pPicture->get_Height(&h);
        // Picture sizes are in HIMETRIC, with y growing upwards, so the source starts at h and
        // runs by -h; a positive height would turn the picture upside down.
        m_pPicture->Render(dc.m_hDC, kPictureX, 0, kPictureSize, kPictureSize, 0, h, w, -h, nullptr);
    }
}
