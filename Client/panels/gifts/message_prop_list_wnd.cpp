/*
 * Shows the part of a gift catalogue that passes one filter as a scrolling grid and reports the
 * pick to the owner. OnInitDialog fills three parallel vectors (buttons, prop ids, pictures), so
 * one index means the same prop in each. The buttons are child windows but the pictures are only
 * painted, so PlaceButtons and OnPaint must apply the same column, row and scroll offset. Clicks
 * on the window and button notifications both end in Choose, which counts from 1.
 */
#include "message_prop_list_wnd.h"

#include "format_text.h"
#include "language_table.h"
#include "paths.h"
#include "prop_list_layout.h"
#include "skin_manager.h"
#include "stage_bar_layout.h"

#include <algorithm>

const DialogResource CWndStageList::kTemplate({IDD_STAGE_LIST, 279, 146, WS_CHILD | WS_VISIBLE, u"", {}});

BEGIN_MESSAGE_MAP(CWndStageList, CDialog)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

constexpr LONG kGiftCategory = 5, kMinimumPrice = 200000;
constexpr UINT kScrollBarId = 100;

// The price bound is inclusive: 200000 is listed, 199999 is not. The three ids are left out at any
// price; OnPropChosen in gift_choice.cpp opens a dialog for each of them before it looks at
// receiver or count.
bool Listed(const PropInfo& p)
{
    return p.category == kGiftCategory && p.PRICEDOT >= kMinimumPrice && p.ID != 2067 && p.ID != 2099 && p.ID != 5046;
}

} // namespace

CWndStageList::CWndStageList(CWnd* parent, IStageListOwner* owner, const std::list<PropInfo>* props)
    : CDialog(kTemplate, parent), m_pOwner(owner), m_pProps(props)
{
}

CWndStageList::~CWndStageList()
{
    // Destroying the window here, while the members still exist, lets OnDestroy run on a whole
    // object.
    if (m_hWnd)
        DestroyWindow();
}

BOOL CWndStageList::CreateList(CWnd* parent) { return Create(IDD_STAGE_LIST, parent); }

BOOL CWndStageList::OnInitDialog()
{
    CDialog::OnInitDialog();
    g_LanguageTable.LocalizeDialog(this, IDD_STAGE_LIST);
    if (m_pProps) {
        for (const PropInfo& prop : *m_pProps) {
            if (!Listed(prop))
                continue;
            auto button = std::make_unique<CButton>();
            // The id uses the vector's size before the push, so the first button gets kFirstButton
            // and OnCommand can turn an id back into a position. BS_RADIOBUTTON does not check
            // itself; Choose sets every check mark.
            button->Create(prop.Name, WS_CHILD | WS_VISIBLE | BS_RADIOBUTTON, CRect(0, 0, 80, 20), this,
                           kFirstButton + static_cast<UINT>(m_buttons.size()));
            button->SetFont(&g_SkinManager.NormalFont);
            auto picture = std::make_unique<CSkinPicture>();
            // A picture that is missing or does not load is replaced by the default one. The
            // object is stored even if that fails too, because skipping it would shift the later
            // pictures against their buttons.
            const CString path = GetAppPath() + prop.PICPATH;
            if (!FileExists(path) || !picture->Load(path))
                picture->Load(CSkinManager::SkinFolder() + u"DefaultProp_6.png");
            m_buttons.push_back(std::move(button));
            m_propIds.push_back(prop.ID);
            m_pictures.push_back(std::move(picture));
        }
    }
    m_nContentHeight = MessagePropContentHeight(static_cast<int>(m_buttons.size()));
    m_tooltip.Create(this);
    m_tooltip.Activate(TRUE);
    m_scrollBar.Create(this, kScrollBarId);
    // All buttons were created at the same spot, so this call is what first spreads them over the
    // grid.
    PlaceButtons();
    return TRUE;
}

void CWndStageList::PlaceButtons()
{
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        // Index 4 is column 1, row 1: unscrolled, its button lands at x 95, y 105.
        const int c = static_cast<int>(i % 3), r = static_cast<int>(i / 3);
        m_buttons[i]->MoveWindow(15 + 80 * c, 60 * r - m_nScrollPos + 45, 80, 20);
    }
}

void CWndStageList::UpdateScrollBar()
{
    // A size message can come before OnInitDialog has created the bar; then there is nothing to
    // update. The busy flag turns away nested calls while the bar is moved or shown.
    if (m_bScrollBarBusy || !m_scrollBar.GetSafeHwnd())
        return;
    m_bScrollBarBusy = true;
    CRect client;
    GetClientRect(&client);
    if (m_nContentHeight < client.Height()) {
        m_scrollBar.ShowWindow(SW_HIDE);
        // When everything fits, the offset goes back to 0, so callers must run PlaceButtons after
        // this method, not before.
        m_nScrollPos = 0;
    } else {
        m_scrollBar.MoveWindow(client.right - CSkinScrollBar::kWidth, 0, CSkinScrollBar::kWidth, client.Height());
        m_scrollBar.SetRange(m_nContentHeight, client.Height());
        m_scrollBar.SetPos(m_nScrollPos);
        m_scrollBar.ShowWindow(SW_SHOW);
    }
    m_bScrollBarBusy = false;
}

