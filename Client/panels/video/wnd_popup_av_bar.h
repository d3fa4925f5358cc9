// The floating window (230 x 201) of one watched private mic (kind 0) or
// fans mic (kind 1). Unlike a host bar it has an engine of its own, made
// from the room window's engine module and logged in to a channel of the
// seat, so every watched seat is a stream of its own.
#pragma once

#include "multi_tip_wnd.h"
#include "wnd_host_av_bar.h"

class CWndPopupAVBar : public CWndHostAVBar {
    DECLARE_DYNAMIC(CWndPopupAVBar)
public:
    static constexpr int kWidth = 230, kHeight = 201;
    explicit CWndPopupAVBar(int kind);
    ~CWndPopupAVBar() override;

    // The owner (SetOwnerWnd) comes first: its module gives the engine.
    BOOL Create(CWnd* parent, int seat);
    void ConnectPrivate(LONG roomId, DWORD address, LONG port, int seat);
    void SetAudioParams(BYTE kind, LONG rate, BYTE channels, LONG bits, LONG bitrate);
    void SetServer(const CString& address, LONG port);
    void ApplyThemeColor();
    // The tip window's "关闭".
    void OnCloseButton();
    int IsConnected() const { return m_bConnected; }
    ISorvaneChat* GetOwnEngine() const { return m_pEngine; }
    // The channel of a private seat.
    static LONG PrivateChannel(LONG roomId, int seat) { return roomId + (seat + 20) * 100000; }

    int OnCreate(LPCREATESTRUCT cs) override;
    void GetVideoRect(RECT* out) override;
    void RecalcLayout() override;
    void OnCloseCommand() override { OnCloseButton(); }
    BOOL CanForceOffMic(DWORD userId) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    CMultiTipWnd& TipWindow() { return m_tip; }

protected:
    CString FitName(const CString& name) override;
    AVBarMenu BuildMenu() override;
    bool MayChatPrivately(DWORD viewerRole) const override;
    void OnVideoWindowTaken(CWnd* video) override;
    afx_msg void OnDestroy();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg LRESULT OnNameDrag(WPARAM, LPARAM);
    afx_msg LRESULT OnVideoDrag(WPARAM user, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    void Close();
    void StartDrag();

    int m_nKind;
    int m_bConnected = 0;
    CMultiTipWnd m_tip;
};
