// The room chat settings ("房间聊天设置"): who may speak and how often,
// automatic going on mic, mystery users and consent to go on mic. Each
// change goes to the room server when OK is pressed.
#pragma once

#include "dialog_popup.h"
#include "room_chat_settings.h"
#include "skin_combo_box.h"

constexpr UINT IDD_SETTING_ROOM_TIME = 299;
constexpr int IDC_ROOM_INTERVAL = 1238, IDC_ROOM_VIP_ONLY = 1239, IDC_ROOM_AUTO_MIC = 1243,
              IDC_ROOM_GUESTS_SILENT = 1270, IDC_ROOM_MYSTERY = 1204, IDC_ROOM_CONSENT = 1205;

class CDialogSettingRoomTimeGrap : public CDialogPopup {
    DECLARE_DYNAMIC(CDialogSettingRoomTimeGrap)
public:
    static const DialogResource kTemplate;
    // The room window: the dialog's parent and the keeper of the settings.
    CDialogSettingRoomTimeGrap(CWnd* roomWindow, IRoomSettingsHost& host);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    afx_msg void OnVipOnly();
    afx_msg void OnAutoMic();
    afx_msg void OnGuestsSilent();
    afx_msg void OnMystery();
    afx_msg void OnConsent();
    DECLARE_MESSAGE_MAP()

private:
    bool Checked(int id) const { return IsDlgButtonChecked(id) == BST_CHECKED; }
    void ShowIntervalState();

    IRoomSettingsHost& m_host;
    RoomChatSettingsForm m_form;
    CSkinComboBox m_interval;
};
