/*
 * Runs the dialog that sends one prop, in one count, to the ticked users. Choosing a category
 * refills the props, and choosing a prop, a count or a class box ends in RefreshCounters, which
 * works out the number of receivers and the total anew. The class boxes go through the shared
 * mass-filter rules, which call back into Tick to change the list. While the modal loop runs,
 * AddUser and RemoveUser keep the list in step with the room, and OnSend hands the choice to
 * SendMassGift.
 */
#include "dialog_f_send_gift.h"

#include "combo_skin_colors.h"
#include "global_data.h"
#include "paths.h"
#include "room_gift_adapter.h"
#include "skin_manager.h"
#include "typed_number.h"

#include <mutex>

namespace {

// Posted by the dialog to itself to recount after a click on a row has been dealt with.
constexpr UINT WM_FSEND_REFRESH = WM_USER + 3757;
// An automatic check box flips before it reports the click, so OnFilter reads the new state.
constexpr DWORD kCheck = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
constexpr DWORD kCombo = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL;
// Client coordinates of the prop picture, shared by the painting and by the invalidation; the two
// must agree or a changed picture stays stale.
constexpr int kPictureX = 275, kPictureY = 85, kPictureSize = 32;
constexpr int kSideX = 240;

} // namespace

// The user list is not in this template; OnInitDialog creates it. Labels that no code changes have
// id 0, and the owner-drawn buttons are painted by their CZWDlgBtn controls.
const DialogResource CDialogFSendGift::kTemplate(
    {IDD_FSEND_GIFT, 360, 410, WS_POPUP, u"群刷道具",
     {{WC_STATIC, 0, u"选择赠送对象：", 8, 36, 96, 18},
      {WC_BUTTON, IDC_FSEND_ALL, u"全选", 104, 34, 50, 20, kCheck},
      {WC_BUTTON, IDC_FSEND_HOSTS, u"主持", 156, 34, 50, 20, kCheck},
      {WC_BUTTON, IDC_FSEND_MANAGERS, u"管理", 208, 34, 50, 20, kCheck},
      {WC_BUTTON, IDC_FSEND_VIP, u"VIP以上", 260, 34, 80, 20, kCheck},
      {WC_STATIC, 0, u"类型：", kSideX, 64, 38, 18},
      {WC_COMBOBOX, IDC_FSEND_CATEGORY, u"", kSideX + 38, 61, 74, 24, kCombo},
      {WC_STATIC, IDC_FSEND_NAME, u"名称：", kSideX, 124, 112, 18},
      {WC_STATIC, IDC_FSEND_PRICE, u"价格：", kSideX, 144, 112, 18},
      {WC_STATIC, 0, u"道具：", kSideX, 170, 38, 18},
      {WC_COMBOBOX, IDC_FSEND_PROP, u"", kSideX + 38, 167, 74, 24, kCombo},
      {WC_STATIC, 0, u"数量：", kSideX, 200, 38, 18},
      {WC_COMBOBOX, IDC_FSEND_COUNT, u"", kSideX + 38, 197, 74, 24, kCombo},
      {WC_STATIC, 0, u"总额：", kSideX, 230, 38, 18},
      {WC_STATIC, IDC_FSEND_TOTAL, u"0", kSideX + 38, 230, 74, 18},
      {WC_STATIC, IDC_FSEND_SELECTED, u"您已经选中：0人", kSideX, 256, 112, 18},
      {WC_BUTTON, IDC_FSEND_SEND, u"发送", 100, 374, 74, 24, WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW | BS_DEFPUSHBUTTON},
      {WC_BUTTON, IDC_FSEND_CANCEL, u"取消", 186, 374, 74, 24, WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW}}});

// The count box needs both notifications: picking from its list reports a selection change, typing
// reports an edit change.
BEGIN_MESSAGE_MAP(CDialogFSendGift, CDialogPopup)
    ON_BN_CLICKED(IDC_FSEND_SEND, OnSend)
    ON_BN_CLICKED(IDC_FSEND_CANCEL, OnCancel)
    ON_BN_CLICKED(IDC_FSEND_ALL, OnAll)
    ON_BN_CLICKED(IDC_FSEND_HOSTS, OnHosts)
    ON_BN_CLICKED(IDC_FSEND_MANAGERS, OnManagers)
    ON_BN_CLICKED(IDC_FSEND_VIP, OnVip)
    ON_CBN_SELCHANGE(IDC_FSEND_CATEGORY, OnCategoryChosen)
    ON_CBN_SELCHANGE(IDC_FSEND_PROP, OnPropChosen)
    ON_CBN_SELCHANGE(IDC_FSEND_COUNT, OnCountChosen)
    ON_CBN_EDITCHANGE(IDC_FSEND_COUNT, OnCountEdited)
    ON_MESSAGE(WM_FSEND_REFRESH, OnRefreshCounters)