void CWndStageList::OnSize(UINT type, int cx, int cy)
{
    CDialog::OnSize(type, cx, cy);
    UpdateScrollBar();
    PlaceButtons();
}

void CWndStageList::OnVScroll(UINT code, UINT pos, CScrollBar*)
{
    CRect client;
    GetClientRect(&client);
    m_nScrollPos = PropListScroll(static_cast<int>(code), m_nScrollPos, static_cast<int>(pos), m_nContentHeight,
                                  client.Height());
    m_scrollBar.SetPos(m_nScrollPos);
    // This may reset the position to 0, so the buttons are placed only afterwards. The repaint
    // needs no erase because OnPaint fills the whole client area.
    UpdateScrollBar();
    PlaceButtons();
    Invalidate(FALSE);
}

BOOL CWndStageList::OnMouseWheel(UINT, short delta, CPoint)
{
    // Each wheel message moves one line, whatever the size of delta; a delta of 0 counts as down.
    OnVScroll(delta <= 0 ? SB_LINEDOWN : SB_LINEUP, 0, nullptr);
    return TRUE;
}

void CWndStageList::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, RGB(255, 255, 255));
    for (size_t i = 0; i < m_pictures.size(); ++i) {
        const int c = static_cast<int>(i % 3), r = static_cast<int>(i / 3);
        // Index 4 is drawn at x 114, y 70 when unscrolled, ending just above its button at y 105.
        // Pictures that never loaded leave a blank.
        if (m_pictures[i]->IsLoaded())
            m_pictures[i]->Render(&dc, 34 + 80 * c, 60 * r - m_nScrollPos + 10, 34, 34);
    }
}

void CWndStageList::Choose(int k)
{
    // Callers pass positions unchecked, so values outside the list are dropped here. Choosing the
    // checked button again still tells the owner.
    if (k < 1 || k > static_cast<int>(m_buttons.size()))
        return;
    for (size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->SetCheck(static_cast<int>(i) == k - 1 ? BST_CHECKED : BST_UNCHECKED);
    if (m_pOwner)
        m_pOwner->SetChosenProp(m_propIds[static_cast<size_t>(k - 1)], 1);
}

void CWndStageList::OnLButtonUp(UINT, CPoint point) { Choose(MessagePropButtonAt(point.x, point.y, m_nScrollPos)); }

BOOL CWndStageList::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    // Id 61202 becomes position 1. Ids past the last button also pass this test and are dropped by
    // Choose.
    if (HIWORD(wParam) == BN_CLICKED && id > kFirstButton - 1)
        Choose(static_cast<int>(id - (kFirstButton - 1)));
    return CDialog::OnCommand(wParam, lParam);
}

CString CWndStageList::TipAt(CPoint point) const
{
    const int k = MessagePropButtonAt(point.x, point.y, m_nScrollPos);
    if (k < 1 || k > static_cast<int>(m_propIds.size()) || !m_pProps)
        return CString();
    // Only ids are kept per button, so name and price are looked up in the caller's list on each
    // call. That list is not copied and must outlive this window.
    for (const PropInfo& prop : *m_pProps)
        if (prop.ID == m_propIds[static_cast<size_t>(k - 1)])
            return FormatText(u"%s (价格: %d点券)", prop.Name, static_cast<int>(prop.PRICEDOT));
    return CString();
}

void CWndStageList::OnMouseMove(UINT flags, CPoint point)
{
    const CString tip = TipAt(point);
    // The whole window is a single tool whose text follows the mouse. It is removed between props,
    // and m_bHasTool keeps it from being added twice.
    if (!tip.IsEmpty()) {
        if (m_bHasTool) {
            m_tooltip.UpdateTipText(tip.GetString(), this);
        } else {
            m_tooltip.AddTool(this, tip.GetString());
            m_bHasTool = true;
        }
    } else if (m_bHasTool) {
        m_tooltip.DelTool(this);
        m_bHasTool = false;
    }
    CDialog::OnMouseMove(flags, point);
}

void CWndStageList::OnDestroy()
{
    m_buttons.clear();
    m_pictures.clear();
    CDialog::OnDestroy();
}

BOOL CWndStageList::PreTranslateMessage(MSG* msg)
{
    // The tooltip sees mouse messages only if they are relayed, and it has no handle until
    // OnInitDialog creates it.
    if (m_tooltip.GetSafeHwnd())
        m_tooltip.RelayEvent(msg);
    return CDialog::PreTranslateMessage(msg);
}
