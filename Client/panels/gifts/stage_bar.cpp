// The gift bar's window: its controls, tabs and pages, layout, painting and
// skin, and the receiver box.
#include "stage_bar.h"

#include "combo_skin_colors.h"
#include "ctl_color.h"
#include "dc_scopes.h"
#include "format_text.h"
#include "language_table.h"
#include "global_data.h"
#include "paths.h"
#include "skin_draw.h"
#include "skin_manager.h"
#include "stage_bar_layout.h"
#include "user_rights.h"
#include "web_links.h"

#include <algorithm>

// The template has no controls: OnInitDialog creates them in code and Layout places them.
const DialogResource CWndStageBar::kTemplate({IDD_STAGE_BAR, 285, 229, WS_CHILD, u"", {}});

BEGIN_MESSAGE_MAP(CWndStageBar, CDialog)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_CTLCOLOR()
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_CBN_SELENDOK(kReceiverBox, OnReceiverChosen)
    ON_CBN_EDITCHANGE(kReceiverBox, OnReceiverEdited)
    ON_CBN_KILLFOCUS(kReceiverBox, OnReceiverLeft)
    ON_MESSAGE(WM_LINK_CLICKED, OnLinkClicked)
    ON_MESSAGE(WM_STAGE_BAR_TEXT, OnHallText)
END_MESSAGE_MAP()

namespace {

constexpr UINT_PTR kPackageTimer = 1000;
constexpr const char16_t* kEveryoneText = u"所有人";
constexpr const char16_t* kLockTip = u"锁定道具数目";
constexpr const char16_t* kUnlockTip = u"道具数目恢复";

HBITMAP LoadSkinBitmap(const char16_t* file, COLORREF key = kSkinKey)
{
    return g_SkinManager.LoadBitmap(CSkinManager::SkinFolder() + file, key);
}

void Place(CWnd& window, const BarRect& r)
{
    // Windows that do not exist yet are skipped, so Layout may run before all the controls are
    // there.
    if (window.GetSafeHwnd())
        window.MoveWindow(r.left, r.top, r.Width(), r.Height());
}

} // namespace

CWndStageBar::CWndStageBar() : CWndStageBar(Look{}) {}

CWndStageBar::CWndStageBar(const Look& look) : CDialog(kTemplate, nullptr), m_look(look) {}

CWndStageBar::~CWndStageBar()
{
    // The window goes while the members are still alive, because OnDestroy uses the tabs. The base
    // class destructor would be too late for that.
    if (m_hWnd)
        DestroyWindow();
    std::lock_guard<CCriticalSection> lock(g_GlobalData.GetCatalogueLock());
    // The global pointers are cleared just when they point into this bar's catalogue, as another
    // owner may have set its own since. The lock keeps readers from following a pointer while its
    // list goes away.
    if (g_GlobalData.CurrentProps == &m_catalogue.props)
        g_GlobalData.CurrentProps = nullptr;
    if (g_GlobalData.CurrentCategories == &m_catalogue.categories)
        g_GlobalData.CurrentCategories = nullptr;
    m_catalogue.props.clear();
}

BOOL CWndStageBar::CreateBar(CWnd* parent, UINT id)
{
    if (!Create(IDD_STAGE_BAR, parent))
        return FALSE;
    // The dialog is created from its template id; the id the parent knows it by is set afterwards.
    SetDlgCtrlID(static_cast<int>(id));
    return TRUE;
}

