// The settings program's dialog frame: a borderless window with a rounded
// region, a frame painted from six pictures of the skin folder (0xFF00FF
// transparent), its caption text, close and minimise buttons from picture
// strips, and dragging by any point of its client area.
#pragma once

#include "cdialog.h"
#include "hover_button.h"

constexpr UINT IDC_FRAME_CLOSE = 50004;
constexpr UINT IDC_FRAME_MINIMIZE = 50005;

class CSkinDialog : public CDialog {
    DECLARE_DYNAMIC(CSkinDialog)
public:
    CSkinDialog(UINT dialogId, CWnd* parent = nullptr);
    CSkinDialog(const DialogResource& resource, CWnd* parent = nullptr);
    ~CSkinDialog() override;

    // Before the window is made. skinFolder ends in a separator; a private
    // corner name replaces the top-left picture (NewSkinRes\PriSkin\<name>).
    void SetFrameInfo(LPCWSTR caption, LPCWSTR programFolder, LPCWSTR skinFolder, BOOL selfDelete, BOOL fullHeightSides,
                      LPCWSTR privateCorner);
    void SetFrameOptions(BOOL showClose, BOOL showMinimize);

    BOOL OnInitDialog() override;
    void OnFrameClose();
    void OnFrameMinimize();

    // Copies (stretches when the sizes differ) the source part onto the
    // target, leaving the target as it was where the source has the key.
    static void DrawTransparent(CDC* target, int x, int y, int w, int h, CDC* source, int sx, int sy, int sw, int sh,
                                COLORREF key);

    CHoverButton m_closeButton;
    CHoverButton m_minimizeButton;
    CString m_programFolder, m_skinFolder, m_caption;
    COLORREF m_captionColour = RGB(53, 67, 77);
    BOOL m_selfDelete = FALSE, m_hideOnClose = FALSE, m_fullHeightSides = FALSE, m_showClose = FALSE,
         m_showMinimize = FALSE;
    CBitmap m_topLeft, m_topRight, m_bottomLeft, m_bottomRight, m_left, m_right;
    CString m_privateCorner;

protected:
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnCloseCommand();
    afx_msg void OnMinimizeCommand();
    afx_msg void OnDestroy();
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

    void LoadFrameBitmaps();
    void PaintFrame(CDC* dc);
};
