// The settings dialog: the page list on the left, the page on the right,
// OK applying every page and Cancel leaving them. Opened with the list
// position of the page to show first.
#pragma once

#include "dialog_popup.h"
#include "dialog_setting_pages.h"
#include "skin_list_box.h"

constexpr UINT IDD_SETTINGS = 106;
constexpr int IDC_SETTINGS_LIST = 1018, IDC_SETTINGS_PAGE_AREA = 1019;

class CDialogSettings : public CDialogPopup {
    DECLARE_DYNAMIC(CDialogSettings)
public:
    static const DialogResource kTemplate;
    static constexpr int kMaxPages = 6;
    CDialogSettings(int startPage, CWnd* parent = nullptr);
    ~CDialogSettings() override;

    int GetCurrentPage() const { return m_nCurrentPage; }
    CSettingsPage* GetPage(int position) const
    {
        return position >= 0 && position < kMaxPages ? m_pages[position] : nullptr;
    }
    int GetPageCount() const { return m_nPageCount; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnOK() override;
    void OnPaintBackground(CDC* dc) override;
    void DrawCaptionText(CDC* dc, int x, int y) override;
    afx_msg void OnSelectPage();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void ShowPage(int position, bool force);
    CRect CaptionBarRect() const;

    CString m_captions[kMaxPages];
    CSettingsPage* m_pages[kMaxPages] = {};
    CSettingsPage* m_pCurrent = nullptr;
    CSkinListBox m_list;
    CDialogSettingNormal m_normal;
    CDialogSettingLogin m_login;
    CDialogSettingRoom m_room;
    CDialogSettingSpeed m_speed;
    CDialogSettingVideo m_video;
    CDialogSettingUser m_user;
    HBITMAP m_hLogo = nullptr;
    int m_nCurrentPage;
    int m_nPageCount = 0;
    CRect m_pageArea;
};
