// Sets the password of the current room: typed twice, sent enciphered to the
// room server; the answer comes later to the room window.
#pragma once

#include "dialog_popup.h"
#include "room_password_form.h"
#include "zw_edit.h"
#include "zw_static.h"

#include <memory>

// Where the new password goes: the room's Quillet object, through the room window.
class IRoomPasswordSender {
public:
    virtual LONG SetRoomPassword(const char* data, LONG length, LONG roomId) = 0;

protected:
    ~IRoomPasswordSender() = default;
};

constexpr UINT IDD_SET_PWD = 292;
constexpr int IDC_SET_PWD_PASSWORD = 1143, IDC_SET_PWD_CONFIRM = 1184, IDC_SET_PWD_NOTE = 5058,
              IDC_SET_PWD_LABEL = 5059, IDC_SET_PWD_CONFIRM_LABEL = 5060;

class CDialogSetPwd : public CDialogPopup {
    DECLARE_DYNAMIC(CDialogSetPwd)
public:
    static const DialogResource kTemplate;
    explicit CDialogSetPwd(CWnd* parent = nullptr);

    // The room and its sender; null when the hall connection is gone, and
    // then nothing is sent.
    void SetRoom(LONG roomId, IRoomPasswordSender* sender)
    {
        m_nRoomId = roomId;
        m_pSender = sender;
    }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    afx_msg LRESULT OnEditClicked(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    LONG m_nRoomId = 0;
    IRoomPasswordSender* m_pSender = nullptr;
    std::unique_ptr<RoomPasswordForm> m_form;
    CZWEdit m_password, m_confirm;
    CZWStatic m_note, m_label, m_confirmLabel;
};
