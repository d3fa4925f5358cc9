// The emoticon picker: a popup above the emoticon button of a chat tool bar,
// horn dialog or notice editor. It shows one category of the face catalogue
// as a grid with the category buttons on top, previews the hovered face
// animated with its tip, refuses categories the viewer's rank may not use
// (a line in the room's chat) and hands a picked face to its notify window
// as WM_FACE_PICKED. Its opener owns and deletes the object; the window goes
// by itself after a pick or when the focus leaves with the pointer outside.
#pragma once

#include "chat_rich_edit.h"
#include "ctooltipctrl.h"
#include "face_picker_layout.h"
#include "skin_picture.h"
#include "zw_dfl_btn.h"
#include "zw_static.h"

#include <map>
#include <memory>
#include <vector>

class CFacePickerWnd : public CWnd {
public:
    static constexpr UINT kPreviewFrameId = 1000, kPreviewId = 1001;
    // Who opened it: where a refusal goes.
    enum Mode { kChatToolBar = 1, kNoticeEditor = 2, kHornDialog = 3 };

    CFacePickerWnd();
    ~CFacePickerWnd() override;

    BOOL Create(DWORD style, const RECT& rect, CWnd* notify);
    // Shows the current category and sits just above the anchor (screen).
    BOOL Place(int anchorLeft, int anchorTop);
    void SetMode(int mode) { m_nMode = mode; }
    void SetPickParam(int value) { m_nPickParam = value; }
    // The room window of a horn dialog or notice editor (modes 2 and 3).
    void SetRoomWindow(CWnd* room) { m_pRoomWnd = room; }
    void LoadCategories();
    void SelectCategory(int index);

    int GetCurrentCategory() const { return m_nCategory; }
    int GetHoveredIndex() const { return m_nHovered; }
    const CFacePickerLayout& Layout() const { return m_layout; }
    CToolTipCtrl& ToolTip() { return m_tooltip; }

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnKillFocus(CWnd* next);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    using Pictures = std::vector<std::unique_ptr<CSkinPicture>>; // null: did not load
    void LoadPictures(int category);
    void DrawGrid(CDC& dc);
    void Hover(int index);
    void HidePreview();
    bool CursorInside() const;
    bool CursorOverChild() const;
    CWnd* RefusalTarget() const;

    CChatRichEdit m_preview;
    CZWStatic m_previewFrame;
    CToolTipCtrl m_tooltip;
    CFacePickerLayout m_layout;
    int m_nHovered = -1;
    CWnd* m_pNotifyWnd = nullptr;
    CWnd* m_pRoomWnd = nullptr;
    int m_nCategory = 0;
    int m_bTracking = 0;
    std::map<int, Pictures> m_pictures;
    std::vector<std::unique_ptr<CZWDflBtn>> m_buttons;
    int m_nMode = kChatToolBar;
    int m_nPickParam = 0;
};

// The picker of a tool bar's emoticon button: opened above the button
// (screen rectangle) for the window that inserts the picked code, focused.
// Null when the window cannot be made.
std::unique_ptr<CFacePickerWnd> OpenFacePicker(CWnd* notify, const RECT& buttonScreenRect,
                                               int mode = CFacePickerWnd::kChatToolBar, int pickParam = 0);
