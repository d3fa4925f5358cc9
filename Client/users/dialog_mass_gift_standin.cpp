/*
 * Shows the given users in a check list with buttons that tick them by group. The constructor only
 * stores the users; OnInitDialog fills the list, creates the buttons and then has LayoutControls
 * place everything, so the sizes given at creation are only temporary. OnCommand turns button ids
 * into calls on the list.
 */
#include "dialog_mass_gift_standin.h"

#include "skin_manager.h"

namespace {

constexpr UINT kAll = 1001, kHosts = 1002, kManagers = 1003, kList = 1004;

} // namespace

const DialogResource CDialogMassGiftStandIn::kTemplate({IDD_MASS_GIFT, 380, 420, WS_POPUP, u"群刷道具", {}});

CDialogMassGiftStandIn::CDialogMassGiftStandIn(CWnd* bar, std::vector<RoomUserRecord> users)
    : CDialogPopup(kTemplate, bar), m_users(std::move(users))
{
}

BOOL CDialogMassGiftStandIn::OnInitDialog()
{
    CDialogPopup::OnInitDialog();
    SetTitleText(u"群刷道具");
    m_list.Create(this, kList, CRect(0, 0, 300, 300));
    // Users get arrival numbers 1, 2, 3 in the order of the vector.
    uint64_t arrival = 0;
    static const NoUserEvents none;
    for (const RoomUserRecord& user : m_users)
        m_list.OwnRows().Insert(user, ++arrival, none);
    m_list.SyncRows();
    const CRect button(0, 0, 80, 24);
    m_all.Create(u"全选", WS_CHILD | WS_VISIBLE | WS_TABSTOP, button, this, kAll);
    m_hosts.Create(u"主持", WS_CHILD | WS_VISIBLE | WS_TABSTOP, button, this, kHosts);
    m_managers.Create(u"管理", WS_CHILD | WS_VISIBLE | WS_TABSTOP, button, this, kManagers);
    // With IDCANCEL this button falls through OnCommand to the base class.
    m_close.Create(u"关闭", WS_CHILD | WS_VISIBLE | WS_TABSTOP, button, this, IDCANCEL);
    LayoutControls();
    return TRUE;
}

void CDialogMassGiftStandIn::LayoutControls()
{
    CDialogPopup::LayoutControls();
    // A layout that comes before the list is created has nothing to place.
    if (!m_list.GetSafeHwnd())
        return;
    CRect area;
    GetClientArea(&area);
    // The list ends 44 above the bottom and the buttons start at 36, which leaves a gap of 8.
    m_list.MoveWindow(area.left + 8, area.top + 8, area.Width() - 16, area.Height() - 52);
    int x = area.left + 8;
    for (CZWDlgBtn* b : {&m_all, &m_hosts, &m_managers, &m_close}) {
        b->MoveWindow(x, area.bottom - 36, 80, 24);
        x += 88;
    }
}

BOOL CDialogMassGiftStandIn::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam)) {
    // Works as a toggle: with 3 of 5 ticked it passes true, with 5 of 5 false.
    case kAll: m_list.SetCheckAll(m_list.CountChecked() < m_list.Rows().Count()); return TRUE;
    case kHosts: m_list.SetCheckHosts(true); return TRUE;
    case kManagers: m_list.SetCheckRoomManagers(true); return TRUE;
    default: return CDialogPopup::OnCommand(wParam, lParam);
    }
}
