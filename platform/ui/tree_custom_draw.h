// A tree's items drawn with custom draw (internal to the window layer).
#pragma once

#include "control_hosts.h"
#include "custom_draw.h"

class TreeCustomDrawDelegate : public OwnerDrawDelegate {
public:
    TreeCustomDrawDelegate(TreeViewHost* host, QObject* parent);
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Where the item's text is drawn, in the viewport.
    QRect TextRect(const QAbstractItemView* view, const QModelIndex& index) const;

private:
    TreeViewHost* m_tree;
};

// The answer of the paint's CDDS_PREPAINT (sent before the tree paints).
LRESULT TreePrePaint(TreeViewHost* host);
void TreePostPaint(TreeViewHost* host, LRESULT prePaintAnswer);
