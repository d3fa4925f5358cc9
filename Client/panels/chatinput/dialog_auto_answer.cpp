/*
 * Lets the user type an automatic reply or take a preset one, and writes the outcome to
 * g_GlobalData when OK is pressed. RunAutoAnswerDialog supplies the starting text, OnInitDialog
 * creates the edit and shows it, and a preset picked from the menu comes back through OnCommand
 * and replaces the edit's text. Until OnOK runs, the stored reply is not touched.
 */
#include "dialog_auto_answer.h"

#include "auto_reply_rules.h"
#include "global_data.h"
#include "language_table.h"
#include "popup_layout.h"
#include "skin_manager.h"

#include <cstring>

namespace {

AutoReplyState CurrentState()
{
    return {g_GlobalData.AutoAnswerStatus, g_GlobalData.AutoAnswerText};
}

CString EditText(const CChatRichEdit& edit)
{
    CString text;
    edit.GetWindowText(text);
    return text;
}

} // namespace

const DialogResource CDialogAutoAnswer::kTemplate(
    {IDD_AUTO_ANSWER, 280, 180, WS_POPUP, u"设置自动回复",
     {{WC_BUTTON, IDC_AUTO_ANSWER_SAVED, u"快捷设置", 0, 0, 70, 24, WS_CHILD | WS_VISIBLE | WS_TABSTOP}}});

BEGIN_MESSAGE_MAP(CDialogAutoAnswer, CDialogPopup)
    ON_BN_CLICKED(IDC_AUTO_ANSWER_SAVED, OnSavedReplies)
END_MESSAGE_MAP()

CDialogAutoAnswer::CDialogAutoAnswer(CWnd* parent) : CDialogPopup(kTemplate, parent, kOkButton) {}

void CDialogAutoAnswer::DoDataExchange(CDataExchange* dx)
{
    CDialogPopup::DoDataExchange(dx);
    DDX_Control(dx, IDC_AUTO_ANSWER_SAVED, m_saved);
}

BOOL CDialogAutoAnswer::OnInitDialog()
{
    CDialogPopup::OnInitDialog();
    g_LanguageTable.LocalizeDialog(this, IDD_AUTO_ANSWER);
    // Every opener gives it this caption.
    SetTitleText(u"设置自动回复");
    // The edit is not in the dialog template. It is created here at a dummy size and gets its real
    // place from LayoutControls below.
    m_edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, CRect(0, 0, 10, 10),
                  this, IDC_AUTO_ANSWER_EDIT);
    m_edit.LimitText(kMaxLength);
    m_edit.SetBackgroundColor(FALSE, g_SkinManager.ListBackColor);
    m_edit.SetFont(&g_SkinManager.NormalFont);
    CHARFORMAT2 look;
    look.dwMask = CFM_COLOR | CFM_FACE | CFM_SIZE;
    look.crTextColor = g_SkinManager.EditTextColor;
    std::memcpy(look.szFaceName, u"宋体", sizeof(u"宋体"));
    look.yHeight = m_edit.PixelsToTwips(12);
    m_edit.SetDefaultCharFormat(look);
    m_edit.SetWindowText(m_strText);
    LayoutControls();
    GotoDlgCtrl(&m_edit);
    // FALSE tells the dialog manager that the focus is already set; TRUE would move it away from
    // the edit.
    return FALSE;
}

void CDialogAutoAnswer::LayoutControls()
{
    CDialogPopup::LayoutControls();
    CRect client;
    GetClientRect(&client);
    popup_layout::PlaceButtonsBottomRight(client, {&OkButton(), &m_saved});
    // Without the edit, as before OnInitDialog creates it, only the buttons are placed.
    if (!m_edit.GetSafeHwnd())
        return;
    CRect r;
    GetClientArea(&r);
    m_edit.MoveWindow(r.left + 10, r.top + 5, r.Width() - 20, r.Height() - 10);
}

void CDialogAutoAnswer::OnPaintBackground(CDC* dc)
{
    CDialogPopup::OnPaintBackground(dc);
    CRect r;
    GetClientArea(&r);
    // One pixel outside the edit, which LayoutControls insets by 10 and 5: in an area 280 wide the
    // edit spans 10 to 270 and the frame 9 to 271. Change both together.
    r.DeflateRect(9, 4);
    dc->Draw3dRect(&r, g_SkinManager.LineColor, g_SkinManager.LineColor);
}

void CDialogAutoAnswer::OnSavedReplies()
{
    CMenu menu;
    menu.CreatePopupMenu();
    for (const ChatMenuItem& item : SavedReplyMenu(g_GlobalData.PresetAutoAnswers))
        menu.AppendMenu(MF_STRING, item.id, item.text);
    POINT at;
    ::GetCursorPos(&at);
    menu.TrackPopupMenu(TPM_LEFTALIGN, at.x, at.y, this);
}

BOOL CDialogAutoAnswer::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const auto& replies = g_GlobalData.PresetAutoAnswers;
    // With three presets, only offsets 0 to 2 from the first id match, and an empty list matches
    // nothing. The command still goes on to the base class afterwards.
    if (lParam == 0 && id >= kFirstSavedReplyItem && id < kFirstSavedReplyItem + replies.size())
        m_edit.SetWindowText(replies[id - kFirstSavedReplyItem]);
    return CDialogPopup::OnCommand(wParam, lParam);
}

void CDialogAutoAnswer::OnOK()
{
    AutoReplyState state = CurrentState();
    // Works on a copy of the stored state, which is written back only on acceptance. The dialog
    // closes with IDOK either way.
    if (AcceptAutoReply(EditText(m_edit), g_GlobalData.PresetAutoAnswers, state)) {
        g_GlobalData.AutoAnswerStatus = state.selection;
        g_GlobalData.AutoAnswerText = state.custom;
    }
    EndDialog(IDOK);
}

INT_PTR RunAutoAnswerDialog(CWnd* parent)
{
    CDialogAutoAnswer dialog(parent);
    // Must precede DoModal, because OnInitDialog puts the text into the edit.
    dialog.SetText(AutoReplyPresetText(g_GlobalData.PresetAutoAnswers, CurrentState()));
    return dialog.DoModal();
}