int CWndStageBar::OnCreate(LPCREATESTRUCT cs)
{
    // Clipping keeps the bar's painting from running over its child controls and its neighbours.
    ModifyStyle(0, WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    return CDialog::OnCreate(cs);
}

BOOL CWndStageBar::OnInitDialog()
{
    CDialog::OnInitDialog();
    g_LanguageTable.LocalizeDialog(this, IDD_STAGE_BAR);
    const DWORD label = WS_CHILD | WS_VISIBLE;
    const CRect none(0, 0, 0, 0);
    m_giveLabel.Create(u"赠与", label, none, this, kGiveLabel);
    m_countLabel.Create(u"数目", label, none, this, kCountLabel);
    m_couponLabel.Create(u"点券:", label, none, this, kCouponLabel);
    m_couponValue.Create(u"", label, none, this, kCouponValue);
    m_pointLabel.Create(u"积分:", label, none, this, kPointLabel);
    m_pointValue.Create(u"", label, none, this, kPointValue);
    m_moneyValue.Create(u"", label, none, this, kMoneyValue);
    for (CZWStatic* s : {&m_giveLabel, &m_countLabel, &m_couponLabel, &m_pointLabel})
        s->SetText(s == &m_giveLabel ? u"赠与" : s == &m_countLabel ? u"数目" : s == &m_couponLabel ? u"点券:" : u"积分:");
    const char16_t* linkTexts[3] = {u"充值点券", u"消费明细", u"积分换币"};
    // The three links take consecutive control ids starting at kBuyLink.
    for (int i = 0; i < 3; ++i) {
        m_links[i].Create(u"", label | SS_NOTIFY, none, this, kBuyLink + static_cast<UINT>(i));
        m_links[i].SetText(linkTexts[i]);
    }
    UpdateBalance();

    m_receiverBox.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL, CRect(0, 0, 100, 200),
                         this, kReceiverBox);
    m_receiverBox.SetFont(&g_SkinManager.NormalFont);
    m_receiverBox.SetToolTipText(u"");
    m_receiverBox.SetWindowText(u"");
    // The entry for everyone is the first in the box, and ResetReceivers puts it back after
    // clearing.
    AddReceiver(kEveryoneText, kEveryone);
    m_countBox.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL, CRect(0, 0, 55, 200), this,
                      kCountBox);
    m_countBox.SetFont(&g_SkinManager.NormalFont);
    for (const char16_t* count : m_look.counts)
        m_countBox.AddString(count);
    m_countBox.SetWindowText(u"1");
    m_countLock.Create(u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 16, 16), this, kCountLock);

    // The order matters: the catalogue decides how many pages there are, and LoadSkin must follow
    // because the tabs were made before their picture was loaded and get it there. Selecting a tab
    // and the layout then work on complete controls.
    LoadGiftCatalogue();
    CreatePages();
    LoadSkin(FALSE);
    if (!m_catalogue.props.empty())
        g_GlobalData.CurrentProps = &m_catalogue.props;
    SelectTab(0);
    CRect client;
    GetClientRect(&client);
    Layout(client.left, client.top, client.right, client.bottom);
    // The package may still be on its way. The timer looks once a second until it is ready, then
    // OnTimer reloads the page and stops the timer.
    if (!g_GlobalData.PackageReady)
        SetTimer(kPackageTimer, 1000, nullptr);
    return TRUE;
}

std::unique_ptr<CWndStageListEx> CWndStageBar::MakePage() { return std::make_unique<CWndStageListEx>(this); }

std::unique_ptr<CWndPackageListEx> CWndStageBar::MakePackagePage() { return std::make_unique<CWndPackageListEx>(this); }

std::unique_ptr<CZWDflBtn> CWndStageBar::MakeTab(const CString& title, int id)
{
    auto tab = std::make_unique<CZWDflBtn>();
    // Returns null when the button cannot be created; callers skip such a tab or leave the package
    // tab empty.
    if (!tab->Create(title.GetString(), WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 50, 27), this,
                     static_cast<UINT>(id)))
        return nullptr;
    tab->SetFont(&g_SkinManager.NormalFont);
    tab->m_crText = m_look.tabText;
    tab->m_crPressedText = m_look.tabPressedText;
    // The picture is missing on the first load, when LoadSkin has not run yet; tabs added later
    // take it here.
    if (m_tabPicture.GetSafeHandle())
        tab->SetBitmap(m_tabPicture, kSkinKey, 4);
    return tab;
}

