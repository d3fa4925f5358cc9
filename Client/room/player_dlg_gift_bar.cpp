// The room window's side of its gift bar: the receiver a command picks, the
// balances shown, and the weekly tally the gift windows read.
#include "player_dlg.h"

#include "gift_catalogue.h"
#include "global_data.h"
#include "room_prop_state.h"
#include "stage_bar.h"
#include "user_rights.h"

namespace {

bool BarOpen(const CWndStageBar* bar) { return bar && bar->GetSafeHwnd(); }

} // namespace

void CPlayerDlg::SelectGiftTarget(const CString& name, LONG userId, int)
{
    // The bar keeps the receiver it has when the id is the viewer's own or a guest's.
    if (!BarOpen(m_pGiftBar) || g_GlobalData.IsCurrentUserId(static_cast<DWORD>(userId)) ||
        CUserRights::IsGuestId(static_cast<DWORD>(userId)))
        return;
    m_pGiftBar->SelectReceiver(name, userId);
}

void CPlayerDlg::RefreshBalance()
{
    if (BarOpen(m_pGiftBar))
        m_pGiftBar->UpdateBalance();
}

// Returns 0 with out untouched while the bar is closed, so a caller must check the result before
// reading the record.
int CPlayerDlg::QueryPropUserRecord(LONG propId, LONG userId, UserDatRecord& out) const
{
    return BarOpen(m_pGiftBar) ? m_pGiftBar->QueryPropUserRecord(propId, userId, out) : 0;
}

bool CPlayerDlg::SwapCatalogueIntoGiftBar(RoomPropCatalogue& incoming)
{
    // A refusal comes before anything is moved, so on false the caller still holds its whole
    // catalogue.
    if (!BarOpen(m_pGiftBar) || RoomKeepsPropCatalogue())
        return false;
    GiftCatalogue next{std::move(incoming.categories), std::move(incoming.props)};
    // Moving promises only a valid state, not an empty one; clearing makes sure the caller gets
    // back empty lists.
    incoming.categories.clear();
    incoming.props.clear();
    m_pGiftBar->SwapInCatalogue(next);
    return true;
}

void CPlayerDlg::ReloadCategoryPages()
{
    if (BarOpen(m_pGiftBar))
        m_pGiftBar->ReloadCategoryPages();
}
