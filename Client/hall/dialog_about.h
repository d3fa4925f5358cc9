// The about box: a banner picture, the product name with the version, the
// copyright text and the home-page link.
#pragma once

#include "dialog_popup.h"
#include "state_bar.h"

constexpr UINT IDD_ABOUT = 114;
constexpr int IDC_ABOUT_PICTURE = 1008, IDC_ABOUT_NAME = 1009, IDC_ABOUT_COPYRIGHT = 1010, IDC_ABOUT_LINK = 1011,
              IDC_ABOUT_NOTE = 5002;

// Whether the note below the copyright shows: only when the copyright names
// neither the product's own word nor the text table's.
bool AboutNoteShown(const CString& copyright, const CString& tableWord);

class CDialogAbout : public CDialogPopup {
    DECLARE_DYNAMIC(CDialogAbout)
public:
    static const DialogResource kTemplate;
    explicit CDialogAbout(CWnd* parent = nullptr);
    ~CDialogAbout() override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnPaintBackground(CDC* dc) override;
    void LayoutControls() override;
    afx_msg LRESULT OnLinkClicked(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    HBITMAP m_hBanner = nullptr;
    CStateBar m_link;
};
