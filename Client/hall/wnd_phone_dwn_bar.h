// The strip under the hall's left pane that offers the community's mobile
// clients: one button for all platforms, two small ones for iOS and Android,
// each opening its download page in the browser.
#pragma once

#include "zw_dlg_btn.h"

#include "cstatic.h"

constexpr UINT IDC_PHONE_IOS = 16388, IDC_PHONE_ANDROID = 16389, IDC_PHONE_ALL = 16390;

class CWndPhoneDwnBar : public CStatic {
    DECLARE_DYNAMIC(CWndPhoneDwnBar)
public:
    CWndPhoneDwnBar() = default;
    ~CWndPhoneDwnBar() override;

    BOOL Create(CWnd* parent, UINT id);
    virtual void LoadSkin();

    CZWDlgBtn m_ios, m_android, m_all;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnIos();
    afx_msg void OnAndroid();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void LoadPictures();
    void Layout();

    HBITMAP m_hBack = nullptr;
    HBITMAP m_pictures[3] = {};
};
