// The quick-gift popup of a host video bar: eight fixed gifts, cheapest
// first, each a picture with a radio, a count box and "发送", which sends the
// checked gift to the user on the bar's seat. It hides when sent, closed, or
// half a second after the pointer left it.
#pragma once

#include "cbutton.h"
#include "ctooltipctrl.h"
#include "gift_room.h"
#include "skin_button_ex.h"
#include "skin_combo_box.h"
#include "skin_picture.h"
#include "zw_dlg_btn.h"
#include "zw_static.h"

#include <memory>
#include <vector>

// A gift's picture that tells its parent when clicked (WM_COMMAND, its id).
class CQuickGiftPicture : public CWnd {
public:
    BOOL Create(CWnd* parent, UINT id, const CString& picturePath);

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    CSkinPicture m_picture;
};

class CQuickGiftWnd : public CWnd {
public:
    static constexpr UINT kFirstRadio = 2000, kClose = 2012, kCountBox = 2013, kGiveLabel = 2014, kSend = 2015,
                          kFirstPicture = 2016;
    static constexpr UINT_PTR kHideTimer = 2;

    ~CQuickGiftWnd() override;
    // anchor: the host video bar; seat: its public seat (1 to 3).
    BOOL Create(CWnd* anchor, IGiftRoom* room, int seat);
    void SetMargin(const RECT& margin) { m_margin = margin; }
    void SetSize(int width, int height)
    {
        m_nWidth = width;
        m_nHeight = height;
    }
    // Shows the popup at a screen point, kept on the screen.
    void ShowAt(int x, int y, int value = 0);
    // With `checkCursor`, a popup under the pointer stays.
    void Hide(bool checkCursor);
    void Send();

    const std::vector<PropInfo>& Gifts() const { return m_gifts; }
    CQuickGiftPicture* Picture(size_t index) const { return index < m_pictures.size() ? m_pictures[index].get() : nullptr; }
    int Seat() const { return m_nSeat; }
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnPaint();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT ctlColor);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void Layout();
    void CheckRadio(size_t index);

    CWnd* m_pAnchor = nullptr;
    IGiftRoom* m_pRoom = nullptr;
    int m_nSeat = 1;
    int m_nWidth = 235, m_nHeight = 180;
    RECT m_margin = {};
    bool m_bFill = true;
    bool m_bTracking = false;
    CSkinButtonEx m_close;
    std::vector<std::unique_ptr<CButton>> m_radios;
    std::vector<std::unique_ptr<CQuickGiftPicture>> m_pictures;
    CSkinComboBox m_countBox;
    CZWStatic m_giveLabel;
    CZWDlgBtn m_send;
    std::vector<PropInfo> m_gifts; // in price order
    CToolTipCtrl m_tooltip;
};

// The host video bar's gift command: a guest is told to register; anyone
// else gets the bar's popup (made on first use) at the pointer.
void OpenQuickGift(std::unique_ptr<CQuickGiftWnd>& popup, CWnd* hostBar, IGiftRoom& room, int seat);
