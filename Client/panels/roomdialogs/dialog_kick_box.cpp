/*
 * Shows a modal message with an icon, sized to its text, and reports to the main window how the
 * user closed it. The text and icon flags are stored first; initialisation then measures the text
 * and resizes the popup, and layout and painting reuse that measured size. OK and the system close
 * command both finish in one routine, which posts the follow-up commands.
 */
#include "dialog_kick_box.h"

#include "cwinapp.h"
#include "dc_scopes.h"
#include "global_data.h"
#include "skin_draw.h"
#include "skin_manager.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDialogKickBox, CDialogPopup)

namespace {
constexpr DWORD SS_LEFTNOWORDWRAP = 0xC;
}

const DialogResource CDialogKickBox::kTemplate({IDD_KICK_BOX, 300, 140, WS_POPUP, u"",
                                                {{WC_STATIC, IDC_KICK_TEXT, u"", 44, 40, 240, 40,
                                                  WS_VISIBLE | SS_LEFTNOWORDWRAP}}});

BEGIN_MESSAGE_MAP(CDialogKickBox, CDialogPopup)
    ON_WM_SYSCOMMAND()
END_MESSAGE_MAP()

CDialogKickBox::CDialogKickBox(CWnd* parent) : CDialogPopup(kTemplate, parent, kOkButton) {}

// Only stores the values, so call it before the dialog opens: the label's text and the window size
// are taken once, during initialisation.
void CDialogKickBox::SetMessage(const CString& text, UINT iconFlags)
{
    m_strText = text;
    m_nIconFlags = iconFlags;
}

BOOL CDialogKickBox::OnInitDialog()
{
    CDialogPopup::OnInitDialog();
    CWnd* text = GetDlgItem(IDC_KICK_TEXT);
    text->SetFont(&g_SkinManager.NormalFont);
    text->SetWindowText(m_strText);
    // Frees a bitmap left from an earlier showing, so that Attach starts with an empty object.
    m_icons.DeleteObject();
    m_icons.Attach(g_SkinManager.LoadBitmap(CSkinManager::SkinFolder() + u"dlg_msg_icon.bmp", kSkinKey));
    SetTitleText(g_GlobalData.FrameName);
    SetWindowText(g_GlobalData.FrameName);
    {
        CClientDC dc(this);
        // Measure in the label's own font; the label does not wrap, so a width taken in another
        // font could cut lines off.
        CDCSelector font(dc, g_SkinManager.NormalFont);
        m_textSize = MeasureKickText(m_strText, [&dc](const CString& line) {
            const CSize e = dc.GetTextExtent(line);
            return TextExtent{static_cast<int>(e.cx), static_cast<int>(e.cy)};
        });
    }
    // The text band is twice the text's height, never less than twice 40.
    const int height = std::max(m_textSize.height, kKickBoxMinTextHeight);
    // A text 16 high gives a band of 80, one 60 high gives 120.
    CRect client, inner;
    GetClientRect(&client);
    GetInnerArea(&inner);
    SetWindowPos(nullptr, 0, 0, client.Width() - inner.Width() + m_textSize.width + kKickBoxIconColumn,
                 client.Height() - inner.Height() + 2 * height, SWP_NOMOVE | SWP_NOZORDER);
    ShowWindow(SW_SHOW);
    CenterWindow(GetOwner());
    return TRUE;
}

void CDialogKickBox::LayoutControls()
{
    CDialogPopup::LayoutControls();
    CRect inner, body;
    GetInnerArea(&inner);
    GetClientArea(&body);
    if (CWnd* text = GetDlgItem(IDC_KICK_TEXT))
        text->MoveWindow(inner.left + kKickBoxIconColumn, inner.top + (inner.Height() - m_textSize.height) / 2,
                         inner.Width() - kKickBoxIconColumn, m_textSize.height);
    CZWDlgBtn& ok = OkButton();
    if (ok.GetSafeHwnd() && ok.IsWindowVisible()) {
        CRect own, client;
        ok.GetWindowRect(&own);
        GetClientRect(&client);
        ok.MoveWindow(client.Width() / 2 - own.Width() / 2, body.bottom - 6 - own.Height(), own.Width(), own.Height());
    }
}

void CDialogKickBox::OnPaintBackground(CDC* dc)
{
    CDialogPopup::OnPaintBackground(dc);
    BITMAP bm{};
    if (!m_icons.m_hObject || !m_icons.GetBitmap(&bm))
        return;
    CRect inner;
    GetInnerArea(&inner);
    DrawTransparentCell(dc, inner.left, inner.top + (inner.Height() - bm.bmHeight) / 2, 0, 0, m_icons, 3,
                        KickBoxIconFrame(m_nIconFlags), nullptr, kSkinKey);
}

// The dialog result is IDOK either way; only byOk, passed to KickBoxEndMessages, tells the two
// endings apart. The commands are posted, not sent, so this returns before they are handled.
void CDialogKickBox::EndSession(bool byOk)
{
    EndDialog(IDOK);
    CWnd* main = AfxGetMainWnd();
    if (!main || !main->GetSafeHwnd())
        return;
    for (const PostedCommand& command : KickBoxEndMessages(m_nAction, byOk))
        main->PostMessage(command.message, command.wParam, 0);
}

void CDialogKickBox::OnOK() { EndSession(true); }

void CDialogKickBox::OnSysCommand(UINT id, LPARAM lParam)
{
    // Windows uses the low four bits of the command internally, so 0xF063 must still match
    // SC_CLOSE, 0xF060.
    if ((id & 0xFFF0) == SC_CLOSE)
        EndSession(false);
    else
        CDialogPopup::OnSysCommand(id, lParam);
}
