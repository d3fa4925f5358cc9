/*
 * Turns a click into a launch of the egg game and hands the game's two result messages to the egg
 * room found through the parent window. The room is looked up afresh for each click and message,
 * so no pointer to it is kept here. The tip is made once, from subclassing or creation, whichever
 * comes first, and it follows the mouse through PreTranslateMessage.
 */
#include "zw_gloden_egg_btn.h"

#include "ctooltipctrl.h"
#include "flash_host_wnd.h"
#include "golden_egg_launch.h"
#include "room_panel_hosts.h"

const char16_t kEggButtonTip[] =
    u"点击此处，开始疯狂砸金蛋，参与抽奖,有机会获得点券、道具、提升会员等级等优惠、如果砸中道具，在获得道具的同时还获得"
    u"该道具90%的点券回馈。砸金蛋 抽大奖 极品道具等你拿。";
const char16_t kEggWindowTip[] =
    u"双击此处，开始疯狂砸金蛋，参与抽奖,有机会获得点券、道具、提升会员等级等优惠、如果砸中道具，在获得道具的同时还获得"
    u"该道具90%的点券回馈。砸金蛋 抽大奖 极品道具等你拿。";

namespace {

// The egg's host on the room window the button sits in.
IGoldenEggRoom* ParentEggRoom(CWnd* button)
{
    IRoomPanelHosts* room = PanelHostsOf(button->GetParent());
    return room ? room->EggRoom() : nullptr;
}

} // namespace

IMPLEMENT_DYNAMIC(CZWGlodenEggBtn, CZWDlgBtn)

BEGIN_MESSAGE_MAP(CZWGlodenEggBtn, CZWDlgBtn)
    ON_WM_CREATE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_MESSAGE(WM_GOLDEN_EGG_RESULT, OnEggResult)
    ON_MESSAGE(WM_GOLDEN_EGG_AWARD, OnEggAward)
END_MESSAGE_MAP()

CZWGlodenEggBtn::CZWGlodenEggBtn() = default;

CZWGlodenEggBtn::~CZWGlodenEggBtn()
{
    // A failed Create leaves the object without a window, hence the second test here and below.
    if (m_tip && m_tip->GetSafeHwnd())
        m_tip->DestroyWindow();
}

int CZWGlodenEggBtn::OnCreate(LPCREATESTRUCT cs)
{
    if (CZWDlgBtn::OnCreate(cs) == -1)
        return -1;
    MakeTip();
    return 0;
}

void CZWGlodenEggBtn::PreSubclassWindow()
{
    CZWDlgBtn::PreSubclassWindow();
    MakeTip();
}

void CZWGlodenEggBtn::MakeTip()
{
    // Creation and subclassing both come here, and the second call must not replace a tip already
    // registered for the button. After a failed Create m_tip is set as well, so there is no second
    // try.
    if (m_tip)
        return;
    m_tip = std::make_unique<CToolTipCtrl>();
    if (m_tip->Create(this)) {
        m_tip->Activate(TRUE);
        // A maximum width makes the control wrap the long text instead of running it out on one
        // line.
        m_tip->SetMaxTipWidth(300);
        m_tip->AddTool(this, kEggButtonTip);
    }
}

BOOL CZWGlodenEggBtn::PreTranslateMessage(MSG* msg)
{
    if (m_tip && m_tip->GetSafeHwnd())
        m_tip->RelayEvent(msg);
    return CZWDlgBtn::PreTranslateMessage(msg);
}

void CZWGlodenEggBtn::OnLButtonDown(UINT flags, CPoint point)
{
    CRect client;
    GetClientRect(&client);
    m_bPressedInside = client.PtInRect(point) ? 1 : 0;
    CZWDlgBtn::OnLButtonDown(flags, point);
}

void CZWGlodenEggBtn::OnLButtonUp(UINT flags, CPoint point)
{
    CZWDlgBtn::OnLButtonUp(flags, point);
    CRect client;
    GetClientRect(&client);
    if (m_bPressedInside && client.PtInRect(point)) {
        OpenEggGame(this, ParentEggRoom(this));
    }
    // Cleared after each release, inside or not, so that a later release without its own press
    // opens nothing.
    m_bPressedInside = 0;
}

void CZWGlodenEggBtn::OnPointerArrived(UINT flags, CPoint point)
{
    CZWDlgBtn::OnPointerArrived(flags, point);
    if (m_tip && m_tip->GetSafeHwnd())
        m_tip->Activate(TRUE);
}

void CZWGlodenEggBtn::OnPointerLeft()
{
    CZWDlgBtn::OnPointerLeft();
    if (m_tip && m_tip->GetSafeHwnd())
        m_tip->Activate(FALSE);
}

LRESULT CZWGlodenEggBtn::OnEggResult(WPARAM propId, LPARAM count)
{
    OnEggResultMessage(ParentEggRoom(this), propId, count);
    return 0;
}

LRESULT CZWGlodenEggBtn::OnEggAward(WPARAM ap, LPARAM points)
{
    OnEggAwardMessage(ParentEggRoom(this), ap, points);
    return 0;
}