END_MESSAGE_MAP()

CDialogFSendGift::CDialogFSendGift(CWnd* userBar, std::vector<RoomUserRecord> users)
    : CDialogPopup(kTemplate, userBar), m_pUserBar(userBar), m_users(std::move(users))
{
    m_nBottomBarHeight = 0;
}

// Binds the template's controls to their members, which must happen before OnInitDialog styles and
// fills them.
void CDialogFSendGift::DoDataExchange(CDataExchange* dx)
{
    CDialogPopup::DoDataExchange(dx);
    DDX_Control(dx, IDC_FSEND_CATEGORY, m_category);
    DDX_Control(dx, IDC_FSEND_PROP, m_prop);
    DDX_Control(dx, IDC_FSEND_COUNT, m_count);
    DDX_Control(dx, IDC_FSEND_NAME, m_name);
    DDX_Control(dx, IDC_FSEND_PRICE, m_price);
    DDX_Control(dx, IDC_FSEND_SELECTED, m_selected);
    DDX_Control(dx, IDC_FSEND_TOTAL, m_total);
    DDX_Control(dx, IDC_FSEND_SEND, m_send);
    DDX_Control(dx, IDC_FSEND_CANCEL, m_cancel);
}

BOOL CDialogFSendGift::OnInitDialog()
{
    CDialogPopup::OnInitDialog();
    SetTitleText(u"群刷道具");
    for (CSkinComboBox* combo : {&m_category, &m_prop, &m_count}) {
        SetComboSkinColorsWhite(*combo);
        combo->SetFont(&g_SkinManager.NormalFont, FALSE);
    }
    for (CZWStatic* s : {&m_name, &m_price, &m_selected, &m_total}) {
        s->SetTextFont(&g_SkinManager.NormalFont);
        s->SetBkColor(g_SkinManager.DialogColor);
        s->SetTextColor(g_SkinManager.ItemTextColor);
    }
    m_selected.SetText(MassGiftSelectedText(0));
    m_name.SetText(u"名称：");
    m_price.SetText(u"价格：");

    // The rectangle is a placeholder; LayoutControls at the end gives the list its real place.
    m_list.Create(this, IDC_FSEND_LIST, CRect(0, 0, 10, 10));
    m_list.EnableBadgeAnimation(TRUE);
    static const NoUserEvents none;
    const LONG own = g_GlobalData.OwnRoomUser.userId;
    // Leaves out the user himself, guests and invisible users. m_arrival rises by one for each row
    // inserted here or in AddUser, so no two insertions share a number.
    for (const RoomUserRecord& user : m_users)
        if (user.userId != own && !CUserRights::IsGuestId(static_cast<DWORD>(user.userId)) &&
            !CUserRights::IsInvisible(user.roleWord))
            m_list.OwnRows().Insert(user, ++m_arrival, none);
    m_list.SyncRows();

    // Matches the starting value of m_nCount, so the total is right before the user touches the
    // box.
    m_count.SetWindowText(u"1");
    for (const char16_t* choice : kMassGiftCounts)
        m_count.AddString(choice);

    {
        // The block ends the lock before FillProps, which takes the same lock itself.
        std::lock_guard<CCriticalSection> lock(g_GlobalData.GetCatalogueLock());
        if (g_GlobalData.CurrentCategories) {
            for (const PropCategory& c : *g_GlobalData.CurrentCategories) {
                const int i = m_category.AddString(FieldText(c.Name));
                // The item data carries the category's address, which OnCategoryChosen reads back
                // to get its ID.
                m_category.SetItemData(i, reinterpret_cast<DWORD_PTR>(&c));
            }
            if (!g_GlobalData.CurrentCategories->empty()) {
                m_category.SetCurSel(0);
                m_nCategory = g_GlobalData.CurrentCategories->front().ID;
            }
        }
    }
    FillProps(m_nCategory);
    // Ends in RefreshCounters, so the counters are filled even if the first category had no props.
    OnFilter(MassFilter::Managers, IDC_FSEND_MANAGERS);
    LayoutControls();
    return TRUE;
}

