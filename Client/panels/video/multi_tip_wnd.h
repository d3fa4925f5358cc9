// The hover tip of a watched private mic (window class "multi_tip"): a
// small popup with a close button ("关闭") near the top-right corner of the
// registered window the mouse rests on. Its owner relays every message; the
// states and timers are CMultiTipMachine's. The button runs the owner's
// close command.
#pragma once

#include "cwnd.h"
#include "multi_tip_machine.h"
#include "skin_button_ex.h"

#include <functional>
#include <map>
#include <set>

constexpr UINT IDC_MULTI_TIP_CLOSE = 2120;

class CMultiTipWnd : public CWnd, private IModelTimers, private ITipView {
public:
    static constexpr UINT_PTR kShowTimer = kTipShowTimer, kHideCheckTimer = kTipHideCheckTimer,
                              kOverTipTimer = kTipOverTipTimer;

    CMultiTipWnd();
    // The owner: the window whose close command (IDC_AVBAR_CLOSE) the button sends.
    BOOL Create(CWnd* owner);
    // The tip draws no text: a text (or -1 for one asked of the owner) is only kept.
    void AddTool(CWnd* window, const CString& text);
    void AddTool(CWnd* window, int askOwner);
    void RelayEvent(MSG* msg);
    // 1 reshow (kept only), 2 hide-check interval, 3 initial delay.
    void SetDelayTime(int kind, UINT ms);
    void SetMargin(const RECT& margin) { m_margin = margin; }
    void SetItemSize(int width, int height) { m_machine.metrics.item = {width, height}; }
    void SetTipBkColor(COLORREF color);
    CWnd* CurrentTool() const { return CWnd::FromHandle(m_machine.CurrentTool()); }
    CSkinButtonEx& CloseButton() { return m_close; }
    // Where the cursor is, in screen coordinates (tests give their own).
    void SetCursorSource(std::function<POINT()> cursor) { m_cursor = std::move(cursor); }
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnDestroy();
    afx_msg void OnCloseClicked();
    DECLARE_MESSAGE_MAP()

private:
    void Start(UINT id, UINT ms) override;
    void Stop(UINT id) override;
    bool Running(UINT id) const override { return m_running.count(id) != 0; }
    void ShowTip(const RECT& screenRect) override;
    void HideTip() override;
    bool TipVisible() const override;
    POINT Cursor() const;

    CWnd* m_pOwner = nullptr;
    std::map<HWND, CString> m_tools;
    std::set<UINT> m_running;
    CMultiTipMachine m_machine{*this, *this};
    CRect m_margin{5, 5, 5, 5};
    COLORREF m_crBk = 0xFCE9DA;
    CSkinButtonEx m_close;
    std::function<POINT()> m_cursor;
};
