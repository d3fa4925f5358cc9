// 世界道具 (CDialogSendAcrossStage: 导弹 or 丘比特 with a blessing) and 支票
// (CDialogSendCheck: a cheque of 500,000 coins and more): to a user named by
// the id typed in, in this room or found by the room server. The opener
// keeps each in its global slot while it runs, so that the room window's
// lookup answer reaches it.
#pragma once

#include "dialog_popup.h"
#include "open_gift_dialogs.h"
#include "user_id_gift_rules.h"
#include "zw_dlg_btn.h"
#include "zw_edit.h"
#include "zw_static.h"

#include <memory>

class ISpecialGiftRoomWindow;

constexpr UINT IDD_SEND_ACROSS_STAGE = 344, IDD_SEND_CHECK = 341;
constexpr UINT IDC_ACROSS_ID = 1322, IDC_ACROSS_BLESSING = 1323, IDC_ACROSS_SEND = 1324, IDC_ACROSS_MISSILE = 1333,
               IDC_ACROSS_CUPID = 1334, IDC_ACROSS_MISSILE_PICTURE = 1335, IDC_ACROSS_CUPID_PICTURE = 1336,
               IDC_ACROSS_LEFT = 1337;
constexpr UINT IDC_CHECK_AMOUNT = 1318, IDC_CHECK_ID = 1319, IDC_CHECK_CONFIRM = 1185, IDC_CHECK_SEND = 1320,
               IDC_CHECK_NOTE1 = 1313, IDC_CHECK_NOTE2 = 1314;

// What both dialogs share: the room they send through and the find timer.
class CGiftByIdDialog : public CDialogPopup, public IUserLookupDialog {
public:
    CGiftByIdDialog(const DialogResource& resource, CWnd* parent);
    void SetRoomWnd(ISpecialGiftRoomWindow* room) { m_pRoom = room; }
    void SetRoom(ISpecialGiftRoom* room) { m_pRoomOverride = room; }
    void OnUserInfoReply(const RoomUserRecord* record, LONG error) override;

protected:
    ISpecialGiftRoom* Room();
    void Finish(GiftStep step);
    virtual GiftStep Reply(ISpecialGiftRoom* room, const RoomUserRecord* record, LONG error) = 0;
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    ISpecialGiftRoomWindow* m_pRoom = nullptr;
    UINT_PTR m_nTimer = 0;

private:
    ISpecialGiftRoom* m_pRoomOverride = nullptr;
    std::unique_ptr<ISpecialGiftRoom> m_adapter;
};

class CDialogSendAcrossStage : public CGiftByIdDialog {
public:
    static const DialogResource kTemplate;
    explicit CDialogSendAcrossStage(CWnd* parent);
    ~CDialogSendAcrossStage() override;
    void SetTargetUserId(LONG id);
    void SetPartnerId(LONG id) { m_nPartnerId = id; }
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    GiftStep Reply(ISpecialGiftRoom* room, const RoomUserRecord* record, LONG error) override;
    afx_msg void OnSend();
    afx_msg void OnMissile();
    afx_msg void OnCupid();
    DECLARE_MESSAGE_MAP()

private:
    WorldPropForm Form() const;

    CZWEdit m_id, m_blessing;
    CZWDlgBtn m_send, m_cancel;
    CZWStatic m_left;
    LONG m_nPresetId = 0;
    LONG m_nPartnerId = 0;
    HBITMAP m_hMissile = nullptr, m_hCupid = nullptr;
    CWorldPropRules m_rules;
};

class CDialogSendCheck : public CGiftByIdDialog {
public:
    static const DialogResource kTemplate;
    explicit CDialogSendCheck(CWnd* parent);
    void SetTargetUserId(LONG id);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    GiftStep Reply(ISpecialGiftRoom* room, const RoomUserRecord* record, LONG error) override;
    afx_msg void OnSend();
    DECLARE_MESSAGE_MAP()

private:
    ChequeForm Form() const;

    CZWEdit m_amount, m_id, m_confirm;
    CZWDlgBtn m_send, m_cancel;
    CZWStatic m_note1, m_note2;
    LONG m_nPresetId = 0;
    CChequeRules m_rules;
};