void CDialogFSendGift::LayoutControls()
{
    CDialogPopup::LayoutControls();
    // A layout can be asked for before OnInitDialog has created the list.
    if (!m_list.GetSafeHwnd())
        return;
    CRect rc;
    GetClientRect(&rc);
    // At 360 x 410 the list spans 5 to 234 across and 59 to 364 down, just inside the frame that
    // OnPaintBackground draws from 4 to 235 and 58 to 365. Change both together.
    m_list.MoveWindow(rc.left + 5, rc.top + 59, rc.Width() - 5 - 126, rc.Height() - 59 - 46);
}

void CDialogFSendGift::OnPaintBackground(CDC* dc)
{
    CDialogPopup::OnPaintBackground(dc);
    CRect rc;
    GetClientRect(&rc);
    const COLORREF frame = g_SkinManager.TintColor(0xCEA653);
    const CRect list(rc.left + 4, rc.top + 58, rc.right - 125, rc.bottom - 45);
    dc->Draw3dRect(&list, frame, frame);
    // Starts one pixel inside the list frame, so the two boxes share a single dividing line.
    const CRect side(list.right - 1, list.top, rc.right - 4, list.bottom);
    dc->Draw3dRect(&side, frame, frame);
    // The path is read at each paint, so showing another prop takes a new m_strPicture and an
    // invalidation.
    if (!m_strPicture.IsEmpty() && m_picture.Load(GetAppPath() + m_strPicture))
        m_picture.Render(dc, kPictureX, kPictureY, kPictureSize, kPictureSize);
}

// Refills the prop box with what MassGiftProps returns for the category and selects the first
// entry. The box does not sort, so entry 0 is the prop kept in first.
void CDialogFSendGift::FillProps(LONG categoryId)
{
    m_prop.ResetContent();
    const PropInfo* first = nullptr;
    {
        std::lock_guard<CCriticalSection> lock(g_GlobalData.GetCatalogueLock());
        if (g_GlobalData.CurrentProps)
            for (const PropInfo* p : MassGiftProps(*g_GlobalData.CurrentProps, categoryId)) {
                const int i = m_prop.AddString(FieldText(p->Name));
                m_prop.SetItemData(i, reinterpret_cast<DWORD_PTR>(p));
                if (!first)
                    first = p;
            }
    }
    if (first) {
        // Setting the selection from code sends no change notification, so ChooseProp is called by
        // hand.
        m_prop.SetCurSel(0);
        ChooseProp(first);
    }
    InvalidateRect(CRect(kPictureX, kPictureY, kPictureX + kPictureSize, kPictureY + kPictureSize), FALSE);
}

// Copies price, picture path and name into members, so painting and totals work without looking
// into the catalogue again.
void CDialogFSendGift::ChooseProp(const PropInfo* prop)
{
    m_pProp = prop;
    if (prop) {
        m_nPrice = prop->PRICEDOT;
        m_strPicture = FieldText(prop->PICPATH);
        m_strName = FieldText(prop->Name);
    }
    m_name.SetText(CString(u"名称：") + m_strName);
    m_price.SetText(CString(FormatText(u"%s%d", u"价格：", m_nPrice)));
    InvalidateRect(CRect(kPictureX, kPictureY, kPictureX + kPictureSize, kPictureY + kPictureSize), FALSE);
    RefreshCounters();
}

void CDialogFSendGift::OnCategoryChosen()
{
    const int i = m_category.GetCurSel();
    // With no entry selected the index is negative, and the prop box is left as it is.
    if (const auto* c = i < 0 ? nullptr : reinterpret_cast<const PropCategory*>(m_category.GetItemData(i)))
        FillProps(c->ID);
}

void CDialogFSendGift::OnPropChosen()
{
    const int i = m_prop.GetCurSel();
    if (i >= 0)
        ChooseProp(reinterpret_cast<const PropInfo*>(m_prop.GetItemData(i)));
}

// When the selection change arrives, the edit field still shows the old text, so the number is
// read from the chosen list entry instead.
void CDialogFSendGift::OnCountChosen()
{
    CString text;
    if (const int i = m_count.GetCurSel(); i >= 0)
        m_count.GetLBText(i, text);
    m_nCount = ReadTypedNumber(text);
    RefreshCounters();
}

// An edit change is reported after the field has been updated, so here the window text is current.
void CDialogFSendGift::OnCountEdited()
{
    CString text;
    m_count.GetWindowText(text);
    m_nCount = ReadTypedNumber(text);
    RefreshCounters();
}

// Called back by the mass-filter rules; on tells whether the users of that class are to be ticked
// or unticked.
void CDialogFSendGift::Tick(MassFilter filter, bool on)
{
    switch (filter) {
    case MassFilter::All: m_list.SetCheckAll(on); break;
    case MassFilter::Hosts: m_list.SetCheckHosts(on); break;
    case MassFilter::Managers: m_list.SetCheckRoomManagers(on); break;
    case MassFilter::VipAndAbove: m_list.SetCheckVipAndAbove(on); break;
    }
}

