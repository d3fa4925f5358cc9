/*
 * Draws a count over the button's own face and explains on hover how boxes are earned.
 * SetCountText only stores the text and asks for a repaint; DrawItem then lets the base class
 * paint first, so that the number lands on top. The tip is made once, is fed by
 * PreTranslateMessage and is switched on and off as the pointer comes and goes.
 */
#include "zw_treasure_btn.h"

#include "ctooltipctrl.h"
#include "dc_scopes.h"
#include "skin_manager.h"

namespace {
const char16_t kTreasureTip[] =
    u"任何用户每赠送出价值10万币的幸运道具，即可获得宝箱一个，宝箱数可累计叠加，所获宝箱不限当日开启，宝箱为100%中奖";
}

IMPLEMENT_DYNAMIC(CZWTreasureBtn, CZWDflBtn)

BEGIN_MESSAGE_MAP(CZWTreasureBtn, CZWDflBtn)
    ON_WM_CREATE()
END_MESSAGE_MAP()

CZWTreasureBtn::CZWTreasureBtn() = default;

CZWTreasureBtn::~CZWTreasureBtn()
{
    if (m_tip && m_tip->GetSafeHwnd())
        m_tip->DestroyWindow();
}

void CZWTreasureBtn::SetCountText(const CString& text)
{
    m_strCount = text;
    // Before the window exists the text is just kept, and it appears with the first paint.
    if (GetSafeHwnd())
        Invalidate();
}

int CZWTreasureBtn::OnCreate(LPCREATESTRUCT cs)
{
    if (CZWDflBtn::OnCreate(cs) == -1)
        return -1;
    MakeTip();
    return 0;
}

void CZWTreasureBtn::PreSubclassWindow()
{
    CZWDflBtn::PreSubclassWindow();
    MakeTip();
}

void CZWTreasureBtn::MakeTip()
{
    // PreSubclassWindow and OnCreate both call this; a second pass would replace the registered
    // tip.
    if (m_tip)
        return;
    m_tip = std::make_unique<CToolTipCtrl>();
    if (m_tip->Create(this)) {
        m_tip->Activate(TRUE);
        m_tip->SetMaxTipWidth(300);
        m_tip->AddTool(this, kTreasureTip);
    }
}

BOOL CZWTreasureBtn::PreTranslateMessage(MSG* msg)
{
    if (m_tip && m_tip->GetSafeHwnd())
        m_tip->RelayEvent(msg);
    return CZWDflBtn::PreTranslateMessage(msg);
}

void CZWTreasureBtn::OnPointerArrived(UINT flags, CPoint point)
{
    CZWDflBtn::OnPointerArrived(flags, point);
    if (m_tip && m_tip->GetSafeHwnd())
        m_tip->Activate(TRUE);
}

void CZWTreasureBtn::OnPointerLeft()
{
    CZWDflBtn::OnPointerLeft();
    if (m_tip && m_tip->GetSafeHwnd())
        m_tip->Activate(FALSE);
}

void CZWTreasureBtn::DrawItem(LPDRAWITEMSTRUCT item)
{
    CZWDflBtn::DrawItem(item);
    DrawCountText(CDC::FromHandle(item->hDC), CRect(item->rcItem));
}

void CZWTreasureBtn::DrawCountText(CDC* dc, const CRect& item)
{
    if (m_strCount.IsEmpty())
        return;
    CDCSaver saved(dc);
    dc->SelectObject(&g_SkinManager.NormalFont);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(255, 255, 255));
    // For an 80 by 80 item at the origin the box spans 58 to 80 across and 30 to 52 down.
    CRect at(item.right - 22, item.top + 30, item.right, item.top + 52);
    // DT_VCENTER works only together with DT_SINGLELINE; DT_NOPREFIX shows an ampersand as it is.
    dc->DrawText(m_strCount, &at, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}
