#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

class QTreeWidget;

// Keeps the tree's one column as wide as its widest shown text, or as the
// view where that is wider: a text that does not fit gives a horizontal
// scroll bar instead of being cut short. Changes of the nodes are measured
// once the event loop runs again, so that a rebuild is measured once.
class TreeColumnFit : public QObject {
public:
    explicit TreeColumnFit(QTreeWidget* tree);

    // The tree's width that shows every shown text whole, frame and vertical
    // scroll bar included (pixels).
    int WidthNeeded() const;
    // Runs when the widest shown text has changed its width.
    std::function<void()> OnWidthChanged;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Measure();
    void Apply();

    QTreeWidget* tree_;
    QObject* viewport_ = nullptr;
    QTimer later_;
    int textWidth_ = 0;
};
