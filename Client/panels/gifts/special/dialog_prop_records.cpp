/*
 * One popup lists the gifts a user received and sent, the other exchanges points for coupons. The
 * records dialog holds its data in m_rows and rebuilds both lists from there after a change;
 * records come from the constructor or as WM_PROP_RECORD messages. With a gift bar at hand, each
 * dialog registers there when it opens and withdraws when it is destroyed, so the bar is not left
 * pointing at a closed one. An exchange leaves its dialog open until OnExchangeDone is called.
 */
#include "dialog_prop_records.h"

#include "format_text.h"
#include "gift_catalogue.h"
#include "global_data.h"
#include "room_gift_adapter.h"
#include "skin_manager.h"
#include "text_utils.h"

#include <mutex>

namespace {

constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW;

// The two lists differ only in the heading of the middle column. The column order must match the
// one Fill writes.
void SetUpList(CListCtrlEx& list, const char16_t* party)
{
    list.ModifyStyle(0, LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS);
    list.AddExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES | LVS_EX_INFOTIP);
    list.InsertColumn(0, u"礼物名称", LVCFMT_LEFT, 80);
    list.InsertColumn(1, party, LVCFMT_LEFT, 175);
    list.InsertColumn(2, u"礼物数目", LVCFMT_LEFT, 60);
    for (int column = 0; column < 3; ++column)
        list.SetNumericColumn(column);
    list.SetItemHeight(23);
    list.SetBkColor(g_SkinManager.ListBackColor);
    list.SetTextColor(g_SkinManager.ItemTextColor);
}

void Fill(CListCtrlEx& list, const std::vector<PropRecordRow>& rows)
{
    list.DeleteAllItems();
    for (size_t i = 0; i < rows.size(); ++i) {
        // The texts go to the row that InsertItem reports, since a list control may place an item
        // elsewhere than asked, for instance when it sorts.
        const int row = list.InsertItem(static_cast<int>(i), rows[i].gift);
        list.SetItemText(row, 1, rows[i].party);
        list.SetItemText(row, 2, rows[i].count);
    }
}

} // namespace

// The template has no controls; OnInitDialog creates the lists and tabs itself.
const DialogResource CDialogPropInfo::kTemplate({IDD_PROP_INFO, 365, 272, WS_POPUP, u"礼物收发详情", {}});

BEGIN_MESSAGE_MAP(CDialogPropInfo, CDialogPopup)
    ON_BN_CLICKED(IDC_PROP_TAB_RECEIVED, OnReceivedTab)
    ON_BN_CLICKED(IDC_PROP_TAB_SENT, OnSentTab)
    ON_MESSAGE(WM_PROP_RECORD, OnPropRecord)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDialogPropInfo::CDialogPropInfo(CWnd* owner, std::vector<UserDatRecord> records)
    : CDialogPopup(kTemplate, owner), m_pOwner(owner), m_initial(std::move(records))
{
    m_nBottomBarHeight = 0;
}

CDialogPropInfo::CDialogPropInfo(CWnd* owner, CWndStageBar* bar) : CDialogPopup(kTemplate, owner), m_pOwner(owner), m_pBar(bar)
{
    m_nBottomBarHeight = 0;
}

BOOL CDialogPropInfo::OnInitDialog()
{
    CDialogPopup::OnInitDialog();
    const CRect none(0, 0, 10, 10);
    m_received.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, none, this, IDC_PROP_RECEIVED);
    // Created without WS_VISIBLE, because the received tab is shown first and both lists lie in
    // the same place.
    m_sent.Create(WS_CHILD | LVS_REPORT, none, this, IDC_PROP_SENT);
    SetUpList(m_received, u"礼物发送者");
    SetUpList(m_sent, u"礼物接受者");
    for (auto [tab, text, id] : {std::tuple{&m_tabReceived, u"收到的礼物", IDC_PROP_TAB_RECEIVED},
                                 std::tuple{&m_tabSent, u"发送的礼物", IDC_PROP_TAB_SENT}}) {
        tab->Create(text, kButton, CRect(0, 0, 60, 23), this, id);
        tab->SetFont(&g_SkinManager.NormalFont, FALSE);
        tab->m_crText = g_SkinManager.ItemTextColor;
        tab->SetToggleMode(1);
    }
    LayoutControls();
    ShowTab(true);
    // The records from the constructor are drawn by one Refill at the end, not by one for each
    // record.
    for (const UserDatRecord& record : m_initial)
        m_rows.Add(Lookup(), record);
    Refill();
    if (m_pBar && m_pBar->GetSafeHwnd()) {
        // The dialog registers before it asks for the records, so the bar already knows it while
        // filling.
        m_pBar->SetRecordsDialog(this);
        m_pBar->FillAllUserRecords();
    }
    return TRUE;
}

