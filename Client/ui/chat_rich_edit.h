// The text entry of the chat inputs, horn dialogs and notice editors: Enter
// reported to the parent, Ctrl+Enter a line break within limits, its own
// Chinese right-click menu, tagged ranges (coloured, underlined runs kept in
// step with edits that report clicks as links) and animated faces.
#pragma once

#include "image_data_object.h"
#include "richedit.h"

#include <list>
#include <memory>

constexpr UINT WM_USER_CONTEXT_MENU = WM_USER + 2003; // sent: lParam the range's text
constexpr UINT WM_USER_MENU_CLOSED = WM_USER + 2004;  // sent: Alt+Enter
constexpr UINT WM_CHAT_INPUT_TEXT = WM_USER + 2005;   // sent: the text reached the limit

struct TaggedRange {
    COLORREF colour;
    int lineHeight; // pixels
    int start;
    int end; // exclusive
    int itemValue;
    int groupId; // ranges with the same id above 0 belong together
    int extra;   // its address goes with the click
};

// Makes sure the rich edit's classes are there.
BOOL LoadRichEditLibrary();

class CChatRichEdit : public CRichEditCtrl {
public:
    CChatRichEdit();
    ~CChatRichEdit() override;

    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) override;
    virtual void SetAutoUrlDetect(BOOL on);
    // A picked face's code (":" and its id) at the end, in red, the edit
    // focused and writing in black again.
    void AppendFaceCode(const char16_t* faceId);
    virtual void EnableContextMenu(int on) { m_nContextMenu = on; }
    virtual int IsCtrlDown() { return m_nCtrlDown; }
    virtual void SetMaxLines(int lines) { m_nMaxLines = lines; }
    virtual void ClearTaggedRanges();
    virtual void ShiftTaggedRanges(int position, int count);
    virtual void AddTaggedRange(int start, int length, COLORREF colour, int itemValue, int groupId, int extra);
    virtual int ReplaceSelection(LPCWSTR text, BOOL canUndo);
    virtual int PixelsToTwips(int pixels);
    virtual int TwipsToPixels(int twips);
    virtual int GetLineHeight(int line);
    virtual void SetHideCaretOnClick(int on) { m_nHideCaretOnClick = on; }
    virtual void SetClearMenuItem(int on) { m_nClearItem = on; }
    virtual void SetRangeMenuMode(int on) { m_nRangeMenu = on; }
    virtual void RemoveTaggedRange(int start, int end);
    virtual void NotifyRangeClick(const TaggedRange& range);

    const std::list<std::unique_ptr<TaggedRange>>& GetTaggedRanges() const { return m_ranges; }
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    afx_msg void OnKeyUp(UINT ch, UINT repeat, UINT flags);
    afx_msg void OnKillFocus(CWnd* next);
    afx_msg void OnContextMenu(CWnd* window, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    const TaggedRange* HitTest(CPoint point);
    void SendReturn();
    void PlainLook(int start, int end);

    int m_nContextMenu = 1;
    int m_nRangeMenu = 0;
    int m_nCtrlDown = 0;
    int m_nAltDown = 0;
    int m_nMaxLines = -1;
    std::list<std::unique_ptr<TaggedRange>> m_ranges;
    HCURSOR m_hHandCursor = nullptr;
    HCURSOR m_hPrevCursor = nullptr;
    int m_nHandShown = 0;
    int m_nHideCaretOnClick = 0;
    int m_nClearItem = 0;
    bool m_returnReported = false; // the pre-translate walk has reported this Enter
};
