// The small skinned balloon above the tray area: a title, a body line, a
// close button and at most one command button. It closes itself after five
// seconds, or three after the pointer left it; while the pointer is over it
// it stays. A tip with a command points its tail down at the tray icon
// (bottom right); a plain tip has its tail at the top left.
#pragma once

#include "hover_track_button.h"
#include "skin_button_ex.h"
#include "tran_button.h"

constexpr UINT IDC_TRAY_TIP_CLOSE = 65534, IDC_TRAY_TIP_COMMAND = 65533;
// The main window's command for the settings dialog, with both parameters 1.
constexpr UINT WM_SHOW_SETTINGS = WM_USER + 512;

class CTrayTipWnd : public CHoverTrackWnd {
public:
    static constexpr UINT_PTR kHideTimer = 8;
    static constexpr UINT kShowMs = 5000, kAfterLeaveMs = 3000;
    static constexpr int kHeight = 85, kStrip = 15, kMaxWidth = 350;

    CTrayTipWnd();
    ~CTrayTipWnd() override;

    // A hidden topmost tool window of 200 x 40.
    BOOL Create();
    // command: 32827 (check update) or 32829 (settings) shows the command
    // button, any other value none. Returns 0 when tips are switched off.
    int ShowTip(const CString& text, UINT command);
    int ShowPlainTip(const CString& text, int x, int y);
    int ShowAtTray(const CString& text);
    int ShowAt(const CString& text, int x, int y);
    void HideTip();
    void ApplyThemeColor();

    // The window rectangle of a tip whose body text is textWidth wide, over
    // the tray of the work area; iconPos, when known, moves it so that its
    // right edge is 10 pixels right of the icon.
    static CRect TrayRect(const RECT& workArea, int textWidth, const POINT* iconPos);
    // The body text cut with "..." until it fits the widest tip.
    static CString FitBody(CDC* dc, const CString& text);

    UINT GetCommand() const { return m_nCommand; }
    UINT_PTR GetHideTimer() const { return m_nHideTimer; }
    const CString& GetTitle() const { return m_strTitle; }
    const CString& GetBody() const { return m_strBody; }
    CSkinButtonEx& CloseButton() { return m_close; }
    CTranButton& CommandButton() { return m_command; }

    void OnPointerArrived(UINT flags, CPoint point) override;
    void OnPointerLeft() override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnClose();
    afx_msg void OnCommandButton();
    afx_msg void OnCloseButton();
    DECLARE_MESSAGE_MAP()

private:
    int ShowInRect(CRect rect);
    void Prepare(const CString& text);
    // Cuts the body to fit and answers its width.
    int FitAndMeasureBody();
    void UpdateShape();
    void StopHideTimer();

    CRgn m_body, m_tail;
    HICON m_hInfoIcon = nullptr;
    CSkinButtonEx m_close;
    CTranButton m_command;
    UINT m_nCommand = 0;
    CString m_strTitle, m_strBody;
    UINT_PTR m_nHideTimer = 0;
};
