// 群刷道具: one gift in one count to every user ticked in a list of the
// room's users, ticked by hand or by the four class boxes. Its parent is the
// user bar, whose parent is the room window; the user bar keeps the list in
// step through the global slot while the modal loop runs.
#pragma once

#include "dialog_popup.h"
#include "mass_gift_rules.h"
#include "open_gift_dialogs.h"
#include "skin_combo_box.h"
#include "skin_picture.h"
#include "user_list_view.h"
#include "zw_dlg_btn.h"
#include "zw_static.h"

#include <vector>

constexpr UINT IDD_FSEND_GIFT = 338;
constexpr UINT IDC_FSEND_SEND = 1297, IDC_FSEND_CANCEL = 1298, IDC_FSEND_ALL = 1299, IDC_FSEND_HOSTS = 1296,
               IDC_FSEND_MANAGERS = 1307, IDC_FSEND_VIP = 1308, IDC_FSEND_NAME = 1300, IDC_FSEND_PRICE = 1301,
               IDC_FSEND_SELECTED = 1302, IDC_FSEND_TOTAL = 1304, IDC_FSEND_CATEGORY = 1305, IDC_FSEND_PROP = 1306,
               IDC_FSEND_COUNT = 1309, IDC_FSEND_LIST = 3756;

class CDialogFSendGift : public CDialogPopup, public IMassGiftDialog, private IMassGiftTicks {
public:
    static const DialogResource kTemplate;
    // users: the user bar's list, in its order.
    CDialogFSendGift(CWnd* userBar, std::vector<RoomUserRecord> users);

    int AddUser(const RoomUserRecord& record) override;
    int RemoveUser(LONG userId) override;
    void RefreshCounters();

    CUserListViewEx& List() { return m_list; }
    const PropInfo* ChosenProp() const { return m_pProp; }
    LONG Count() const { return m_nCount; }
    // A room window of its own for tests; else the user bar's parent.
    void SetRoomWindow(ISpecialGiftRoom* room) { m_pRoomOverride = room; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void LayoutControls() override;
    void OnPaintBackground(CDC* dc) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    afx_msg void OnSend();
    afx_msg void OnAll() { OnFilter(MassFilter::All, IDC_FSEND_ALL); }
    afx_msg void OnHosts() { OnFilter(MassFilter::Hosts, IDC_FSEND_HOSTS); }
    afx_msg void OnManagers() { OnFilter(MassFilter::Managers, IDC_FSEND_MANAGERS); }
    afx_msg void OnVip() { OnFilter(MassFilter::VipAndAbove, IDC_FSEND_VIP); }
    afx_msg void OnCategoryChosen();
    afx_msg void OnPropChosen();
    afx_msg void OnCountChosen();
    afx_msg void OnCountEdited();
    afx_msg LRESULT OnRefreshCounters(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    void Tick(MassFilter filter, bool on) override;
    void OnFilter(MassFilter filter, UINT box);
    void FillProps(LONG categoryId);
    void ChooseProp(const PropInfo* prop);
    std::vector<LONG> TickedIds() const;

    CWnd* m_pUserBar;
    std::vector<RoomUserRecord> m_users;
    CSkinComboBox m_category, m_prop, m_count;
    CZWStatic m_name, m_price, m_selected, m_total;
    CZWDlgBtn m_send, m_cancel;
    CUserListViewEx m_list;
    MassGiftFilters m_filters;
    int m_nSelected = 0;
    LONG m_nPrice = 0;
    LONG m_nCount = 1;
    long long m_llTotal = 0;
    LONG m_nCategory = 1;
    const PropInfo* m_pProp = nullptr;
    CString m_strPicture, m_strName;
    CSkinPicture m_picture;
    ISpecialGiftRoom* m_pRoomOverride = nullptr;
    uint64_t m_arrival = 0;
};

// Opens it modally for the user bar (its mass-gift command and the gift
// bars' prop 2108), in the global slot while it runs; nothing for a guest.
void OpenMassGiftDialog(CWnd* userBar, std::vector<RoomUserRecord> users);