void CDialogPropInfo::OnDestroy()
{
    // The bar's pointer is cleared only if it still names this dialog, as another one may have
    // registered since. The bar object must outlive the dialog for this test.
    if (m_pBar && m_pBar->GetSafeHwnd() && m_pBar->GetRecordsDialog() == this)
        m_pBar->SetRecordsDialog(nullptr);
    CDialogPopup::OnDestroy();
}

void CDialogPropInfo::LayoutControls()
{
    CDialogPopup::LayoutControls();
    // A layout call can come before OnInitDialog has created the lists and tabs.
    if (!m_received.GetSafeHwnd())
        return;
    CRect a;
    GetInnerArea(&a);
    m_tabReceived.MoveWindow(a.left, a.top, 70, 20);
    m_tabSent.MoveWindow(a.left + 70, a.top, 70, 20);
    // Both lists share one rectangle, since ShowTab shows one at a time. It lies one pixel inside
    // the painted frame: in an area 200 high the frame runs from 20 to 200 and the list from 21 to
    // 199.
    for (CListCtrlEx* list : {&m_received, &m_sent})
        list->MoveWindow(a.left + 1, a.top + 21, a.Width() - 2, a.Height() - 22);
}

void CDialogPropInfo::OnPaintBackground(CDC* dc)
{
    CDialogPopup::OnPaintBackground(dc);
    CRect a;
    GetInnerArea(&a);
    // Skips the height of the tabs set in LayoutControls, so the frame begins right below them.
    a.top += 20;
    dc->Draw3dRect(&a, g_SkinManager.GreyBorderColor, g_SkinManager.GreyBorderColor);
}

// Only visibility and the tab buttons change. Both lists stay filled, so switching needs no
// Refill.
void CDialogPropInfo::ShowTab(bool received)
{
    m_received.ShowWindow(received ? SW_SHOW : SW_HIDE);
    m_sent.ShowWindow(received ? SW_HIDE : SW_SHOW);
    m_tabReceived.SetToggle(received ? 1 : 0);
    m_tabSent.SetToggle(received ? 0 : 1);
    m_tabReceived.Invalidate(FALSE);
    m_tabSent.Invalidate(FALSE);
}

void CDialogPropInfo::Refill()
{
    // Without a window the rows just stay in m_rows.
    if (!m_received.GetSafeHwnd())
        return;
    Fill(m_received, m_rows.Received());
    Fill(m_sent, m_rows.Sent());
}

// The kind is 0 to add, 1 to update and 2 to remove; other values and a null record are ignored.
// The record is read through a bare pointer during the call, so the sender must keep it alive
// until the message has been handled.
LRESULT CDialogPropInfo::OnPropRecord(WPARAM kind, LPARAM lParam)
{
    const auto* record = reinterpret_cast<const UserDatRecord*>(lParam);
    if (!record)
        return 0;
    if (kind == 2) {
        // RemoveRecordRows refills the lists itself, hence the return before the Refill below.
        RemoveRecordRows(*record);
        return 0;
    }
    if (kind == 0)
        m_rows.Add(Lookup(), *record);
    else if (kind == 1)
        m_rows.Update(*record);
    else
        return 0;
    Refill();
    return 0;
}

void CDialogPropInfo::RemoveRecordRows(const UserDatRecord& record)
{
    m_rows.Remove(record);
    Refill();
}

CString CDialogPropInfo::PropName(LONG propId)
{
    // The lock covers the null test as well as the search, so the catalogue cannot change in
    // between under a holder of the same lock. An unknown id gives an empty name.
    std::lock_guard<CCriticalSection> lock(g_GlobalData.GetCatalogueLock());
    PropInfo prop{};
    if (g_GlobalData.CurrentProps && FindProp(*g_GlobalData.CurrentProps, propId, prop))
        return FieldText(prop.Name);
    return CString();
}

// Asks the room window found from the owner. Without such a room, or if it does not know the user,
// the result is false and name keeps its old value.
bool CDialogPropInfo::FindUser(LONG userId, CString& name, DWORD& roleWord)
{
    ISpecialGiftRoomWindow* room = FindRoomWindow(m_pOwner);
    WCHAR buffer[32] = {};
    if (!room || !room->GetUserInfo(userId, buffer, &roleWord, nullptr))
        return false;
    name = FieldText(buffer);
    return true;
}

