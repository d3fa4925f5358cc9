#include "dialog_msg_box.h"

#include "dialog_template.h"
#include "skin_draw.h"
#include "skin_manager.h"

#include <algorithm>

namespace {

constexpr const char16_t* kCaption = u"系统提示";
// A left-aligned static that never wraps: the box is sized to its lines.
constexpr DWORD SS_LEFTNOWORDWRAP = 0xC;
constexpr int kButtonGap = 8, kButtonBottom = 6;

const DialogTemplateRegistration kTemplate({IDD_MSG_BOX, 300, 140, WS_POPUP, kCaption,
                                            {{WC_STATIC, IDC_MSG_TEXT, u"", 44, 40, 240, 40, WS_VISIBLE | SS_LEFTNOWORDWRAP},
                                             {WC_BUTTON, IDOK, u"确定", 138, 110, 70, 24, WS_VISIBLE | WS_TABSTOP},
                                             {WC_BUTTON, IDCANCEL, u"取消", 222, 110, 70, 24, WS_VISIBLE | WS_TABSTOP}}});

} // namespace

CDialogMsgBox::CDialogMsgBox(CWnd* parent) : CDialogPopup(IDD_MSG_BOX, parent) {}

CDialogMsgBox::~CDialogMsgBox()
{
    if (m_hIcons)
        DeleteObject(m_hIcons);
}

void CDialogMsgBox::SetText(const CString& text, UINT flags)
{
    m_strText = text;
    m_nFlags = flags;
}

int CDialogMsgBox::IconIndex(UINT flags)
{
    if (flags & MB_ICONHAND)
        return 1;
    if (flags & (MB_ICONQUESTION | MB_ICONINFORMATION))
        return 2;
    return 0;
}

CSize CDialogMsgBox::MeasureText(CDC* dc, const CString& text)
{
    CSize size(0, 0);
    int start = 0;
    while (start <= text.GetLength()) {
        int end = text.Find(u'\n', start);
        if (end < 0)
            end = text.GetLength();
        CString line = text.Mid(start, end - start);
        line.TrimRight(u'\r');
        if (!line.IsEmpty()) {
            CSize extent = dc->GetTextExtent(line);
            size.cx = std::max(size.cx, extent.cx);
            size.cy += extent.cy + 1;
        }
        start = end + 1;
    }
    size.cy = std::max<LONG>(size.cy, kMinTextHeight);
    return size;
}

void CDialogMsgBox::DoDataExchange(CDataExchange* dx)
{
    CDialogPopup::DoDataExchange(dx);
    DDX_Control(dx, IDOK, m_ok);
    DDX_Control(dx, IDCANCEL, m_cancel);
}

BOOL CDialogMsgBox::OnInitDialog()
{
    CDialogPopup::OnInitDialog();
    CWnd* text = GetDlgItem(IDC_MSG_TEXT);
    text->SetFont(&g_SkinManager.NormalFont);
    text->SetWindowText(m_strText);
    if (m_hIcons)
        DeleteObject(m_hIcons);
    m_hIcons = g_SkinManager.LoadBitmap(CSkinManager::SkinFolder() + u"dlg_msg_icon.bmp", kSkinKey);
    SetTitleText(kCaption);
    SetWindowText(kCaption);
    m_cancel.ShowWindow((m_nFlags & MB_YESNO) ? SW_SHOW : SW_HIDE);

    CClientDC dc(this);
    CFont* old = dc.SelectObject(&g_SkinManager.NormalFont);
    m_textSize = MeasureText(&dc, m_strText);
    dc.SelectObject(old);

    // The body holds the icon column and the text; the frame around it.
    CRect client, body;
    GetClientRect(&client);
    GetClientArea(&body);
    int width = kIconColumn + m_textSize.cx + (client.Width() - body.Width());
    int height = m_textSize.cy + (client.Height() - body.Height());
    // Never narrower than its buttons.
    CRect ok, cancel;
    m_ok.GetWindowRect(&ok);
    m_cancel.GetWindowRect(&cancel);
    int buttons = kButtonGap + ok.Width() + kButtonGap + ((m_nFlags & MB_YESNO) ? cancel.Width() + kButtonGap : 0);
    width = std::max(width, buttons);
    int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2, y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    MoveWindow(x, y, width, height);
    Layout();
    return TRUE;
}

void CDialogMsgBox::OnFrameResized()
{
    CDialogPopup::OnFrameResized();
    Layout();
}

void CDialogMsgBox::Layout()
{
    CWnd* text = GetDlgItem(IDC_MSG_TEXT);
    if (!text || !m_ok.m_hWnd || !m_cancel.m_hWnd)
        return;
    CRect client, body;
    GetClientRect(&client);
    GetClientArea(&body);
    text->MoveWindow(body.left + kIconColumn, body.top + (body.Height() - m_textSize.cy) / 2, body.right - body.left - kIconColumn,
                     m_textSize.cy);
    CRect ok, cancel;
    m_ok.GetWindowRect(&ok);
    m_cancel.GetWindowRect(&cancel);
    int cancelLeft = client.right - kButtonGap - cancel.Width();
    int okLeft = (m_nFlags & MB_YESNO) ? cancelLeft - kButtonGap - ok.Width() : client.right - kButtonGap - ok.Width();
    m_cancel.MoveWindow(cancelLeft, client.bottom - kButtonBottom - cancel.Height(), cancel.Width(), cancel.Height());
    m_ok.MoveWindow(okLeft, client.bottom - kButtonBottom - ok.Height(), ok.Width(), ok.Height());
}

void CDialogMsgBox::OnPaintBackground(CDC* dc)
{
    CDialogPopup::OnPaintBackground(dc);
    BITMAP bm{};
    if (!m_hIcons || !GetObjectW(m_hIcons, sizeof bm, &bm))
        return;
    CRect body;
    GetClientArea(&body);
    DrawTransparentCell(dc, body.left, body.top + (body.Height() - bm.bmHeight) / 2, 0, 0, m_hIcons, 3,
                        IconIndex(m_nFlags), nullptr, kSkinKey);
}

int ShowMessageBox(const CString& text, UINT flags, CWnd* parent)
{
    CDialogMsgBox box(parent);
    box.SetText(text, flags);
    bool yesNo = (flags & MB_YESNO) != 0;
    if (box.DoModal() == IDOK)
        return yesNo ? IDYES : IDOK;
    return yesNo ? IDNO : IDCANCEL;
}