void CWndStageBar::CreatePages()
{
    // One page per category up to kMaxPages. The page's position in m_pages is its category's
    // position in the catalogue, and LoadPages relies on that.
    for (size_t i = 0; i < m_catalogue.categories.size() && i < kMaxPages; ++i) {
        auto page = MakePage();
        page->CreatePage(this);
        m_pages.push_back(std::move(page));
    }
    LoadPages();
    if (HasPackagePage()) {
        m_packagePage = MakePackagePage();
        m_packagePage->CreatePage(this);
        m_packagePage->LoadPackageProps(g_GlobalData.PropIds, g_GlobalData.Packages, m_pRoom);
    }
}

void CWndStageBar::LoadPages()
{
    // Stops at the shorter of the two lists, so neither surplus pages nor surplus categories are
    // touched.
    for (size_t i = 0; i < m_pages.size() && i < m_catalogue.categories.size(); ++i) {
        m_pages[i]->LoadProps(m_catalogue.categories[i].ID, &m_catalogue.props, m_pRoom);
        m_pages[i]->UpdateScrollBar();
        m_pages[i]->Invalidate(FALSE);
    }
}

CString CWndStageBar::CatalogueFile() const
{
    const int builder = g_GlobalData.GetPartnerId();
    // A bar with a partner id of its own reads from that partner's folder: with builder 5 and
    // partner 12 the file is Item12\stage5.xml. With partner 0 or 5 it is Item\stage5.xml.
    if (m_nPartnerId != 0 && m_nPartnerId != builder)
        return FormatText(u"Item%d\\stage%d.xml", static_cast<int>(m_nPartnerId), builder);
    return FormatText(u"Item\\stage%d.xml", builder);
}

void CWndStageBar::LoadGiftCatalogue()
{
    m_tabs.clear();
    m_tabIds.clear();
    m_packageTab.reset();
    {
        std::lock_guard<CCriticalSection> lock(g_GlobalData.GetCatalogueLock());
        // The global pointers are set to the members' addresses, which stay the same when the
        // catalogue is assigned below. The lock covers both steps, so a reader that takes it sees
        // the old content or the new, not a half-filled list.
        g_GlobalData.CurrentCategories = &m_catalogue.categories;
        g_GlobalData.CurrentProps = &m_catalogue.props;
        m_catalogue = LoadGiftCatalogueFile(GetAppPath() + CatalogueFile());
    }
    const std::vector<int> ids = CategoryTabIds(m_catalogue.categories.size());
    for (size_t i = 0; i < m_catalogue.categories.size(); ++i) {
        // The id is picked by the number of tabs made so far, not by i. A tab that fails to be
        // created thus uses up no id, and m_tabs and m_tabIds stay parallel, as OnCommand needs.
        if (auto tab = MakeTab(m_catalogue.categories[i].Name, ids[m_tabs.size()])) {
            m_tabIds.push_back(ids[m_tabs.size()]);
            m_tabs.push_back(std::move(tab));
        }
    }
    if (HasPackagePage())
        m_packageTab = MakeTab(u"包裹", kPackageTab);
}

void CWndStageBar::ReloadCategoryPages()
{
    LoadPages();
    SelectTab(m_nCurrentTab);
}

