// Asks before gifts of a high total value are sent; the threshold and the
// choice to be asked at all are edited in place and saved when changed.
#pragma once

#include "dialog_popup.h"
#include "notice_texts.h"
#include "zw_dlg_btn.h"

constexpr UINT IDD_NOTICE_MONEY = 325;
constexpr int IDC_MONEY_CHECK = 1278, IDC_MONEY_AMOUNT = 1143;

class CDialogNoticeMoney : public CDialogPopup {
public:
    explicit CDialogNoticeMoney(CWnd* parent = nullptr);

    void SetTexts(const CString& before, const CString& highlighted, const CString& after);
    const NoticeTexts& GetTexts() const { return m_texts; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnPaintBackground(CDC* dc) override;
    afx_msg void OnCheck();
    DECLARE_MESSAGE_MAP()

    CZWDlgBtn m_ok, m_cancel;
    NoticeTexts m_texts;
};
