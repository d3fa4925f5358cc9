// A small modal box that asks the user to wait: for a room entry, for the
// converter program, or for an account login a web page asked for. A
// one-second timer checks whether the awaited thing has happened.
#pragma once

#include "cdialog.h"
#include "skin_button_ex.h"

constexpr UINT IDD_WAITTING = 257;
constexpr int IDC_WAITTING_CLOSE = 2012;
constexpr const char16_t* kConverterWindowClass = u"CZWConvertorClass";

// What the box asks of the room window being entered.
class IWaitedRoom {
public:
    virtual ~IWaitedRoom() = default;
    // Non-zero once the room is entered; the last entry result in *result.
    virtual int GetEnterResult(int* result) = 0;
    // The box's close button gives the entry up.
    virtual void GiveUpEntry() = 0;
};

// Entry results that end the wait besides a successful entry.
bool IsFinalEnterResult(int result);

class CDialogWaitting : public CDialog {
    DECLARE_DYNAMIC(CDialogWaitting)
public:
    static const DialogResource kTemplate;
    static constexpr UINT_PTR kTimer = 1000;
    static constexpr UINT kTimerMs = 1000;
    static constexpr int kGiveUpTicks = 60;
    enum Mode { kRoomEntry = 0, kWebLogin = 2 };

    CDialogWaitting(CWnd* parent, int mode);
    ~CDialogWaitting() override;

    void SetRoom(IWaitedRoom* room) { m_pRoom = room; }
    // Web login: keeps both and asks the main window to log in with them.
    void SetAccount(const CString& name, const CString& password);
    int GetMode() const { return m_nMode; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnCloseButton();
    afx_msg LRESULT OnLoginFinished(WPARAM, LPARAM result);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT ctlColor);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    bool IsDone();
    void SaveAccount();

    int m_nMode;
    IWaitedRoom* m_pRoom = nullptr;
    CString m_strName, m_strPassword;
    int m_bResultArrived = 0;
    int m_bHandedOver = 0;
    int m_nTicks = 0;
    CSkinButtonEx m_closeButton;
    HBITMAP m_hBackground = nullptr;
    CBrush m_staticBrush;
    COLORREF m_crBrush = CLR_INVALID;
};
