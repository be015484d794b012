#pragma once

#include <QMouseEvent>
#include <QObject>
#include <functional>

// Passes the mouse button released over a widget to a handler. A handler
// that ran a popup takes the release: the popup's command may have rebuilt
// the widget's items, and the widget would select whatever item now lies
// under the old press.
class MouseUpFilter : public QObject {
public:
    MouseUpFilter(QObject* parent, std::function<bool(Qt::MouseButton)> handler)
        : QObject(parent), handler_(std::move(handler)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease) {
            if (handler_(static_cast<QMouseEvent*>(event)->button())) {
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool(Qt::MouseButton)> handler_;
};
