/*
 * Specialises the shared gift bar through its constructor argument and its overrides. The
 * constructor hands a filled Look to the base class, and the overrides supply the pages, the
 * catalogue path and the label colours. The room kind decides whether there is a package page and
 * takes part in choosing the catalogue.
 */
#include "new_stage_bar.h"

#include "format_text.h"
#include "global_data.h"
#include "skin_manager.h"

namespace {

constexpr int kKtvRoom = 11;

// Runs before the object exists, since the base constructor takes its result, so it cannot use
// members.
CWndStageBar::Look NewLook()
{
    CWndStageBar::Look look;
    look.newLook = true;
    look.bottomStrip = u"mini_topmid2.bmp";
    look.buyIcon = u"buydotmoney2.bmp";
    look.billIcon = u"bill_info2.bmp";
    look.exchangeIcon = u"scoreToMoney2.bmp";
    look.lockPicture = u"stageBar_lock2.bmp";
    look.topStrip = u"StageBarBk2.bmp";
    look.tabPicture = u"StageBarBtn2.bmp";
    look.tabText = RGB(255, 255, 255);
    look.tabPressedText = RGB(126, 0, 137);
    look.counts = {u"1", u"50", u"100", u"300", u"520", u"999", u"1314", u"3344", u"5200", u"9999"};
    return look;
}

} // namespace

CWndNewStageBar::CWndNewStageBar() : CWndStageBar(NewLook()) {}

std::unique_ptr<CWndStageListEx> CWndNewStageBar::MakePage() { return std::make_unique<CWndNewStageListEx>(this); }

std::unique_ptr<CWndPackageListEx> CWndNewStageBar::MakePackagePage()
{
    return std::make_unique<CWndNewPackageListEx>(this);
}

// With no room set this is false, so HasPackagePage answers true.
bool CWndNewStageBar::IsKtvRoom() const { return m_pRoom && m_pRoom->GetRoomKind() == kKtvRoom; }

CString CWndNewStageBar::CatalogueFile() const
{
    const int builder = g_GlobalData.GetPartnerId();
    // A partner id of 0, or one equal to the global id, keeps the base class's catalogue even in a
    // KTV room.
    if (IsKtvRoom() && m_nPartnerId != 0 && m_nPartnerId != builder)
        return FormatText(u"Item_KTV\\stage%d.xml", builder);
    return CWndStageBar::CatalogueFile();
}

void CWndNewStageBar::ApplyLabelColors()
{
    for (CZWStatic* s : {&m_giveLabel, &m_countLabel, &m_couponLabel, &m_couponValue, &m_pointLabel, &m_pointValue})
        s->SetTextColor(RGB(195, 20, 210));
    m_moneyValue.SetTextColor(g_SkinManager.ItemTextColor);
    for (CStateBar& link : m_links)
        link.SetTextColor(RGB(253, 91, 47));
    m_receiverBox.SetBorderColor(RGB(213, 169, 241));
    m_countBox.SetBorderColor(RGB(213, 169, 241));
}
