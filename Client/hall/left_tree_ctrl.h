// The channel tree of the hall's left pane: shows a channel tree model (the
// rules live there), draws rows, icons and arrows from the skin, and sends a
// click to the pane's owner.
#pragma once

#include "channel_tree_model.h"
#include "group_tree_ctrl.h"

#include <map>

constexpr UINT WM_TREE_ITEM_ACTION = WM_USER + 4500;

// What the tree asks of the window the hall belongs to (the main window).
class IHallTreeOwner {
public:
    virtual ~IHallTreeOwner() = default;
    virtual bool IsHallReady() = 0;
    // A channel's page (its note) in the hall view; item and text as shown.
    virtual void OnTreeItemAction(HTREEITEM item, DWORD_PTR data, const CString& text) = 0;
    // The first (0) or second (1) card game.
    virtual void OpenCardGame(int index) = 0;
};

class CLeftTreeCtrl : public CGroupTreeCtrl {
public:
    CLeftTreeCtrl();
    ~CLeftTreeCtrl() override;

    void SetOwner(IHallTreeOwner* owner) { m_owner = owner; }
    // Shows the model again from scratch.
    void Refill(const CChannelTreeModel& model);
    // The counts of the model's entries, without rebuilding.
    void ShowCounts(const CChannelTreeModel& model);
    HTREEITEM FindItemByData(DWORD_PTR data, int depth, HTREEITEM parent = nullptr) const;
    void SetIconBase(HTREEITEM item, int value) { m_iconBase[item] = value; }
    void LoadSkin(BOOL repaint);
    int ItemAction(HTREEITEM item, DWORD_PTR data, const CString& text);
    int ActivateCurrent();

    int DrawItem(CDC* dc, int clipLeft, int clipTop, int clipRight, int clipBottom, DWORD style, HTREEITEM item,
                 CDC* scratch, BOOL erase) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg LRESULT OnTreeItemAction(WPARAM data, LPARAM);
    afx_msg void OnContextMenu(CWnd*, CPoint) {}
    afx_msg void OnClickSwallowed(NMHDR*, LRESULT* result) { *result = 0; }
    DECLARE_MESSAGE_MAP()

private:
    void Insert(const ChannelNode& node, HTREEITEM parent);

    IHallTreeOwner* m_owner = nullptr;
    CBitmap m_rowBack, m_icons, m_arrows;
    HTREEITEM m_remembered = nullptr;
    std::map<HTREEITEM, int> m_iconBase;
};
