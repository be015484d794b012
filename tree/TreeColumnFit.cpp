/*
 * Measures column 0's text width on a zero-delay timer after tree or model changes, then sets the
 * column to that width or the viewport's, whichever is larger. A viewport resize reapplies the
 * width without measuring again. OnWidthChanged fires only when the measured text width moves.
 */
#include "TreeColumnFit.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTreeWidget>
#include <algorithm>
#include <utility>

TreeColumnFit::TreeColumnFit(QTreeWidget* tree) : QObject(tree), tree_(tree) {
    // A stretched last section would override the width set in Apply.
    tree->header()->setStretchLastSection(false);
    tree->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Calling start() on a running single-shot timer restarts it, so a burst of signals during a
    // rebuild yields one Measure.
    later_.setSingleShot(true);
    later_.setInterval(0);
    connect(&later_, &QTimer::timeout, this, &TreeColumnFit::Measure);
    const auto measureLater = [this] { later_.start(); };
    connect(tree, &QTreeWidget::itemExpanded, this, measureLater);
    connect(tree, &QTreeWidget::itemCollapsed, this, measureLater);
    const QAbstractItemModel* model = tree->model();
    connect(model, &QAbstractItemModel::rowsInserted, this, measureLater);
    connect(model, &QAbstractItemModel::rowsRemoved, this, measureLater);
    connect(model, &QAbstractItemModel::dataChanged, this, measureLater);
    connect(model, &QAbstractItemModel::modelReset, this, measureLater);
    connect(model, &QAbstractItemModel::layoutChanged, this, measureLater);
    viewport_ = tree->viewport();
    viewport_->installEventFilter(this);
    Measure();
}

int TreeColumnFit::WidthNeeded() const {
    const int text = static_cast<const QAbstractItemView*>(tree_)->sizeHintForColumn(0);
    const QScrollBar* bar = tree_->verticalScrollBar();
    return std::max(text, 0) + 2 * tree_->frameWidth() + (bar->isVisible() ? bar->width() : 0);
}

bool TreeColumnFit::eventFilter(QObject* watched, QEvent* event) {
    // Only a resize reaches the tree: other events come while it is torn down.
    if (event->type() == QEvent::Resize && watched == viewport_) {
        Apply();
    }
    return QObject::eventFilter(watched, event);
}

void TreeColumnFit::Measure() {
    // exchange stores the new width and returns the old one for the comparison below; a negative
    // hint counts as 0.
    const int before = std::exchange(
        textWidth_, std::max(0, static_cast<const QAbstractItemView*>(tree_)->sizeHintForColumn(0)));
    Apply();
    if (textWidth_ != before && OnWidthChanged) {
        OnWidthChanged();
    }
}

void TreeColumnFit::Apply() {
    // Example: text 120 px and viewport 300 px give 300, filling the view; text 400 px gives 400
    // and a scroll bar.
    const int width = std::max(textWidth_, tree_->viewport()->width());
    if (tree_->columnWidth(0) != width) {
        tree_->setColumnWidth(0, width);
    }
}
