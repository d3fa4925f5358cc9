/*
 * Edits the quick phrases in a fixed grid and stores them on OK. The grid itself is the working
 * copy: ShowRows fills it, Rows reads it back, and a CQuickWordList built from those strings
 * decides which row an addition takes and what a deletion leaves. OnOK is the one place here that
 * stores the phrases, so until then edits live in the grid alone. A cell edit still open must be
 * ended before the grid is read for saving, and cancelled before a deletion rewrites the rows.
 */
#include "dialog_quick_word.h"

#include "chat_view.h"
#include "global_data.h"
#include "language_table.h"
#include "popup_layout.h"
#include "quick_word_list.h"
#include "skin_manager.h"

namespace {
// The list is 370 - 32 = 338 high; 15 rows of 21 take 315 and leave 23 for the column header.
constexpr int kListWidth = 411, kListTop = 32, kListBottom = 370;
constexpr DWORD kButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
} // namespace

const DialogResource CDialogQuickWord::kTemplate(
    {IDD_QUICK_WORD, 435, 480, WS_POPUP, u"修改快速回复",
     {{WC_BUTTON, IDC_QUICK_WORD_ADD, u"添加", 0, 0, 70, 24, kButton},
      {WC_BUTTON, IDC_QUICK_WORD_DELETE, u"删除", 0, 0, 70, 24, kButton}}});

BEGIN_MESSAGE_MAP(CDialogQuickWord, CDialogPopup)
    ON_BN_CLICKED(IDC_QUICK_WORD_ADD, OnAdd)
    ON_BN_CLICKED(IDC_QUICK_WORD_DELETE, OnDelete)
END_MESSAGE_MAP()

CDialogQuickWord::CDialogQuickWord(CWnd* parent) : CDialogPopup(kTemplate, parent, kOkCancelButtons) {}

void CDialogQuickWord::DoDataExchange(CDataExchange* dx)
{
    CDialogPopup::DoDataExchange(dx);
    DDX_Control(dx, IDC_QUICK_WORD_ADD, m_add);
    DDX_Control(dx, IDC_QUICK_WORD_DELETE, m_delete);
}

BOOL CDialogQuickWord::OnInitDialog()
{
    CDialogPopup::OnInitDialog();
    g_LanguageTable.LocalizeDialog(this, IDD_QUICK_WORD);
    // The tool bars open it with this caption.
    SetTitleText(u"修改快速回复");
    OkButton().SetWindowText(u"保存");
    CancelButton().SetWindowText(u"取消");
    struct Tip {
        CZWStatic& text;
        UINT id;
        const char16_t* words;
    };
    // Both lines are made here with a token size, since LayoutControls gives them their real
    // place. Tip holds a reference, so the loop works on the members themselves.
    for (const Tip& tip : {Tip{m_note, IDC_QUICK_WORD_NOTE, u"注意：如果内容全部为空则恢复成系统默认设置！"},
                           Tip{m_hint, IDC_QUICK_WORD_HINT, u"每条快速回复最多30个汉字或字符，最多能设置15条。双击即可编辑。"}}) {
        tip.text.Create(tip.words, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 14), this, tip.id);
        tip.text.SetBkColor(g_SkinManager.DialogColor);
        tip.text.SetTextColor(g_SkinManager.ItemTextColor);
        tip.text.SetTextAlign(DT_CENTER);
        tip.text.SetText(tip.words);
    }
    m_list.m_nRowHeight = 21;
    m_list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                  CRect(0, 0, kListWidth, kListBottom - kListTop), this, IDC_QUICK_WORD_LIST);
    m_list.AddExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    m_list.InsertColumn(0, u"列", LVCFMT_LEFT, CListEditCtrl::kFixedLeft);
    // Takes the width the number column leaves, so the two columns fill the list exactly.
    m_list.InsertColumn(1, u"内容", LVCFMT_CENTER, kListWidth - CListEditCtrl::kFixedLeft);
    m_list.SetNumericColumn(0);
    m_list.SetNumericColumn(1);
    m_list.SetBkColor(g_SkinManager.ListBackColor);
    m_list.SetTextColor(g_SkinManager.ItemTextColor);
    // The rows are inserted once, here. ShowRows just sets texts, so it needs them to exist
    // already.
    for (int row = 0; row < CQuickWordList::kRows; ++row)
        m_list.InsertItem(row, CQuickWordList::RowNumber(row));
    ShowRows(g_GlobalData.QuickWords);
    SizeToContent(CSize(kListWidth, kListBottom));
    return TRUE;
}

