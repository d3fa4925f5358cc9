// The quick-phrase editor of the chat tool bars: fifteen numbered phrases of
// at most 30 characters, edited in place, added, deleted and saved; all
// empty restores the built-in phrases.
#pragma once

#include "dialog_popup.h"
#include "list_edit_ctrl.h"
#include "zw_dlg_btn.h"
#include "zw_static.h"

constexpr UINT IDD_QUICK_WORD = 335;
constexpr UINT IDC_QUICK_WORD_ADD = 3, IDC_QUICK_WORD_DELETE = 1295, IDC_QUICK_WORD_LIST = 2361,
               IDC_QUICK_WORD_NOTE = 2371, IDC_QUICK_WORD_HINT = 2372;

class CDialogQuickWord : public CDialogPopup {
public:
    static const DialogResource kTemplate;
    explicit CDialogQuickWord(CWnd* parent = nullptr);

    // The window the phrases are saved for; a chat view is told the result.
    // Without one nothing is stored.
    void SetOwner(CWnd* owner) { m_pOwner = owner; }

    CListEditCtrl& List() { return m_list; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void LayoutControls() override;
    void OnOK() override;
    afx_msg void OnAdd();
    afx_msg void OnDelete();
    DECLARE_MESSAGE_MAP()

private:
    std::vector<CString> Rows() const;
    void ShowRows(const std::vector<CString>& phrases);

    CWnd* m_pOwner = nullptr;
    CZWStatic m_note, m_hint;
    CListEditCtrl m_list;
    CZWDlgBtn m_add, m_delete;
};
