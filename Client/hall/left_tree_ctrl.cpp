/*
 * Shows the channel tree model as rows of a tree control and paints each row from skin bitmaps.
 * Refill rebuilds the items through the recursive Insert, while ShowCounts finds existing items by
 * their data value and changes only their tags. A mouse press remembers its item and, when the
 * owner says the hall is ready, posts a message back to the tree, whose handler passes the item to
 * the owner; card games go to the owner at once. The icon bases and the remembered item hold item
 * handles, so they are valid only until the next Refill.
 */
#include "left_tree_ctrl.h"

#include "dc_scopes.h"
#include "global_data.h"
#include "program_resources.h"
#include "skin_draw.h"
#include "skin_manager.h"

namespace {

constexpr UINT IDB_TREE_LEAF_MARKER = 283;
constexpr COLORREF kTreeBack = 0xFDF9ED;
const ResourceFileRegistration kLeafMarker(ResourceKind::Bitmap, IDB_TREE_LEAF_MARKER,
                                           u"Skins\\CorvixClient\\Main\\left_tree_marker.bmp");

CSize SizeOf(HBITMAP bitmap)
{
    BITMAP bm{};
    // A null or unreadable bitmap gives 0 by 0, so the icon and arrow code gets a cell height of 0
    // and draws nothing.
    if (!bitmap || !::GetObjectW(bitmap, sizeof bm, &bm))
        return {0, 0};
    return {bm.bmWidth, bm.bmHeight};
}

void Reload(CBitmap& bitmap, const char16_t* name)
{
    // The old bitmap goes first, so a failed load leaves the member empty and DrawItem leaves that
    // picture out.
    bitmap.DeleteObject();
    if (HBITMAP b = g_SkinManager.LoadBitmap(CSkinManager::SkinFolder() + name, 0xFF00FF))
        bitmap.Attach(b);
}

} // namespace

BEGIN_MESSAGE_MAP(CLeftTreeCtrl, CGroupTreeCtrl)
    ON_WM_CREATE()
    ON_WM_LBUTTONDOWN()
    ON_WM_CONTEXTMENU()
    ON_MESSAGE(WM_TREE_ITEM_ACTION, OnTreeItemAction)
    ON_NOTIFY_REFLECT(NM_CLICK, OnClickSwallowed)
    ON_NOTIFY_REFLECT(TVN_SELCHANGED, OnClickSwallowed)
END_MESSAGE_MAP()

CLeftTreeCtrl::CLeftTreeCtrl() { m_bSkinDrawing = TRUE; }

CLeftTreeCtrl::~CLeftTreeCtrl() = default;

int CLeftTreeCtrl::OnCreate(LPCREATESTRUCT)
{
    if (Default() == -1)
        return -1;
    SetItemBackground(LoadBitmapW(nullptr, MAKEINTRESOURCEW(IDB_TREE_LEAF_MARKER)), -1);
    LoadSkin(FALSE);
    return 0;
}

void CLeftTreeCtrl::LoadSkin(BOOL repaint)
{
    m_crBack = kTreeBack;
    m_crText = g_SkinManager.ItemTextColor;
    m_crSelectedGroupText = g_SkinManager.BlueTextColor;
    m_crSelectedMemberText = 0xFFFFFF;
    Reload(m_rowBack, u"left_tree_childitem.bmp");
    Reload(m_icons, u"left_tree_arrow.bmp");
    Reload(m_arrows, u"ExtendArrow.bmp");
    if (repaint && m_hWnd)
        Invalidate(FALSE);
}

void CLeftTreeCtrl::Insert(const ChannelNode& node, HTREEITEM parent)
{
    const int image = node.image >= 0 ? node.image : -1;
    HTREEITEM item = InsertItem(node.text, image, image, parent ? parent : TVI_ROOT);
    SetItemData(item, node.data);
    SetItemStyle(item, node.color, nullptr);
    SetItemNote(item, node.note);
    if (node.hasCount)
        SetItemTag(item, node.count);
    // DrawItem looks up an icon base for top-level rows only: base 2 draws cell 2 while collapsed
    // and cell 3 while expanded.
    if (!parent)
        SetIconBase(item, node.iconBase);
    for (const auto& child : node.children)
        Insert(*child, item);
    // Expanding waits until the children are in, because a tree item without children cannot
    // expand.
    if (node.expanded)
        Expand(item, TVE_EXPAND);
}

void CLeftTreeCtrl::Refill(const CChannelTreeModel& model)
{
    // What is keyed by item handles is dropped before the handles end. An action message still in
    // the queue then finds no remembered item and does nothing.
    ClearItemInfo();
    m_iconBase.clear();
    m_remembered = nullptr;
    DeleteAllItems();
    for (const auto& node : model.TopLevel())
        Insert(*node, nullptr);
    if (GetScrollPos(SB_VERT) > 0)
        SendMessage(WM_VSCROLL, SB_TOP, 0);
    Invalidate(FALSE);
}

void CLeftTreeCtrl::ShowCounts(const CChannelTreeModel& model)
{
    std::function<void(const std::vector<std::unique_ptr<ChannelNode>>&)> walk =
        [&](const std::vector<std::unique_ptr<ChannelNode>>& nodes) {
            for (const auto& node : nodes) {
                // A node whose item is not found is passed over, but its children are still looked
                // up.
                if (node->hasCount)
                    if (HTREEITEM item = FindItemByData(node->data, 64))
                        SetItemTag(item, node->count);
                walk(node->children);
            }
        };
    walk(model.TopLevel());
    Invalidate(FALSE);
}

