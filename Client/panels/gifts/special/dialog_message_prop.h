// 赠言道具: a gift of the viewer's choice, in a chosen count, to one user of
// the room with a message of at most 20 characters. The gift is picked in
// the message-prop list of the catalogue's dear gifts.
#pragma once

#include "dialog_popup.h"
#include "message_prop_rules.h"
#include "open_gift_dialogs.h"
#include "skin_combo_box.h"
#include "message_prop_list_wnd.h"
#include "zw_dlg_btn.h"
#include "zw_edit.h"
#include "zw_static.h"

#include <memory>

class ISpecialGiftRoomWindow;

constexpr UINT IDD_MESSAGE_PROP = 339;
constexpr UINT IDC_MESSAGE_PROP_EDIT = 1143, IDC_MESSAGE_PROP_LEFT = 1312, IDC_MESSAGE_PROP_RECEIVER = 1135,
               IDC_MESSAGE_PROP_COUNT = 1191;

class CDialogMessageProp : public CDialogPopup, public IMessagePropDialog, public IStageListOwner {
public:
    static const DialogResource kTemplate;
    explicit CDialogMessageProp(CWnd* parent);
    void SetTargetUserId(LONG id) { m_nReceiver = id; }
    void SetRoomWnd(ISpecialGiftRoomWindow* room) { m_pRoom = room; }
    void SetTargetName(const CString& name);
    void SetChosenProp(LONG propId, int fromList) override;
    LONG ChosenProp() const { return m_nProp; }
    void SetRoom(ISpecialGiftRoom* room) { m_pRoomOverride = room; }
    CWndStageList* List() const { return m_list.get(); }
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void LayoutControls() override;
    void OnPaintBackground(CDC* dc) override;
    void OnOK() override;
    DECLARE_MESSAGE_MAP()

private:
    CZWDlgBtn m_send, m_cancel;
    CZWEdit m_message;
    CZWStatic m_left, m_receiverName;
    CSkinComboBox m_count;
    std::unique_ptr<CWndStageList> m_list;
    CString m_strReceiver;
    LONG m_nProp = 0;
    LONG m_nReceiver = 0;
    ISpecialGiftRoomWindow* m_pRoom = nullptr;
    ISpecialGiftRoom* m_pRoomOverride = nullptr;
};
