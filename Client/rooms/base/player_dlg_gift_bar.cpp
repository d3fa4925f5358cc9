// The room window's side of its gift bar: the receiver a command picks, the
// balances shown, and the weekly tally the gift windows read.
#include "player_dlg.h"

#include "gift_catalogue.h"
#include "gift_notice_record.h"
#include "global_data.h"
#include "room_prop_state.h"
#include "stage_bar.h"
#include "user_rights.h"

#include <algorithm>
#include <cstring>

namespace {

bool BarOpen(const CWndStageBar* bar) { return bar && bar->GetSafeHwnd(); }

} // namespace

void CPlayerDlg::SelectGiftTarget(const CString& name, LONG userId, int)
{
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

void CPlayerDlg::RecordGift(LONG propId, LONG otherId, LONG amount, const GiftNoticeRecord& record, bool received)
{
    LONG value = 0;
    std::memcpy(&value, record.reserved28, sizeof value);
    if (BarOpen(m_pGiftBar))
        m_pGiftBar->UpdatePropUserRecord(propId, otherId, amount, record.count, value, received);
}

void CPlayerDlg::RefreshPackage(LONG propId, LONG count)
{
    if (!BarOpen(m_pGiftBar))
        return;
    CWndPackageListEx* page = m_pGiftBar->GetPackagePage();
    const bool shown = page && std::any_of(page->Cells().begin(), page->Cells().end(),
                                           [propId](const PackageCell& cell) { return cell.propId == propId; });
    if (shown) {
        // The server's package change record: word 3 the prop, word 6 its
        // count; a count of 0 takes the cell's place away.
        LONG change[23] = {};
        change[3] = propId;
        change[6] = count;
        m_pGiftBar->UpdatePackageCount(change);
    } else {
        m_pGiftBar->ReloadPackagePage(); // a prop the page lacks
    }
}

int CPlayerDlg::QueryPropUserRecord(LONG propId, LONG userId, UserDatRecord& out) const
{
    return BarOpen(m_pGiftBar) ? m_pGiftBar->QueryPropUserRecord(propId, userId, out) : 0;
}

bool CPlayerDlg::SwapCatalogueIntoGiftBar(RoomPropCatalogue& incoming)
{
    if (!BarOpen(m_pGiftBar) || RoomKeepsPropCatalogue())
        return false;
    GiftCatalogue next{std::move(incoming.categories), std::move(incoming.props)};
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

void CPlayerDlg::PlaceGiftBar(CWndStageBar* bar, UINT id)
{
    m_pGiftBar = bar;
    bar->SetRoomWnd(&m_links.gift);
    bar->SetPartnerId(GetPartnerId());
    if (bar->CreateBar(this, id))
        bar->ShowWindow(SW_SHOW);
}
