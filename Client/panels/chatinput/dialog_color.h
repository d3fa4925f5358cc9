// The theme colour of the whole client: a hue picked on the rainbow strip
// and a vividness on the slider, applied to the skin as they change; the
// default button goes back to the untinted skin. The opener stores the
// colour the dialog leaves.
#pragma once

#include "color_static.h"
#include "csliderctrl.h"
#include "dialog_popup.h"
#include "zw_dlg_btn.h"
#include "zw_static.h"

constexpr UINT IDD_COLOR = 282;
constexpr UINT IDC_COLOR_HUE = 1171, IDC_COLOR_LABEL = 1117, IDC_COLOR_SLIDER = 1167, IDC_COLOR_VALUE = 1172,
               IDC_COLOR_DEFAULT = 1173;
// Posted by the dialog to itself once it shows: the tip over the strip.
constexpr UINT WM_SHOW_COLOR_TIP = WM_USER + 305;

// The main window as the colour dialog sees it: the client's windows take
// the new theme.
class ISkinReloadHost {
public:
    virtual void ReloadSkin() = 0;

protected:
    ~ISkinReloadHost() = default;
};

class CDialogColor : public CDialogPopup {
public:
    static const DialogResource kTemplate;
    static constexpr int kLightness = 135;
    explicit CDialogColor(CWnd* parent = nullptr);
    ~CDialogColor() override;

    COLORREF GetColor() const { return m_crColor; }
    CSliderCtrl& Slider() { return m_slider; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void LayoutControls() override;
    void DrawCaptionText(CDC* dc, int x, int y) override;
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg LRESULT OnHuePicked(WPARAM, LPARAM hue);
    afx_msg LRESULT OnShowColorTip(WPARAM, LPARAM);
    afx_msg void OnDefaultColor();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    // The theme from the strip's hue and the slider; false without a main window.
    bool Apply();
    void AfterThemeChange();
    void RepaintSlider();
    void ShowValue(int value);

    COLORREF m_crColor = 0;
    HBITMAP m_hCaptionPicture = nullptr;
    CColorStatic m_hue;
    CZWStatic m_label, m_value;
    CSliderCtrl m_slider;
    CZWDlgBtn m_default;
};