void CDialogFSendGift::OnFilter(MassFilter filter, UINT box)
{
    const auto* button = static_cast<CButton*>(GetDlgItem(box));
    // A missing box counts as unticked.
    OnMassFilterBox(m_filters, *this, filter, button && button->GetCheck() == BST_CHECKED);
    RefreshCounters();
}

// The one place where the receiver count and total are worked out. Whatever changes price, count
// or ticks must end here, or the labels go stale.
void CDialogFSendGift::RefreshCounters()
{
    if (!m_list.GetSafeHwnd())
        return;
    m_nSelected = m_list.CountChecked();
    m_llTotal = MassGiftTotal(m_nPrice, m_nCount, m_nSelected);
    m_selected.SetText(MassGiftSelectedText(m_nSelected));
    m_total.SetText(CString(FormatText(u"%lld", m_llTotal)));
    m_list.Invalidate(FALSE);
}

// A click on a row's box has ticked it once the list has seen the click.
BOOL CDialogFSendGift::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const BOOL handled = CDialogPopup::OnNotify(wParam, lParam, result);
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->idFrom == IDC_FSEND_LIST && header->code == NM_CLICK)
        PostMessage(WM_FSEND_REFRESH, 0, 0);
    return handled;
}

LRESULT CDialogFSendGift::OnRefreshCounters(WPARAM, LPARAM)
{
    RefreshCounters();
    return 0;
}

// Returns 1 when the user was taken in and 0 when there is no list yet or the user is a guest.
int CDialogFSendGift::AddUser(const RoomUserRecord& record)
{
    if (!m_list.GetSafeHwnd() || CUserRights::IsGuestId(static_cast<DWORD>(record.userId)))
        return 0;
    static const NoUserEvents none;
    m_list.OwnRows().Insert(record, ++m_arrival, none);
    m_list.SyncRows();
    // Runs after SyncRows so the newcomer's row is there when the class boxes still in force are
    // applied again.
    ReapplyMassFilters(m_filters, *this);
    RefreshCounters();
    return 1;
}

// Returns 0 when the user had no row, in which case ticks and counters stay untouched.
int CDialogFSendGift::RemoveUser(LONG userId)
{
    if (!m_list.GetSafeHwnd() || CUserRights::IsGuestId(static_cast<DWORD>(userId)))
        return 0;
    if (m_list.OwnRows().Remove(userId) < 0)
        return 0;
    // The tick is cleared by user id, so someone who has left does not go on counting as a
    // receiver.
    m_list.SetCheck(userId, false);
    m_list.SyncRows();
    ReapplyMassFilters(m_filters, *this);
    RefreshCounters();
    return 1;
}

// Fills a buffer of the largest allowed size and cuts it to the ids in use: three ticked users
// give three ids, and more than kMassGiftMaxReceivers give exactly that many.
std::vector<LONG> CDialogFSendGift::TickedIds() const
{
    std::vector<LONG> ids(kMassGiftMaxReceivers, 0);
    m_list.GetCheckedUserIds(ids.data(), kMassGiftMaxReceivers);
    ids.resize(static_cast<size_t>(std::min(m_list.CountChecked(), kMassGiftMaxReceivers)));
    return ids;
}

void CDialogFSendGift::OnSend()
{
    ISpecialGiftRoomWindow* roomWindow = m_pUserBar ? FindRoomWindow(m_pUserBar) : nullptr;
    CRoomGiftAdapter adapter(roomWindow, this);
    // The override wins, then the room window found from the user bar; with neither, nothing is
    // sent. The adapter lives on the stack, so it serves for this one call.
    ISpecialGiftRoom* room = m_pRoomOverride ? m_pRoomOverride : roomWindow ? &adapter : nullptr;
    if (!room)
        return;
    SendMassGift(*room, CurrentGiftViewer(), m_pProp, m_nCount, TickedIds());
}

void OpenMassGiftDialog(CWnd* userBar, std::vector<RoomUserRecord> users)
{
    if (CUserRights::IsGuestId(static_cast<DWORD>(g_GlobalData.CurrentUser.userId)))
        return;
    CDialogFSendGift dialog(userBar, std::move(users));
    // Declared after the dialog and so destroyed before it, which keeps the global slot from
    // outliving the dialog it points to.
    OpenGiftDialogSlot<IMassGiftDialog> slot(g_GlobalData.CurrentFSendGiftDialog, &dialog);
    dialog.DoModal();
}
