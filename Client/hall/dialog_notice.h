// Asks before a room manager takes a user off the mic, with the choice not
// to be asked again for the rest of the run (the setting is saved at exit).
#pragma once

#include "dialog_popup.h"
#include "notice_texts.h"

constexpr UINT IDD_NOTICE = 326;
constexpr int IDC_NOTICE_CHECK = 1278;

class CDialogNotice : public CDialogPopup {
public:
    static const DialogResource kTemplate;

    explicit CDialogNotice(CWnd* parent = nullptr);

    void SetTexts(const CString& before, const CString& highlighted, const CString& after);
    const NoticeTexts& GetTexts() const { return m_texts; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnPaintBackground(CDC* dc) override;

    NoticeTexts m_texts;
};