DWORD CDialogPropInfo::ViewerRole() { return g_GlobalData.OwnRoomUser.roleWord; }

// The terms appear here as plain text, while OnInitDialog tests kExchangeMinimum, so a change of
// the minimum concerns both places.
const DialogResource CDialogExchange::kTemplate(
    {IDD_EXCHANGE, 231, 150, WS_POPUP, u"积分换券",
     {{WC_STATIC, 0, u"将积分兑换成点券：\r\n 1.1000积分起兑\r\n 2.1000积分兑换1000点券", 16, 36, 200, 52},
      {WC_STATIC, 0, u"请输入要兑换的积分数:", 16, 90, 130, 18},
      {WC_EDIT, IDC_EXCHANGE_POINTS, u"", 148, 87, 66, 22, WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL | ES_NUMBER},
      {WC_BUTTON, IDC_EXCHANGE_OK, u"兑换", 36, 118, 70, 24, kButton},
      {WC_BUTTON, IDC_EXCHANGE_CANCEL, u"取消", 124, 118, 70, 24, kButton}}});

BEGIN_MESSAGE_MAP(CDialogExchange, CDialogPopup)
    ON_BN_CLICKED(IDC_EXCHANGE_OK, OnExchange)
    ON_BN_CLICKED(IDC_EXCHANGE_CANCEL, OnClose)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDialogExchange::CDialogExchange(CWnd* parent, LONG points) : CDialogPopup(kTemplate, parent), m_nPoints(points)
{
    m_nBottomBarHeight = 0;
}

void CDialogExchange::DoDataExchange(CDataExchange* dx)
{
    CDialogPopup::DoDataExchange(dx);
    DDX_Control(dx, IDC_EXCHANGE_POINTS, m_points);
    DDX_Control(dx, IDC_EXCHANGE_OK, m_exchange);
    DDX_Control(dx, IDC_EXCHANGE_CANCEL, m_cancel);
}

BOOL CDialogExchange::OnInitDialog()
{
    CDialogPopup::OnInitDialog();
    m_points.SetBkColor(0xFFFFFF);
    m_points.SetNumberOnly(1);
    m_points.SetWindowText(CString(FormatText(u"%d", m_nPoints)));
    // A balance equal to the minimum still passes. The text colour is set as well because an
    // owner-drawn button is not greyed by the system.
    if (m_nPoints < kExchangeMinimum) {
        m_exchange.EnableWindow(FALSE);
        m_exchange.m_crText = 0x999999;
    }
    // The bar is fetched here and not in the constructor, because the room is set between
    // construction and DoModal.
    m_pBar = m_pRoom ? m_pRoom->GetGiftBar() : nullptr;
    if (m_pBar && m_pBar->GetSafeHwnd())
        m_pBar->SetExchangeDialog(this);
    return TRUE;
}

void CDialogExchange::OnDestroy()
{
    // Leaves the bar alone if a different exchange dialog has registered there meanwhile.
    if (m_pBar && m_pBar->GetSafeHwnd() && m_pBar->GetExchangeDialog() == this)
        m_pBar->SetExchangeDialog(nullptr);
    CDialogPopup::OnDestroy();
}

void CDialogExchange::OnExchange()
{
    CRoomGiftAdapter adapter(m_pRoom, this);
    ISpecialGiftRoom* room = m_pRoomOverride ? m_pRoomOverride : m_pRoom ? &adapter : nullptr;
    CString typed;
    m_points.GetWindowText(typed);
    // The typed amount goes in as text next to the balance. The dialog does not close here.
    ExchangePoints(room, m_nPoints, typed);
}

// Closes the dialog whatever value is passed; the test covers a call that comes when there is no
// window.
void CDialogExchange::OnExchangeDone(int)
{
    if (GetSafeHwnd())
        EndDialog(IDOK);
}

void OpenPropRecordsDialog(CWnd* owner, CWndStageBar* bar)
{
    CDialogPropInfo dialog(owner, bar);
    // DoModal returns after the window has closed, so the dialog on the stack outlives its window
    // and has withdrawn from the bar by then.
    dialog.DoModal();
}

void OpenExchangeDialog(CWnd* parent, ISpecialGiftRoomWindow* room, LONG points)
{
    CDialogExchange dialog(parent, points);
    // Must come before DoModal, since OnInitDialog gets the gift bar from this room.
    dialog.SetRoomWnd(room);
    dialog.DoModal();
}
