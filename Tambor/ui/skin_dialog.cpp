/*
 * Sets up and tears down a dialog that wears pictures instead of a system frame. The setters only
 * store values, so they must run before the window is made: OnInitDialog reads them for the title,
 * the picture paths and the buttons. Button commands end in OnFrameClose or OnFrameMinimize. The
 * pictures live from OnInitDialog to OnDestroy; PostNcDestroy comes last and may free the object.
 */
#include "skin_dialog.h"

#include "paths.h"

IMPLEMENT_DYNAMIC(CSkinDialog, CDialog)

BEGIN_MESSAGE_MAP(CSkinDialog, CDialog)
    ON_WM_TIMER()
    ON_WM_NCHITTEST()
    ON_WM_ERASEBKGND()
    ON_COMMAND(IDC_FRAME_CLOSE, OnCloseCommand)
    ON_COMMAND(IDC_FRAME_MINIMIZE, OnMinimizeCommand)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// Size 0 by 0 keeps the picture's own dimensions. A file that does not load gives null, which the
// painting code treats as a missing picture.
HBITMAP LoadPicture(const CString& path)
{
    return static_cast<HBITMAP>(LoadImageW(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
}

} // namespace

CSkinDialog::CSkinDialog(UINT dialogId, CWnd* parent) : CDialog(dialogId, parent) {}

CSkinDialog::CSkinDialog(const DialogResource& resource, CWnd* parent) : CDialog(resource, parent) {}

CSkinDialog::~CSkinDialog() = default;

void CSkinDialog::SetFrameInfo(LPCWSTR caption, LPCWSTR programFolder, LPCWSTR skinFolder, BOOL selfDelete,
                               BOOL fullHeightSides, LPCWSTR privateCorner)
{
    m_caption = caption ? caption : u"";
    m_programFolder = programFolder ? programFolder : u"";
    m_skinFolder = skinFolder ? skinFolder : u"";
    m_selfDelete = selfDelete;
    m_fullHeightSides = fullHeightSides;
    m_privateCorner = privateCorner ? privateCorner : u"";
}

void CSkinDialog::SetFrameOptions(BOOL showClose, BOOL showMinimize)
{
    m_showClose = showClose;
    m_showMinimize = showMinimize;
}

void CSkinDialog::LoadFrameBitmaps()
{
    CString res = m_skinFolder + u"NewSkinRes\\";
    CString corner = m_privateCorner.IsEmpty() ? CString(u"BackgroundLT.bmp") : m_privateCorner;
    // Even the default corner comes from PriSkin; the other five pictures lie directly in
    // NewSkinRes.
    m_topLeft.Attach(LoadPicture(res + u"PriSkin\\" + corner));
    m_topRight.Attach(LoadPicture(res + u"BackgroundRT.bmp"));
    m_bottomLeft.Attach(LoadPicture(res + u"BackgroundLB.bmp"));
    m_bottomRight.Attach(LoadPicture(res + u"BackgroundRB.bmp"));
    m_left.Attach(LoadPicture(res + u"leftBackground.bmp"));
    m_right.Attach(LoadPicture(res + u"rightBackground.bmp"));
}

BOOL CSkinDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (!m_caption.IsEmpty())
        SetWindowText(m_caption);
    LoadFrameBitmaps();

    CRect client;
    GetClientRect(&client);
    // The region leaves out its right and bottom edges, hence the extra 1. Once set it belongs to
    // the system and must not be deleted here.
    SetWindowRgn(CreateRoundRectRgn(client.left, client.top, client.right + 1, client.bottom + 1, 11, 11), TRUE);

    CString res = m_skinFolder + u"NewSkinRes\\";
    DWORD style = WS_CHILD | WS_VISIBLE | BS_OWNERDRAW;
    // In a client 400 wide, close spans 367 to 393 and minimise 337 to 363, 4 pixels apart.
    m_closeButton.Create(u"关闭", style, CRect(client.right - 33, 7, client.right - 33 + 26, 7 + 18), this,
                         IDC_FRAME_CLOSE);
    m_closeButton.LoadStripBitmap(res + u"buttonclose.bmp", 3);
    m_minimizeButton.Create(u"关闭", style, CRect(client.right - 63, 7, client.right - 63 + 26, 7 + 18), this,
                            IDC_FRAME_MINIMIZE);
    m_minimizeButton.LoadStripBitmap(res + u"buttonmin.bmp", 3);
    if (!m_showMinimize)
        m_minimizeButton.ShowWindow(SW_HIDE);
    if (!m_showClose)
        m_closeButton.ShowWindow(SW_HIDE);

    CenterWindow(GetOwner());
    return TRUE;
}

void CSkinDialog::OnTimer(UINT_PTR id) { Default(); }

LRESULT CSkinDialog::OnNcHitTest(CPoint point)
{
    CRect client;
    GetClientRect(&client);
    ClientToScreen(&client);
    // Windows moves a window dragged by its caption. The buttons are child windows with their own
    // hit test, so they still get their clicks.
    if (client.PtInRect(point))
        return HTCAPTION;
    return Default();
}

void CSkinDialog::OnFrameClose()
{
    // Self-deletion wins over hiding: DestroyWindow leads on to PostNcDestroy, while EndDialog
    // closes a modal dialog with IDCLOSE as its result.
    if (m_selfDelete)
        DestroyWindow();
    else if (m_hideOnClose)
        ShowWindow(SW_HIDE);
    else
        EndDialog(IDCLOSE);
}

void CSkinDialog::OnFrameMinimize() { ShowWindow(SW_MINIMIZE); }

void CSkinDialog::OnCloseCommand() { OnFrameClose(); }

void CSkinDialog::OnMinimizeCommand() { OnFrameMinimize(); }

void CSkinDialog::OnDestroy()
{
    m_topLeft.DeleteObject();
    m_topRight.DeleteObject();
    m_bottomLeft.DeleteObject();
    m_bottomRight.DeleteObject();
    m_left.DeleteObject();
    m_right.DeleteObject();
    CDialog::OnDestroy();
}

void CSkinDialog::PostNcDestroy()
{
    CDialog::PostNcDestroy();
    // Requires an object made with new; no member may be touched after the delete.
    if (m_selfDelete)
        delete this;
}
