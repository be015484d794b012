#pragma once

#include "DragSource.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTreeWidget>
#include <memory>

// A drag from the named source list (or the tree itself) dropped on the
// tree's node, as the mouse would enter, move and drop.
inline void DropOnNode(QTreeWidget* tree, const QString& source, QTreeWidgetItem* node) {
    QWidget* viewport = tree->viewport();
    const QPoint at = tree->visualItemRect(node).center();
    std::unique_ptr<QMimeData> data(NewDragSourceData(source));
    const auto actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(at, actions, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QDragMoveEvent move(at, actions, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QDropEvent drop(at, actions, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
}
