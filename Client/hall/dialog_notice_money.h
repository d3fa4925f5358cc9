// Asks before gifts of a high total value are sent; the threshold and the
// choice to be asked at all are edited in place and saved when changed.
#pragma once

#include "dialog_popup.h"
#include "notice_texts.h"

constexpr UINT IDD_NOTICE_MONEY = 325;
constexpr int IDC_MONEY_CHECK = 1278, IDC_MONEY_AMOUNT = 1143;

class CDialogNoticeMoney : public CDialogPopup {
public:
    static const DialogResource kTemplate;

    explicit CDialogNoticeMoney(CWnd* parent = nullptr);

    void SetTexts(const CString& before, const CString& highlighted, const CString& after);
    const NoticeTexts& GetTexts() const { return m_texts; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnPaintBackground(CDC* dc) override;
    afx_msg void OnCheck();
    DECLARE_MESSAGE_MAP()

    NoticeTexts m_texts;
};
