#pragma once

#include <QTreeWidget>
#include <functional>
#include <utility>

// A list that tells of a double-click anywhere in it, after the click has
// changed the selection: the pickers press OK on it when a row is selected.
class DoubleClickList : public QTreeWidget {
public:
    DoubleClickList(QWidget* parent, std::function<void()> onDoubleClick)
        : QTreeWidget(parent), onDoubleClick_(std::move(onDoubleClick)) {}

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        QTreeWidget::mouseDoubleClickEvent(event);
        onDoubleClick_();
    }

private:
    std::function<void()> onDoubleClick_;
};
