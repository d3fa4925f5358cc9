/*
 * Measures a message and sizes a modal popup to it. SetText stores the text and flags,
 * OnInitDialog measures the text and asks the base for a content area that fits, and layout and
 * painting then place the text and icon in that area. SetText has to come before DoModal, since
 * initialisation reads both values. ShowMessageBox runs this sequence and translates the dialog's
 * result.
 */
#include "dialog_msg_box.h"

#include "dc_scopes.h"
#include "dialog_template.h"
#include "skin_draw.h"
#include "skin_manager.h"

#include <algorithm>

namespace {

// A left-aligned static that never wraps: the box is sized to its lines.
constexpr DWORD SS_LEFTNOWORDWRAP = 0xC;

} // namespace

const DialogResource CDialogMsgBox::kTemplate({IDD_MSG_BOX, 300, 140, WS_POPUP, u"系统提示",
                                               {{WC_STATIC, IDC_MSG_TEXT, u"", 44, 40, 240, 40, WS_VISIBLE | SS_LEFTNOWORDWRAP}}});

CDialogMsgBox::CDialogMsgBox(CWnd* parent) : CDialogPopup(kTemplate, parent, kOkCancelButtons) {}

void CDialogMsgBox::SetText(const CString& text, UINT flags)
{
    m_strText = text;
    m_nFlags = flags;
}

int CDialogMsgBox::IconIndex(UINT flags)
{
    // MB_ICONEXCLAMATION (0x30) holds the bits of MB_ICONHAND (0x10) and MB_ICONQUESTION (0x20),
    // so this test must come first for it to give 1 and not 2.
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
        // The last line has no newline: end becomes the length and start the length + 1, which
        // ends the loop, also for an empty text.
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

BOOL CDialogMsgBox::OnInitDialog()
{
    CDialogPopup::OnInitDialog();
    CWnd* text = GetDlgItem(IDC_MSG_TEXT);
    text->SetFont(&g_SkinManager.NormalFont);
    text->SetWindowText(m_strText);
    // Attach needs an empty object, so a bitmap from an earlier initialisation is freed first.
    m_icons.DeleteObject();
    m_icons.Attach(g_SkinManager.LoadBitmap(CSkinManager::SkinFolder() + u"dlg_msg_icon.bmp", kSkinKey));
    CancelButton().ShowWindow((m_nFlags & MB_YESNO) ? SW_SHOW : SW_HIDE);
    {
        CClientDC dc(this);
        // Measures in the font the static was given; another font would give a size that does not
        // fit the text.
        CDCSelector font(dc, g_SkinManager.NormalFont);
        m_textSize = MeasureText(&dc, m_strText);
    }
    // The content area holds the icon column and the text.
    SizeToContent(CSize(kIconColumn + m_textSize.cx, m_textSize.cy));
    return TRUE;
}

void CDialogMsgBox::LayoutControls()
{
    CDialogPopup::LayoutControls();
    CWnd* text = GetDlgItem(IDC_MSG_TEXT);
    if (!text)
        return;
    CRect body;
    GetClientArea(&body);
    text->MoveWindow(body.left + kIconColumn, body.top + (body.Height() - m_textSize.cy) / 2, body.Width() - kIconColumn,
                     m_textSize.cy);
}

void CDialogMsgBox::OnPaintBackground(CDC* dc)
{
    CDialogPopup::OnPaintBackground(dc);
    BITMAP bm{};
    // Without a loaded bitmap the box appears with no icon.
    if (!m_icons.m_hObject || !m_icons.GetBitmap(&bm))
        return;
    CRect body;
    GetClientArea(&body);
    DrawTransparentCell(dc, body.left, body.top + (body.Height() - bm.bmHeight) / 2, 0, 0, m_icons, 3,
                        IconIndex(m_nFlags), nullptr, kSkinKey);
}

int ShowMessageBox(const CString& text, UINT flags, CWnd* parent)
{
    CDialogMsgBox box(parent);
    box.SetText(text, flags);
    bool yesNo = (flags & MB_YESNO) != 0;
    // With MB_YESNO, every result other than IDOK counts as No.
    if (box.DoModal() == IDOK)
        return yesNo ? IDYES : IDOK;
    return yesNo ? IDNO : IDCANCEL;
}
