// The client's message box: a skinned modal popup with an icon, a text of
// one or more lines and OK (or Yes and No) buttons, sized to its text.
#pragma once

#include "dialog_popup.h"
#include "message_box.h"

constexpr UINT IDD_MSG_BOX = 288;
constexpr int IDC_MSG_TEXT = 1178;

// Flags are the platform's message-box flags: MB_YESNO gives Yes and No;
// MB_ICONHAND (also MB_ICONEXCLAMATION) the second icon of the strip,
// MB_ICONQUESTION or MB_ICONINFORMATION the third, none of them the first.

class CDialogMsgBox : public CDialogPopup {
public:
    static constexpr int kIconColumn = 40, kMinTextHeight = 40;

    static const DialogResource kTemplate;

    explicit CDialogMsgBox(CWnd* parent = nullptr);

    void SetText(const CString& text, UINT flags);
    // 0, 1 or 2: the icon of the strip the flags choose.
    static int IconIndex(UINT flags);
    // The widest non-empty line and the lines' height (each non-empty line
    // its height + 1, at least kMinTextHeight) in the font of the DC.
    static CSize MeasureText(CDC* dc, const CString& text);

    const CString& GetText() const { return m_strText; }
    UINT GetFlags() const { return m_nFlags; }
    CSize GetTextSize() const { return m_textSize; }

protected:
    BOOL OnInitDialog() override;
    void LayoutControls() override;
    void OnPaintBackground(CDC* dc) override;

private:
    CBitmap m_icons;
    CString m_strText;
    UINT m_nFlags = 0;
    CSize m_textSize;
};

// Shows the box modally: 1 for OK, 2 when closed otherwise; with MB_YESNO
// 6 (yes) or 7 (no).
int ShowMessageBox(const CString& text, UINT flags, CWnd* parent);