void CWndStageBar::SwapInCatalogue(GiftCatalogue& incoming)
{
    // Counted before any tab is added: tabs below this number are renamed, those from it on are
    // created.
    const size_t existing = m_tabs.size();
    {
        std::lock_guard<CCriticalSection> lock(g_GlobalData.GetCatalogueLock());
        // The leading :: calls the free function of the same name. When it reports no swap, pages
        // and tabs stay as they are.
        if (!::SwapInCatalogue(m_catalogue, incoming))
            return;
    }
    for (size_t i = 0; i < m_catalogue.categories.size() && i < kMaxPages; ++i) {
        if (i >= m_pages.size()) {
            auto page = MakePage();
            page->CreatePage(this);
            m_pages.push_back(std::move(page));
        }
        // Each page is hidden first; SelectTab shows the chosen one at the end.
        m_pages[i]->ShowWindow(SW_HIDE);
    }
    // Pages past the new categories must not point at the old list.
    for (size_t i = m_catalogue.categories.size(); i < m_pages.size(); ++i)
        m_pages[i]->LoadProps(-1, &m_catalogue.props, m_pRoom);
    LoadPages();
    // The list of ids must reach past the tabs already there, because new ones index it by
    // m_tabs.size(). With 3 tabs and 5 categories within the page limit, ids for 5 are made: tabs
    // 0 to 2 are renamed, and 3 and 4 take the last two.
    const std::vector<int> ids = CategoryTabIds(std::max(existing, std::min<size_t>(m_catalogue.categories.size(), kMaxPages)));
    for (size_t i = 0; i < m_catalogue.categories.size(); ++i) {
        if (i < existing) {
            m_tabs[i]->SetWindowText(m_catalogue.categories[i].Name);
            m_tabs[i]->Invalidate();
        } else if (i < kMaxPages) {
            if (auto tab = MakeTab(m_catalogue.categories[i].Name, ids[m_tabs.size()])) {
                m_tabIds.push_back(ids[m_tabs.size()]);
                m_tabs.push_back(std::move(tab));
            }
        }
    }
    // The new look jumps to the first tab after a swap, while the old look stays on the tab that
    // was open.
    SelectTab(m_look.newLook ? 0 : m_nCurrentTab);
    FitTabs();
}

void CWndStageBar::FitTabs()
{
    CRect client;
    GetClientRect(&client);
    // The width of the tabs depends on their number, so a change in it calls for a full layout.
    Layout(client.left, client.top, client.right, client.bottom);
}

void CWndStageBar::SelectTab(int index)
{
    m_nCurrentTab = index;
    // kPackagePage is a marker and not a position in m_tabs. Choosing it releases every category
    // tab and hides their pages.
    const bool package = index == kPackagePage;
    for (size_t i = 0; i < m_tabs.size(); ++i) {
        const bool chosen = !package && static_cast<int>(i) == index;
        m_tabs[i]->SetState(chosen);
        m_tabs[i]->Invalidate();
        // A tab may have no page, since pages stop at kMaxPages; its button still changes state.
        if (CWndStageListEx* page = GetPage(i)) {
            page->ShowWindow(chosen ? SW_SHOW : SW_HIDE);
            if (chosen)
                page->UpdateScrollBar();
        }
    }
    if (m_packageTab) {
        m_packageTab->SetState(package);
        m_packageTab->Invalidate();
    }
    if (m_packagePage)
        m_packagePage->ShowWindow(package ? SW_SHOW : SW_HIDE);
}

void CWndStageBar::Layout(int left, int top, int right, int bottom)
{
    const StageBarLayout l = LayoutStageBar(left, top, right, bottom, m_tabs.size(), m_look.newLook, IsKtvRoom());
    // A tab keeps the height of its picture's row and ends where the layout says.
    auto placeTab = [](CZWDflBtn& tab, BarRect r) {
        CRect now;
        tab.GetWindowRect(&now);
        // Keeps the lower edge and raises the upper one no further than the slot allows: in a slot
        // from 0 to 27, a button 24 high starts at 3, and one 30 high is cut to 27. A button
        // without height takes the whole slot.
        if (now.Height() > 0)
            r.top = std::max(r.top, r.bottom - now.Height());
        Place(tab, r);
    };
    for (size_t i = 0; i < m_tabs.size(); ++i)
        placeTab(*m_tabs[i], l.tabs[i]);
    if (m_packageTab)
        placeTab(*m_packageTab, l.packageTab);
    for (auto& page : m_pages)
        Place(*page, l.pages);
    if (m_packagePage)
        Place(*m_packagePage, l.packagePage);
    Place(m_giveLabel, l.giveLabel);
    Place(m_receiverBox, l.receiverBox);
    Place(m_countLabel, l.countLabel);
    Place(m_countBox, l.countBox);
    Place(m_countLock, l.lock);
    Place(m_couponLabel, l.couponLabel);
    Place(m_couponValue, l.couponValue);
    Place(m_pointLabel, l.pointLabel);
    Place(m_pointValue, l.pointValue);
    for (int i = 0; i < 3; ++i)
        Place(m_links[i], l.links[i]);
    // The money value has no place in the layout and gets a default rectangle, although its text
    // is still kept up to date.
    Place(m_moneyValue, BarRect{});
    Invalidate(FALSE);
}

