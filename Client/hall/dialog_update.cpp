/*
 * Asks a yes-or-later question beside a read-only log and returns the answer as the modal result.
 * OnInitDialog joins a language-table text with what ReadChangeLog returns, puts it into the edit
 * control and places the buttons. The font and brush made there are members because the control
 * and OnCtlColor go on using them while the dialog is open.
 */
#include "dialog_update.h"

#include "cedit.h"
#include "language_table.h"
#include "paths.h"
#include "popup_layout.h"
#include "skin_manager.h"

#include <cstdio>

CString ReadChangeLog(const CString& path)
{
    std::FILE* file = std::fopen(NativePath(path).c_str(), "rb");
    if (!file)
        return CString();
    std::u16string text;
    char piece[2000];
    size_t read;
    bool first = true;
    while ((read = std::fread(piece, 1, sizeof(piece), file)) > 0) {
        // An even piece size keeps the two bytes of a unit together, and an odd last byte is
        // dropped. A file of 4501 bytes comes as 2000, 2000 and 501, giving 1000, 1000 and 250
        // units.
        size_t units = read / 2;
        const char16_t* begin = reinterpret_cast<const char16_t*>(piece);
        std::u16string part(begin, begin + units);
        // The byte order mark is removed from the first piece only; the same unit further on is
        // text.
        if (first && !part.empty() && part[0] == 0xFEFF)
            part.erase(0, 1);
        first = false;
        text += part;
    }
    std::fclose(file);
    return CString(text);
}

IMPLEMENT_DYNAMIC(CDialogUpdate, CDialogPopup)

const DialogResource CDialogUpdate::kTemplate(
    {IDD_UPDATE, 440, 330, WS_POPUP, u"升级提示",
     {{WC_STATIC, IDC_UPDATE_QUESTION, u"发现一个可以升级的新版本，是否立刻升级？", 20, 44, 400, 22},
      {WC_STATIC, IDC_UPDATE_LOG_LABEL, u"新版本更新日志：", 20, 70, 400, 22},
      {WC_EDIT, IDC_UPDATE_LOG, u"", 20, 94, 400, 180,
       WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL},
      {WC_BUTTON, IDC_UPDATE_NOW, u"立刻升级", 0, 0, 80, 26, WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW},
      {WC_BUTTON, IDC_UPDATE_LATER, u"下次升级", 0, 0, 80, 26, WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW}}});

BEGIN_MESSAGE_MAP(CDialogUpdate, CDialogPopup)
    ON_WM_CTLCOLOR()
    ON_BN_CLICKED(IDC_UPDATE_NOW, OnUpdateNow)
    ON_BN_CLICKED(IDC_UPDATE_LATER, OnUpdateLater)
END_MESSAGE_MAP()

CDialogUpdate::CDialogUpdate(CWnd* parent) : CDialogPopup(kTemplate, parent) {}

void CDialogUpdate::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, IDC_UPDATE_NOW, m_now);
    DDX_Control(dx, IDC_UPDATE_LATER, m_later);
}

BOOL CDialogUpdate::OnInitDialog()
{
    CDialogPopup::OnInitDialog();
    for (int id : {IDC_UPDATE_QUESTION, IDC_UPDATE_LOG_LABEL})
        GetDlgItem(id)->SetFont(&g_SkinManager.NormalFont);
    auto* log = static_cast<CEdit*>(GetDlgItem(IDC_UPDATE_LOG));
    CString text = g_LanguageTable.GetString(u"STRINGS", u"IDS_CLICK_UPDATE");
    const CString readme = ReadChangeLog(GetAppPath() + u"readme.txt");
    if (!readme.IsEmpty())
        text += readme + u"\r\n";
    // Both kinds of line end become the pair the edit control needs. Reducing pairs to \n first
    // keeps the second step from turning an existing \r\n into \r\r\n.
    text.Replace(u"\r\n", u"\n");
    text.Replace(u"\n", u"\r\n");
    log->SetWindowText(text);
    log->SetSel(-1, -1);
    m_logFont.CreateFont(15, 0, 0, 0, 400, FALSE, FALSE, FALSE, 0, 0, 0, 0, 0, u"Fixedsys");
    log->SetFont(&m_logFont);
    m_logBrush.CreateSolidBrush(0xFFFFFF);
    g_LanguageTable.LocalizeDialog(this, IDD_UPDATE);
    LayoutControls();
    return TRUE;
}

CString CDialogUpdate::GetLogText() const
{
    CString text;
    if (CWnd* log = const_cast<CDialogUpdate*>(this)->GetDlgItem(IDC_UPDATE_LOG))
        log->GetWindowText(text);
    return text;
}

void CDialogUpdate::LayoutControls()
{
    CDialogPopup::LayoutControls();
    // The template puts both buttons at 0,0, so this method gives them their place. A layout run
    // before the data exchange has no button windows yet and stops here.
    if (!m_now.m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    popup_layout::PlaceButtonsBottomRight(client, {&m_later, &m_now});
}

HBRUSH CDialogUpdate::OnCtlColor(CDC* dc, CWnd* window, UINT ctlColor)
{
    // A read-only edit control asks for its colours as a static does and would get the dialog's
    // look; this keeps the log black on white. Before the brush exists the base answers. The brush
    // stays owned by m_logBrush.
    if (window && window->GetDlgCtrlID() == IDC_UPDATE_LOG && m_logBrush.m_hObject) {
        dc->SetTextColor(0x000000);
        dc->SetBkColor(0xFFFFFF);
        return static_cast<HBRUSH>(m_logBrush.m_hObject);
    }
    return CDialogPopup::OnCtlColor(dc, window, ctlColor);
}

void CDialogUpdate::OnUpdateNow() { EndDialog(IDOK); }

void CDialogUpdate::OnUpdateLater() { EndDialog(IDCANCEL); }