void CDialogQuickWord::LayoutControls()
{
    CDialogPopup::LayoutControls();
    CRect client;
    GetClientRect(&client);
    popup_layout::PlaceButtonsBottomRight(client, {&CancelButton(), &OkButton(), &m_delete, &m_add});
    // Layout may run before OnInitDialog has made the list. The note and the hint are created
    // ahead of it, so a list handle means that they can be moved too.
    if (!m_list.GetSafeHwnd())
        return;
    CRect r;
    GetClientArea(&r);
    m_note.MoveWindow(r.left, r.top, r.Width(), 14);
    m_hint.MoveWindow(r.left, r.top + 14, r.Width(), 14);
    m_list.MoveWindow(r.left, r.top + kListTop, r.Width(), kListBottom - kListTop);
}

void CDialogQuickWord::ShowRows(const std::vector<CString>& phrases)
{
    // Goes through CQuickWordList because the loop below reads Phrases() at each of the kRows
    // indexes, however many phrases the caller passed.
    const CQuickWordList rows(phrases);
    for (int row = 0; row < CQuickWordList::kRows; ++row) {
        m_list.SetItemText(row, 0, CQuickWordList::RowNumber(row));
        m_list.SetItemText(row, 1, rows.Phrases()[row]);
    }
}

// Empty cells are kept, so an index in the result is also the row number in the grid; adding and
// deleting depend on that.
std::vector<CString> CDialogQuickWord::Rows() const
{
    std::vector<CString> rows;
    for (int row = 0; row < CQuickWordList::kRows; ++row)
        rows.push_back(m_list.GetItemText(row, 1));
    return rows;
}

// Opens the chosen row for typing by playing a press and a double-click on it, which uses the
// list's own way into editing. The point is 40 pixels in from the row's left edge and half way
// down: a row at 42 that is 21 high gives y = 42 + 10 = 52. The messages are posted, so they are
// handled after this button's click is over.
void CDialogQuickWord::OnAdd()
{
    const int row = CQuickWordList(Rows()).RowToAdd(m_list.GetSelectedItem());
    if (row < 0)
        return;
    CRect bounds;
    m_list.GetItemRect(row, &bounds, LVIR_BOUNDS);
    const LPARAM at = MAKELPARAM(bounds.left + 40, bounds.top + bounds.Height() / 2);
    m_list.PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    m_list.PostMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, at);
}

void CDialogQuickWord::OnDelete()
{
    // The texts and the selection are taken before the open edit is cancelled, so the deletion
    // works on the grid as it stood at the click.
    CQuickWordList rows(Rows());
    const int selected = m_list.GetSelectedItem();
    m_list.CancelEdit();
    if (rows.Delete(selected))
        ShowRows(rows.Phrases());
}

void CDialogQuickWord::OnOK()
{
    // Takes over the cell still being edited; without it the text just typed would be missing from
    // Rows().
    m_list.EndEdit();
    if (m_pOwner) {
        const int result = StoreQuickWords(Rows(), g_GlobalData.QuickWords, CUserSettings::BuiltInQuickWords());
        // The result matters to a chat view alone; the phrases are written out below whatever it
        // is.
        if (auto* view = dynamic_cast<CChatView*>(m_pOwner))
            view->SaveQuickReplyDone(result);
        g_GlobalData.SaveQuickWords();
    }
    // The end code is IDCANCEL even after a save, so an opener cannot learn from it whether
    // anything was stored.
    EndDialog(IDCANCEL);
}
