#pragma once

#include <QMouseEvent>
#include <QObject>
#include <functional>

// Passes the mouse button released over a widget to a handler.
class MouseUpFilter : public QObject {
public:
    MouseUpFilter(QObject* parent, std::function<void(Qt::MouseButton)> handler)
        : QObject(parent), handler_(std::move(handler)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease) {
            handler_(static_cast<QMouseEvent*>(event)->button());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(Qt::MouseButton)> handler_;
};