void CWndStageBar::OnSize(UINT type, int cx, int cy)
{
    CDialog::OnSize(type, cx, cy);
    // The lock button is the last of the fixed controls to be created, so its handle shows that
    // the others exist. Earlier WM_SIZE messages are left to the base class.
    if (m_countLock.GetSafeHwnd())
        Layout(0, 0, cx, cy);
}

void CWndStageBar::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    PaintBar(dc, client);
}

void CWndStageBar::PaintBar(CDC& dc, const CRect& client)
{
    // The plain fill comes first and remains visible wherever a skin picture could not be loaded.
    dc.FillSolidRect(&client, g_SkinManager.PanelColor);
    if (m_topStrip.GetSafeHandle())
        DrawThreePartH(&dc, client.left, client.top, client.right, client.bottom, m_topStrip, 1, 0, nullptr);
    if (m_look.newLook) {
        dc.FillSolidRect(client.left, client.top, 1, client.Height(), RGB(221, 202, 236));
    } else {
        dc.Draw3dRect(&client, g_SkinManager.LineColor, g_SkinManager.LineColor);
        CRect pages(client.left, client.top + 26, client.right, client.bottom);
        dc.Draw3dRect(&pages, g_SkinManager.LineColor, g_SkinManager.LineColor);
    }
    // The bottom strip is 66 pixels high and leaves one pixel for the frame: in a client area 229
    // high it covers y 163 to 228.
    CRect strip(client.left + 1, client.bottom - 66, client.right - 1, client.bottom - 1);
    if (m_bottomStrip.GetSafeHandle())
        DrawTiledRow(&dc, strip.left, strip.top, strip.right, strip.bottom, m_bottomStrip, 1, 0, nullptr);
    if (!m_look.newLook)
        dc.Draw3dRect(client.left, client.bottom - 66, client.Width(), 66, g_SkinManager.LineColor,
                      g_SkinManager.LineColor);
}

HBRUSH CWndStageBar::OnCtlColor(CDC* dc, CWnd* window, UINT ctlColor) { return StaticCtlColorBrush(dc, window, ctlColor); }

