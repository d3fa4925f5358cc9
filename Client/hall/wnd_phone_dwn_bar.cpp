/*
 * Shows a strip with three picture buttons that open download pages. Creation loads the pictures,
 * and a size or skin change runs Layout, which places the buttons by the sizes of their pictures.
 * The bar owns the bitmaps: LoadPictures replaces them, OnDestroy frees the background and the
 * destructor frees whatever is left.
 */
#include "wnd_phone_dwn_bar.h"

#include "global_data.h"
#include "memory_dc.h"
#include "skin_draw.h"
#include "skin_manager.h"
#include "web_links.h"

#include <utility>

namespace {

// The order matches the buttons arrays in OnCreate and LoadPictures, and Layout reads the sizes by
// the same index.
constexpr const char16_t* kButtonPictures[] = {u"downloadbar_ios.bmp", u"downloadbar_android.bmp",
                                               u"downloadbar_all.bmp"};

// The rows lie one under another, so a 60 by 80 picture with 4 rows gives a 60 by 20 button. No
// bitmap gives a zero size, which leaves the button invisible.
SIZE PictureSize(HBITMAP bitmap, int rows)
{
    BITMAP bm{};
    if (!bitmap || !GetObjectW(bitmap, sizeof(bm), &bm))
        return {0, 0};
    return {bm.bmWidth, bm.bmHeight / rows};
}

} // namespace

IMPLEMENT_DYNAMIC(CWndPhoneDwnBar, CStatic)

BEGIN_MESSAGE_MAP(CWndPhoneDwnBar, CStatic)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
    ON_BN_CLICKED(IDC_PHONE_IOS, OnIos)
    ON_BN_CLICKED(IDC_PHONE_ANDROID, OnAndroid)
    ON_BN_CLICKED(IDC_PHONE_ALL, OnAndroid)
END_MESSAGE_MAP()

CWndPhoneDwnBar::~CWndPhoneDwnBar()
{
    for (HBITMAP& bitmap : m_pictures)
        if (bitmap)
            DeleteObject(std::exchange(bitmap, nullptr));
    if (m_hBack)
        DeleteObject(std::exchange(m_hBack, nullptr));
}

BOOL CWndPhoneDwnBar::Create(CWnd* parent, UINT id)
{
    return CStatic::Create(u"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | SS_NOTIFY,
                           CRect(0, 0, 225, 46), parent, id);
}

int CWndPhoneDwnBar::OnCreate(LPCREATESTRUCT)
{
    if (Default() == -1)
        return -1;
    CZWDlgBtn* buttons[] = {&m_ios, &m_android, &m_all};
    const UINT ids[] = {IDC_PHONE_IOS, IDC_PHONE_ANDROID, IDC_PHONE_ALL};
    for (int i = 0; i < 3; ++i)
        buttons[i]->Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, ids[i]);
    LoadPictures();
    return 0;
}

void CWndPhoneDwnBar::LoadPictures()
{
    if (m_hBack)
        DeleteObject(m_hBack);
    m_hBack = g_SkinManager.LoadBitmap(CSkinManager::SkinFolder() + u"downloadbar_bk.bmp", kSkinKey);
    CZWDlgBtn* buttons[] = {&m_ios, &m_android, &m_all};
    for (int i = 0; i < 3; ++i) {
        // The old picture is kept until the button has been given the new one, so the button is
        // not left with a deleted bitmap.
        HBITMAP old = m_pictures[i];
        m_pictures[i] = g_SkinManager.LoadBitmap(CSkinManager::SkinFolder() + kButtonPictures[i], kSkinKey);
        const SIZE size = PictureSize(m_pictures[i], 4);
        buttons[i]->MoveWindow(0, 0, size.cx, size.cy, FALSE);
        buttons[i]->SetBitmap(m_pictures[i], kSkinKey, 4);
        buttons[i]->SetBkColor(g_SkinManager.DialogColor);
        if (old)
            DeleteObject(old);
    }
}

void CWndPhoneDwnBar::LoadSkin()
{
    LoadPictures();
    Layout();
    Invalidate(FALSE);
}

void CWndPhoneDwnBar::Layout()
{
    const SIZE all = PictureSize(m_pictures[2], 4), ios = PictureSize(m_pictures[0], 4),
               android = PictureSize(m_pictures[1], 4);
    m_all.MoveWindow(1, 1, all.cx, all.cy);
    // With a main picture 40 pixels wide, w is 45 and the small buttons start at x 46, five pixels
    // past its right edge.
    const int w = all.cx + 5;
    m_ios.MoveWindow(1 + w, 6, ios.cx, ios.cy);
    m_android.MoveWindow(1 + w, 24, android.cx, android.cy);
}

void CWndPhoneDwnBar::OnSize(UINT type, int, int)
{
    // m_all is created last, so its window shows that the other two exist as well.
    if (type == SIZE_MINIMIZED || !m_all.m_hWnd)
        return;
    Layout();
    Invalidate(FALSE);
}

void CWndPhoneDwnBar::OnPaint()
{
    CPaintDC paint(this);
    CRect rc;
    GetClientRect(&rc);
    CMemoryDC mem;
    if (rc.IsRectEmpty() || !mem.Create(&paint, rc.Width(), rc.Height(), FALSE))
        return;
    mem.FillSolidRect(&rc, g_SkinManager.DialogColor);
    BITMAP bm{};
    if (m_hBack && GetObjectW(m_hBack, sizeof(bm), &bm))
        DrawThreePartH(&mem, 0, 0, rc.Width(), bm.bmHeight, m_hBack, 1, 0, nullptr);
    CBrush border(g_SkinManager.GreyBorderColor);
    mem.FrameRect(&rc, &border);
    paint.BitBlt(0, 0, rc.Width(), rc.Height(), &mem, 0, 0, SRCCOPY);
}

void CWndPhoneDwnBar::OnIos() { OpenUrl(GetSafeHwnd(), g_GlobalData.DownloadIOS, SW_SHOWNORMAL); }

// The button for all platforms is mapped here too.
void CWndPhoneDwnBar::OnAndroid() { OpenUrl(GetSafeHwnd(), g_GlobalData.DownloadAndroid, SW_SHOWNORMAL); }

void CWndPhoneDwnBar::OnDestroy()
{
    // Setting the handle to null here keeps the destructor from deleting it a second time.
    if (m_hBack)
        DeleteObject(std::exchange(m_hBack, nullptr));
    CStatic::OnDestroy();
}
