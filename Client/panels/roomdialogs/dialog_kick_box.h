// The box that ends the session: the account was logged in elsewhere, or a
// manager put the user out of the client. Closing it closes the room back
// to the hall, then quits or starts the hall again.
#pragma once

#include "dialog_popup.h"
#include "kick_box_rules.h"
#include "zw_static.h"

constexpr UINT IDD_KICK_BOX = 329;
constexpr int IDC_KICK_TEXT = 1284;

class CDialogKickBox : public CDialogPopup {
    DECLARE_DYNAMIC(CDialogKickBox)
public:
    static const DialogResource kTemplate;
    explicit CDialogKickBox(CWnd* parent = nullptr);

    void SetMessage(const CString& text, UINT iconFlags);
    void SetAction(int action) { m_nAction = action; }

protected:
    BOOL OnInitDialog() override;
    void LayoutControls() override;
    void OnPaintBackground(CDC* dc) override;
    void OnOK() override;
    void OnCancel() override {}
    afx_msg void OnSysCommand(UINT id, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void EndSession(bool byOk);

    CString m_strText;
    UINT m_nIconFlags = 0;
    int m_nAction = kKickBoxQuit;
    CBitmap m_icons;
    TextExtent m_textSize;
};