void CWndStageBar::LoadSkin(BOOL redraw)
{
    // The old bitmaps are freed before new ones are attached, since Attach does not release a
    // handle the object already holds. A failed load attaches null, hence the handle tests below.
    for (CBitmap* b : {&m_topStrip, &m_bottomStrip, &m_tabPicture})
        b->DeleteObject();
    m_bottomStrip.Attach(LoadSkinBitmap(m_look.bottomStrip));
    m_topStrip.Attach(LoadSkinBitmap(m_look.topStrip));
    m_tabPicture.Attach(LoadSkinBitmap(m_look.tabPicture));
    // The panel colour stands in when the strip is missing. Labels of one row pass the same
    // offset: 6 for the upper row, 27 for the balances, 44 for the links.
    auto back = [&](CZWStatic& s, int offset) {
        s.SetBkColor(g_SkinManager.PanelColor);
        if (m_bottomStrip.GetSafeHandle())
            s.SetBackground(m_bottomStrip, 0, 0, offset);
    };
    for (CZWStatic* s : {&m_giveLabel, &m_countLabel})
        back(*s, 6);
    for (CZWStatic* s : {&m_couponLabel, &m_couponValue, &m_pointLabel, &m_pointValue})
        back(*s, 27);
    back(m_moneyValue, 44);
    const char16_t* icons[3] = {m_look.buyIcon, m_look.billIcon, m_look.exchangeIcon};
    for (int i = 0; i < 3; ++i) {
        back(m_links[i], 44);
        m_links[i].SetIcon(LoadSkinBitmap(icons[i]));
        m_links[i].SetTextFont(&g_SkinManager.NormalFont);
        m_links[i].SetHoverFont(&g_SkinManager.LinkFont);
    }
    m_countLock.SetBitmap(LoadSkinBitmap(m_look.lockPicture), kSkinKey, 7);
    m_countLock.SetToggleMode(1);
    // The tip names what the next click will do, so a locked count offers to restore it.
    m_countLock.SetToolTipText(m_bCountLocked ? kUnlockTip : kLockTip);
    SetComboSkinColors(m_receiverBox);
    SetComboSkinColors(m_countBox);
    m_receiverBox.SetToolTipText(u"");
    // The tabs were given the handle of the previous picture, which was deleted above, so each one
    // needs the new picture.
    for (auto& tab : m_tabs) {
        tab->m_crText = m_look.tabText;
        tab->m_crPressedText = m_look.tabPressedText;
        if (m_tabPicture.GetSafeHandle())
            tab->SetBitmap(m_tabPicture, kSkinKey, 4);
    }
    if (m_packageTab) {
        m_packageTab->m_crText = m_look.tabText;
        m_packageTab->m_crPressedText = m_look.tabPressedText;
        if (m_tabPicture.GetSafeHandle())
            m_packageTab->SetBitmap(m_tabPicture, kSkinKey, 4);
    }
    ApplyLabelColors();
    if (redraw)
        Invalidate();
}

void CWndStageBar::ApplyLabelColors()
{
    // These labels follow the skin's text colour; the balances use a fixed colour whatever the
    // skin.
    for (CZWStatic* s : {&m_giveLabel, &m_countLabel, &m_moneyValue})
        s->SetTextColor(g_SkinManager.ItemTextColor);
    for (CZWStatic* s : {&m_couponLabel, &m_couponValue, &m_pointLabel, &m_pointValue})
        s->SetTextColor(RGB(35, 67, 116));
    for (CStateBar& link : m_links)
        link.SetTextColor(g_SkinManager.BlueTextColor);
}

void CWndStageBar::OnTimer(UINT_PTR id)
{
    if (id != kPackageTimer)
        return CDialog::OnTimer(id);
    // Until the package is ready the timer just keeps running. The first tick after that fills the
    // page and ends the polling, so the reload happens once.
    if (!g_GlobalData.PackageReady)
        return;
    ReloadPackagePage();
    KillTimer(kPackageTimer);
}

void CWndStageBar::OnDestroy()
{
    // The tab buttons are released while their parent window still exists.
    m_tabs.clear();
    m_packageTab.reset();
    CDialog::OnDestroy();
}

BOOL CWndStageBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    // BN_CLICKED is 0, the same value a menu command has in the high word, so both kinds pass
    // here.
    if (HIWORD(wParam) == 0 || HIWORD(wParam) == BN_CLICKED) {
        if (id >= kFirstTab && id <= kFirstTab + 5) {
            // The id is looked up because the tabs' ids need not run in order; the position found
            // is the tab index. An id in the range without a tab is still treated as handled.
            const auto at = std::find(m_tabIds.begin(), m_tabIds.end(), static_cast<int>(id));
            if (at != m_tabIds.end())
                SelectTab(static_cast<int>(at - m_tabIds.begin()));
            return TRUE;
        }
        if (id == kPackageTab) {
            if (m_packageTab)
                SelectTab(kPackagePage);
            return TRUE;
        }
        if (id == kCountLock) {
            ToggleCountLock();
            return TRUE;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

BOOL CWndStageBar::PreTranslateMessage(MSG* msg)
{
    // In a dialog Enter would trigger OnOK and Escape OnCancel, which end it. The bar is a
    // permanent child window, so both keys stop here, even when typed in its boxes.
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_ESCAPE || msg->wParam == VK_RETURN))
        return TRUE;
    return CDialog::PreTranslateMessage(msg);
}

