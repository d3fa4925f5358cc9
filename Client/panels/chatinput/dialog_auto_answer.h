// The automatic answer to whispers: a text typed or taken from the saved
// replies; OK selects the saved reply it equals, else keeps it as the
// custom answer. An empty text changes nothing.
#pragma once

#include "chat_rich_edit.h"
#include "dialog_popup.h"
#include "zw_dlg_btn.h"

constexpr UINT IDD_AUTO_ANSWER = 327;
constexpr UINT IDC_AUTO_ANSWER_SAVED = 1142, IDC_AUTO_ANSWER_EDIT = 10000;

class CDialogAutoAnswer : public CDialogPopup {
public:
    static const DialogResource kTemplate;
    static constexpr int kMaxLength = 150;
    explicit CDialogAutoAnswer(CWnd* parent = nullptr);

    // The text the edit opens with.
    void SetText(const CString& text) { m_strText = text; }
    CChatRichEdit& Edit() { return m_edit; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void LayoutControls() override;
    void OnPaintBackground(CDC* dc) override;
    void OnOK() override;
    afx_msg void OnSavedReplies();
    DECLARE_MESSAGE_MAP()

private:
    CString m_strText;
    CChatRichEdit m_edit;
    CZWDlgBtn m_saved;
};

// The answer dialog as the send-mode menus open it: preset with the current
// answer. Returns the dialog's end code.
INT_PTR RunAutoAnswerDialog(CWnd* parent);
