// Stands in for the multi-recipient gift dialog until the special gifts
// come: the room's users with check boxes, ticked by group, and a note that
// sending comes later. The bar opens it modally as "群刷道具".
#pragma once

#include "dialog_popup.h"
#include "user_list_view.h"
#include "zw_dlg_btn.h"

#include <vector>

constexpr UINT IDD_MASS_GIFT = 330;

class CDialogMassGiftStandIn : public CDialogPopup {
public:
    static const DialogResource kTemplate;
    CDialogMassGiftStandIn(CWnd* bar, std::vector<RoomUserRecord> users);
    CUserListViewEx& List() { return m_list; }

protected:
    BOOL OnInitDialog() override;
    void LayoutControls() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    std::vector<RoomUserRecord> m_users;
    CUserListViewEx m_list;
    CZWDlgBtn m_all, m_hosts, m_managers, m_close;
};