// Receivers ------------------------------------------------------------

void CWndStageBar::SetReceiver(const CString& text, LONG id)
{
    if (!m_receiverBox.GetSafeHwnd())
        return;
    // Text and id are set together so that the box does not show one user while gifts go to
    // another. An empty text with id 0 means no receiver.
    m_receiverBox.SetWindowText(text.GetString());
    m_nReceiverId = id;
}

int CWndStageBar::AddReceiver(const CString& name, LONG id)
{
    if (!m_receiverBox.GetSafeHwnd())
        return 0;
    // Entries are told apart by id, not by name. The result is 1 for a new entry and 0 when the id
    // is already listed or the box has no window.
    for (int i = 0; i < m_receiverBox.GetCount(); ++i)
        if (static_cast<LONG>(m_receiverBox.GetItemData(i)) == id)
            return 0;
    const int index = m_receiverBox.AddString(name.GetString());
    // Going through ULONG stores the id without sign extension: -1 is kept as 0xFFFFFFFF on 64-bit
    // too, and the cast to LONG when reading gives -1 again.
    m_receiverBox.SetItemData(index, static_cast<DWORD_PTR>(static_cast<ULONG>(id)));
    return 1;
}

void CWndStageBar::RemoveReceiver(LONG id)
{
    if (!m_receiverBox.GetSafeHwnd())
        return;
    for (int i = 0; i < m_receiverBox.GetCount(); ++i) {
        if (static_cast<LONG>(m_receiverBox.GetItemData(i)) != id)
            continue;
        m_receiverBox.DeleteString(static_cast<UINT>(i));
        // If the removed user was the chosen receiver, the choice is cleared too; otherwise the
        // next gift would still carry that id.
        if (id == m_nReceiverId)
            SetReceiver(CString(), 0);
        // Deleting shifts the later indexes, and AddReceiver lets an id in once, so the loop ends
        // here.
        return;
    }
}

void CWndStageBar::SelectReceiver(const CString& name, LONG id)
{
    // Has no effect when the id is already listed, so the user can be selected again without a
    // second entry.
    AddReceiver(name, id);
    SetReceiver(name, id);
}

void CWndStageBar::ResetReceivers()
{
    if (!m_receiverBox.GetSafeHwnd())
        return;
    m_receiverBox.ResetContent();
    AddReceiver(kEveryoneText, kEveryone);
    // Clearing the list leaves m_nReceiverId as it was, so the choice has to be reset separately.
    SetReceiver(CString(), 0);
}

CString CWndStageBar::GetReceiverText() const
{
    CString text;
    if (m_receiverBox.GetSafeHwnd())
        m_receiverBox.GetWindowText(text);
    return text;
}

CString CWndStageBar::GetCountText() const
{
    CString text;
    if (m_countBox.GetSafeHwnd())
        m_countBox.GetWindowText(text);
    return text;
}

void CWndStageBar::SetCountText(const CString& text)
{
    if (m_countBox.GetSafeHwnd())
        m_countBox.SetWindowText(text.GetString());
}

void CWndStageBar::OnReceiverChosen()
{
    const int index = m_receiverBox.GetCurSel();
    // A negative index means that no list entry is selected; the receiver then stays unchanged.
    if (index < 0)
        return;
    m_nReceiverId = static_cast<LONG>(m_receiverBox.GetItemData(index));
    CString text;
    m_receiverBox.GetLBText(index, text);
    m_receiverBox.SetToolTipText(text.GetString());
}

