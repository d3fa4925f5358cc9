// The room window: one room of the community, entered through its room
// connection. So far it shows the room's name and id and leaves the room by
// its close box; the room's panes join it later.
#pragma once

#include "dialog_base.h"
#include "room_connection.h"
#include "room_window_link.h"
#include "zw_static.h"

#include <functional>

constexpr UINT IDD_PLAYER = 274;
constexpr int IDC_PLAYER_ROOM_TEXT = 1274;
constexpr int kDefaultRoomPort = 1600;

class CPlayerDlg : public CDialogBase {
    DECLARE_DYNAMIC(CPlayerDlg)
public:
    static const DialogResource kTemplate;
    static constexpr UINT_PTR kCloseTimer = 1002;
    static constexpr UINT kCloseTimerMs = 100;

    // How a yes/no question is asked (the skinned message box of the main
    // program); none: the answer is no.
    using Question = std::function<bool(CWnd* parent, const CString& text)>;
    static void SetQuestion(Question ask);

    CPlayerDlg();
    ~CPlayerDlg() override;

    // The desktop is its parent: a room window floats on its own.
    BOOL CreateRoomWindow();

    // 0 failed, 1 started (the result follows), 2 already in that room. A
    // room of the hall list is dialled at the list's address and port.
    int ConnectRoom(LONG reserved, DWORD roomId, DWORD address, LONG port, LONG partner, const CString& password,
                    LONG invisible);
    // The in-room flag; the last enter result in *result (0: none yet or entered).
    int GetEnterResult(int* result);
    // The waiting box was closed: the entry is given up.
    void GiveUpEntry();
    // tf non-zero asks the ticket question; 0 when it is refused.
    int ConfirmTicket(LONG programId, LONG type, LONG tf, const char16_t* text, LONG reserved);
    // Leaves the room; 100 ms later the main window deletes this window.
    void CloseRoom();
    int HasServerAddress() const { return m_connection.GetServerAddress() != 0; }
    void Reconnect();
    void ResetRoom(int flag);
    void ResetPanelHeight(int created) {}
    LONG GetRoomKind() const { return m_nRoomKind; }
    void SetRoomKind(LONG kind) { m_nRoomKind = kind; }
    void SetPartnerId(LONG partner) { m_nPartnerId = partner; }
    void SetEmbedded(CWnd* parent, int embedded) { m_bEmbedded = embedded; }
    void KillCloseTimer();
    void OnAccountLoggedIn() {}
    void SetHeaderNetState(LONG roundTrip, int networkArea);
    void SetRoomTitle(const CString& name, LONG roomId);
    void RefreshBalance() {}

    CRoomConnection& GetConnection() { return m_connection; }
    LONG GetProgramId() const { return m_nProgramId; }
    const CString& GetRoomName() const { return m_strRoomName; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override {}
    void OnCancel() override {}
    void OnFrameResized() override;
    void OnPaintBackground(CDC* dc) override;
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnSysCommand(UINT id, LPARAM lParam);
    afx_msg LRESULT OnEnterResultMsg(WPARAM code, LPARAM roomId);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    // Derived windows act on the result after the base.
    virtual void OnEnterRoomResult(LONG code, LONG roomId);

private:
    static constexpr int kHeaderHeight = 40;
    void ShowRoomText();
    CRect BodyRect();

    CRoomWindowLink m_link{[this] { return m_strRoomName; }};
    CRoomConnection m_connection;
    CZWStatic m_roomText;
    CString m_strRoomName;
    LONG m_nRoomKind = 0;
    LONG m_nPartnerId = 0;
    int m_bEmbedded = 0;
    LONG m_nLastEnterResult = 0;
    int m_bFoundInList = 0;
    LONG m_nProgramId = 0;
    LONG m_nRoundTrip = 0;
    int m_nNetworkArea = 0;
    int m_bCloseTimer = 0;
    LONG m_nEnteringRoom = 0;
};
