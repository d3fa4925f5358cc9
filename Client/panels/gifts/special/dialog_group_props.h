// 烟花 and 天降财神 (CDialogFireWorks): a prop to a class of users of this
// room; 仙女散花 (CDialogSpreading): a prop to a class of users of another
// room, sent by the gift bar once the hall has answered.
#pragma once

#include "dialog_popup.h"
#include "group_prop_rules.h"
#include "zw_dlg_btn.h"
#include "zw_edit.h"
#include "zw_static.h"

class ISpecialGiftRoomWindow;

constexpr UINT IDD_FIRE_WORKS = 347, IDD_SPREADING = 342;
constexpr UINT IDC_CLASS_HOSTS = 1327, IDC_CLASS_MANAGERS = 1328, IDC_CLASS_VIP = 1329, IDC_CLASS_REGISTERED = 1330;
constexpr UINT IDC_FIRE_WORKS_SEND = 1345;
constexpr UINT IDC_SPREADING_SEND = 1325, IDC_SPREADING_ROOM = 1326, IDC_SPREADING_MESSAGE = 1331,
               IDC_SPREADING_LEFT = 1337;

class CDialogFireWorks : public CDialogPopup {
public:
    static const DialogResource kTemplate;
    explicit CDialogFireWorks(CWnd* parent);
    void SetRoomWnd(ISpecialGiftRoomWindow* room) { m_pRoom = room; }
    void SetPropId(LONG id) { m_nPropId = id; }
    void SetPackageMode(int mode) { m_nMode = mode; }
    // Tests give a room of their own.
    void SetRoom(ISpecialGiftRoom* room) { m_pRoomOverride = room; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    afx_msg void OnSend();
    DECLARE_MESSAGE_MAP()

private:
    ISpecialGiftRoomWindow* m_pRoom = nullptr;
    LONG m_nPropId = 0;
    int m_nMode = 0;
    CZWDlgBtn m_send, m_cancel;
    ISpecialGiftRoom* m_pRoomOverride = nullptr;
};

class CDialogSpreading : public CDialogPopup {
public:
    static const DialogResource kTemplate;
    explicit CDialogSpreading(CWnd* parent);
    void SetRoomWnd(ISpecialGiftRoomWindow* room) { m_pRoom = room; }
    void SetPropId(LONG id) { m_result.propId = id; }
    void SetRoomId(LONG id);
    void GetResult(CString& message, LONG& targetRoomId, LONG& propId, LONG& receiverClass) const;
    const SpreadingResult& Result() const { return m_result; }
    void SetRoom(ISpecialGiftRoom* room) { m_pRoomOverride = room; }
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    afx_msg void OnSend();
    DECLARE_MESSAGE_MAP()

private:
    ISpecialGiftRoomWindow* m_pRoom = nullptr;
    LONG m_nRoomId = 0;
    SpreadingResult m_result;
    CZWEdit m_roomEdit, m_message;
    CZWDlgBtn m_send, m_cancel;
    CZWStatic m_left;
    ISpecialGiftRoom* m_pRoomOverride = nullptr;
};

// The four class buttons of a dialog.
void ReadReceiverClasses(CWnd& dialog, bool checked[4]);