// A typed name picks the listed user of that name, never oneself or a guest.
void CWndStageBar::OnReceiverLeft()
{
    if (!m_bReceiverEdited)
        return;
    // Cleared before the lookup, so one edit is resolved once and leaving the box again without
    // typing changes nothing.
    m_bReceiverEdited = false;
    const CString text = GetReceiverText();
    // Empty text or a bar without a room gives 0 and ends in the branch that clears both the text
    // and the id.
    const LONG id = !text.IsEmpty() && m_pRoom ? m_pRoom->FindUserIdByName(text) : 0;
    if (id != 0 && !CUserRights::IsGuestId(static_cast<DWORD>(id)) &&
        !g_GlobalData.IsCurrentUserId(static_cast<DWORD>(id)))
        m_nReceiverId = id;
    else
        SetReceiver(CString(), 0);
}

void CWndStageBar::ToggleCountLock()
{
    m_bCountLocked = !m_bCountLocked;
    m_countLock.SetToggle(m_bCountLocked ? 1 : 0);
    m_countLock.SetToolTipText(m_bCountLocked ? kUnlockTip : kLockTip);
    // Unlocking puts the count back to 1, while locking keeps the number that is there.
    if (!m_bCountLocked)
        SetCountText(u"1");
}

// Balances and links ---------------------------------------------------

void CWndStageBar::UpdateBalance()
{
    // May run before the controls exist, since each value is written just when its label has a
    // window.
    ShowCoupons();
    ShowPoints();
    if (m_moneyValue.GetSafeHwnd())
        m_moneyValue.SetText(CString(FormatText(u"%d", static_cast<int>(g_GlobalData.CurrentUser.money))).GetString());
}

void CWndStageBar::OnBalanceChanged(LONG, LONG result)
{
    // The figures are refreshed before the exchange dialog hears the result, so the bar is already
    // current when the dialog reacts. The first argument is not used.
    UpdateBalance();
    if (m_pExchangeDialog)
        m_pExchangeDialog->OnExchangeDone(static_cast<int>(result));
}

void CWndStageBar::ShowCoupons()
{
    if (m_couponValue.GetSafeHwnd())
        m_couponValue.SetText(CString(FormatText(u"%d", static_cast<int>(g_GlobalData.CurrentUser.dotMoney))).GetString());
}

void CWndStageBar::ShowPoints()
{
    // The points shown are the user's coins field, the same figure the point exchange dialog is
    // opened with.
    if (m_pointValue.GetSafeHwnd())
        m_pointValue.SetText(CString(FormatText(u"%d", static_cast<int>(g_GlobalData.CurrentUser.coins))).GetString());
}

LRESULT CWndStageBar::OnLinkClicked(WPARAM link, LPARAM)
{
    // The message carries the clicked link's window handle, which is compared with the three links
    // in turn; an unknown handle does nothing.
    const HWND clicked = reinterpret_cast<HWND>(link);
    if (clicked == m_links[0].GetSafeHwnd()) {
        // Without a room both room values are sent as 0: for partner 5 the query is
        // ?parterid=5&roomid=0&managerid=0. The other two links do nothing without a room.
        const CString url = g_GlobalData.RoomBuyDotmoney +
                            FormatText(u"?parterid=%d&roomid=%d&managerid=%d", g_GlobalData.GetPartnerId(),
                                       m_pRoom ? static_cast<int>(m_pRoom->GetCurrentRoomId()) : 0,
                                       m_pRoom ? static_cast<int>(m_pRoom->GetManagerId()) : 0);
        OpenUrl(m_hWnd, url, SW_SHOWNORMAL);
    } else if (clicked == m_links[1].GetSafeHwnd()) {
        if (m_pRoom)
            m_pRoom->OpenGiftRecords();
    } else if (clicked == m_links[2].GetSafeHwnd()) {
        if (m_pRoom)
            m_pRoom->OpenPointExchange();
    }
    return 0;
}