HTREEITEM CLeftTreeCtrl::FindItemByData(DWORD_PTR data, int depth, HTREEITEM parent) const
{
    // The depth counts levels: 1 searches only the siblings at the starting level, 2 adds their
    // children. The walk goes down before it goes on, so with duplicate data the first item in
    // display order wins.
    if (depth <= 0)
        return nullptr;
    for (HTREEITEM item = parent ? GetChildItem(parent) : GetRootItem(); item; item = GetNextSiblingItem(item)) {
        if (GetItemData(item) == data)
            return item;
        if (HTREEITEM found = FindItemByData(data, depth - 1, item))
            return found;
    }
    return nullptr;
}

void CLeftTreeCtrl::OnLButtonDown(UINT flags, CPoint point)
{
    HTREEITEM item = HitTest(point);
    // A press on empty space stores null, which makes ActivateCurrent return 0 afterwards.
    m_remembered = item;
    if (item) {
        const int game = CChannelTreeModel::CardGameOf(CChannelTreeModel::DecodeId(GetItemData(item)));
        if (game >= 0) {
            if (m_owner)
                m_owner->OpenCardGame(game);
            // The base handler is left out for a card game, so the press does not go on to the
            // tree's normal handling.
            return;
        }
    }
    CGroupTreeCtrl::OnLButtonDown(flags, point);
    // Posted rather than called, so the action runs after the base handler is done with the press.
    // The data is taken now, the item's text when the message arrives.
    if (item && m_owner && m_owner->IsHallReady())
        PostMessage(WM_TREE_ITEM_ACTION, GetItemData(item), 0);
}

LRESULT CLeftTreeCtrl::OnTreeItemAction(WPARAM data, LPARAM)
{
    if (m_remembered)
        ItemAction(m_remembered, data, GetItemText(m_remembered));
    return 0;
}

int CLeftTreeCtrl::ItemAction(HTREEITEM item, DWORD_PTR data, const CString& text)
{
    if (!m_owner)
        return 0;
    m_owner->OnTreeItemAction(item, data, text);
    return 1;
}

int CLeftTreeCtrl::ActivateCurrent()
{
    if (!m_remembered || GetItemData(m_remembered) == 0)
        return 0;
    return ItemAction(m_remembered, GetItemData(m_remembered), GetItemText(m_remembered));
}

int CLeftTreeCtrl::DrawItem(CDC* dc, int, int, int clipRight, int clipBottom, DWORD, HTREEITEM item, CDC*, BOOL erase)
{
    CRect text;
    if (!item || !GetItemRect(item, &text, TRUE))
        return 1;
    if (text.top >= clipBottom)
        return 0;
    CRect row;
    GetItemRect(item, &row, FALSE);
    row.right = std::max<LONG>(row.right, clipRight);
    if (erase)
        dc->FillSolidRect(&row, m_crBack);
    const bool selected = (GetItemState(item, TVIS_SELECTED) & TVIS_SELECTED) && GetFocus() == this;
    const bool hot = item == m_hHotItem;
    const bool expanded = (GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
    const bool top = GetParentItem(item) == nullptr;

    if (HBITMAP back = static_cast<HBITMAP>(m_rowBack.m_hObject)) {
        // The strip holds four rows, so a bitmap 96 high gives 24, centred 3 below the top of a
        // row 30 high. Here 2 is selected and 1 is hot; DrawItemText below takes them the other
        // way round.
        const int rowHeight = SizeOf(back).cy / 4;
        DrawThreePartH(dc, row.left, row.top + (row.Height() - rowHeight) / 2, row.right, row.bottom, back, 4,
                       selected ? 2 : hot ? 1 : 0, nullptr);
    }
    CRect textBox = text;
    // Rows without a picture, and all rows below the top level, move left: with pictures 16 wide
    // the text starts 13 further left.
    if (!HasItemImage(item) || !top)
        textBox.OffsetRect(-(GetImageWidth() - 3), 0);
    DrawItemText(textBox, item, selected ? 1 : hot ? 2 : 0, dc); // the group tree's selected and hot
    if (HasItemImage(item)) {
        CImageList* images = GetImageList(TVSIL_NORMAL);
        int image = -1, selectedImage = -1;
        GetItemImage(item, image, selectedImage);
        const CSize size = images->GetIconSize();
        images->Draw(dc, image, CPoint(textBox.left + 3 - size.cx - 2, textBox.top + (textBox.Height() - size.cy) / 2),
                     ILD_TRANSPARENT);
    }
    const int middle = row.top + row.Height() / 2;
    if (top) {
        // Looked up with find, so painting never adds entries to the map; an item without one uses
        // base 0.
        auto it = m_iconBase.find(item);
        const int base = it == m_iconBase.end() ? 0 : it->second;
        HBITMAP icons = static_cast<HBITMAP>(m_icons.m_hObject);
        const CSize size = SizeOf(icons);
        const int cell = size.cy / 8;
        if (icons && cell > 0)
            DrawStripRow(dc, row.right - size.cx - 6, middle - cell / 2, icons, 8, base + (expanded ? 1 : 0), 0xFF00FF);
    } else if (ItemHasChildren(item)) {
        HBITMAP arrows = static_cast<HBITMAP>(m_arrows.m_hObject);
        const CSize size = SizeOf(arrows);
        const int cell = size.cy / 4;
        // Arrow cells: 0 collapsed, 1 expanded, 2 collapsed and selected, 3 expanded and selected.
        const int state = expanded && selected ? 3 : expanded ? 1 : selected ? 2 : 0;
        if (arrows && cell > 0)
            DrawStripRow(dc, 205 - size.cx, middle - cell / 2, arrows, 4, state, 0xFF00FF);
    }
    return 1;
}
