// The horn strip of the big-screen and game-screen rooms: the same records
// and lines on a lilac page, a 25-pixel header with a picture button on the
// right instead of the send link, a hidden clock whose time it hands to the
// room window, and purple links.
#pragma once

#include "wnd_horn_msg_bar.h"

class CWndNewHornMsgBar : public CWndHornMsgBar {
    DECLARE_DYNAMIC(CWndNewHornMsgBar)
public:
    CWndNewHornMsgBar();
    ~CWndNewHornMsgBar() override;

    void SetBackground(HBITMAP bitmap, int columns, int alignToParent) override;
    void ReloadSkin() override;
    void Paint(CDC* dc) override;

    CZWDflBtn& SendButton() { return m_sendButton; }

protected:
    afx_msg LRESULT OnLinkClicked(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSendButton();
    DECLARE_MESSAGE_MAP()

    void CreateHeader() override;
    void LayoutChildren(const CRect& inner) override;
    void ShowClockText(const CString& text) override;
    void OpenHornDialog() override;

private:
    CZWDflBtn m_sendButton;
    HBITMAP m_hSendPicture = nullptr;
};
